/*
 * Tests how a dated comment is put in front of a driver's stored modification comments. Each case
 * gives the stored text, the new comment and the decoded whole that should result; one body runs
 * them all with a fixed date, user and format, then checks the text both decoded and encoded.
 */
#include <gtest/gtest.h>

#include <string>

#include "forms/driver/core/uReglesGraphiques.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon {
namespace {

struct CasCommentaire {
    const char* Nom;
    std::string Precedent;  // stored, base64 (or not)
    std::string Commentaire;
    std::string Attendu;    // decoded
};

// Sets the date and time fields explicitly, so that the expected header does not follow the
// current settings of the machine running the test.
TZemFormatSettings Format() {
    TZemFormatSettings format = CurrentZemFormatSettings();
    format.ShortDateFormat = "dd/mm/yyyy";
    format.LongTimeFormat = "hh:nn:ss";
    format.DateSeparator = "/";
    format.TimeSeparator = ":";
    return format;
}

class CommentaireTest : public ::testing::TestWithParam<CasCommentaire> {};

TEST_P(CommentaireTest, TheNewDatedBlockComesFirstAndTheWholeDecodesBack) {
    const CasCommentaire& cas = GetParam();
    const std::string texte = AjouteCommentaireModifications(cas.Precedent, EncodeDateTime(2026, 12, 17, 9, 5, 7), "agent 12",
                                                             cas.Commentaire, Format());
    EXPECT_EQ(DecodeCommentaires(texte), cas.Attendu);
    // Stricter than decoding: the block and the older text must be encoded together as one piece.
    // Two encoded pieces simply joined would differ.
    EXPECT_EQ(texte, EncodeBase64(cas.Attendu));
}

// The header every case expects: 9, 5 and 7 are padded to two digits, and the line ends with CR
// LF.
const std::string kBloc = "17/12/2026 09:05:07 - agent 12 :\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cas, CommentaireTest,
    ::testing::Values(CasCommentaire{"SansPrecedent", "", "Pause oubliée", kBloc + "Pause oubliée\r\n\r\n"},
                      CasCommentaire{"AvecPrecedent", EncodeBase64(std::string("01/12/2026 08:00:00 - x :\r\nAvant\r\n\r\n")),
                                     "Après", kBloc + "Après\r\n\r\n01/12/2026 08:00:00 - x :\r\nAvant\r\n\r\n"},
                      // A dialog closed without validation: an empty comment, still dated.
                      CasCommentaire{"DialogueNonValide", EncodeBase64(std::string("Avant")), "", kBloc + "\r\n\r\nAvant"},
                      // An older MIME text broken into lines decodes all the same.
                      CasCommentaire{"MimeEnLignes", "QXZh\r\nbnQ=", "", kBloc + "\r\n\r\nAvant"},
                      // A stored text that is no base64 is kept, not lost.
                      CasCommentaire{"PasDuBase64", "texte brut!", "C", kBloc + "C\r\n\r\ntexte brut!"}),
    [](const ::testing::TestParamInfo<CasCommentaire>& info) { return std::string(info.param.Nom); });

}  // namespace
}  // namespace karvelon
