// The "Graphiques" page over a driver holding a generated card (20 November to 5 December 2006),
// through the real link.
#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>
#include <QtGui/QImage>

#include <filesystem>

#include "display/charts/uActiviteJour.h"
#include "display/charts/uActiviteMois.h"
#include "display/charts/uActiviteSemaine.h"
#include "display/charts/zemBlockGraph.h"
#include "display/charts/zemParamsBlockGraph.h"
#include "display/controls/zemSpeedDateTimes.h"
#include "display/panels/uZemModifActivite.h"
#include "display/panels/zemActivitePanels.h"
#include "display/charts/zemCalquesEventVitesse.h"
#include "display/charts/zemConteneurs.h"
#include "forms/common/uFormCalqueInfraction.h"
#include "forms/common/uFormZoomVitesse.h"
#include "forms/common/uFormesCommunes.h"
#include "forms/driver/core/uReglesGraphiques.h"
#include "forms/driver/uFormModifActiviteList.h"
#include "shell/forms/uExecuteurModal.h"

#include "forms/driver/tests/ConducteurFixture.h"
#include "model/reference/uPosteSession.h"
#include "forms/driver/uOngletGraphiques.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_GraphiquesConducteur {
namespace {

// The main window as far as the page asks: the command line's user.
class FenetreTest : public IFenetrePrincipale {
public:
    // The last of the three values, "agent 12", is the one that reappears in the recorded
    // modifications and in the comment blocks.
    TUtilisateurSET Utilisateur() const override { return {0, "DURAND", "agent 12"}; }
};

// The typical card with one more day before (from 20 November) and after (to 5 December).
std::string CarteGeneree() {
    // Builds the card in three steps: earlier days in front of the typical ones, later days
    // behind, then the whole file as Base64 text, the form in which a reading holds its data.
    testing::CardFileContent contenu = testing::TypicalCardContent(testing::CardKind::Driver);
    std::vector<testing::CardDailyRecord>& jours = contenu.activity.days;
    // Taken as a copy before the insertions, which may move the vector's elements and would leave
    // a reference dangling.
    const testing::CardDailyRecord modele = jours.back();
    // Counts down because each day goes in at the front: 27 first, then 26, down to 20, which
    // leaves the days in ascending order. Each copy takes its activities from the current first
    // day; only the date and the counter differ.
    for (int jour = 27; jour >= 20; --jour) {
        testing::CardDailyRecord avant = jours.front();
        avant.date = EncodeDate(2006, 11, jour);
        avant.presenceCounter = static_cast<std::uint16_t>(jour);
        jours.insert(jours.begin(), avant);
    }
    for (int jour = 1; jour <= 5; ++jour) {
        testing::CardDailyRecord apres = modele;
        apres.date = EncodeDate(2006, 12, jour);
        // The December counters run from 101 to 105, above the 20 to 27 given to the added
        // November days.
        apres.presenceCounter = static_cast<std::uint16_t>(100 + jour);
        jours.push_back(apres);
    }
    const std::vector<std::uint8_t> octets = testing::MakeCardFile(contenu).Build();
    return EncodeBase64(std::span<const std::uint8_t>(octets));
}

// Every test starts with ALBERT holding the generated card. The window and the import object are
// members registered by pointer, so they must be withdrawn before they are destroyed.
class GraphiquesTest : public testing::ConducteurTest {
protected:
    GraphiquesTest() {
        SetFenetrePrincipale(&fenetre);
        SetImportControle(&import);  // its analyser loads the readings
        // With local time off, the card's UTC times are also the times shown, and the tests can
        // use one set of hours.
        GetDateSettings().EnableLocalTime = false;
        albert = &Avec("ALBERT", Lecture());
    }
    // The form goes first, while the window and the import object it may still ask are registered;
    // then the pointers to these members are withdrawn.
    ~GraphiquesTest() override {
        forme.reset();
        SetDemandeCommentaireModifications({});
        SetImportControle(nullptr);
        SetFenetrePrincipale(nullptr);
    }

    // The card is generated once per run and shared, since each test needs it at least once.
    static const std::string& Lecture() {
        static const std::string donnees = CarteGeneree();
        return donnees;
    }
    // Adds a driver with one card reading. The nationality is set because edition 0 refuses to
    // validate a driver without one.
    TConducteur& Avec(const std::string& nom, const std::string& donnees) {
        TConducteur& conducteur = Conducteur(nom);
        conducteur.SetNationalite("Francaise");
        TLecture& lecture = conducteur.GetrLecture().AddNew();
        lecture.SetSourceType("CC");
        lecture.SetDataBinary(donnees);
        lecture.SetactivityStartDate(EncodeDate(2006, 11, 20));
        // The reading claims to run to 31 December although the last generated day is the 5th.
        lecture.SetactivityEndDate(EncodeDate(2006, 12, 31));
        return conducteur;
    }
    // The form on "Graphiques" and that sub-page.
    TOngletGraphiques& Graphiques(int sousPage) {
        // An open form is reused and only its pages change, so a test that needs a newly built one
        // resets forme first. The returned page belongs to the form and dies with it.
        if (!forme)
            Forme();
        forme->PageControl().setCurrentIndex(pgGraphiques);
        forme->PageControlGraphiques().setCurrentIndex(sousPage);
        ProcessEvents();
        return forme->Graphiques();
    }
    // The cast to a reference throws when the link is of another type, so a wrong link fails the
    // test at once.
    TLinkZemBold& Lien(TControlable& controlable) { return dynamic_cast<TLinkZemBold&>(controlable.GetLink()); }
    // The activity of the driver's slot 0 that starts then (UTC).
    TEventActivite* Activite(TDateTime debut) {
        // Goes through slot 0 and compares start times with SameDateTime, not with exact equality
        // of the floating values. Null means that no activity starts then.
        TEventList& liste = Lien(*albert).LectureManager().GetEventList(0);
        for (int i = 0; i < liste.GetCount(); ++i)
            if (auto* activite = dynamic_cast<TEventActivite*>(liste.GetItem(i));
                activite != nullptr && SameDateTime(activite->GetstartDateGMT(), debut))
                return activite;
        return nullptr;
    }
    std::string TitreSousPage(int index) const { return forme->PageControlGraphiques().tabText(index).toStdString(); }

