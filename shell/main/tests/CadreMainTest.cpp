/*
 * Drives the main window's frame with a plain widget, a panel and menu buttons in place of the
 * real window. Outside effects such as process starts, password entry and closing are callbacks in
 * the config that record into fixture members. Fake forms are registered under the form class
 * names and note what reaches them in one global journal, since the frame creates them through the
 * registry. A test sets the fixture's state, calls the frame or sends it a key, then compares the
 * records. The journal is cleared before each test, and the registrations and debug mode are
 * undone after it.
 */
#include "shell/main/uCadreMain.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include "display/controls/ZemBtnMenu.h"
#include "display/controls/zemQtSupport.h"
#include "display/testing/GuiTest.h"
#include "model/framework/testing/ToyModel.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestChild.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uMotDePasse.h"
#include "shell/forms/uFormAncetreListeDetail.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {
namespace {

// What reached the fake embedded forms.
struct TJournal {
    std::vector<int> touches;
    int messages1408 = 0;
    std::vector<int> pages;
    std::vector<std::string> impressions;
    bool saisieValide = true;
    int tris = 0;
    int rafraichissements = 0;
};
// The factories made by Enregistre capture nothing, so the forms report here instead of to a
// fixture. Tests that compare counts for one step reset the fields they read just before it.
TJournal gJournal;

class TFormeFactice : public TFormAncetre, public IFormeEmbarquee {
    Q_OBJECT
public:
    // The line edit gives the form a child that can hold the keyboard focus, which the key test
    // relies on.
    explicit TFormeFactice(QWidget* owner) : TFormAncetre(owner) { MakeChild<QLineEdit>(this); }
    void AncetreKeyDown(QObject*, int& key, Qt::KeyboardModifiers) override { gJournal.touches.push_back(key); }
    // Setting saisieValide to false is how a test makes the embedded form refuse to be replaced.
    bool SaisieValide() override { return gJournal.saisieValide; }
    void ImprimeFormulaire(const std::string& titre) override { gJournal.impressions.push_back(titre); }
    void Message1408() override { ++gJournal.messages1408; }
    bool PageFenetreGraphique(int sens) override {
        gJournal.pages.push_back(sens);
        return true;
    }
    void EffaceTriGrille() override { ++gJournal.tris; }
    void RefreshAffichage() override { ++gJournal.rafraichissements; }
};
// This class and the next two add no behaviour. They exist so that each registered form has its
// own class, which Courante reports and the tests compare.
class TFormControle final : public TFormeFactice {
    Q_OBJECT
public:
    using TFormeFactice::TFormeFactice;
};
class TFormConducteur final : public TFormeFactice {
    Q_OBJECT
public:
    using TFormeFactice::TFormeFactice;
};
class TFormDiversUtilitaires final : public TFormeFactice {
    Q_OBJECT
public:
    using TFormeFactice::TFormeFactice;
};
// Built on the real list-detail base, so a test can check what embedding does to its buttons, its
// bottom panel and the root of its list.
class TFormEntreprise final : public TFormAncetreListeDetail {
    Q_OBJECT
public:
    explicit TFormEntreprise(QWidget* owner) : TFormAncetreListeDetail(owner, "Entreprises") {
        BoldListHandle().SetRoot(nullptr, "rPersonne");  // the role; the main window gives the root
    }
};

template <class T>
void Enregistre(const char* classe) {
    EnregistreForme(classe, [](QWidget* owner) -> TFormAncetre* { return new T(owner); });
}

class CadreMainTest : public karvelon::testing::GuiTest {
protected:
    CadreMainTest() {
        // The journal outlives the fixture, so what the previous test left in it is dropped here.
        gJournal = {};
        Enregistre<TFormControle>(kFormControle);
        Enregistre<TFormConducteur>(kFormConducteur);
        Enregistre<TFormDiversUtilitaires>(kFormUtilitaires);
        Enregistre<TFormEntreprise>(kFormEntreprise);
        auto* colonne = MakeChild<QVBoxLayout>(&fenetre);
        // kFormVehicule gets a button although no factory is registered for it above, which lets
        // tests cover a class the registry doesn't know.
        for (const char* classe : {kFormControle, kFormEntreprise, kFormConducteur, kFormVehicule, kFormUtilitaires}) {
            auto* bouton = MakeChild<TZemBtnMenu>(&fenetre);
            bouton->SetCaption(classe);
            colonne->addWidget(bouton);
            boutons[classe] = bouton;
        }
        // Has to exist before Config runs, because Config copies this pointer and does not read
        // the member again later.
        panneau = MakeChild<QWidget>(&fenetre);
        colonne->addWidget(panneau, 1);
        fenetre.setWindowTitle("Karvelon");
        cadre = std::make_unique<TCadreMain>(Config());
        const std::pair<const char*, TActionMenu> actions[] = {
            {kFormControle, TActionMenu::Controle}, {kFormEntreprise, TActionMenu::Entreprise},
            {kFormConducteur, TActionMenu::ConducteurEdition}, {kFormVehicule, TActionMenu::Vehicule}};
        // The capture action = action copies the loop's value, so each button keeps its own action
        // after the loop has ended.
        for (const auto& [classe, action] : actions)
            cadre->AjouteBoutonMenu(boutons[classe], classe, [this, action = action] { cadre->Execute(action); });
        cadre->AjouteBoutonMenu(boutons[kFormUtilitaires], kFormUtilitaires, [this] { cadre->ClicUtilitaires(); });
        cadre->MajBoutonsMenu();
    }
    ~CadreMainTest() override {
        // The frame goes first, while the global state and the registered factories are still in
        // place.
        cadre.reset();
        GestionGlobal().Reinitialise();
        SetModeMiseAuPoint(false);
        // An empty factory replaces each one registered. This also drops the lambda of the queued
        // action test, which refers to that test's local variables.
        for (const char* classe : {kFormControle, kFormEntreprise, kFormConducteur, kFormUtilitaires})
            EnregistreForme(classe, {});
    }

