// The built-in card and vehicle-unit description and the objects that lay it over an EF's bytes.
#include "tacho/sources/zemXML1B.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tacho/sources/uZem1BStruct.h"
#include "tacho/sources/zemDescription1B.h"

namespace karvelon::test_zemXML1B {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The FILE_ID of the driver card's DF in the description; the constant below is that of the
// workshop card.
constexpr std::uint16_t kDriverCard = 1;
constexpr std::uint16_t kWorkshopCard = 2;

TEST(Description1BDocument, HoldsOneMFFiveDFsFortyFiveEFsAndTheirValues) {
    pugi::xml_document document;
    const std::string_view text = Description1BText();
    // The length is passed along because a string_view need not end with a zero.
    ASSERT_TRUE(document.load_buffer(text.data(), text.size()));
    std::map<std::string, int> counts;
    struct Counter : pugi::xml_tree_walker {
        std::map<std::string, int>* counts;
        bool for_each(pugi::xml_node& node) override {
            // Text, comments and declarations are nodes as well, so only elements are counted.
            if (node.type() == pugi::node_element) ++(*counts)[node.name()];
            // Returning false would stop the walk at this node.
            return true;
        }
    } counter;
    counter.counts = &counts;
    document.traverse(counter);
    // The whole map is compared, so an element of another name would fail the test too.
    EXPECT_EQ(counts, (std::map<std::string, int>{{"MF", 1}, {"DF", 5}, {"EF", 45}, {"VALUE", 479}}));
    EXPECT_STREQ(document.document_element().name(), "MF");
}

// "NAME FILE_ID:" then each EF's FILE_ID, with S when it is signable.
std::string Layout(const TXMLEFTypeList& efs) {
    std::string text;
    for (const auto& ef : efs) {
        // Room for a blank, four hexadecimal digits and the closing zero.
        char id[8];
        std::snprintf(id, sizeof id, " %04X", ef->FILE_ID());
        text += id;
        if (ef->signable()) text += 'S';
    }
    return text;
}

TEST(Description1BDocument, DFsAndTheirEFsInDocumentOrder) {
    const auto mf = TXMLMFType::Parse(Description1BText());
    EXPECT_EQ(Layout(mf->EFs()), " 0002 0005");
    EXPECT_EQ(mf->EFs().Item(0).NAME(), "ICC");
    std::vector<std::string> dfs;
    for (const auto& df : mf->DFs())
        dfs.push_back(df->NAME() + " " + std::to_string(df->FILE_ID()) + ":" + Layout(df->EFs()));
    // The EFs number 14, 15, 4, 4 and 6; with the two directly under the MF they make the 45
    // counted above. Order matters: an EF whose size refers to a count must come after the EF that
    // holds this count.
    EXPECT_EQ(dfs, (std::vector<std::string>{
                       "DriverCard 1: 0501S C100 C108 0520S 050E 0521S 0502S 0503S 0504S 0505S "
                       "0506S 0507 0508S 0522S",
                       "WorkshopCard 2: 0501S C100 C108 0520S 0509 050AS 050BS 0502S 0503S 0504S "
                       "0505S 0506S 0507 0508S 0522S",
                       "CompanyCard 3: 0501S C100 C108 050CS",
                       "CompanyCard 4: 0501S C100 C108 050DS",
                       "VehicleUnit 6: 7601 7602 7603 7604 7605 7606"}));
    // Found by identifier, since two DFs share the name CompanyCard.
    const TXMLDFType& vu = *mf->DFs().FindByFileID(6);
    EXPECT_EQ(vu.FindEF(0x7603)->NAME(), "ru_events_and_fautls");
    // An EF may be listed without values.
    EXPECT_EQ(vu.FindEF(0x7606)->Count(), 0U);
    const TXMLVALUEType* signature = vu.FindEF(0x7601)->FindValue("Signature");
    ASSERT_NE(signature, nullptr);
    EXPECT_EQ(signature->Item(0).ITEM(), "VehicleIdentificationNumber");
    EXPECT_EQ(signature->Item(1).ITEM(), "VuControlActivityData");
}

TEST(Description1BDocument, MalformedDescriptionTextIsRefused) {
    // Broken XML and a root other than MF raise EZEMException, while a FILE_ID that is not
    // hexadecimal raises a conversion error.
    EXPECT_THROW(TXMLMFType::Parse("<MF><EF"), EZEMException);
    EXPECT_THROW(TXMLMFType::Parse("<DF/>"), EZEMException);
    EXPECT_THROW(TXMLMFType::Parse("<MF><EF NAME=\"X\" FILE_ID=\"05G1\"/></MF>"), EConvertError);
}

TEST(Description1BFind, ValueNamesIgnoreCaseAndTheCurrentDFIsSearchedAfterTheMF) {
    T1BStruct structure;
    TXMLMFType& mf = structure.DescriptionMF();
    // holderSurName belongs to the card DFs, so it cannot be found until one of them is current.
    EXPECT_EQ(mf.FindValue("holderSurName"), nullptr);  // no current DF yet
    mf.SetCurrentDF(kWorkshopCard);
    const TXMLVALUEType* found = mf.FindValue("HOLDERSURNAME");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->NAME(), "holderSurName");
    EXPECT_EQ(mf.FindValue("workshopname")->NAME(), "workshopName");
    EXPECT_EQ(mf.FindValue("clockstop")->NAME(), "clockStop");  // the MF's own EFs
    EXPECT_EQ(mf.FindValue("absent"), nullptr);