    DateSettingsGuard dates;
    FenetreTest fenetre;
    TImportControle import;
    TConducteur* albert = nullptr;
};

const TDateTime k22Novembre = EncodeDate(2006, 11, 22);

TEST_F(GraphiquesTest, AMonthClickMovesTheWeekAndDayChartsToThatDayAndStoresIt) {
    TOngletGraphiques& graphiques = Graphiques(spMois);
    // The charts open on December, the later of the card's two months; only the months are
    // compared, not the days.
    EXPECT_EQ(MoisIndex(graphiques.ActiviteMois().GetPosition()), MoisIndex(EncodeDate(2006, 12, 1)));
    EXPECT_NE(TitreSousPage(spMois), "Mois : ???");
    graphiques.ActiviteMois().SetPosition(EncodeDate(2006, 11, 1));
    // Moving the month chart by itself leaves the week window in December, so the move seen below
    // can only come from the click.
    ASSERT_EQ(MoisIndex(forme->PlageSemaine().GetPositionAffectee()), MoisIndex(EncodeDate(2006, 12, 1)));

    // The cell number is the count of days from the first day of the chart's range; both dates are
    // at midnight, so the difference is whole.
    const int cellule = static_cast<int>(k22Novembre - graphiques.ActiviteMois().Plage().GetDebut());
    // The click falls at noon, the day plus 0.5; the windows and the control must still receive
    // the day itself, at midnight.
    graphiques.ActiviteMois().Case(cellule).DispatchClick(k22Novembre + 0.5);
    EXPECT_EQ(forme->PlageSemaine().GetPositionAffectee(), k22Novembre);
    EXPECT_TRUE(forme->PlageSemaine().GetCorrectionPosition());
    EXPECT_EQ(forme->PlageJour().GetPositionAffectee(), k22Novembre);
    EXPECT_EQ(controle->GetVisu_DateAffichage(), k22Novembre);
    EXPECT_EQ(graphiques.EditDate().text().toStdString(), "22/11/2006");
    EXPECT_EQ(MoisIndex(graphiques.ActiviteMois().GetPosition()), MoisIndex(k22Novembre));
    // A single click moves the other charts without leaving the month page.
    EXPECT_EQ(forme->PageControlGraphiques().currentIndex(), spMois);
    EXPECT_EQ(TitreSousPage(spJour), forme->PlageJour().GetLibellePeriode());

    // A double click shows the week first.
    graphiques.ActiviteMois().Case(cellule).DispatchDblClick(k22Novembre + 0.5);
    EXPECT_EQ(forme->PageControlGraphiques().currentIndex(), spSemaine);
    EXPECT_EQ(controle->GetVisu_OngletActivite(), spSemaine);
}

// Without a driver the windows have no period and the titles keep their question marks; with one,
// each title is the label of its own window.
TEST_F(GraphiquesTest, TheSubPagesAreUntitledUntilTheirWindowShowsAPeriod) {
    albert->Delete();
    Forme();
    EXPECT_EQ(TitreSousPage(spMois), "Mois : ???");
    EXPECT_EQ(TitreSousPage(spSemaine), "Semaine : ???");
    EXPECT_EQ(TitreSousPage(spJour), "Jour : ???");
    // The old driver is gone, so the member is pointed at the new one before the helpers use it
    // again.
    albert = &Avec("ALBERT", Lecture());
    // Graphiques() would reuse the form opened without a driver, so it is dropped to get a fresh
    // opening.
    forme.reset();
    Graphiques(spSemaine);
    EXPECT_EQ(TitreSousPage(spMois), forme->Graphiques().ActiviteMois().Plage().GetLibellePeriode());
    EXPECT_EQ(TitreSousPage(spSemaine), forme->PlageSemaine().GetLibellePeriode());
    EXPECT_EQ(TitreSousPage(spJour), forme->PlageJour().GetLibellePeriode());
}

// The month chart follows the week by month only. From the week of 20 November to that of the 27th
// it keeps its own position, the 25th; the next page leads to 4 December and takes it along.
TEST_F(GraphiquesTest, TheWeekWindowMovesTheMonthChartOnlyIntoAnotherMonth) {
    TOngletGraphiques& graphiques = Graphiques(spSemaine);
    TzemPlage& semaine = forme->PlageSemaine();
    semaine.SetPositionAffectee(EncodeDate(2006, 11, 20));
    ASSERT_EQ(MoisIndex(graphiques.ActiviteMois().GetPosition()), MoisIndex(k22Novembre));
    graphiques.ActiviteMois().SetPosition(EncodeDate(2006, 11, 25));
    semaine.SetPositionAffectee(EncodeDate(2006, 11, 27));
    EXPECT_EQ(graphiques.ActiviteMois().GetPosition(), EncodeDate(2006, 11, 25));  // within the month
    EXPECT_EQ(TitreSousPage(spSemaine), semaine.GetLibellePeriode());
    // One page is one week: 27 November plus 7 days is 4 December.
    EXPECT_TRUE(forme->PageFenetreGraphique(1));  // Page Down
    EXPECT_EQ(semaine.GetPositionAffectee(), EncodeDate(2006, 12, 4));
    EXPECT_EQ(MoisIndex(graphiques.ActiviteMois().GetPosition()), MoisIndex(EncodeDate(2006, 12, 4)));
    EXPECT_TRUE(forme->PageFenetreGraphique(-1));
    EXPECT_EQ(semaine.GetPositionAffectee(), EncodeDate(2006, 11, 27));
    forme->PageControl().setCurrentIndex(pgIdentite);
    // Off the charts page the call returns false, which tells the caller that no window was moved.
    EXPECT_FALSE(forme->PageFenetreGraphique(1));
}

TEST_F(GraphiquesTest, AWeekDoubleClickShowsTheDayAndTheNavigatorCentresTheZoom) {
    TOngletGraphiques& graphiques = Graphiques(spSemaine);
    forme->PlageSemaine().SetPositionAffectee(EncodeDate(2006, 11, 20));
    graphiques.ActiviteSemaine().Ligne(2).DispatchDblClick(k22Novembre + 0.25);
    EXPECT_EQ(forme->PageControlGraphiques().currentIndex(), spJour);
    EXPECT_EQ(forme->PlageJour().GetPositionAffectee(), k22Novembre);
    EXPECT_EQ(controle->GetVisu_DateAffichage(), k22Novembre);

    const TDateTime date = EncodeDate(2006, 11, 29);
    // The signal is raised as if the user had picked a day in the navigator: the zoom, day and
    // week windows and the date stored in the control must all follow.
    emit graphiques.Navigateur().DateChange(date);
    EXPECT_DOUBLE_EQ(forme->PlageZoom().GetPositionAffecteeCentre(), date);
    EXPECT_EQ(forme->PlageJour().GetPositionAffectee(), date);
    EXPECT_EQ(forme->PlageSemaine().GetPositionAffectee(), date);
    EXPECT_EQ(controle->GetVisu_DateAffichage(), date);

    // The mouse over the day chart centres the zoom, except in the middle of a modification.
    graphiques.ActiviteJour().OnMouseMove(graphiques.ActiviteJour().ActiviteJourInterne1()->CalqueActivite(), date + 0.5);
    EXPECT_DOUBLE_EQ(forme->PlageZoom().GetPositionAffecteeCentre(), date + 0.5);
}

// The driver stores 2 for a ticked box and 1 for a cleared one. The seven days change together:
// the rest layer appears and the top margin grows from 9 to 25 to make room.
TEST_F(GraphiquesTest, TheDailyRestBoxShowsTheLayersStoresTheChoiceAndSetsTheMargins) {
    TOngletGraphiques& graphiques = Graphiques(spSemaine);
    for (const bool coche : {true, false}) {
        SCOPED_TRACE(coche);
        graphiques.CaseRepos().setChecked(coche);
        EXPECT_EQ(albert->GetCaseCocherRepos24H(), coche ? 2 : 1);
        for (int jour = 0; jour < TActiviteSemaine::kJours; ++jour) {
            EXPECT_EQ(graphiques.ActiviteSemaine().CalqueReposJ(jour).GetVisible(), coche) << jour;
            EXPECT_EQ(graphiques.ActiviteSemaine().Ligne(jour).Marge().Haut, coche ? 25 : 9) << jour;
        }
    }
}

// Opening the form keeps the current driver's stored choice; the week page shows it.
TEST_F(GraphiquesTest, TheDailyRestBoxComesFromTheStoredChoiceWhichOpeningTheFormKeeps) {
    // One case holds the driver's stored choice, the setting's default, the choice expected after
    // opening and the expected state of the box.
    struct Cas {
        int stocke;
        bool parDefaut;
        int attendu;
        bool coche;
    };
    // Only 0, no choice yet, takes the default: it becomes 2 with the setting on and 1 with it
    // off. A stored 1 or 2 stays even where the setting says the opposite.
    for (const Cas& cas : {Cas{2, false, 2, true}, Cas{0, true, 2, true}, Cas{0, false, 1, false}, Cas{1, true, 1, false}}) {
        SCOPED_TRACE(std::to_string(cas.stocke) + (cas.parDefaut ? " coché par défaut" : ""));
        Reglages(cas.parDefaut ? "CP_CaseRepos24HCocheeParDefaut=1\n" : "CP_CaseRepos24HCocheeParDefaut=0\n");
        albert->SetCaseCocherRepos24H(cas.stocke);
        GestionGlobal().SetConducteurCourant(albert);
        // Graphiques() keeps an open form, so the last turn's form is dropped to make this opening
        // read the new setting and choice.
        forme.reset();
        TOngletGraphiques& graphiques = Graphiques(spSemaine);
        EXPECT_EQ(albert->GetCaseCocherRepos24H(), cas.attendu);
        EXPECT_EQ(graphiques.CaseRepos().isChecked(), cas.coche);
        EXPECT_EQ(graphiques.ActiviteSemaine().CalqueReposJ(0).GetVisible(), cas.coche);
    }
}

// Above the day chart the settings strip is 95 pixels narrower than its panel, at any size of the
// form.
TEST_F(GraphiquesTest, TheSettingsStripFollowsThePanelWidthLessItsMargin) {
    TOngletGraphiques& graphiques = Graphiques(spJour);
    QWidget& panneau = Champ<QWidget>("ZemPanel641");
    TzemParamsBlockGraph& params = graphiques.ParamsBlockGraph();
    // Remembers the last width, so that the 1400 pixel turn must give a wider strip than the 1000
    // pixel one.
    int avant = 0;
    for (const int largeur : {1000, 1400}) {
        SCOPED_TRACE(largeur);
        forme->resize(largeur, 700);
        ProcessEvents();
        ASSERT_TRUE(params.isVisible());
        EXPECT_EQ(params.width(), panneau.width() - 95);
        EXPECT_GT(params.width(), avant);
        avant = params.width();
    }
}

TEST_F(GraphiquesTest, TheDayChartTakesThreeQuartersOfItsPageWhateverTheFormsWidth) {
    TOngletGraphiques& graphiques = Graphiques(spJour);
    QWidget& panneau = Champ<QWidget>("ZemPanel641");
    for (const int largeur : {800, 1000, 1600}) {
        SCOPED_TRACE(largeur);
        forme->resize(largeur, 700);
        ProcessEvents();
        const int jour = graphiques.ActiviteJour().width();
        // Written as a product to stay in whole numbers: in a panel 1000 pixels wide the day chart
        // must take at least 600.
        EXPECT_GE(jour * 10, panneau.width() * 6) << jour << " of " << panneau.width();
        EXPECT_GT(jour, graphiques.BlockGraph().width() * 2);
        // right() is the chart's last own pixel, so it may at most touch the left edge of the
        // block graph.
        EXPECT_LE(graphiques.ActiviteJour().geometry().right(), graphiques.BlockGraph().geometry().left());
    }
}

// The list leaves out the company and the current driver and keeps the order of creation. The
// chosen index refers to this list, not to the control's drivers.
TEST_F(GraphiquesTest, TheCoDriverListOffersTheOtherDriversInControlOrder) {
    Conducteur("SOCIETE").SetisEntreprise(true);
    TConducteur& bruno = Avec("BRUNO", Lecture());
    TConducteur& charles = Avec("CHARLES", Lecture());
    TOngletGraphiques& graphiques = Graphiques(spJour);
    ASSERT_EQ(forme->GetConducteur(), albert);
    TzemParamsBlockGraph& params = graphiques.ParamsBlockGraph();
    std::vector<std::string> liste;
    params.OnNeedList(tgCond2, liste);
    EXPECT_EQ(liste, (std::vector<std::string>{"BRUNO Jean", "CHARLES Jean"}));

    // Offering a driver must not load the card; choosing index 1, CHARLES, loads that one only and
    // leaves BRUNO unloaded.
    EXPECT_FALSE(charles.GetisLoaded());
    params.zemParamsGraphsConducteur.Find(tgCond2)->OnListChange(1);
    EXPECT_TRUE(charles.GetisLoaded());
    EXPECT_FALSE(bruno.GetisLoaded());
    EXPECT_EQ(graphiques.BaseConvoyeur().GetlectureManager(), &Lien(charles).LectureManager());
    // Index -1 stands for no co-driver and detaches the graph from the link it was reading.
    params.zemParamsGraphsConducteur.Find(tgCond2)->OnListChange(-1);
    EXPECT_EQ(graphiques.BaseConvoyeur().GetlectureManager(), nullptr);

    // A driver change empties the co-driver graph too.
    params.zemParamsGraphsConducteur.Find(tgCond2)->OnListChange(0);
    forme->BoldListHandle().SetCurrentElement(&bruno);
    EXPECT_EQ(graphiques.BaseConvoyeur().GetlectureManager(), nullptr);
    // Emptied first, so that the result does not depend on whether OnNeedList() clears the vector
    // it fills.
    liste.clear();
    params.OnNeedList(tgCond2, liste);
    EXPECT_EQ(liste, (std::vector<std::string>{"ALBERT Jean", "CHARLES Jean"}));
}

// The reference speed is the last three digits of the stored text: moving the box to 110 turns the
// final 090 into 110 and leaves the rest alone. The control's marker receives the same value.
TEST_F(GraphiquesTest, ASpeedReferenceBecomesTheControlsMarkerAndTheStoredSettings) {
    GetDictionnaire().SetValueString(kCleBlockGraph, "@1O@5ONNO090");
    TPoste& poste = GetPoste(module->Reference());
    poste.SetMarqueurVitesseVitesseModifiee(true);
    poste.SetMarqueurVitesseValeurDefaut(100);
    TOngletGraphiques& graphiques = Graphiques(spJour);
    // The cast to a reference throws if the panel found is not the speed panel.
    auto& vitesse =
        dynamic_cast<TzemParamsGraphPanelVitesse&>(*graphiques.ParamsBlockGraph().zemParamsGraphsConducteur.Find(tgVitesse)->Panneau());
    EXPECT_TRUE(vitesse.IsSelected());
    vitesse.SpinEdit()->setValue(110);
    EXPECT_EQ(controle->GetMarqueurVitesseControle(), 110);
    EXPECT_EQ(GetDictionnaire().GetValueString(kCleBlockGraph, ""), "@1O@5ONNO110");
    // Closing keeps what the strip shows.
    forme->close();
    EXPECT_EQ(GetDictionnaire().GetValueString(kCleBlockGraph, ""), "@1O@5ONNO110");
}

TEST_F(GraphiquesTest, OnlyAnEditLetsTheDayEditorChangeAnActivityWhichTheLinkRecordsWithTheUser) {
    TOngletGraphiques& graphiques = Graphiques(spJour);
    const TDateTime travail = EncodeDateTime(2006, 11, 29, 10, 0);
    emit graphiques.Navigateur().DateChange(EncodeDate(2006, 11, 29));
    TEventActivite* activite = Activite(travail);
    ASSERT_NE(activite, nullptr);
    ASSERT_EQ(activite->GetTypeActivite(), atTravail);
    TLinkZemBold& lien = Lien(*albert);
    QToolButton& conduite = graphiques.ModifActiviteJour().Types().Bouton(atConduite);

    // Selecting is possible in consultation, but the type buttons stay disabled, so the click is
    // ignored and the link records nothing.
    lien.SelectionActivite().Add(activite);
    ProcessEvents();
    EXPECT_TRUE(graphiques.ActiviteJour().GetReadOnly());
    EXPECT_FALSE(conduite.isEnabled());
    conduite.click();
    EXPECT_TRUE(lien.LignesModif().empty());

    forme->BitBtnModifierClick();
    EXPECT_FALSE(graphiques.ActiviteJour().GetReadOnly());
    EXPECT_FALSE(graphiques.ActiviteSemaine().GetReadOnly());
    EXPECT_TRUE(graphiques.BoutonRedecoupage().isVisibleTo(forme.get()));
    // The activity is looked up and selected again after Modifier; the pointer found before the
    // edit is not used any more.
    lien.SelectionActivite().Add(Activite(travail));
    ProcessEvents();
    ASSERT_TRUE(conduite.isEnabled());
    conduite.click();
    // One click leaves one line in the link and one stored modification on the driver, signed with
    // the window's user.
    EXPECT_EQ(lien.LignesModif().size(), 1u);
    ASSERT_EQ(albert->GetrModifActiviteNew().Count(), 1);
    EXPECT_EQ(dynamic_cast<TModifActiviteNew*>(albert->GetrModifActiviteNew().At(0))->GetUtilisateur(), "agent 12");
}

// The infringement page's editor works on the infringement chart's selection: read-only in
// consultation; while editing, its change is recorded by the link.
TEST_F(GraphiquesTest, TheInfringementPagesEditorChangesTheChartsSelectionOnlyWhileEditing) {
    const TDateTime travail = EncodeDateTime(2006, 11, 29, 10, 0);
    TInfraction& infraction = albert->GetrInfraction().AddNew();
    infraction.SetIntitule("saisie");
    // The infringement runs from 8:00 to 12:00, so that the 10:00 activity lies inside the period
    // of its chart.
    infraction.SetDebutLocal(EncodeDateTime(2006, 11, 29, 8, 0));
    infraction.SetFinLocal(EncodeDateTime(2006, 11, 29, 12, 0));
    Forme();
    forme->PageControl().setCurrentIndex(pgInfractions);
    ProcessEvents();
    auto& editeur = Champ<TzemModifActivite>("ModifActiviteInfraction");
    QToolButton& conduite = editeur.Types().Bouton(atConduite);
    // Consultation comes first: its click must leave no line, so the single line counted in the
    // second turn belongs to that turn.
    for (const bool edition : {false, true}) {
        SCOPED_TRACE(edition ? "editing" : "consultation");
        if (edition)
            forme->BitBtnModifierClick();
        EXPECT_EQ(editeur.ReadOnly(), !edition);
        ASSERT_NE(Activite(travail), nullptr);
        // The selection is filled again in each turn with an activity looked up at that moment, as
        // entering the edit comes in between.
        forme->GetSelectionInfraction().Add(Activite(travail));
        ProcessEvents();
        EXPECT_EQ(conduite.isEnabled(), edition);
        conduite.click();
        EXPECT_EQ(Lien(*albert).LignesModif().size(), edition ? 1u : 0u);
    }
}

TEST_F(GraphiquesTest, ValidationAddsTheCommentBlockShowsItAndValidatesTheForm) {
    Reglages("CP_CommentDriverModifications=1\n");
    // Comments are kept as Base64 text, so the earlier one is stored encoded, while the request
    // below must receive it decoded.
    albert->SetCommentModifications(EncodeBase64(std::string("Avant")));
    std::string historique;
    // Takes the place of the comment dialog: it notes the history it is handed and answers with
    // the new text.
    SetDemandeCommentaireModifications([&](QWidget*, const std::string& texte) -> std::optional<std::string> {
        historique = texte;
        return "Pause corrigée";
    });
    Graphiques(spJour);
    forme->BitBtnModifierClick();
    forme->BitBtnValiderOngletClick();
    EXPECT_EQ(historique, "Avant");
    const std::string texte = DecodeCommentaires(albert->GetCommentModifications());
    // The new block goes above the old text, separated by an empty line. What stands before " -
    // agent 12" is not compared, hence the search instead of an equality.
    EXPECT_NE(texte.find(" - agent 12 :\r\nPause corrigée\r\n\r\nAvant"), std::string::npos) << texte;
    // The memo hands its text back with bare line feeds, so the stored carriage returns are
    // removed before comparing.
    EXPECT_EQ(Champ<QPlainTextEdit>("MemoModifications").toPlainText().toStdString(),
              QString::fromStdString(texte).replace("\r\n", "\n").toStdString());
    EXPECT_TRUE(forme->EstEnConsultation());
    EXPECT_FALSE(validations.ordre.empty());
}


// ---- the speed zoom ----

// Runs each modal form through the test's step instead of an event loop.
class ExecuteurTest final : public IExecuteurModal {
public:
    // Registers itself, so a modal form opened while the object lives comes here instead of
    // blocking the test; the destructor withdraws it.
    ExecuteurTest() { SetExecuteurModal(this); }
    ~ExecuteurTest() override { SetExecuteurModal(nullptr); }
    TResultatModal Execute(TFormAncetre& forme) override {
        // Counted before the step runs, so a step that throws is counted too.
        ++appels;
        if (etape)
            etape(forme);
        // No result, as when the form ends without a choice: what the tests find stored afterwards
        // does not depend on a confirmation.
        return TFormAncetreDetail::Aucun;
    }
    std::function<void(TFormAncetre&)> etape;
    int appels = 0;
};

TEST_F(GraphiquesTest, ASpeedZoomShowsOneSecondPerPixelAndItsReferenceOutlivesItWhateverTheEnd) {
    GetDictionnaire().SetValueString(kCleBlockGraph, "@1O@5ONNO100");
    TOngletGraphiques& graphiques = Graphiques(spJour);
    ExecuteurTest executeur;
    const TDateTime debut = EncodeDateTime(2006, 11, 29, 9, 0);
    const TDateTime fin = EncodeDateTime(2006, 11, 29, 11, 0);
    const std::string fichier = temp.File("vitesses.csv");
    // Runs inside ZoomVitesse(), while the zoom exists. A failed cast throws, so another form
    // opened by mistake cannot pass.
    executeur.etape = [&](TFormAncetre& forme) {
        auto& zoom = dynamic_cast<TFormZoomVitesse&>(forme);
        EXPECT_EQ(zoom.windowTitle().toStdString(), "Zoom des vitesses à la seconde ...");
        EXPECT_EQ(zoom.Repere(), 100);
        EXPECT_EQ(zoom.ScrollBar().minimum(), 0);
        EXPECT_EQ(zoom.ScrollBar().maximum(), 110);
        const TzemConteneur& conteneur = zoom.Conteneur();
        // The amplitude is in days: times 86400 it gives seconds, which must equal the pixels left
        // between the two margins.
        EXPECT_NEAR(conteneur.GetAmplitude() * 86400, conteneur.width() - conteneur.Marge().Gauche - conteneur.Marge().Droite, 1e-6);
        EXPECT_TRUE(zoom.CalqueVitesse().ZoomSeconde);
        // Replaces the file dialog, so the export writes to the temporary folder without waiting
        // for a user.
        zoom.ChoisitFichier = [&] { return fichier; };
        zoom.BitBtnExportTotalClick();
        // Changed last, with no button pressed after it; the value must still reach the control
        // and the stored settings.
        zoom.SetRepere(120);
    };
    graphiques.ZoomVitesse(&graphiques.QueryVehicule(), debut, fin);
    EXPECT_EQ(executeur.appels, 1);
    EXPECT_TRUE(std::filesystem::exists(fichier));
    EXPECT_EQ(controle->GetMarqueurVitesseControle(), 120);
    EXPECT_EQ(GetDictionnaire().GetValueString(kCleBlockGraph, ""), "@1O@5ONNO120");
    // Neither a vehicle nor a card was chosen for the graph, so both parts of the title say so.
    EXPECT_EQ(graphiques.ComplementZoom(graphiques.QueryVehicule(), debut, fin), " - Pas de véhicule - Pas de carte");

    // A failure in the zoom still keeps its reference.
    executeur.etape = [](TFormAncetre& forme) {
        // The reference is set just before the failure: the exception must reach the caller, and
        // 70 must still be stored, padded to three digits as 070.
        dynamic_cast<TFormZoomVitesse&>(forme).SetRepere(70);
        throw std::runtime_error("panne");
    };
    EXPECT_THROW(graphiques.ZoomVitesse(&graphiques.QueryVehicule(), debut, fin), std::runtime_error);
    EXPECT_EQ(controle->GetMarqueurVitesseControle(), 70);
    EXPECT_EQ(GetDictionnaire().GetValueString(kCleBlockGraph, ""), "@1O@5ONNO070");
}

// The vehicle chosen in the comparison graph names the zoom, and its download's card session the
// card; a period without a card session has none. "Export Total" writes the whole zoom.
TEST_F(GraphiquesTest, AZoomOnTheChosenVehicleNamesItAndTheCardAndExportsAllItsSpeeds) {
    TVehicule& vehicule = controle->GetrVehicule().AddNew();
    vehicule.SetImmatriculation("AB-123-CD");
    TLecture& lecture = vehicule.GetrLecture().AddNew();
    lecture.SetSourceType("TF");
    // Generates a vehicle unit download and stores it as Base64, as the card readings are, so that
    // the real link can load it.
    const std::vector<std::uint8_t> octets =
        testing::MakeVuTransfer(testing::TypicalVuContent(EncodeDateTime(2006, 12, 1, 10, 0))).Build();
    lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(octets)));
    lecture.SetactivityStartDate(EncodeDate(2006, 11, 29));
    lecture.SetactivityEndDate(EncodeDate(2006, 12, 1));
    TOngletGraphiques& graphiques = Graphiques(spJour);
    // Index 0 is the control's only vehicle; choosing it connects the graph to that vehicle's
    // link.
    graphiques.ParamsBlockGraph().zemParamsGraphsConducteur.Find(tgVehi1)->OnListChange(0);
    ASSERT_EQ(graphiques.IndexVehicule(), 0);
    EXPECT_EQ(graphiques.BaseVehicule().GetlectureManager(), &Lien(vehicule).LectureManager());
    const std::string vehiculeTexte = " - " + vehicule.GetIdentifiantTXT() + " - ";
    const std::string avecCarte = graphiques.ComplementZoom(graphiques.QueryVehicule(), EncodeDateTime(2006, 11, 30, 6, 0),
                                                            EncodeDateTime(2006, 11, 30, 10, 0));
    // rfind() from position 0 finds the text only at the start, which makes it a test of the
    // prefix. Between the parentheses only the closing one is checked.
    EXPECT_EQ(avecCarte.rfind(vehiculeTexte + "DUPONT JEAN (", 0), 0u) << avecCarte;
    EXPECT_EQ(avecCarte.back(), ')') << avecCarte;
    // The period from 01:00 to 02:00 holds no card session, so the vehicle is still named but the
    // card is not.
    EXPECT_EQ(graphiques.ComplementZoom(graphiques.QueryVehicule(), EncodeDateTime(2006, 11, 30, 1, 0),
                                        EncodeDateTime(2006, 11, 30, 2, 0)),
              vehiculeTexte + "Pas de carte");

    // "Export Total" writes the speeds of the whole zoom (the download's minute from 07:00).
    ExecuteurTest executeur;
    const std::string fichier = temp.File("total.txt");
    // Filled during the step but compared after the zoom has closed, so it lives outside the
    // lambda.
    std::string attendu;
    executeur.etape = [&](TFormAncetre& forme) {
        auto& zoom = dynamic_cast<TFormZoomVitesse&>(forme);
        std::vector<std::string> lignes;
        // The expected lines are asked of the layer with the full bounds. Four hours are 14400
        // seconds, far more than the form shows at one per pixel, so exporting just the visible
        // part would differ.
        zoom.CalqueVitesse().ExportVitesses(lignes, EncodeDateTime(2006, 11, 30, 6, 0), EncodeDateTime(2006, 11, 30, 10, 0));
        // Every line ends with a carriage return and a line feed, the last one included.
        for (const std::string& ligne : lignes)
            attendu += ligne + "\r\n";
        zoom.ChoisitFichier = [&] { return fichier; };
        zoom.BitBtnExportTotalClick();
    };
    graphiques.ZoomVitesse(&graphiques.QueryVehicule(), EncodeDateTime(2006, 11, 30, 6, 0), EncodeDateTime(2006, 11, 30, 10, 0));
    // Pins the first speed, so that an empty export cannot pass by equalling an empty expectation.
    EXPECT_EQ(attendu.rfind("30/11/2006 07:00;72;", 0), 0u) << attendu;
    EXPECT_EQ(temp.ReadFile("total.txt"), attendu);
}

