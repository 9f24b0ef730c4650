/*
 * Drives TProgramme through its whole life on a temporary folder and checks what it shows, stores
 * and leaves behind. Tests lay down settings, language and parameter files first, because loading
 * reads them, then build the program, show its window to run the first-showing work (session,
 * newest control, defaults), and close it to trigger the closing writes. User choices are replaced
 * by injected callbacks, by registered spy forms or by a modal runner that answers at once. The
 * form registry, the runner and the two journals are global, so a test that changes them has to
 * put them back.
 */
#include "shell/main/uProgrammePrincipal.h"

#include <filesystem>

#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "display/controls/ZemBtnMenu.h"
#include "display/testing/GuiTest.h"
#include "model/control/BusinessClassesControle.h"
#include "model/control/uControleServices.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/IniFile.h"
#include "platform/InstanceLock.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uFormAncetreDetail.h"
#include "shell/forms/uFormeSession.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uCadreMain.h"
#include "shell/main/uInstanceUnique.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/texts/uLangues.h"

namespace karvelon {
namespace {

using platform::SettingsScope;

// A record form that notes its rights updates and prints, and that writes its placement to the
// session's dictionary when it closes, as the record forms do.
struct TJournalEspion {
    // Counts since the last reset. A test that wants the effect of one action sets it to zero just
    // before that action, since showing the window may already have added to it.
    int majDroits = 0;
    std::vector<std::string> impressions;
    // Borrowed from the running program. It stays null until a test sets it, and has to be valid
    // whenever a spy form is destroyed.
    TModelSpace* reference = nullptr;
};
// Global because the registered factory creates the form from inside the program, where a test has
// no chance to hand it an object.
TJournalEspion gEspion;

// Its destructor is the interesting part: the dictionary entry it writes reaches the reference
// file only if the form is freed before that file is saved, so the file shows the order of
// closing.
class TFormEspion final : public TFormAncetre {
public:
    using TFormAncetre::TFormAncetre;
    ~TFormEspion() override {
        // Tests that don't care about the closing order leave the pointer null, and the form then
        // goes without writing.
        if (gEspion.reference != nullptr)
            GetDictionnaire(*gEspion.reference).SetValueInteger("PositionFormEspionX", 321);
    }
    void UpdateRights() override { ++gEspion.majDroits; }
    void ImprimeFormulaire(const std::string& titre) override { gEspion.impressions.push_back(titre); }
};

// The control form is the spy while the guard lives.
struct EspionControleGuard {
    // The journal is cleared before the factory is registered, so nothing counted by an earlier
    // test is seen by this one.
    EspionControleGuard() {
        gEspion = {};
        EnregistreForme(kFormControle, [](QWidget* owner) { return new TFormEspion(owner); });
    }
    // An empty factory takes the form out of the registry. Declare the guard before the program:
    // locals die in reverse order, so the program and its forms go first, while the journal is
    // still filled in.
    ~EspionControleGuard() {
        EnregistreForme(kFormControle, {});
        gEspion = {};
    }
};

// Gives the tests the steps of a run: write files, start, show, close. Starting and showing are
// kept apart so that a test can check what loading alone did, or change the model before the first
// showing.
class ProgrammeTest : public karvelon::testing::GuiTest {
protected:
    // The executable folder is overwritten whatever the caller passed, so files meant to sit
    // beside the program belong under "exe/". The window isn't shown here, and the caller owns the
    // program.
    std::unique_ptr<TProgramme> Demarre(TOptionsDemarrage options = {}) {
        options.RepertoireExecutable = temp.File("exe/");
        return std::make_unique<TProgramme>(std::move(options));
    }
    // Shows the main window as the message loop would.
    void Montre(TProgramme& programme) {
        programme.FormMain().show();
        ProcessEvents();
    }
    // Only asks for the close. The window may refuse, for instance while a control is open, and
    // the program object stays alive either way, so callers can still inspect it.
    void Ferme(TProgramme& programme) {
        programme.FormMain().close();
        ProcessEvents();
    }
    // Has to be called before Demarre to have an effect, since the settings are read while the
    // program loads.
    void Reglages(const std::string& texte) { temp.WriteFile("travail/Karvelon.INI", texte); }
    // The workstation is looked up in this program's reference data, so the returned reference
    // must not be used after the program is destroyed. Fetch it again after a restart.
    TPoste& Poste(TProgramme& programme) { return GetPoste(programme.Persistance().Reference()); }

    // Two stored controls made by the persistence, the older first.
    void DeuxControlesStockes() {
        // A persistence module of its own, on the same executable folder as Demarre, writes the
        // files. It is gone when the function returns, so call this before the program starts.
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.File("exe/");
        TDataModulePersistance module(config);
        module.DataModuleCreate();
        // 20060314 comes before 20090305, and the second file is also saved last, so it is the
        // newest both by name and by order of writing.
        for (const char* nom : {"E75JD20060314093000X.XML", "E75JD20090305140709X.XML"}) {
            module.SetControleFile(nom);
            module.Controle().Activate();
            module.Controle().Create<TControle>();
            module.SaveControle();
        }
        module.Controle().Deactivate();
    }

    // Must stay above temp, which binds to a member of it: members are initialised in the order of
    // their declaration.
    karvelon::testing::DossiersProgramme dossiers;
    karvelon::testing::TempFolder& temp = dossiers.temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
};

// The one test that goes through Execute and its message loop; the others pump events themselves.
// A normal close gives 0, the guard timer gives 99, so the return value tells them apart.
TEST_F(ProgrammeTest, StartsOnAnEmptyFolderAndClosesAfterItsFirstShowing) {
    auto programme = Demarre();
    TFormMain& fenetre = programme->FormMain();
    // A zero timer fires only once events are processed, so the close is asked from inside Execute
    // and not before it. Passing the window as context drops the call if the window is gone.
    QTimer::singleShot(0, &fenetre, [&] { fenetre.close(); });
    QTimer garde;  // never wait forever if the close is refused
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [] { QApplication::exit(99); });
    garde.start(20000);
    EXPECT_EQ(programme->Execute(), 0);

