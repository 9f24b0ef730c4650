/*
 * Checks how recorded speeds become kilometres on driving activities, and how the latest company
 * lock and next calibration are found. CalcDistanceFromSpeed adds up the speed records of each
 * vehicle driving period, then passes the result to the driver whose card is named in the
 * activity's context, on his activity with the same limits. The fixture holds one vehicle and two
 * driver managers; the distance tests fill them through Driving and sort the lists before
 * calculating.
 */
#include "tacho/model/zemInfosVehicule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tacho/model/tests/EventListTestSupport.h"
#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemID1B.h"

namespace karvelon::test_zemInfosVehicule {
namespace {

using testing::At;

// A speed record of the given metres per second from start.
std::unique_ptr<TEventVitesse> Metres(TDateTime start, const std::vector<double>& metres) {
    // The speeds are all 50 whatever the metres, so the expected kilometres follow from Distances
    // alone.
    auto record = std::make_unique<TEventVitesse>(std::vector<std::uint8_t>(metres.size(), 50),
                                                  static_cast<std::int32_t>(metres.size()), start);
    record->Distances = metres;
    return record;
}

class VehicleFactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vehicle.SetTypeProprietaire(tpVehicule);
        driver.SetTypeProprietaire(tpConducteur);
        other.SetTypeProprietaire(tpConducteur);
        // The subcontext is given the address of identity, a member declared before context and
        // therefore destroyed after it.
        context->Add(std::make_unique<TSubContextKilometrage>(&identity));
    }
    // Without a context the activity names no driver, so its distance stays with the vehicle. The
    // returned pointer lets a test read the activity after the list has taken ownership and been
    // sorted.
    TEventActivite* Driving(TzemLectureManager& manager, TDateTime start, TDateTime end, bool withContext) {
        auto activite = testing::Activite(atConduite, start, end, 1, 0);
        if (withContext) activite->SetContext(context);
        return manager.GetEventList(0).Add(std::move(activite));
    }
    void Finish() {
        // Tests add speed records after all the driving periods, out of time order, so the lists
        // are sorted before use.
        for (TzemLectureManager* m : {&vehicle, &driver, &other}) m->GetEventList(0).Sort();
    }

    TID1BConducteur identity{0x11, "Jean", "Dupont", "1000000123456701"};
    std::shared_ptr<TEventContext> context = std::make_shared<TEventContext>();
    TzemLectureManager vehicle;
    TzemLectureManager driver;
    TzemLectureManager other;
};

TEST_F(VehicleFactsTest, DistancesComeFromTheSpeedRecordsInsideEachDrivingPeriod) {
    TEventActivite* half = Driving(vehicle, At(10), At(10, 10), true);
    TEventActivite* under = Driving(vehicle, At(11), At(11, 10), false);
    TEventActivite* early = Driving(vehicle, At(12), At(12, 10), false);
    TEventActivite* none = Driving(vehicle, At(13), At(13, 10), false);
    TEventList& list = vehicle.GetEventList(0);
    list.Add(Metres(At(10), {300, 200}));             // 500 m: 1 km
    list.Add(Metres(At(11), {499}));                  // 499 m: 0 km
    // The second of these two seconds falls at 12:00:00, inside the period, yet early must stay at
    // 0: a record is taken or left as a whole, by its start.
    list.Add(Metres(At(11, 59, 59), {1000, 1000}));   // starts before: not counted
    TEventActivite* driverOwn = Driving(driver, At(10), At(10, 10), false);
    TEventActivite* otherOwn = Driving(other, At(10), At(10, 10), false);
    Finish();
    // The driver's card differs from the inserted one in its last two characters only.
    const std::vector<TConducteurInfos> drivers = {{"9999999999999999", &other}, {"1000000123456799", &driver}};
    CalcDistanceFromSpeed(drivers, {&vehicle});
    // 0.5 km gives 1, so halves go up; rounding halves to the even number would give 0.
    EXPECT_EQ(half->GetKms(), 1);
    EXPECT_EQ(under->GetKms(), 0);
    EXPECT_EQ(early->GetKms(), 0);
    EXPECT_EQ(none->GetKms(), 0);
    // The vehicle's own activities are marked as having a distance even when it is 0 or no speed
    // was recorded.
    for (TEventActivite* a : {half, under, early, none}) EXPECT_TRUE(a->GetAvecKms());
    EXPECT_EQ(driverOwn->GetKms(), 1);
    EXPECT_TRUE(driverOwn->GetAvecKms());
    // This activity has the same period, but its card number does not match the one in the
    // context.
    EXPECT_FALSE(otherOwn->GetAvecKms());
}

