/*
 * Checks a strip of check-box panels that drives a stack of graph blocks below it. Choosing the
 * holder kind builds the panels from the stored graph items, and selecting a panel, by hand or
 * through a parameter text, builds its block with the layers that fit the graph. The text joins
 * entries made of "@", the number of the graph type and the panel's own letters, as in
 * "@3O@5ONNO090", and follows the order of the blocks. The kind has to be set before the text,
 * since the entries are looked up among the graphs of the current kind. The strip also holds the
 * amplitude that its blocks share.
 */
#include "display/charts/zemParamsBlockGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include "display/charts/tests/ChartFixture.h"
#include "display/charts/zemBlockGraph.h"
#include "display/charts/zemCalqueEventEvenement.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemCalquesEventVitesse.h"
#include "display/charts/zemConteneurs.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_zemParamsBlockGraph {
namespace {

using testing::ScriptTime;

// A form's zoom chart: the strip above a 600 x 301 block graph on a day plage, with the
// driver's four activity graphs and the vehicle's two slots and speed graph.
class BlockGraphTest : public testing::GuiTest {
protected:
    // Items are added before any holder kind is chosen, so no panel exists yet when SetUp ends; a
    // test makes them with SetTypeProprietaire. The graph is 301 px high because the blocks share
    // its height less one pixel, which leaves a round 300.
    void SetUp() override {
        GetDateSettings().EnableLocalTime = false;
        fenetre.resize(700, 400);
        strip = CreateComposite<TzemParamsBlockGraph>(&fenetre);
        strip->setGeometry(0, 0, 700, 30);
        graph = MakeChild<TzemBlockGraph>(&fenetre);
        graph->setGeometry(0, 30, 600, 301);
        plage.SetAmplitudeMove(amJour);
        plage.SetPositionAffectee(ScriptTime("06:00"));
        strip->SetZemBlockGraph(graph);
        strip->SetzemPlage(&plage);
        for (TTypeGraph type : {tgCond1, tgCond2, tgVehi1, tgVehi2})
            Ajoute(strip->zemParamsGraphsConducteur, type, "TzemParamsGraphPanelStandard");
        for (TTypeGraph type : {tgVehi1, tgVehi2})
            Ajoute(strip->zemParamsGraphsVehicule, type, "TzemParamsGraphPanelStandard");
        Ajoute(strip->zemParamsGraphsVehicule, tgVitesse, "TzemParamsGraphPanelVitesse").SetCaptionAnnexe("Réf.");
        // Keeps the reports as (type, value) pairs in their order, so a test can also show that
        // none was sent.
        strip->OnEventFired = [this](TzemParamsBlockGraph& sender, int type, int value) {
            EXPECT_EQ(&sender, strip);
            evenements.emplace_back(type, value);
        };
        fenetre.show();  // resizes reach the blocks at once
    }

    // The same height of 100 for each item gives equal shares of the graph. The captions carry the
    // type's number, which lets a test tell from a text which item it came from.
    static TzemParamsGraph& Ajoute(TzemParamsGraphs& graphes, TTypeGraph type, const char* classe) {
        TzemParamsGraph& item = graphes.Add();
        item.TypeGraph = type;
        item.ClassParams = classe;
        item.Hauteur = 100;
        item.SetCaptionCheckbox("Graphe " + std::to_string(type));
        item.SetCaptionGraph("Bloc " + std::to_string(type));
        return item;
    }
    // Needs a holder kind that has graphs: GraphesCourants is null for tpEntreprise, and this
    // dereferences it.
    TzemParamsGraphs& Courants() { return *strip->GraphesCourants(); }
    TzemParamsGraphPanel& Panneau(TTypeGraph type) { return *Courants().Find(type)->Panneau(); }
    // Looks among the vehicle's items whatever the current kind is, so the panel is there only
    // while the vehicle kind is chosen. A panel of another class would throw from the reference
    // cast instead of giving a bad pointer.
    TzemParamsGraphPanelVitesse& Vitesse() {
        return dynamic_cast<TzemParamsGraphPanelVitesse&>(*strip->zemParamsGraphsVehicule.Find(tgVitesse)->Panneau());
    }
    // Null while the graph has no block, that is while it is not selected; CalqueVitesse
    // dereferences it and so needs the speed graph shown.
    TzemUniteBlockGraph* Bloc(TTypeGraph type) { return graph->Bloc(*Courants().Find(type)); }
    TzemCalqueEventVitesse& CalqueVitesse() {
        return dynamic_cast<TzemCalqueEventVitesse&>(*Bloc(tgVitesse)->CalqueDonnees());
    }
    std::vector<int> Tops() const {
        std::vector<int> tops;
        for (const TzemUniteBlockGraph* bloc : graph->Blocs()) tops.push_back(bloc->y());
        return tops;
    }

