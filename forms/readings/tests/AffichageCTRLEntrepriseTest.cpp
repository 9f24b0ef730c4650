// The display of one reading: which parts show for which holder, where the windows stand, how
// the pages follow each other, that nothing changes the reading, and what its lists print.
#include <gtest/gtest.h>

#include <QtWidgets/QTabWidget>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include "display/charts/tests/ChartFixture.h"
#include "display/testing/GuiTest.h"
#include "forms/readings/tests/LecturesFixture.h"
#include "forms/readings/tests/ServicesRapportsFake.h"
#include "display/charts/uActiviteJour.h"
#include "display/charts/uActiviteMois.h"
#include "display/charts/uActiviteSemaine.h"
#include "display/charts/zemBlockGraph.h"
#include "display/panels/uZemIdentCaract1B.h"
#include "display/panels/uZemListes1B.h"
#include "display/panels/uZemModifActivite.h"
#include "display/panels/zemActivitePanels.h"
#include "forms/readings/uFormAffichageCTRLEntreprise.h"
#include "tacho/model/zemDates.h"

namespace karvelon::test_AffichageCTRLEntreprise {
namespace {

// Holds one reading and the form that shows it. A test calls Affiche first, since the accessors
// look their widgets up in the current form; calling it again replaces both, so one test can
// compare several holders.
class AffichageTest : public testing::GuiTest {
protected:
    // The form gets its reading before it is shown, at a fixed size so that the layout and the
    // kept images do not depend on the screen's default.
    void Affiche(std::unique_ptr<TzemLecture> l, bool archive = false) {
        lecture = std::move(l);
        forme = std::make_unique<TFormAffichageCTRLEntreprise>();
        forme->resize(1200, 800);
        forme->SetLecture(*lecture, localizer, archive);
        ShowActive(*forme);
        KeepImageOnFailure(*forme, "failure");
    }
    // Looks a child up by object name and type. A miss is recorded with the name and null is
    // returned, because a fatal assertion cannot be used in a function that returns a value.
    template <class T = QWidget>
    T* Enfant(const char* nom) {
        T* enfant = forme->findChild<T*>(nom);
        EXPECT_NE(enfant, nullptr) << nom;
        return enfant;
    }
    QTabWidget& Pages() { return *Enfant<QTabWidget>("PageControl1"); }
    // A hidden tab keeps its place in the tab widget, so indexOf still finds the page and only
    // isTabVisible tells whether it shows.
    bool PageVisible(const char* page) { return Pages().isTabVisible(Pages().indexOf(Enfant(page))); }
    QString Titre(const char* page) { return Pages().tabText(Pages().indexOf(Enfant(page))); }
    // The pending events are handled here so that the page is laid out before a test clicks on it
    // or takes its image.
    void Montre(const char* page) {
        Pages().setCurrentWidget(Enfant(page));
        ProcessEvents();
    }
    TzemIdentCaract1B& Ident() { return *Enfant<TzemIdentCaract1B>("zemIdentCaract1B1"); }
    TzemListes1B& Listes() { return *Enfant<TzemListes1B>("zemListes1B1"); }
    TActiviteMois& Mois() { return *Enfant<TActiviteMois>("ActiviteMois1"); }
    // 1 gives the first editor, any other number the second.
    TzemModifActivite& Editeur(int n) { return *Enfant<TzemModifActivite>(n == 1 ? "zemModifActivite1" : "zemModifActivite2"); }