    // Returns a new config on each call, so a test can change some entries and build another frame
    // from it. Most callbacks read fixture members when they are called, which is why a test can
    // change controleOuvert, niveau or reponse after the frame exists.
    TConfigCadre Config() {
        TConfigCadre config;
        config.Fenetre = &fenetre;
        config.Panneau = panneau;
        config.HandleControle = &handleControle;
        config.Textes = &textes;
        config.RepertoireExecutable = temp.File("exe");
        // The last argument contains a blank, so the restart test would notice if the arguments
        // were joined and split again on the way to the child.
        config.Argv = {"/opt/karvelon/Karvelon", "-debandtrace", "a b"};
        config.ControleOuvert = [this] { return controleOuvert; };
        // The frame is given a hash here, while the password test supplies the clear text through
        // reponse.
        config.MotDePasse = [] { return HashMotDePasse("secret"); };
        config.HelpDocServer = [this] { return helpDocServer; };
        config.ModeEmploi = [] { return std::string("Guide.pdf"); };
        config.ProgrammeClavier = [this] { return clavier; };
        config.NiveauUtilisateur = [this] { return niveau; };
        config.NumeroBDC = [] { return std::string("BDC7"); };
        config.DecalageUTC = [] { return true; };
        // Each request is recorded as "title|prompt". A reponse without a value stands for an
        // entry the user cancelled, which is not the same as an empty string.
        config.SaisieMasquee = [this](const std::string& titre, const std::string& invite) {
            saisies.push_back(titre + "|" + invite);
            return reponse;
        };
        config.OuvreDocument = [this](const std::filesystem::path& p) { documents.push_back(p); };
        // Each start is recorded, but a process is launched only when demarreReel is set.
        // Otherwise success is reported at once, so the programs in those tests need not be
        // runnable.
        config.Demarre = [this](const platform::ProcessStart& s) {
            demarrages.push_back(s);
            return demarreReel ? DemarreDetache(s) : true;
        };
        config.MontreModal = [this](const std::string& classe) { modales.push_back(classe); };
        // Both deletions write to the same list, so a test sees which ones ran and in what order.
        config.SupprimeInfractions = [this] { suppressions.push_back("infractions"); };
        config.VideDepartements = [this] { suppressions.push_back("departements"); };
        config.MajLabelMode = [this] { ++majLabel; };
        config.MontreBoutonDecoupage = [this] { ++boutonDecoupage; };
        config.OptionsDecoupage = [this] { return optionsDecoupage; };
        config.ProgressionDecoupage = [this](const std::string& texte) { progressions.push_back(texte); };
        config.RepertoireTravail = [this] { return temp.Path(); };
        config.EspaceControle = [this] { return &espace; };
        config.Ferme = [this] { ++fermetures; };
        return config;
    }
    // The country settings through a parameter file.
    void Pays(const std::string& lignes) {
        // The lines go under the section header as they are, so each needs its own line end. An
        // empty argument gives a file with the header alone.
        temp.WriteFile("params.ini", "[PARAMS]\n" + lignes);
        ChargeFichierParams(temp.File("params.ini"));
    }
    // Gives an empty string when nothing is embedded, so a comparison with a class name fails
    // cleanly and does not dereference null.
    std::string Courante() const { return cadre->FormeCourante() ? cadre->FormeCourante()->NomClasseForme() : ""; }
    // A key as the window system delivers it, to the focused widget.
    void Touche(int key, Qt::KeyboardModifiers shift = Qt::NoModifier) {
        // After a form is replaced there may be no focused widget left, and the key then goes to
        // the window itself.
        QWidget* cible = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &fenetre;
        QKeyEvent event(QEvent::KeyPress, key, shift);
        // sendEvent returns once the key has been handled. ProcessEvents then runs the calls the
        // key queued, such as Message1408, so the journal is complete when Touche returns.
        QApplication::sendEvent(cible, &event);
        ProcessEvents();
    }

