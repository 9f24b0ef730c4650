/*
 * Checks the published property tables: how a class lists its properties, how they are found by
 * name, and how values pass through TVariant. TBase and TDerived each build a static table, the
 * derived one starting from that of its base. Published() is virtual, so SetPropValue and
 * GetPropValue called through a TPublished reference still reach the table of the real class. The
 * last test covers the bracketed text form of sets.
 */
#include "tacho/model/zemPublished.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tacho/model/zemExceptions.h"

namespace karvelon::test_zemPublished {
namespace {

// The enumerators must stay in the order of the names given to Enum below, since a value is turned
// into its name by position: cBleu is 2, the third name.
enum TCouleur : std::uint8_t { cRouge, cVert, cBleu };

class TBase : public TPublished {
public:
    // The table is a local static, built on the first call. A derived class can therefore ask for
    // it while building its own, whatever the order in which static objects are initialised.
    static const TPublishedInfo& PublishedInfo() {
        static const TPublishedInfo info = TPublishedTable<TBase>()
                                               .Field("Count", TPropKind::pkInteger, &TBase::Count)
                                               .Field("Name", TPropKind::pkString, &TBase::Name)
                                               .Build();
        return info;
    }
    // Each class has to override this. Without the override in TDerived, a derived object would
    // answer with the two properties of TBase.
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    std::int32_t Count = 0;
    std::string Name;
};

class TDerived : public TBase {
public:
    static const TPublishedInfo& PublishedInfo() {
        // Twice has no setter and is read-only. The setter of Doubled stores twice the value it
        // receives, which tells a write through the setter from a direct one. Parent is listed as
        // an object without giving access to a value.
        static const TPublishedInfo info =
            TPublishedTable<TDerived>(&TBase::PublishedInfo())
                .Field("Ratio", TPropKind::pkFloat, &TDerived::Ratio)
                .Field("When", TPropKind::pkDateTime, &TDerived::When)
                .Field("Flag", TPropKind::pkBoolean, &TDerived::Flag)
                .Enum("Couleur", {"cRouge", "cVert", "cBleu"}, &TDerived::Couleur,
                      [](TDerived& d, int v) { d.Couleur = static_cast<TCouleur>(v); })
                .Prop("Twice", TPropKind::pkInteger, [](const TDerived& d) { return 2 * d.Count; })
                .Prop("Doubled", TPropKind::pkInteger, [](const TDerived& d) { return d.Count; },
                      [](TDerived& d, std::int64_t v) { d.Count = static_cast<std::int32_t>(v * 2); })
                .Object("Parent")
                .Build();
        return info;
    }
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    double Ratio = 0;
    TDateTime When = 0;
    bool Flag = false;
    TCouleur Couleur = cRouge;
};

// The two base properties take positions 0 and 1, so Couleur, the fourth of TDerived, is at 5.
// There are nine in all, which makes index 9 the first one to raise EListError.
TEST(PublishedInfo, ListsBaseClassPropertiesFirstInDeclarationOrder) {
    std::vector<std::string> names;
    for (const TPropInfo* p : TDerived::PublishedInfo().Properties()) names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Count", "Name", "Ratio", "When", "Flag", "Couleur",
                                               "Twice", "Doubled", "Parent"}));
    EXPECT_EQ(TBase::PublishedInfo().GetCount(), 2);
    EXPECT_EQ(TDerived::PublishedInfo().GetItem(5).Kind, TPropKind::pkEnumeration);
    EXPECT_THROW(TDerived::PublishedInfo().GetItem(9), EListError);
}

// Find returns a pointer to the entry in the table itself, or null. The whole name has to match:
// "Counts" does not find "Count".
TEST(PublishedInfo, FindsNamesWithoutCase) {
    const TPublishedInfo& info = TDerived::PublishedInfo();
    EXPECT_EQ(info.Find("couleur"), &info.GetItem(5));
    EXPECT_EQ(info.Find("COUNT"), &info.GetItem(0));
    EXPECT_EQ(info.Find("Counts"), nullptr);
    EXPECT_TRUE(TDerived().HasProperty("ratio"));
    EXPECT_FALSE(TBase().HasProperty("ratio"));
}

