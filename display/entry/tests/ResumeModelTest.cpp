/*
 * Checks the model that turns a day's start, end and activity totals into a run of activities.
 * Each test types its values through Saisit, then reads back the recalculated fields or writes
 * events into the list with SaveToEventList and compares them as local-time text. Time the totals
 * leave uncovered becomes rest.
 */
#include <gtest/gtest.h>

#include "display/entry/tests/EntryTestSupport.h"
#include "display/entry/zemResumeModel.h"
#include "tacho/model/zemID1B.h"

namespace karvelon {
namespace {

using testing::ActivitesLocales;
using testing::EventsOf;
using C = TChampResume;

// Totals go in before the bounds: a total typed once both bounds are set can push the end, as
// TotalsAboveDurationPushTheEnd shows.
void Saisit(TzemResumeModel& m, const char* debut, const char* fin, const char* conduite,
            const char* travail, const char* dispo) {
    m.SetTexte(C::Conduite, conduite);
    m.SetTexte(C::Travail, travail);
    m.SetTexte(C::Dispo, dispo);
    m.SetTexte(C::Debut, debut);
    m.SetTexte(C::Fin, fin);
}

class ResumeModelTest : public ::testing::Test {
protected:
    DateSettingsGuard guard;
    TzemResumeModel m;
    TEventList list;
    void SetUp() override {
        GetDateSettings() = DateSettings{};
        m.DecalageDate = EncodeDate(2026, 3, 2);
    }
};

TEST_F(ResumeModelTest, WorkedDayWithBreak) {
    Saisit(m, "06:00", "18:00", "09:00", "02:00", "00:00");
    EXPECT_EQ(m.Texte(C::Duree), "12:00");
    ASSERT_TRUE(m.IsSaisieValide());
    m.SaveToEventList(list, 0);
    // The totals cover 11 of the 12 hours, leaving one hour of rest: 45 minutes after the first
    // 4:30 of driving and 15 minutes between the halves of the work. The other 4:30 of driving is
    // split into 2:15 before and 2:15 after the work.
    const std::vector<std::string> attendu = {"C 06:00-10:30", "R 10:30-11:15", "C 11:15-13:30",
                                              "T 13:30-14:30", "R 14:30-14:45", "T 14:45-15:45",
                                              "C 15:45-18:00"};
    EXPECT_EQ(ActivitesLocales(list), attendu);
    EXPECT_TRUE(EventsOf<TEventVehicleUsed>(list).empty());
}

TEST_F(ResumeModelTest, DrivingOfExactlyFourHalfGivesNoBreak) {
    Saisit(m, "06:00", "12:00", "04:30", "00:00", "00:00");
    m.SaveToEventList(list, 0);
    // At exactly 4:30 no 45-minute break is cut out: driving is halved into 2:15 and 2:15 around
    // the whole 1:30 of rest.
    const std::vector<std::string> attendu = {"C 06:00-08:15", "R 08:15-09:45", "C 09:45-12:00"};
    EXPECT_EQ(ActivitesLocales(list), attendu);
}

TEST_F(ResumeModelTest, PeriodAcrossMidnightAndEqualBounds) {
    Saisit(m, "22:00", "06:00", "00:00", "00:00", "00:00");
    EXPECT_EQ(m.Texte(C::Duree), "08:00");
    EXPECT_TRUE(m.IsSaisieValide());
    // An end equal to the start is an error here, not a 24-hour period, and the save then adds no
    // event.
    m.SetTexte(C::Fin, "22:00");
    EXPECT_FALSE(m.EstPeriodeValide());
    EXPECT_FALSE(m.IsSaisieValide());
    EXPECT_TRUE(m.EstErreur(C::Debut));
    EXPECT_TRUE(m.EstErreur(C::Fin));
    m.SaveToEventList(list, 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ResumeModelTest, TotalsAboveDurationPushTheEnd) {
    Saisit(m, "06:00", "10:00", "02:00", "01:00", "00:00");
    // 2:00 + 1:00 + 2:00 makes 5:00, more than the 4:00 between the bounds, so the end moves and
    // the start stays.
    m.SetTexte(C::Dispo, "02:00");
    EXPECT_EQ(m.Texte(C::Duree), "05:00");
    EXPECT_EQ(m.Texte(C::Fin), "11:00");
    m.SetTexte(C::Duree, "06:00");
    EXPECT_EQ(m.Texte(C::Fin), "12:00");
}

TEST_F(ResumeModelTest, NoEventsForZeroTotals) {
    Saisit(m, "06:00", "12:00", "02:00", "00:00", "00:00");
    m.SaveToEventList(list, 0);
    for (const auto& texte : ActivitesLocales(list)) EXPECT_NE(texte[0], 'D') << texte;
}

TEST_F(ResumeModelTest, VehicleUseTakesTheOffsetButActivitiesDoNot) {
    Saisit(m, "06:00", "12:00", "02:00", "00:00", "00:00");
    m.Contexte.SetAucuneInfo(false);
    m.Contexte.SetPays(6);
    m.Contexte.SetImmatriculation("AB123");
    m.Contexte.SetKmDebut(100);
    m.Contexte.SetKmFin(350);
    m.SaveToEventList(list, -1);
    // The two driving hours are halved, so the first block lasts one hour. The offset of -1 leaves
    // it at the typed 06:00.
    EXPECT_EQ(ActivitesLocales(list).front(), "C 06:00-07:00");
    const auto vehicules = EventsOf<TEventVehicleUsed>(list);
    ASSERT_EQ(vehicules.size(), 1u);
    EXPECT_EQ(TempsVersHeureTexte(vehicules[0]->GetstartDateLocal()), "06:00");
    EXPECT_EQ(TempsVersHeureTexte(vehicules[0]->GetendDateLocal()), "11:00");
    EXPECT_EQ(vehicules[0]->odometerBegin, 100);
    EXPECT_EQ(vehicules[0]->GetID1Bvehicule()->VehicleRegistrationNumber(), "AB123");
}

}  // namespace
}  // namespace karvelon