    EXPECT_EQ(mf.FindEF(2)->NAME(), "ICC");  // not the workshop DF, whose identifier is 2 too
    // Both cards have an EF named Card_Download, but under 0509 on the workshop card and 050E on
    // the driver card. The result therefore changes with the current DF.
    EXPECT_EQ(mf.FindEF(0x0509)->NAME(), "Card_Download");
    mf.SetCurrentDF(kDriverCard);
    EXPECT_EQ(mf.FindEF(0x0509), nullptr);
    EXPECT_EQ(mf.FindEF(0x050E)->NAME(), "Card_Download");
}

// A data MF that EFs of the description are copied into, as a walk does.
class DataEF : public ::testing::Test {
protected:
    // Copies one EF of the description into the data MF under the given DF. The tag must exist in
    // that DF or directly in the MF. Calling it twice for one tag adds a second copy.
    TXMLEFType& Copy(std::uint16_t df, std::uint16_t tag) {
        TXMLMFType& description = structure.DescriptionMF();
        TXMLMFType& data = structure.DataMF();
        // Both trees need the same current DF: the description to find the EF, the data to find
        // where the copy goes.
        description.SetCurrentDF(df);
        data.SetCurrentDF(df);
        TXMLDFType* target = data.FindCurrentDF();
        // The first copy for a DF creates it in the data; later ones share it.
        if (target == nullptr) target = &data.DFs().Add(std::make_unique<TXMLDFType>("DF", df));
        // The copy is made for the data MF, so the counts it reads and records are those of the
        // data, not of the description.
        return target->EFs().Add(description.FindEF(tag)->CopyFor(&data));
    }
    // Application identification of a driver card with these counts.
    TXMLEFType& ApplicationIdentification(std::uint8_t events, std::uint8_t faults,
                                          std::uint16_t activity = 0x0100) {
        TXMLEFType& ef = Copy(kDriverCard, 0x0501);
        // SetData also records the counts that later EFs refer to, so this has to run before their
        // own SetData. The activity length goes in high byte first: 0x0100 becomes 01 00 and is
        // read back as 256.
        ef.SetData({0x01, 0x00, 0x01, events, faults, static_cast<std::uint8_t>(activity >> 8),
                    static_cast<std::uint8_t>(activity), 0x00, 0x04, 0x06});
        return ef;
    }

    T1BStruct structure;
};

