// The utilities form over a started persistence module, a fake main window and a runner that
// records the forms it is asked to show: rights, visibility by the debug mode, the mode switches,
// the reader choice, the folders flow, the departments emptied and the area import.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "acquisition/pcsc/scardman.h"
#include "display/controls/ZemMessageDlg.h"
#include "forms/settings/tests/ParametresFixture.h"
#include "forms/settings/uFormChemin.h"
#include "forms/utilities/uFormDiversUtilitaires.h"
#include "model/reference/BusinessClassesPyx.h"
#include "platform/SettingsStore.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "tacho/sources/uZemSource1B.h"

namespace karvelon::test_UtilitairesTest {
namespace {

// The statistics form, built elsewhere: a stand-in under its class name.
class TFormEditionStat final : public TFormAncetre {
    Q_OBJECT
public:
    using TFormAncetre::TFormAncetre;
};

// The main window as the form sees it: flags kept, calls recorded.
class TFenetreFactice final : public IFenetrePrincipale {
public:
    // The getters give back plain fields, so a test sets a state by writing the field and sees a
    // change of mode by reading it.
    bool ControleOuvert() const override { return ouvert; }
    bool ModeExpress() const override { return express; }
    bool ModeFormation() const override { return formation; }
    bool AfficheFuseauHoraire() const override { return fuseau; }
    void SetModeExpress(bool value) override { express = value; }
    void SetModeFormation(bool value) override { formation = value; }
    void SetAfficheFuseauHoraire(bool value) override { fuseau = value; }
    // Calls that only act on the window leave their name in appels, in order; the tests compare
    // the whole list and so also catch a call too many.
    void MajLabelMode() override { appels.push_back("MajLabelMode"); }
    void MajLabelModeReglementation() override { appels.push_back("MajLabelModeReglementation"); }
    void ChargeLogoFDC() override { appels.push_back("ChargeLogoFDC"); }
    void DesactiveCommandes() override { appels.push_back("DesactiveCommandes"); }
    // Logged before the answer is given, so a refused restart leaves its trace as well. The field
    // relance decides whether the restart succeeds.
    bool RelanceApplication() override {
        appels.push_back("RelanceApplication");
        return relance;
    }
    void PopupLangue() override { appels.push_back("PopupLangue"); }
    void Ferme() override { appels.push_back("Ferme"); }

    bool ouvert = false;
    bool express = false;
    bool formation = false;
    bool fuseau = false;
    bool relance = false;
    std::vector<std::string> appels;
};

// Records the classes it is asked to show; a step registered for a class runs on it.
class TExecuteurEnregistreur final : public IExecuteurModal {
public:
    // Stands in for the modal loop: nothing waits for a user. The step registered under the form's
    // class name plays the user's part, then the result is read from the form as the step left it.
    // Without a step the form is just recorded.
    TResultatModal Execute(TFormAncetre& forme) override {
        const std::string classe = forme.NomClasseForme();
        montrees.push_back(classe);
        if (const auto etape = etapes.find(classe); etape != etapes.end())
            etape->second(forme);
        return ResultatModal(forme);
    }
    std::vector<std::string> montrees;
    std::map<std::string, std::function<void(TFormAncetre&)>> etapes;
};

class TChoixFichierFactice final : public IZemFileChooser {
public:
    // An empty reponse stands for a cancelled dialog: the file name is emptied and the result is
    // false.
    bool ChooseFile(const TzemOpenDialogRequest& request, std::string& fileName) override {
        (void)request;
        fileName = reponse;
        return !reponse.empty();
    }
    std::string reponse;
};

class UtilitairesTest : public testing::ParametresTest {
protected:
    // The window, runner and chooser are installed as pointers to members of this fixture, before
    // any form is opened, because the form's constructor already asks for the window. Debug mode
    // is global, so it is set to a known state.
    UtilitairesTest() {
        EnregistreFormesUtilitaires();
        SetExecuteurModal(&executeur);
        SetFenetrePrincipale(&fenetre);
        SetZemFileChooser(&fichiers);
        SetModeMiseAuPoint(false);
    }
    // Runs before the members are destroyed, so the global window and chooser pointers are cleared
    // while their targets still exist. The empty factory takes back the statistics form, which
    // some tests register and another needs absent at its start.
    ~UtilitairesTest() override {
        SetModeMiseAuPoint(false);
        SetZemFileChooser(nullptr);
        SetFenetrePrincipale(nullptr);
        EnregistreForme("TFormEditionStat", {});
    }
    std::unique_ptr<TFormDiversUtilitaires> Forme() {
        return Ouvre<TFormDiversUtilitaires>("TFormDiversUtilitaires");
    }
    static QPushButton& Bouton(TFormDiversUtilitaires& forme, const char* nom) { return Champ<QPushButton>(forme, nom); }
    // Gives -1 when the key or the value is missing, which can't be confused with 0 or 1, the two
    // indexes the form writes. The key is opened without being created, so looking does not change
    // the answer.
    static std::int64_t Lecteur() {
        platform::SettingsStore store(platform::SettingsScope::User);
        if (!store.OpenKey(acquisition::kSCardSettingsKey, false))
            return -1;
        return store.ReadInteger(acquisition::kSCardResMgrValue).value_or(-1);
    }

