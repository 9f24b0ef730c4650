// The integrity object with its signature check on, over files written by the test writer and
// signed in the RSA test chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "tacho/download/testing/TestCertificates.h"
#include "tacho/download/tests/zemLecture1BTestSupport.h"
#include "tacho/download/zemEtatSignature.h"
#include "tacho/download/zemIntegrite1B.h"
#include "tacho/model/zemDates.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_zemIntegrite1BSignature {
namespace {

using decodetest::Lines;
using testing::ByteVector;
using testing::CardKind;
using testing::TTestCertificateChain;

const TDateTime kVuDownload = EncodeDateTime(2006, 12, 1, 10, 15, 30);

const TTestCertificateChain& Chain() { return TTestCertificateChain::Get(); }

std::string Line(std::uint16_t fid, const char* status) { return SignatureStatusLine(fid, status); }

// EFs checked on a driver card.
const std::set<std::uint16_t> kDriverChecked = {0x0501, 0x0502, 0x0503, 0x0504, 0x0505,
                                                0x0506, 0x0508, 0x0520, 0x0521, 0x0522};

class Integrite1BSignature : public ::testing::Test {
protected:
    Integrite1BSignature() {
        GetDateSettings() = DateSettings{};
        // Has to precede Parse: a chain that ends in any root but the installed one gives
        // certificate errors instead of CT lines.
        Chain().InstallAsTestRoot();
    }

    static testing::CardFileContent SignedContent(CardKind kind) {
        return decodetest::SignedCardContent(kind);
    }
    static testing::CardFileBuilder SignedCard(CardKind kind = CardKind::Driver) {
        return testing::MakeCardFile(SignedContent(kind));
    }

    // The reference returned is good until the next Parse, which replaces the object. The argument
    // is moved into bytes_ first because the object is built over that member, not over the
    // argument.
    const TIntegrite1B& Parse(ByteVector bytes, bool check = true) {
        bytes_ = std::move(bytes);
        integrite_ = std::make_unique<TIntegrite1B>("C_20061201_1530_DUPONT_1000000123456700.DDD",
                                                    bytes_, check);
        return *integrite_;
    }

    // The certificate lines, then one line per checked data record of the file, in file order.
    static std::string ExpectedCardReport(testing::CardFileBuilder& builder,
                                          const std::set<std::uint16_t>& checked,
                                          const char* status) {
        // Fixed at OC, so a test whose chain fails builds its own expectation. The builder is read
        // as it stands now: records signed or erased after this call are not reflected.
        std::string report = Lines({"F_C108_OC", "F_C100_OC"});
        // A signature record carries the tag of its data record with an appendix other than 0;
        // without the appendix test a signed 0x0501 would be listed twice.
        for (const auto& record : builder.Records())
            if (record.appendix == 0 && checked.count(record.tag) > 0)
                report += Line(record.tag, status);
        return report;
    }

    // Members are built before the constructor body runs, so both guards exist before it resets
    // the date settings and installs the root, and they live as long as the test.
    DateSettingsGuard guard_;
    testing::CertificateStateGuard certificates_;
    ByteVector bytes_;
    std::unique_ptr<TIntegrite1B> integrite_;
};

TEST_F(Integrite1BSignature, TestChainDriverCardGivesCTLines) {
    auto builder = SignedCard();
    // Without it the exact comparison below would also pass on a file that had no 0x0507, and
    // would prove nothing about that record.
    ASSERT_NE(builder.FindEF(0x0507), nullptr);  // signed in the file, never checked
    const TIntegrite1B& i = Parse(builder.Build());
    EXPECT_EQ(i.EtatStructureFichier(), esfOk);
    EXPECT_EQ(i.TypeProprietaire(), tpConducteur);
    EXPECT_EQ(i.SignatureTXT(), ExpectedCardReport(builder, kDriverChecked, kSignatureTest));
    EXPECT_TRUE(IsSignatureTXTWellFormed(i.SignatureTXT()));
    int count = -1;
    EXPECT_EQ(GetEtatSignature(i.SignatureTXT(), count), esCleTestOk);
    EXPECT_EQ(count, 0);
}

// Mended: the driver card's download record is checked when the download carries its signature.
TEST_F(Integrite1BSignature, SignedCardDownloadRecordIsChecked) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        auto builder = SignedCard();
        decodetest::SignCardDownload(builder);
        std::set<std::uint16_t> checked = kDriverChecked;
        checked.insert(0x050E);
        // Taken before the change, so just the line of 0x050E has to be swapped. It is swapped in
        // place to keep file order, and the other lines must stay CT although one record fails.
        std::string expected = ExpectedCardReport(builder, checked, kSignatureTest);
        if (changed) {
            builder.FindEF(0x050E)->bytes.back() ^= 0x01;
            const std::string line = Line(0x050E, kSignatureTest);
            expected.replace(expected.find(line), line.size(), Line(0x050E, kSignatureErreur));
        }
        EXPECT_EQ(Parse(builder.Build()).SignatureTXT(), expected);
    }
}