TEST_F(DataEF, ReferencedValuesSizeTheGroupsOfLaterEFs) {
    const TXMLEFType& application = ApplicationIdentification(12, 2);
    EXPECT_TRUE(application.Complete());
    const TXMLMFType& data = structure.DataMF();
    // References are kept as text, and their names are found whatever the case.
    EXPECT_EQ(*data.FindReference("NOOFEVENTSPERTYPE"), "12");
    EXPECT_EQ(*data.FindReference("activityStructureLength"), "256");
    EXPECT_EQ(data.References().size(), 5U);

    TXMLEFType& events = Copy(kDriverCard, 0x0502);
    // Six event types of 12 records of 24 bytes make 1728 bytes.
    Bytes bytes(1728);
    // The second type starts at 12 * 24 = 288, and its third record lies 2 * 24 = 48 bytes
    // further, at 336.
    bytes[336] = 0x07;  // event type of the third record of the second event type
    events.SetData(bytes);
    EXPECT_EQ(events.GetSize(), 6 * 12 * 24);
    EXPECT_TRUE(events.Complete());
    TXMLVALUEType& record = *events.FindValue("CardEventRecord");
    EXPECT_EQ(record.GetItemLength(), 24);
    EXPECT_EQ(events.FindValue("cardEventRecords")->GetItemLength(), 12 * 24);
    // The index runs over all records of the EF: 1 * 12 + 2 = 14, and 14 * 24 is again 336.
    EXPECT_EQ(record.GetValueTextByName("eventType", 1 * 12 + 2), "7");
    EXPECT_EQ(events.FindValue("CardEventData")->GetValueTextByName("eventType", 14, &record), "7");
    EXPECT_EQ(events.FindValue("vehicleRegistrationNumber")->Offset(), 10);
}

TEST_F(DataEF, ACountOfZeroGivesAnEmptyGroup) {
    ApplicationIdentification(0, 2);
    TXMLEFType& events = Copy(kDriverCard, 0x0502);
    // With a count of 0 the described size is 0, so this single byte is already too much and the
    // EF is not complete.
    events.SetData({0x00});
    EXPECT_EQ(events.GetSize(), 0);
    EXPECT_EQ(events.FindValue("CardEventRecord")->GetItemLength(), 0);
    EXPECT_EQ(events.FindValue("cardEventRecords")->LEN(), 0);
    EXPECT_FALSE(events.Complete());
}

TEST_F(DataEF, ACountNotRecordedYetRaisesAConversionError) {
    TXMLEFType& events = Copy(kDriverCard, 0x0502);
    // The application identification was not read first, so the number of records per type is
    // unknown.
    EXPECT_THROW(events.SetData(Bytes(48)), EConvertError);
}

TEST_F(DataEF, CompleteOnlyWhenTheBytesMatchTheDescriptionSize) {
    struct Case {
        std::size_t size;
        bool complete;
    };
    // One byte too many counts as incomplete, just like one too few. The described size stays 143
    // whatever is supplied.
    for (const Case c : {Case{143, true}, Case{144, false}, Case{142, false}}) {
        TXMLEFType& identification = Copy(kDriverCard, 0x0520);
        identification.SetData(Bytes(c.size, 0x20));
        EXPECT_EQ(identification.GetSize(), 143) << c.size;
        EXPECT_EQ(identification.Complete(), c.complete) << c.size;
    }
}

TEST_F(DataEF, FieldsOfTheFirstDailyRecordFollowTheRecordLength) {
    ApplicationIdentification(2, 2, 40);
    TXMLEFType& activity = Copy(kDriverCard, 0x0504);
    // Four bytes ahead of the records and the 40 bytes of records announced by the application
    // identification.
    Bytes bytes(44);
    // Low byte of the record length at offset 6. The record starts at 4 and its changes at 16, so
    // 12 of its 16 bytes precede them; the remaining 4 hold two changes of 2 bytes.
    bytes[7] = 16;  // the first record is 16 bytes long: two activity changes
    activity.SetData(bytes);
    EXPECT_TRUE(activity.Complete());
    EXPECT_EQ(*structure.DataMF().FindReference("activityRecordLength"), "16");
    const std::map<std::string, std::int64_t> offsets = {
        {"activityDailyRecords", 4}, {"activityRecordLength", 6}, {"activityRecordDate", 8},
        {"activityDayDistance", 14}, {"activityChangeInfo", 16}};
    for (const auto& [name, offset] : offsets)
        EXPECT_EQ(activity.FindValue(name)->Offset(), offset) << name;
    EXPECT_EQ(activity.FindValue("activityChangeInfo")->LEN(), 16);
}

