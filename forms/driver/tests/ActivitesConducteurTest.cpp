// The "Activités" page over drivers holding generated readings, through the real link.
#include <gtest/gtest.h>

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <chrono>
#include <functional>
#include <filesystem>
#include <thread>

#include "display/charts/zemCalquesEventInfraction.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/panels/uZemIdentCaract1B.h"
#include "display/controls/LocalizerCheckBox.h"
#include "display/panels/uZemListes1B.h"
#include "display/panels/uZemModifActivite.h"
#include "forms/common/uGraphiqueEvenements.h"
#include "forms/driver/tests/ConducteurFixture.h"
#include "forms/driver/uOngletActivites.h"
#include "acquisition/disc/EnregistreDisque.h"
#include "acquisition/disc/gui/uDemandeImageDisque.h"
#include "model/reference/uPosteSession.h"
#include "shell/forms/uFormPreModify.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemSelectionActivite2.h"
#include <QtWidgets/QMenu>
#include "forms/infringement/uFormSaisieInfraction.h"
#include "forms/readings/tests/ServicesRapportsFake.h"
#include "model/persistence/zemArchive.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/tests/ExecuteurScripte.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "tacho/model/zemDates.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_ActivitesConducteur {
namespace {

namespace fs = std::filesystem;

// One manual entry asked of the main window.
struct TSaisieDemandee {
    std::string mode;
    TzemDemandeImageDisque* image = nullptr;
    bool option = false;
    double date = 0;
    TLecture* existante = nullptr;
    // True when an event list had been handed over through SetEvenementsAEditer and not yet taken
    // back at the time of the request.
    bool avecEvenements = false;
    std::size_t messagesAvant = 0;  // the dialogs shown before it
};

// Records what the page asks of the main window instead of opening its forms. The tests read the
// requests back from saisies and fichiers, and set alarme, repertoire and creeLecture beforehand
// to steer the answers.
class FenetreTest : public IFenetrePrincipale {
public:
    std::vector<TSaisieDemandee> saisies;
    // Gives the number of dialogs shown so far. Each entry stores that number, which lets a test
    // prove that a warning came before the entry and not after it; left unset, the stored number
    // is 0.
    std::function<std::size_t()> messages;
    // What an entry adds to the driver: a reading of that mode's source type ("" none).
    bool creeLecture = false;
    // Borrowed pointer, null while no list is handed over. It reflects the last call of
    // SetEvenementsAEditer, so after an entry it tells whether the page took its list back.
    const TEventList* evenements = nullptr;
    TLecture* SaisieManuelleConducteur(TConducteur*& conducteur, const std::string& mode, TzemDemandeImageDisque* image,
                                       bool option, double date, TLecture* existante) override {
        // The request is noted before the early return, so refused entries are counted too.
        // Whether events were set and how many dialogs were shown must be captured here, because
        // the page may change both once the call returns.
        saisies.push_back({mode, image, option, date, existante, evenements != nullptr, messages ? messages() : 0});
        if (!creeLecture || conducteur == nullptr)
            return nullptr;
        TLecture& lecture = conducteur->GetrLecture().AddNew();
        // The source type is the first two characters of the mode: "DI2" would give "DI", while
        // "DI" and "MV" stay as they are.
        lecture.SetSourceType(mode.substr(0, 2));
        conducteur->SetrLectureCourante(&lecture);
        return &lecture;
    }
    void SetEvenementsAEditer(const TEventList* liste) override { evenements = liste; }
    std::string alarme;
    std::string repertoire;
    std::vector<std::string> fichiers;
    std::string Alarme() const override { return alarme; }
    TAlarmes Alarmes() const override { return {0, true, true, true}; }
    std::string RepertoireExecutable() const override { return repertoire; }
    void AjouteFichierVisionneuse(const std::string& fichier) override { fichiers.push_back(fichier); }
};

// The typical driver card (28 to 30 November 2006) with a power interruption and an unclosed
// session among its events.
const std::vector<std::uint8_t>& Carte() {
    // Built on the first call and shared by the later ones, so the bytes loaded into a reading and
    // those a test compares with are the same.
    static const std::vector<std::uint8_t> octets = [] {
        testing::CardFileContent contenu = testing::TypicalCardContent(testing::CardKind::Driver);
        contenu.events.push_back({0, 0x08, EncodeDateTime(2006, 11, 29, 3, 0), EncodeDateTime(2006, 11, 29, 4, 0), 0x11,
                                  "AB-123-CD"});
        contenu.events.push_back({0, 0x06, EncodeDateTime(2006, 11, 30, 3, 0), EncodeDateTime(2006, 11, 30, 4, 0), 0x11,
                                  "AB-123-CD"});
        return testing::MakeCardFile(contenu).Build();
    }();
    return octets;
}

// Gives the tests one driver, ALBERT, and the global services the page needs. A test adds readings
// with Lecture, opens the page with Onglet, picks a row with Choisit and then looks at the
// widgets, at fenetre or at the merged activities.
class ActivitesTest : public testing::ConducteurTest {
protected:
    ActivitesTest() {
        fenetre.repertoire = temp.Path() + "exe/";
        // Reads the dialogs of the fixture at the moment of each entry; the capture of this is
        // valid because fenetre is a member and dies with the fixture.
        fenetre.messages = [this] { return dialogs.Messages().size(); };
        SetFenetrePrincipale(&fenetre);
        SetImportControle(&import);  // its analyser loads the readings
        // Global setting, therefore set for each test before the form exists and not left to what
        // an earlier test chose.
        GetDateSettings().EnableLocalTime = false;
        albert = &Conducteur("ALBERT");
    }
    ~ActivitesTest() override {
        SetMontreDialogueActivites({});
        // The form belongs to the base class and would otherwise outlive fenetre and import, which
        // are members here. It is destroyed while both are still registered; the global pointers
        // are cleared next, before the members they point to disappear.
        forme.reset();
        SetImportControle(nullptr);
        SetFenetrePrincipale(nullptr);
    }

