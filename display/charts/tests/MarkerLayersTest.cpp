// The infringement, event, day-code and rest-mark layers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/charts/zemCalqueEventEvenement.h"
#include "display/charts/zemCalquesEventActiviteCJ.h"
#include "display/charts/zemCalquesEventInfraction.h"
#include "display/charts/zemCalquesEventReposJ.h"
#include "display/core/zemChartsFormat.h"
#include "display/charts/zemConteneurs.h"
#include "display/charts/tests/ChartFixture.h"
#include "engine/frame/zemInfractionSources.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_MarkerLayers {
namespace {

using testing::ScriptTime;

const QColor kOrange(255, 128, 0);

// Adds events straight to the reading's list, without a card. The tests sort that list when they
// add several events, then refresh the container so that the layer under test picks them up.
class MarqueursTest : public testing::JourLectureFixture {
protected:
    void SetUp() override { Montre(175); }
    // Builds the event in place and hands it to the reading's list, which owns it from then on.
    // The returned pointer is borrowed, for setting fields the constructor doesn't take, such as
    // the day code.
    template <class E, class... A>
    E* Ajoute(A&&... args) {
        return lecture.Getevents().Add(std::make_unique<E>(std::forward<A>(args)...));
    }
};

// Makes a new vehicle at each call, so tests compare its label and not its address.
std::shared_ptr<TID1BVehicule> Vehicule() { return std::make_shared<TID1BVehicule>(2, "", "AB-123-CD"); }

TEST(NomIconeTest, TypesAndTheirImages) {
    struct Case {
        std::int32_t type;
        const char* nom;
    };
    // 0x10, 0x20 and 0x2F share one icon, while their outer neighbours 0x0F and 0x30 have none,
    // which pins both ends of the range. An empty name means that the type has no icon of its own,
    // as for 0x0B.
    const Case cases[] = {{0x35, "35_CAPT_DEFECT"}, {0x20, "10_ATTEINTE_SEC"}, {0x10, "10_ATTEINTE_SEC"},
                          {0x2F, "10_ATTEINTE_SEC"}, {0x30, ""},              {0x0B, ""},
                          {0x0A, "A_CONFLIT_CAPTVITESSE"}, {1, "1_CARTE_ERRONEE"}, {0x40, "40_CARTE_DEFECT"},
                          {1000, "1000_AJUST_HEURE"}, {0x0F, ""}, {0x31, "31_DEFAILL_INTUV"}};  // around the range
    for (const Case& c : cases) EXPECT_EQ(TzemCalqueEventEvenement::NomIcone(c.type), c.nom) << c.type;
    // Runs up to and including 1000, the clock adjustment's type, so that a name returned without
    // a matching image shows up here and not as a gap in a chart.
    for (int type = 0; type <= 1000; ++type) {
        const std::string nom = TzemCalqueEventEvenement::NomIcone(type);
        if (!nom.empty()) {
            EXPECT_FALSE(ChartImage(nom.c_str()).isNull()) << nom;
        }
    }
    for (const char* nom : {"BMP_PLACESTART", "BMP_PLACEEND"}) EXPECT_EQ(ChartImage(nom).size(), QSize(7, 7));
    // The widths matter to the layer: a painted button takes the 16 px of its icon, and the 7 px
    // place marks set where the end-of-day zone begins.
    EXPECT_EQ(ChartImage("8_COUP_ALIM").size(), QSize(16, 8));
    EXPECT_EQ(ChartImage("1_CARTE_ERRONEE").size(), QSize(16, 6));
}

TEST_F(MarqueursTest, EventButtonsGroupFaultsWithinEightPixels) {
    // A registration read from a card is plain text, never markup.
    Ajoute<TEventCardFault>(0x35, ScriptTime("10:00"), ScriptTime("10:00"),
                            std::make_shared<TID1BVehicule>(2, "", "<b>AB</b>"));
    // By the 10 px noted for the six minutes from 10:04 to 10:10, a minute is about 1.7 px. 10:01
    // and 10:04 thus lie some 2 and 7 px from 10:00 and join its group, while 10:10 is about 17 px
    // from the first fault and 10 px from the last, too far either way.
    Ajoute<TEventCardFault>(0x20, ScriptTime("10:01"), ScriptTime("10:01"), Vehicule());
    Ajoute<TEventCardFault>(0x0B, ScriptTime("10:04"), ScriptTime("10:04"), Vehicule());
    Ajoute<TEventCardFault>(0x0B, ScriptTime("10:10"), ScriptTime("10:10"), Vehicule());  // 10 px on
    Ajoute<TEventTimeAdjustmentByWorkshop>(0, ScriptTime("15:00"), ScriptTime("15:00"));
    // The first argument of a place record is the odometer reading, as the 1234Km of the hint test
    // shows, so this 1000 has nothing to do with the event type 1000.
    Ajoute<TEventPlaceRecord>(1000, ScriptTime("06:00"), "2", 0, etdBegin);
    Ajoute<TEventPlaceRecord>(1200, ScriptTime("18:00"), "2", 0, etdEnd);
    // The records were added out of time order, 06:00 after 15:00, so they are sorted before the
    // layer reads them.
    lecture.Getevents().Sort();
    TzemCalqueEventEvenement calque;
    calque.SetParent(&conteneur);
    calque.SetzemEventQuery(&query);
    conteneur.RefreshCalques();

    // Three buttons: the group of 10:00, 10:01 and 10:04, the lone fault of 10:10, and the
    // adjustment of 15:00. The two place records have lists of their own.
    ASSERT_EQ(calque.BoutonsEvenements().GetCount(), 3);
    EXPECT_EQ(calque.BoutonsEvenements().GetItem(0).Events().GetCount(), 3);
    EXPECT_EQ(calque.BoutonsEvenements().GetItem(1).Events().GetCount(), 1);
    // The workshop adjustment is both an event button and an adjustment button.
    EXPECT_EQ(calque.BoutonsEvenements().GetItem(2).GetDateDebut(), ScriptTime("15:00"));
    ASSERT_EQ(calque.BoutonsAjustements().GetCount(), 1);
    ASSERT_EQ(calque.BoutonsDebutLieu().GetCount(), 1);
    ASSERT_EQ(calque.BoutonsFinLieu().GetCount(), 1);
    // The mark is 7 px wide and starts 7 px to the left, so the end of the day is drawn wholly
    // before 18:00.
    EXPECT_EQ(calque.BoutonsFinLieu().GetItem(0).Zone.left(), X("18:00") - 7);

    KeepImage(conteneur, "events");
    const QImage image = testing::RenderWidget(conteneur);
    const int base = conteneur.height() - conteneur.Marge().Bas;
    // The group shows its first fault's icon (16 px wide after painting), the lone 0x0B fault the
    // red exclamation mark.
    EXPECT_EQ(calque.BoutonsEvenements().GetItem(0).Zone.width(), 16);
    EXPECT_EQ(calque.BoutonsEvenements().GetItem(1).Zone.width(), 8);
    // The mark is 2 px wide in the middle of an 8 px button, columns 3 and 4. The rectangle holds
    // 2 x 6 = 12 pixels, so the expected 12 leaves no room for another colour.
    const QRect marque(X("10:10") + 3, base - 10, 2, 6);
    EXPECT_EQ(testing::CountPixels(image, marque, QColor(255, 0, 0)), 12);

    // The hint of the button under the mouse (the buttons are rebuilt at each painting).
    const TZemEventButton& groupe = calque.BoutonsEvenements().GetItem(0);
    // Read after the rendering above, and used before another one can replace the buttons.
    const QPoint dessus = calque.BoutonsEvenements().GetItem(0).Zone.center();
    conteneur.DispatchMouseMove({}, dessus.x(), dessus.y());
    EXPECT_TRUE(calque.GetShowHint());
    EXPECT_EQ(calque.GetHint(), TzemCalqueEventEvenement::TexteEvenements(groupe.Events(), &localizer));
    EXPECT_NE(calque.GetHint().find("<b>AB</b>"), std::string::npos);
    // The layer's hint keeps the raw text, but Qt shows a tooltip as rich text when it looks like
    // markup. The container must therefore escape it, or the registration would appear in bold
    // without its tags.
    EXPECT_EQ(conteneur.toolTip().indexOf("<b>AB"), -1);
    EXPECT_NE(conteneur.toolTip().indexOf("&lt;b&gt;AB"), -1);
    conteneur.DispatchMouseMove({}, X("12:00"), 50);
    EXPECT_FALSE(calque.GetShowHint());
    // The layer is local while the container belongs to the fixture, so it leaves the container
    // before going out of scope.
    calque.SetParent(nullptr);
}

// Compares whole texts, line breaks included. A missing vehicle and a missing card must each give
// their own wording instead of an empty ending.
TEST_F(MarqueursTest, HintTextOfCardAndUnitRecords) {
    TEventCardFault avec(0x35, ScriptTime("10:00"), ScriptTime("10:05"), Vehicule());
    TEventCardFault sans(0x35, ScriptTime("10:00"), ScriptTime("10:05"), nullptr);
    TEventVuEvent vu(0x07, ScriptTime("11:00"), ScriptTime("11:01"), 0, nullptr, nullptr, nullptr, nullptr, 1);
    TEventPlaceRecord lieu(1234, ScriptTime("06:00"), "2", 0, etdBegin);
    // This event has no category text, so its expected hint keeps an empty line between the period
    // and the description.
    TEventTimeAdjustmentByWorkshop ajustement(0, ScriptTime("15:00"), ScriptTime("15:00"));
    const std::string periode = "Du " + DateTimeToStrCharts(ScriptTime("10:00")) + " au " +
                                DateTimeToStrCharts(ScriptTime("10:05")) + "\n";
    const std::string type35 = localizer.GetLibelleEventFaultTypeComplet(0x35);
    struct Case {
        const TEventZEM* event;
        std::string attendu;
    };
    const Case cases[] = {
        {&avec, periode + localizer.GetLibelleCategory(1) + "\n" + type35 + " - " + Vehicule()->GetLibelle()},
        {&sans, periode + localizer.GetLibelleCategory(1) + "\n" + type35 + " - Pas de véhicule"},
        {&vu, "Du " + DateTimeToStrCharts(ScriptTime("11:00")) + " au " + DateTimeToStrCharts(ScriptTime("11:01")) +
                  "\n" + localizer.GetLibelleCategory(0) + "\n" + localizer.GetLibelleEventFaultTypeComplet(7) +
                  " - Pas de carte"},
        {&lieu, DateTimeToStrCharts(ScriptTime("06:00")) + "\n" + localizer.GetLibelleEntryType(0) + "\n" +
                    localizer.GetLibellePays(2) + " - 1234Km"},
        {&ajustement, "Du " + DateTimeToStrCharts(ScriptTime("15:00")) + " au " +
                          DateTimeToStrCharts(ScriptTime("15:00")) + "\n\nRéglage de l'heure (en atelier)"},
    };
    for (const Case& c : cases) {
        // The events are local variables, so the list is created with false and must not delete
        // them.
        TEventList list(false);
        list.Add(const_cast<TEventZEM*>(c.event));
        EXPECT_EQ(TzemCalqueEventEvenement::TexteEvenements(list, &localizer), c.attendu);
        // Without a localizer the result is an empty string, not a partly filled text.
        EXPECT_EQ(TzemCalqueEventEvenement::TexteEvenements(list, nullptr), "");
    }
    TEventList deux(false);
    deux.Add(&avec);
    deux.Add(&lieu);
    const std::string texte = TzemCalqueEventEvenement::TexteEvenements(deux, &localizer);
    // The first text ends without a line break, so the two line feeds searched for are the
    // separator: one blank line between two events.
    EXPECT_NE(texte.find(Vehicule()->GetLibelle() + "\n\n" + DateTimeToStrCharts(ScriptTime("06:00"))), std::string::npos);
}

TEST_F(MarqueursTest, DayCodeBoxes) {
    TzemCalqueEventActiviteCJ calque;
    calque.SetParent(&conteneur);
    calque.SetPositionCodeJournee(pcjJour);
    struct Case {
        int i;
        QPoint topLeft;
    };
    // In the day position the boxes fill two columns, 21 px apart across and 14 px down, which
    // leaves 1 px between boxes of 20 x 13. Box 3 is in the second column of the second row: 2 +
    // 21 = 23 and 17 + 14 = 31.
    const Case jour[] = {{0, {2, 17}}, {1, {23, 17}}, {2, {2, 31}}, {3, {23, 31}}, {4, {2, 45}}};
    for (const Case& c : jour) {
        EXPECT_EQ(calque.BoiteCode(c.i, 5).topLeft(), c.topLeft) << c.i;
        EXPECT_EQ(calque.BoiteCode(c.i, 5).size(), QSize(20, 13));
    }
    calque.SetPositionCodeJournee(pcjMois);
    // In the month position the boxes form one row against the right edge. QRect::right() is the
    // last column inside, so width - 2 leaves one column free; box 0 of 3 ends two steps of 21 px,
    // 42 px, further left.
    EXPECT_EQ(calque.BoiteCode(2, 3).right(), conteneur.width() - 2);
    EXPECT_EQ(calque.BoiteCode(0, 3).right(), conteneur.width() - 2 - 42);
    EXPECT_EQ(calque.BoiteCode(0, 3).top(), 3);

    auto* code = Ajoute<TEventActiviteCJ>(ScriptTime("00:00"), ScriptTime("1/00:00"));
    code->Code = "CP";
    calque.SetzemEventQuery(&query);
    conteneur.RefreshCalques();
    EXPECT_EQ(calque.Codes().GetCount(), 1);
    KeepImage(conteneur, "day-code");
    const QImage image = testing::RenderWidget(conteneur);
    // The code's text in fuchsia (its smoothed edges blend with the box).
    int fuchsia = 0;
    const QRect boite = calque.BoiteCode(0, 1);
    // The bounds are inclusive because right() and bottom() still belong to the rectangle.
    for (int y = boite.top(); y <= boite.bottom(); ++y)
        for (int x = boite.left(); x <= boite.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds 1 for a pixel close to fuchsia. An exact match could miss thin letters whose
            // pixels are blended with the background.
            fuchsia += c.red() > 200 && c.green() < 120 && c.blue() > 200;
        }
    EXPECT_GT(fuchsia, 0);
    calque.SetParent(nullptr);
}

TEST_F(MarqueursTest, RestMarksOnlyForRestsLastingToTheirReferenceEnd) {
    testing::ParseEvents(R"(
Activite -1/20:00 00:00 R 1 0
Activite 00:00 08:00 C 1 0
Activite 08:00 10:00 R 1 0
Activite 10:00 14:00 C 1 0
Activite 14:00 2/12:00 R 1 0
)",
                         lecture.Getevents());
    lecture.Getevents().Sort();
    // Linking comes after sorting, so that neighbours in the list are neighbours in time.
    lecture.Getevents().LinkActivites(-1);
    TEventList& events = lecture.Getevents();
    // Finds an activity by its exact start; the cast passes over events of other classes. The
    // start must exist in the script, since the callers use the result directly.
    auto repos = [&events](const char* start) {
        for (int i = 0; i < events.GetCount(); ++i)
            if (auto* a = dynamic_cast<TEventActivite*>(events.GetItem(i)); a && a->GetstartDateLocal() == ScriptTime(start))
                return a;
        // The cast gives both returns the same pointer type, which the deduced return type of a
        // lambda requires.
        return static_cast<TEventActivite*>(nullptr);
    };
    repos("-1/20:00")->SetReposType(2);
    repos("08:00")->SetReposType(1);  // ends long before its reference end
    repos("14:00")->SetReposType(2);  // lasts past it
    repos("14:00")->SetReposEquipage(true);
    const TDateTime fin = repos("14:00")->GetFinPeriodeReferenceReposLocal();
    // These two checks guard the script itself: the two-hour rest must fall short of its reference
    // end, and the 46 hours from 14:00 to 2/12:00 must reach theirs. Otherwise the single mark
    // below would prove nothing.
    ASSERT_LT(repos("08:00")->GetendDateLocal(), repos("08:00")->GetFinPeriodeReferenceReposLocal());
    ASSERT_GE(repos("14:00")->GetendDateLocal(), fin);