    DateSettingsGuard dates;
    QWidget fenetre;
    TzemPlage plage;
    TzemParamsBlockGraph* strip = nullptr;  // children of the window
    TzemBlockGraph* graph = nullptr;
    std::vector<std::pair<int, int>> evenements;
};

// ---- panels ----

TEST_F(BlockGraphTest, HolderKindMakesOnePanelPerStoredGraphSideBySide) {
    // Two more items bring the driver's four graphs to six.
    for (TTypeGraph type : {tgVitesse, tgBrutes}) Ajoute(strip->zemParamsGraphsConducteur, type, "TzemParamsGraphPanelStandard");
    strip->SetTypeProprietaire(tpConducteur);

    EXPECT_EQ(strip->findChildren<QCheckBox*>().size(), 6);
    // Panels start 2 px from the left and follow one another with a gap of 4 px, in the order of
    // the stored items.
    int left = 2;
    for (int i = 0; i < 6; ++i) {
        const TzemParamsGraphPanel* panneau = strip->zemParamsGraphsConducteur.GetItem(i).Panneau();
        ASSERT_NE(panneau, nullptr);
        EXPECT_EQ(panneau->pos(), QPoint(left, 2)) << i;
        EXPECT_EQ(panneau->TypeGraph, strip->zemParamsGraphsConducteur.GetItem(i).TypeGraph);
        left += panneau->width() + 4;
    }

    // The other kind frees these panels and makes its own.
    strip->SetTypeProprietaire(tpVehicule);
    EXPECT_EQ(strip->findChildren<QCheckBox*>().size(), 3);
    EXPECT_EQ(strip->zemParamsGraphsConducteur.GetItem(0).Panneau(), nullptr);
    strip->SetTypeProprietaire(tpEntreprise);
    EXPECT_TRUE(strip->findChildren<QCheckBox*>().isEmpty());
    EXPECT_EQ(strip->GraphesCourants(), nullptr);
}

// The check box has no text of its own; the caption sits in a separate label 3 px after the 13 px
// box. The panel's parameter is a single letter, O when selected and N when not.
TEST_F(BlockGraphTest, StandardPanelIsTheCheckBoxAndItsLabel) {
    strip->SetTypeProprietaire(tpConducteur);
    auto& panneau = dynamic_cast<TzemParamsGraphPanelStandard&>(Panneau(tgCond1));
    EXPECT_EQ(panneau.CheckBox()->geometry(), QRect(0, 5, 13, 13));
    EXPECT_TRUE(panneau.CheckBox()->text().isEmpty());
    EXPECT_EQ(panneau.Label()->text(), "Graphe 1");
    EXPECT_EQ(panneau.Label()->pos(), QPoint(16, 5));
    EXPECT_TRUE(panneau.Label()->objectName().startsWith("Label"));
    EXPECT_EQ(panneau.width(), panneau.Label()->width() + 17);

    EXPECT_EQ(panneau.GetParam(), "N");
    panneau.SetParam("O");
    EXPECT_EQ(panneau.GetParam(), "O");
    // A disabled box is not a selected graph, and the item's settings reach the panel.
    Courants().Find(tgCond1)->SetEnabled(false);
    EXPECT_EQ(panneau.GetParam(), "N");
    Courants().Find(tgCond1)->SetCaptionCheckbox("Conducteur");
    Courants().Find(tgCond1)->SetVisible(false);
    EXPECT_EQ(panneau.Label()->text(), "Conducteur");
    EXPECT_TRUE(panneau.CheckBox()->isHidden());
}

// The three 22 px buttons follow one another without a gap at base + 4, + 26 and + 48 and end at
// base + 70; the extra label comes 4 px later, and so does the spin box after it. An untouched
// panel gives "NNNN090": not selected, three buttons up, and the reference speed on three digits.
TEST_F(BlockGraphTest, SpeedPanelPlacesItsControlsAfterTheStandardOnes) {
    strip->SetTypeProprietaire(tpVehicule);
    TzemParamsGraphPanelVitesse& panneau = Vitesse();
    const int base = panneau.Label()->width() + 17;
    EXPECT_EQ(panneau.BoutonMax()->geometry(), QRect(base + 4, 0, 22, 22));
    EXPECT_EQ(panneau.BoutonMin()->x(), base + 26);
    EXPECT_EQ(panneau.BoutonMoy()->x(), base + 48);
    EXPECT_FALSE(panneau.BoutonMax()->icon().isNull());
    EXPECT_EQ(panneau.LabelAnnexe()->text(), "Réf.");
    EXPECT_EQ(panneau.LabelAnnexe()->pos(), QPoint(base + 74, 5));
    EXPECT_EQ(panneau.SpinEdit()->x(), base + 78 + panneau.LabelAnnexe()->width());
    EXPECT_EQ(panneau.SpinEdit()->width(), 50);
    EXPECT_EQ(panneau.SpinEdit()->maximum(), 200);
    EXPECT_EQ(panneau.width(), panneau.SpinEdit()->x() + 54);
    EXPECT_EQ(panneau.GetParam(), "NNNN090");
}

// The unknown class is the fifth item. Panels are made in order, so the exception leaves the four
// before it with theirs.
TEST_F(BlockGraphTest, UnregisteredPanelClassIsReportedByName) {
    Ajoute(strip->zemParamsGraphsConducteur, tgBrutes, "TzemParamsGraphPanelInconnu");
    try {
        strip->SetTypeProprietaire(tpConducteur);
        FAIL() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_STREQ(e.what(), "Classe TzemParamsGraphPanelInconnu non trouvée");
    }
    // The graphs before it got their panels.
    EXPECT_NE(strip->zemParamsGraphsConducteur.GetItem(3).Panneau(), nullptr);
}

// ---- the speed panel's parameter text ----

TEST_F(BlockGraphTest, ShortSpeedEntrySelectsTheGraphWithTheAverageCurveAt80) {
    strip->SetTypeProprietaire(tpVehicule);
    strip->SetParams("@5ONNN");

    TzemParamsGraphPanelVitesse& panneau = Vitesse();
    EXPECT_TRUE(panneau.IsSelected());
    EXPECT_FALSE(panneau.BoutonMax()->isChecked());
    EXPECT_FALSE(panneau.BoutonMin()->isChecked());
    EXPECT_TRUE(panneau.BoutonMoy()->isChecked());
    EXPECT_EQ(panneau.SpinEdit()->value(), 80);
    EXPECT_EQ(strip->GetParams(), "@5ONNO080");
    ASSERT_NE(Bloc(tgVitesse), nullptr);
    EXPECT_TRUE(CalqueVitesse().showVAvg);
    EXPECT_FALSE(CalqueVitesse().showVMax);
    EXPECT_EQ(CalqueVitesse().ligneRepere, 80);
    EXPECT_EQ(evenements, (std::vector<std::pair<int, int>>{{1, 80}}));
}

// With no curve button down the graph would show no curve, so checking the box presses the average
// button. The speed stays at 90, hence no report.
TEST_F(BlockGraphTest, CheckingAFreshSpeedGraphShowsTheAverageCurve) {
    strip->SetTypeProprietaire(tpVehicule);
    Vitesse().CheckBox()->click();

    EXPECT_EQ(Vitesse().GetParam(), "ONNO090");
    ASSERT_NE(Bloc(tgVitesse), nullptr);
    EXPECT_TRUE(CalqueVitesse().showVAvg);
    EXPECT_FALSE(CalqueVitesse().showVMin);
    EXPECT_EQ(CalqueVitesse().ligneRepere, 90);
    EXPECT_TRUE(evenements.empty());

    // The user's buttons and reference speed reach the layer; the speed is reported.
    Vitesse().BoutonMax()->click();
    Vitesse().SpinEdit()->setValue(110);
    EXPECT_TRUE(CalqueVitesse().showVMax);
    EXPECT_EQ(CalqueVitesse().ligneRepere, 110);
    EXPECT_EQ(evenements, (std::vector<std::pair<int, int>>{{1, 110}}));
    // Releasing every curve by hand is kept.
    for (QToolButton* bouton : {Vitesse().BoutonMax(), Vitesse().BoutonMoy()}) bouton->click();
    EXPECT_EQ(Vitesse().GetParam(), "ONNN110");
}

// ---- parameter text ----

TEST_F(BlockGraphTest, ParamsRoundTrip) {
    strip->SetTypeProprietaire(tpVehicule);
    strip->SetParams("@3O@5OOYN120");
    EXPECT_EQ(strip->GetParams(), "@3O@5OONN120");
    EXPECT_EQ(graph->Blocs().size(), 2u);

    // The blocks take the order of the text, speed first. The entry "@3N" removes the graph shown
    // before, and a graph that is not selected is not written back.
    strip->SetParams("@5ONON070@4O@3N");
    EXPECT_EQ(strip->GetParams(), "@5ONON070@4O");
    EXPECT_EQ(Bloc(tgVehi1), nullptr);

    // Another strip made from the text shows the same choice.
    const std::string params = strip->GetParams();
    // Choosing the same kind again still starts over: blocks and text are emptied, so the text
    // that follows is applied to fresh panels.
    strip->SetTypeProprietaire(tpVehicule);
    EXPECT_TRUE(graph->Blocs().empty());
    EXPECT_EQ(strip->GetParams(), "");
    strip->SetParams(params);
    EXPECT_EQ(strip->GetParams(), "@5ONON070@4O");
}

// The second text is compared with the last one given, not with the present selection. The graph
// unchecked by hand in between therefore stays off.
TEST_F(BlockGraphTest, SameTextTwiceIsAppliedOnce) {
    strip->SetTypeProprietaire(tpConducteur);
    strip->SetParams("@1O@2O");
    Panneau(tgCond2).SetSelected(false);
    strip->SetParams("@1O@2O");
    EXPECT_EQ(strip->GetParams(), "@1O");
}

// Reading ends without an exception and the entries before that point stay applied. The three
// texts stop at a type that the driver does not have, at a character where "@" is due, and at an
// entry with no letter after its number. In the first, "@2O" is valid but is never reached.
TEST_F(BlockGraphTest, ReadingStopsAtTheFirstEntryWithoutGraph) {
    strip->SetTypeProprietaire(tpConducteur);
    for (const char* text : {"@1O@5ONNNO90@2O", "@1Ox@2O", "@1O@2"}) {
        // Empties the selection, so the result of one text cannot stand in for that of the next.
        strip->SetTypeProprietaire(tpConducteur);
        strip->SetParams(text);
        EXPECT_EQ(strip->GetParams(), "@1O") << text;
    }
}

// A type that is missing or not a number raises, unlike a number without a graph, which merely
// ends the reading. In the last case the box and the buttons are already set when "a90" fails, so
// the speed is left at 90.
TEST_F(BlockGraphTest, MalformedTextRaisesAfterTheEntriesBeforeIt) {
    struct Cas {
        const char* text;
        const char* shown;
    };
    // A speed that is not a number stops after the check box and the buttons.
    for (const Cas& cas : {Cas{"@3O@xO", "@3O"}, Cas{"@3O@", "@3O"}, Cas{"@3O@5OOYNa90", "@3O@5OONN090"}}) {
        strip->SetTypeProprietaire(tpVehicule);
        EXPECT_THROW(strip->SetParams(cas.text), EConvertError) << cas.text;
        EXPECT_EQ(strip->GetParams(), cas.shown) << cas.text;
    }
}

// Without a block graph the strip still makes its panels, but a text selects nothing and a zoom
// leaves the amplitude at 0.25, which is six hours.
TEST_F(BlockGraphTest, NothingWithoutBlockGraph) {
    strip->SetZemBlockGraph(nullptr);
    strip->SetTypeProprietaire(tpConducteur);
    strip->SetParams("@1O");
    EXPECT_FALSE(Panneau(tgCond1).IsSelected());
    EXPECT_EQ(strip->GetParams(), "");
    strip->ZoomPlus();
    EXPECT_EQ(strip->Amplitude(), 0.25);
}

// ---- blocks ----

TEST_F(BlockGraphTest, BlocksStackByTheirHeights) {
    strip->SetTypeProprietaire(tpConducteur);
    strip->SetParams("@1O@2O@3O");
    EXPECT_EQ(Tops(), (std::vector<int>{0, 100, 200}));
    for (const TzemUniteBlockGraph* bloc : graph->Blocs()) EXPECT_EQ(bloc->size(), QSize(600, 100));

    // Relative heights share the graph's height less one pixel.
    Courants().Find(tgCond1)->Hauteur = 200;
    graph->resize(600, 401);
    EXPECT_EQ(Tops(), (std::vector<int>{0, 200, 300}));
    EXPECT_EQ(graph->Blocs().back()->height(), 100);

    // Unchecking removes the block; the rest close up.
    Panneau(tgCond2).SetSelected(false);
    EXPECT_EQ(Tops(), (std::vector<int>{0, 266}));
}

// The container starts 151 px from the left and is 600 - 152 = 448 px wide, which leaves 1 px free
// at the right, above and below. The 2 px centre mark stands at half of that width, 224, and moves
// to 648 / 2 = 324 when the graph grows to 800.
TEST_F(BlockGraphTest, BlockIsBuiltOnTheWindowOfTheStrip) {
    strip->SetTypeProprietaire(tpVehicule);
    strip->SetParams("@3O");
    const TzemUniteBlockGraph& bloc = *Bloc(tgVehi1);
    EXPECT_EQ(WidgetTag(&bloc), tgVehi1);
    EXPECT_EQ(bloc.Titre()->text(), "Bloc 3");
    EXPECT_TRUE(bloc.Titre()->font().bold());
    const TzemConteneur& conteneur = *bloc.Conteneur();
    // A lone block takes the whole graph (less one pixel).
    EXPECT_EQ(bloc.geometry(), QRect(0, 0, 600, 300));
    EXPECT_EQ(conteneur.geometry(), QRect(151, 1, 600 - 152, 300 - 2));
    EXPECT_EQ(conteneur.GetzemPlage(), &plage);
    EXPECT_EQ(conteneur.GetAmplitude(), 0.25);
    EXPECT_EQ(conteneur.Marge().Haut, 20);
    EXPECT_EQ(conteneur.Marge().Bas, 30);
    EXPECT_EQ(conteneur.Marge().Gauche, 10);
    EXPECT_EQ(conteneur.GetTitrePosition(), TTitrePosition::tpNone);
    EXPECT_EQ(bloc.Centre()->geometry(), QRect(conteneur.width() / 2, 0, 2, conteneur.height()));
    graph->resize(800, 301);
    EXPECT_EQ(bloc.Centre()->geometry(), QRect((800 - 152) / 2, 0, 2, conteneur.height()));
}

// An activity block carries three layers: the data, the events and the scale. The speed block has
// no events layer, and the tgBrutes block has a single layer and no data layer, so code that asks
// a block for its layers must expect null.
TEST_F(BlockGraphTest, LayersFollowTheGraphKind) {
    Ajoute(strip->zemParamsGraphsVehicule, tgBrutes, "TzemParamsGraphPanelStandard");
    strip->SetTypeProprietaire(tpVehicule);
    strip->SetParams("@3O@5ONNO090@6O");

    const TzemUniteBlockGraph& activite = *Bloc(tgVehi1);
    auto* calque = dynamic_cast<TzemCalqueEventActivite*>(activite.CalqueDonnees());
    ASSERT_NE(calque, nullptr);
    EXPECT_EQ(calque->ModeAffichage, ceamaDuree);
    ASSERT_NE(activite.CalqueEvenements(), nullptr);
    EXPECT_TRUE(activite.CalqueEvenements()->GetShowHint());
    EXPECT_EQ(activite.CalqueEchelle()->GetMargeEchelle(), -12);
    EXPECT_EQ(activite.Calques().size(), 3u);

    EXPECT_EQ(CalqueVitesse().speedmax, 140);
    EXPECT_EQ(Bloc(tgVitesse)->CalqueEvenements(), nullptr);
    EXPECT_EQ(Bloc(tgBrutes)->CalqueDonnees(), nullptr);
    EXPECT_EQ(Bloc(tgBrutes)->Calques().size(), 1u);
}

// The argument is the block being dragged, and the object is the one it is dropped on. The two
// change places and the one between them stays: 3, 4, 5 becomes 5, 4, 3, where an insertion would
// give 5, 3, 4. The parameter text follows the new order.
TEST_F(BlockGraphTest, DroppingABlockOnAnotherSwapsThem) {
    strip->SetTypeProprietaire(tpVehicule);
    strip->SetParams("@3O@4O@5ONNO090");
    TzemUniteBlockGraph& vitesse = *Bloc(tgVitesse);
    TzemUniteBlockGraph& premier = *Bloc(tgVehi1);
    EXPECT_FALSE(vitesse.AccepteDepot(vitesse));
    ASSERT_TRUE(premier.AccepteDepot(vitesse));

    premier.Depose(vitesse);
    EXPECT_EQ(strip->GetParams(), "@5ONNO090@4O@3O");
    EXPECT_EQ(vitesse.y(), 0);
    EXPECT_EQ(premier.y(), 200);
}

// The rule goes one way: a tgNone block is refused as the dragged one but still accepts another
// block.
TEST_F(BlockGraphTest, BlockOfNoGraphKindCannotBeDragged) {
    Ajoute(strip->zemParamsGraphsVehicule, tgNone, "TzemParamsGraphPanelStandard");
    strip->SetTypeProprietaire(tpVehicule);
    strip->SetParams("@3O@0O");
    EXPECT_FALSE(Bloc(tgVehi1)->AccepteDepot(*Bloc(tgNone)));
    EXPECT_TRUE(Bloc(tgNone)->AccepteDepot(*Bloc(tgVehi1)));
}

TEST_F(BlockGraphTest, ListGraphAsksItsOwnerForTheEntries) {
    TzemParamsGraph& item = *strip->zemParamsGraphsVehicule.Find(tgVehi2);
    // Set before the block is built, as the list is made together with the block.
    item.SelectionListe = true;
    std::vector<int> choix;
    item.OnListChange = [&choix](std::int32_t index) { choix.push_back(index); };
    strip->OnNeedList = [](TTypeGraph type, std::vector<std::string>& liste) {
        liste = {"Carte " + std::to_string(type), "Autre carte"};
    };
    strip->SetTypeProprietaire(tpVehicule);
    strip->SetParams("@4O");

    const QComboBox* liste = Bloc(tgVehi2)->Liste();
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->geometry().topLeft(), QPoint(1, 20));
    EXPECT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->itemText(0), "Carte 4");
    // Filling the list selects its first entry and reports it at once, so the owner hears 0
    // without any action by the user.
    EXPECT_EQ(choix, (std::vector<int>{0}));

    // A refresh of another graph leaves the list alone; the user's choice is reported.
    strip->Refresh(tgVehi1);
    EXPECT_EQ(choix.size(), 1u);
    auto* combo = const_cast<QComboBox*>(liste);
    combo->setCurrentIndex(1);
    // Qt sends activated for a user's choice and not for setCurrentIndex, so the test has to emit
    // it itself.
    emit combo->activated(1);
    // A refresh of every graph fills the list again from its first entry.
    strip->Refresh(tgNone);
    // tgNone stands for all graphs here. The refill goes back to the first entry, which drops the
    // user's choice of 1 and reports 0 again.
    EXPECT_EQ(choix, (std::vector<int>{0, 1, 0}));
}

