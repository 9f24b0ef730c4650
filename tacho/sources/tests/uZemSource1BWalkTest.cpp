// The raw walk of generated card files and vehicle-unit downloads over the description.
#include "tacho/sources/uZemSource1BWalk.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "tacho/download/zemBufferMemoire.h"
#include "tacho/download/zemCertificat1B.h"
#include "tacho/sources/tests/SourcesTestSupport.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/testing/Tacho1BWriter.h"
#include "tacho/download/testing/TestCertificates.h"

namespace karvelon::test_uZemSource1BWalk {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::CardKind;
using testing::TTestCertificateChain;

// The 30 seconds are deliberate input for the rendering check: CurrentDateTime is expected as
// 10:00:00, so the cut to the minute shows.
const TDateTime kDownload = EncodeDateTime(2006, 12, 1, 10, 0, 30);

const TTestCertificateChain& Chain() { return TTestCertificateChain::Get(); }

// Swaps the certificates and the signer of the typical content for those of one test chain, so
// that signatures verify up to the test root the fixtures install. The content is returned before
// it is built, which lets a test change a field and still get signatures that match.
testing::CardFileContent SignedContent(CardKind kind = CardKind::Driver) {
    testing::CardFileContent content = testing::TypicalCardContent(kind);
    content.caCertificate = Chain().CACertificate();
    content.cardCertificate = Chain().CardCertificate();
    content.signer = Chain().CardSigner();
    return content;
}

// Hands back the builder and not the bytes, so a test can remove, move or damage records before
// calling Build().
testing::CardFileBuilder SignedCard(CardKind kind = CardKind::Driver) {
    return testing::MakeCardFile(SignedContent(kind));
}

// A signed download with the given number of activity days.
testing::VuTransferBuilder SignedVu(std::size_t days = 1) {
    testing::VuTransferContent content = testing::TypicalVuContent(kDownload);
    // resize keeps the leading days and appends default-constructed ones when more are asked for,
    // so the day count is exact whatever the typical content holds.
    content.days.resize(days);
    content.overview.memberStateCertificate = Chain().CACertificate();
    content.overview.vuCertificate = Chain().VUCertificate();
    content.signer = Chain().VUSigner();
    return testing::MakeVuTransfer(content);
}

// Each EF of the list: its FILE_ID, "!" when not complete, then "=T" (valid under the test
// key), "=V" (valid), "=X" (wrong) or "=?" (not checked) when it has a signature.
std::string Summary(const TXMLEFTypeList& efs) {
    std::string text;
    for (const auto& ef : efs) {
        // A space, four hexadecimal digits and the terminator take 6 of the 8 bytes, as in "
        // C108". The space is left out while the text is still empty, so the summary never starts
        // with one.
        char id[8];
        std::snprintf(id, sizeof id, "%s%04X", text.empty() ? "" : " ", ef->FILE_ID());
        text += id;
        if (!ef->Complete()) text += '!';
        // TestKey() separates two kinds of invalid signature: with it the signature was checked
        // and refused (=X), without it no check took place (=?). A file without signature gets no
        // suffix at all, as 050E in the driver card.
        if (ef->HasSignature())
            text += !ef->SignatureValid() ? (ef->TestKey() ? "=X" : "=?") : ef->TestKey() ? "=T" : "=V";
    }
    return text;
}

// The DF of the data carries the file type as its identifier, for example 1 for a driver card and
// 6 for a vehicle unit. When the walk created no such DF, the fallback text makes the comparison
// fail readably instead of following a null pointer.
std::string DataSummary(T1BStruct& structure) {
    const TXMLDFType* df = structure.DataMF().DFs().FindByFileID(structure.FileType);
    return df != nullptr ? Summary(df->EFs()) : "(aucun DF)";
}

// A null certificate becomes a text that no key identifier equals, so the comparison reports it as
// a plain mismatch.
std::string KeyIDOf(const TCertificat1B* certificate) {
    return certificate != nullptr ? certificate->KeyID() : "(aucun)";
}

// Walks files through the source, as ReadData does for a chosen file on disk. The test root is
// installed once for the suite, while the source and the structure are new for each test, so
// whatever a test needs to carry over between two walks must happen inside that test.
class Walk1B : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Chain().InstallAsTestRoot(); }
    void SetUp() override { source.VerificationSignature = true; }

    bool Walk(const Bytes& bytes, const std::string& name = "C_TEST.C1B") {
        // The name is more than a label: its last part comes back as the file name of the
        // integrity result, and the tests give cards and vehicle units different extensions.
        source.binaryFileName = folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
        TDateTime date = 0;
        // The target is a pair of stream and structure. Here the stream is null and the walk fills
        // the structure; WalkToStream does the reverse. The date is an output the tests do not
        // look at.
        return source.ReadData(true, {nullptr, &structure}, 0, 0, nullptr, date);
    }
    bool WalkToStream(const Bytes& bytes, std::iostream& stream, const std::string& name) {
        source.binaryFileName = folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
        TDateTime date = 0;
        return source.ReadData(true, {&stream, nullptr}, 0, 0, nullptr, date);
    }

    // Declared first and therefore destroyed last, after the source and the structure that worked
    // on files inside it.
    testing::TempFolder folder;
    TzemSource1bFile source;
    T1BStruct structure;
};

