// Signature report of the decoder over card files and VU transfers signed in the RSA test chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tacho/download/testing/TestCertificates.h"
#include "tacho/download/tests/zemLecture1BTestSupport.h"
#include "tacho/download/zemCrypto.h"
#include "tacho/download/zemEtatSignature.h"
#include "tacho/download/zemLecture1B.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_zemLecture1BSignature {
namespace {

using decodetest::DecodeBytes;
using decodetest::Lines;
using decodetest::SignedCardContent;
using testing::ByteVector;
using testing::CardKind;
using testing::TTestCertificateChain;

// Runs whole files through the decoder, mostly with the signature check switched on, and compares
// SignatureTXT with the expected lines. Card files and VU transfers are signed with the test
// chain, whose root the fixture installs before a test body runs. A test spoils data or signatures
// in the builder and only then builds and decodes the file. Card EFs are reported one by one in
// file order, while the days of a VU transfer are gathered into counts at the end.
const TDateTime kDownload = EncodeDateTime(2006, 12, 1, 10, 0, 30);

const TTestCertificateChain& Chain() { return TTestCertificateChain::Get(); }

testing::VuTransferContent SignedVuContent() { return decodetest::SignedVuContent(kDownload); }

ByteVector SignedCard(CardKind kind) { return testing::MakeCardFile(SignedCardContent(kind)).Build(); }

class Lecture1BSignature : public ::testing::Test {
protected:
    Lecture1BSignature() { Chain().InstallAsTestRoot(); }

private:
    // Members are constructed before the constructor body runs, so the guard is in place before
    // the test root is installed. Its destructor runs after each test, since the test framework
    // makes a new fixture object for each.
    testing::CertificateStateGuard certificates_;
};

// The lines follow the file, which is why 0x0520 and 0x0521 stand before 0x0502. Other tests
// derive their expectation from this text by replacing or inserting one line.
const std::string kDriverReport =
    Lines({"F_C108_OC", "F_C100_OC", "F_0501_CT", "F_0520_CT", "F_0521_CT", "F_0502_CT",
           "F_0503_CT", "F_0504_CT", "F_0505_CT", "F_0506_CT", "F_0507_CT", "F_0508_CT",
           "F_0522_CT"});

TEST_F(Lecture1BSignature, SignedDriverCardReportLineByLine) {
    auto decoder = DecodeBytes(SignedCard(CardKind::Driver), true);
    EXPECT_EQ(decoder->SignatureTXT(), kDriverReport);
    const TEFFileLecture1B* activity = decoder->EFList().FindByFID(0x0504);
    ASSERT_NE(activity, nullptr);
    EXPECT_TRUE(activity->SignatureCorrect);
    EXPECT_EQ(activity->StatusLine, "F_0504_CT\r\n");
}

// Mended: the card download EF is never signed; it gets no line, so a sound card reads as sound.
TEST_F(Lecture1BSignature, SoundDriverCardSummarisedAsSound) {
    auto decoder = DecodeBytes(SignedCard(CardKind::Driver), true);
    int count = -1;
    EXPECT_EQ(GetEtatSignature(decoder->SignatureTXT(), count), esCleTestOk);
    EXPECT_EQ(decoder->SignatureTXT().find("050E"), std::string::npos);
}

// Mended: a download that carries the card download record's signature gets its line, checked
// like any other EF's.
TEST_F(Lecture1BSignature, SignedCardDownloadRecordIsChecked) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        testing::CardFileBuilder builder = testing::MakeCardFile(SignedCardContent(CardKind::Driver));
        decodetest::SignCardDownload(builder);
        // The signature is already made here, so the flipped bit leaves it no longer fitting the
        // data. Flipping before SignCardDownload would give a valid signature over the changed
        // byte.
        if (changed) builder.FindEF(0x050E)->bytes.back() ^= 0x01;
        auto decoder = DecodeBytes(builder.Build(), true);
        std::string expected = kDriverReport;
        // 0x050E lies between 0x0521 and 0x0502 in the file, so its line goes in just before that
        // of 0x0502.
        expected.insert(expected.find("F_0502_CT"), changed ? "F_050E_ER\r\n" : "F_050E_CT\r\n");
        EXPECT_EQ(decoder->SignatureTXT(), expected);
    }
}

