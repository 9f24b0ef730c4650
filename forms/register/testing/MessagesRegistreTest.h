#pragma once
// Replies shaped like the company-register service's messages (SOAP 1.1, document style, literal
// parameters), written with other prefixes than the client's: "soapenv" and "ns1".
#include <optional>
#include <string>

#include "shell/core/uRegistreEntreprises.h"

namespace karvelon::testing {

std::string ReponseDonneesEntreprise(const TDonneesEntrepriseGreco& donnees);
std::string ReponseValidationLicenceCopie(const std::string& resultat);
// A SOAP fault; with a message, its detail holds a torvaFault carrying it.
std::string ReponseFaute(const std::string& faultstring, const std::optional<std::string>& message = std::nullopt);
// An envelope whose body holds the given XML as it stands.
std::string Enveloppe(const std::string& contenuCorps);

// The company the register answers for 123456789 in the tests.
TDonneesEntrepriseGreco EntrepriseTest();

}  // namespace karvelon::testing
