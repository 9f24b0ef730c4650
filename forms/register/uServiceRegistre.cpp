/*
 * Offers the register's operations as plain C++ calls. Each call on TServiceGrecoSoap creates a
 * port type bound to an address, which names the request and reply elements and hands them to
 * Appelle. Appelle builds the envelope, posts it, waits, and reads the reply's fields; errors from
 * posting or reading pass through to the caller as exceptions. The options are the one state kept
 * from call to call, and each port type works on its own copy.
 */
#include "forms/register/uServiceRegistre.h"

#include "forms/register/uMessagesSoap.h"
#include "forms/register/uTransportSoap.h"
#include "shell/core/uRegistreTorva.h"

namespace karvelon {

namespace {

// The port type over SOAP for one address.
class TPortTypeSoap final : public TorvaServicePortType {
public:
    TPortTypeSoap(std::string adresse, const TOptionsClientGreco& options)
        : adresse_(std::move(adresse)), options_(options) {}

    donneesEntreprise getDonneesEntreprise(const donneesEntrepriseArgs& parameters) override {
        // The result is filled by position, so the names listed here, the indexes below and the
        // fields of the struct must stay in the same order.
        const auto champs =
            Appelle("getDonneesEntreprise", "donneesEntrepriseArgs", {{"siren", parameters.siren}}, "donneesEntreprise",
                    {"siren", "raisonSociale", "adresse1", "adresse2", "codePostal", "commune", "pays", "info"});
        return {champs[0], champs[1], champs[2], champs[3], champs[4], champs[5], champs[6], champs[7]};
    }

    validationLicenceCopie getValidationLicenceCopie(const validationLicenceCopieArgs& parameters) override {
        const auto champs = Appelle("getValidationLicenceCopie", "validationLicenceCopieArgs",
                                    {{"siren", parameters.siren},
                                     {"numero", parameters.numero},
                                     {"copie", parameters.copie},
                                     {"typeLicence", std::to_string(parameters.typeLicence)}},
                                    "validationLicenceCopie", {"resultatValidation"});
        return {champs[0]};
    }

private:
    // One request and its reply's fields; the namespace is read from the settings at each call.
    std::vector<std::string> Appelle(const std::string& operation, const char* elementRequete,
                                     const std::vector<std::pair<const char*, std::string>>& champsRequete,
                                     const char* elementReponse, std::initializer_list<const char*> champsReponse) {
        // A changed setting therefore takes effect at the next call, without a restart.
        std::string namespaceInterface = GetNamespaceGreco();
        if (namespaceInterface.empty())
            namespaceInterface = kNamespaceGrecoDefaut;
        TAppelSoap appel;
        appel.Adresse = adresse_;
        // The quotes are part of the header's value, as SOAP 1.1 wants it:
        // "urn:getDonneesEntreprise" goes out with them.
        appel.Action = "\"urn:" + operation + "\"";
        appel.Corps = RequeteSoap(NamespaceTypesGreco(namespaceInterface), elementRequete, champsRequete);
        appel.Delai = options_.Delai;
        appel.CertificatsConfiance = options_.CertificatsConfiance;
        // PosteSoap returns error statuses as replies too; LitReponseSoap is what turns them into
        // exceptions.
        return LitReponseSoap(PosteSoap(appel), elementReponse, champsReponse);
    }

    std::string adresse_;
    TOptionsClientGreco options_;
};

}  // namespace

TorvaServicePortType::~TorvaServicePortType() = default;

std::unique_ptr<TorvaServicePortType> GetTorvaServicePortType(const std::string& address,
                                                              const TOptionsClientGreco& options) {
    // The address is settled here, once for the port type's life; its form is not checked until a
    // request is posted.
    return std::make_unique<TPortTypeSoap>(address.empty() ? options.AdresseDeveloppement : address, options);
}

TDonneesEntrepriseGreco TServiceGrecoSoap::GetDonneesEntreprise(const std::string& url, const std::string& siren) {
    // The temporary port type lives to the end of this statement, and so past the whole call; the
    // result is returned by value.
    return GetTorvaServicePortType(url, options_)->getDonneesEntreprise({siren});
}

std::string TServiceGrecoSoap::GetValidationLicenceCopie(const std::string& url, const std::string& siren,
                                                         const std::string& numero, const std::string& copie,
                                                         std::int32_t typeLicence) {
    return GetTorvaServicePortType(url, options_)
        ->getValidationLicenceCopie({siren, numero, copie, typeLicence})
        .resultatValidation;
}

void EnregistreServiceRegistre() {
    // Built at the first call and kept until the program exits, so the pointer handed over stays
    // valid during the run. A later call installs the same object again.
    static TServiceGrecoSoap service;
    SetServiceGreco(&service);
}

}  // namespace karvelon
