/*
 * Checks that a space of serializable objects can be saved to a byte stream and rebuilt from it,
 * with IDs, published properties and the links between objects intact. A stream holds the objects
 * first and then one record per list, naming the owner's ID, the list's tag and the IDs of the
 * items. Loading creates objects by registered class name, so the fixture registers its classes
 * before each test. Hand-built streams cover damaged input, after which the space must hold none
 * of the loaded objects. The last test covers the 10-byte floating-point format that the stream
 * uses for real numbers and dates.
 */
#include "tacho/model/uZemObjectSpace.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tacho/model/zemID1B.h"

namespace karvelon::test_uZemObjectSpace {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A node with one property of each streamed kind, a child list "0001" and a parent link "0002".
class TTestNode : public TObjectSerializable {
public:
    // Members are initialised in the order of their declaration, so "0001" is registered with the
    // space before "0002". The list order and the order of link records in a saved stream follow
    // from this.
    explicit TTestNode(TObjectSerializableSpace* space = nullptr)
        : TObjectSerializable(space), children(space, this, "0001"), parent(space, this, "0002") {}
    std::string ClassName() const override { return "TTestNode"; }
    static const TPublishedInfo& PublishedInfo() {
        // Built once, on first use, on top of the base class table. Properties are written in
        // table order with the inherited ID first, so moving an entry changes the saved bytes.
        // "Link" has no member behind it.
        static const TPublishedInfo info =
            TPublishedTable<TTestNode>(&TObjectSerializable::PublishedInfo())
                .Field("Name", TPropKind::pkString, &TTestNode::name)
                .Field("Count", TPropKind::pkInteger, &TTestNode::count)
                .Field("Weight", TPropKind::pkFloat, &TTestNode::weight)
                .Field("When", TPropKind::pkDateTime, &TTestNode::when)
                .Field("Flag", TPropKind::pkBoolean, &TTestNode::flag)
                .Enum("Kind", {"nkSmall", "nkLarge"}, &TTestNode::kind,
                      [](TTestNode& n, int v) { n.kind = v; })
                .Object("Link")
                .Build();
        return info;
    }
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    std::string name;
    std::int32_t count = 0;
    double weight = 0;
    TDateTime when = 0;
    bool flag = false;
    int kind = 0;
    TObjectSerializableList children;
    TObjectSerializableLink parent;
};

// The same lists as TTestNode created in the other order, and a short tag.
class TTestOther : public TObjectSerializable {
public:
    // Registers "0002" before "0001", so matching link records by position would fill the wrong
    // list. The tag "01" is shorter than the four characters a link record holds.
    explicit TTestOther(TObjectSerializableSpace* space = nullptr)
        : TObjectSerializable(space), second(space, this, "0002"), first(space, this, "0001"),
          shortTag(space, this, "01") {}
    std::string ClassName() const override { return "TTestOther"; }
    TObjectSerializableList second;
    TObjectSerializableList first;
    TObjectSerializableList shortTag;
};

class ObjectSpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSerializableClass<TTestNode>("TTestNode");
        RegisterSerializableClass<TTestOther>("TTestOther");
    }
    void TearDown() override {
        // A test may already have unregistered TTestNode itself, in which case this call meets a
        // name that is no longer registered.
        UnregisterSerializableClass("TTestNode");
        UnregisterSerializableClass("TTestOther");
    }

    static Bytes Save(const TObjectSerializableSpace& space) {
        std::ostringstream out;
        space.SaveToStream(out);
        const std::string s = out.str();
        return Bytes(s.begin(), s.end());
    }
    // Failure has two forms: false for a link record that finds no list, and an exception for a
    // bad object record or an unknown class. Exceptions pass through to the test.
    static bool Load(TObjectSerializableSpace& space, const Bytes& bytes) {
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        return space.LoadFromStream(in);
    }
};