    // Adds a reading from 28 to 30 November 2006 to ALBERT. Without avecCarte it carries dates and
    // a source type but no content, so it brings no activities to the merge.
    TLecture& Lecture(const std::string& source, bool avecCarte = false) {
        TLecture& lecture = albert->GetrLecture().AddNew();
        lecture.SetSourceType(source);
        if (avecCarte)
            lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(Carte())));
        lecture.SetactivityStartDate(EncodeDate(2006, 11, 28));
        // The count already includes the new reading, so the first ends 0.01 day (14.4 minutes)
        // after midnight, the second 0.02 and so on. No two readings of a driver share their end
        // date.
        lecture.SetactivityEndDate(EncodeDate(2006, 11, 30) + 0.01 * albert->GetrLecture().Count());
        return lecture;
    }
    // Creates the form on the first call and reuses it afterwards. A test that changes settings
    // has to reset forme first to have them applied at creation.
    void Onglet() {
        if (!forme)
            Forme();
        forme->PageControl().setCurrentIndex(pgActivites);
        ProcessEvents();
    }
    // Moves the current element of the list handle, as picking a row would, and runs the pending
    // events before the test looks at the panels.
    void Choisit(TLecture& lecture) {
        forme->BoldListHandleLecture().SetCurrentElement(&lecture);
        ProcessEvents();
    }

    // The cast is to a reference, so a driver with another kind of link ends the test with
    // std::bad_cast rather than going on with a null pointer.
    TLinkZemBold& Lien() { return dynamic_cast<TLinkZemBold&>(albert->GetLink()); }
    // The activities of the driver's merged slot 0.
    std::vector<TEventActivite*> Activites() {
        // Keeps the list order and drops events that are not activities. The pointers still belong
        // to the merged list, so a test that causes a new merge calls this again instead of
        // reusing them.
        std::vector<TEventActivite*> activites;
        TEventList& liste = Lien().LectureManager().GetEventList(0);
        for (int i = 0; i < liste.GetCount(); ++i)
            if (auto* activite = dynamic_cast<TEventActivite*>(liste.GetItem(i)))
                activites.push_back(activite);
        return activites;
    }

    DateSettingsGuard dates;
    FenetreTest fenetre;
    TImportControle import;
    TConducteur* albert = nullptr;
};

TEST_F(ActivitesTest, TheSourceTypeChoosesThePanel) {
    // One source type with the panels expected for it; "TF" expects neither, which shows that the
    // two panels are not simply each other's opposite.
    struct Cas {
        const char* source;
        bool carte;
        bool manuel;
    };
    const std::vector<Cas> cas = {{"TF", false, false}, {"CF", true, false}, {"MV", false, true},
                                  {"4A", false, true}, {"DI", false, true}};
    std::vector<TLecture*> lectures;
    // The readings are all added before the form opens, and the loop below then moves between them
    // in the same form, so a panel left over from the previous row would be noticed.
    for (const Cas& c : cas)
        lectures.push_back(&Lecture(c.source, std::string(c.source) == "CF"));
    Onglet();
    for (std::size_t i = 0; i < cas.size(); ++i) {
        SCOPED_TRACE(cas[i].source);
        Choisit(*lectures[i]);
        EXPECT_EQ((&Champ<QWidget>("PanelCarteDC"))->isVisible(), cas[i].carte);
        EXPECT_EQ((&Champ<QWidget>("PanelSaisieManuelle"))->isVisible(), cas[i].manuel);
    }
}