TEST_F(Walk1B, SignedDriverCardFillsTheStructureAndEverySignatureIsChecked) {
    ASSERT_TRUE(Walk(SignedCard().Build()));
    EXPECT_EQ(structure.FileType, 1);
    ASSERT_NE(structure.Integrite(), nullptr);
    EXPECT_EQ(structure.Integrite()->FileName(), "C_TEST.C1B");
    // The files 0002 and 0005 belong directly to the MF, and the remaining ones to the DF of the
    // card type, which is why two summaries are compared.
    EXPECT_EQ(Summary(structure.DataMF().EFs()), "0002 0005");
    EXPECT_EQ(DataSummary(structure),
              "C100 C108 0501=T 0520=T 0521=T 050E 0502=T 0503=T 0504=T 0505=T 0506=T 0507=T "
              "0508=T 0522=T");
    EXPECT_EQ(structure.DataMF().DFs().Item(0).NAME(), "DriverCard");
    EXPECT_EQ(source.GetIdentifiant(), "JEAN DUPONT");

    // Counts C100 and C108, the two certificate files. Both must be verified before a signature of
    // the data files can come out as =T.
    EXPECT_EQ(structure.CertificateEFCount, 2);
    EXPECT_TRUE(structure.CACertificateOk);
    EXPECT_TRUE(structure.CardCertificateOk);
    EXPECT_EQ(structure.CardCertificateEF->FILE_ID(), 0xC100);
    EXPECT_EQ(structure.CACertificateEF->FILE_ID(), 0xC108);
    ASSERT_NE(source.CardCertificate(), nullptr);
    EXPECT_TRUE(source.CardCertificate()->Valid());
    EXPECT_EQ(KeyIDOf(source.CardCertificate()), testing::KeyIDHex(TTestCertificateChain::kCardKeyID));
    EXPECT_EQ(KeyIDOf(source.MemberStateCertificate()), testing::KeyIDHex(TTestCertificateChain::kCAKeyID));
    // The structure outlives the reading, so it must not keep a pointer to the stream it was
    // filled from.
    EXPECT_EQ(structure.Stream(), nullptr);
}

TEST_F(Walk1B, SignedWorkshopCardWalksItsOwnFiles) {
    ASSERT_TRUE(Walk(SignedCard(CardKind::Workshop).Build()));
    EXPECT_EQ(structure.FileType, 2);
    // Compared with the driver card, 0509, 050A and 050B stand where 0521 and 050E were. 0509 has
    // no suffix because it carries no signature.
    EXPECT_EQ(DataSummary(structure),
              "C100 C108 0501=T 0520=T 0509 050A=T 050B=T 0502=T 0503=T 0504=T 0505=T 0506=T "
              "0507=T 0508=T 0522=T");
    EXPECT_EQ(source.GetIdentifiant(), "JEAN DUPONT");
}