    karvelon::testing::TempFolder temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    TFormLocalisationConst textes;
    TModelSpace espace{toy::ToyModel()};
    TModelReferenceHandle handleControle;
    QWidget fenetre;
    QWidget* panneau = nullptr;
    std::map<std::string, TZemBtnMenu*> boutons;
    std::unique_ptr<TCadreMain> cadre;
    bool controleOuvert = false;
    std::string helpDocServer;
    std::string clavier = "onboard";
    std::int32_t niveau = 4;
    // No value by default, so a password request counts as cancelled unless the test sets an
    // answer.
    std::optional<std::string> reponse;
    bool demarreReel = false;
    std::vector<std::string> saisies;
    std::vector<std::filesystem::path> documents;
    std::vector<platform::ProcessStart> demarrages;
    std::vector<std::string> modales;
    std::vector<std::string> suppressions;
    int majLabel = 0;
    int fermetures = 0;
    int boutonDecoupage = 0;
    std::optional<TOptionsDecoupage> optionsDecoupage;
    std::vector<std::string> progressions;
};

// The embedded form stays when the same class is asked for, when an edit is running or when the
// form rejects its entry. Otherwise it is replaced, and GestionGlobal has to name the same current
// form as the frame.
TEST_F(CadreMainTest, EmbeddingReplacesTheFormUnlessRefused) {
    cadre->OuvreFormulaire(kFormControle);
    TFormAncetre* controle = cadre->FormeCourante();
    ASSERT_NE(controle, nullptr);
    EXPECT_EQ(controle->parentWidget(), panneau);
    EXPECT_EQ(GestionGlobal().GetFormCourante(), controle);

    cadre->OuvreFormulaire(kFormControle);  // the same class: nothing
    EXPECT_EQ(cadre->FormeCourante(), controle);

    GestionGlobal().SetEnEdition(true);
    cadre->OuvreFormulaire(kFormConducteur);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Impossible de changer de fenetre, Modification en cours...\n"
                                                       "Cliquez sur Valider ou Annuler."});
    EXPECT_EQ(cadre->FormeCourante(), controle);
    GestionGlobal().SetEnEdition(false);

    // This refusal comes from the embedded form through SaisieValide and not from the global edit
    // state, which has just been cleared.
    gJournal.saisieValide = false;
    cadre->OuvreFormulaire(kFormConducteur);
    EXPECT_EQ(Courante(), kFormControle);
    gJournal.saisieValide = true;

    espace.Activate();
    // The dossier is made with two persons, which is where the list count of 2 below comes from.
    handleControle.SetValue(&toy::AddToyDossier(espace, 2, 0));
    cadre->OuvreFormulaire(kFormEntreprise);
    auto* entreprise = dynamic_cast<TFormEntreprise*>(cadre->FormeCourante());
    ASSERT_NE(entreprise, nullptr);
    // isVisibleTo tells whether the button would show if the form did. Plain isVisible would be
    // false for both buttons, as the window is not shown in this test.
    EXPECT_FALSE(entreprise->BitBtnFermer().isVisibleTo(entreprise));
    EXPECT_TRUE(entreprise->BitBtnCreer().isVisibleTo(entreprise));
    // A maximum height of zero folds the bottom panel away without deleting it or its buttons.
    EXPECT_EQ(entreprise->PanelBoutonsBas().maximumHeight(), 0);
    EXPECT_EQ(entreprise->BoldListHandle().Root(), &handleControle);  // its role under the current control
    EXPECT_EQ(entreprise->BoldListHandle().Count(), 2);

    cadre->OuvreFormulaire(kFormVehicule);  // not registered: the panel stays empty
    EXPECT_EQ(cadre->FormeCourante(), nullptr);
    EXPECT_EQ(GestionGlobal().GetFormCourante(), nullptr);
}

TEST_F(CadreMainTest, ControlMenuResetsTheGridSortAndRefreshesACurrentControl) {
    espace.Activate();
    struct Case {
        const char* avant;  // the form embedded before
        bool controle;      // a control is current
        int tris;
        int rafraichissements;
    };
    // The last row starts with the control form already embedded. Opening the same class again
    // changes nothing, yet the menu action must still reset the sort and refresh. The refresh
    // depends on a current control: none in the first row, one in the other two.
    const Case cases[] = {{kFormConducteur, false, 1, 0}, {kFormConducteur, true, 1, 1}, {kFormControle, true, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.avant) + (c.controle ? " with a control" : ""));
        cadre->OuvreFormulaire(c.avant);
        handleControle.SetValue(c.controle ? &espace.Create<toy::TDossier>() : nullptr);
        // Reset after the first form is embedded and the control is set, so the counts below
        // belong to Execute alone.
        gJournal.tris = gJournal.rafraichissements = 0;
        cadre->Execute(TActionMenu::Controle);
        EXPECT_EQ(Courante(), kFormControle);
        EXPECT_EQ(gJournal.tris, c.tris);
        EXPECT_EQ(gJournal.rafraichissements, c.rafraichissements);
    }
    cadre->OuvreFormulaire(kFormConducteur);
    GestionGlobal().SetEnEdition(true);  // refused: the driver form stays and is not touched
    gJournal.tris = 0;
    cadre->Execute(TActionMenu::Controle);
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(gJournal.tris, 0);
    GestionGlobal().SetEnEdition(false);
}

