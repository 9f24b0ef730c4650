// The certificate and signature check of the integrity object on hand-made EF lists, each with
// a certificate list of its own.
#include "tacho/download/zemIntegriteSignature.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tacho/download/testing/TestCertificates.h"
#include "tacho/download/tests/zemLecture1BTestSupport.h"
#include "tacho/download/zemEtatSignature.h"

namespace karvelon::test_zemIntegriteSignature {
namespace {

using decodetest::Lines;
using testing::TBytes;
using testing::TTestCertificateChain;

// Checks the signature reports for card and VU downloads on EF lists made in memory. The fixture
// signs generated data with the test chain's card key, adds the EFs to efs and runs the check,
// which appends to report: certificate lines first, then one result line for an EF it checks. The
// certificate list passed in supplies the root keys and keeps the certificates it has met, so
// reusing or rebuilding it decides what an earlier run leaves behind. Some tests then let
// GetEtatSignature reduce the report to one state and an error count.
const TTestCertificateChain& Chain() { return TTestCertificateChain::Get(); }

// The first byte is the low byte of the FID, so EFs with different low bytes never hold the same
// data. 0x0501 is 1281, and 1281 % 17 is 6, which gives 46 bytes running 0x01, 0x04, 0x07.
TBytes DataOf(std::uint16_t fid) {
    TBytes data(40 + fid % 17);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(fid + 3 * i);
    return data;
}

class IntegriteSignatureTest : public ::testing::Test {
protected:
    // The test root as the list's test root; asEuropean: the same key standing as European root.
    static TCertificat1BList MakeList(bool asEuropean = false) {
        return asEuropean ? TCertificat1BList(TCertificat1BListKind::Integrite, TRootKey{},
                                              Chain().RootPublicKey())
                          : TCertificat1BList(TCertificat1BListKind::Integrite,
                                              Chain().RootPublicKey(), GetEuropeanRootKey());
    }

    TEFFile& Add(std::uint16_t fid, TBytes data, bool sign) {
        auto ef = std::make_unique<TEFFile>();
        ef->FID = fid;
        ef->Length = static_cast<int>(data.size());
        ef->HasData = true;
        if (sign) {
            // Signed before the move below, which takes the bytes out of data. Tests that change
            // the stored Data afterwards rely on the signature still covering the first content.
            ef->Signature = Chain().SignWithCard(data);
            ef->HasSignature = true;
        }
        ef->Data = std::move(data);
        return *efs.Add(std::move(ef));
    }
    TEFFile& Add(std::uint16_t fid, bool sign = true) { return Add(fid, DataOf(fid), sign); }

    // A driver card download: unsigned ICC, IC, certificates, then signed EFs in file order.
    void AddDriverCard(const TBytes& caCertificate, const TBytes& cardCertificate) {
        Add(0x0002, false);
        Add(0x0005, false);
        // The card certificate goes in before the CA certificate that vouches for it, yet reports
        // begin with F_C108: the check finds the two by FID and does not depend on their order
        // here.
        Add(0xC100, cardCertificate, false);
        Add(0xC108, caCertificate, false);
        Add(0x0501);
        Add(0x0520);
        Add(0x0502);
    }
    void AddDriverCard() { AddDriverCard(Chain().CACertificate(), Chain().CardCertificate()); }

    // True means that the check ran to its end, not that the signatures hold: runs with ER and EC
    // lines return true as well. The card type selects which EFs are checked.
    bool CheckDriverCard(TCertificat1BList& list) {
        application.typeOfTachographCardId = 1;
        return CheckIntegriteCardSignatures(efs, &application, report, list);
    }