TEST_F(Walk1B, EveryRenderingTypeOfAGeneratedCard) {
    const FormatSettingsGuard french(sourcetest::FrenchSettings());
    testing::CardFileContent content = SignedContent();
    // 20:00:40 lies past the half minute, so rounding gives 20:01 where cutting would give 20:00.
    // The check on entryTime at the end of the test depends on this value.
    content.specificConditions.at(0).time = EncodeDateTime(2006, 11, 29, 20, 0, 40);
    ASSERT_TRUE(Walk(testing::MakeCardFile(content).Build()));
    const TXMLMFType& data = structure.DataMF();
    // Each row pairs a field name with its expected text, and the remark beside it names the
    // rendering type it stands for. A row without a remark adds a further field, not necessarily a
    // new type.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"cardExtendedSerialNumber", "000012340B060102"},  // bin
        {"embedderIcAssemblerId", ""},                      // ostr
        {"noOfEventsPerType", "2"},                         // int
        {"cardNumber", "1000000123456700"},                 // num
        {"cardIssuingAuthorityName", "PREFECTURE DE TEST"}, // str
        {"holderSurName", "DUPONT"},
        {"cardIssueDate", "2005/01/10 00:00:00"},           // date
        {"cardHolderBirthDate", "1970/05/17"},              // datebcd
        {"cardHolderPreferredLanguage", "fr"},              // ostr
        {"LastCardDownload", "2006/12/01 15:30:00"},
        {"drivingLicenceIssuingNation", "17"},              // nat_id
        {"ActivityChangeInfo", "----------< Inconnu >----------"},
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(data.GetValueTextByName(name), text) << name;
    // Looked up inside file 0522 alone, where the specific condition changed above is stored:
    // 20:00:40 becomes 20:01:00.
    EXPECT_EQ(data.FindEF(0x0522)->GetValueTextByName("entryTime"), "2006/11/29 20:01:00");  // dateroundminute
}

// Renders every field at its first occurrence; the marker texts of a field without bytes show.
void RenderAll(TXMLVALUEType& value, std::vector<std::string>& texts) {
    // A node adds its own text before its children are visited, so the list holds one text for
    // each node of the tree, groups included.
    texts.push_back(value.GetValueText(0, 0));
    for (std::size_t i = 0; i < value.Count(); ++i) RenderAll(value.Item(i), texts);
}

TEST_F(Walk1B, EveryFieldOfEveryFileRenders) {
    const FormatSettingsGuard french(sourcetest::FrenchSettings());
    const std::vector<std::pair<Bytes, std::string>> downloads = {
        {SignedCard().Build(), "C_TEST.C1B"},
        {SignedCard(CardKind::Workshop).Build(), "C_ATELIER.C1B"},
        {SignedVu(2).Build(), "M_TEST.V1B"}};
    for (const auto& [bytes, name] : downloads) {
        // A new structure on each turn keeps the fields of one download from being rendered again
        // with the next.
        T1BStruct walked;
        source.binaryFileName = folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
        TDateTime date = 0;
        ASSERT_TRUE(source.ReadData(true, {nullptr, &walked}, 0, 0, nullptr, date)) << name;
        std::vector<std::string> texts;
        for (const auto& ef : walked.DataMF().FindCurrentDF()->EFs())
            for (std::size_t i = 0; i < ef->Count(); ++i) RenderAll(ef->Item(i), texts);
        // Guards the loop below, which would pass without testing anything if the walk had
        // produced no fields.
        EXPECT_GT(texts.size(), 50U) << name;
        // "fmyEF" is part of the marker text shown for a field without bytes, so finding it means
        // the description and the walked bytes do not line up.
        for (const std::string& text : texts) EXPECT_EQ(text.find("fmyEF"), std::string::npos) << name;
    }
}