    TzemCalqueEventReposJ calque;
    calque.SetParent(&conteneur);
    calque.SetzemEventQuery(&query);
    EXPECT_EQ(query.GetViewCount(), 0);  // never refreshed by the query
    // The layer isn't among the query's views, so the refresh has to come from the container.
    conteneur.RefreshCalques();
    const auto marques = calque.Marques();
    ASSERT_EQ(marques.size(), 1u);
    EXPECT_EQ(marques[0].x, calque.DateToX(fin));
    EXPECT_TRUE(marques[0].equipage);
    EXPECT_DOUBLE_EQ(marques[0].repos, repos("14:00")->GetDureeReposPeriodeReference());
    KeepImage(conteneur, "rest-marks");
    calque.SetParent(nullptr);
}

class InfractionTest : public MarqueursTest {
protected:
    TEventInfraction* Trouve(TzemInfractionType type, const char* debut, const char* fin) {
        return source.AddInfraction(0, type, ScriptTime(debut), ScriptTime(fin), "", "", "", 0, false, 0, 0, 0, 0, 0,
                                    "", "", 0);
    }
    int Orange(const QImage& image, const char* debut, const char* fin) const {
        // Four pixels into the bottom margin, where the zigzag runs; the band from y - 2 to y + 5
        // is 8 rows high.
        const int y = conteneur.height() - conteneur.Marge().Bas + 4;
        return testing::CountPixels(image, QRect(QPoint(X(debut), y - 2), QPoint(X(fin), y + 5)), kOrange);
    }
    TzemInfractionSource source;
};