// The workshop list is the driver list without 0x0521. Control and company cards add a single EF
// to 0x0501, and their identification record 0x0520 gives no line. The exact comparison fails on a
// surplus line as well as on a missing one.
TEST_F(Integrite1BSignature, CardKindsCheckTheirOwnEFs) {
    const struct {
        CardKind kind;
        std::set<std::uint16_t> checked;
        TTypeProprietaire owner;
    } cases[] = {
        {CardKind::Workshop,
         {0x0501, 0x0502, 0x0503, 0x0504, 0x0505, 0x0506, 0x0508, 0x0520, 0x0522},
         tpConducteur},
        {CardKind::Control, {0x0501, 0x050C}, tpConducteur},
        {CardKind::Company, {0x0501, 0x050D}, tpEntreprise},
    };
    for (const auto& c : cases) {
        auto builder = SignedCard(c.kind);
        const TIntegrite1B& i = Parse(builder.Build());
        EXPECT_EQ(i.EtatStructureFichier(), esfOk);
        EXPECT_EQ(i.TypeProprietaire(), c.owner);
        EXPECT_EQ(i.SignatureTXT(), ExpectedCardReport(builder, c.checked, kSignatureTest))
            << static_cast<int>(c.kind);
    }
}

TEST_F(Integrite1BSignature, TamperedEFGivesER) {
    auto builder = SignedCard();
    // The builder already holds the signature made over the original bytes, so one flipped bit
    // breaks it, while 0x0501 keeps its own and stays CT. The count then goes from 0, as for an
    // untouched card, to 1.
    builder.FindEF(0x0502)->bytes[10] ^= 0x01;
    const TIntegrite1B& i = Parse(builder.Build());
    const std::string& report = i.SignatureTXT();
    EXPECT_NE(report.find(Line(0x0502, kSignatureErreur)), std::string::npos) << report;
    EXPECT_NE(report.find(Line(0x0501, kSignatureTest)), std::string::npos);
    int count = -1;
    EXPECT_EQ(GetEtatSignature(report, count), esCleTestErreur);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(i.EtatStructureFichier(), esfOk);  // a wrong signature is no structure failure
}

TEST_F(Integrite1BSignature, MissingSignatureRecordGivesNS) {
    auto builder = SignedCard();
    auto& records = builder.Records();
    // Takes out the signature record alone. The data record with appendix 0 stays, so 0x0503 keeps
    // its line and reports NS instead of vanishing from the report.
    std::erase_if(records, [](const auto& r) { return r.tag == 0x0503 && r.appendix != 0; });
    std::string expected = ExpectedCardReport(builder, kDriverChecked, kSignatureTest);
    const std::string signedLine = Line(0x0503, kSignatureTest);
    ASSERT_NE(expected.find(signedLine), std::string::npos);
    expected.replace(expected.find(signedLine), signedLine.size(),
                     Line(0x0503, kSignatureNonSigne));
    EXPECT_EQ(Parse(builder.Build()).SignatureTXT(), expected);
}

