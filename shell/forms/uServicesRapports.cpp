#include "shell/forms/uServicesRapports.h"

namespace karvelon {

namespace {
IServicesRapports* gServices = nullptr;
IChoixNomFichierRapport* gChoix = nullptr;
IEcrivainMetadonneesRapport* gEcrivain = nullptr;
}  // namespace

IChoixNomFichierRapport::~IChoixNomFichierRapport() = default;
IEcrivainMetadonneesRapport::~IEcrivainMetadonneesRapport() = default;

IChoixNomFichierRapport* GetChoixNomFichierRapport() { return gChoix; }
void SetChoixNomFichierRapport(IChoixNomFichierRapport* choix) { gChoix = choix; }
IEcrivainMetadonneesRapport* GetEcrivainMetadonneesRapport() { return gEcrivain; }
void SetEcrivainMetadonneesRapport(IEcrivainMetadonneesRapport* ecrivain) { gEcrivain = ecrivain; }

IServicesRapports::~IServicesRapports() = default;

IServicesRapports* GetServicesRapports() { return gServices; }

void SetServicesRapports(IServicesRapports* services) { gServices = services; }

}  // namespace karvelon
