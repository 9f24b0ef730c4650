#pragma once
// The company register's two calls as the forms make them: the address from the settings store,
// an error shown through the notifier and turned into an empty result.
#include <cstdint>
#include <optional>
#include <string>

namespace karvelon {

// The register's answer about a company.
struct TDonneesEntrepriseGreco {
    std::string siren;
    std::string raisonSociale;
    std::string adresse1;
    std::string adresse2;
    std::string codePostal;
    std::string commune;
    std::string pays;
    std::string info;
};

// The register's client, installed by the start-up (not owned). Errors are raised with a text
// meant for the user.
class IServiceGreco {
public:
    virtual ~IServiceGreco();
    virtual TDonneesEntrepriseGreco GetDonneesEntreprise(const std::string& url, const std::string& siren) = 0;
    // The result text of the validation of a licence copy.
    virtual std::string GetValidationLicenceCopie(const std::string& url, const std::string& siren,
                                                  const std::string& numero, const std::string& copie,
                                                  std::int32_t typeLicence) = 0;
};
void SetServiceGreco(IServiceGreco* service);

// None, with the error shown, when the call fails (or no client is installed).
std::optional<TDonneesEntrepriseGreco> GetDonneesEntrepriseGreco(const std::string& siren);
// Empty, with the error shown, when the call fails.
std::string ValideCopieLicenceGreco(const std::string& siren, const std::string& numero, const std::string& copie,
                                    std::int32_t typeLicence);

}  // namespace karvelon
