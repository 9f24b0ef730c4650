#pragma once
// The process-wide state of the main program: the current driver and vehicle, the record form
// embedded in the main window, whether it edits, the debug mode, and the workstation, session and
// dictionary of the reference space of the persistence module the start-up installs.
//
// The open control comes from model/company-control/uControleCourant.h (GetControleCourant, whose
// getter the main window installs).
#include <cstdint>
#include <string>
#include <string_view>

#include "model/company-control/uControleCourant.h"
#include "model/control/BusinessClassesControle.h"
#include "model/framework/zemModelHandles.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

class TDataModulePersistance;

// What the global state asks of the record form embedded in the main window. A driver form makes
// the driver the current element of its driver list, a vehicle form the vehicle of its vehicle
// list; other forms ignore both.
class IFormeCourante {
public:
    virtual ~IFormeCourante();
    virtual void SelectionneConducteur(TConducteur& conducteur) { (void)conducteur; }
    virtual void SelectionneVehicule(TVehicule& vehicule) { (void)vehicule; }
};

class TGestionGlobal {
public:
    TGestionGlobal() = default;
    TGestionGlobal(const TGestionGlobal&) = delete;
    TGestionGlobal& operator=(const TGestionGlobal&) = delete;

    // Plain links: a driver or vehicle that is deleted stops being current.
    TConducteur* GetConducteurCourant() const;
    TVehicule* GetVehiculeCourant() const;
    // Nothing when already current; otherwise stored, then shown in the embedded form's list
    // unless an edit is in progress.
    void SetConducteurCourant(TConducteur* conducteur);
    void SetVehiculeCourant(TVehicule* vehicule);

    bool GetEnEdition() const { return enEdition_; }
    void SetEnEdition(bool value) { enEdition_ = value; }
    // Not owned: the form installs nullptr before it goes.
    IFormeCourante* GetFormCourante() const { return formCourante_; }
    void SetFormCourante(IFormeCourante* form) { formCourante_ = form; }
    // The number of controllers of the session; -1 until the session form sets it.
    std::int32_t GetNbControleurs() const { return nbControleurs_; }
    void SetNbControleurs(std::int32_t value) { nbControleurs_ = value; }

    // Back to the state of a new process (tests).
    void Reinitialise();

private:
    template <class T>
    void ChangeCourant(TModelReferenceHandle& handle, T* objet, void (IFormeCourante::*selectionne)(T&));

    TModelReferenceHandle conducteur_;
    TModelReferenceHandle vehicule_;
    bool enEdition_ = false;
    IFormeCourante* formCourante_ = nullptr;
    std::int32_t nbControleurs_ = -1;
};

// The one global state of the process, created on the first call.
TGestionGlobal& GestionGlobal();

// The debug mode ("Mode Mise Au Point"). With CP_DebugModeByF6AndHideButton each call inverts it
// whatever the value; otherwise it takes the value.
bool IsModeMiseAuPoint();
void SetModeMiseAuPoint(bool value);

// The persistence module whose reference space the accessors below use (not owned; the start-up
// installs it and installs nullptr before freeing it).
void SetDataModulePersistanceGlobal(TDataModulePersistance* module);
TDataModulePersistance* GetDataModulePersistanceGlobal();

// The workstation, session and dictionary of the reference space (created and linked on first
// use, exactly one linked pair). EZEMException when no persistence module is installed.
TPoste& GetPoste();
TSession& GetSession();
TDictionnaire& GetDictionnaire();
// The system identifier of the workstation's regulation; "UE" without one.
std::string GetReglementationPoste();
// The first two characters of the workstation's department code padded with "_"; "__" without a
// department.
std::string GetCodePaysPoste();
// Creates the workstation's five folders with their parents; false when one can't be made.
bool CreeRepertoiresPoste();

// Country tests.
bool IsPaysSet();
// True when the country differs, without regard to case, from CP_PaysApplication.
bool EstPaysEtranger(std::string_view pays);

}  // namespace karvelon
