#pragma once
// The client of the company register's web service (Greco): SOAP 1.1 over HTTP or HTTPS, document
// style, literal parameters, UTF-8. Each call posts one request on a worker thread and waits for
// its reply in a small modal progress window; the caller sees a synchronous call.
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "shell/core/uRegistreEntreprises.h"

namespace karvelon {

// The address taken when none is set: a service on the workstation itself.
inline constexpr const char* kAdresseDeveloppementGreco = "http://localhost:8080/axis2/services/torva";
// The service's interface namespace when the "GrecoNamespace" setting is empty; the types
// namespace inserts "types:" after "urn:".
inline constexpr const char* kNamespaceGrecoDefaut = "urn:torva";
// The largest reply read (bytes, after Qt's own decoding).
inline constexpr std::size_t kTailleMaxReponseGreco = 1024 * 1024;

// The service's messages, fields in their order on the wire.
struct donneesEntrepriseArgs {
    std::string siren;
};
// The reply's eight fields, as the wrappers return them.
using donneesEntreprise = TDonneesEntrepriseGreco;
struct validationLicenceCopieArgs {
    std::string siren;
    std::string numero;
    std::string copie;
    std::int32_t typeLicence = 0;
};
struct validationLicenceCopie {
    std::string resultatValidation;
};

// What went wrong with a call. Cancel is a time-out with its own text.
enum class TErreurRegistre { Transport, Http, ReponseInvalide, ElementAbsent, Faute, Delai, Taille };

// The one error of the client; its text, meant for the user, names the kind and its detail.
class EServiceGreco : public std::runtime_error {
public:
    EServiceGreco(TErreurRegistre type, const std::string& texte) : std::runtime_error(texte), type_(type) {}
    TErreurRegistre Type() const { return type_; }

private:
    TErreurRegistre type_;
};

struct TOptionsClientGreco {
    std::string AdresseDeveloppement = kAdresseDeveloppementGreco;
    // One deadline for the whole call, after which the reply is aborted.
    std::chrono::milliseconds Delai{30000};
    // Tests only: the certificates (PEM) trusted in place of the system's store.
    std::vector<std::string> CertificatsConfiance;
};

// The service's port type; its operations raise EServiceGreco.
class TorvaServicePortType {
public:
    virtual ~TorvaServicePortType();
    virtual donneesEntreprise getDonneesEntreprise(const donneesEntrepriseArgs& parameters) = 0;
    virtual validationLicenceCopie getValidationLicenceCopie(const validationLicenceCopieArgs& parameters) = 0;
};

// The port type bound to the address (empty: the options' development address), for one call.
std::unique_ptr<TorvaServicePortType> GetTorvaServicePortType(const std::string& address,
                                                              const TOptionsClientGreco& options = {});

// The register's client that the wrappers call: a port type per call.
class TServiceGrecoSoap final : public IServiceGreco {
public:
    explicit TServiceGrecoSoap(TOptionsClientGreco options = {}) : options_(std::move(options)) {}
    TDonneesEntrepriseGreco GetDonneesEntreprise(const std::string& url, const std::string& siren) override;
    std::string GetValidationLicenceCopie(const std::string& url, const std::string& siren, const std::string& numero,
                                          const std::string& copie, std::int32_t typeLicence) override;

private:
    TOptionsClientGreco options_;
};

// Installs the program's client (SetServiceGreco); the start-up calls it before the program runs
// and installs nullptr once it has ended.
void EnregistreServiceRegistre();

}  // namespace karvelon
