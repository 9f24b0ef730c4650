/*
 * Keeps the process-wide access points between the forms and the report code: the services, the
 * file-name dialog, the metadata writer and the connections factory. The first three are plain
 * pointers whose objects must outlive their installation, while the factory is held by value.
 */
#include "shell/forms/uServicesRapports.h"

namespace karvelon {

namespace {
IServicesRapports* gServices = nullptr;
IChoixNomFichierRapport* gChoix = nullptr;
IEcrivainMetadonneesRapport* gEcrivain = nullptr;

TFabriqueConnexionsRapport& Fabrique() {
    static TFabriqueConnexionsRapport fabrique;
    return fabrique;
}
}  // namespace

IChoixNomFichierRapport::~IChoixNomFichierRapport() = default;
IEcrivainMetadonneesRapport::~IEcrivainMetadonneesRapport() = default;

IChoixNomFichierRapport* GetChoixNomFichierRapport() { return gChoix; }
void SetChoixNomFichierRapport(IChoixNomFichierRapport* choix) { gChoix = choix; }
IEcrivainMetadonneesRapport* GetEcrivainMetadonneesRapport() { return gEcrivain; }
void SetEcrivainMetadonneesRapport(IEcrivainMetadonneesRapport* ecrivain) { gEcrivain = ecrivain; }

IServicesRapports::~IServicesRapports() = default;
IConnexionsRapport::~IConnexionsRapport() = default;
// The defaults from here on do nothing, so a connection set overrides only what it supports;
// PlaceSur answers false, as for an object not found.
void IConnexionsRapport::ActiveImages(const std::string&, const std::function<bool(const std::string&)>&) {}
void IConnexionsRapport::FigeConducteurs(std::vector<TModelObject*>) {}
void IConnexionsRapport::LibereConducteurs() {}
bool IConnexionsRapport::PlaceSur(const std::string&, TModelObject&) { return false; }
void IConnexionsRapport::RacineConducteurUnique(TModelObject*) {}

void SetFabriqueConnexionsRapport(TFabriqueConnexionsRapport fabrique) { Fabrique() = std::move(fabrique); }
// Returns a reference to the stored factory, so a later installation shows through it; test it for
// empty before calling.
const TFabriqueConnexionsRapport& FabriqueConnexionsRapport() { return Fabrique(); }

IServicesRapports* GetServicesRapports() { return gServices; }

void SetServicesRapports(IServicesRapports* services) { gServices = services; }

}  // namespace karvelon
