// The layout of every form the program registers, shown at its default size in French with the
// font the program gets on a desktop without settings of its own: whole texts, no widget over
// another, text fields as high as their font. The dialogs are shown alone, the record forms the
// menu embeds inside the main window. Each window is kept as a picture among the test artefacts.
#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "display/controls/zemSpeedDateTimes.h"
#include "display/testing/DispositionWidgets.h"
#include "forms/driver/core/uReglesConducteur.h"
#include "forms/driver/uFormConducteur.h"
#include "forms/driver/uOngletGraphiques.h"
#include "display/testing/GuiTest.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "shell/app/uFormesProgramme.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uGestionGlobal.h"
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/uDialoguesLecture.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormeEmbarquee.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uCadreMain.h"
#include "shell/main/uFormMain.h"
#include "shell/main/uImportMain.h"
#include "shell/main/uProgrammePrincipal.h"
#include "tacho/model/zemDates.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_DispositionFormesTest {
namespace {

using karvelon::testing::DefautsDisposition;

// Modal forms opened during a test are shown, handed to the check, and closed unanswered.
class TExecuteurVerifiant final : public IExecuteurModal {
public:
    // Serves as the program's modal executor for as long as it lives. The destructor leaves none
    // installed; it does not put back a former one.
    TExecuteurVerifiant() { SetExecuteurModal(this); }
    ~TExecuteurVerifiant() override { SetExecuteurModal(nullptr); }
    // The class name is recorded even when no check is set; the form then stays unshown and the
    // caller gets Aucun at once. With a check, the window flags are set before show, because
    // setting them hides a widget in Qt.
    TResultatModal Execute(TFormAncetre& forme) override {
        montrees.push_back(forme.NomClasseForme());
        if (verifie) {
            forme.setWindowFlags(Qt::Dialog);
            forme.show();
            verifie(forme);
            forme.close();
        }
        return TFormAncetreDetail::Aucun;
    }
    std::function<void(TFormAncetre&)> verifie;
    std::vector<std::string> montrees;
};

// The application font of a desktop that sets none (Qt's generic theme), for the time of a test.
class TPoliceBureau {
public:
    // The old font is saved in the initialiser, before the body replaces it; the destructor relies
    // on that order.
    TPoliceBureau() : ancienne_(QApplication::font()) { QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9)); }
    ~TPoliceBureau() { QApplication::setFont(ancienne_); }
    TPoliceBureau(const TPoliceBureau&) = delete;
    TPoliceBureau& operator=(const TPoliceBureau&) = delete;

private:
    QFont ancienne_;
};

// A class named here is skipped by the dialog test and opened inside the main window by
// FautesFormesEmbarquees instead. An embedded form left out of the list would be checked as a
// dialog.
const std::vector<std::string> kFormesEmbarquees = {kFormControle, kFormEntreprise, kFormConducteur, kFormVehicule,
                                                    kFormUtilitaires};

// Each fault starts with a line break, so the result can follow a heading directly; no faults give
// an empty text.
std::string Lignes(const std::vector<std::string>& defauts) {
    std::ostringstream texte;
    for (const std::string& defaut : defauts)
        texte << "\n  " << defaut;
    return texte.str();
}

class DispositionFormesTest : public karvelon::testing::GuiTest {
protected:
    // The settings are written and the forms registered before any program exists. The start is
    // left to each test, since some must store a control first.
    DispositionFormesTest() {
        temp.WriteFile("travail/Karvelon.INI", "[PARAM]\nCountry=FR\n");
        EnregistreFormesProgramme();
    }
    ~DispositionFormesTest() override {
        // The pointer is still null when a test stopped before Demarre. The order counts: the
        // window closes, pending events run, the program goes, and only then are the form classes
        // it uses withdrawn.
        if (programme != nullptr)
            programme->FormMain().close();
        ProcessEvents();
        programme.reset();
        RetireFormesProgramme();
        GestionGlobal().Reinitialise();
    }

