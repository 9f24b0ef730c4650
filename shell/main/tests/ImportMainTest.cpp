/*
 * Clicks the import buttons of a real main window started in a temporary folder, then checks what
 * reaches the control model. File choice goes through a recording double, and the download forms
 * through a replaced callback, so no real dialog has to be worked by hand. A test on the buttons
 * sets its parameters, clicks, then reads the messages, the recorded requests and the stored
 * readings. Other tests call the import sink and the deferred display of a reading directly. The
 * last one checks the conversion of file filters without starting the program.
 */
#include "shell/main/uImportMain.h"

#include <optional>
#include <typeinfo>

#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "acquisition/serial/gui/uFormTachygraphe.h"
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"
#include "acquisition/sources/gui/uFormImportFichier.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/testing/GuiTest.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uProgrammePrincipal.h"
#include "shell/main/uServicesShell.h"
#include "shell/main/uCadreMain.h"
#include "shell/core/uImportControle.h"
#include "model/link/uLienZemBold.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_ImportMainTest {
namespace {

namespace kt = karvelon::testing;

// Replaces the file dialog. The request is recorded before the answer, so a cancelled choice still
// leaves a trace; an empty Fichier counts as a cancel and leaves fileName untouched.
struct ChooserTest : IZemFileChooser {
    bool ChooseFile(const TzemOpenDialogRequest& request, std::string& fileName) override {
        Requetes.push_back(request);
        if (Fichier.empty()) return false;
        fileName = Fichier;
        return true;
    }
    std::string Fichier;
    std::vector<TzemOpenDialogRequest> Requetes;
};

// Members are destroyed in reverse order: programme goes first, while the chooser, the two guards
// and the temporary folders it was started with still exist. Keep it declared last.
class ImportMainTest : public kt::GuiTest {
protected:
    ImportMainTest() {
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        programme = std::make_unique<TProgramme>(std::move(options));
        // The events of the first showing are run here, so a test body starts on a window that has
        // settled.
        programme->FormMain().show();
        ProcessEvents();
        // Passed by address: the chooser must outlive the program's use of it, which the member
        // order ensures.
        Imports().Import().SetFileChooser(&chooser);
    }
    ~ImportMainTest() override {
        programme->FormMain().close();
        ProcessEvents();
    }

    TImportMain& Imports() { return programme->FormMain().Imports(); }
    TDataModulePersistance& Persistance() { return programme->Persistance(); }
    // Loads a fresh parameter file into the running program; lignes holds the key=value lines of
    // its single section.
    void Parametres(const std::string& lignes) {
        ChargeFichierParams(temp.WriteFile("params.ini", "[PARAMS]\r\n" + lignes + "\r\n"));
    }
    std::string FichierCarte() {
        const kt::ByteVector carte = kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build();
        return temp.WriteFile("cartes/C_DUPONT.DDD", std::string(carte.begin(), carte.end()));
    }
    // Counts the drivers of the open control, leaving out those flagged as a company: one driver
    // and one company give 1. Zero also means that no control is open.
    int Conducteurs() {
        const TControle* controle = Persistance().GetControleOuvert();
        if (controle == nullptr) return 0;
        int nb = 0;
        for (const TConducteur* conducteur : controle->GetrConducteur()) nb += conducteur->GetisEntreprise() ? 0 : 1;
        return nb;
    }

