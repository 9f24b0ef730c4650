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

TConducteur* TGestionGlobal::GetConducteurCourant() const {
    return dynamic_cast<TConducteur*>(conducteur_.Value());
}

TVehicule* TGestionGlobal::GetVehiculeCourant() const { return dynamic_cast<TVehicule*>(vehicule_.Value()); }

void TGestionGlobal::SetConducteurCourant(TConducteur* conducteur) {
    if (conducteur == GetConducteurCourant())
        return;
    conducteur_.SetValue(conducteur);
    if (conducteur != nullptr && formCourante_ != nullptr && !enEdition_)
        formCourante_->SelectionneConducteur(*conducteur);
}

void TGestionGlobal::SetVehiculeCourant(TVehicule* vehicule) {
    if (vehicule == GetVehiculeCourant())
        return;
    vehicule_.SetValue(vehicule);
    if (vehicule != nullptr && formCourante_ != nullptr && !enEdition_)
        formCourante_->SelectionneVehicule(*vehicule);
}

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
    std::string code = departement != nullptr ? departement->GetCode().substr(0, 2) : std::string();
    code.resize(2, '_');
    return code;
}

bool CreeRepertoiresPoste() { return CreeRepertoiresPoste(GetPoste()); }

bool IsPaysSet() { return ConfigPays().CP_PaysSet; }

bool EstPaysEtranger(std::string_view pays) { return TControleShellPays().EstPaysEtranger(pays); }

}  // namespace karvelon
