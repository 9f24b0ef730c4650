// Selection, handle drags and the context menu of the activity layer, against the real query
// with handlers that record each modification.
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include "display/charts/tests/ChartFixture.h"

namespace karvelon::test_zemCalquesEventActiviteEdition {
namespace {

using testing::ScriptTime;
using testing::TModifVue;

// A day without gaps, from the rest of the evening before to the next morning. Letters are R for
// rest, T for work, C for driving and D for availability; hc=1 puts an activity out of scope, here
// those of 11:30 and 12:00. The tests count on these times: 09:00 is the middle of the driving,
// and 11:30 to 13:00 mixes activities in and out of scope.
const char* const kJournee = R"(
Activite -1/20:00 06:00 R 1 0
Activite 06:00 08:00 T 1 0
Activite 08:00 10:00 C 1 0
Activite 10:00 11:30 R 1 0
Activite 11:30 12:00 T 1 0 hc=1
Activite 12:00 12:30 D 1 0 hc=1
Activite 12:30 13:00 T 1 0
Activite 13:00 1/06:00 R 1 0
)";

// Wires the activity layer to the container, the query and its recording handlers, so a test acts
// with mouse events and then reads modifs. The layer is a member here while the container comes
// from the base fixture, so TearDown has to detach the layer before the base takes its own objects
// down.
class EditionActiviteTest : public testing::ChartFixture {
protected:
    void SetUp() override {
        Charge(kJournee);
        calque.SetParent(&conteneur);
        calque.SetzemEventQuery(query.get());
        calque.OnPopupMenu = [this](QMenu&, QPoint) { ++popups; };
        testing::EnregistreModifs(*query, modifs);
    }
    void TearDown() override {
        calque.SetParent(nullptr);
        testing::ChartFixture::TearDown();
    }
    // Selects the activity starting at start with a click on the middle of its bar.
    void Selectionne(const std::string& start, const std::string& milieu) {
        // Height 3 is near the foot of the chart, inside the bar of each kind used here, so the
        // time alone decides which activity is hit.
        Clique({X(milieu), Y(3)});
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with a wrong or empty selection.
        ASSERT_EQ(selection.GetCount(), 1);
        ASSERT_EQ(selection.GetItem(0)->GetstartDateLocal(), ScriptTime(start));
        testing::RenderWidget(conteneur);  // the handles are placed by the painting
    }
    // Handle kinds are 1 for the start, 2 for the end and 3 for the height. The result points into
    // the layer's zone list, which painting fills, so look the handle up again after each
    // painting. It is null when no such handle is shown, as on a read-only layer.
    const TZoneMouse* Poignee(std::uint8_t kind) const {
        for (int i = 0; i < calque.Zones().GetCount(); ++i)
            if (calque.Zones().GetItem(i).Poignee == kind) return &calque.Zones().GetItem(i);
        return nullptr;
    }
    // A right click on at, then the menu (the popup is recorded, not shown).
    void Menu(QPoint at) {
        // Sends press, release and then the popup request, the three events of one right click.
        // The last one must come back as handled even when no menu gets built, as in the test
        // without a localizer.
        Souris(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        Souris(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        bool handled = false;
        conteneur.DispatchContextPopup(at, handled);
        EXPECT_TRUE(handled);
    }
    QAction* Item(TzemCalqueEventActivite::TMenuItem item) const { return calque.MenuItem(item); }

    TzemCalqueEventActivite calque;
    std::vector<TModifVue> modifs;
    int popups = 0;
};

TEST_F(EditionActiviteTest, StartHandleDragSendsEachMoveInsideOneModification) {
    Selectionne("08:00", "09:00");
    const TZoneMouse* debut = Poignee(1);
    ASSERT_NE(debut, nullptr);
    const QPoint from = debut->Zone.center();
    modifs.clear();
    Souris(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(calque.ModeGlisser, 1);
    EXPECT_TRUE(query->IsModifying());
    // Each move sends its own change while the modification stays open from press to release, so
    // three moves give three entries and the release adds none.
    for (const char* t : {"08:10", "08:20", "08:30"})
        Souris(QEvent::MouseMove, {X(t), from.y()}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(conteneur.cursor().shape(), Qt::SizeHorCursor);
    Souris(QEvent::MouseButtonRelease, {X("08:30"), from.y()}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(query->IsModifying());
    EXPECT_EQ(calque.ModeGlisser, 0);
    ASSERT_EQ(modifs.size(), 3u);
    for (const TModifVue& m : modifs) {
        EXPECT_EQ(m.type, tmDHDebut);
        EXPECT_EQ(m.debutActivite, ScriptTime("08:00"));
        EXPECT_TRUE(m.enModification);
    }
    // The chart is 460 px for 1440 minutes: the mouse gives 08:30 to the pixel (about 3 min).
    EXPECT_NEAR(ScriptTime(modifs.back().valeur), ScriptTime("08:30"), 3.2 / 1440);
    EXPECT_EQ(selection.GetCount(), 1);  // the release does not select anew
}

TEST_F(EditionActiviteTest, EndAndHeightHandles) {
    Selectionne("06:00", "07:00");
    const QPoint fin = Poignee(2)->Zone.center();
    Glisse(fin, {{X("07:30"), fin.y()}});
    ASSERT_EQ(modifs.size(), 1u);
    EXPECT_EQ(modifs[0].type, tmDuree);

    // Heights in the 160 px chart: below 60 rest, below 100 availability, below 140 work, then driving.
    struct Case {
        int h;
        const char* lettre;
    };
    const Case cases[] = {{155, "C"}, {145, "C"}, {120, "T"}, {70, "D"}, {20, "R"}, {140, "C"},
                          {139, "T"}, {100, "T"}, {99, "D"},  {60, "D"}, {59, "R"}};  // each edge, both sides
    // 139 and 100 both give T in turn, so a height drag has to send the letter even when it
    // repeats the present type. The chart is painted again for each case because the handle is
    // looked up in the zones of the last painting.
    for (const Case& c : cases) {
        modifs.clear();
        testing::RenderWidget(conteneur);
        const QPoint haut = Poignee(3)->Zone.center();
        Glisse(haut, {{haut.x(), Y(c.h)}});
        ASSERT_EQ(modifs.size(), 1u) << c.h;
        EXPECT_EQ(modifs[0].type, tmTypeActivite);
        EXPECT_EQ(modifs[0].valeur, c.lettre) << c.h;
        EXPECT_TRUE(modifs[0].enModification);
    }
}

TEST_F(EditionActiviteTest, ReadOnlyLayerHasNoHandlesAndOpensNoModification) {
    calque.SetReadOnly(true);
    // Read-only still allows selecting; it takes away the handles, and a drag that starts on the
    // bar itself changes nothing.
    Clique({X("09:00"), Y(3)});
    ASSERT_EQ(selection.GetCount(), 1);
    testing::RenderWidget(conteneur);
    EXPECT_EQ(Poignee(1), nullptr);
    Glisse({X("09:00"), Y(3)}, {{X("09:10"), Y(3)}});
    EXPECT_FALSE(query->IsModifying());
    EXPECT_TRUE(modifs.empty());
}

TEST_F(EditionActiviteTest, ClickOnAReadOnlyModeLayerReachesOnlyThePlage) {
    // Stronger than SetReadOnly, under which a click still selects: here the click passes to the
    // plage and the selection stays empty.
    calque.ModeLectureSeule = true;
    int clics = 0;
    plage.OnCalqueClick = [&clics](TzemPlage&, TDateTime) { ++clics; };
    Clique({X("09:00"), Y(3)});
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(selection.GetCount(), 0);
}

TEST_F(EditionActiviteTest, MenuItemsFollowTheActivity) {
    // Set before the first Menu call, because the items are created when the menu is built: an
    // item whose option or handler is absent then stays null, as miTransfoDispo does below, while
    // an item that merely does not fit the activity exists but is hidden.
    query->SetOptions({eqoAvecSaisieLieuReposHebdo, eqoAvecReposEquipage, eqoAvecHorsChamps, eqoAvecTrajetPrive});
    query->OnActiviteExport = [](TzemEventQuery&, TEventList&) {};
    Menu({X("07:00"), Y(3)});  // work
    ASSERT_NE(calque.MenuActivite(), nullptr);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(calque.ActiviteMenu()->GetstartDateLocal(), ScriptTime("06:00"));
    EXPECT_EQ(selection.GetCount(), 1);
    using T = TzemCalqueEventActivite;
    for (T::TMenuItem item : {T::miSeparateurRepos, T::miReposJ, T::miReposHDomicile, T::miReposHDeplacement})
        EXPECT_FALSE(Item(item)->isVisible()) << item;
    EXPECT_TRUE(Item(T::miReposEquipage)->isVisible());
    EXPECT_TRUE(Item(T::miTravail)->isChecked());
    EXPECT_FALSE(Item(T::miConduite)->isChecked());
    EXPECT_TRUE(Item(T::miConduite)->isEnabled());
    EXPECT_FALSE(Item(T::miExport)->isEnabled());  // only on a read-only layer
    EXPECT_TRUE(Item(T::miHcInconnu)->isChecked());
    EXPECT_NE(Item(T::miHcTrajetPrive), nullptr);
    EXPECT_EQ(Item(T::miCardUsed), nullptr);  // no handler when the menu was built
    EXPECT_EQ(Item(T::miTransfoDispo), nullptr);

    // A weekly rest at home: rest items shown and checked by kind and place.
    TEventActivite* repos = ActiviteAt("13:00");
    repos->SetReposType(2);
    repos->SetReposLieu(1);
    // 20:00 falls in the rest from 13:00 to 06:00 the next day, now of type 2 and place 1: home is
    // checked and daily is not, yet daily stays enabled so the rest can be changed.
    Menu({X("20:00"), Y(3)});
    EXPECT_TRUE(Item(T::miReposJ)->isVisible());
    EXPECT_FALSE(Item(T::miReposJ)->isChecked());
    EXPECT_TRUE(Item(T::miReposHDomicile)->isChecked());
    EXPECT_FALSE(Item(T::miReposHDeplacement)->isChecked());
    EXPECT_TRUE(Item(T::miReposJ)->isEnabled());

    calque.SetReadOnly(true);
    Menu({X("09:00"), Y(3)});
    for (T::TMenuItem item : {T::miConduite, T::miTravail, T::miDispo, T::miRepos, T::miEquipage, T::miHcInconnu})
        EXPECT_FALSE(Item(item)->isEnabled()) << item;
    EXPECT_TRUE(Item(T::miExport)->isEnabled());
}

TEST_F(EditionActiviteTest, MenuIsNotBuiltWithoutLocalizerAndTheClickStillSelects) {
    plage.zemLocalizer = nullptr;
    Menu({X("09:00"), Y(3)});
    EXPECT_EQ(calque.MenuActivite(), nullptr);
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(selection.GetCount(), 1);
}

TEST_F(EditionActiviteTest, RestItemsSendKindPlaceAndManualMark) {
    using T = TzemCalqueEventActivite;
    struct Case {
        const char* nom;
        std::uint8_t typeAvant;
        std::uint8_t lieuAvant;
        T::TMenuItem item;
        std::vector<std::pair<TTypeModif, std::string>> attendu;
    };
    // Picking what is already set undoes it: home on home sends XM and place 0. Daily sends no
    // place at all, and on a weekly rest it sends XM instead of JM. The manual mark goes last in
    // each list, and the order is checked too.
    const Case cases[] = {
        {"daily on weekly", 2, 1, T::miReposJ, {{tmReposType, "XM"}, {tmReposModifManuelle, "1"}}},
        {"daily on none", 0, 0, T::miReposJ, {{tmReposType, "JM"}, {tmReposModifManuelle, "1"}}},
        {"home on none", 0, 0, T::miReposHDomicile,
         {{tmReposType, "HM"}, {tmReposLieu, "1"}, {tmReposModifManuelle, "1"}}},
        {"home on home", 2, 1, T::miReposHDomicile,
         {{tmReposType, "XM"}, {tmReposLieu, "0"}, {tmReposModifManuelle, "1"}}},
        {"away on home", 2, 1, T::miReposHDeplacement,
         {{tmReposType, "HM"}, {tmReposLieu, "2"}, {tmReposModifManuelle, "1"}}},
    };
    for (const Case& c : cases) {
        TEventActivite* repos = ActiviteAt("13:00");
        repos->SetReposType(c.typeAvant);
        repos->SetReposLieu(c.lieuAvant);
        Menu({X("20:00"), Y(3)});
        // Cleared after the menu opens, so that only what the item sends is counted.
        modifs.clear();
        Item(c.item)->trigger();
        ASSERT_EQ(modifs.size(), c.attendu.size()) << c.nom;
        for (size_t i = 0; i < modifs.size(); ++i) {
            EXPECT_EQ(modifs[i].type, c.attendu[i].first) << c.nom;
            EXPECT_EQ(modifs[i].valeur, c.attendu[i].second) << c.nom;
            EXPECT_TRUE(modifs[i].enModification) << c.nom;
        }
        EXPECT_FALSE(query->IsModifying());
    }
}

TEST_F(EditionActiviteTest, TypeCrewAndConditionItems) {
    using T = TzemCalqueEventActivite;
    query->SetOptions({eqoAvecHorsChamps, eqoAvecTrajetPrive});
    Menu({X("07:00"), Y(3)});  // work
    Item(T::miTravail)->trigger();
    EXPECT_TRUE(modifs.empty());  // already work
    Item(T::miConduite)->trigger();
    ASSERT_EQ(modifs.size(), 1u);
    EXPECT_EQ(modifs[0].valeur, "C");

    modifs.clear();
    Item(T::miEquipage)->trigger();
    ASSERT_EQ(modifs.size(), 1u);
    EXPECT_EQ(modifs[0].type, tmEquipage);
    EXPECT_EQ(modifs[0].valeur, "1");
    EXPECT_TRUE(ActiviteAt("06:00")->Equipage);  // the crew flag is set on the activity itself

    // The value does not follow the order of the items: miHcActiviteFerryTrain sends 4 and
    // miHcTrajetPrive after it sends 3. Unlike the type item above, miHcInconnu sends its 0 even
    // though the activity has no condition yet.
    const std::pair<T::TMenuItem, const char*> conditions[] = {{T::miHcInconnu, "0"},
                                                               {T::miHcHorsChamps, "1"},
                                                               {T::miHcFerryTrain, "2"},
                                                               {T::miHcActiviteFerryTrain, "4"},
                                                               {T::miHcTrajetPrive, "3"}};
    for (const auto& [item, valeur] : conditions) {
        modifs.clear();
        Item(item)->trigger();
        ASSERT_EQ(modifs.size(), 1u);
        EXPECT_EQ(modifs[0].type, tmTypeHorsChamps);
        EXPECT_EQ(modifs[0].valeur, valeur);
    }
}

TEST_F(EditionActiviteTest, TransformKeepsOnlyOutOfScopeActivities) {
    using T = TzemCalqueEventActivite;
    query->SetOptions({eqoTransoHorsChampsEnDispo, eqoTransoHorsChampsEnTravail});
    Clique({X("11:45"), Y(3)});
    Clique({X("12:45"), Y(3)}, Qt::ShiftModifier);  // 11:30 to 13:00: two out of scope, one not
    ASSERT_EQ(selection.GetCount(), 3);
    Menu({X("12:15"), Y(3)});  // a right click on a selected activity keeps the selection
    ASSERT_EQ(selection.GetCount(), 3);
    Item(T::miTransfoDispo)->trigger();
    // The activity of 12:30 is not out of scope, so it leaves the selection and gets no change;
    // the one of 12:00 gets its D although it is availability already.
    ASSERT_EQ(selection.GetCount(), 2);
    ASSERT_EQ(modifs.size(), 2u);
    EXPECT_EQ(modifs[0].debutActivite, ScriptTime("11:30"));
    EXPECT_EQ(modifs[1].debutActivite, ScriptTime("12:00"));
    for (const TModifVue& m : modifs) EXPECT_EQ(m.valeur, "D");
}

TEST_F(EditionActiviteTest, ExportHandsTheSelectedActivitiesInBaseOrder) {
    using T = TzemCalqueEventActivite;
    std::vector<TDateTime> exportees;
    query->OnActiviteExport = [&exportees](TzemEventQuery&, TEventList& list) {
        for (int i = 0; i < list.GetCount(); ++i) exportees.push_back(list.GetItem(i)->GetstartDateLocal());
    };
    calque.SetReadOnly(true);
    // Picked in reverse, 08:00 first and then 06:00, so the order checked below cannot come from
    // the order of the clicks.
    Clique({X("09:00"), Y(3)});
    Clique({X("07:00"), Y(3)}, Qt::ControlModifier);
    Menu({X("07:00"), Y(3)});
    Item(T::miExport)->trigger();
    EXPECT_EQ(exportees, (std::vector<TDateTime>{ScriptTime("06:00"), ScriptTime("08:00")}));
    EXPECT_TRUE(modifs.empty());
}

}  // namespace
}  // namespace karvelon::test_zemCalquesEventActiviteEdition