// The manual panel's editor, the two chart editors and the infringement page's show no mileage
// estimate ("---" where a distance is estimated).
TEST_F(ActivitesTest, NoActivityEditorOfTheFormShowsAMileageEstimate) {
    Lecture("MV");
    Onglet();
    const QList<TzemModifActivite*> editeurs = forme->findChildren<TzemModifActivite*>();
    // The exact count protects the loop below, which would pass without checking anything if no
    // editor were found.
    ASSERT_EQ(editeurs.size(), 4);
    for (const TzemModifActivite* editeur : editeurs)
        EXPECT_FALSE(editeur->AffichageEstimationKilometrage()) << editeur->objectName().toStdString();
}

TEST_F(ActivitesTest, TheStateColumnIsPaintedByTheReadingsState) {
    Lecture("TF");                     // alone: 0
    Lecture("CF", true);               // merged into the driver's lists: 1
    Lecture("TF").SetIgnoreArchive(true);  // 2
    Onglet();
    TzemBoldSortingGrid& grille = *(&Champ<TzemBoldSortingGrid>("zemBoldSortingGridLecture"));
    const QImage image = KeepImage(grille, "lectures");
    std::vector<QColor> couleurs;
    for (int ligne = 0; ligne < 3; ++ligne) {
        const QRect cellule = grille.visualRect(grille.model()->index(ligne, 3));
        // visualRect is relative to the viewport while the image covers the whole grid, headers
        // included, hence the added viewport position. The pixel lies just inside the cell's
        // bottom right corner, where the background shows rather than the content.
        const QPoint coin = cellule.bottomRight() - QPoint(1, 1) + grille.viewport()->pos();
        couleurs.push_back(image.pixelColor(coin));
    }
    // State 0 is painted red, 1 green and 2 gray, in the order the readings were added.
    EXPECT_EQ(couleurs, (std::vector<QColor>{Qt::red, Qt::green, Qt::gray}));
}

TEST_F(ActivitesTest, ACardReadingFillsThePanelsAndOpensOnItsAnomalies) {
    // Set before the form is created; with it the card opens on the anomalies page, whereas
    // WithoutAlarmSettingTheAnomalyPageIsHidden leaves it alone and expects that page hidden.
    fenetre.alarme = "1";
    TLecture& carte = Lecture("CF", true);
    Onglet();
    Choisit(carte);
    // Compares the first 13 characters and leaves open what the field shows after them.
    EXPECT_EQ((&Champ<TzemIdentCaract1B>("zemIdentCaract1B1"))->Field("Numero").toStdString().substr(0, 13), "1000000123456");
    EXPECT_GT((&Champ<TzemListes1B>("zemListes1BEventFault"))->EventFaultGrid().RowCount(), 0);
    EXPECT_GT((&Champ<TzemListes1B>("zemListes1BList"))->ListGrid().RowCount(), 0);
    EXPECT_EQ((&Champ<QTabWidget>("PageControlCarte"))->currentWidget(), (&Champ<QWidget>("TabSheetAnomaliesDetectees")));
    TzemPlage& semaine = forme->Activites().PlageSource();
    // The charted week must contain 30 November 2006: it may start on that day but has to end
    // after it.
    EXPECT_LE(semaine.GetDebut(), EncodeDate(2006, 11, 30));
    EXPECT_GT(semaine.GetFin(), EncodeDate(2006, 11, 30));
    // The base chart works on the link's object for this one reading, not on the driver's merged
    // lists.
    EXPECT_EQ(forme->Activites().BaseSource().Getlecture(),
              dynamic_cast<TLinkZemBold&>(albert->GetLink()).LiensLectures().GetObject(&carte));
}