    // The program started, its session taken as it is.
    void Demarre() {
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        // Returning true accepts the session unchanged, so the start does not wait for an answer.
        options.FormSession = [](TSession&) { return true; };
        programme = std::make_unique<TProgramme>(std::move(options));
        ShowActive(programme->FormMain());
        ProcessEvents();
    }
    // A road control with its company, a vehicle and a driver with a card: the program opens it at
    // its start.
    void StockeControle() {
        // Must run before Demarre, which opens what is stored in the same exe/ folder. The
        // callback fills in the control before the program sees it.
        karvelon::testing::StockeControle(temp.File("exe/"), "E75JD20240105140709X.XML", [](TDataModulePersistance& module,
                                                                                          TControle& controle) {
            controle.SetControleDate(EncodeDateTime(2006, 12, 1, 14, 7));
            controle.SetNumeroBDC("2006000042");
            controle.SetDebutPeriodeControle(EncodeDate(2006, 11, 1));
            controle.SetLieuType(2);
            for (const char* intitule : {"Contrôleur 1", "Contrôleur 2", "Contrôleur 3"})
                controle.GetrMultiControleurInfo().AddNew().SetIntitule(intitule);
            TEntreprise& entreprise = module.Controle().Create<TEntreprise>();
            // Long names put the widths to the test; a short one would not show a field that cuts
            // its text.
            entreprise.SetRaisonSociale("TRANSPORTS ROUTIERS DE LA VALLEE DU RHONE");
            controle.SetrEntreprise(&entreprise);
            TConducteur& conducteur = controle.GetrConducteur().AddNew();
            conducteur.SetNom("DUPONT-LAMBERTIN");
            conducteur.SetPrenom("Jean-Christophe");
            conducteur.SetNationalite("Française");
            const std::vector<std::uint8_t> carte =
                karvelon::testing::MakeCardFile(karvelon::testing::TypicalCardContent(karvelon::testing::CardKind::Driver)).Build();
            TLecture& lecture = conducteur.GetrLecture().AddNew();
            lecture.SetSourceType("CC");
            // The reading holds a whole driver card as Base64 text. Its activity dates run from 28
            // to 30 November, so the 29 November chosen for the day chart falls inside them.
            lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(carte)));
            lecture.SetactivityStartDate(EncodeDate(2006, 11, 28));
            lecture.SetactivityEndDate(EncodeDate(2006, 11, 30));
            controle.GetrVehicule().AddNew().SetImmatriculation("AB-123-CD");
        });
    }

    // The faults of the window, its picture kept under the name.
    std::vector<std::string> Verifie(QWidget& fenetre, const std::string& nom) {
        // Pending events run first so that the layout has settled before it is pictured and
        // checked. Pages handed over by the check get a picture of their own, named after the
        // window and the page.
        ProcessEvents();
        KeepImage(fenetre, nom);
        std::vector<std::string> defauts =
            DefautsDisposition(fenetre, [&](QWidget& page) { KeepImage(fenetre, nom + "_" + page.objectName().toStdString()); });
        TakeMessages();
        return defauts;
    }

    // The main window with each embedded form in turn: the faults, one block a form.
    std::string FautesFormesEmbarquees() {
        std::string fautes;
        for (const std::string& classe : kFormesEmbarquees) {
            programme->FormMain().Cadre().OuvreFormulaire(classe);
            ProcessEvents();
            TFormAncetre* forme = programme->FormMain().Cadre().FormeCourante();
            // ADD_FAILURE records the failure and goes on to the next form. ASSERT cannot be used
            // here, because the function returns a string.
            if (forme == nullptr || forme->NomClasseForme() != classe) {
                ADD_FAILURE() << classe << " is not embedded";
                continue;
            }
            // A form without an entry is checked as it opens. The lookup uses find because
            // operator[] would add an empty function, and calling that throws.
            if (const auto preparation = preparations.find(classe); preparation != preparations.end())
                preparation->second(*forme);
            const std::vector<std::string> defauts = Verifie(programme->FormMain(), "TFormMain_" + classe);
            if (!defauts.empty())
                fautes += "\nTFormMain with " + classe + Lignes(defauts);
        }
        return fautes;
    }

    // What the officer does in an embedded form before it is looked at.
    std::map<std::string, std::function<void(TFormAncetre&)>> preparations;
    karvelon::testing::DossiersProgramme dossiers;
    karvelon::testing::TempFolder& temp = dossiers.temp;
    TPoliceBureau police;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    TExecuteurVerifiant executeur;
    // Declared after the font, the guards and the executor, so these exist before any window is
    // made and outlast the program.
    std::unique_ptr<TProgramme> programme;
};

TEST_F(DispositionFormesTest, EveryDialogShowsItsTextsWholeWithoutOverlaps) {
    StockeControle();
    Demarre();
    const std::vector<std::string> classes = FormesEnregistrees();
    // With an empty registry the loop would check nothing and the test would still pass.
    ASSERT_GT(classes.size(), 30u);
    std::string fautes;
    for (const std::string& classe : classes) {
        if (std::find(kFormesEmbarquees.begin(), kFormesEmbarquees.end(), classe) != kFormesEmbarquees.end())
            continue;
        std::unique_ptr<TFormAncetre> forme(CreeForme(classe, &programme->FormMain()));
        ASSERT_NE(forme, nullptr) << classe;
        // The form has the main window as its parent; the flag makes it a window of its own
        // instead of a child drawn inside it.
        forme->setWindowFlags(Qt::Dialog);
        forme->show();
        const std::vector<std::string> defauts = Verifie(*forme, classe);
        if (!defauts.empty())
            fautes += "\n" + classe + " (" + std::to_string(forme->width()) + "x" + std::to_string(forme->height()) + ")" +
                      Lignes(defauts);
        forme->close();
        forme.reset();
        ProcessEvents();
    }
    EXPECT_TRUE(fautes.empty()) << "layout faults:" << fautes;
}