TEST_F(CadreMainTest, MenuButtonsFollowTheOpenControlAndTheEmbeddedClass) {
    struct Case {
        bool controle;
        const char* classe;
        std::map<std::string, std::pair<bool, bool>> attendu;  // enabled, active
    };
    // Without an open control just the control and utilities buttons are enabled; with one, the
    // enterprise and driver buttons join them. The vehicle button stays disabled in both rows
    // because its class is not registered. The active button is the one of the embedded class.
    const Case cases[] = {
        {false, kFormControle,
         {{kFormControle, {true, true}}, {kFormEntreprise, {false, false}}, {kFormConducteur, {false, false}},
          {kFormVehicule, {false, false}}, {kFormUtilitaires, {true, false}}}},
        {true, kFormConducteur,
         {{kFormControle, {true, false}}, {kFormEntreprise, {true, false}}, {kFormConducteur, {true, true}},
          {kFormVehicule, {false, false}}, {kFormUtilitaires, {true, false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classe);
        // Has to be set before the form opens, because the test makes no separate call to update
        // the buttons.
        controleOuvert = c.controle;
        cadre->OuvreFormulaire(c.classe);
        for (const auto& [classe, etat] : c.attendu) {
            EXPECT_EQ(boutons[classe]->isEnabled(), etat.first) << classe;
            EXPECT_EQ(boutons[classe]->Active(), etat.second) << classe;
        }
    }
}

TEST_F(CadreMainTest, QueuedActionRunsOnceAfterTheEditEnds) {
    GestionGlobal().SetEnEdition(true);
    controleOuvert = true;
    cadre->MetEnAttente(TActionMenu::ConducteurImport);
    // A tick during the edit must leave the action waiting, neither running it nor dropping it,
    // since the same action is expected to run further down.
    cadre->TickMenu();
    EXPECT_EQ(cadre->FormeCourante(), nullptr);
    GestionGlobal().SetEnEdition(false);

    // Import mode is off again by the time the test can ask, as the last check shows. The
    // replacement factory therefore samples it at the moment the form is created.
    bool importVu = false;
    // The mode the driver form reads while it is made.
    EnregistreForme(kFormConducteur, [&](QWidget* owner) -> TFormAncetre* {
        importVu = cadre->ModeImport();
        return new TFormConducteur(owner);
    });
    // TickMenu is not called again: the event loop runs for 400 ms so that the frame's own timer
    // picks up the waiting action.
    QEventLoop boucle;
    QTimer::singleShot(400, &boucle, &QEventLoop::quit);
    boucle.exec();
    EXPECT_EQ(Courante(), kFormConducteur);
    EXPECT_TRUE(importVu);
    // The queue has to be empty afterwards, or the next tick would open the form a second time.
    EXPECT_EQ(cadre->ActionEnAttente(), TActionMenu::Aucune);
    EXPECT_FALSE(cadre->ModeImport());
}

TEST_F(CadreMainTest, KeysReachTheMenuTheHelpTheDebugModeAndTheForm) {
    // The name differs in case from the "Guide.pdf" given by the config, so the help key works
    // only if the lookup ignores case.
    temp.WriteFile("exe/guide.PDF", "%PDF");
    controleOuvert = true;
    // Qt gives the keyboard focus to widgets of the active window, and Touche aims at the focused
    // widget.
    ShowActive(fenetre);
    cadre->OuvreFormulaire(kFormControle);
    cadre->FormeCourante()->findChild<QLineEdit*>()->setFocus();
    ProcessEvents();

    Touche(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(Courante(), kFormConducteur);
    // The line edit that had the focus went away with the replaced form, so the new form's own
    // edit takes it before the next key.
    cadre->FormeCourante()->findChild<QLineEdit*>()->setFocus();
    Touche(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(Courante(), kFormEntreprise);
    Touche(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(Courante(), kFormControle);
    Touche(Qt::Key_F4, Qt::ControlModifier);  // the vehicle form isn't registered: its button is disabled
    EXPECT_EQ(Courante(), kFormControle);
    Touche(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(gJournal.impressions.size(), 1u);
    EXPECT_TRUE(gJournal.touches.empty());  // menu shortcuts stop there
    EXPECT_EQ(gJournal.messages1408, 0);

    Touche(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);  // not a shortcut: help
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].filename(), "guide.PDF");

    Touche(Qt::Key_F5);
    EXPECT_TRUE(IsModeMiseAuPoint());
    Touche(Qt::Key_F6);
    EXPECT_FALSE(IsModeMiseAuPoint());
    // One update for F5 turning the mode on and one for F6 turning it off.
    EXPECT_EQ(majLabel, 2);
    // Keys that are not menu shortcuts still reach the form after the frame has acted on them, so
    // the help key is listed along with F5 and F6. The journal stores the key without its
    // modifiers.
    EXPECT_EQ(gJournal.touches, (std::vector<int>{Qt::Key_F1, Qt::Key_F5, Qt::Key_F6}));
    EXPECT_EQ(gJournal.messages1408, 3);  // one queued call per key

    cadre->FormeCourante()->findChild<QLineEdit*>()->setFocus();
    Touche(Qt::Key_F5, Qt::ControlModifier);  // the utilities
    EXPECT_EQ(Courante(), kFormUtilitaires);
}

TEST_F(CadreMainTest, DebugKeysBySettingsLevelAndRights) {
    struct Case {
        const char* pays;
        std::int32_t niveau;
        int touche;
        bool modeApres;       // debug mode after the key (on before it)
        bool transmise;       // reached the form
        const char* modale;   // the modal form shown
    };
    // The first three rows fix the rule for F6: level 2 may leave debug mode, but with CP_PaysSet
    // it takes level 3. Under CP_ActiveDirectory, F10 at level 2 opens nothing and is not passed
    // to the form either, while level 4 gets both.
    const Case cases[] = {
        {"", 2, Qt::Key_F6, false, true, ""},
        {"CP_PaysSet=1\n", 2, Qt::Key_F6, true, true, ""},
        {"CP_PaysSet=1\n", 3, Qt::Key_F6, false, true, ""},
        {"CP_DebugModeByF6AndHideButton=1\n", 2, Qt::Key_F5, true, true, ""},
        {"CP_CountryByF10=1\n", 2, Qt::Key_F10, true, true, "TFormPays"},
        {"CP_ActiveDirectory=1\nCP_CountryByF10=1\n", 2, Qt::Key_F10, true, false, ""},
        {"CP_ActiveDirectory=1\nCP_CountryByF10=1\n", 4, Qt::Key_F10, true, true, "TFormPays"},
        {"CP_RegionsByF11=1\n", 2, Qt::Key_F11, true, true, "TFormLieuDepartement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pays) + std::to_string(c.touche) + " level " + std::to_string(c.niveau));
        ConfigPaysGuard garde;
        Pays(c.pays);
        AppliqueDroitsUtilisateur(c.niveau);
        // The rights and the level the config reports are two separate inputs, so both are set to
        // the row's value.
        niveau = c.niveau;
        gJournal.touches.clear();
        modales.clear();
        cadre->OuvreFormulaire(kFormConducteur);
        // Each row starts with debug mode on, but a row where F6 worked has left it off.
        if (!IsModeMiseAuPoint())
            SetModeMiseAuPoint(true);
        cadre->FormKeyDown(c.touche, Qt::NoModifier);
        ProcessEvents();
        EXPECT_EQ(IsModeMiseAuPoint(), c.modeApres);
        EXPECT_EQ(gJournal.touches.size(), c.transmise ? 1u : 0u);
        // An empty name in the row means that no modal form may have been shown.
        EXPECT_EQ(modales, c.modale[0] ? std::vector<std::string>{c.modale} : std::vector<std::string>{});
    }
}

TEST_F(CadreMainTest, DeletionKeysAskFirst) {
    Pays("CP_ClearRegionsByF12=1\n");
    // The answer has to be queued before the key, because the question is asked and answered
    // inside FormKeyDown. The first F12 gets No and deletes nothing, the second gets Yes.
    dialogs.Answer(mrNo);
    cadre->FormKeyDown(Qt::Key_F12, Qt::NoModifier);
    dialogs.Answer(mrYes);
    cadre->FormKeyDown(Qt::Key_F12, Qt::NoModifier);
    dialogs.Answer(mrYes);
    cadre->FormKeyDown(Qt::Key_F8, Qt::ShiftModifier | Qt::ControlModifier);
    cadre->FormKeyDown(Qt::Key_F8, Qt::ShiftModifier);  // not the command
    const std::string vider = "Etes-vous sur de vouloir vider la liste des départements?";
    // Emptying the departments asks under the application's title with "No" preselected.
    ASSERT_EQ(dialogs.Messages().size(), 3u);
    for (std::size_t i : {0u, 1u}) {
        EXPECT_EQ(dialogs.Messages()[i].Caption.toStdString(), GetTitreApplication(false));
        EXPECT_EQ(dialogs.Messages()[i].DefaultButton, std::optional<TMsgDlgBtn>(mbNo));
    }
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                  vider, vider, "Etes-vous sur de vouloir supprimer la liste des types d'infractions ?"}));
    // One entry for the departments although F12 was pressed twice, since the first question was
    // answered No.
    EXPECT_EQ(suppressions, (std::vector<std::string>{"departements", "infractions"}));
}

TEST_F(CadreMainTest, F9ShowsTheDayCuttingButtonInDebugModeOnly) {
    struct Case {
        const char* pays;
        std::int32_t niveau;
        bool debug;
        int montre;
    };
    // Debug mode is needed in any case. Under CP_ActiveDirectory the level counts as well: 4 shows
    // the button, 0 does not.
    const Case cases[] = {{"", 4, false, 0}, {"", 4, true, 1}, {"CP_ActiveDirectory=1\n", 4, true, 1},
                          {"CP_ActiveDirectory=1\n", 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pays) + " level " + std::to_string(c.niveau));
        ConfigPaysGuard garde;
        Pays(c.pays);
        AppliqueDroitsUtilisateur(c.niveau);
        SetModeMiseAuPoint(c.debug);
        boutonDecoupage = 0;
        cadre->FormKeyDown(Qt::Key_F9, Qt::NoModifier);
        EXPECT_EQ(boutonDecoupage, c.montre);
    }
}

// Two stored controls, the first with two drivers.
class TControlesFactices final : public IControlesDecoupage {
public:
    int NombreControles() override { return 2; }
    std::string OuvreControle(int index) override {
        // Remembered because NombreConducteurs answers for the control opened last: two drivers
        // for index 0, none for index 1.
        ouvert = index;
        journal.push_back("ouvre " + std::to_string(index));
        return index == 0 ? "E75A.XML" : "E75B.XML";
    }
    int NombreConducteurs() override { return ouvert == 0 ? 2 : 0; }
    std::string ChargeConducteur(int index) override { return index == 0 ? "MARTIN Paul" : "DURAND Anne"; }
    void Decoupe(int index, TModuleDecoupage module) override {
        journal.push_back("decoupe " + std::to_string(index) + " module " + std::to_string(static_cast<int>(module)));
    }
    std::vector<TReposDecoupe> Repos(int index) override {
        // The second driver has no rests, so the file must still show a line with that driver's
        // name alone.
        if (index != 0)
            return {};
        const TDateTime fin = EncodeDate(2024, 3, 4) + EncodeTime(6, 0, 0);
        // Dates count in days. The first rest starts 11 hours before 04/03 06:00, at 03/03 19:00.
        // The second starts 2 days and 3 h 30 before the same end, at 02/03 02:30, which makes 51
        // h 30. The flag selects RJ when false and RH when true in the exported lines.
        return {{false, fin - EncodeTime(11, 0, 0), fin}, {true, fin - 2 - EncodeTime(3, 30, 0), fin}};
    }
    void FermeControle() override { journal.push_back("ferme"); }
    int ouvert = -1;
    std::vector<std::string> journal;
};

TEST_F(CadreMainTest, DayCuttingRunWritesTheRestsOfEveryStoredControl) {
    const FormatSettingsGuard formats{TZemFormatSettings{}};  // dd/mm/yyyy, hh:nn:ss
    TControlesFactices controles;
    optionsDecoupage = TOptionsDecoupage{true, true, TModuleDecoupage::Suisse};
    cadre->ClicDecoupDebug();  // no walk installed: nothing is asked
    EXPECT_TRUE(controles.journal.empty());

    cadre->SetControlesDecoupage(&controles);
    cadre->ClicDecoupDebug();
    // Each control is closed before the next one opens, with its drivers cut in between. The
    // second control has no drivers, so its closing follows its opening directly. The 2 is the
    // numeric value of TModuleDecoupage::Suisse.
    EXPECT_EQ(controles.journal, (std::vector<std::string>{"ouvre 0", "decoupe 0 module 2", "decoupe 1 module 2", "ferme",
                                                           "ouvre 1", "ferme"}));
    // Progress counts from 1 although the controls are indexed from 0.
    EXPECT_EQ(progressions, (std::vector<std::string>{"1 - 2", "2 - 2"}));
    // A control gets a line, then each of its drivers, then each rest of that driver, and every
    // line repeats the fields of the level above. The dates and times follow the format settings
    // fixed at the top of the test.
    EXPECT_EQ(temp.ReadFile("DECOUPAGE.CSV"),
              "E75A.XML;\r\n"
              "E75A.XML;MARTIN Paul;\r\n"
              "E75A.XML;MARTIN Paul;RJ;03/03/2024;19:00:00;04/03/2024;06:00:00;11:00\r\n"
              "E75A.XML;MARTIN Paul;RH;02/03/2024;02:30:00;04/03/2024;06:00:00;51:30\r\n"
              "E75A.XML;DURAND Anne;\r\n"
              "E75B.XML;\r\n");

    // Removed so that the check below can only find a file written by the second run.
    std::filesystem::remove(temp.File("DECOUPAGE.CSV"));
    optionsDecoupage = TOptionsDecoupage{false, true, TModuleDecoupage::Automatique};
    cadre->ClicDecoupDebug();  // without the export nothing is written
    EXPECT_FALSE(std::filesystem::exists(temp.File("DECOUPAGE.CSV")));
    optionsDecoupage.reset();  // the options form is missing or cancelled
    // Cleared because the run without export has still opened and cut the controls.
    controles.journal.clear();
    cadre->ClicDecoupDebug();
    EXPECT_TRUE(controles.journal.empty());
}

TEST_F(CadreMainTest, DirtyObjectsShowsEachUnsavedObjectAndItsChangedMembers) {
    espace.Activate();
    toy::TDossier& dossier = toy::AddToyDossier(espace, 1, 0);
    toy::TPersonne& personne = *dossier.GetrPersonne()[0];
    // Saves the new objects, so the first click finds nothing modified and shows an empty text.
    // What is listed afterwards comes from the three setters alone.
    espace.UpdateDatabase();
    cadre->ClicDirtyObjects();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{""});
    personne.SetNom("Martin");
    personne.SetPrenom("Paul");
    dossier.SetTitre("Contrôle B");
    // Each object gives a heading with its class and its text, followed by one line for the new
    // value of each changed member. The dossier has a single changed member, hence a single line
    // under its heading.
    EXPECT_EQ(TexteObjetsModifies(espace), "TPersonne : Martin  Paul\nMartin\nPaul\nTDossier : Contrôle B\nContrôle B");
    cadre->ClicDirtyObjects();
    EXPECT_EQ(TakeMessages().size(), 1u);
}

TEST_F(CadreMainTest, PageKeysMoveTheChartWindowEvenWithoutTheRight) {
    // These are the settings and the level at which F10 is kept from the form in the debug key
    // test. The page keys must still get through, with -1 for up and 1 for down.
    Pays("CP_ActiveDirectory=1\nCP_CountryByF10=1\n");
    AppliqueDroitsUtilisateur(2);
    cadre->OuvreFormulaire(kFormConducteur);
    cadre->FormKeyDown(Qt::Key_PageUp, Qt::NoModifier);
    cadre->FormKeyDown(Qt::Key_PageDown, Qt::NoModifier);
    EXPECT_EQ(gJournal.pages, (std::vector<int>{-1, 1}));
}

TEST_F(CadreMainTest, UtilitiesPasswordGuardsTheForm) {
    struct Case {
        const char* pays;
        std::optional<std::string> reponse;
        bool ouverte;
        std::size_t demandes;
    };
    // Cancelling, an empty entry and a wrong word each ask once and leave the form closed. Without
    // the setting the form opens and nothing is asked.
    const Case cases[] = {
        {"CP_FormUtilitairesProtegeMDP=1\n", std::nullopt, false, 1},
        {"CP_FormUtilitairesProtegeMDP=1\n", "", false, 1},
        {"CP_FormUtilitairesProtegeMDP=1\n", "faux", false, 1},
        {"CP_FormUtilitairesProtegeMDP=1\n", "secret", true, 1},
        {"", std::nullopt, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reponse.value_or("(cancelled)"));
        // Scoped to the row: the last case has no settings line and needs the password setting of
        // the earlier rows to be gone.
        ConfigPaysGuard garde;
        Pays(c.pays);
        // Puts the control form back, so a refusal shows as that form staying and a success of the
        // previous row cannot be mistaken for one of this row.
        cadre->OuvreFormulaire(kFormControle);
        saisies.clear();
        reponse = c.reponse;
        cadre->ClicUtilitaires();
        EXPECT_EQ(Courante(), c.ouverte ? kFormUtilitaires : kFormControle);
        ASSERT_EQ(saisies.size(), c.demandes);
        if (c.demandes > 0) {
            EXPECT_EQ(saisies[0], "Karvelon|Veuillez saisir le mot de passe :");
        }
    }
}

// Each obstacle is set on its own, so each message belongs to one cause. The window closes only at
// the last call, when both are gone.
TEST_F(CadreMainTest, QuittingIsRefusedWhileAControlIsOpenOrAnEditRuns) {
    controleOuvert = true;
    cadre->Quitter();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Un contrôle est ouvert, veuillez le clôturer."});
    controleOuvert = false;
    GestionGlobal().SetEnEdition(true);
    cadre->Quitter();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Impossible de quitter l'application, Modification en cours...\n"
                                                       "Cliquez sur Valider ou Annuler"});
    GestionGlobal().SetEnEdition(false);
    EXPECT_EQ(fermetures, 0);
    cadre->Quitter();
    EXPECT_EQ(fermetures, 1);
}

