/*
 * Exercises the containers that hold the context of events: odometer readings in a sub-context,
 * sub-contexts in a TEventContext, and kilometre points in a list. Readings keep themselves in
 * date order as they are added, whereas points are ordered only when Sort is called. Both refuse
 * duplicates in favour of the entry already present, but readings are compared by date and points
 * by rounded minute and value. Contexts are searched by the class of the identity together with
 * the class of the sub-context.
 */
#include "tacho/model/zemEventContext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"

namespace karvelon::test_zemEventContext {
namespace {

TDateTime Day(int d, int h = 0, int mi = 0, int s = 0) { return EncodeDateTime(2026, 1, d, h, mi, s); }

struct Reading {
    std::int32_t valeur;
    TDateTime date;
};

// The name becomes part of the test name through the generator passed to INSTANTIATE_TEST_SUITE_P,
// so it must be unique within the suite and made of letters, digits or underscores.
struct KilometrageCase {
    const char* name;
    std::vector<Reading> added;
    std::vector<std::int32_t> expected;  // values in date order
};

class SubContextValues : public ::testing::TestWithParam<KilometrageCase> {};

TEST_P(SubContextValues, KeptInDateOrderWithoutTwoOfTheSameDate) {
    // A sub-context may have no identity; ordering the readings does not need one.
    TSubContextKilometrage sub(nullptr);
    for (const Reading& r : GetParam().added) sub.AddKilometrage(r.valeur, false, r.date);
    std::vector<std::int32_t> values;
    for (const TKilometrage& k : sub.GetKilometrages()) values.push_back(k.Valeur);
    EXPECT_EQ(values, GetParam().expected);
    if (values.empty()) {
        // With no readings both ends are null, so callers have to test the pointer before using
        // it.
        EXPECT_EQ(sub.GetEarliestKilometrage(), nullptr);
        EXPECT_EQ(sub.GetLatestKilometrage(), nullptr);
    } else {
        EXPECT_EQ(sub.GetEarliestKilometrage()->Valeur, values.front());
        EXPECT_EQ(sub.GetLatestKilometrage()->Valeur, values.back());
    }
}

// SameDateKeepsTheFirst shows that a second reading of the same date is dropped, not merged or
// substituted: 120 is lost and 100 stays. One second of difference is enough to keep both.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubContextValues,
    ::testing::Values(KilometrageCase{"Empty", {}, {}},
                      KilometrageCase{"OlderAddedLast", {{100, Day(2)}, {90, Day(1)}}, {90, 100}},
                      KilometrageCase{"SameDateKeepsTheFirst", {{100, Day(2)}, {120, Day(2)}}, {100}},
                      KilometrageCase{"InsertedBetween", {{100, Day(1)}, {300, Day(3)}, {200, Day(2)}},
                                      {100, 200, 300}},
                      KilometrageCase{"OneSecondApartBothKept", {{100, Day(2, 0, 0, 1)}, {90, Day(2)}},
                                      {90, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SubContextValues, AddFromMergesAndClonesHaveNoValues) {
    TID1BVehicule vehicle(0x11, "", "AB-123-CD");
    TSubContextKilometrage a(&vehicle), b(&vehicle);
    a.AddKilometrage(100, false, Day(1));
    b.AddKilometrage(100, true, Day(1));
    b.AddKilometrage(150, true, Day(2));
    // The reading of day 1 exists on both sides, and the one already in a wins, which its Estime
    // flag, still false, proves. Only 150 is new.
    a.AddFrom(b);
    ASSERT_EQ(a.GetKilometrages().size(), 2U);
    EXPECT_FALSE(a.GetEarliestKilometrage()->Estime);
    EXPECT_TRUE(a.GetLatestKilometrage()->Estime);
    // Merging a sub-context into itself must leave it unchanged, as each date is already present.
    a.AddFrom(a);
    EXPECT_EQ(a.GetKilometrages().size(), 2U);

    const auto clone = a.Clone();
    const auto& copy = dynamic_cast<const TSubContextKilometrage&>(*clone);
    // A clone starts without readings but has an identity object of its own, equal in its
    // identifier and distinct in its address.
    EXPECT_TRUE(copy.GetKilometrages().empty());
    ASSERT_NE(copy.GetIdentity(), nullptr);
    EXPECT_NE(copy.GetIdentity(), &vehicle);
    EXPECT_EQ(copy.GetIdentity()->GetIdentifiant(), vehicle.GetIdentifiant());
}

TEST(TEventContext, FindsSubContextsByIdentityAndSubContextClass) {
    TID1BVehicule vehicle(0x11, "", "AB-123-CD");
    TID1BConducteur driver(0x11, "Jean", "Martin", "1234567890123400");
    auto context = std::make_shared<TEventContext>(std::make_unique<TSubContextKilometrage>(&vehicle));
    const TID1BClass driverClass = TID1BClass::Of<TID1BConducteur>();
    const TID1BClass vehicleClass = TID1BClass::Of<TID1BVehicule>();
    const auto kmClass = TSubContextClass::Of<TSubContextKilometrage>();
    // The empty second argument puts no condition on the class of the sub-context, so this null
    // result comes from the missing driver identity alone.
    EXPECT_EQ(context->FindSubContext(driverClass, {}), nullptr);
    EXPECT_EQ(context->FindSubContext(vehicleClass, kmClass), context->GetItem(0));
    // A base class matches too: asking for TID1B finds the vehicle.
    EXPECT_EQ(context->FindSubContext(TID1BClass::Of<TID1B>(), {}), context->GetItem(0));

    context->Add(std::make_unique<TSubContextKilometrage>(&driver));
    EXPECT_EQ(context->FindSubContext(driverClass, kmClass), context->GetItem(1));
    // A sub-context without identity still takes a place and counts, making 3 the first index out
    // of range.
    context->Add(std::make_unique<TSubContextKilometrage>(nullptr));
    EXPECT_EQ(context->GetCount(), 3);
    EXPECT_THROW(context->GetItem(3), EListError);
    EXPECT_EQ(context->GetRuxooRecord(), nullptr);

    // This factory supplies a record but no sub-contexts, whereas the context built above from a
    // sub-context has no record.
    const auto withRecord = TEventContext::CreateWithRecord();
    ASSERT_NE(withRecord->GetRuxooRecord(), nullptr);
    EXPECT_EQ(withRecord->GetRuxooRecord()->Identifiants[2], -1);
    EXPECT_EQ(withRecord->GetCount(), 0);
}

struct PointCase {
    const char* name;
    std::vector<TPointKilometre> added;
    std::vector<std::string> keptKeys;  // in date order after Sort
};

class KilometrePoints : public ::testing::TestWithParam<PointCase> {};

// The key is the date rounded to the minute followed by the value. The source and the flag are not
// part of it, so points differing only in those are duplicates.
TEST_P(KilometrePoints, SameMinuteAndValueKeptOnce) {
    TPointKilometrageList list;
    for (const TPointKilometre& p : GetParam().added) list.Add(p);
    list.Sort();
    std::vector<std::string> keys;
    for (int i = 0; i < list.GetCount(); ++i) keys.push_back(list.GetItem(i).GetKey());
    EXPECT_EQ(keys, GetParam().keptKeys);
}

// In the first case 10:00:20 rounds down and 09:59:50 rounds up, both to 10:00, so one point
// remains. In the last, 10:00:29 and 10:00:31 are only two seconds apart but round to different
// minutes, so both stay. Points with equal dates keep the order in which they were added, 501
// before 500.
INSTANTIATE_TEST_SUITE_P(
    Cases, KilometrePoints,
    ::testing::Values(
        PointCase{"RoundedToTheSameMinute",
                  {{500, "VU", true, Day(5, 10, 0, 20)}, {500, "PR", false, Day(5, 9, 59, 50)}},
                  {"202601051000_500"}},
        PointCase{"OtherValueKept",
                  {{500, "VU", true, Day(5, 10)}, {501, "PR", true, Day(5, 10)}},
                  {"202601051000_500", "202601051000_501"}},
        PointCase{"SortedByDate",
                  {{700, "VU", false, Day(6, 8)}, {500, "VU", true, Day(5, 10)}, {600, "PR", true, Day(5, 18)}},
                  {"202601051000_500", "202601051800_600", "202601060800_700"}},
        PointCase{"EqualDatesKeepTheirOrder",
                  {{501, "VU", true, Day(5, 10)}, {500, "PR", true, Day(5, 10)}, {400, "PR", true, Day(5, 9)}},
                  {"202601050900_400", "202601051000_501", "202601051000_500"}},
        PointCase{"EitherSideOfHalfAMinute",
                  {{1, "VU", true, Day(5, 10, 0, 29)}, {1, "VU", false, Day(5, 10, 0, 31)}},
                  {"202601051000_1", "202601051001_1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KilometrePoints, RejectedPointIsReportedAndRoundedDateKept) {
    TPointKilometrageList list;
    EXPECT_TRUE(list.Add(TPointKilometre(500, "VU", true, Day(5, 10, 0, 20))));
    EXPECT_FALSE(list.Add(TPointKilometre(500, "PR", false, Day(5, 9, 59, 50))));
    EXPECT_EQ(list.GetItem(0).Source, "VU");
    // The list stores the rounded date, 10:00:00 instead of 10:00:20, so the original seconds
    // cannot be recovered from it.
    EXPECT_DOUBLE_EQ(list.GetItem(0).Date, RoundToMinute(Day(5, 10)));
    EXPECT_THROW(list.GetItem(1), EListError);
}

}  // namespace
}  // namespace karvelon::test_zemEventContext
