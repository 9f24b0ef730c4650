/*
 * Passes the forms' two register calls through AppelGreco, which fetches the installed client and
 * the stored address, makes the call and turns a standard exception into a message and an empty
 * result. The start-up has to install a client with SetServiceGreco first.
 */
#include "shell/core/uRegistreEntreprises.h"

#include <stdexcept>

#include "shell/core/uRegistreTorva.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon {

namespace {

// Not owned: the client must stay alive until another one, or null, is installed.
IServiceGreco* gService = nullptr;

IServiceGreco& Service() {
    if (gService == nullptr)
        throw std::runtime_error("Le service du registre des entreprises n'est pas disponible");
    return *gService;
}

// The call's result; on error its text is shown and the fallback returned.
template <class Appel, class Resultat>
Resultat AppelGreco(Appel appel, Resultat repli) {
    try {
        // Both arguments are evaluated inside the try, so a missing client is reported to the user
        // just as a failed call is.
        return appel(Service(), GetUrlGreco());
    } catch (const std::exception& error) {
        GetZemNotifier().ShowMessage(error.what());
        return repli;
    }
}

}  // namespace

IServiceGreco::~IServiceGreco() = default;

void SetServiceGreco(IServiceGreco* service) { gService = service; }

std::optional<TDonneesEntrepriseGreco> GetDonneesEntrepriseGreco(const std::string& siren) {
    return AppelGreco(
        [&](IServiceGreco& service, const std::string& url) {
            return std::optional<TDonneesEntrepriseGreco>(service.GetDonneesEntreprise(url, siren));
        },
        std::optional<TDonneesEntrepriseGreco>());
}

std::string ValideCopieLicenceGreco(const std::string& siren, const std::string& numero, const std::string& copie,
                                    std::int32_t typeLicence) {
    return AppelGreco(
        [&](IServiceGreco& service, const std::string& url) {
            return service.GetValidationLicenceCopie(url, siren, numero, copie, typeLicence);
        },
        std::string());
}

}  // namespace karvelon