// One block exists before the flag is set and one is added after it, so the graph has to remember
// the flag for new blocks as well as pass it on to present ones.
TEST_F(BlockGraphTest, ReadOnlyReachesEveryLayerOfOldAndNewBlocks) {
    strip->SetTypeProprietaire(tpConducteur);
    strip->SetParams("@1O");
    graph->SetReadOnly(true);
    Panneau(tgCond2).SetSelected(true);
    for (const TzemUniteBlockGraph* bloc : graph->Blocs())
        for (const TzemCalque* calque : bloc->Calques()) EXPECT_TRUE(calque->GetReadOnly());
    graph->SetReadOnly(false);
    EXPECT_FALSE(Bloc(tgCond2)->CalqueDonnees()->GetReadOnly());
}

// The window starts at 06:00 with an amplitude of six hours, so its centre is 09:00. One zoom in
// gives three hours from 07:30, and two zooms out then give twelve hours from 03:00. The tolerance
// is there because the start is recomputed in floating point.
TEST_F(BlockGraphTest, ZoomKeepsTheWindowCentre) {
    strip->SetTypeProprietaire(tpConducteur);
    strip->SetParams("@1O@2O");
    const TDateTime centre = plage.GetPositionAffectee() + 0.125;

    strip->ZoomPlus();
    EXPECT_EQ(strip->Amplitude(), 0.125);
    for (const TzemUniteBlockGraph* bloc : graph->Blocs()) EXPECT_EQ(bloc->Conteneur()->GetAmplitude(), 0.125);
    EXPECT_NEAR(plage.GetPositionAffectee() + 0.0625, centre, 1e-9);
    // A block added later takes the new amplitude.
    Panneau(tgVehi1).SetSelected(true);
    EXPECT_EQ(Bloc(tgVehi1)->Conteneur()->GetAmplitude(), 0.125);

    strip->ZoomMoins();
    strip->ZoomMoins();
    for (const TzemUniteBlockGraph* bloc : graph->Blocs()) EXPECT_EQ(bloc->Conteneur()->GetAmplitude(), 0.5);
    EXPECT_NEAR(plage.GetPositionAffectee() + 0.25, centre, 1e-9);
}