TEST_F(Walk1B, TamperedFileIsNotValidAndZeroSignatureIsNotChecked) {
    testing::CardFileBuilder card = SignedCard();
    // Flipping all bits of one byte is sure to change the content but not its length. The records
    // still line up, and the damage shows only as =X on 0505.
    card.FindEF(0x0505)->bytes[3] ^= 0xFF;
    // The record with appendix 1 holds the signature of the file. 128 zero bytes keep its length,
    // yet the file then counts as having no signature: 0506 appears without suffix, neither =X nor
    // =?.
    for (testing::CardRecord& record : card.Records())
        if (record.tag == 0x0506 && record.appendix == 1) record.bytes.assign(128, 0);
    ASSERT_TRUE(Walk(card.Build()));
    EXPECT_EQ(DataSummary(structure),
              "C100 C108 0501=T 0520=T 0521=T 050E 0502=T 0503=T 0504=T 0505=X 0506 0507=T "
              "0508=T 0522=T");
}

TEST_F(Walk1B, WithoutVerificationCertificatesAreKeptButNoSignatureIsChecked) {
    source.VerificationSignature = false;
    ASSERT_TRUE(Walk(SignedCard().Build()));
    // The signatures are still read and attached, hence =? and not a bare identifier; only their
    // check is left out.
    EXPECT_EQ(DataSummary(structure),
              "C100 C108 0501=? 0520=? 0521=? 050E 0502=? 0503=? 0504=? 0505=? 0506=? 0507=? "
              "0508=? 0522=?");
    EXPECT_NE(source.CardCertificate(), nullptr);
}

TEST_F(Walk1B, CertificatesOfTheRootUnknownAreNotVerifiedAndNothingIsChecked) {
    testing::CardFileContent content = testing::TypicalCardContent(CardKind::Driver);
    // The data is signed with the real card key, but the certificates in the file do not lead to
    // the test root. Without a verified card key there is nothing to check against, so the result
    // is =? and not =X.
    content.signer = Chain().CardSigner();  // filler certificates
    ASSERT_TRUE(Walk(testing::MakeCardFile(content).Build()));
    EXPECT_FALSE(structure.CACertificateOk);
    EXPECT_FALSE(structure.CardCertificateOk);
    EXPECT_NE(DataSummary(structure).find("0501=?"), std::string::npos);
}

TEST_F(Walk1B, CertificatesAreResetAtEachWalk) {
    ASSERT_TRUE(Walk(SignedCard().Build()));
    ASSERT_NE(source.MemberStateCertificate(), nullptr);
    T1BStruct other;
    // The lambda builds the bytes once and takes both iterators from that one vector; two separate
    // Build() calls would give iterators into different temporaries.
    source.binaryFileName = folder.WriteFile("C_SANS.C1B", [] {
        const Bytes bytes = SignedCard().Remove(0xC100).Remove(0xC108).Build();
        return std::string(bytes.begin(), bytes.end());
    }());
    TDateTime date = 0;
    ASSERT_TRUE(source.ReadData(true, {nullptr, &other}, 0, 0, nullptr, date));
    EXPECT_EQ(source.CardCertificate(), nullptr);
    EXPECT_EQ(source.MemberStateCertificate(), nullptr);
}

// One holder's name never shows under another file: a walk without holder leaves none.
TEST_F(Walk1B, EachWalkStartsFromAnEmptyIdentification) {
    // Two ways for a walk to find no holder: a vehicle-unit download, and a card from which file
    // 0520 was removed.
    const std::pair<Bytes, const char*> suivants[] = {{SignedVu().Build(), "M_TEST.V1B"},
                                                      {SignedCard().Remove(0x0520).Build(), "C_SANS.C1B"}};
    const auto walk = [this](const Bytes& bytes, const char* name) {
        T1BStruct walked;
        source.binaryFileName = folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
        TDateTime date = 0;
        return source.ReadData(true, {nullptr, &walked}, 0, 0, nullptr, date);
    };
    for (const auto& [bytes, name] : suivants) {
        ASSERT_TRUE(walk(SignedCard().Build(), "C_TEST.C1B"));
        // Without this check the empty name expected below could simply mean that no name had ever
        // been set.
        ASSERT_EQ(source.GetIdentifiant(), "JEAN DUPONT");
        // The result is ignored on purpose: what counts is the identification left behind, whether
        // or not the walk succeeds.
        walk(bytes, name);
        EXPECT_EQ(source.GetIdentifiant(), "") << name;
    }
}