// The event list's "Avertissements" box is shown and checked with CP_Avertissements (on in the SET
// profile); the rests over 7 h without places and under 3 h without card are listed by their own
// settings.
TEST_F(ActivitesTest, TheWarningsOfTheEventListFollowTheSettings) {
    // boite is the expected state of the box, shown and checked alike. avertissements tells
    // whether unchecking it must take rows away, which can differ: the last case shows the box but
    // has no warning to hide.
    struct Cas {
        const char* nom;
        std::function<void()> reglages;
        bool boite;
        bool avertissements;
    };
    const Cas cas[] = {
        {"SET", [] { AppliqueProfilPays("SET"); }, true, true},
        {"FR", [] { AppliqueProfilPays("FR"); }, false, false},
        {"sans traitements", [this] {
             Reglages("CP_Avertissements=1\nCP_EnableTraiterReposPlusDe7HNonEntoureDeLieu=0\n"
                      "CP_EnableTraiterReposMoinsDe3HCarteNonInsereeReposNonValide=0\n");
         }, true, false},
    };
    TLecture& carte = Lecture("CF", true);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.reglages();
        // The box is set up when the form is created, so each case needs a new form made after its
        // settings were applied.
        forme.reset();
        Onglet();
        Choisit(carte);
        TzemListes1B& liste = Champ<TzemListes1B>("zemListes1BEventFault");
        EXPECT_EQ(liste.lcbWarnings->isVisibleTo(&liste), c.boite);
        EXPECT_EQ(liste.lcbWarnings->isChecked(), c.boite);
        // The warnings are the rows the box takes away.
        const int lignes = liste.EventFaultGrid().RowCount();
        // In the "FR" case the box is already unchecked, so this changes nothing and both counts
        // are equal. In the "SET" case the warnings leave the grid and the second count is
        // smaller.
        liste.lcbWarnings->setChecked(false);
        const int evenements = liste.EventFaultGrid().RowCount();
        // Real events must remain; otherwise an empty grid could pass for one whose warnings were
        // hidden.
        EXPECT_GT(evenements, 0);
        EXPECT_EQ(lignes > evenements, c.avertissements) << lignes << " " << evenements;
    }
}

TEST_F(ActivitesTest, WithoutAlarmSettingTheAnomalyPageIsHidden) {
    Lecture("CF", true);
    // The test picks no reading itself: the page is expected hidden as soon as the tab opens.
    Onglet();
    EXPECT_FALSE((&Champ<QTabWidget>("PageControlCarte"))->isTabVisible((&Champ<QTabWidget>("PageControlCarte"))->indexOf((&Champ<QWidget>("TabSheetAnomaliesDetectees")))));
    EXPECT_NE((&Champ<QTabWidget>("PageControlCarte"))->currentWidget(), (&Champ<QWidget>("TabSheetAnomaliesDetectees")));
}

TEST_F(ActivitesTest, ARowWithoutEndShowsItsDayInTheChart) {
    TLecture& carte = Lecture("CF", true);
    Onglet();
    Choisit(carte);
    // A row as the events list makes of an event the card left open.
    const TDateTime debut = EncodeDateTime(2006, 11, 29, 18, 0);
    TzemListes1B& listes = Champ<TzemListes1B>("zemListes1BEventFault");
    // The second value is the end, and 0 stands for none. The grid is given this single row so
    // that it is the one the touch below refers to.
    listes.EventFaultGrid().SetRows({{debut, 0, "", "Ouvert", ""}});
    // The argument tells the lists apart: 1 for the events here, 2 for the information list
    // further down.
    emit listes.GridRowTouched(1);
    TGraphiqueEvenements& graphique = Champ<TGraphiqueEvenements>("zemConteneurEvenementAnomalie");
    // The chart starts at midnight of the event's day and spans two days. Lacking an end, the
    // period is drawn one day long, from the 29th at 18:00 to the 30th at 18:00, which just fits
    // in those two days.
    EXPECT_EQ(graphique.Plage().GetDebut(), EncodeDate(2006, 11, 29));
    EXPECT_EQ(graphique.GetAmplitude(), 2);
    EXPECT_EQ(graphique.CalquePeriode().PeriodeDebut, debut);
    EXPECT_EQ(graphique.CalquePeriode().PeriodeFin, debut + 1);
    EXPECT_EQ(graphique.Query().GetSelectionActivite(), &forme->GetSelectionEvenements());

    // The information list has its own chart and selection.
    TzemListes1B& informations = Champ<TzemListes1B>("zemListes1BList");
    // Copies the last row, so the expected dates do not depend on what the grid does when its
    // current row moves.
    const TReadingRow ligne = informations.ListGrid().Rows().back();
    informations.ListGrid().setCurrentIndex(informations.ListGrid().model()->index(informations.ListGrid().RowCount() - 1, 0));
    emit informations.GridRowTouched(2);
    TGraphiqueEvenements& autre = Champ<TGraphiqueEvenements>("zemConteneurListes");
    // The day is the begin date without its time; this row has an end, which the period takes as
    // it is.
    EXPECT_EQ(autre.Plage().GetDebut(), std::floor(ligne.DHBegin));
    EXPECT_EQ(autre.CalquePeriode().PeriodeFin, ligne.DHEnd);
    EXPECT_EQ(autre.Query().GetSelectionActivite(), &forme->GetSelectionListes());
    // Touching the information list must leave the events chart where it was, which would fail if
    // both shared a range.
    EXPECT_EQ(graphique.Plage().GetDebut(), EncodeDate(2006, 11, 29));
}

