/*
 * Keeps the process-wide state in one TGestionGlobal and two plain globals, the debug mode and the
 * persistence module. The accessors without argument go through EspaceReference to the overloads
 * that take a model space, so the module must be installed before the workstation, session or
 * dictionary is asked for. Changing the current driver or vehicle updates a handle first and then
 * the embedded form.
 */
#include "shell/core/uGestionGlobal.h"

#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uConfigPaysServices.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

bool gModeMiseAuPoint = false;
TDataModulePersistance* gPersistance = nullptr;

TModelSpace& EspaceReference() {
    if (gPersistance == nullptr)
        throw EZEMException("no reference space is installed");
    return gPersistance->Reference();
}

}  // namespace

IFormeCourante::~IFormeCourante() = default;

// The cast of an empty handle's null gives null, so no separate test is needed.
TConducteur* TGestionGlobal::GetConducteurCourant() const {
    return dynamic_cast<TConducteur*>(conducteur_.Value());
}

TVehicule* TGestionGlobal::GetVehiculeCourant() const { return dynamic_cast<TVehicule*>(vehicule_.Value()); }

// Stores the object in the handle unless it is already there, then shows it in the embedded form
// outside an edit.
template <class T>
void TGestionGlobal::ChangeCourant(TModelReferenceHandle& handle, T* objet, void (IFormeCourante::*selectionne)(T&)) {
    if (objet == handle.Value())
        return;
    // Stored before the form is told: a form that calls the setter back with the same object stops
    // at the test above instead of looping. A null object clears the handle without a call to the
    // form.
    handle.SetValue(objet);
    if (objet != nullptr && formCourante_ != nullptr && !enEdition_)
        (formCourante_->*selectionne)(*objet);
}

void TGestionGlobal::SetConducteurCourant(TConducteur* conducteur) {
    ChangeCourant(conducteur_, conducteur, &IFormeCourante::SelectionneConducteur);
}

void TGestionGlobal::SetVehiculeCourant(TVehicule* vehicule) {
    ChangeCourant(vehicule_, vehicule, &IFormeCourante::SelectionneVehicule);
}

// Covers the members of this object only; the debug mode and the installed persistence module keep
// their values.
void TGestionGlobal::Reinitialise() {
    conducteur_.SetValue(nullptr);
    vehicule_.SetValue(nullptr);
    enEdition_ = false;
    formCourante_ = nullptr;
    nbControleurs_ = -1;
}

TGestionGlobal& GestionGlobal() {
    static TGestionGlobal gestion;
    return gestion;
}

bool IsModeMiseAuPoint() { return gModeMiseAuPoint; }

void SetModeMiseAuPoint(bool value) {
    // Example with the option on, starting from false: SetModeMiseAuPoint(true) gives true, and
    // the same call again gives false.
    gModeMiseAuPoint = ConfigPays().CP_DebugModeByF6AndHideButton ? !gModeMiseAuPoint : value;
}

void SetDataModulePersistanceGlobal(TDataModulePersistance* module) { gPersistance = module; }

TDataModulePersistance* GetDataModulePersistanceGlobal() { return gPersistance; }

TPoste& GetPoste() { return GetPoste(EspaceReference()); }

TSession& GetSession() { return GetSession(EspaceReference()); }

TDictionnaire& GetDictionnaire() { return GetDictionnaire(EspaceReference()); }

std::string GetReglementationPoste() {
    const TInfractionReglementation* reglementation = GetPoste().GetrInfractionReglementation();
    return reglementation != nullptr ? reglementation->GetSystemeID() : std::string("UE");
}

std::string GetCodePaysPoste() {
    const TLieuDepartement* departement = GetPoste().GetrLieuDepartement();
    // Cut, then padded to exactly two characters: "754" gives "75", "7" gives "7_".
    std::string code = departement != nullptr ? departement->GetCode().substr(0, 2) : std::string();
    code.resize(2, '_');
    return code;
}

bool CreeRepertoiresPoste() { return CreeRepertoiresPoste(GetPoste()); }

bool IsPaysSet() { return ConfigPays().CP_PaysSet; }

bool EstPaysEtranger(std::string_view pays) { return TControleShellPays().EstPaysEtranger(pays); }

}  // namespace karvelon