TEST_F(Integrite1BSignature, CAOfAnUnknownRootGivesECLines) {
    // The foreign chain is consistent in itself: its root signs the CA key, the CA signs the
    // ordinary card key, and the CHR of the first certificate is the CAR of the second. The data
    // signatures still match the card key, so what fails is the root, which was not installed.
    // Each checked record must then report the certificate error and not ER.
    const auto foreignRoot = testing::TTestRSAKey::Generate();
    const auto foreignCA = testing::TTestRSAKey::Generate();
    const testing::TKeyID rootId = {0xFD, 0x58, 0x58, 0x58, 0x00, 0xFF, 0xFF, 0x01};
    const testing::TKeyID caId = {0x11, 0x58, 0x58, 0x58, 0x07, 0xFF, 0xFF, 0x01};
    testing::CardFileContent contenu = SignedContent(CardKind::Driver);
    contenu.caCertificate =
        testing::MakeCertificate(foreignRoot, {.CAR = rootId, .CHR = caId}, foreignCA);
    contenu.cardCertificate = testing::MakeCertificate(
        foreignCA, {.CAR = caId, .EquipmentType = 1, .CHR = TTestCertificateChain::kCardKeyID},
        Chain().Card());
    auto builder = testing::MakeCardFile(contenu);

    const TIntegrite1B& i = Parse(builder.Build());
    std::string expected = Lines({"F_C108_ER", "F_C100_ER"});
    for (const auto& record : builder.Records())
        if (record.appendix == 0 && kDriverChecked.count(record.tag) > 0)
            expected += Line(record.tag, kSignatureErreurCertificat);
    EXPECT_EQ(i.SignatureTXT(), expected);
    EXPECT_EQ(i.EtatStructureFichier(), esfOk);
    EXPECT_EQ(i.TypeProprietaire(), tpConducteur);
}

// A missing certificate leaves the owner unknown and the report empty, whereas one that is present
// but fails gives ER lines and keeps the owner.
TEST_F(Integrite1BSignature, MissingCertificateEFIsAStructureError) {
    for (std::uint16_t missing : {0xC108, 0xC100}) {
        auto builder = SignedCard();
        builder.Remove(missing);
        const TIntegrite1B& i = Parse(builder.Build());
        EXPECT_EQ(i.EtatStructureFichier(), esfError);
        EXPECT_EQ(i.TypeProprietaire(), tpInconnu);
        EXPECT_TRUE(i.SignatureTXT().empty());
        // An unset date reads 1 January 1970, so this bound shows that the download date was
        // filled in despite the error.
        EXPECT_GT(i.DownloadDate(), EncodeDate(1970, 1, 2));
    }
}

TEST_F(Integrite1BSignature, NoApplicationIdentificationEndsAfterTheCertificateLines) {
    auto builder = SignedCard(CardKind::Control);  // identification needs 0x0501; 0x050C not
    // 0x0520 goes too, because an identification record met without 0x0501 ends the walk by
    // itself. This way the certificates are still reported before the missing 0x0501 takes effect.
    builder.Remove(0x0501).Remove(0x0520);
    const TIntegrite1B& i = Parse(builder.Build());
    EXPECT_EQ(i.EtatStructureFichier(), esfError);
    EXPECT_EQ(i.SignatureTXT(), Lines({"F_C108_OC", "F_C100_OC"}));
}

TEST_F(Integrite1BSignature, CheckOffLeavesTheReportEmpty) {
    // The same signed card gives CT lines with the check on, so the empty report comes from the
    // flag alone.
    const TIntegrite1B& i = Parse(SignedCard().Build(), false);
    EXPECT_TRUE(i.SignatureTXT().empty());
    int count = -1;
    EXPECT_EQ(GetEtatSignature(i.SignatureTXT(), count), esInconnu);
}