TEST_F(Walk1B, EventsBeforeTheApplicationIdentificationEndTheRecordLoop) {
    testing::CardFileBuilder card = SignedCard();
    card.MoveBefore(0x0502, 0x0501);
    ASSERT_TRUE(Walk(card.Build()));
    // The loop stops inside 0502, before its signature record, so the file is marked incomplete
    // and has no suffix. Nothing behind it is walked, 0520 with the holder's name included, yet
    // ReadData still returns true.
    EXPECT_EQ(DataSummary(structure), "C100 C108 0502!");
    EXPECT_EQ(source.GetIdentifiant(), "");
    EXPECT_NE(source.CardCertificate(), nullptr);
}

TEST_F(Walk1B, ControlAndCompanyCardsFailAtTheirIdentification) {
    for (const CardKind kind : {CardKind::Control, CardKind::Company}) {
        T1BStruct walked;
        source.binaryFileName = folder.WriteFile("C_CARTE.C1B", [&] {
            const Bytes bytes = SignedCard(kind).Build();
            return std::string(bytes.begin(), bytes.end());
        }());
        TDateTime date = 0;
        // Unlike the events placed too early, this ends in failure. The file type is already set
        // by then, and 0501 stays at =? although verification is switched on.
        EXPECT_FALSE(source.ReadData(true, {nullptr, &walked}, 0, 0, nullptr, date));
        EXPECT_EQ(walked.FileType, static_cast<std::uint8_t>(kind));
        EXPECT_EQ(DataSummary(walked), "C100 C108 0501=?");
    }
}