void PutInt(Bytes& b, std::int32_t v) {
    // Lowest byte first: 1000 becomes E8 03 00 00. The cast to unsigned makes the shift of a
    // negative value well defined, and -1 becomes four FF bytes.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
void PutText(Bytes& b, const std::string& s) {
    // The length takes one byte, so the text must not exceed 255 bytes.
    b.push_back(static_cast<std::uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}
// A stream of one object of the class with ID 1000 (unless told otherwise) and the given raw
// property bytes.
Bytes OneObject(const std::string& className, const Bytes& properties, bool withID = true) {
    Bytes b;
    PutInt(b, 0);
    PutInt(b, 0);
    PutInt(b, 1);
    b.insert(b.end(), {'T', 'P', 'F', '0'});
    PutText(b, className);
    PutText(b, "");
    // The name "ID" with its length, then value type 3, a 2-byte integer: 0x03E8 is 1000.
    if (withID) b.insert(b.end(), {2, 'I', 'D', 3, 0xE8, 0x03});
    b.insert(b.end(), properties.begin(), properties.end());
    // The first zero ends the property list, the second the list of child components.
    b.push_back(0);
    b.push_back(0);
    return b;
}

TEST_F(ObjectSpaceTest, IDsAreGivenFrom1000InCreationOrder) {
    TObjectSerializableSpace space;
    auto* a = space.Create<TTestNode>();
    auto* b = space.Create<TTestNode>();
    EXPECT_EQ(a->ID(), 1000);
    EXPECT_EQ(b->ID(), 1001);
    EXPECT_EQ(a->OwnerSpace(), &space);
    EXPECT_EQ(space.FindByID(1001), b);
    EXPECT_EQ(space.FindByID(999), nullptr);
    EXPECT_EQ(space.FindByID(1002), nullptr);
    EXPECT_EQ(TObjectSerializableSpace().FindByID(1000), nullptr);
    // Each node registers its two lists with the space, in creation order.
    ASSERT_EQ(space.Lists().size(), 4u);
    EXPECT_EQ(space.Lists()[0], &a->children);
    EXPECT_EQ(a->FindListByTag("0002"), &a->parent);
    EXPECT_EQ(a->FindListByTag("0003"), nullptr);
}

TEST_F(ObjectSpaceTest, ObjectOfAnotherSpaceIsRefusedAndSpacelessOneJoins) {
    TObjectSerializableSpace space, other;
    EXPECT_THROW(space.AddObject(std::make_unique<TTestNode>(&other)), EZEMException);
    EXPECT_EQ(space.GetCount(), 0);
    // An identity made by a decoder has no space: it joins this one.
    auto* identity = space.AddObject(std::make_unique<TID1BVehicule>(0x11, "VIN", "AB-123"));
    EXPECT_EQ(identity->OwnerSpace(), &space);
    // The first number is still free: the refused object did not use one up.
    EXPECT_EQ(identity->ID(), 1000);
}

TEST_F(ObjectSpaceTest, ListTagsAreCutToFourCharactersAndSetFirstReplaces) {
    TObjectSerializableSpace space;
    TObjectSerializableLink link(&space, nullptr, "ABCDEF");
    EXPECT_EQ(link.Tag(), "ABCD");
    auto* a = space.Create<TTestNode>();
    auto* b = space.Create<TTestNode>();
    EXPECT_EQ(link.GetFirst(), nullptr);
    link.SetFirst(a);
    link.SetFirst(b);
    EXPECT_EQ(link.GetCount(), 1);
    EXPECT_EQ(link.GetFirst(), b);
    // A null empties the link. On a list, Add(nullptr) instead stores a nil item that counts.
    link.SetFirst(nullptr);
    EXPECT_EQ(link.GetCount(), 0);
    EXPECT_THROW(link.GetItem(0), EListError);
}

TEST_F(ObjectSpaceTest, LinkedObjectsNilItemsAndDatesRoundTrip) {
    Bytes saved;
    {
        // The source space is destroyed at the end of this block, so the loaded graph cannot lean
        // on the original objects.
        TObjectSerializableSpace space;
        auto* root = space.Create<TTestNode>();
        auto* child1 = space.Create<TTestNode>();
        auto* child2 = space.Create<TTestNode>();
        root->name = "Société Dupont";          // UTF-8
        root->count = -70000;                    // 4-byte integer
        root->weight = -2.5;
        root->when = 45000.75;                   // a date with a time
        root->flag = true;
        root->kind = 1;
        // Too long for the one-byte length of a short text, so the long form with a 4-byte length
        // is needed.
        child1->name = std::string(300, 'x');    // long text
        child1->count = 200;                     // 2-byte integer
        child2->count = -3;                      // 1-byte integer
        root->children.Add(child1);
        // The nil item must keep its place, or child2 would move from index 2 to index 1.
        root->children.Add(nullptr);
        root->children.Add(child2);
        // Root and children now refer to each other. This can be restored because links are stored
        // as IDs, in records that follow all the objects.
        child1->parent.SetFirst(root);
        child2->parent.SetFirst(root);
        saved = Save(space);
    }
    TObjectSerializableSpace space;
    ASSERT_TRUE(Load(space, saved));
    EXPECT_EQ(space.LoadState(), kSpaceIdle);
    ASSERT_EQ(space.GetCount(), 3);
    auto* root = dynamic_cast<TTestNode*>(space.FindByID(1000));
    auto* child1 = dynamic_cast<TTestNode*>(space.FindByID(1001));
    auto* child2 = dynamic_cast<TTestNode*>(space.FindByID(1002));
    ASSERT_TRUE(root && child1 && child2);
    EXPECT_EQ(root->name, "Société Dupont");
    EXPECT_EQ(root->count, -70000);
    EXPECT_EQ(root->weight, -2.5);
    EXPECT_EQ(root->when, 45000.75);
    EXPECT_TRUE(root->flag);
    EXPECT_EQ(root->kind, 1);
    EXPECT_EQ(child1->name, std::string(300, 'x'));
    EXPECT_EQ(child1->count, 200);
    EXPECT_EQ(child2->count, -3);
    ASSERT_EQ(root->children.GetCount(), 3);
    EXPECT_EQ(root->children.GetItem(0), child1);
    EXPECT_EQ(root->children.GetItem(1), nullptr);
    EXPECT_EQ(root->children.GetItem(2), child2);
    EXPECT_EQ(child1->parent.GetFirst(), root);
    EXPECT_EQ(root->parent.GetFirst(), nullptr);
    // One more than the highest loaded ID, 1002, so new objects cannot collide with loaded ones.
    EXPECT_EQ(space.PeekNextID(), 1003);
    EXPECT_EQ(Save(space), saved);  // the same stream again
}

TEST_F(ObjectSpaceTest, StreamLayoutOfOneObject) {
    TObjectSerializableSpace space;
    auto* node = space.Create<TTestNode>();
    node->count = 5;
    node->when = 1.0;
    node->children.Add(nullptr);
    Bytes expected;
    PutInt(expected, 0);
    PutInt(expected, 0);
    PutInt(expected, 1);
    expected.insert(expected.end(), {'T', 'P', 'F', '0'});
    PutText(expected, "TTestNode");
    PutText(expected, "");
    PutText(expected, "ID");
    expected.insert(expected.end(), {3, 0xE8, 0x03});                 // 1000: 2 bytes
    // The empty Name and the zero Weight are missing from the stream, whereas Flag and Kind are
    // written even with their first value. The value 5 fits the 1-byte integer, type 2.
    PutText(expected, "Count");
    expected.insert(expected.end(), {2, 5});
    PutText(expected, "When");                                         // 1.0 as extended
    // Type 5, then eight mantissa bytes and two exponent bytes, both lowest byte first: mantissa
    // 0x8000000000000000 and exponent 0x3FFF make 1.0.
    expected.insert(expected.end(), {5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});
    PutText(expected, "Flag");
    expected.push_back(8);
    PutText(expected, "Kind");
    expected.push_back(7);
    PutText(expected, "nkSmall");
    expected.insert(expected.end(), {0, 0});
    // A link record is the owner's ID, the four tag characters, the item count and the item IDs,
    // with -1 for a nil item. An empty link still gets a record, with count 0.
    PutInt(expected, 1000);                                            // list "0001"
    expected.insert(expected.end(), {'0', '0', '0', '1'});
    PutInt(expected, 1);
    PutInt(expected, -1);
    PutInt(expected, 1000);                                            // link "0002", empty
    expected.insert(expected.end(), {'0', '0', '0', '2'});
    PutInt(expected, 0);
    EXPECT_EQ(Save(space), expected);
}

TEST_F(ObjectSpaceTest, EmptyStreamIsAnEmptySpace) {
    TObjectSerializableSpace space;
    EXPECT_TRUE(Load(space, {}));
    EXPECT_EQ(space.GetCount(), 0);
    EXPECT_EQ(space.LoadState(), kSpaceIdle);
}

TEST_F(ObjectSpaceTest, ListsAreBoundByOwnerAndTagWhateverTheirCreationOrder) {
    // Saved by a class that creates "0001" first; TTestOther creates "0002" first.
    struct TOrdered : TObjectSerializable {
        explicit TOrdered(TObjectSerializableSpace* space)
            : TObjectSerializable(space), first(space, this, "0001"), second(space, this, "0002") {}
        // Saves under the name of the registered class, so loading creates TTestOther objects from
        // this stream. Its own lists come in the opposite order: by position, the record of "0001"
        // would land in la->second.
        std::string ClassName() const override { return "TTestOther"; }
        TObjectSerializableList first;
        TObjectSerializableList second;
    };
    TObjectSerializableSpace source;
    auto* a = source.Create<TOrdered>();
    auto* b = source.Create<TOrdered>();
    a->first.Add(b);
    a->second.Add(a);
    TObjectSerializableSpace space;
    ASSERT_TRUE(Load(space, Save(source)));
    auto* la = dynamic_cast<TTestOther*>(space.FindByID(1000));
    ASSERT_NE(la, nullptr);
    EXPECT_EQ(la->first.GetFirst(), space.FindByID(1001));
    EXPECT_EQ(la->second.GetFirst(), la);
}

TEST_F(ObjectSpaceTest, ShortTagIsNotFoundAgainAndNothingIsKept) {
    TObjectSerializableSpace source;
    auto* a = source.Create<TTestOther>();
    a->shortTag.Add(a);
    TObjectSerializableSpace space;
    // This list exists before the load and is not part of the stream. It and its nil item must
    // survive the failure, unlike the lists that the loaded objects brought along.
    TObjectSerializableList rootList(&space, nullptr, "ROOT");
    rootList.Add(nullptr);
    EXPECT_FALSE(Load(space, Save(source)));
    EXPECT_EQ(space.LoadState(), kSpaceLoadFailed);
    EXPECT_EQ(space.GetCount(), 0);
    EXPECT_EQ(rootList.GetCount(), 1);
    EXPECT_EQ(space.Lists().size(), 1u);  // the lists of the discarded objects are gone
    EXPECT_EQ(space.PeekNextID(), 1000);
}

TEST_F(ObjectSpaceTest, OwnerlessListOfTheSpaceRoundTrips) {
    Bytes saved;
    {
        TObjectSerializableSpace space;
        TObjectSerializableList roots(&space, nullptr, "ROOT");
        roots.Add(space.Create<TTestNode>());
        saved = Save(space);
    }
    TObjectSerializableSpace space;
    // Has no owner to create it during the load, so it must be registered under the same tag
    // beforehand for the record to find it.
    TObjectSerializableList roots(&space, nullptr, "ROOT");
    ASSERT_TRUE(Load(space, saved));
    EXPECT_EQ(roots.GetFirst(), space.FindByID(1000));
}

TEST_F(ObjectSpaceTest, LinkRecordOfAnUnknownOwnerFailsTheLoad) {
    Bytes bytes = OneObject("TTestNode", {});
    // The object record before this one is valid. The bad owner in the link record still costs the
    // whole load, including that object.
    PutInt(bytes, 4242);
    bytes.insert(bytes.end(), {'0', '0', '0', '1'});
    PutInt(bytes, 0);
    TObjectSerializableSpace space;
    EXPECT_FALSE(Load(space, bytes));
    EXPECT_EQ(space.GetCount(), 0);
}

TEST_F(ObjectSpaceTest, LoadedObjectsKeepTheirStreamIDs) {
    Bytes props;
    PutText(props, "ID");
    // Type 4 is the 4-byte integer. 5000 would fit in two bytes, but the reader also accepts the
    // wider form.
    props.push_back(4);
    PutInt(props, 5000);
    TObjectSerializableSpace space;
    ASSERT_TRUE(Load(space, OneObject("TTestNode", props, false)));
    EXPECT_NE(space.FindByID(5000), nullptr);
    EXPECT_EQ(space.PeekNextID(), 5001);
    EXPECT_EQ(space.Create<TTestNode>()->ID(), 5001);
}

TEST_F(ObjectSpaceTest, TheLastIDIsGivenOnceThenTheSpaceRefusesNewObjects) {
    TObjectSerializableSpace space;
    // Takes the highest ID in use, so the next one is INT32_MAX. After that there is no number
    // left, and the refused object must not stay in the space.
    space.UpdateNextID(INT32_MAX - 1);
    EXPECT_EQ(space.Create<TTestNode>()->ID(), INT32_MAX);
    EXPECT_THROW(space.Create<TTestNode>(), EZEMException);
    EXPECT_EQ(space.GetCount(), 1);
}

TEST_F(ObjectSpaceTest, UnknownClassRaisesAndKeepsNothing) {
    TObjectSerializableSpace source;
    source.Create<TTestNode>();
    source.Create<TTestNode>();
    Bytes bytes = Save(source);
    // Unregistered only after saving, so the stream itself is valid and the class lookup alone
    // fails.
    UnregisterSerializableClass("TTestNode");
    TObjectSerializableSpace space;
    EXPECT_THROW(Load(space, bytes), EClassNotFound);
    EXPECT_EQ(space.LoadState(), kSpaceLoadFailed);
    EXPECT_EQ(space.GetCount(), 0);
    EXPECT_TRUE(space.Lists().empty());
}

TEST_F(ObjectSpaceTest, EveryTruncationFailsCleanlyOrLoadsAWholeRecordSet) {
    TObjectSerializableSpace source;
    auto* a = source.Create<TTestNode>();
    auto* b = source.Create<TTestNode>();
    a->name = std::string(400, 'y');
    a->when = 44000.5;
    a->children.Add(b);
    a->children.Add(nullptr);
    const Bytes bytes = Save(source);
    // Starts at 1, because a stream of no bytes loads as an empty space. Every cut must end in a
    // load, a false or an EReadError; another exception would fail the test.
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        TObjectSerializableSpace space;
        TObjectSerializableList roots(&space, nullptr, "ROOT");
        roots.Add(nullptr);
        bool loaded = false;
        try {
            loaded = Load(space, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        } catch (const EReadError&) {
        }
        if (loaded) {
            EXPECT_EQ(space.GetCount(), 2);  // cut between whole link records
        } else {
            EXPECT_EQ(space.GetCount(), 0);
            EXPECT_EQ(space.LoadState(), kSpaceLoadFailed);
        }
        // Holds in both outcomes: the stream has no record for "ROOT", and a failed load leaves
        // earlier lists alone.
        EXPECT_EQ(roots.GetCount(), 1);
    }
}

struct BrokenCase {
    const char* what;
    Bytes properties;
};

Bytes Prop(const std::string& name, Bytes value) {
    Bytes b;
    // Name, then a value whose first byte is its type. Results can be joined to give an object
    // several properties.
    PutText(b, name);
    b.insert(b.end(), value.begin(), value.end());
    return b;
}

TEST_F(ObjectSpaceTest, BrokenRecordsRaiseReadErrors) {
    // Each entry breaks a single property of an otherwise valid object. "nk" is only the beginning
    // of both enumeration names, so a prefix must not match. The bytes FF FF FF 7F claim
    // 2147483647 characters although hardly any data follows. An exponent of 0x7FFF with mantissa
    // 0x8000000000000000 is infinity. Type 13, nil, is accepted for an object reference but not
    // for a text.
    const std::vector<BrokenCase> cases = {
        {"unknown property", Prop("Colour", {2, 1})},
        {"text for an integer", Prop("Count", {6, 1, 'a'})},
        {"integer for a text", Prop("Name", {2, 1})},
        {"unknown value type", Prop("Count", {99})},
        {"unknown enumeration identifier", Prop("Kind", {7, 2, 'n', 'k'})},
        {"negative long text length", Prop("Name", {12, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"huge long text length", Prop("Name", {12, 0xFF, 0xFF, 0xFF, 0x7F, 'a'})},
        {"infinite extended", Prop("Weight", {5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})},
        {"nil for a text", Prop("Name", {13})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TObjectSerializableSpace space;
        EXPECT_THROW(Load(space, OneObject("TTestNode", c.properties)), EReadError);
        EXPECT_EQ(space.GetCount(), 0);
    }
    // An object without ID (0) or with the nil mark as ID could never be linked.
    TObjectSerializableSpace space;
    EXPECT_THROW(Load(space, OneObject("TTestNode", {}, false)), EReadError);
    // The byte 0xFF read as a 1-byte integer is -1, which link records use for a nil item. It
    // follows the valid ID 1000 that OneObject writes.
    EXPECT_THROW(Load(space, OneObject("TTestNode", Prop("ID", {2, 0xFF}))), EReadError);
}

TEST_F(ObjectSpaceTest, BadSignatureAndChildComponentsRaise) {
    Bytes bytes = OneObject("TTestNode", {});
    // Three 4-byte integers come first, so offset 12 is the 'T' of the signature.
    bytes[12] = 'X';
    TObjectSerializableSpace space;
    EXPECT_THROW(Load(space, bytes), EReadError);
    bytes = OneObject("TTestNode", {});
    // The last byte normally ends the list of child components; any other value announces a child.
    bytes.back() = 1;
    EXPECT_THROW(Load(space, bytes), EReadError);
}

TEST_F(ObjectSpaceTest, NilReferenceAndIntegerDateAreAccepted) {
    TObjectSerializableSpace space;
    Bytes props = Prop("Link", {13});
    // An integer is converted to the floating-point date: bytes 10 27 are 0x2710, which is 10000.
    const Bytes when = Prop("When", {3, 0x10, 0x27});  // 10000 as a 2-byte integer
    props.insert(props.end(), when.begin(), when.end());
    ASSERT_TRUE(Load(space, OneObject("ttestnode", props)));  // class names without case
    EXPECT_EQ(dynamic_cast<TTestNode*>(space.GetItem(0))->when, 10000.0);
}

TEST_F(ObjectSpaceTest, HolderIdentitiesAreRegisteredClasses) {
    // The fixture does not register these two, so their registration has to come with the classes
    // themselves.
    EXPECT_TRUE(IsSerializableClassRegistered("TID1BConducteur"));
    EXPECT_TRUE(IsSerializableClassRegistered("TID1BVehicule"));
    Bytes saved;
    {
        TObjectSerializableSpace space;
        auto* driver = static_cast<TID1BConducteur*>(
            space.AddObject(std::make_unique<TID1BConducteur>(0x11, "Zoé", "Dupont", "1000000123456701")));
        driver->SetIdOption7(12);
        driver->SetBirthDate(25000.5);
        auto* vehicle = static_cast<TID1BVehicule*>(
            space.AddObject(std::make_unique<TID1BVehicule>(0x12, "VF1ABC", "AB-123-CD")));
        vehicle->SetTypeActivite(3);
        saved = Save(space);
    }
    TObjectSerializableSpace space;
    ASSERT_TRUE(Load(space, saved));
    auto* driver = dynamic_cast<TID1BConducteur*>(space.FindByID(1000));
    auto* vehicle = dynamic_cast<TID1BVehicule*>(space.FindByID(1001));
    ASSERT_TRUE(driver && vehicle);
    EXPECT_EQ(driver->GetIdentifiantComplet(), "F___1000000123456701");
    EXPECT_EQ(driver->DriverPrenom(), "Zoé");
    EXPECT_EQ(driver->IdOption7(), 12);
    EXPECT_EQ(driver->BirthDate(), 25000.5);
    EXPECT_EQ(vehicle->VehicleRegistrationNumber(), "AB-123-CD");
    EXPECT_EQ(vehicle->VehicleRegistrationNation(), 0x12);
    EXPECT_EQ(vehicle->VehicleIdentificationNumber(), "VF1ABC");
    EXPECT_EQ(vehicle->TypeActivite(), 3);
}

TEST(ExtendedTest, KnownEncodingsAndRoundTrips) {
    struct Case {
        double value;
        std::uint16_t exponent;
        std::uint64_t mantissa;
    };
    // The mantissa keeps its leading 1 as a real bit, and the exponent is biased by 16383 with the
    // sign in the top bit. -2.5 is -1.25 * 2^1: exponent 16384 = 0x4000, with the sign 0xC000, and
    // 1.25 gives mantissa 0xA000000000000000.
    const std::vector<Case> cases = {
        {0.0, 0x0000, 0},
        {1.0, 0x3FFF, 0x8000000000000000ull},
        {-2.5, 0xC000, 0xA000000000000000ull},
        {0.5, 0x3FFE, 0x8000000000000000ull},
    };
    for (const auto& c : cases) {
        std::uint8_t bytes[10];
        DoubleToExtended(c.value, bytes);
        std::uint64_t mantissa = 0;
        for (int i = 0; i < 8; ++i) mantissa |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        EXPECT_EQ(mantissa, c.mantissa) << c.value;
        EXPECT_EQ(bytes[8] | (bytes[9] << 8), c.exponent) << c.value;
    }
    // Includes the largest double and subnormal ones such as 4.9e-324. The extended format has
    // more mantissa bits and a wider exponent range, so each must come back exactly.
    for (double v : {45000.75, -1e-310, DBL_MAX, DBL_MIN, 1.0 / 3.0, 4.9e-324}) {
        std::uint8_t bytes[10];
        DoubleToExtended(v, bytes);
        double back = 0;
        ASSERT_TRUE(ExtendedToDouble(bytes, back)) << v;
        EXPECT_EQ(back, v);
    }
    // Beyond the double range, infinities and NaNs are refused.
    std::uint8_t big[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x7F};  // 2^16384-16383
    double out = 0;
    EXPECT_FALSE(ExtendedToDouble(big, out));
    // Writing a NaN is not refused here; the check lies on the reading side.
    DoubleToExtended(NAN, big);
    EXPECT_FALSE(ExtendedToDouble(big, out));
}

}  // namespace
}  // namespace karvelon::test_uZemObjectSpace