    EXPECT_TRUE(fenetre.windowTitle().startsWith(QStringLiteral("T.O.R.V.A. (V")));
    EXPECT_EQ(fenetre.LabelMode()->text(), QStringLiteral("-"));
    EXPECT_FALSE(fenetre.BoutonMenu(QString::fromUtf8("Conducteurs"))->isEnabled());
    EXPECT_FALSE(fenetre.BoutonMenu(QString::fromUtf8("Véhicules"))->isEnabled());
    // With no session callback and no session form registered by the test, the session counts as
    // open. Many of the tests below rely on this to get past the first showing.
    EXPECT_TRUE(fenetre.SessionOuverte());
    EXPECT_FALSE(fenetre.BoutonLectureCarte()->isVisibleTo(&fenetre));

    // The test wrote no settings file, so these keys can only be defaults that the program put
    // there itself.
    const platform::IniFile ini(temp.File("travail/Karvelon.INI"));
    for (const auto& [section, cle] : {std::pair{"MODE", "ModeFormation"}, std::pair{"MODE", "ModeExpress"},
                                       std::pair{"PARAM", "AfficheFuseauHoraire"}})
        EXPECT_TRUE(ini.ValueExists(section, cle)) << cle;
    EXPECT_TRUE(std::filesystem::exists(programme->Persistance().NomFichierReference()));
    const TPoste& poste = Poste(*programme);
    for (const std::string& dossier : {poste.GetCheminFichierControleComplet(), poste.GetCheminImportFichierCarteComplet(),
                                       poste.GetCheminTemporaireComplet()})
        EXPECT_TRUE(std::filesystem::is_directory(CheminFichier(dossier))) << dossier;
    const TDictionnaire& dictionnaire = GetDictionnaire(programme->Persistance().Reference());
    // The fallback of -1 can't equal a real width, so a missing entry fails the comparison instead
    // of passing by chance.
    EXPECT_EQ(dictionnaire.GetValueInteger("LargeurFormMain", -1), fenetre.width());
    EXPECT_EQ(dictionnaire.GetValueInteger("HauteurFormMain", -1), fenetre.height());
}

// The window is never shown here: the exit code, level and name must be settled by loading alone.
// The three spellings set, SET and Set in the settings file all make the program read the command
// line.
TEST_F(ProgrammeTest, LoadingReadsSettingsAndTheRightsControlledCommandLine) {
    struct Case {
        const char* reglages;
        std::vector<std::string> arguments;
        // 2 when the command line is refused, in which case level and name stay at 0 and empty; 0
        // when it is accepted or not read.
        int codeFin;
        int niveau;
        const char* nom;
    };
    // The arguments are the mode, the level asked for and an optional name. In the third case
    // level 4 is asked, but the account belongs to two groups only and gets 2; in the fourth,
    // level 1 is within its reach and is kept.
    const std::vector<Case> cases = {
        {"[PARAM]\nCountry=set\n", {"set", "2", "x"}, 2, 0, ""},
        {"[PARAM]\nCountry=SET\n", {"SET", "-1"}, 2, 0, ""},
        {"[PARAM]\nCountry=Set\n", {"SET", "4"}, 0, 2, ""},      // capped by the account's groups
        {"[PARAM]\nCountry=SET\n", {"SET", "1", "dupont"}, 0, 1, "dupont"},
        {"[PARAM]\nCountry=FR\n", {"set", "x"}, 0, 0, ""},       // not the SET mode: the line is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reglages + c.arguments[0] + " " + c.arguments[1]);
        Reglages(c.reglages);
        TOptionsDemarrage options;
        options.Arguments = c.arguments;
        // Group membership is answered by the test, so the result doesn't depend on the account
        // that runs it.
        options.Appartenance = [](const std::string& groupe) {
            return groupe == "karvelon-invite" || groupe == "karvelon-controleur";
        };
        auto programme = Demarre(options);
        const TFormMain& fenetre = programme->FormMain();
        EXPECT_EQ(fenetre.CodeFinDemandee(), c.codeFin);
        EXPECT_EQ(fenetre.Utilisateur().Niveau, c.niveau);
        EXPECT_EQ(fenetre.Utilisateur().Nom, c.nom);
        EXPECT_EQ(fenetre.Utilisateur().Infos, "");
    }
}

TEST_F(ProgrammeTest, AlarmsAndWorkstationValuesFromTheSettingsFile) {
    struct Case {
        const char* alarm;
        double seuil;
        bool coupures;
    };
    // "V=90" gives a threshold of 90, while "V=abc", which is no number, gives 0 and not an error.
    // RH4514=0 is the same in both cases and must reach the workstation as false.
    for (const Case& c : {Case{"V=90;C=1;S=0;i=1", 90, true}, Case{"V=abc", 0, false}}) {
        Reglages(std::string("[PARAM]\nRH4514=0\nAlarm=") + c.alarm + "\n");
        auto programme = Demarre();
        EXPECT_DOUBLE_EQ(programme->FormMain().Alarmes().SeuilVitesse, c.seuil);
        EXPECT_EQ(programme->FormMain().Alarmes().AvecCoupuresCourant, c.coupures);
        EXPECT_FALSE(Poste(*programme).GetActiverReposHebdoPresence45Dans14j());
    }
}

TEST_F(ProgrammeTest, TrainingModeImposedByTheParameterFileIsWrittenBack) {
    temp.WriteFile("exe/params.tmp", "[PARAMS]\nCP_ModeFormation=1\n");
    // The file's name carries a code computed from the file itself, so it is first written under a
    // passing name and renamed once the code is known.
    const std::string check = CalculeCodeControleFichier(temp.File("exe/params.tmp"));
    std::filesystem::rename(temp.File("exe/params.tmp"), temp.File("exe/PARAMS_FR_20240101_" + check + ".ini"));
    // The two sources disagree on purpose: the settings say 0 and the parameter file says 1. The
    // parameter file must win, and the 0 must have become 1 at the end.
    Reglages("[MODE]\nModeFormation=0\n[PARAM]\nCountry=FR\n");
    {
        auto programme = Demarre();
        EXPECT_TRUE(programme->FormMain().Reglages().ModeFormation);
        // Training mode imposed by the settings is not shown in the mode label; the file buttons are.
        EXPECT_EQ(programme->FormMain().LabelMode()->text(), QStringLiteral("-"));
        EXPECT_TRUE(programme->FormMain().BoutonLectureCarte()->isVisibleTo(&programme->FormMain()));
        Montre(*programme);
        Ferme(*programme);
    }
    // Read after the block has destroyed the program, so this is what a next start would find. The
    // false default makes a missing key fail too.
    EXPECT_TRUE(platform::IniFile(temp.File("travail/Karvelon.INI")).ReadBool("MODE", "ModeFormation", false));
}

// Separates two moments. Values still at 0 get their defaults at the first showing (0 becomes 45),
// whereas the daily rest option is corrected earlier, at loading. The second start shows that a
// value already set, here 30, is not overwritten.
TEST_F(ProgrammeTest, WorkstationDefaultsAtTheFirstShowingAndRestRuleAtLoading) {
    {
        auto programme = Demarre();
        TPoste& poste = Poste(*programme);
        EXPECT_EQ(poste.GetOPTIONSREPOS45HVALUE(), 0);
        Montre(*programme);
        EXPECT_EQ(poste.GetOPTIONSREPOS45HVALUE(), 45);
        EXPECT_EQ(poste.GetOPTIONSREPOS8HVALUE(), 8);
        EXPECT_EQ(poste.GetOPTIONREPOSJOURNALIERNORMAL(), 2);
        // Neither value is a default, so after the restart 30 proves that a stored choice survives
        // and the return from 3 to 2 proves that the rule was applied.
        poste.SetOPTIONSREPOS45HVALUE(30);
        poste.SetOPTIONREPOSJOURNALIERNORMAL(3);
        Ferme(*programme);
    }
    auto programme = Demarre();
    TPoste& poste = Poste(*programme);
    // Checked before the window is shown, which places the correction in the loading step.
    EXPECT_EQ(poste.GetOPTIONREPOSJOURNALIERNORMAL(), 2);  // 3 needs the 7-hour cutting
    Montre(*programme);
    EXPECT_EQ(poste.GetOPTIONSREPOS45HVALUE(), 30);

    TConfigPays repos24h;
    repos24h.CP_ReposHebdo24h = true;
    // Back to 0, as at the very first start, because the defaults replace only unset values. With
    // the 24-hour flag the same zeros now become 24 and 2, where the first start gave 45.
    poste.SetOPTIONSREPOS45HVALUE(0);
    poste.SetOPTIONSREPOS45H(0);
    AppliqueDefautsPoste(poste, repos24h);
    EXPECT_EQ(poste.GetOPTIONSREPOS45HVALUE(), 24);
    EXPECT_EQ(poste.GetOPTIONSREPOS45H(), 2);
    Ferme(*programme);
}

// A refused session must stop the first showing early: no control is opened although two are
// stored, and the scanner program isn't copied. The settings file is written all the same, because
// that belongs to closing.
TEST_F(ProgrammeTest, RefusedSessionClosesWithOnlyTheClosingWrites) {
    temp.WriteFile("exe/qxlect7", "programme");
    DeuxControlesStockes();
    TOptionsDemarrage options;
    options.FormSession = [](TSession&) { return false; };
    auto programme = Demarre(options);
    Montre(*programme);
    EXPECT_FALSE(programme->FormMain().isVisible());
    EXPECT_FALSE(programme->FormMain().SessionOuverte());
    // Two controls were stored beforehand, so a null value shows that the session is asked for
    // before any control is opened.
    EXPECT_EQ(programme->FormMain().HandleControle().Value(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(temp.File("travail/qxlect7")));
    EXPECT_TRUE(std::filesystem::exists(temp.File("travail/Karvelon.INI")));
}

TEST_F(ProgrammeTest, AcceptedSessionOpensTheNewestStoredControlAndCopiesTheScannerPrograms) {
    temp.WriteFile("exe/qxlect7", "programme");
    DeuxControlesStockes();
    int sessions = 0;
    TOptionsDemarrage options;
    // Counts the call and accepts in one expression: the counter is at least 1 after the
    // increment, so the result is true.
    options.FormSession = [&](TSession&) { return ++sessions > 0; };
    auto programme = Demarre(options);
    Montre(*programme);
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(programme->Persistance().GetNomFichierControle(), "E75JD20090305140709X.XML");
    // The cast gives null both for an empty handle and for an object of another type, so one check
    // covers the two.
    EXPECT_NE(dynamic_cast<TControle*>(programme->FormMain().HandleControle().Value()), nullptr);
    EXPECT_EQ(temp.ReadFile("travail/qxlect7"), "programme");

    // A later showing opens no session again.
    programme->FormMain().hide();
    Montre(*programme);
    EXPECT_EQ(sessions, 1);
    EXPECT_TRUE(programme->FormMain().isVisible());
    Ferme(*programme);
}

// A registered session form that notes how the main window prepares it, and answers as the test says.
struct TJournalSession {
    // Compared as a whole list, so the order of the calls counts as much as their presence.
    std::vector<std::string> appels;
    // Kept only to compare addresses; nothing is read through it.
    TSession* session = nullptr;
    // What the runner below returns in place of a user's choice. It has to be set before the
    // window is shown.
    TResultatModal reponse = TResultatModal::Valide;
};
TJournalSession gSession;

// Being both a detail form and an IFormeSession is what lets the main window run it modally and
// also prepare it through the interface. Each call is only noted; no session data is changed.
class TFormSessionEspion final : public TFormAncetreDetail, public IFormeSession {
public:
    using TFormAncetreDetail::TFormAncetreDetail;
    void CacheForcesEnTenue() override { gSession.appels.push_back("CacheForcesEnTenue"); }
    void UpdateControleurs() override { gSession.appels.push_back("UpdateControleurs"); }
    void LieSession(TSession& session) override {
        gSession.appels.push_back("LieSession");
        gSession.session = &session;
    }
};

// Installs itself as the global modal runner for as long as it lives and removes itself
// afterwards. It returns the prepared answer without showing the form, so the test never waits in
// a modal loop.
struct TExecuteurSession final : IExecuteurModal {
    TExecuteurSession() { SetExecuteurModal(this); }
    ~TExecuteurSession() override { SetExecuteurModal(nullptr); }
    TResultatModal Execute(TFormAncetre& forme) override {
        classes.push_back(forme.NomClasseForme());
        return gSession.reponse;
    }
    std::vector<std::string> classes;
};

// The force type decides whether CacheForcesEnTenue is called: "Gendarmerie" adds it,
// "ControleurTT" doesn't. Cancelling changes the outcome but not the preparation. In the last case
// the callback accepts while the runner would cancel, so an open session proves that the
// registered form was never run.
TEST_F(ProgrammeTest, TheRegisteredSessionFormIsPreparedAndRunWhenNoSessionFormIsInjected) {
    struct TCas {
        const char* force;  // the workstation's force type by system identifier; "" none
        bool injectee;
        TResultatModal reponse;
        std::vector<std::string> appels;
        bool ouverte;
    } const cas[] = {
        {"Gendarmerie", false, TResultatModal::Valide, {"CacheForcesEnTenue", "UpdateControleurs", "LieSession"}, true},
        {"ControleurTT", false, TResultatModal::Valide, {"UpdateControleurs", "LieSession"}, true},
        {"", false, TResultatModal::Valide, {"UpdateControleurs", "LieSession"}, true},
        {"Gendarmerie", false, TResultatModal::Annule, {"CacheForcesEnTenue", "UpdateControleurs", "LieSession"}, false},
        {"Gendarmerie", true, TResultatModal::Annule, {}, true},  // the injected form keeps precedence
    };
    EnregistreForme("TFormSession", [](QWidget* owner) { return new TFormSessionEspion(owner); });
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::string(c.force) + (c.injectee ? " injected" : ""));
        gSession = {};
        gSession.reponse = c.reponse;
        // Declared before the program, so it is still installed while the program is being
        // destroyed.
        TExecuteurSession executeur;
        TOptionsDemarrage options;
        if (c.injectee)
            options.FormSession = [](TSession&) { return true; };
        auto programme = Demarre(options);
        // The force types are found in the program's own reference data, so this comes after the
        // start; it must also come before Montre, since the session form is prepared at the first
        // showing.
        TFDCType* force = nullptr;
        for (TFDCType* type : programme->Persistance().Reference().AllInstances<TFDCType>())
            if (type->GetSystemeID() == c.force)
                force = type;
        Poste(*programme).SetrFDCType(force);
        Montre(*programme);
        EXPECT_EQ(gSession.appels, c.appels);
        EXPECT_EQ(executeur.classes.size(), c.injectee ? 0u : 1u);
        // The form must receive the very session held by the reference data, not another object
        // with equal values.
        if (!c.injectee)
            EXPECT_EQ(gSession.session, &GetSession(programme->Persistance().Reference()));
        EXPECT_EQ(programme->FormMain().SessionOuverte(), c.ouverte);
        // A session that was cancelled has already closed the window, so there is nothing left to
        // close.
        if (c.ouverte)
            Ferme(*programme);
    }
    // The registry outlives the test; left in place, this form would be run by later tests that
    // inject no session callback.
    EnregistreForme("TFormSession", {});
}