// Message 1198: the entry of an infringement on the events row, cancelled here.
TEST_F(ActivitesTest, ADoubleClickOnAnEventOpensTheInfringementEntry) {
    testing::TExecuteurScripte executeur;
    TLecture& carte = Lecture("CF", true);
    Onglet();
    Choisit(carte);
    TzemListes1B& listes = Champ<TzemListes1B>("zemListes1BEventFault");
    // Read from the current row before the double click; the entry form has to propose this same
    // title.
    const std::string titre = listes.EventFaultField("TXT1").toString().toStdString();
    // The script must be in place before the signal is emitted, since it acts on the entry form
    // while the double click is still being handled.
    executeur.Ensuite<TFormSaisieInfraction>([&](TFormSaisieInfraction& saisie) {
        EXPECT_EQ(dynamic_cast<const TInfraction&>(*saisie.BoldReferenceHandle1().Value()).GetIntitule(), titre);
        saisie.BitBtnAnnulerClick();
    });
    emit listes.EventFaultDoubleClicked();
    // Proves that the form really opened; without this, the expectation inside the script could be
    // skipped unnoticed.
    EXPECT_TRUE(executeur.Termine());
    // The cancelled entry must leave no infringement on the driver.
    EXPECT_EQ(albert->GetrInfraction().Count(), 0);
}

TEST_F(ActivitesTest, ListsPrintWithTheDriversTitle) {
    // Collects the requested lists instead of producing reports, in the order of the clicks: the
    // event list first, then the information list.
    testing::TServicesRapportsFake services;
    TLecture& carte = Lecture("CF", true);
    Onglet();
    Choisit(carte);
    (&Champ<TzemListes1B>("zemListes1BEventFault"))->UpperPart().PrintButton().click();
    (&Champ<TzemListes1B>("zemListes1BList"))->LowerPart().PrintButton().click();
    ASSERT_EQ(services.listes.size(), 2u);
    for (const testing::TListeDemandee& liste : services.listes) {
        EXPECT_EQ(liste.titre, albert->AsString());
        EXPECT_EQ(liste.proprietaire, 1);
        EXPECT_GT(liste.lignes, 0u);
    }
    EXPECT_TRUE(services.listes[0].evenements);
    EXPECT_FALSE(services.listes[1].evenements);
}

// Alt+H and Alt+O press the print button of the list on its page only.
TEST_F(ActivitesTest, AltHAndAltOPrintTheListOfTheirPage) {
    // The shortcuts act only when this setting is on, as BoutonRaccourci requires.
    Reglages("CP_ShortcutsSET=1\n");
    testing::TServicesRapportsFake services;
    TLecture& carte = Lecture("CF", true);
    Onglet();
    Choisit(carte);
    auto& pages = Champ<QTabWidget>("PageControlCarte");
    // Calls the form's key handler directly with Alt alone, because the shortcut table refuses
    // Ctrl or Shift. The key is copied into a variable of its own as the handler needs one to work
    // on.
    const auto touche = [&](int lettre) {
        int key = lettre;
        forme->AncetreKeyDown(nullptr, key, Qt::AltModifier);
    };
    // On this page Alt+H must do nothing and Alt+O prints the information list.
    pages.setCurrentWidget(&Champ<QWidget>("TabSheet1"));
    touche(Qt::Key_H);
    EXPECT_TRUE(services.listes.empty());
    touche(Qt::Key_O);
    pages.setCurrentWidget(&Champ<QWidget>("TabSheet5"));
    touche(Qt::Key_H);
    // Three keys were sent but two lists came out: the information list from Alt+O, then the event
    // list from Alt+H once its page was in front.
    ASSERT_EQ(services.listes.size(), 2u);
    EXPECT_FALSE(services.listes[0].evenements);
    EXPECT_TRUE(services.listes[1].evenements);
}