// The value read may differ in kind from the one written, because the property converts it to its
// own kind.
struct ValueCase {
    const char* name;
    const char* property;
    TVariant written;
    TVariant read;
};

class PublishedValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(PublishedValues, WrittenAndReadAsVariants) {
    TDerived object;
    // Going through the base reference proves that the lookup uses the dynamic type of the object.
    TPublished& published = object;
    published.SetPropValue(GetParam().property, GetParam().written);
    EXPECT_EQ(published.GetPropValue(GetParam().property), GetParam().read);
}

// A half rounds to the even neighbour, so 2.5 gives 2. An enumeration accepts a name in any case
// or an ordinal, but reads back in the declared spelling: "CBLEU" and 1 return "cBleu" and
// "cVert". Writing 4 to Doubled leaves 8 in Count.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublishedValues,
    ::testing::Values(ValueCase{"Integer", "Count", TVariant(7), TVariant(7)},
                      ValueCase{"IntegerFromText", "Count", TVariant("12"), TVariant(12)},
                      ValueCase{"IntegerFromFloatRoundsToEven", "Count", TVariant(2.5), TVariant(2)},
                      ValueCase{"TextFromInteger", "Name", TVariant(5), TVariant("5")},
                      ValueCase{"Float", "Ratio", TVariant(1.5), TVariant(1.5)},
                      ValueCase{"DateReadAsDate", "When", TVariant(45000.25), TVariant::FromDate(45000.25)},
                      ValueCase{"Boolean", "Flag", TVariant("True"), TVariant(true)},
                      ValueCase{"EnumerationByName", "Couleur", TVariant("CBLEU"), TVariant("cBleu")},
                      ValueCase{"EnumerationByOrdinal", "Couleur", TVariant(1), TVariant("cVert")},
                      ValueCase{"ThroughASetter", "Doubled", TVariant(4), TVariant(8)}),
    [](const auto& info) { return std::string(info.param.name); });

// Two exceptions are kept apart: EPropertyError for a property that is missing, read-only or given
// an unknown enumeration value, and EConvertError for text that is not a number. Ordinal 3 is
// refused because cBleu, the last value, is 2.
TEST(PublishedValues, RefusedWritesRaise) {
    TDerived object;
    EXPECT_THROW(object.SetPropValue("Twice", TVariant(1)), EPropertyError);
    EXPECT_THROW(object.SetPropValue("Missing", TVariant(1)), EPropertyError);
    EXPECT_THROW(object.GetPropValue("Missing"), EPropertyError);
    EXPECT_THROW(object.SetPropValue("Couleur", TVariant("cJaune")), EPropertyError);
    EXPECT_THROW(object.SetPropValue("Couleur", TVariant(3)), EPropertyError);
    EXPECT_THROW(object.SetPropValue("Count", TVariant("douze")), EConvertError);
    EXPECT_THROW(object.SetPropValue("Parent", TVariant()), EPropertyError);
    // A refused write must leave the object as it was.
    EXPECT_EQ(object.Couleur, cRouge);
    EXPECT_EQ(object.Count, 0);
    object.Count = 3;
    EXPECT_EQ(object.GetPropValue("twice"), TVariant(6));
    EXPECT_TRUE(object.GetPropValue("Parent").IsEmpty());
}

// Splitting is more tolerant than joining: spaces and tabs around members are removed and the
// empty member after a trailing comma is dropped. Text without brackets, here the empty one, also
// gives no members.
TEST(SetTexts, JoinedAndSplitBack) {
    EXPECT_EQ(SetText({}), "[]");
    EXPECT_EQ(SetText({"atConduite", "atRepos"}), "[atConduite,atRepos]");
    EXPECT_EQ(SetTextMembers("[ atConduite,\tatRepos ,]"), (std::vector<std::string>{"atConduite", "atRepos"}));
    EXPECT_TRUE(SetTextMembers("[]").empty());
    EXPECT_TRUE(SetTextMembers("").empty());
}

}  // namespace
}  // namespace karvelon::test_zemPublished