TEST_F(DataEF, FieldsWithoutBytesNameTheirState) {
    TXMLVALUEType& description = *structure.DescriptionMF().EFs().Item(0).FindValue("clockStop");
    // A value of the description itself has no EF with data behind it. That state has its own
    // text, different from that of an EF whose data is empty.
    EXPECT_EQ(description.GetValueText(0, 0), "clockStop----------< fmyEF = nil >----------");
    TXMLEFType& icc = Copy(kDriverCard, 0x0002);
    icc.SetData({});
    EXPECT_EQ(icc.GetValueTextByName("clockStop"), "clockStop----------< fmyEF.ifData = '' >---------- ");
    // An unknown name gives an empty text and no error.
    EXPECT_EQ(icc.GetValueTextByName("absent"), "");
    EXPECT_FALSE(icc.Complete());
}

TEST_F(DataEF, CopiesKeepTheAttributesButNotTheItems) {
    const TXMLEFType& model = *structure.DescriptionMF().DFs().FindByFileID(6)->FindEF(0x7604);
    TXMLEFType& copy = Copy(6, 0x7604);
    EXPECT_EQ(copy.NAME(), model.NAME());
    EXPECT_EQ(copy.FILE_ID(), 0x7604);
    EXPECT_TRUE(structure.DescriptionMF().DFs().FindByFileID(kDriverCard)->FindEF(0x0501)->signable());
    // The signable mark is not carried over to the copy, nor is ITEM, as the last two checks show.
    EXPECT_FALSE(Copy(kDriverCard, 0x0501).signable());
    TXMLVALUEType& block = *copy.FindValue("VuDetailedSpeedBlock");
    // Nested values belong to the data MF too, not just the EF at the top.
    EXPECT_EQ(block.OwnerMF(), &structure.DataMF());
    EXPECT_EQ(block.Count(), 2U);
    EXPECT_EQ(block.Item(1).TYPE(), "speed");
    EXPECT_EQ(copy.FindValue("noOfSpeedBlocks")->REF(), "1");
    EXPECT_EQ(copy.FindValue("begin")->ITEM(), "");
    EXPECT_EQ(model.FindValue("begin")->ITEM(), "VuDetailedSpeedData");
}

TEST_F(DataEF, WriteRecordGivesTheDownloadRecord) {
    TXMLEFType& ic = Copy(kDriverCard, 0x0005);
    ic.SetData({1, 2, 3, 4, 5, 6, 7, 8});
    std::ostringstream out;
    ic.WriteRecord(out);
    // The record holds the identifier 00 05, a zero byte, the length 00 08 and the data: 5 + 8 =
    // 13 bytes. The size is given explicitly because the text contains zeros, at which a plain
    // literal would end.
    EXPECT_EQ(out.str(), std::string("\x00\x05\x00\x00\x08\x01\x02\x03\x04\x05\x06\x07\x08", 13));
    // The length written stays 8, the described size, so six zeros follow the two bytes.
    ic.SetData({9, 9});  // shorter than its description: zeros fill the record
    out.str("");
    ic.WriteRecord(out);
    EXPECT_EQ(out.str(), std::string("\x00\x05\x00\x00\x08\x09\x09\x00\x00\x00\x00\x00\x00", 13));
}

TEST(T1BStructExport, TheDumpHoldsOnlyAnEmptySourceRoot) {
    T1BStruct structure;
    std::stringstream out;
    ASSERT_TRUE(structure.ExportXMLOut(out));
    pugi::xml_document document;
    // The dump is parsed again, which also shows that it is well-formed XML.
    ASSERT_TRUE(document.load(out));
    EXPECT_STREQ(document.document_element().name(), "source");
    EXPECT_TRUE(document.document_element().first_child().empty());
    EXPECT_STREQ(structure.OutputRoot().name(), "source");
}

}  // namespace
}  // namespace karvelon::test_zemXML1B