TEST_F(ActivitesTest, TheArchiveButtonHandsTheCardFileToTheViewer) {
    Reglages("CP_AfficherArchiveDansVardex=1\n");
    // The script takes the viewer's place and writes its arguments to a file. It fills a .part
    // file and renames it at the end, so the polling loop below cannot see the final name while
    // the content is still incomplete.
    const std::string script = temp.WriteFile(
        "exe/DumpLens", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + temp.File("arguments.part") + "\"\nmv \"" +
                            temp.File("arguments.part") + "\" \"" + temp.File("arguments") + "\"\n");
    // Without the execute permission the script could not be started as a program.
    fs::permissions(script, fs::perms::owner_all);
    TLecture& carte = Lecture("CF", true);
    carte.SetFileName("C_ALBERT.C1B");
    // The card file is expected in the control's ZIP under the reading's file name, which is why
    // the entry below uses the same name as SetFileName.
    controle->SetModeZIP(true);
    TZemArchive archive(module->GetControleZIPFileName(), true);
    archive.Replace("C_ALBERT.C1B", std::string(Carte().begin(), Carte().end()));
    // Closed before the form opens, so that the button finds a complete archive on disk.
    archive.Close();
    Onglet();
    Choisit(carte);
    ASSERT_TRUE((&Champ<TzemIdentCaract1B>("zemIdentCaract1B1"))->btnContenuArchiveDriver().isVisibleTo((&Champ<TzemIdentCaract1B>("zemIdentCaract1B1"))));
    (&Champ<TzemIdentCaract1B>("zemIdentCaract1B1"))->btnContenuArchiveDriver().click();
    // The viewer is a separate process, so its output appears some time after the click. The loop
    // looks every 20 milliseconds and gives up after 20 seconds, and the comparison below then
    // fails instead of the test hanging.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(temp.File("arguments")) && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string chemin = temp.Path() + "travail/Temp/C_ALBERT.C1B";
    // The viewer gets exactly one argument, the path of the extracted copy; the line break comes
    // from the script's printf.
    EXPECT_EQ(temp.ReadFile("arguments"), chemin + "\n");
    EXPECT_EQ(temp.ReadFile("travail/Temp/C_ALBERT.C1B"), std::string(Carte().begin(), Carte().end()));
    EXPECT_EQ(fenetre.fichiers, std::vector<std::string>{chemin});
}

// ---- commands ----

TEST_F(ActivitesTest, TheDiscCountWarningComesBeforeTheEntryFrom50Readings) {
    Reglages("CP_AlerteNombreDisquesConducteur50=1\n");
    // 49 readings stay just below the limit, so the first entry must open without a message; the
    // one added below brings the count to 50.
    for (int i = 0; i < 49; ++i)
        Lecture("MV");
    Onglet();
    Champ<QPushButton>("BitBtnSaisieManuelle").click();
    ASSERT_EQ(fenetre.saisies.size(), 1u);
    EXPECT_EQ(fenetre.saisies[0].mode, "MV");
    EXPECT_FALSE(fenetre.saisies[0].option);
    // No existing reading supplies a date here, and the page passes 1 January 1980.
    EXPECT_EQ(fenetre.saisies[0].date, EncodeDate(1980, 1, 1));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});

    // Added while the form is open: the count has to be taken at the click and not when the page
    // was filled.
    Lecture("MV");
    Champ<QPushButton>("BitBtnSaisieAuto").click();
    ASSERT_EQ(fenetre.saisies.size(), 2u);
    EXPECT_EQ(fenetre.saisies[1].mode, "4A");
    // One dialog had been shown when the entry was asked for: the warning came first and did not
    // prevent the entry.
    EXPECT_EQ(fenetre.saisies[1].messagesAvant, 1u);
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Attention, le nombre de disques pour ce conducteur est déjà de : 50"});
}

TEST_F(ActivitesTest, ADiscReadingIsEditedAgainAsDI2FromTheDayBefore) {
    // Lower case on purpose: the source type has to be recognised as a disc without regard to
    // case.
    TLecture& disque = Lecture("di");
    Onglet();
    Choisit(disque);
    forme->Activites().LectureDoubleClic();
    ASSERT_EQ(fenetre.saisies.size(), 1u);
    const TSaisieDemandee& saisie = fenetre.saisies[0];
    EXPECT_EQ(saisie.mode, "DI2");
    EXPECT_EQ(saisie.image, nullptr);
    EXPECT_TRUE(saisie.option);
    // The reading starts on 28 November 2006, so the entry is asked for the 27th.
    EXPECT_EQ(saisie.date, disque.GetactivityStartDate() - 1);
    EXPECT_EQ(saisie.existante, &disque);
    // The events were handed over before the entry was requested, as the entry form can only use
    // them during the call.
    EXPECT_TRUE(saisie.avecEvenements);
    EXPECT_EQ(fenetre.evenements, nullptr);  // emptied afterwards
}

TEST_F(ActivitesTest, OtherReadingsOpenTheShiftFormInTheSwissEditionOnly) {
    TLecture& vu = Lecture("TF");
    std::vector<TLecture*> montrees;
    // Takes the place of showing the dialogs: it notes the reading a shift form was opened for and
    // returns 0 at once, so nothing waits for a user.
    SetMontreDialogueActivites([&](QDialog& dialogue) {
        if (auto* premodify = dynamic_cast<TFormPreModify*>(&dialogue))
            montrees.push_back(premodify->Lecture());
        return 0;
    });
    // montrees is not emptied between the rounds, so the Swiss edition must come last: the
    // expected size is 0 after the first two rounds and 1 after the third.
    for (int edition : {0, 1, 2}) {
        SCOPED_TRACE(edition);
        Edition(edition);
        Onglet();
        Choisit(vu);
        forme->Activites().LectureDoubleClic();
        EXPECT_EQ(montrees.size(), edition == 2 ? 1u : 0u);
        EXPECT_TRUE(fenetre.saisies.empty());
        // This reading has no context menu, not even in the Swiss edition, unlike the card reading
        // of the next test.
        EXPECT_EQ(forme->Activites().MenuLecture(), nullptr);
    }
    EXPECT_EQ(montrees, std::vector<TLecture*>{&vu});
}