// Two closes of the same window: the first is refused with a message and leaves it visible, the
// second goes through and saves the changed control without being told to.
TEST_F(ProgrammeTest, ClosingWithAnOpenControlIsRefusedAndUnsavedChangesAreSaved) {
    DeuxControlesStockes();
    auto programme = Demarre();
    Montre(*programme);
    TFormMain& fenetre = programme->FormMain();
    fenetre.SetControleOuvert(true);
    Ferme(*programme);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Un contrôle est ouvert, veuillez le clôturer."});
    EXPECT_TRUE(fenetre.isVisible());

    fenetre.SetControleOuvert(false);
    auto* controle = dynamic_cast<TControle*>(fenetre.HandleControle().Value());
    ASSERT_NE(controle, nullptr);
    // A value easy to recognise is put in the open control and not saved, so finding it in the
    // file later means that the close saved it.
    controle->SetNumeroBDC("BDC-4242");
    Ferme(*programme);
    EXPECT_FALSE(fenetre.isVisible());
    const std::string fichier = programme->Persistance().GetControleXMLFileName();
    // ReadFile takes a path relative to the temporary folder, hence the conversion of the full
    // file name.
    EXPECT_NE(temp.ReadFile(std::filesystem::relative(fichier, temp.Path()).string()).find("BDC-4242"),
              std::string::npos);
}