TEST_F(Lecture1BSignature, NoCheckNoReport) {
    auto decoder = DecodeBytes(SignedCard(CardKind::Driver), false);
    EXPECT_TRUE(decoder->SignatureTXT().empty());
}

TEST_F(Lecture1BSignature, ChangedDataGivesAnErrorLine) {
    testing::CardFileBuilder builder = testing::MakeCardFile(SignedCardContent(CardKind::Driver));
    builder.FindEF(0x0506)->bytes.back() ^= 0x01;
    auto decoder = DecodeBytes(builder.Build(), true);
    std::string expected = kDriverReport;
    // Nine characters are exactly F_0506_CT, which leaves the line end in place. The other lines
    // must stay CT: one bad EF does not affect its neighbours.
    expected.replace(expected.find("F_0506_CT"), 9, "F_0506_ER");
    EXPECT_EQ(decoder->SignatureTXT(), expected);
}

// Mended: a recovered block that merely ends with the digest is not taken for a signature.
TEST_F(Lecture1BSignature, BlockEndingWithTheDigestIsNoSignature) {
    testing::CardFileBuilder builder = testing::MakeCardFile(SignedCardContent(CardKind::Driver));
    const ByteVector& data = builder.FindEF(0x0501)->bytes;
    const TSHA1Digest digest = ComputeSHA1(data);
    TRSABlock forged{};
    forged[1] = 0x02;
    std::copy(digest.begin(), digest.end(), forged.end() - 20);
    const TRSABlock signature = Chain().Card().PrivateOperation(forged);
    // Data and signature records share the tag 0x0501, and a non-zero appendix marks the
    // signature. Only that record is replaced, so the data behind the digest stays as it was.
    for (auto& record : builder.Records())
        if (record.tag == 0x0501 && record.appendix != 0)
            record.bytes.assign(signature.begin(), signature.end());
    auto decoder = DecodeBytes(builder.Build(), true);
    EXPECT_NE(decoder->SignatureTXT().find("F_0501_ER"), std::string::npos);
}

TEST_F(Lecture1BSignature, WorkshopCardShortRecordsKeepTheirSignatures) {
    testing::CardFileContent contenu = SignedCardContent(CardKind::Workshop);
    // One condition makes an EF 0x0522 of 5 bytes, far shorter than a signature; the line
    // F_0522_CT shows that the two are still paired.
    contenu.specificConditions = {{EncodeDateTime(2006, 11, 28, 20, 0), 1}};
    auto decoder = DecodeBytes(testing::MakeCardFile(contenu).Build(), true);
    EXPECT_EQ(decoder->SignatureTXT(),
              Lines({"F_C108_OC", "F_C100_OC", "F_0501_CT", "F_0520_CT", "F_0502_CT",
                     "F_0503_CT", "F_0504_CT", "F_0505_CT", "F_0506_CT", "F_0507_CT",
                     "F_0508_CT", "F_0522_CT"}));
}

TEST_F(Lecture1BSignature, ControlCardReport) {
    auto decoder = DecodeBytes(SignedCard(CardKind::Control), true);
    EXPECT_EQ(decoder->SignatureTXT(), Lines({"F_C108_OC", "F_C100_OC", "F_0501_CT", "F_0520_CT",
                                              "F_050C_CT"}));
}

TEST_F(Lecture1BSignature, UnknownCertificatesGiveErrorLines) {
    testing::CardFileContent contenu = testing::TypicalCardContent(CardKind::Company);
    // The EFs are signed with the real card key, but the filler certificates yield no key to check
    // them with. The lines therefore read EC and not ER, which stands for a signature that was
    // checked and found wrong.
    contenu.signer = Chain().CardSigner();  // filler certificates
    auto decoder = DecodeBytes(testing::MakeCardFile(contenu).Build(), true);
    EXPECT_EQ(decoder->SignatureTXT(), Lines({"F_C108_ER", "F_C100_ER", "F_0501_EC", "F_0520_EC",
                                              "F_050D_EC"}));
}