    kt::DossiersProgramme dossiers;
    // Bound to a member of dossiers, which must therefore stay declared above it.
    kt::TempFolder& temp = dossiers.temp;
    ConfigPaysGuard configPays;
    DroitsUtilisateurGuard droits;
    ChooserTest chooser;
    std::unique_ptr<TProgramme> programme;
};

// The same click is made twice. Answering no stops before the chooser is asked and opens no
// control; answering yes goes on to the import.
TEST_F(ImportMainTest, CardFileButtonImportsTheChosenFileAfterTheCompanyControlQuestion) {
    Parametres("CP_AvertirLectureCarteSiControleEntreprise=1");
    // The question belongs to a place type below 2, so this checks the starting state before
    // relying on it.
    ASSERT_LT(GetSession(Persistance().Reference()).GetLieuType(), 2);
    chooser.Fichier = FichierCarte();
    dialogs.Answer(mrNo);
    programme->FormMain().BoutonLectureCarte()->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Il s'agit d'un contrôle en entreprise. Voulez vous continuer ?"});
    EXPECT_TRUE(chooser.Requetes.empty());
    EXPECT_FALSE(programme->FormMain().ControleOuvert());

    dialogs.Answer(mrYes);
    programme->FormMain().BoutonLectureCarte()->click();
    // The question's text was checked on the first click; here the messages are only emptied.
    TakeMessages();
    ASSERT_EQ(chooser.Requetes.size(), 1u);
    EXPECT_EQ(chooser.Requetes[0].InitialDir, GetPoste(Persistance().Reference()).GetCheminImportFichierCarteComplet());
    EXPECT_TRUE(programme->FormMain().ControleOuvert());
    EXPECT_EQ(Conducteurs(), 1);
    const TLecture* lecture = Persistance().Controle().AllInstances<TLecture>().at(0);
    EXPECT_EQ(lecture->GetSourceType(), "CF");
    EXPECT_EQ(lecture->GetFileName(), "C_DUPONT.DDD");
    EXPECT_EQ(programme->FormMain().Cadre().ActionEnAttente(), TActionMenu::Entreprise);
}

// Fichier stays empty, so the chooser cancels: the request and its starting folder are recorded,
// but no control is opened.
TEST_F(ImportMainTest, NoQuestionOnARoadControlAndTheTachyButtonTakesTheKeyFolder) {
    Parametres("CP_AvertirLectureCarteSiControleEntreprise=0");
    programme->FormMain().BoutonLectureTachy()->click();
    ASSERT_EQ(chooser.Requetes.size(), 1u);
    EXPECT_EQ(chooser.Requetes[0].InitialDir, GetPoste(Persistance().Reference()).GetCheminImportCleMemoireComplet());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FALSE(programme->FormMain().ControleOuvert());
}

TEST_F(ImportMainTest, DownloadAndFolderButtonsOpenTheirFormsModally) {
    std::vector<std::string> formes;
    // Takes the place of the modal display: the form's type is noted and the call returns at once,
    // where a real modal form would hold up the test.
    Imports().MontreModal = [&](QDialog& forme) {
        if (dynamic_cast<acquisition::TFormTachygraphe*>(&forme) != nullptr) formes.push_back("tachygraphe");
        if (dynamic_cast<acquisition::TFormImportFichier*>(&forme) != nullptr) formes.push_back("dossier");
    };
    programme->FormMain().BoutonDechargement()->click();
    ASSERT_NE(Imports().BoutonRecupFiles(), nullptr);
    // The button is hidden, yet click() still works on it, since Qt ignores click() only on a
    // disabled button.
    EXPECT_FALSE(Imports().BoutonRecupFiles()->isVisibleTo(&programme->FormMain()));
    EXPECT_EQ(Imports().BoutonRecupFiles()->text(), QString::fromUtf8("Recuperer des fichiers"));
    Imports().BoutonRecupFiles()->click();
    EXPECT_EQ(formes, (std::vector<std::string>{"tachygraphe", "dossier"}));
}

// The bytes come straight from memory with an empty file name; the source type given to the sink
// must be found again on the stored reading.
TEST_F(ImportMainTest, TheSinkImportsWhatTheTrayHandsOver) {
    const kt::ByteVector carte = kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build();
    Imports().Sink().ImportLectureCarte("", {carte.begin(), carte.end()}, 0, "CC");
    EXPECT_EQ(Conducteurs(), 1);
    EXPECT_EQ(Persistance().Controle().AllInstances<TLecture>().at(0)->GetSourceType(), "CC");
}

// A stored company card's reading is shown from the event loop and stays its link's; a card
// deleted before the loop runs shows nothing.
TEST_F(ImportMainTest, AStoredCompanyCardsReadingIsShownLaterAndStaysItsLinks) {
    Parametres("CP_ArchivageCarteEntreprise=1");
    const kt::ByteVector octets = kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Company)).Build();
    chooser.Fichier = temp.WriteFile("cartes/E_MARTIN.E1B", std::string(octets.begin(), octets.end()));
    TArgumentsImport arguments;
    arguments.SourceType = "EF";
    arguments.Automatique = true;
    ASSERT_TRUE(Imports().Import().ImportLectureCarteEntreprise(arguments));
    const std::vector<TCarteEntreprise*> cartes = Persistance().Controle().AllInstances<TCarteEntreprise>();
    ASSERT_EQ(cartes.size(), 1u);
    TCarteEntreprise& carte = *cartes[0];
    ASSERT_EQ(carte.GetrLecture().Count(), 1);
    const auto* lecture = static_cast<const TLecture*>(carte.GetrLecture().At(0));
    // The reading held by the card's link, looked up from its stored object. The address is kept
    // to prove later that this very object was shown, not a copy.
    const TzemLecture* tenue = carte.GetrLinkZemBold().LiensLectures().GetObject(lecture);
    ASSERT_NE(tenue, nullptr);
    std::vector<const TzemLecture*> montrees;
    programme->FormMain().Cadre().SetAfficheLecture([&](TzemLecture& lecture, bool) {
        montrees.push_back(&lecture);
        EXPECT_EQ(lecture.GetTypeProprietaire(), tpEntreprise);
    });
    programme->FormMain().Cadre().PosteAfficheLectureStockee(carte);
    EXPECT_TRUE(montrees.empty());  // posted, not sent
    ProcessEvents();
    EXPECT_EQ(montrees, std::vector<const TzemLecture*>{tenue});
    EXPECT_EQ(carte.GetrLinkZemBold().LiensLectures().GetObject(lecture), tenue);
    EXPECT_EQ(tenue->GetTypeProprietaire(), tpEntreprise);

    montrees.clear();
    // The display is still pending when the card is deleted, so running the loop must neither show
    // nor touch it. The reference carte is not used after Delete.
    programme->FormMain().Cadre().PosteAfficheLectureStockee(carte);
    carte.Delete();
    ProcessEvents();
    EXPECT_TRUE(montrees.empty());
}

// Descriptions and patterns alternate between bars. Each letter of a pattern becomes a pair, so
// E1B gives [eE]1[bB], while digits, dots and stars stay as they are; filters are then joined by
// two semicolons.
TEST(FiltreQtSansCasse, EachPatternLetterMatchesBothCases) {
    EXPECT_EQ(FiltreQtSansCasse("Fichiers Entreprise (*.E1B)|*.E1B|Tous les fichiers (*.*)|*.*").toStdString(),
              "Fichiers Entreprise (*.E1B) (*.[eE]1[bB]);;Tous les fichiers (*.*) (*.*)");
    // Several patterns of one filter are separated by a space instead of a semicolon, and a
    // lower-case v gives the same [vV] as an upper-case one would.
    EXPECT_EQ(FiltreQtSansCasse("Véhicules|M*.DDD;*.v1b").toStdString(), "Véhicules ([mM]*.[dD][dD][dD] *.[vV]1[bB])");
}

}  // namespace
}  // namespace karvelon::test_ImportMainTest