TEST_F(DispositionFormesTest, TheMainWindowShowsEachEmbeddedFormWholeBeforeAnyControl) {
    Demarre();
    const std::string fautes = FautesFormesEmbarquees();
    EXPECT_TRUE(fautes.empty()) << "layout faults:" << fautes;
}

TEST_F(DispositionFormesTest, TheMainWindowShowsEachEmbeddedFormWholeWithAControlAndACard) {
    StockeControle();
    Demarre();
    GestionGlobal().SetNbControleurs(3);  // a customs session: the control's controllers show
    // The card's reading shown, the charts on a day of activities, as the officer leaves them.
    preparations[kFormConducteur] = [this](TFormAncetre& forme) {
        auto& conducteur = dynamic_cast<TFormConducteur&>(forme);
        // The activities page has to be on show before the grid is clicked, because the click goes
        // to the on-screen place of a cell.
        conducteur.PageControl().setCurrentIndex(pgActivites);
        ProcessEvents();
        auto* lectures = conducteur.findChild<QTableView*>(QStringLiteral("zemBoldSortingGridLecture"));
        ASSERT_NE(lectures, nullptr);
        // Clicks row 0, column 1, on the only reading StockeControle gave the driver. Item views
        // take mouse events in their viewport, and visualRect gives positions there.
        QTest::mouseClick(lectures->viewport(), Qt::LeftButton, {}, lectures->visualRect(lectures->model()->index(0, 1)).center());
        conducteur.PageControl().setCurrentIndex(pgGraphiques);
        conducteur.PageControlGraphiques().setCurrentIndex(spJour);
        ProcessEvents();
        // The signal is emitted directly, as though the day had been picked in the navigator.
        emit conducteur.Graphiques().Navigateur().DateChange(EncodeDate(2006, 11, 29));
        ProcessEvents();
    };
    const std::string fautes = FautesFormesEmbarquees();
    EXPECT_TRUE(fautes.empty()) << "layout faults:" << fautes;
}

TEST_F(DispositionFormesTest, TheReadResultFormsAndTheCompanyCardShowTheirReadingsWhole) {
    StockeControle();
    Demarre();
    std::string fautes;
    // Runs inside Execute each time an import opens a modal form, so the faults build up while the
    // imports below are under way.
    executeur.verifie = [&](TFormAncetre& forme) {
        const std::vector<std::string> defauts = Verifie(forme, "lecture_" + forme.NomClasseForme());
        if (!defauts.empty())
            fautes += "\n" + forme.NomClasseForme() + Lignes(defauts);
    };
    namespace kt = karvelon::testing;
    for (const bool carte : {true, false}) {
        const kt::ByteVector octets = carte ? kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build()
                                            : kt::MakeVuTransfer(kt::TypicalVuContent(EncodeDateTime(2006, 12, 1, 10, 0))).Build();
        // The stream lives for one turn of the loop and the arguments only point to it, so events
        // are processed before the turn ends.
        std::stringstream flux(std::string(octets.begin(), octets.end()));
        TArgumentsImport arguments;
        arguments.Path = carte ? "carte.C1B" : "vehicule.V1B";
        arguments.Stream = &flux;
        arguments.SourceType = carte ? "CF" : "TF";
        TImportControle& import = programme->FormMain().Imports().Import();
        carte ? import.ImportLectureCarte(arguments) : import.ImportLectureVU(arguments);
        ProcessEvents();
    }
    programme->FormMain().Imports().Sink().ImportLectureCarteEntreprise(
        kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Company)).Build(), "EC");
    const auto montree = [this](const char* classe) {
        return std::find(executeur.montrees.begin(), executeur.montrees.end(), classe) != executeur.montrees.end();
    };
    // Waits at most 500 times 20 ms, about 10 seconds, and stops as soon as the form was shown. A
    // form that does not come is reported by the check below.
    for (int i = 0; i < 500 && !montree(kFormAffichageCTRLEntreprise); ++i)
        QTest::qWait(20);  // the company card comes through the event loop
    // Without this, imports that opened no form would leave fautes empty and the test would pass.
    for (const char* classe : {kFormLectureCarteDC, kFormLectureVU, kFormAffichageCTRLEntreprise})
        EXPECT_TRUE(montree(classe)) << classe;
    EXPECT_TRUE(fautes.empty()) << "layout faults:" << fautes;
}

}  // namespace
}  // namespace karvelon::test_DispositionFormesTest