TEST_F(GraphiquesTest, TheZoomsPrintTitleTellsUTCWhenTheWorkstationShiftsDates) {
    TFormZoomVitesse zoom;
    GetPoste(module->Reference()).SetEnableDecalage(1);
    // Compares the last six characters, the length of " - UTC". The title is asked for again after
    // the setting changes, on the same form.
    EXPECT_EQ(zoom.TitreImpression().substr(zoom.TitreImpression().size() - 6), " - UTC");
    GetPoste(module->Reference()).SetEnableDecalage(0);
    EXPECT_EQ(zoom.TitreImpression().find("UTC"), std::string::npos);
}

// ---- the modification list ----

TEST_F(GraphiquesTest, TheModificationListShowsTheNewestFirstWithUTCDates) {
    Forme();
    {
        // With no modification the list still holds its header row. The block ends this form
        // before the filled one is made.
        TFormModifActiviteList liste;
        liste.Remplit(albert);
        EXPECT_EQ(liste.Lignes(), (std::vector<std::vector<std::string>>{
                                      {"Date de modification (Utilisateur)", "Type de modification", "Modification (UTC)"}}));
    }
    // Created in the order 8, 10 and 9 o'clock, so neither this order nor its reverse passes for
    // the newest first.
    const char* utilisateurs[] = {"premier", "troisieme", "deuxieme"};
    const int heures[] = {8, 10, 9};
    for (int i = 0; i < 3; ++i) {
        TModifActiviteNew& modif = albert->GetrModifActiviteNew().AddNew();
        modif.SetUtilisateur(utilisateurs[i]);
        modif.SetDateModification(EncodeDateTime(2026, 12, 1, heures[i], 0));
        // The line carries the new value, C, and the fields below the old one, T, and its period;
        // the list joins them into "Travail --> Conduite".
        modif.SetchaineModifTXT(TLinkZemBold::LigneModif(123, tmTypeActivite, "C"));
        modif.SetEventAvant_TypeActivite("T");
        modif.SetEventAvant_StartDateGMT(EncodeDateTime(2006, 11, 29, 10, 0));
        modif.SetEventAvant_EndDateGMT(EncodeDateTime(2006, 11, 29, 11, 0));
    }
    GetDateSettings().EnableLocalTime = true;
    // With an offset of 2 the modification made at 10:00 is shown at 08:00, while the activity's
    // own dates, already in GMT, are not shifted.
    GetDateSettings().OffsetHours = 2;
    TFormModifActiviteList liste;
    liste.Remplit(albert);
    const auto lignes = liste.Lignes();
    // The header and three modifications.
    ASSERT_EQ(lignes.size(), 4u);
    // Modification dates are kept in local time: shown two hours earlier (the tests' hh:nn).
    EXPECT_EQ(lignes[1][0], "01/12/2026 08:00 (troisieme)");
    EXPECT_EQ(lignes[2][0], "01/12/2026 07:00 (deuxieme)");
    EXPECT_EQ(lignes[3][0], "01/12/2026 06:00 (premier)");
    EXPECT_EQ(lignes[1][1], "Type d'activité");
    EXPECT_EQ(lignes[1][2], "Travail --> Conduite (29/11/2006 10:00 - 29/11/2006 11:00)");
    // Escape closes it.
    liste.show();
    // The form must be shown first, so that its being hidden afterwards is the work of the key.
    QTest::keyClick(&liste, Qt::Key_Escape);
    EXPECT_FALSE(liste.isVisible());
}