TEST_F(Walk1B, SignedVehicleUnitDownload) {
    const FormatSettingsGuard french(sourcetest::FrenchSettings());
    testing::VuTransferBuilder vu = SignedVu();
    ASSERT_TRUE(Walk(vu.Build(), "M_TEST.V1B"));
    EXPECT_EQ(structure.FileType, 6);
    EXPECT_TRUE(structure.IsVehicleUnit());
    EXPECT_EQ(DataSummary(structure), "7601=T 7602=T 7603=T 7604=T 7605=T");
    EXPECT_EQ(KeyIDOf(source.CardCertificate()), testing::KeyIDHex(TTestCertificateChain::kVUKeyID));
    EXPECT_EQ(KeyIDOf(source.MemberStateCertificate()), testing::KeyIDHex(TTestCertificateChain::kCAKeyID));
    EXPECT_TRUE(structure.CACertificateOk && structure.CardCertificateOk);
    const TXMLEFType& overview = *structure.DataMF().FindEF(0x7601);
    // The data kept for the overview is the data of the block followed by 128 further bytes, the
    // length of a signature.
    EXPECT_EQ(overview.Data().size(), vu.Blocks()[0].data.size() + 128);

    const std::vector<std::pair<const char*, std::string>> expected = {
        {"VehicleIdentificationNumber", "VF1ABCDEF12345678"},  // ostr
        {"vehicleRegistrationNation", "F___"},                 // nat_short
        {"vehicleRegistrationNumber", "AB-123-CD"},             // str
        {"CurrentDateTime", "2006/12/01 10:00:00"},             // date, cut to the minute
        {"dailyWorkPeriodCountry", "17"},                       // nat_id
        {"dailyWorkPeriodRegion", "0"},                         // reg
        {"SpeedBlockBeginDate", "2006/11/30 07:00:00"},         // datewithsecond
        {"monthYear", "1206"},                                  // bcd
        {"vuSoftInstallationDate", "01/01/1970"},               // dateVu
        {"vuManufacturingDate", "01/01/1970 00:00:00"},         // dateTimeVu
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(structure.DataMF().GetValueTextByName(name), text) << name;
    std::string speeds;
    // One reading of three digits for each second: 40 times "072" and 20 times "000", 180
    // characters in all.
    for (int second = 0; second < 60; ++second) speeds += second < 40 ? "072" : "000";
    EXPECT_EQ(structure.DataMF().GetValueTextByName("speedsPerSecond"), speeds);  // speed
}

TEST_F(Walk1B, SecondActivityDayIsAppendedToTheSameFile) {
    ASSERT_TRUE(Walk(SignedVu(2).Build(), "M_TEST.V1B"));
    // Both days go into a single 7602 entry, which ends up incomplete and unchecked, while a
    // download with one day gives 7602=T. The other blocks are checked as usual.
    EXPECT_EQ(DataSummary(structure), "7601=T 7602!=? 7603=T 7604=T 7605=T");
}

TEST_F(Walk1B, VehicleUnitFollowedByZeroBytesIsWalkedOnce) {
    const Bytes vu = SignedVu().Build();
    // Tags are two bytes long: 2 zeros make exactly one zero tag, while 3 and 5 leave a single
    // byte over. In none of these cases may blocks be added a second time.
    for (const std::size_t zeros : {2U, 3U, 5U}) {
        T1BStruct walked;
        source.binaryFileName =
            folder.WriteFile("M_ZERO.V1B", [&] {
                const Bytes bytes = testing::Padded(vu, zeros);
                return std::string(bytes.begin(), bytes.end());
            }());
        TDateTime date = 0;
        ASSERT_TRUE(source.ReadData(true, {nullptr, &walked}, 0, 0, nullptr, date)) << zeros;
        EXPECT_EQ(DataSummary(walked), "7601=T 7602=T 7603=T 7604=T 7605=T") << zeros;
    }
}

TEST_F(Walk1B, StreamTargetReceivesTheDumpOfCardsOnly) {
    source.XmlDumpFileName = folder.File("dump.xml");
    std::stringstream card;
    // With a stream as target the walk writes XML, and the same text goes to the dump file named
    // above.
    ASSERT_TRUE(WalkToStream(SignedCard().Build(), card, "C_TEST.C1B"));
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(card.str().c_str()));
    EXPECT_STREQ(document.document_element().name(), "source");
    EXPECT_EQ(folder.ReadFile("dump.xml"), card.str());
    EXPECT_EQ(source.GetIdentifiant(), "JEAN DUPONT");

    std::stringstream vu;
    EXPECT_FALSE(WalkToStream(SignedVu().Build(), vu, "M_TEST.V1B"));
    EXPECT_EQ(vu.str(), "");
    // Both walks use the same dump file name. The refused vehicle unit leaves the file empty, so
    // the dump of the earlier card cannot be taken for its own.
    EXPECT_EQ(folder.ReadFile("dump.xml"), "");
}

TEST_F(Walk1B, NothingToWalk) {
    TDateTime date = 0;
    EXPECT_FALSE(source.ReadData(true, {nullptr, nullptr}, 0, 0, nullptr, date));
    EXPECT_FALSE(source.ReadData(true, {nullptr, &structure}, 0, 0, nullptr, date));  // no file chosen
    // Tag 0002 followed by two more bytes ends within the record header, before a complete length.
    // The integrity result is filled in even though the reading fails, and the next line relies on
    // that.
    EXPECT_FALSE(Walk({0x00, 0x02, 0x00, 0x00}));  // structure in error
    EXPECT_EQ(structure.Integrite()->EtatStructureFichier(), esfError);
}

// ---- the walk on bytes the structure check would not let through ----

bool WalkBytes(T1BStruct& structure, Bytes bytes) {
    // Feeds the walk straight from memory, without ReadData and its structure check, so the walk
    // itself has to cope with the odd bytes.
    TBufferMemoire download(std::move(bytes));
    structure.SetStream(&download);
    TzemWalk1B walk(structure, true);
    const bool result = walk.Run();
    // The buffer is local and dies on return while the structure lives on in the caller, so the
    // pointer has to be cleared first.
    structure.SetStream(nullptr);
    return result;
}

// Needs neither folder nor source, as the bytes never reach the disk. The test root is installed
// here too, because this suite may run without the other one.
class RawWalk1B : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Chain().InstallAsTestRoot(); }
    T1BStruct structure;
};

