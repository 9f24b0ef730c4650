/*
 * Gives each test its own settings stores and a one-line company request. The constructor points
 * the User and Machine stores at files in a temporary folder; the destructor sets both paths back
 * to empty while that folder still exists, since members are destroyed after its body. Donnees
 * builds a new client from options at each call, so a test changes options first and then calls.
 * The equality and print functions let gtest compare whole company records.
 */
#pragma once
// The fixture of the register client's tests: settings stores of their own, a client whose
// deadline leaves a loaded machine time enough.
#include <chrono>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "forms/register/testing/ServeurHttpTest.h"
#include "forms/register/uServiceRegistre.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"

namespace karvelon {

// The eight fields compared at once, and printed when they differ.
inline bool operator==(const TDonneesEntrepriseGreco& a, const TDonneesEntrepriseGreco& b) {
    // Compares through references, without copies. A field added to the record must be added to
    // both lists here and to PrintTo, or a difference in it goes unnoticed.
    return std::tie(a.siren, a.raisonSociale, a.adresse1, a.adresse2, a.codePostal, a.commune, a.pays, a.info) ==
           std::tie(b.siren, b.raisonSociale, b.adresse1, b.adresse2, b.codePostal, b.commune, b.pays, b.info);
}
inline void PrintTo(const TDonneesEntrepriseGreco& d, std::ostream* os) {
    *os << "{" << d.siren << "|" << d.raisonSociale << "|" << d.adresse1 << "|" << d.adresse2 << "|" << d.codePostal
        << "|" << d.commune << "|" << d.pays << "|" << d.info << "}";
}

class RegistreTest : public ::testing::Test {
protected:
    RegistreTest() {
        platform::SetSettingsStorePath(platform::SettingsScope::User, temp.File("user/registry.ini"));
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, temp.File("machine/registry.ini"));
        options.Delai = std::chrono::seconds(20);
    }
    ~RegistreTest() override {
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, {});
        platform::SetSettingsStorePath(platform::SettingsScope::User, {});
    }

    static testing::TReponseHttp Reponse(std::string corps) {
        testing::TReponseHttp reponse;
        reponse.Corps = std::move(corps);
        return reponse;
    }
    TDonneesEntrepriseGreco Donnees(const std::string& adresse, const std::string& siren = "123456789") {
        return TServiceGrecoSoap(options).GetDonneesEntreprise(adresse, siren);
    }

    karvelon::testing::TempFolder temp;
    TOptionsClientGreco options;
};

}  // namespace karvelon