TEST_F(ProgrammeTest, ReadingsLinkServicesLiveWithTheProgramAndTheRegulationFlagFollowsTheControl) {
    DeuxControlesStockes();
    // Set to true first, so that the false read after the start can only come from the program.
    SetReglementationEnVigueur(true);
    auto programme = Demarre();
    EXPECT_FALSE(GetReglementationEnVigueur());  // no control yet
    const ILienZemBoldShell& lien = GetLienZemBoldShell();
    EXPECT_EQ(lien.Reference(), &programme->Persistance().Reference());
    EXPECT_EQ(lien.Texte(TTexteModif::StmDuree), "Durée");
    EXPECT_EQ(lien.ParametresPays().CodePaysMontant, ConfigPays().CodeProfilPays);
    EXPECT_EQ(lien.RepertoireExecutable(), temp.File("exe/"));

    Montre(*programme);
    TFormMain& fenetre = programme->FormMain();
    auto* controle = dynamic_cast<TControle*>(fenetre.HandleControle().Value());
    ASSERT_NE(controle, nullptr);
    EXPECT_TRUE(GetReglementationEnVigueur());  // a new control's period is recent
    TConducteur& conducteur = programme->Persistance().Controle().Create<TConducteur>();
    EXPECT_NE(dynamic_cast<TLinkZemBold*>(&conducteur.GetLink()), nullptr);  // the link's factory is installed
    struct Case {
        TDateTime debut;  // of the control's period
        int touche;       // F5 debug mode on, F6 off
        bool enVigueur;
    };
    // 2006 with F6 gives false and 2020 with F6 gives true, so the date decides when debug mode is
    // off. 2006 with F5 gives true, so debug mode overrides the date. The last F6 also switches
    // off the mode left by the case before.
    const Case cases[] = {{EncodeDate(2006, 1, 2), Qt::Key_F6, false},
                          {EncodeDate(2006, 1, 2), Qt::Key_F5, true},
                          {EncodeDate(2020, 1, 6), Qt::Key_F6, true}};
    for (const Case& c : cases) {
        controle->SetDebutPeriodeControle(c.debut);
        fenetre.Cadre().FormKeyDown(c.touche, Qt::NoModifier);
        EXPECT_EQ(GetReglementationEnVigueur(), c.enVigueur) << c.debut << " " << c.touche;
    }
    fenetre.HandleControle().SetValue(nullptr);
    EXPECT_FALSE(GetReglementationEnVigueur());
    // Closing saves unsaved changes, so the driver and the altered dates are dropped first.
    programme->Persistance().Controle().DiscardChanges();
    Ferme(*programme);
    // Destroys the program while the test goes on. The services are then fetched anew: they can
    // still be called, but no longer point to any reference data.
    programme.reset();
    EXPECT_EQ(GetLienZemBoldShell().Reference(), nullptr);
}