class Integrite1BVuSignature : public Integrite1BSignature {
protected:
    // Repeats the first day of the prepared content under new dates, oldest first. With days = 3
    // and a download on 1 December 2006 they are 28, 29 and 30 November; floor drops the 10:15:30,
    // so they fall on midnight.
    static testing::VuTransferContent SignedVu(int days) {
        testing::VuTransferContent contenu = decodetest::SignedVuContent(kVuDownload);
        const testing::VuActivityDay model = contenu.days.front();
        contenu.days.clear();
        for (int back = days; back >= 1; --back) {
            testing::VuActivityDay day = model;
            day.date = std::floor(kVuDownload) - back;
            contenu.days.push_back(day);
        }
        contenu.speed = std::vector<testing::VuSpeedBlock>(2);
        return contenu;
    }
};

// Days are not listed singly: they share one line per status, ending in a four-digit count. That
// line comes last, although the days stand right after the overview in the file.
TEST_F(Integrite1BVuSignature, ThirtyDaysSignedInTheTestChain) {
    const TIntegrite1B& i = Parse(testing::MakeVuTransfer(SignedVu(30)).Build());
    EXPECT_EQ(i.EtatStructureFichier(), esfOk);
    EXPECT_EQ(i.EtatDonnees(), edOk);
    EXPECT_EQ(i.TypeProprietaire(), tpVehicule);
    EXPECT_EQ(i.SignatureTXT(), Lines({"F_7700_OC", "F_7800_OC", "F_7601_CT", "F_7603_CT",
                                       "F_7604_CT", "F_7605_CT", "F_7602_CT0030"}));
    int count = -1;
    EXPECT_EQ(GetEtatSignature(i.SignatureTXT(), count), esCleTestOk);
}

TEST_F(Integrite1BVuSignature, TamperedDayAndUnsignedBlock) {
    auto builder = testing::MakeVuTransfer(SignedVu(3));
    auto& blocks = builder.Blocks();
    const auto day = std::find_if(blocks.begin(), blocks.end(),
                                  [](const auto& b) { return b.tag == 0x7602; });
    ASSERT_NE(day, blocks.end());
    // Spoils one day out of three, so the days split into CT0002 and ER0001, each on its own line.
    day->data[1] ^= 0x01;
    const auto technical = std::find_if(blocks.begin(), blocks.end(),
                                        [](const auto& b) { return b.tag == 0x7605; });
    // The field keeps 128 bytes but holds zeros. In a transfer this gives ER, whereas a card
    // record whose signature record is absent gives NS.
    technical->signature.assign(128, 0x00);
    const TIntegrite1B& i = Parse(builder.Build());
    EXPECT_EQ(i.SignatureTXT(), Lines({"F_7700_OC", "F_7800_OC", "F_7601_CT", "F_7603_CT",
                                       "F_7604_CT", "F_7605_ER", "F_7602_CT0002",
                                       "F_7602_ER0001"}));
}

TEST_F(Integrite1BVuSignature, IncompleteTransferIsNotChecked) {
    testing::VuTransferContent contenu = SignedVu(2);
    // One needed block less is a data error, and then even the blocks with intact signatures get
    // no line.
    contenu.eventsFaults.reset();
    const TIntegrite1B& i = Parse(testing::MakeVuTransfer(contenu).Build());
    EXPECT_EQ(i.EtatDonnees(), edError);
    EXPECT_TRUE(i.SignatureTXT().empty());
}

TEST_F(Integrite1BVuSignature, CardDownloadCarriedInATransferGetsTheCardReport) {
    auto card = SignedCard();
    testing::VuTransferBuilder builder;
    // With no vehicle block beyond the overview, the card data decide the result, so the
    // expectation comes from the card builder and holds no vehicle lines.
    builder.Add(testing::MakeVuTransfer(SignedVu(1)).Blocks().front());  // the overview
    builder.AddCardDownload(card.Build());
    const TIntegrite1B& i = Parse(builder.Build());
    EXPECT_EQ(i.TypeProprietaire(), tpConducteur);
    EXPECT_EQ(i.SignatureTXT(), ExpectedCardReport(card, kDriverChecked, kSignatureTest));
}

}  // namespace
}  // namespace karvelon::test_zemIntegrite1BSignature