// The child records its arguments in its current folder (the executable's folder), then its report.
std::optional<std::vector<std::string>> AttendArguments(const std::string& dossier) {
    // The child runs detached, so the test polls for it: 500 tries of 20 ms, about ten seconds at
    // most. The report is written after the arguments, so once it is there the arguments are
    // complete.
    for (int essai = 0; essai < 500; ++essai) {
        if (!karvelon::testing::ChildReport(dossier).empty())
            return karvelon::testing::ChildArguments(dossier);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // No value means the child never reported, and the caller's comparison then fails instead of
    // hanging.
    return std::nullopt;
}

TEST_F(CadreMainTest, RestartLauncherInAFolderWithABlank) {
    TConfigCadre config = Config();
    config.RepertoireExecutable = temp.File("mes programmes");
    std::filesystem::create_directories(config.RepertoireExecutable);
    demarreReel = true;
    // The fixture's frame is destroyed before another is built on the same window, panel and
    // buttons.
    cadre.reset();
    cadre = std::make_unique<TCadreMain>(config);
    // The folder exists but holds no launcher yet. A failed restart must leave the application
    // open, so nothing is closed.
    EXPECT_FALSE(cadre->RelanceApplication());
    EXPECT_EQ(fermetures, 0);

    // The test child takes the launcher's name, so a real process starts and can report the
    // arguments it received.
    std::filesystem::copy_file(karvelon::testing::TestChildProgram(), config.RepertoireExecutable / "runporter.EXE");
    EXPECT_TRUE(cadre->RelanceApplication());
    EXPECT_EQ(fermetures, 1);
    // The whole Argv is expected, with the program path first and "a b" still a single argument,
    // although the folder's own name contains a blank too.
    EXPECT_EQ(AttendArguments(config.RepertoireExecutable.string()), config.Argv);
}

TEST_F(CadreMainTest, ControllerButtonAndKeyboardStartTheirPrograms) {
    // An empty file is enough, because demarreReel is false and the start is recorded without
    // being run.
    temp.WriteFile("exe/TorvaSetClient", "");
    cadre->ClicControleur();  // without the directory mode: the session
    EXPECT_TRUE(demarrages.empty());

    Pays("CP_ActiveDirectory=1\n");
    controleOuvert = true;
    cadre->ClicControleur();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Un contrôle est ouvert, veuillez le clôturer."});
    EXPECT_TRUE(demarrages.empty());
    controleOuvert = false;
    // Now that no control is open the client is started, without arguments, and the application
    // closes, as the count of 1 below shows.
    cadre->ClicControleur();
    ASSERT_EQ(demarrages.size(), 1u);
    EXPECT_EQ(demarrages[0].program.filename(), "TorvaSetClient");
    EXPECT_TRUE(demarrages[0].arguments.empty());
    EXPECT_EQ(fermetures, 1);

    // The path of a program that exists, so the start is recorded with exactly this path.
    clavier = karvelon::testing::TestChildProgram();
    cadre->ClicClavier();
    ASSERT_EQ(demarrages.size(), 2u);
    EXPECT_EQ(demarrages[1].program, clavier);
    // A program that can't be found must not reach Demarre, so the count stays at 2.
    clavier = "no-such-keyboard-program";
    cadre->ClicClavier();
    EXPECT_EQ(demarrages.size(), 2u);
}

TEST_F(CadreMainTest, HelpDocumentFallsBackFromTheServerToDocThenTheFolder) {
    const std::filesystem::path exe = temp.File("exe");
    std::filesystem::create_directories(exe);
    // The files are added from the lowest priority to the highest, and each new one must win over
    // those already there: the executable's folder, then its doc folder, then the server's
    // document. A server path that doesn't exist is passed over. The names on disk differ in case
    // from "Guide.pdf" on purpose.
    EXPECT_EQ(DocumentAide("", "Guide.pdf", exe), std::nullopt);
    temp.WriteFile("exe/GUIDE.pdf", "x");
    EXPECT_EQ(DocumentAide(temp.File("absent.pdf"), "Guide.pdf", exe), exe / "GUIDE.pdf");
    temp.WriteFile("exe/doc/guide.pdf", "x");
    EXPECT_EQ(DocumentAide(temp.File("absent.pdf"), "Guide.pdf", exe), exe / "doc/guide.pdf");
    temp.WriteFile("serveur.pdf", "x");
    EXPECT_EQ(DocumentAide(temp.File("serveur.pdf"), "Guide.pdf", exe), temp.File("serveur.pdf"));
}

TEST_F(CadreMainTest, PrintTitleTakesUtcAndTheBulletinNumber) {
    cadre->Imprime();  // nothing embedded
    EXPECT_TRUE(gJournal.impressions.empty());
    cadre->OuvreFormulaire(kFormControle);
    // Turns the versions off in the title, which leaves the product name, then UTC from
    // DecalageUTC and BDC7 from NumeroBDC.
    Pays("CP_AfficherVersionsDansPrintScreen=0\n");
    cadre->Imprime();
    ASSERT_EQ(gJournal.impressions.size(), 1u);
    EXPECT_EQ(gJournal.impressions[0], GetNomProduit() + " - UTC - BDC7");
}

// A reading that counts its frees.
int gLecturesLiberees = 0;
class TLectureComptee final : public TzemLecture {
public:
    // The override makes the count work when the reading is deleted through a TzemLecture pointer,
    // as the frame and the archive do.
    ~TLectureComptee() override { ++gLecturesLiberees; }
};

TEST_F(CadreMainTest, ShownReadingIsFreedOnceOrArchived) {
    struct Case {
        const char* pays;
        bool echec;        // the display raises
        bool archivee;     // handed to the archive
    };
    // The setting alone decides whether the reading is archived. A display that raises changes
    // neither that nor the number of frees; it only adds a message.
    const Case cases[] = {{"", false, false}, {"", true, false}, {"CP_ArchivageCarteEntreprise=1\n", false, true},
                          {"CP_ArchivageCarteEntreprise=1\n", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pays) + (c.echec ? " failing" : ""));
        ConfigPaysGuard garde;
        Pays(c.pays);
        TConfigCadre config = Config();
        std::vector<const TzemLecture*> affichees;
        std::unique_ptr<TzemLecture> archive;
        config.AfficheLectureEntreprise = [&](TzemLecture& lecture, bool) {
            affichees.push_back(&lecture);
            if (c.echec)
                throw std::runtime_error("affichage");
        };
        config.ArchiveLecture = [&](std::unique_ptr<TzemLecture> lecture) { archive = std::move(lecture); };
        // The display and archive callbacks belong to the config, so each row needs its own frame
        // built from the changed copy.
        cadre.reset();
        cadre = std::make_unique<TCadreMain>(config);
        gLecturesLiberees = 0;
        auto lecture = std::make_unique<TLectureComptee>();
        // Kept as a plain address, because ownership moves to the frame on the next line and the
        // later checks compare identity.
        const TzemLecture* adresse = lecture.get();
        cadre->PosteAfficheActivitesLecture(std::move(lecture));
        EXPECT_TRUE(affichees.empty());  // posted, not sent
        ProcessEvents();
        EXPECT_EQ(affichees, std::vector<const TzemLecture*>{adresse});
        // The exception raised by the display has to end as one message and must not escape from
        // the event loop.
        EXPECT_EQ(TakeMessages().size(), c.echec ? 1u : 0u);
        // An archived reading is still alive here, held by archive, while the others have already
        // been freed once.
        EXPECT_EQ(gLecturesLiberees, c.archivee ? 0 : 1);
        EXPECT_EQ(archive.get(), c.archivee ? adresse : nullptr);
        // Frees the archived reading, if there is one. The total must then be 1 in every row: 0
        // would be a leak, 2 a double free.
        archive.reset();
        EXPECT_EQ(gLecturesLiberees, 1);
    }
}