TEST_F(Lecture1BSignature, UnsignedEFsGetNoSignatureLines) {
    testing::CardFileContent contenu = SignedCardContent(CardKind::Company);
    // The certificates stay sound, so the NS lines come from the absent signatures alone.
    contenu.signEFs = false;
    auto decoder = DecodeBytes(testing::MakeCardFile(contenu).Build(), true);
    EXPECT_EQ(decoder->SignatureTXT(), Lines({"F_C108_OC", "F_C100_OC", "F_0501_NS", "F_0520_NS",
                                              "F_050D_NS"}));
}

TEST_F(Lecture1BSignature, SignedVuTransferReport) {
    auto decoder = DecodeBytes(testing::MakeVuTransfer(SignedVuContent()).Build(), true);
    // Both days share the line F_7602_CT0002, which comes after the other blocks although the days
    // start at block 1 of the transfer.
    EXPECT_EQ(decoder->SignatureTXT(), Lines({"F_7700_OC", "F_7800_OC", "F_7601_CT", "F_7603_CT",
                                              "F_7604_CT", "F_7605_CT", "F_7602_CT0002"}));
}

TEST_F(Lecture1BSignature, OverviewOnlyTransfer) {
    testing::VuTransferBuilder builder = testing::MakeVuTransfer(SignedVuContent());
    auto& blocks = builder.Blocks();
    // Only block 0, the overview, remains. It carries both certificates, so their lines, the VIN
    // and the download date are still there, while the activities, which come from the day blocks,
    // are gone.
    blocks.erase(blocks.begin() + 1, blocks.end());
    auto decoder = DecodeBytes(builder.Build(), true);
    EXPECT_EQ(decoder->SignatureTXT(), Lines({"F_7700_OC", "F_7800_OC", "F_7601_CT"}));
    EXPECT_EQ(decoder->VIN(), "VF1ABCDEF12345678");
    EXPECT_EQ(decoder->DownloadDate(), kDownload);
    EXPECT_TRUE(decodetest::EventsOf<TEventActivite>(decoder->GetEvents()).empty());
}

// The overview's signature covers its data from the VIN on, not the two certificates before it.
TEST_F(Lecture1BSignature, OverviewSignatureLeavesTheCertificatesOut) {
    testing::VuTransferBuilder builder = testing::MakeVuTransfer(SignedVuContent());
    testing::VuBlock& overview = builder.Blocks().front();
    const TRSABlock block = MakePKCS1SHA1Block(ComputeSHA1(overview.data));
    // The padding is correct and the VU key is the right one: the sole difference from a good
    // signature is the hashed range, which here takes in the certificates.
    const TRSABlock withCertificates = Chain().VU().PrivateOperation(block);
    overview.signature.assign(withCertificates.begin(), withCertificates.end());
    auto decoder = DecodeBytes(builder.Build(), true);
    EXPECT_NE(decoder->SignatureTXT().find("F_7601_ER"), std::string::npos);
}

TEST_F(Lecture1BSignature, DamagedDayCountedAsError) {
    testing::VuTransferBuilder builder = testing::MakeVuTransfer(SignedVuContent());
    // Block 1 is the first day, after the overview at 0. One of the two days stays good and one
    // fails, hence CT0001 and ER0001.
    builder.Blocks()[1].signature[5] ^= 0x40;
    auto decoder = DecodeBytes(builder.Build(), true);
    EXPECT_EQ(decoder->SignatureTXT(),
              Lines({"F_7700_OC", "F_7800_OC", "F_7601_CT", "F_7603_CT", "F_7604_CT",
                     "F_7605_CT", "F_7602_CT0001", "F_7602_ER0001"}));
}

}  // namespace
}  // namespace karvelon::test_zemLecture1BSignature