TEST_F(RawWalk1B, ZeroBytesBetweenVehicleUnitBlocksAreSkippedUpToTheNext76h) {
    testing::VuTransferBuilder vu = SignedVu();
    testing::ByteSink sink;
    // Seven zeros go before each block except the first. The number is odd, so steps of two bytes
    // would read 00 76 and miss the tag; the search for 76h has to move byte by byte.
    for (const testing::VuBlock& block : vu.Blocks())
        sink.Fill(sink.Size() == 0 ? 0 : 7).U16(block.tag).Raw(block.data).Raw(block.signature);
    ASSERT_TRUE(WalkBytes(structure, sink.Take()));
    EXPECT_EQ(DataSummary(structure), "7601=T 7602=T 7603=T 7604=T 7605=T");
}

TEST_F(RawWalk1B, CardEndingInAZeroTagEndsThere) {
    // Two zeros form a tag with no length behind it. This counts as the end of the card and not as
    // an error.
    ASSERT_TRUE(WalkBytes(structure, testing::Padded(SignedCard().Build(), 2)));
    EXPECT_EQ(DataSummary(structure),
              "C100 C108 0501=T 0520=T 0521=T 050E 0502=T 0503=T 0504=T 0505=T 0506=T 0507=T "
              "0508=T 0522=T");
}

// The card with a header record (tag 0, length, bytes) after its application identification.
Bytes WithHeaderRecord() {
    testing::CardFileBuilder card = SignedCard();
    testing::CardFileBuilder head, tail;
    bool past = false;
    for (const testing::CardRecord& record : card.Records()) {
        (past ? tail : head).AddRecord(record);
        // Updated after the record has been added, so the signature record of 0501 still goes to
        // the head and stays next to its data. The header record then falls between two complete
        // files.
        past = past || (record.tag == 0x0501 && record.appendix == 1);
    }
    Bytes bytes = head.Build();
    // Reads as tag 0000, length 0003 and the three bytes 1, 2, 3. There is no appendix byte,
    // unlike in the records of the card files.
    for (const std::uint8_t byte : {0, 0, 0, 3, 1, 2, 3}) bytes.push_back(byte);
    const Bytes rest = tail.Build();
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

TEST_F(RawWalk1B, HeaderRecordsAndTheCardDownloadTagArePassedOver) {
    for (const Bytes& bytes : {WithHeaderRecord(), testing::WithCardDownloadTag(SignedCard().Build())}) {
        T1BStruct walked;
        ASSERT_TRUE(WalkBytes(walked, bytes));
        EXPECT_EQ(walked.FileType, 1);
        EXPECT_EQ(Summary(walked.DataMF().EFs()), "0002 0005");
        // Exactly the summary of the untouched card: neither addition creates an entry or disturbs
        // a signature.
        EXPECT_EQ(DataSummary(walked),
                  "C100 C108 0501=T 0520=T 0521=T 050E 0502=T 0503=T 0504=T 0505=T 0506=T "
                  "0507=T 0508=T 0522=T");
    }
}

TEST_F(RawWalk1B, UnknownFileTypesAndBlocksFail) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The first case has a valid record but never names a card type, the second names one without
    // a description, the third has no bytes at all, and the last carries a block number outside
    // 7601 to 7605.
    const std::vector<Case> cases = {
        {"no application identification", testing::CardFileBuilder().AddEF(0x0002, Bytes(25)).Build()},
        {"card type 9", testing::CardFileBuilder().AddEF(0x0501, {9, 0, 1, 0, 0}).Build()},
        {"empty download", {}},
        {"block 7607", {0x76, 0x07, 0x00}},
    };
    for (const Case& c : cases) {
        T1BStruct walked;
        EXPECT_FALSE(WalkBytes(walked, c.bytes)) << c.what;
    }
    // The structure of the fixture never had a stream set in this test, so Run() must report
    // failure by itself.
    EXPECT_FALSE(TzemWalk1B(structure, true).Run());  // no stream
}

}  // namespace
}  // namespace karvelon::test_uZemSource1BWalk