TEST(GesteLogo, ArmedFiredOrDisarmed) {
    const auto tous = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Clic {
        Qt::MouseButton bouton;
        Qt::KeyboardModifiers touches;
    };
    struct Case {
        std::vector<Clic> clics;
        bool declenche;  // by the last click
    };
    // A right click with all three modifiers arms the gesture, and a left click with exactly Ctrl
    // and Shift fires it. Any other left click disarms it: in the third row the plain click comes
    // between, so the correct one after it no longer fires. A right click without Alt does not
    // arm.
    const Case cases[] = {
        {{{Qt::RightButton, tous}, {Qt::LeftButton, ctrlShift}}, true},
        {{{Qt::RightButton, tous}, {Qt::LeftButton, tous}}, false},
        {{{Qt::RightButton, tous}, {Qt::LeftButton, Qt::NoModifier}, {Qt::LeftButton, ctrlShift}}, false},
        {{{Qt::RightButton, ctrlShift}, {Qt::LeftButton, ctrlShift}}, false},
        {{{Qt::LeftButton, ctrlShift}}, false},
    };
    for (const Case& c : cases) {
        // A new gesture for each row, as the armed state carries over from one click to the next.
        TGesteLogo geste;
        bool dernier = false;
        for (const Clic& clic : c.clics)
            dernier = geste.SourisEnfoncee(clic.bouton, clic.touches);
        EXPECT_EQ(dernier, c.declenche) << c.clics.size();
        // Whether it fired, was disarmed or was never armed, the gesture ends each row unarmed, so
        // it can't fire twice from one right click.
        EXPECT_FALSE(geste.Arme());
    }
}

}  // namespace
}  // namespace karvelon

#include "CadreMainTest.moc"