TEST_F(ActivitesTest, ShiftingTheSelectionAddsOnePendingShiftOverIt) {
    Edition(2);
    TLecture& carte = Lecture("CF", true);
    Onglet();
    Choisit(carte);
    std::unique_ptr<QMenu> menu = forme->Activites().MenuLecture();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> entrees;
    for (QAction* action : menu->actions())
        entrees.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    EXPECT_EQ(entrees, (std::vector<std::string>{"&Décaler la sélection", "&Modifier un décalage", "-", "&Supprimer la source"}));

    const std::vector<TEventActivite*> activites = Activites();
    // Activities 1 and 2 are selected below, so at least three keep the selection clear of the
    // first one and make its start differ from the start of the list.
    ASSERT_GE(activites.size(), 3u);
    for (int i : {1, 2})
        forme->GetSelectionSource().Add(activites[i]);
    // Starts at -1 so that a dialog never shown is told apart from one shown with no pending
    // shift.
    int ajouts = -1;
    SetMontreDialogueActivites([&](QDialog& dialogue) {
        auto& premodify = dynamic_cast<TFormPreModify&>(dialogue);
        ajouts = premodify.BoldListHandle1().Count();
        EXPECT_EQ(premodify.Lecture(), &carte);
        // One shift covers the whole selection, from the start of activity 1 to the end of
        // activity 2, rather than one shift for each activity.
        EXPECT_DOUBLE_EQ(premodify.DernierAjout()->GetStartDateGMT(), activites[1]->GetstartDateGMT());
        EXPECT_DOUBLE_EQ(premodify.DernierAjout()->GetEndDateGMT(), activites[2]->GetendDateGMT());
        return 0;
    });
    // The first entry is the one that shifts the selection; the expectations in the hook run
    // during this call.
    menu->actions().front()->trigger();
    EXPECT_EQ(ajouts, 1);
    // The dialog returned 0 and the shift is still on the reading.
    EXPECT_EQ(carte.GetrPreModifyActivity().Count(), 1);
}

TEST_F(ActivitesTest, DeletingASourceAsksThenMergesWhatIsLeft) {
    TLecture& carte = Lecture("CF", true);
    carte.SetFileName("C_ALBERT.C1B");
    TLecture& vu = Lecture("TF");
    Onglet();
    // Deleting a source belongs to an edit, so the form is put in edit mode before the button is
    // expected to be enabled.
    forme->BitBtnModifierClick();
    Choisit(carte);
    ASSERT_FALSE(Activites().empty());
    ASSERT_TRUE(Champ<QPushButton>("BitBtnSupprimerSource").isEnabled());

    // The answer is queued before the click because the question is answered while the click is
    // being handled. After a No, the readings and the list of removed ones must be untouched.
    dialogs.Answer(mrNo);
    Champ<QPushButton>("BitBtnSupprimerSource").click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Etes-vous sur de vouloir supprimer cette source ?"});
    EXPECT_EQ(albert->GetrLecture().Count(), 2);
    EXPECT_TRUE(forme->LecturesRetirees().empty());

    dialogs.Answer(mrYes);
    Champ<QPushButton>("BitBtnSupprimerSource").click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Etes-vous sur de vouloir supprimer cette source ?"});
    ASSERT_EQ(albert->GetrLecture().Count(), 1);
    EXPECT_EQ(albert->GetrLecture().First(), &vu);
    // The form's own list has to follow the driver's, not just the model.
    EXPECT_EQ(forme->BoldListHandleLecture().Count(), 1);
    // The form remembers the removed reading by values, file name and source type, which remain
    // readable once the reading has left the driver.
    ASSERT_EQ(forme->LecturesRetirees().size(), 1u);
    EXPECT_EQ(forme->LecturesRetirees()[0].FileName, "C_ALBERT.C1B");
    EXPECT_EQ(forme->LecturesRetirees()[0].SourceType, "CF");
    EXPECT_TRUE(Activites().empty());  // merged again without the card
    EXPECT_EQ(Lien().LiensLectures().GetObject(&vu) != nullptr, true);
}