    TFenetreFactice fenetre;
    TExecuteurEnregistreur executeur;
    TChoixFichierFactice fichiers;
    DroitsUtilisateurGuard droits;
};

// The buttons of the rights table and their entries.
const std::vector<std::pair<const char*, int>> kDroits = {
    {"BitBtnGrades", 12},       {"BitBtnFDC", 12},          {"BitBtnFET", 12},
    {"BitBtnPermis", 12},       {"BitBtnMarques", 12},      {"BitBtnPays", 17},
    {"BitBtnDepartements", 17}, {"BitBtnViderDepartements", 17}, {"BitBtnCommunes", 11},
    {"BitBtnAires", 11},        {"BitBtnVoies", 11},        {"BitBtnImportAires", 11},
    {"BitBtnForcesDeControle", 10}, {"BitBtnReglementation", 13}, {"BitBtnNatinf", 13},
    {"BitBtnStatistiques", 13}, {"BitBtnRepertoires", 14},  {"BitBtnParametresGeneraux", 15},
    {"BitBtnLangue", 16}};

TEST_F(UtilitairesTest, TheRightsTableEnablesTheButtonsByLevel) {
    // The statistics button also needs its form registered; without this it would stay disabled at
    // every level and break the comparison below.
    EnregistreForme("TFormEditionStat", [](QWidget* owner) -> TFormAncetre* { return new TFormEditionStat(owner); });
    Pays("CP_ActiveDirectory=1\n");
    auto forme = Forme();
    // Entries 10, 11, 12 and 14 from level 3, entries 13, 15, 16 and 17 from level 2.
    const std::map<int, int> niveauMinimum = {{10, 3}, {11, 3}, {12, 3}, {14, 3}, {13, 2}, {15, 2}, {16, 2}, {17, 2}};
    // Levels 0 to 4 cover both sides of the two thresholds. At level 2, for instance, entry 13
    // enables BitBtnNatinf while entry 11 still leaves BitBtnAires disabled.
    for (int niveau = 0; niveau <= 4; ++niveau) {
        SCOPED_TRACE(niveau);
        AppliqueDroitsUtilisateur(niveau);
        // The form stays open from one level to the next, so the rights are applied again by hand;
        // changing the user's level does not itself touch the buttons.
        forme->UpdateRights();
        for (const auto& [nom, entree] : kDroits)
            EXPECT_EQ(Bouton(*forme, nom).isEnabled(), niveau >= niveauMinimum.at(entree)) << nom;
        // BitBtnGreco is in the form's table with no right attached and the other four are not in
        // it, so the level has no hold on them, even at 0.
        for (const char* nom : {"BitBtnGreco", "BitBtnModeExpress", "BitBtnModeFormation", "BitBtnModeMiseAuPoint",
                                "BitBtnLogSuppression"})
            EXPECT_TRUE(Bouton(*forme, nom).isEnabled()) << nom;
    }
}

TEST_F(UtilitairesTest, WithoutActiveDirectoryEveryRegisteredFormsButtonIsEnabled) {
    // Level 0 would disable every button of the table if the rights were consulted, so finding
    // them enabled shows that they are ignored without the directory setting.
    AppliqueDroitsUtilisateur(0);
    {
        // This form lives in its own block: the registration is looked up when a form is shown, so
        // a second one is opened after the statistics form has been registered.
        auto forme = Forme();
        for (const auto& [nom, entree] : kDroits)
            EXPECT_EQ(Bouton(*forme, nom).isEnabled(), std::string(nom) != "BitBtnStatistiques") << nom;
        // A disabled button emits nothing on click(), so no form may reach the runner.
        Bouton(*forme, "BitBtnStatistiques").click();
        EXPECT_TRUE(executeur.montrees.empty());
    }
    EnregistreForme("TFormEditionStat", [](QWidget* owner) -> TFormAncetre* { return new TFormEditionStat(owner); });
    auto forme = Forme();
    ASSERT_TRUE(Bouton(*forme, "BitBtnStatistiques").isEnabled());
    Bouton(*forme, "BitBtnStatistiques").click();
    EXPECT_EQ(executeur.montrees, std::vector<std::string>{"TFormEditionStat"});
}

TEST_F(UtilitairesTest, EachButtonOpensItsFormOwnedByTheUtilities) {
    SetModeMiseAuPoint(true);
    Pays("CP_UseGrecoChronoservices=1\n");
    auto forme = Forme();
    TFormDiversUtilitaires* proprietaire = nullptr;
    // The parent is read inside the step, while the list is being shown, and kept for the
    // comparison with the utilities form after the loop.
    executeur.etapes["TFormPays"] = [&](TFormAncetre& liste) {
        proprietaire = dynamic_cast<TFormDiversUtilitaires*>(liste.parentWidget());
    };
    const std::vector<std::pair<const char*, const char*>> cas = {
        {"BitBtnGrades", "TFormControleurGrade"}, {"BitBtnFDC", "TFormFDC"},
        {"BitBtnFET", "TFormFET"},                {"BitBtnPermis", "TFormCategoriePermis"},
        {"BitBtnMarques", "TFormMarque"},         {"BitBtnPays", "TFormPays"},
        {"BitBtnDepartements", "TFormLieuDepartement"}, {"BitBtnCommunes", "TFormLieuCommune"},
        {"BitBtnAires", "TFormLieuAire"},         {"BitBtnVoies", "TFormLieuVoie"},
        {"BitBtnForcesDeControle", "TFormForcesDeControle"}, {"BitBtnReglementation", "TFormInfractionListe"},
        {"BitBtnTypesInfractions", "TFormInfractionListe"}, {"BitBtnNatinf", "TFormInfractionType"},
        {"BitBtnParametresGeneraux", "TFormParametresGeneraux"}, {"BitBtnGreco", "TFormParametresGreco"},
        {"BitBtnRepertoires", "TFormChemin"}};
    // Built in the order of the clicks, so the comparison checks the order as well as the classes.
    // TFormInfractionListe comes twice because two buttons open it.
    std::vector<std::string> attendues;
    for (const auto& [nom, classe] : cas) {
        Bouton(*forme, nom).click();
        attendues.push_back(classe);
    }
    EXPECT_EQ(executeur.montrees, attendues);
    EXPECT_EQ(proprietaire, forme.get());
    // Of all these buttons, two call the window once their form has closed: the control forces
    // reload the logo and the general settings refresh the mode label. The folders form had no
    // step, so no folder changed and no restart follows.
    EXPECT_EQ(fenetre.appels, (std::vector<std::string>{"ChargeLogoFDC", "MajLabelMode"}));
    // Clicked apart from the others because it opens no form: the window is asked for its language
    // menu instead.
    Bouton(*forme, "BitBtnLangue").click();
    EXPECT_EQ(fenetre.appels.back(), "PopupLangue");
}

TEST_F(UtilitairesTest, TheDebugModeShowsTheGeneralListsAndTheWebServiceButton) {
    Pays("CP_UseGrecoChronoservices=1\nCP_LogSuppressionControles=1\n");
    auto forme = Forme();
    QLabel& listes = Champ<QLabel>(*forme, "LabelListesGenerales");
    // Reads the five states afresh at each call, so one comparison tells whether they all switched
    // together.
    const auto generales = [&] {
        return std::vector<bool>{listes.isVisible(), Bouton(*forme, "BitBtnPays").isVisible(),
                                 Bouton(*forme, "BitBtnDepartements").isVisible(),
                                 Bouton(*forme, "BitBtnViderDepartements").isVisible(),
                                 Bouton(*forme, "BitBtnGreco").isVisible()};
    };
    EXPECT_EQ(generales(), std::vector<bool>(5, false));
    QPushButton& greco = Bouton(*forme, "BitBtnGreco");
    // Outside debug mode the offset is 0, so the button lies exactly over BitBtnPays, both being
    // hidden.
    EXPECT_EQ(greco.pos(), Bouton(*forme, "BitBtnPays").pos());
    Bouton(*forme, "BitBtnModeMiseAuPoint").click();
    EXPECT_TRUE(IsModeMiseAuPoint());
    EXPECT_EQ(generales(), std::vector<bool>(5, true));
    // The offsets add up from the general lists: the web-service button is 91 below BitBtnPays,
    // the logs label 33 below that, thus 124, and the logs button another 16 lower, thus 140.
    EXPECT_EQ(Champ<QLabel>(*forme, "LabelGreco").y(), listes.y() + 91);
    EXPECT_EQ(greco.y(), Bouton(*forme, "BitBtnPays").y() + 91);
    EXPECT_EQ(Champ<QLabel>(*forme, "LabelLogs").y(), greco.y() + 33);
    EXPECT_EQ(Bouton(*forme, "BitBtnLogSuppression").y(), greco.y() + 33 + 16);
    EXPECT_EQ(fenetre.appels, std::vector<std::string>{"MajLabelModeReglementation"});
    // A second click must hide the five again, the mode being inverted rather than set.
    Bouton(*forme, "BitBtnModeMiseAuPoint").click();
    EXPECT_EQ(generales(), std::vector<bool>(5, false));

    // Switched elsewhere (the main window's keys), followed at the next forwarded key.
    SetModeMiseAuPoint(true);
    EXPECT_FALSE(listes.isVisible());
    // Setting the global mode leaves an open form as it was; this message is what makes it read
    // the mode again.
    forme->Message1408();
    EXPECT_TRUE(listes.isVisible());
}

TEST_F(UtilitairesTest, ExpressAndTrainingInvertTheWindowsFlags) {
    auto forme = Forme();
    // One click on express and two on training: the first flag ends inverted, the second is back
    // where it began, and each of the three clicks refreshed the window's label once.
    Bouton(*forme, "BitBtnModeExpress").click();
    Bouton(*forme, "BitBtnModeFormation").click();
    Bouton(*forme, "BitBtnModeFormation").click();
    EXPECT_TRUE(fenetre.express);
    EXPECT_FALSE(fenetre.formation);
    EXPECT_EQ(fenetre.appels, std::vector<std::string>(3, "MajLabelModeReglementation"));
    auto& fuseau = Champ<QCheckBox>(*forme, "CheckBoxDecalHoraire");
    EXPECT_FALSE(fuseau.isChecked());
    // click() is used because the form listens to clicked, which a mere setChecked() does not
    // emit.
    fuseau.click();
    EXPECT_TRUE(fenetre.fuseau);
}

TEST_F(UtilitairesTest, TheModeButtonsFollowTheCountrySettings) {
    // Each of these two settings hides a button, in opposite senses: express because it is always
    // on, training because its setting is on.
    Pays("CP_ModeExpressAlwaysOn=1\nCP_ModeFormation=1\n");
    auto forme = Forme();
    EXPECT_FALSE(Bouton(*forme, "BitBtnModeExpress").isVisible());
    EXPECT_FALSE(Bouton(*forme, "BitBtnModeFormation").isVisible());
    // The place gained comes from the absent express button alone. The debug button takes the
    // place designed for the training button, which does not close up further although that one is
    // hidden too.
    EXPECT_EQ(Bouton(*forme, "BitBtnModeMiseAuPoint").y(), 60);  // up by one place
    // The label stays as long as one of the three buttons is left, here the debug one. The third
    // setting below hides that as well, and the label goes with it.
    EXPECT_TRUE(Champ<QLabel>(*forme, "LabelModes").isVisible());
    Pays("CP_ModeExpressAlwaysOn=1\nCP_ModeFormation=1\nCP_DebugModeByF6AndHideButton=1\n");
    EXPECT_FALSE(Champ<QLabel>(*Forme(), "LabelModes").isVisible());
}

TEST_F(UtilitairesTest, TheReaderChoiceIsWrittenAndOnlyARealChangeAsksForARestart) {
    // No value is stored yet, which makes the 0 read after opening the form a write by the form
    // itself.
    EXPECT_EQ(Lecteur(), -1);
    {
        auto forme = Forme();
        EXPECT_EQ(Lecteur(), 0);
        EXPECT_TRUE(Champ<QRadioButton>(*forme, "RadioButtonLecteur0").isChecked());
        // The first index set by a form has no predecessor to differ from, so opening asks for
        // nothing.
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
        // Goes from 0 to 1, a real change: the value is written at once and the message follows.
        Champ<QRadioButton>(*forme, "RadioButtonLecteur1").click();
        EXPECT_EQ(Lecteur(), 1);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"La modification sera prise en compte apres le redemarrage de l'application"});
    }
    // A new form starts from the stored 1 and writes it again; its own previous index is not set
    // yet, so again there is no message.
    auto forme = Forme();
    EXPECT_TRUE(Champ<QRadioButton>(*forme, "RadioButtonLecteur1").isChecked());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

TEST_F(UtilitairesTest, TheFoldersAreRefusedWhileAControlIsOpen) {
    // Set before the click, which is when the form asks the window; the folders form must then not
    // even be shown.
    fenetre.ouvert = true;
    auto forme = Forme();
    Bouton(*forme, "BitBtnRepertoires").click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Un contrôle est ouvert, veuillez le clôturer."});
    EXPECT_TRUE(executeur.montrees.empty());
}

TEST_F(UtilitairesTest, ANewControlFolderAsksForARestart) {
    struct Cas {
        int reponse;
        bool relance;
        std::vector<std::string> appels;
        std::vector<std::string> messages;
    };
    const std::string question =
        "La modification du répertoire contrôle ne sera effective qu'aprés le redémarrage de l'application\r\n"
        "Voulez vous redémarrer l'application ?";
    // The three ways out: No closes the window, Yes restarts, and a Yes whose restart fails adds a
    // message asking for a manual one. The commands are disabled first in all three.
    for (const Cas& c : {Cas{mrNo, false, {"DesactiveCommandes", "Ferme"}, {question}},
                         Cas{mrYes, true, {"DesactiveCommandes", "RelanceApplication"}, {question}},
                         Cas{mrYes, false, {"DesactiveCommandes", "RelanceApplication"},
                             {question, "Le redémarrage a échoué, veuillez redémarrer manuellement."}}}) {
        fenetre.appels.clear();
        fenetre.relance = c.relance;
        auto forme = Forme();
        // The folder is built from the answer and the flag, a pair that differs in each case, so
        // each run stores a new folder and counts as a change. The step owns its copy of the text.
        executeur.etapes["TFormChemin"] = [dossier = "/srv/" + std::to_string(c.reponse) + std::to_string(c.relance) + "/"](
                                               TFormAncetre& chemin) {
            // The reply has to be in place before the button that opens the folder chooser is
            // clicked; the second click then confirms the form.
            testing::TChoixCheminFactice::Reponse() = dossier;
            Champ<QToolButton>(chemin, "SpeedButton1").click();
            dynamic_cast<TFormChemin&>(chemin).BitBtn1().click();
        };
        // The answer is given beforehand because the question is asked during ProcessEvents, with
        // no chance to step in.
        dialogs.Answer(c.reponse);
        Bouton(*forme, "BitBtnRepertoires").click();
        // The restart is queued to the event loop, not run inside the click. Without this call the
        // lists below would still be empty.
        ProcessEvents();
        EXPECT_EQ(fenetre.appels, c.appels);
        EXPECT_EQ(TakeMessages(), c.messages);
    }
    // Unchanged: nothing is asked.
    fenetre.appels.clear();
    // Replaces the earlier step: the form is confirmed without a folder being chosen, so it
    // reports no change.
    executeur.etapes["TFormChemin"] = [](TFormAncetre& chemin) { dynamic_cast<TFormChemin&>(chemin).BitBtn1().click(); };
    Bouton(*Forme(), "BitBtnRepertoires").click();
    ProcessEvents();
    EXPECT_TRUE(fenetre.appels.empty());
}

TEST_F(UtilitairesTest, EmptyingTheDepartmentsAsksWithNoAsDefault) {
    Reference().Create<TLieuDepartement>().SetCode("75");
    SetModeMiseAuPoint(true);
    auto forme = Forme();
    // The refusal comes first, so the second click still has a department to empty, and the two
    // messages counted below show that the question is asked again each time.
    for (const int reponse : {mrNo, mrYes}) {
        dialogs.Answer(reponse);
        Bouton(*forme, "BitBtnViderDepartements").click();
    }
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    const TZemMessage& question = dialogs.Messages()[0];
    EXPECT_EQ(question.Text.toStdString(), "Etes-vous sur de vouloir vider la liste des départements?");
    // The default button is checked on the recorded question because the prepared answers bypass
    // it: Enter pressed by habit must not empty the list.
    EXPECT_EQ(question.DefaultButton, std::optional<TMsgDlgBtn>(mbNo));
    EXPECT_FALSE(question.Caption.isEmpty());
    TakeMessages();
    EXPECT_TRUE(Reference().AllInstances<TLieuDepartement>().empty());
}

TEST_F(UtilitairesTest, TheAreaImportSavesAValidFileAndNamesTheShortLineOfAnother) {
    Reference().Create<TLieuDepartement>().SetCode("75");
    auto forme = Forme();
    // The fake's reply is still empty, as after a cancelled dialog, and the question about erasing
    // comes after the choice of a file.
    Bouton(*forme, "BitBtnImportAires").click();  // no file chosen: nothing asked
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});

    temp.WriteFile("court.txt", "0;75;75001;PARIS;Parking;A1;Un\n0;75\n");
    fichiers.reponse = temp.File("court.txt");
    dialogs.Answer(mrYes);
    Bouton(*forme, "BitBtnImportAires").click();
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Voulez-vous effacer les aires existantes ?");
    EXPECT_NE(messages[1].find("Ligne 2"), std::string::npos) << messages[1];
    EXPECT_TRUE(Reference().AllInstances<TLieuAire>().empty());
    // The hourglass has to be gone after a failed import too, not just after the successful one
    // below.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    temp.WriteFile("aires.txt", "0;75;75001;PARIS;Parking;A12;Aire des Halles\n");
    fichiers.reponse = temp.File("aires.txt");
    // No means that existing areas are kept, not that the import is given up: A12 must still be
    // imported, with the question as the only message.
    dialogs.Answer(mrNo);
    Bouton(*forme, "BitBtnImportAires").click();
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Looked up through what Relit() returns, not through the reference the form worked on, so an
    // import that was never saved would be noticed.
    const auto relu = Relit();
    const auto aires = relu->Reference().AllInstances<TLieuAire>();
    ASSERT_EQ(aires.size(), 1u);
    EXPECT_EQ(aires[0]->GetCode(), "A12");
}

}  // namespace
}  // namespace karvelon::test_UtilitairesTest

#include "UtilitairesTest.moc"