TEST_F(InfractionTest, ZigzagWidthFollowsTheFamily) {
    struct Case {
        TzemInfractionType type;
        int largeur;
    };
    // Ordered from the widest line to the narrowest, so that the orange count must fall at each
    // step. Put new cases in their place by width.
    const Case cases[] = {{itInconnu, 3}, {itConduiteContinue, 2}, {itTempsServiceXMois, 1}};
    TzemCalqueEventInfractionSimple calque;
    calque.SetParent(&conteneur);
    int precedent = 0;
    for (const Case& c : cases) {
        TEventInfraction infraction(c.type, ScriptTime("10:00"), ScriptTime("12:00"));
        EXPECT_EQ(TzemCalqueEventInfraction::LargeurZigzag(infraction), c.largeur);
        // The layer only borrows the finding, which lives for one turn of the loop, so the image
        // has to be made within that turn.
        calque.Infraction = &infraction;
        const QImage image = testing::RenderWidget(conteneur);
        const int orange = Orange(image, "10:00", "12:00");
        EXPECT_EQ(Orange(image, "13:00", "15:00"), 0);
        if (precedent > 0) {
            EXPECT_LT(orange, precedent) << c.largeur;
        }
        precedent = orange;
    }
    // The last finding went out of scope with the loop, so its pointer is cleared before the next
    // painting. With no finding set, the layer draws the period given by its two dates.
    calque.Infraction = nullptr;
    calque.PeriodeDebut = ScriptTime("16:00");
    calque.PeriodeFin = ScriptTime("17:00");
    const QImage image = testing::RenderWidget(conteneur);
    EXPECT_GT(Orange(image, "16:00", "17:00"), 0);
    EXPECT_EQ(Orange(image, "10:00", "12:00"), 0);
    calque.SetParent(nullptr);
}