// A period the unit recorded no speed in measures nothing: the driver's matching activity keeps
// the distance his card gave; a recorded speed, even under half a kilometre, replaces it.
TEST_F(VehicleFactsTest, ADriverKeepsHisDistanceWhereTheUnitRecordedNoSpeed) {
    struct Cas {
        const char* nom;
        std::vector<double> metres;  // the speed record at the period's start; none when empty
        std::int32_t attendus;
        bool marque;
    };
    for (const Cas& cas : {Cas{"no speed", {}, 120, false}, Cas{"499 m", {499}, 0, true}, Cas{"1.5 km", {900, 600}, 2, true}}) {
        SCOPED_TRACE(cas.nom);
        // New managers for each case, since those of the fixture would gather the activities of
        // the earlier cases.
        TzemLectureManager unite;
        TzemLectureManager conducteur;
        unite.SetTypeProprietaire(tpVehicule);
        conducteur.SetTypeProprietaire(tpConducteur);
        TEventActivite* source = Driving(unite, At(10), At(11), true);
        if (!cas.metres.empty()) unite.GetEventList(0).Add(Metres(At(10), cas.metres));
        TEventActivite* propre = Driving(conducteur, At(10), At(11), false);
        // SetKms alone leaves the mark unset, so in the first case both the 120 and the missing
        // mark must survive the calculation.
        propre->SetKms(120);
        for (TzemLectureManager* m : {&unite, &conducteur}) m->GetEventList(0).Sort();
        CalcDistanceFromSpeed({{"1000000123456701", &conducteur}}, {&unite});
        EXPECT_TRUE(source->GetAvecKms());
        // The vehicle's activity gets 0 when nothing was recorded, unlike the driver's, which
        // keeps 120. With 900 and 600 metres both get 2.
        EXPECT_EQ(source->GetKms(), cas.metres.empty() ? 0 : cas.attendus);
        EXPECT_EQ(propre->GetKms(), cas.attendus);
        EXPECT_EQ(propre->GetAvecKms(), cas.marque);
    }
}

TEST_F(VehicleFactsTest, OnlyAnExactlyMatchingDrivingActivityReceivesTheDistance) {
    TEventActivite* source = Driving(vehicle, At(10), At(10, 10), true);
    source->SetKms(42);
    source->SetAvecKms(true);
    // The end is the same and the start is one minute later, which is enough for the two periods
    // not to match.
    TEventActivite* shifted = Driving(driver, At(10, 1), At(10, 10), false);
    Finish();
    const std::vector<TConducteurInfos> drivers = {{"1000000123456701", &driver}};
    CopyDistanceToDriverActivite(*source, drivers);
    EXPECT_FALSE(shifted->GetAvecKms());
    // The result is negative because source starts before shifted.
    EXPECT_EQ(CompareActivitePeriod(*source, *shifted), -1);
    EXPECT_EQ(CompareActivitePeriod(*source, *source), 0);
    EXPECT_EQ(FindVehicleDrivingActivite(*source, drivers[0]), nullptr);
    // A driver without a manager is accepted and has no matching activity.
    EXPECT_EQ(FindVehicleDrivingActivite(*source, TConducteurInfos{"x", nullptr}), nullptr);
    CalcDistanceFromSpeed(drivers, {});  // no vehicles: nothing
    // The null vehicle is skipped and the next one is still calculated. It has no speed record, so
    // the 42 km set above become 0.
    CalcDistanceFromSpeed({}, {nullptr, &vehicle});
    EXPECT_EQ(source->GetKms(), 0);
}

TEST_F(VehicleFactsTest, LatestCompanyLockAndNextCalibration) {
    EXPECT_EQ(GetLastCompanyLock(nullptr), nullptr);
    EXPECT_EQ(GetNextCalibration(&vehicle), nullptr);
    TEventList& list = vehicle.GetEventList(0);
    auto lock = [&](const char* name, TDateTime start) {
        return list.Add(std::make_unique<TEventCompanyLock>(name, start, start + 1, "", "", 0x11));
    };
    auto calibration = [&](TDateTime start, TDateTime next) {
        return list.Add(std::make_unique<TEventVuCalibration>(1, start, "", "", "", 0, 0, 0, "", 90, 0, 0, 0, next));
    };
    lock("old", At(1));
    lock("first", At(5));
    // Two locks start at the same moment; the one added later is expected to win.
    TEventCompanyLock* second = lock("second", At(5));
    // This calibration was carried out first but has the later next date, 700 days on against 400,
    // and it is the one returned: the next date decides, not the day of the work.
    TEventVuCalibration* latest = calibration(At(1), At(0, 0, 0, 700));
    calibration(At(2), At(0, 0, 0, 400));
    EXPECT_EQ(GetLastCompanyLock(&vehicle), second);
    EXPECT_EQ(GetNextCalibration(&vehicle), latest);
}

}  // namespace
}  // namespace karvelon::test_zemInfosVehicule