    TListEF efs;
    TCardAplicationIdentification application;
    std::string report;
};

TEST_F(IntegriteSignatureTest, TestChainGivesCTLines) {
    TCertificat1BList list = MakeList();
    AddDriverCard();
    ASSERT_TRUE(CheckDriverCard(list));
    EXPECT_EQ(report, Lines({"F_C108_OC", "F_C100_OC", "F_0501_CT", "F_0520_CT", "F_0502_CT"}));
    EXPECT_TRUE(efs.FindByFID(0x0520)->SignatureOk);
    int count = -1;
    EXPECT_EQ(GetEtatSignature(report, count), esCleTestOk);
}

TEST_F(IntegriteSignatureTest, ChainOfAnotherRootGivesCELines) {
    TCertificat1BList list = MakeList(/*asEuropean=*/true);
    AddDriverCard();
    ASSERT_TRUE(CheckDriverCard(list));
    EXPECT_EQ(report, Lines({"F_C108_OC", "F_C100_OC", "F_0501_CE", "F_0520_CE", "F_0502_CE"}));
    int count = -1;
    EXPECT_EQ(GetEtatSignature(report, count), esCleEuropeenneOk);
}

TEST_F(IntegriteSignatureTest, EachEFGetsItsOwnStatus) {
    TCertificat1BList list = MakeList();
    AddDriverCard();
    Add(0x0503).Data[5] ^= 0x01;  // tampered after signing
    Add(0x0504, false);           // no signature record
    Add(0x0505).Signature.resize(100);  // short signature record
    TEFFile& forged = Add(0x0506);      // the digest alone at the end of the recovered block
    {
        const TSHA1Digest digest = ComputeSHA1(forged.Data);
        // Zero-filled but for byte 1 and the last 20 bytes, so the FF padding and the DigestInfo
        // of a PKCS#1 block are absent. Made with the real card key, it would pass a check that
        // compared only the digest.
        TRSABlock block{};
        block[1] = 0x01;
        std::copy(digest.begin(), digest.end(), block.end() - 20);
        const TRSABlock signature = Chain().Card().PrivateOperation(block);
        forged.Signature.assign(signature.begin(), signature.end());
    }
    // The EF holds 53 bytes, 40 plus 1288 % 17, and the signature covers just those.
    Add(0x0508).Length = 4000;  // length beyond the data: only the data is hashed
    Add(0x0522);

    ASSERT_TRUE(CheckDriverCard(list));
    EXPECT_EQ(report, Lines({"F_C108_OC", "F_C100_OC", "F_0501_CT", "F_0520_CT", "F_0502_CT",
                             "F_0503_ER", "F_0504_NS", "F_0505_ER", "F_0506_ER", "F_0508_CT",
                             "F_0522_CT"}));
    int count = -1;
    EXPECT_EQ(GetEtatSignature(report, count), esCleTestErreur);
    // The ER lines of 0x0503, 0x0505 and 0x0506 make 3; the NS line of 0x0504 is not counted.
    EXPECT_EQ(count, 3);
}

TEST_F(IntegriteSignatureTest, UnknownRootGivesERCertificatesAndECLines) {
    TCertificat1BList list(TCertificat1BListKind::Integrite, TRootKey{}, GetEuropeanRootKey());
    AddDriverCard();
    ASSERT_TRUE(CheckDriverCard(list));
    EXPECT_EQ(report, Lines({"F_C108_ER", "F_C100_ER", "F_0501_EC", "F_0520_EC", "F_0502_EC"}));
    EXPECT_FALSE(efs.FindByFID(0x0501)->SignatureOk);
    int count = -1;
    EXPECT_EQ(GetEtatSignature(report, count), esErreurInconnu);
    // Two ER certificate lines and three EC lines are counted together.
    EXPECT_EQ(count, 5);
}

TEST_F(IntegriteSignatureTest, DamagedCAOfASecondFileStillLeavesTheCardCertificateOk) {
    TCertificat1BList list = MakeList();
    AddDriverCard();
    ASSERT_TRUE(CheckDriverCard(list));
    // EFs and report are emptied but the list stays: the first run has put the chain's
    // certificates in it, and the second run is meant to meet them there. Without the clears, old
    // EFs and lines would mix with the new ones.
    efs.Clear();
    report.clear();
    TBytes damaged = Chain().CACertificate();
    damaged[20] ^= 0x01;
    AddDriverCard(damaged, Chain().CardCertificate());
    ASSERT_TRUE(CheckDriverCard(list));
    EXPECT_EQ(report, Lines({"F_C108_ER", "F_C100_OC", "F_0501_EC", "F_0520_EC", "F_0502_EC"}));
}

TEST_F(IntegriteSignatureTest, MissingCertificateEFEndsTheCheckWithoutLines) {
    for (std::uint16_t missing : {0xC108, 0xC100}) {
        TCertificat1BList list = MakeList();
        efs.Clear();
        // A marker that must come back unchanged, so that a missing certificate leaves no
        // half-written report. The list is new in each round, as certificates kept from the first
        // round would blur the second.
        report = "kept";
        Add(0x0002, false);
        if (missing != 0xC100) Add(0xC100, Chain().CardCertificate(), false);
        if (missing != 0xC108) Add(0xC108, Chain().CACertificate(), false);
        Add(0x0501);
        EXPECT_FALSE(CheckDriverCard(list)) << missing;
        EXPECT_EQ(report, "kept");
    }
}

TEST_F(IntegriteSignatureTest, UnknownCardTypeEndsAfterTheCertificateLines) {
    TCertificat1BList list = MakeList();
    AddDriverCard();
    // A null identification returns false after the certificate lines, whereas an unknown type
    // number, 0 or 9 in the next test, returns true with the same two lines.
    EXPECT_FALSE(CheckIntegriteCardSignatures(efs, nullptr, report, list));
    EXPECT_EQ(report, Lines({"F_C108_OC", "F_C100_OC"}));
}

TEST_F(IntegriteSignatureTest, CardTypeChoosesTheCheckedEFs) {
    const std::uint16_t all[] = {0x0002, 0x0005, 0x0501, 0x0502, 0x0503, 0x0504, 0x0505, 0x0506,
                                 0x0507, 0x0508, 0x0509, 0x050A, 0x050B, 0x050C, 0x050D, 0x050E,
                                 0x0520, 0x0521, 0x0522};
    const struct {
        std::uint8_t cardType;
        std::string lines;
    } cases[] = {
        // The signed card download record of a driver card is checked too.
        {1, Lines({"F_0501_CT", "F_0502_CT", "F_0503_CT", "F_0504_CT", "F_0505_CT", "F_0506_CT",
                   "F_0508_CT", "F_050E_CT", "F_0520_CT", "F_0521_CT", "F_0522_CT"})},
        {2, Lines({"F_0501_CT", "F_0502_CT", "F_0503_CT", "F_0504_CT", "F_0505_CT", "F_0506_CT",
                   "F_0508_CT", "F_0520_CT", "F_0522_CT"})},
        {3, Lines({"F_0501_CT", "F_050C_CT"})},
        {4, Lines({"F_0501_CT", "F_050D_CT"})},
        {0, ""},
        {9, ""},
    };
    TCertificat1BList list = MakeList();
    Add(0xC100, Chain().CardCertificate(), false);
    Add(0xC108, Chain().CACertificate(), false);
    // All are signed, so an absent line means that the card type leaves the EF out. 0x0002,
    // 0x0005, 0x0507, 0x0509, 0x050A and 0x050B get a line for none of the types.
    for (std::uint16_t fid : all) Add(fid);
    for (const auto& c : cases) {
        report.clear();
        application.typeOfTachographCardId = c.cardType;
        ASSERT_TRUE(CheckIntegriteCardSignatures(efs, &application, report, list));
        EXPECT_EQ(report, Lines({"F_C108_OC", "F_C100_OC"}) + c.lines) << int(c.cardType);
    }
}

TEST_F(IntegriteSignatureTest, EFMetTwiceIsCheckedTwice) {
    TCertificat1BList list = MakeList();
    AddDriverCard();
    // The second 0x0501 is unsigned and gets NS while the first keeps its CT, so the check walks
    // the list and does not stop at the first EF with a FID.
    Add(0x0501, false);
    ASSERT_TRUE(CheckDriverCard(list));
    EXPECT_EQ(report, Lines({"F_C108_OC", "F_C100_OC", "F_0501_CT", "F_0520_CT", "F_0502_CT",
                             "F_0501_NS"}));
}

TEST_F(IntegriteSignatureTest, VUReportIsCompacted) {
    TCertificat1BList list = MakeList();
    report = Lines({"F_C108_OC"});  // lines of a card check made before stay first
    Add(0x7700, Chain().CACertificate(), false);
    Add(0x7800, Chain().VUCertificate(), false);
    const auto addBlock = [&](std::uint16_t tag, std::size_t size) {
        TBytes data(size, static_cast<std::uint8_t>(tag));
        TBytes signature = Chain().SignWithVU(data);
        // Added with sign false because Add would use the card key; the VU signature is made
        // above, while data still holds its bytes.
        TEFFile& block = Add(tag, std::move(data), false);
        block.Signature = std::move(signature);
        block.HasSignature = true;
        return &block;
    };
    addBlock(0x7601, 300);
    for (int day = 0; day < 30; ++day) addBlock(0x7602, 100 + day);
    addBlock(0x7602, 77)->Data[0] ^= 0x01;
    addBlock(0x7603, 50);
    addBlock(0x7605, 136);

    ASSERT_TRUE(CheckIntegriteVUSignatures(efs, report, list));
    // The 0x7602 day lines are replaced by one line per result with a four-digit count, placed
    // last: 30 good days give CT0030 and the changed one ER0001. The other blocks keep their own
    // lines in list order.
    EXPECT_EQ(report, Lines({"F_C108_OC", "F_7700_OC", "F_7800_OC", "F_7601_CT", "F_7603_CT",
                             "F_7605_CT", "F_7602_CT0030", "F_7602_ER0001"}));
}

TEST_F(IntegriteSignatureTest, SignatureMadeWithAnotherKeyIsWrong) {
    TCertificat1BList list = MakeList();
    AddDriverCard();
    TEFFile& ef = Add(0x0503);
    ef.Signature = Chain().SignWithVU(ef.Data);
    ASSERT_TRUE(CheckDriverCard(list));
    EXPECT_NE(report.find("F_0503_ER\r\n"), std::string::npos);
    // The list has the card's key only because the check above read the certificates; MakeList
    // supplies just the root keys.
    EXPECT_TRUE(CheckIntegriteEFSignature(*efs.FindByFID(0x0501),
                                          *list.FindByKeyID(testing::KeyIDHex(
                                              TTestCertificateChain::kCardKeyID))));
}

}  // namespace
}  // namespace karvelon::test_zemIntegriteSignature