TEST_F(ActivitesTest, ADiscImageIsReadAsADIEntryAndTheDiscStateRecomputed) {
    Reglages("CP_EtatLectureImagesDisque=1\n");
    // Makes the entry succeed: fenetre adds a reading of type "DI" and makes it the driver's
    // current one.
    fenetre.creeLecture = true;
    Onglet();
    TImageDiskData image("", 0, 0, "", "");
    forme->Activites().SaisieDepuisImageDisque(image);
    ASSERT_EQ(fenetre.saisies.size(), 1u);
    EXPECT_EQ(fenetre.saisies[0].mode, "DI");
    ASSERT_NE(fenetre.saisies[0].image, nullptr);
    EXPECT_EQ(forme->BoldListHandleLecture().Count(), 1);
    // The new reading must also have become the current row of the form's list.
    auto* lue = dynamic_cast<TLecture*>(forme->BoldListHandleLecture().CurrentElement());
    ASSERT_NE(lue, nullptr);
    EXPECT_EQ(lue->GetSourceType(), "DI");

    // The manager closed, the state follows the disc reading.
    SetMontreDialogueActivites([](QDialog&) { return 0; });
    albert->SetidOption7(1);
    // Cleared first, so that the 1 expected below can only come from the recomputation after the
    // image manager closes.
    albert->SetEtatLectureImagesDisque(0);
    forme->Activites().BitBtnImagesDisqueClick();
    EXPECT_EQ(albert->GetEtatLectureImagesDisque(), 1);
}

TEST_F(ActivitesTest, TheActivityExportWritesADiscTableNamedAfterItsTimes) {
    TLecture& carte = Lecture("CF", true);
    Onglet();
    Choisit(carte);
    const std::vector<TEventActivite*> activites = Activites();
    // Activities 1 to 3 are exported, which needs four; leaving out the first shows that the table
    // follows the list it is given and not the whole reading.
    ASSERT_GE(activites.size(), 4u);
    TEventList liste(false);
    for (int i : {1, 2, 3})
        liste.Add(activites[i]);
    forme->Activites().ExporteActivites(liste);
    std::vector<fs::path> tables;
    // The table's name depends on its content, so it is found by extension; exactly one may be in
    // the working folder.
    for (const fs::directory_entry& entree : fs::directory_iterator(GetRepertoireTravail()))
        if (entree.path().extension() == ".DBF")
            tables.push_back(entree.path());
    ASSERT_EQ(tables.size(), 1u);
    // Formats the time of day as in the file name, allowing half a second for rounding in the
    // date's fraction. A time stored as 08:29:59.9 gives 08-30. One at 23:59:59.9 counts as the
    // next day, leaving a difference of -0.1 second, which the added half second lifts to 00-00.
    const auto hhnn = [](TDateTime date) {
        const int minutes = static_cast<int>(std::floor((date - std::floor(date + 0.5 / 86400)) * 1440 + 0.5 / 60));
        char texte[8];
        std::snprintf(texte, sizeof texte, "%02d-%02d", minutes / 60, minutes % 60);
        return std::string(texte);
    };
    const std::string nom = tables[0].filename().string();
    // Two times of five characters and the three of " a " make 13: the start of the first exported
    // activity and the end of the last.
    EXPECT_EQ(nom.substr(0, 13), hhnn(activites[1]->GetstartDateLocal()) + " a " + hhnn(activites[3]->GetendDateLocal()));
    EXPECT_NE(nom.find(" - C="), std::string::npos) << nom;
    std::vector<TPeriodeDisque> periodes = LoadActivitesDBF(tables[0].string());
    // The reader adds the gaps and the time outside the disc.
    std::erase_if(periodes, [](const TPeriodeDisque& p) { return p.TypeActivite == '-' || p.TypeActivite == '_'; });
    ASSERT_EQ(periodes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The export began at activity 1, so period i of the table corresponds to activity i + 1.
        const TEventActivite& activite = *activites[i + 1];
        // The letters a disc table uses: C for driving, 4 for rest, T for work, D for availability
        // and X for whatever else the activity may be.
        const char attendue = activite.GetTypeActivite() == atConduite ? 'C'
                              : activite.GetTypeActivite() == atRepos  ? '4'
                              : activite.GetTypeActivite() == atTravail ? 'T'
                              : activite.GetTypeActivite() == atDispo   ? 'D'
                                                                         : 'X';
        EXPECT_EQ(periodes[i].TypeActivite, attendue) << i;
        // The table counts minutes since midnight while hhnn takes a fraction of a day: 510 / 1440
        // gives 08-30. Comparing texts ignores the seconds the table does not hold.
        EXPECT_EQ(hhnn(periodes[i].Debut / 1440.0), hhnn(activite.GetstartDateLocal())) << i;
        EXPECT_EQ(periodes[i].Km, activite.GetKms()) << i;
    }
}

}  // namespace
}  // namespace karvelon::test_ActivitesConducteur