// A driver's morning in a driver block over the block's six hours, as a form shows it.
class BlockGraphImageTest : public testing::ChartFixture {};

// The strip and the graph are built here by hand, since this fixture supplies the query and the
// plage but no window. The item is given its query before the holder kind is chosen, so the block
// finds it when it is built.
TEST_F(BlockGraphImageTest, DriverBlockDrawsTheActivitiesOfItsQuery) {
    Charge(R"(
Activite -1/15:00 06:00 R 1 0
Activite 06:00 08:00 C 1 0
Activite 08:00 1/08:00 R 1 0
)");
    QWidget fenetre;
    fenetre.resize(600, 240);
    auto* strip = CreateComposite<TzemParamsBlockGraph>(&fenetre);
    strip->setGeometry(0, 0, 600, 30);
    auto* graph = MakeChild<TzemBlockGraph>(&fenetre);
    graph->setGeometry(0, 30, 600, 201);
    strip->SetZemBlockGraph(graph);
    strip->SetzemPlage(&plage);
    TzemParamsGraph& item = strip->zemParamsGraphsConducteur.Add();
    item.TypeGraph = tgCond1;
    item.ClassParams = "TzemParamsGraphPanelStandard";
    item.Hauteur = 200;
    item.zemEventQuery = query.get();
    item.SetCaptionCheckbox("Conducteur");
    item.SetCaptionGraph("Conducteur");
    fenetre.show();
    strip->SetTypeProprietaire(tpConducteur);
    strip->SetParams("@1O");
    // The position changes after the block is built, and RefreshGraphes then brings its layers up
    // to the new window: six hours from 05:00 to 11:00, with the driving from 06:00 to 08:00 in
    // its left half.
    plage.SetPositionAffectee(ScriptTime("05:00"));
    strip->RefreshGraphes();

    const TzemConteneur& conteneur = *graph->Blocs().front()->Conteneur();
    const QImage image = KeepImage(fenetre, "bloc_conducteur");
    // The picture is of the whole window, so the container's area has to be mapped to window
    // coordinates before its pixels are counted.
    const QRect zone(conteneur.mapTo(&fenetre, QPoint(0, 0)), conteneur.size());
    EXPECT_GT(testing::CountPixels(image, zone, QColor(255, 0, 0)), 100);
    // The centre mark splits the chart at its middle (08:00, the end of the driving).
    EXPECT_EQ(graph->Blocs().front()->Centre()->x(), conteneur.width() / 2);
}

}  // namespace
}  // namespace karvelon::test_zemParamsBlockGraph
