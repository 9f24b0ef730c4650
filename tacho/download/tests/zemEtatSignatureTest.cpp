/*
 * Checks how signature reports, made of one short coded line per certificate or data block, are
 * summarised, compacted and validated. GetEtatSignature turns a report into one state and a count,
 * and its cases come from a table that runs as separate named tests. CompactVUSignatureText
 * replaces repeated day lines by count lines, a form that the summary and the format check must
 * accept as well. The last test covers the functions that write single lines.
 */
#include "tacho/download/zemEtatSignature.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tacho/download/tests/zemLecture1BTestSupport.h"

namespace karvelon::test_zemEtatSignature {
namespace {

using decodetest::Lines;

struct EtatCase {
    // Becomes the last part of the test name, so it must be unique and made of letters and digits.
    const char* name;
    std::string report;
    TEtatSignature etat;
    int count;

    // GoogleTest finds this function by its argument type and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const EtatCase& c, std::ostream* os) { *os << c.name; }
};

class GetEtatSignatureCases : public ::testing::TestWithParam<EtatCase> {};

TEST_P(GetEtatSignatureCases, SummarisesTheReport) {
    const EtatCase& c = GetParam();
    // Starts at -1, the value that the empty report is expected to leave.
    int count = -1;
    EXPECT_EQ(GetEtatSignature(c.report, count), c.etat);
    EXPECT_EQ(count, c.count);
}

// The count depends on the state. TestChainWithErrors has one ER and one NS line but counts 1,
// since unsigned lines count only when nothing was signed or failed. CertificatesMissing counts
// both failed certificate lines and the EC line, giving 3. A compacted ER0002 counts as one line,
// not two.
INSTANTIATE_TEST_SUITE_P(
    Reports, GetEtatSignatureCases,
    ::testing::Values(
        EtatCase{"Empty", "", esInconnu, -1},
        EtatCase{"EuropeanOk", Lines({"F_C108_OC", "F_C100_OC", "F_0501_CE", "F_0520_CE"}),
                 esCleEuropeenneOk, 0},
        EtatCase{"TestOk", Lines({"F_C108_OC", "F_C100_OC", "F_0501_CT"}), esCleTestOk, 0},
        EtatCase{"EuropeanOneError", Lines({"F_C108_OC", "F_C100_OC", "F_0501_CE", "F_0520_ER"}),
                 esCleEuropeenneErreur, 1},
        EtatCase{"TestAndEuropeanMixed",
                 Lines({"F_C108_OC", "F_C100_OC", "F_0501_CT", "F_0520_CE"}), esErreurInconnu, 0},
        EtatCase{"TwoUnsigned", Lines({"F_C108_OC", "F_C100_OC", "F_0501_NS", "F_0520_NS"}),
                 esNonSigne, 2},
        EtatCase{"OnlyUnsignedLines", Lines({"F_0501_NS", "F_0520_NS", "F_0502_NS"}), esNonSigne,
                 3},
        EtatCase{"CertificatesMissing", Lines({"F_C108_ER", "F_C100_ER", "F_0501_EC"}),
                 esErreurInconnu, 3},
        EtatCase{"TestChainWithErrors",
                 Lines({"F_C108_OC", "F_C100_OC", "F_0501_CT", "F_0502_ER", "F_0503_NS"}),
                 esCleTestErreur, 1},
        EtatCase{"CompactedCountLineCountsOnce",
                 Lines({"F_7700_OC", "F_7800_OC", "F_7601_CT", "F_7602_CT0030", "F_7602_ER0002"}),
                 esCleTestErreur, 1},
        EtatCase{"NoStatusLines", Lines({"F_C108_OC", "F_C100_OC"}), esErreurInconnu, 0},
        EtatCase{"LastLineWithoutTerminator", "F_C108_OC\r\nF_0501_CE", esCleEuropeenneOk, 0}),
    [](const ::testing::TestParamInfo<EtatCase>& info) { return std::string(info.param.name); });

TEST(CompactVUSignatureText, ReplacesDayLinesByCountsAfterTheOtherLines) {
    std::string report = Lines({"F_7700_OC", "F_7800_OC", "F_7601_CT"});
    // These 30 lines become CT0030 and the two NS lines become NS0002, both placed after the
    // untouched lines. The single F_7602_EC line gets no count line and is absent from the result.
    for (int day = 0; day < 30; ++day) report += "F_7602_CT\r\n";
    report += Lines({"F_7602_NS", "F_7603_CT", "F_7602_NS", "F_7602_EC", "F_7605_CT"});

    EXPECT_EQ(CompactVUSignatureText(report),
              Lines({"F_7700_OC", "F_7800_OC", "F_7601_CT", "F_7603_CT", "F_7605_CT",
                     "F_7602_CT0030", "F_7602_NS0002"}));
}

TEST(CompactVUSignatureText, KeepsCountOrderAndWidth) {
    // The input order is the reverse of the output: counts are written as CT, CE, ER, NS whatever
    // came first, padded to four digits.
    const std::string report = Lines({"F_7602_NS", "F_7602_ER", "F_7602_CE", "F_7602_CT"});
    EXPECT_EQ(CompactVUSignatureText(report),
              Lines({"F_7602_CT0001", "F_7602_CE0001", "F_7602_ER0001", "F_7602_NS0001"}));

    std::string many;
    // Four digits is a minimum width, so 10234 is written in full and not cut.
    for (int day = 0; day < 10234; ++day) many += "F_7602_CE\r\n";
    EXPECT_EQ(CompactVUSignatureText(many), "F_7602_CE10234\r\n");
}

TEST(CompactVUSignatureText, CardReportStaysAsItIs) {
    // Without F_7602 lines there is nothing to compact, and the text comes back unchanged.
    const std::string report = Lines({"F_C108_OC", "F_C100_OC", "F_0501_CE", "F_0502_NS"});
    EXPECT_EQ(CompactVUSignatureText(report), report);
    EXPECT_EQ(CompactVUSignatureText(""), "");
}

struct WellFormedCase {
    std::string report;
    bool wellFormed;
};

TEST(IsSignatureTXTWellFormed, ChecksTheSeparatorsOfEveryLine) {
    // Each line needs an underscore at positions 1 and 6, counted from 0. F_C108OC_ has its second
    // one at 8 and F_C10 ends too early. A count after the status is allowed, a missing final line
    // end too, but an empty line in the middle is not.
    const WellFormedCase cases[] = {
        {"", true},
        {Lines({"F_C108_OC", "F_0501_CE"}), true},
        {Lines({"F_7602_CT0030"}), true},
        {"F_0501_CE", true},
        {Lines({"F_C108_OC", "F-0501_CE"}), false},
        {Lines({"F_C108OC_"}), false},
        {Lines({"F_C10"}), false},
        {"F_C108_OC\r\n\r\nF_0501_CE\r\n", false},
        {"garbage", false},
    };
    for (const WellFormedCase& c : cases)
        EXPECT_EQ(IsSignatureTXTWellFormed(c.report), c.wellFormed) << c.report;
}

TEST(SignatureLines, FormatIdentifierAndStatus) {
    EXPECT_EQ(SignatureCertificateLine(0xC108, true), "F_C108_OC\r\n");
    EXPECT_EQ(SignatureCertificateLine(0x7800, false), "F_7800_ER\r\n");
    EXPECT_EQ(SignatureStatusLine(0x0501, kSignatureEuropeenne), "F_0501_CE\r\n");
    // The identifier is written as four uppercase digits, so 0x050d gives 050D with its leading
    // zero.
    EXPECT_EQ(SignatureStatusLine(0x050d, kSignatureNonSigne), "F_050D_NS\r\n");
}

}  // namespace
}  // namespace karvelon::test_zemEtatSignature