TEST_F(ProgrammeTest, AShownFormHasTheMainWindowUpdateItsRights) {
    auto programme = Demarre();
    Montre(*programme);
    TFormMain& fenetre = programme->FormMain();
    QWidget* utilitaires = fenetre.BoutonMenu(QStringLiteral("Utilitaires"));
    EXPECT_TRUE(utilitaires->isVisibleTo(&fenetre));
    // Written and loaded after the start, so the running window isn't aware of the new mode. Only
    // the showing of a form can make it hide the button.
    temp.WriteFile("params.ini", "[PARAMS]\nCP_ActiveDirectory=1\n");
    ChargeFichierParams(temp.File("params.ini"));
    AppliqueDroitsUtilisateur(-1);
    auto forme = std::make_unique<TFormAncetre>(&fenetre);  // inside the window: no change of activation
    forme->show();
    EXPECT_TRUE(utilitaires->isVisibleTo(&fenetre));  // posted, not sent
    ProcessEvents();
    EXPECT_FALSE(utilitaires->isVisibleTo(&fenetre));
    // The window is this form's parent and would delete it too. Destroying it first detaches it,
    // so it is deleted once.
    forme.reset();
    Ferme(*programme);
}

TEST_F(ProgrammeTest, ChoosingALanguageChangesCaptionsAndTellsTheReadings) {
    // Has to exist before the start for the language to be in the menu. The caption key names a
    // control of the section's class, and its text must end up on the controller button.
    temp.WriteFile("exe/lang/ENG.lng",
                   "[Language]\nName=English\nCode=ENG\n[TFormLocalisationConst]\nLabelSButton1_1.Caption=Controller :\n");
    DeuxControlesStockes();
    auto programme = Demarre();
    Montre(*programme);
    TFormMain& fenetre = programme->FormMain();
    EXPECT_EQ(fenetre.BoutonControleur()->text(), QStringLiteral("Controleur :"));
    auto* controle = dynamic_cast<TControle*>(fenetre.HandleControle().Value());
    ASSERT_NE(controle, nullptr);
    // One reading hangs from a driver and the other from a vehicle, so both branches under the
    // control must be told of the change.
    TLecture& lectureConducteur = controle->GetrConducteur().AddNew().GetrLecture().AddNew();
    TLecture& lectureVehicule = controle->GetrVehicule().AddNew().GetrLecture().AddNew();

    // The language menu opens by F7 in debug mode only: a right click on the window shows none.
    EXPECT_NE(fenetre.contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(fenetre.actions().isEmpty());
    QAction* anglais = nullptr;
    // The action is found by the code in its data and not by its visible text.
    for (QAction* action : fenetre.MenuLangue()->actions())
        if (action->data().toString() == QStringLiteral("ENG"))
            anglais = action;
    ASSERT_NE(anglais, nullptr);
    anglais->trigger();
    ProcessEvents();

    EXPECT_EQ(fenetre.BoutonControleur()->text(), QStringLiteral("Controller :"));
    // Exactly 1: the reading is told once for one change of language.
    EXPECT_EQ(lectureConducteur.GetLanguageChanged(), 1);
    EXPECT_EQ(lectureVehicule.GetLanguageChanged(), 1);
    EXPECT_EQ(programme->Langues().LangueCourante(), "ENG");
    platform::SettingsStore store(SettingsScope::User);
    ASSERT_TRUE(store.OpenKey("Software\\ZEM\\TORVA\\LANG", false));
    EXPECT_EQ(store.ReadString("LocalizerExt").value_or(""), "ENG");
    controle->SetNumeroBDC("");
    programme->Persistance().Controle().DiscardChanges();
    Ferme(*programme);
}

TEST_F(ProgrammeTest, AnotherHolderOfTheLockClosesTheWindowWithoutWriting) {
    // Held until the end of the test, so the program comes second and must give way. Unlike a
    // refused session, this leaves no settings file behind.
    platform::InstanceLock autre(kNomVerrou);
    ASSERT_TRUE(autre.TryAcquire());
    auto programme = Demarre();
    Montre(*programme);
    EXPECT_FALSE(programme->FormMain().isVisible());
    EXPECT_FALSE(programme->FormMain().SessionOuverte());
    EXPECT_FALSE(std::filesystem::exists(temp.File("travail/Karvelon.INI")));
}

// The lock is checked when the window is shown, so a window hidden and shown again meets the lock
// it holds itself. It must not take it for another copy and close.
TEST_F(ProgrammeTest, RunningCopyHearsRaiseRequestsAndKeepsItsLockAcrossShowings) {
    auto programme = Demarre();
    Montre(*programme);
    TFormMain& fenetre = programme->FormMain();
    ASSERT_TRUE(programme->Instance().VerrouTenu());
    fenetre.hide();
    Montre(*programme);  // a later showing does not find its own lock
    EXPECT_TRUE(fenetre.isVisible());

    fenetre.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(ActiveInstancePrecedente());
    // The raise request may arrive some time after it is sent, so events are pumped up to 50 times
    // with 10 ms between them, about half a second, stopping as soon as the window is restored.
    for (int i = 0; i < 50 && (fenetre.windowState() & Qt::WindowMinimized); ++i) {
        ProcessEvents();
        QThread::msleep(10);
    }
    EXPECT_FALSE(fenetre.windowState() & Qt::WindowMinimized);
    Ferme(*programme);
}

TEST_F(ProgrammeTest, PdaWatchStartsAtAShowingOnlyWhenNoneRuns) {
    std::filesystem::create_directories(temp.File("pda"));
    Reglages("[PARAM]\nPdaAppDirectory=" + temp.File("pda") + "\n");
    auto programme = Demarre();
    TFormMain& fenetre = programme->FormMain();
    Montre(*programme);
    EXPECT_EQ(fenetre.ThreadPDA(), nullptr);  // the workstation does not allow it

    // Allowing it changes nothing by itself; the window has to be shown again before the watch
    // starts.
    Poste(*programme).SetEnablePda(true);
    fenetre.hide();
    Montre(*programme);
    const auto* watch = fenetre.ThreadPDA();
    ASSERT_NE(watch, nullptr);
    fenetre.hide();
    Montre(*programme);
    // The same address means that the running watch was kept and not replaced by a new one.
    EXPECT_EQ(fenetre.ThreadPDA(), watch);
    Poste(*programme).SetEnablePda(false);
    Ferme(*programme);
}

TEST_F(ProgrammeTest, RightsControlledModeShowsUtilitiesByRightAtActivation) {
    struct Case {
        const char* niveau;
        bool utilitaires;
    };
    for (const Case& c : {Case{"4", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.niveau);
        Reglages("[PARAM]\nCountry=SET\n");
        TOptionsDemarrage options;
        options.Arguments = {"SET", c.niveau, "nom", "Brigade"};
        // The account belongs to every group asked about, so the level on the command line is not
        // capped and alone makes the difference between the two cases.
        options.Appartenance = [](const std::string&) { return true; };
        auto programme = Demarre(options);
        TFormMain& fenetre = programme->FormMain();
        ASSERT_TRUE(ConfigPays().CP_ActiveDirectory);
        // Used in place of Montre because the rights take effect when the window is activated,
        // which a plain show doesn't promise.
        ShowActive(fenetre);
        ProcessEvents();
        EXPECT_EQ(fenetre.BoutonMenu(QStringLiteral("Utilitaires"))->isVisibleTo(&fenetre), c.utilitaires);
        EXPECT_EQ(DroitsUtilisateur()[DroitMenuUtilitaires], c.utilitaires);
        Ferme(*programme);
    }
}

// Goes through a missing file, a file that holds no picture and a valid one, under the same name.
// The first two must return false and not fail in another way.
TEST_F(ProgrammeTest, OptionalIconBesideTheProgram) {
    EXPECT_FALSE(ChargeIcone(temp.File("exe/"), "Karvelon"));
    temp.WriteFile("exe/Karvelon.ico", "not a picture");
    EXPECT_FALSE(ChargeIcone(temp.File("exe/"), "Karvelon"));
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The content is PNG although the name ends in .ico, so the picture can't be loaded on the
    // strength of its extension alone.
    ASSERT_TRUE(image.save(QString::fromStdString(temp.File("exe/Karvelon.ico")), "PNG"));
    EXPECT_TRUE(ChargeIcone(temp.File("exe/"), "Karvelon"));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // The window icon belongs to the whole application and would otherwise stay for the tests that
    // follow.
    QApplication::setWindowIcon(QIcon());
}

TEST_F(ProgrammeTest, DebugTraceWindowOnTheSwitch) {
    TOptionsDemarrage options;
    options.Arguments = {"/debandtrace"};
    auto programme = Demarre(options);
    Montre(*programme);
    ASSERT_NE(programme->FenetreDebugTrace(), nullptr);
    EXPECT_TRUE(programme->FenetreDebugTrace()->isVisible());
    Ferme(*programme);
}

TEST_F(ProgrammeTest, MenuButtonEmbedsARegisteredFormAndQuitWaitsForTheControl) {
    // Registered before the start. The menu shows the difference: the button of this form is
    // enabled, the one for the utilities isn't.
    EnregistreForme(kFormControle, [](QWidget* owner) { return new TFormAncetre(owner); });
    auto programme = Demarre();
    TFormMain& fenetre = programme->FormMain();
    Montre(*programme);
    TZemBtnMenu* controle = fenetre.BoutonMenu(QString::fromUtf8("Contrôle"));
    EXPECT_TRUE(controle->isEnabled());
    EXPECT_FALSE(fenetre.BoutonMenu(QStringLiteral("Utilitaires"))->isEnabled());  // not registered
    // Emitting the signal stands for a click. No events are processed before the checks, so the
    // form must be embedded during the call itself.
    emit controle->Clicked();
    ASSERT_NE(fenetre.Cadre().FormeCourante(), nullptr);
    EXPECT_TRUE(fenetre.Cadre().FormeCourante()->isVisibleTo(&fenetre));
    EXPECT_TRUE(controle->Active());

    fenetre.SetControleOuvert(true);
    // Quitting from the menu must meet the same refusal as closing the window.
    emit fenetre.BoutonQuitterMenu()->Clicked();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Un contrôle est ouvert, veuillez le clôturer."});
    EXPECT_TRUE(fenetre.isVisible());
    fenetre.SetControleOuvert(false);
    Ferme(*programme);
    EnregistreForme(kFormControle, {});
}

// Records the forms the main window shows modally and validates them.
struct ExecuteurEspion final : IExecuteurModal {
    ExecuteurEspion() { SetExecuteurModal(this); }
    ~ExecuteurEspion() override { SetExecuteurModal(nullptr); }
    // The global runner setting holds this object's address, so a copy would uninstall the runner
    // when it is destroyed.
    ExecuteurEspion(const ExecuteurEspion&) = delete;
    ExecuteurEspion& operator=(const ExecuteurEspion&) = delete;
    // Notes the class and the owner, then presses the first button on detail forms so that they
    // set their own result. That result is read back from the form and not invented here.
    TResultatModal Execute(TFormAncetre& forme) override {
        classes.push_back(forme.NomClasseForme());
        proprietaires.push_back(forme.parentWidget());
        if (auto* detail = dynamic_cast<TFormAncetreDetail*>(&forme))
            detail->BitBtn1Click();
        return ResultatModal(forme);
    }
    std::vector<std::string> classes;
    std::vector<QWidget*> proprietaires;
};

TEST_F(ProgrammeTest, TheFormsSeeTheMainWindowWhileItLivesAndItsModalFormsGoThroughTheRunner) {
    Reglages("[MODE]\nModeExpress=1\n[PARAM]\nAlarm=V=90;C=1\n");
    // Registered under one name but built as the plain detail form, which is why the runner is
    // expected to note "TFormAncetreDetail" further down.
    EnregistreForme("TFormPays", [](QWidget* owner) { return new TFormAncetreDetail(owner); });
    ExecuteurEspion executeur;
    {
        auto programme = Demarre();
        TFormMain& main = programme->FormMain();
        // Loaded after the start to allow the country form on F10.
        temp.WriteFile("params.ini", "[PARAMS]\nCP_CountryByF10=1\n");
        ChargeFichierParams(temp.File("params.ini"));
        IFenetrePrincipale* fenetre = GetFenetrePrincipale();
        ASSERT_NE(fenetre, nullptr);
        EXPECT_EQ(fenetre->HandleControle(), &main.HandleControle());
        EXPECT_TRUE(fenetre->ModeExpress());
        EXPECT_FALSE(fenetre->ModeFormation());
        // The setting is available both as the raw text and as parsed values; the 90 below comes
        // from "V=90" in this same text.
        EXPECT_EQ(fenetre->Alarme(), "V=90;C=1");
        EXPECT_DOUBLE_EQ(fenetre->Alarmes().SeuilVitesse, 90);
        EXPECT_EQ(fenetre->RepertoireExecutable(), temp.File("exe/"));
        // Written through the interface and read back on the window, then the reverse way is
        // tidied up: both must work on one shared state.
        fenetre->SetControleOuvert(true);
        EXPECT_TRUE(main.ControleOuvert());
        fenetre->SetControleOuvert(false);
        fenetre->AjouteFichierVisionneuse("vue.ddd");
        EXPECT_EQ(main.FichiersVisionneuse(), std::vector<std::string>{"vue.ddd"});
        main.FichiersVisionneuse().clear();

        main.Cadre().FormKeyDown(Qt::Key_F10, Qt::NoModifier);
        EXPECT_EQ(executeur.classes, std::vector<std::string>{"TFormAncetreDetail"});
        EXPECT_EQ(executeur.proprietaires, std::vector<QWidget*>{&main});
        EXPECT_EQ(main.findChildren<TFormAncetreDetail*>().size(), 0);  // freed after the run
    }
    // The block has destroyed the program, and the global pointer must have been cleared with it,
    // or forms would reach a dead window.
    EXPECT_EQ(GetFenetrePrincipale(), nullptr);
    EnregistreForme("TFormPays", {});
}

TEST_F(ProgrammeTest, HeaderFollowsTheSessionAndTheOpenControl) {
    DeuxControlesStockes();
    auto programme = Demarre();
    TModelSpace& reference = programme->Persistance().Reference();
    TControleur& martin = reference.Create<TControleur>();
    martin.SetNom("MARTIN");
    martin.SetPrenom("Jean");
    martin.SetCivilite("M.");
    TSession& session = GetSession(reference);
    // The header takes its controllers from the session's selection, so creating the controller
    // isn't enough: it has to be linked here.
    session.GetrSelectControleur().AddNew().SetrControleur(&martin);
    TLieuAire& aire = reference.Create<TLieuAire>();
    aire.SetCode("A12");
    aire.SetIntitule("Aire de Beaune");
    session.SetrLieuAire(&aire);
    // With 2 the header shows the area's code and title; with 1, set further down, it shows
    // "Entreprise" and an empty last label, although the area is still linked.
    session.SetLieuType(2);
    Montre(*programme);
    TFormMain& fenetre = programme->FormMain();
    // Also checks on each call that the labels are visible, so an empty text is told apart from a
    // hidden label.
    const auto textes = [&] {
        std::vector<std::string> vus;
        for (const QLabel* label : fenetre.LabelsSession()) {
            EXPECT_TRUE(label->isVisibleTo(&fenetre));
            vus.push_back(label->text().toStdString());
        }
        return vus;
    };
    EXPECT_EQ(textes(), (std::vector<std::string>{"MARTIN Jean (M.)", "Aire : A12", "Aire de Beaune"}));

    fenetre.SetControleOuvert(true);
    EXPECT_TRUE(fenetre.LabelControle()->isVisibleTo(&fenetre));
    EXPECT_FALSE(fenetre.LabelControle()->text().isEmpty());
    // Changed while the window is shown and a control is open. No events are processed before the
    // next check, so the header has to follow at once.
    martin.SetNom("DURAND");
    session.SetLieuType(1);
    EXPECT_EQ(textes(), (std::vector<std::string>{"DURAND Jean (M.)", "Entreprise", ""}));
    fenetre.SetControleOuvert(false);
    Ferme(*programme);
}

TEST_F(ProgrammeTest, FirstShowingEmbedsTheControlFormWhichClosesBeforeTheReferenceIsSaved) {
    EspionControleGuard espion;
    auto programme = Demarre();
    // The reference data exists only once the program is built, and the pointer must be set before
    // the close destroys the spy form.
    gEspion.reference = &programme->Persistance().Reference();
    TFormMain& fenetre = programme->FormMain();
    Montre(*programme);
    ASSERT_NE(dynamic_cast<TFormEspion*>(fenetre.Cadre().FormeCourante()), nullptr);
    EXPECT_TRUE(fenetre.BoutonMenu(QString::fromUtf8("Contrôle"))->Active());

    Ferme(*programme);
    EXPECT_EQ(fenetre.Cadre().FormeCourante(), nullptr);
    const std::string fichier =
        std::filesystem::relative(programme->Persistance().NomFichierReference(), temp.Path()).string();
    // The entry is written by the spy's destructor, so finding it in the file proves that the form
    // was freed before the reference data was saved.
    EXPECT_NE(temp.ReadFile(fichier).find("PositionFormEspionX"), std::string::npos);

    // The menu timer has stopped: an action queued now never runs.
    fenetre.Cadre().MetEnAttente(TActionMenu::Controle);
    // Pumps events for about 250 ms, to give a timer still running the time to take the action.
    for (int i = 0; i < 25; ++i) {
        ProcessEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(fenetre.Cadre().FormeCourante(), nullptr);
}

// Printing is tried twice with the same key: with the right the count goes to 1, and without it
// stays there, so the key obeys the right and not only the button.
TEST_F(ProgrammeTest, RightsControlledModePrintsByRightAndALanguageChangeUpdatesTheFormsRights) {
    EspionControleGuard espion;
    temp.WriteFile("exe/lang/ENG.lng", "[Language]\nName=English\nCode=ENG\n");
    Reglages("[PARAM]\nCountry=SET\n");
    TOptionsDemarrage options;
    options.Arguments = {"SET", "4", "nom", "Brigade"};
    options.Appartenance = [](const std::string&) { return true; };
    auto programme = Demarre(options);
    TFormMain& fenetre = programme->FormMain();
    ShowActive(fenetre);
    ProcessEvents();
    ASSERT_NE(dynamic_cast<TFormEspion*>(fenetre.Cadre().FormeCourante()), nullptr);
    EXPECT_TRUE(fenetre.BoutonImpression()->isVisibleTo(&fenetre));
    fenetre.Cadre().FormKeyDown(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(gEspion.impressions.size(), 1u);

    AppliqueDroitsUtilisateur(-1);  // no right left
    // The rights were changed globally; the window hides its button only when asked to update.
    fenetre.UpdateRights();
    EXPECT_FALSE(fenetre.BoutonImpression()->isVisibleTo(&fenetre));
    fenetre.Cadre().FormKeyDown(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(gEspion.impressions.size(), 1u);

    // Earlier steps may have updated the rights already. Counting from zero shows that one change
    // of language gives exactly one update.
    gEspion.majDroits = 0;
    ASSERT_TRUE(programme->Langues().ChargeLangue("ENG"));
    EXPECT_EQ(gEspion.majDroits, 1);
    Ferme(*programme);
}

TEST_F(ProgrammeTest, TheSetProfileIsOneSettingForTheSummariesAndThePersistence) {
    struct Case {
        const char* pays;
        bool set;
    };
    for (const Case& c : {Case{"SET", true}, Case{"FR", false}}) {
        SCOPED_TRACE(c.pays);
        Reglages(std::string("[PARAM]\nCountry=") + c.pays + "\n");
        TOptionsDemarrage options;
        // The same arguments are given in both cases, so only Country in the settings file
        // separates them.
        options.Arguments = {"SET", "2"};
        options.Appartenance = [](const std::string&) { return true; };
        auto programme = Demarre(options);
        EXPECT_EQ(GetRecapProfil().IsPaysSet(), c.set);
        EXPECT_EQ(programme->Persistance().Etat().CP_PaysSet(), c.set);
    }
    EXPECT_FALSE(GetRecapProfil().IsPaysSet());  // the program's own setting left with it
}

TEST_F(ProgrammeTest, QtsOwnTextsFollowTheProgramsLanguage) {
    temp.WriteFile("exe/lang/DEU.lng", "[Language]\nName=Deutsch\nCode=DEU\n");
    // A new box is built on each call, so its buttons take their texts from the translation
    // installed at that moment.
    const auto ouiNon = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return (box.button(QMessageBox::Yes)->text() + "/" + box.button(QMessageBox::No)->text()).toStdString();
    };
    {
        auto programme = Demarre();
        EXPECT_EQ(ouiNon(), "&Oui/&Non");  // French by default
        Montre(*programme);
        TFormMain& fenetre = programme->FormMain();
        for (QAction* action : fenetre.MenuLangue()->actions())
            if (action->data().toString() == QStringLiteral("DEU"))
                action->trigger();
        EXPECT_EQ(ouiNon(), "&Ja/&Nein");
        Ferme(*programme);
    }
    // The program is gone and its Qt translation with it, so Qt's built-in English texts are back.
    EXPECT_EQ(ouiNon(), "&Yes/&No");
    // The language kept in the settings store is Qt's from the start.
    auto programme = Demarre();
    EXPECT_EQ(ouiNon(), "&Ja/&Nein");
}

TEST_F(ProgrammeTest, TheStartMovesTheSettingsFileRegisterAddressIntoTheStore) {
    Reglages("[PARAM_GRECO]\nURL=http://greco.test/service\n");
    {
        // Not shown, so the move must be done by loading alone.
        auto programme = Demarre();
        platform::SettingsStore store(SettingsScope::Machine);
        ASSERT_TRUE(store.OpenKey(kCleTorva, false));
        EXPECT_EQ(store.ReadString("GrecoUrl").value_or(""), "http://greco.test/service");
        // The fallback "?" tells two cases apart: an empty result means that the key is still
        // there with its value blanked, while a missing key would give "?".
        EXPECT_EQ(platform::IniFile(temp.File("travail/Karvelon.INI")).ReadString("PARAM_GRECO", "URL", "?"), "");
    }
    // A store that can't be written: the error is shown, the file keeps the address, the start goes on.
    Reglages("[PARAM_GRECO]\nURL=http://autre.test/\n");
    // A plain file takes the name that the next path uses as a folder, so the store can't be
    // created there.
    temp.WriteFile("bloque", "");
    platform::SetSettingsStorePath(SettingsScope::Machine, temp.File("bloque/registry.ini"));
    auto programme = Demarre();
    EXPECT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(platform::IniFile(temp.File("travail/Karvelon.INI")).ReadString("PARAM_GRECO", "URL", ""),
              "http://autre.test/");
    EXPECT_EQ(programme->FormMain().CodeFinDemandee(), 0);
}

}  // namespace
}  // namespace karvelon
