// The company-register client in the real program: installed by the registration function as
// the program's entry installs it, called through the wrappers the company form calls, removed
// once the program has ended.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "display/testing/GuiTest.h"
#include "forms/register/testing/MessagesRegistreTest.h"
#include "forms/register/testing/ServeurHttpTest.h"
#include "forms/register/testing/SondeAttente.h"
#include "forms/register/uServiceRegistre.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "model/reference/uPosteSession.h"
#include "platform/InstanceLock.h"
#include "shell/core/uEdition.h"
#include "shell/core/uRegistreEntreprises.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/main/uCadreMain.h"
#include "shell/main/uProgrammePrincipal.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon::test_RegistreEntreprisesProgrammeTest {
namespace {

using karvelon::testing::TReponseHttp;
using karvelon::testing::TServeurHttpTest;
using platform::SettingsScope;

// The messages the core shows once no program is there to show them.
class TNotifierTest final : public IZemNotifier {
public:
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    std::vector<std::string> Messages;
};

TReponseHttp Reponse(int statut, std::string corps) {
    TReponseHttp reponse;
    reponse.Statut = statut;
    reponse.Raison = statut == 200 ? "OK" : "Internal Server Error";
    reponse.Corps = std::move(corps);
    return reponse;
}

class RegistreEntreprisesProgrammeTest : public karvelon::testing::GuiTest {
protected:
    RegistreEntreprisesProgrammeTest() {
        std::filesystem::create_directories(temp.File("travail"));
        std::filesystem::create_directories(temp.File("exe"));
        SetRepertoireTravail(temp.File("travail/"));
        platform::SetSettingsStorePath(SettingsScope::User, temp.File("user/registry.ini"));
        platform::SetSettingsStorePath(SettingsScope::Machine, temp.File("machine/registry.ini"));
        platform::SetRuntimeFolder(temp.File("run"));
        SetNomProgramme("Karvelon");
    }
    ~RegistreEntreprisesProgrammeTest() override {
        SetServiceGreco(nullptr);
        SetZemNotifier(nullptr);
        SetNomProgramme("");
        platform::SetRuntimeFolder({});
        platform::SetSettingsStorePath(SettingsScope::Machine, {});
        platform::SetSettingsStorePath(SettingsScope::User, {});
    }

    karvelon::testing::TempFolder temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
};

TEST_F(RegistreEntreprisesProgrammeTest, TheWrappersReachTheServerWhileTheProgramRunsAndNotAfter) {
    TDonneesEntrepriseGreco entreprise = karvelon::testing::EntrepriseTest();
    TReponseHttp lente = Reponse(200, karvelon::testing::ReponseDonneesEntreprise(entreprise));
    lente.AttendLiberation = true;
    TServeurHttpTest serveur(
        {lente, Reponse(500, karvelon::testing::ReponseFaute("Erreur", "Le service est en maintenance"))});
    EnregistreServiceRegistre();
    SetUrlGreco(serveur.Adresse());
    {
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        TProgramme programme(std::move(options));
        programme.FormMain().show();
        ProcessEvents();
        // A menu action queued before the call waits for its end.
        TCadreMain& cadre = programme.FormMain().Cadre();
        cadre.MetEnAttente(TActionMenu::Entreprise);
        karvelon::testing::TSondeAttente sonde(serveur, [&] {
            if (karvelon::testing::FenetreAttenteVisible() == nullptr)
                return false;
            serveur.Libere();
            return true;
        });

        const std::optional<TDonneesEntrepriseGreco> donnees = GetDonneesEntrepriseGreco("123456789");
        ASSERT_TRUE(donnees.has_value());
        EXPECT_EQ(donnees->raisonSociale, entreprise.raisonSociale);
        EXPECT_EQ(donnees->info, entreprise.info);
        EXPECT_EQ(cadre.ActionEnAttente(), TActionMenu::Entreprise);
        for (int i = 0; i < 200 && cadre.ActionEnAttente() != TActionMenu::Aucune; ++i)
            QTest::qWait(10);
        EXPECT_EQ(cadre.ActionEnAttente(), TActionMenu::Aucune);

        EXPECT_EQ(GetDonneesEntrepriseGreco("123456789"), std::nullopt);
        EXPECT_EQ(TakeMessages(),
                  std::vector<std::string>{
                      "Le registre des entreprises a renvoyé une erreur : Le service est en maintenance"});
        programme.FormMain().close();
        ProcessEvents();
    }
    SetServiceGreco(nullptr);  // as the program's entry does once the program has ended
    TNotifierTest notifier;
    SetZemNotifier(&notifier);

    EXPECT_EQ(GetDonneesEntrepriseGreco("123456789"), std::nullopt);
    EXPECT_EQ(notifier.Messages,
              std::vector<std::string>{"Le service du registre des entreprises n'est pas disponible"});
    EXPECT_EQ(serveur.Requetes().size(), 2u);
}

}  // namespace
}  // namespace karvelon::test_RegistreEntreprisesProgrammeTest