// The findings are kept in UTC, the window is local: a finding just after local midnight is
// before UTC midnight.
TEST_F(InfractionTest, FindingAtTheWindowEdgeWithLocalTime) {
    // With these settings local time is one hour ahead of the stored dates: 23:10 on the evening
    // before becomes 00:10 on the shown day, and 23:10 on the day itself moves to the next one.
    GetDateSettings() = {true, false, 1};
    plage.SetPositionAffectee(ScriptTime("00:00"));
    Trouve(itConduiteContinue, "-1/23:10", "-1/23:40");  // 00:10 to 00:40 local
    Trouve(itConduiteContinue, "23:10", "23:40");        // the next local day
    TzemCalqueEventInfractionSimple calque;
    calque.zemInfractionSource = &source;
    calque.SetParent(&conteneur);
    calque.SetzemEventQuery(&query);
    conteneur.RefreshCalques();
    ASSERT_EQ(calque.Infractions().GetCount(), 1);
    EXPECT_DOUBLE_EQ(calque.Infractions().GetItem(0)->GetstartDateLocal(), ScriptTime("00:10"));
    const QImage image = testing::RenderWidget(conteneur);
    EXPECT_GT(Orange(image, "00:10", "00:40"), 0);
    // A new run of the source: the layer selects again and keeps none of the old findings.
    source.ClearInfractions();
    // No refresh is requested here, so painting alone must make the layer notice that the source
    // has changed.
    const QImage apres = testing::RenderWidget(conteneur);
    EXPECT_EQ(Orange(apres, "00:00", "01:00"), 0);
    calque.SetParent(nullptr);
}

}  // namespace
}  // namespace karvelon::test_MarkerLayers