// ---- the infringement picture ----

class ImageInfractionTest : public GraphiquesTest {
protected:
    // The common forms are registered only while these tests run and are withdrawn by the
    // destructor.
    ImageInfractionTest() { EnregistreFormesCommunes(); }
    ~ImageInfractionTest() override { RetireFormesCommunes(); }

    // The local dates repeat the UTC ones, which agrees with local time being switched off by the
    // base fixture. A type code of 0 makes no finding, and an end of 0 means none.
    TInfraction& Infraction(TConducteur& conducteur, int type, TDateTime debut, TDateTime fin) {
        TInfraction& i = conducteur.GetrInfraction().AddNew();
        i.SetIntitule("constat");
        i.SetInfractionTypeCode(type);
        i.SetDebut(debut);
        i.SetFin(fin);
        i.SetDebutLocal(debut);
        i.SetFinLocal(fin);
        return i;
    }
    static QImage Decode(const TModelBlob& blob) {
        return QImage::fromData(blob.Bytes.data(), static_cast<int>(blob.Bytes.size()), "BMP");
    }
};

TEST_F(ImageInfractionTest, APictureIsABmpOfTheChartOnlyWhileTheReportWantsCharts) {
    TConducteur& bruno = Avec("BRUNO", Lecture());
    TInfraction& infraction =
        Infraction(bruno, 7, EncodeDateTime(2006, 11, 29, 6, 0), EncodeDateTime(2006, 11, 29, 17, 0));
    Forme();
    // ALBERT is current, so BRUNO's card has not been read yet. The picture must not rely on the
    // driver having been displayed.
    ASSERT_FALSE(bruno.GetisLoaded());
    // While the report wants no charts the picture is empty; once it does, asking for it also
    // loads the driver.
    EXPECT_TRUE(infraction.GetImageGraph().Bytes.empty());
    controle->SetRapportAvecGraphique(true);
    const TModelBlob image = infraction.GetImageGraph();
    EXPECT_TRUE(bruno.GetisLoaded());
    const QImage decodee = Decode(image);
    ASSERT_FALSE(decodee.isNull());
    EXPECT_EQ(decodee.size(), QSize(686, 80));
    // Reduced to a palette, the picture must hold more than two colours, which a chart without
    // drawn activities could miss.
    EXPECT_GT(decodee.convertToFormat(QImage::Format_Indexed8).colorCount(), 2);

    // The zigzag: the same period without a finding (a type-0 infringement) draws another picture,
    // and the picture made before the driver was ever current equals the one made after.
    TInfraction& sansType =
        Infraction(bruno, 0, EncodeDateTime(2006, 11, 29, 6, 0), EncodeDateTime(2006, 11, 29, 17, 0));
    // Checked for a value before its bytes are used for the two comparisons.
    const std::optional<TModelBlob> avant = CreateBitmapInfraction(infraction);
    ASSERT_TRUE(avant.has_value());
    EXPECT_NE(CreateBitmapInfraction(sansType)->Bytes, avant->Bytes);
    forme->BoldListHandle().SetCurrentElement(&bruno);
    // Byte for byte the same: the form's current driver has no influence on the picture.
    EXPECT_EQ(CreateBitmapInfraction(infraction)->Bytes, avant->Bytes);
}

// An end of 0 stands for none. The range starts at midnight of the first day, not at 10:00, and
// ends two days later: 29 November to 1 December.
TEST_F(ImageInfractionTest, AnInfringementWithoutEndIsDrawnOverTwoDays) {
    TInfraction& infraction = Infraction(*albert, 7, EncodeDateTime(2006, 11, 29, 10, 0), 0);
    Forme();
    TFormCalqueInfraction calque;
    calque.Prepare(infraction);
    EXPECT_EQ(calque.Plage().GetDebut(), EncodeDate(2006, 11, 29));
    EXPECT_EQ(calque.Plage().GetFin(), EncodeDate(2006, 12, 1));
}

}  // namespace
}  // namespace karvelon::test_GraphiquesConducteur