    DateSettingsGuard dates;
    std::unique_ptr<TzemLecture> lecture;  // outlives the form
    std::unique_ptr<TFormAffichageCTRLEntreprise> forme;
};

TEST_F(AffichageTest, ActivityPagesShowForDriversAndVehiclesOnly) {
    struct Cas {
        const char* nom;
        // A function rather than a reading, so that each file is read only when its case runs.
        std::function<std::unique_ptr<TzemLecture>()> lit;
        bool activites;
        TAffichageIdentCaract1B ident;
        TAffichageListe listes;
    };
    // The driver card and the vehicle unit have activities and get every part; the company and
    // control cards keep only the characteristics and the plain list.
    for (const Cas& c : {Cas{"conducteur", [] { return testing::LitCarte(testing::CardKind::Driver); }, true, aicAll, alAll},
                         Cas{"vehicule", [] { return testing::LitVu(); }, true, aicAll, alAll},
                         Cas{"entreprise", [] { return testing::LitCarte(testing::CardKind::Company); }, false, aicCaract, alList},
                         Cas{"controleur", [] { return testing::LitCarte(testing::CardKind::Control); }, false, aicCaract, alList}}) {
        SCOPED_TRACE(c.nom);
        Affiche(c.lit());
        // The three activity pages show or hide together, while the information and list pages
        // stay for every holder.
        for (const char* page : {"TabSheetMois", "TabSheetSemaine", "TabSheetJour"})
            EXPECT_EQ(PageVisible(page), c.activites);
        EXPECT_TRUE(PageVisible("TabSheetInformation"));
        EXPECT_TRUE(PageVisible("TabSheetListes"));
        EXPECT_EQ(Ident().AffichageIdentCaract1B(), c.ident);
        EXPECT_EQ(Listes().AffichageListe(), c.listes);
    }
}

// Opens a card and then a vehicle unit, so that the caption, the slot filter and the minimum
// height are each seen with both of their values.
TEST_F(AffichageTest, AVehicleReadingShowsItsTachographAndFiltersBySlot) {
    Affiche(testing::LitCarte(testing::CardKind::Driver));
    EXPECT_EQ(Titre("TabSheetInformation"), "Information carte");
    EXPECT_FALSE(forme->zemEventBase1().FiltrageSlot);
    EXPECT_EQ(Ident().minimumHeight(), 255);

    Affiche(testing::LitVu());
    EXPECT_EQ(Titre("TabSheetInformation"), "Information tachygraphe");
    EXPECT_TRUE(forme->zemEventBase1().FiltrageSlot);
    EXPECT_TRUE(forme->zemEventBase1Brutes().FiltrageSlot);
    EXPECT_TRUE(forme->zemEventBase1Brutes().DonneesBrutes);
    EXPECT_EQ(forme->zemEventBase2().IndexEventsSelected, 1);
    EXPECT_EQ(Ident().minimumHeight(), 300);
    EXPECT_EQ(Listes().minimumHeight(), 150);
    for (const char* page : {"TabSheetInformation", "TabSheetMois", "TabSheetSemaine", "TabSheetJour", "TabSheetListes"}) {
        Montre(page);
        KeepImage(*forme, page);
    }
    // The day view shows both slots of the vehicle.
    EXPECT_NE(Enfant<TActiviteJour>("ActiviteJour1")->ActiviteJourInterne2(), nullptr);
}

// All views must start on the same day, the date part of the last activity's end: a TDateTime
// counts days and keeps the time as a fraction, which floor removes.
TEST_F(AffichageTest, WindowsStandOnTheDayOfTheLastActivityEnd) {
    Affiche(testing::LitCarte(testing::CardKind::Driver));
    // The card's last rest ends at midnight on 30 November.
    const TDateTime jour = std::floor(lecture->GetactivityEndDateLocal());
    // The end is read in local time, so either date is accepted; the checks below then use the day
    // found instead of a fixed one.
    ASSERT_GE(jour, EncodeDate(2006, 11, 30));
    ASSERT_LE(jour, EncodeDate(2006, 12, 1));
    EXPECT_EQ(Mois().GetPosition(), jour);
    EXPECT_EQ(forme->zemPlageSemaine().GetPositionAffectee(), jour);
    EXPECT_EQ(forme->zemPlageJour().GetPositionAffectee(), jour);
    EXPECT_EQ(forme->zemPlageJour().GetDebut(), jour);
    // Bounded to the reading's days, so the scroll bars take thumb drops.
    EXPECT_FALSE(forme->zemPlageSemaine().IsSansLimites());
    EXPECT_EQ(forme->zemPlageJour().GetPositionMin(), EncodeDate(2006, 11, 28));
    // Both lists end on their last row.
    const TzemReadingGrid& evenements = Listes().EventFaultGrid();
    ASSERT_GT(evenements.RowCount(), 0);
    // Rows count from 0, so the last of 5 rows is row 4. The assertion before it excludes an empty
    // list, where the expected row would be -1.
    EXPECT_EQ(evenements.currentIndex().row(), evenements.RowCount() - 1);
    const TzemReadingGrid& liste = Listes().ListGrid();
    ASSERT_GT(liste.RowCount(), 0);
    EXPECT_EQ(liste.currentIndex().row(), liste.RowCount() - 1);
}

TEST_F(AffichageTest, AClickOnADayOfTheMonthMovesTheWeekAndTheDay) {
    Affiche(testing::LitCarte(testing::CardKind::Driver));
    Montre("TabSheetMois");
    TActiviteMois& mois = Mois();
    // Cells are numbered in days from the first one the grid shows: if that were 30 October, 28
    // November would be cell 29.
    const int cellule = static_cast<int>(EncodeDate(2006, 11, 28) - mois.CalqueJour(0).Debut());
    // Proves that the computed cell is the wanted day before it is clicked; otherwise a wrong
    // index would look like a fault of the form.
    ASSERT_EQ(mois.Case(cellule).Titre(), "28/11");
    testing::CliqueSur(mois.Case(cellule), mois.Case(cellule).rect().center());
    EXPECT_EQ(forme->zemPlageSemaine().GetPositionAffectee(), EncodeDate(2006, 11, 28));
    EXPECT_EQ(forme->zemPlageJour().GetPositionAffectee(), EncodeDate(2006, 11, 28));
    // The tabs carry the period labels of their windows, so the captions must have followed the
    // click too.
    EXPECT_EQ(Titre("TabSheetJour").toStdString(), forme->zemPlageJour().GetLibellePeriode());
    EXPECT_EQ(Titre("TabSheetSemaine").toStdString(), forme->zemPlageSemaine().GetLibellePeriode());
    EXPECT_EQ(mois.GetPosition(), Mois().GetPosition());
}

TEST_F(AffichageTest, AWeekMovedIntoAnotherMonthTakesTheMonthViewWithIt) {
    // The transfer's last rest runs to the download on 1 December.
    Affiche(testing::LitVu());
    // The view has to start in December, or the move to 29 November would change no month and
    // prove nothing.
    ASSERT_EQ(Mois().GetPosition(), EncodeDate(2006, 12, 1));
    forme->zemPlageSemaine().SetPositionAffectee(EncodeDate(2006, 11, 29));
    // Compares months, not days: the view may stand on any day of November.
    EXPECT_EQ(MoisIndex(Mois().GetPosition()), MoisIndex(EncodeDate(2006, 11, 1)));
    EXPECT_EQ(Titre("TabSheetMois").toStdString(), Mois().GetLibellePeriode());
}

// Compares a text dump of the reading's events taken before the first click with one taken after
// the last, so a change made by any view or editor shows up, whichever widget caused it.
TEST_F(AffichageTest, ClicksOnEveryViewAndEditorLeaveTheReadingAsItWas) {
    // The plus sign turns each lambda into a plain function pointer; two lambdas have different
    // types and could not share one list.
    for (auto lit : {+[] { return testing::LitCarte(testing::CardKind::Driver); }, +[] { return testing::LitVu(); }}) {
        Affiche(lit());
        const std::string avant = testing::DumpEvents(lecture->Getevents());
        EXPECT_TRUE(Enfant<TActiviteSemaine>("ActiviteSemaine1")->GetReadOnly());
        EXPECT_TRUE(Enfant<TActiviteJour>("ActiviteJour1")->GetReadOnly());
        EXPECT_TRUE(Enfant<TzemBlockGraph>("zemBlockGraph1")->GetReadOnly());
        EXPECT_TRUE(Editeur(1).ReadOnly());
        EXPECT_TRUE(Editeur(2).ReadOnly());
        EXPECT_FALSE(Editeur(1).AffichageEstimationKilometrage());
        for (const char* page : {"TabSheetSemaine", "TabSheetJour"}) {
            Montre(page);
            // A click may rebuild a view's parts: those already gone are skipped.
            std::vector<QPointer<QWidget>> vues;
            for (QWidget* vue : Enfant(page)->findChildren<QWidget*>())
                vues.emplace_back(vue);
            // The list was taken before the first click, so widgets created by a click are not
            // visited. Hidden widgets and those under 4 pixels wide or high are skipped as well,
            // having no useful place to click.
            for (QWidget* vue : vues) {
                if (vue == nullptr || !vue->isVisible() || vue->width() < 4 || vue->height() < 4)
                    continue;
                const QPoint centre = vue->rect().center();
                testing::CliqueSur(*vue, centre);
                QTest::mouseDClick(vue, Qt::LeftButton, Qt::NoModifier, centre);
            }
            // The activity types of both editors.
            for (TzemModifActivite* editeur : {&Editeur(1), &Editeur(2)})
                for (TActiviteType type : {atConduite, atTravail, atDispo, atRepos})
                    editeur->Types().Bouton(type).click();
        }
        // Lets queued work run before the comparison, so a change that a click only posted is
        // caught as well.
        ProcessEvents();
        EXPECT_EQ(testing::DumpEvents(lecture->Getevents()), avant);
        TakeMessages();
    }
}

TEST_F(AffichageTest, ListsPrintTheirRowsWithTheArchiveFlagAndThePendingTitle) {
    // Collects the print requests in its list, so the test can check what would be printed without
    // producing a report.
    testing::TServicesRapportsFake services;
    Affiche(testing::LitCarte(testing::CardKind::Driver), true);
    TzemListes1B& listes = Listes();
    listes.UpperPart().PrintButton().click();
    // Set after the first print, so the requests must come out as holder's name, pending title,
    // holder's name again.
    services.titreEnAttente = "Titre en attente";
    listes.LowerPart().PrintButton().click();
    listes.LowerPart().PrintButton().click();
    // Three clicks make three requests; the test stops here otherwise, as the entries are read by
    // index below.
    ASSERT_EQ(services.listes.size(), 3u);
    const testing::TListeDemandee& evenements = services.listes[0];
    EXPECT_TRUE(evenements.evenements);
    EXPECT_EQ(evenements.titre, "DUPONT JEAN");
    // The request must carry as many rows as the grid shows, and its first line must be the first
    // cell of the TXT1 column.
    EXPECT_EQ(evenements.lignes, static_cast<std::size_t>(listes.EventFaultGrid().RowCount()));
    EXPECT_EQ(evenements.premiereLigne, listes.EventFaultGrid().CellText(0, "TXT1").toStdString());
    EXPECT_TRUE(evenements.avecEntete);
    EXPECT_EQ(evenements.proprietaire, tpConducteur);
    EXPECT_FALSE(services.listes[1].evenements);
    EXPECT_EQ(services.listes[1].titre, "Titre en attente");
    EXPECT_EQ(services.listes[1].lignes, static_cast<std::size_t>(listes.ListGrid().RowCount()));
    // The pending title serves once.
    EXPECT_EQ(services.titreEnAttente, "");
    EXPECT_EQ(services.listes[2].titre, "DUPONT JEAN");
}

TEST_F(AffichageTest, NothingIsPrintedBeforeAReadingIsSet) {
    testing::TServicesRapportsFake services;
    // Built directly and never given a reading: both print buttons must accept a click and request
    // nothing.
    TFormAffichageCTRLEntreprise vide;
    auto& listes = *vide.findChild<TzemListes1B*>("zemListes1B1");
    listes.UpperPart().PrintButton().click();
    listes.LowerPart().PrintButton().click();
    EXPECT_TRUE(services.listes.empty());
}

}  // namespace
}  // namespace karvelon::test_AffichageCTRLEntreprise
