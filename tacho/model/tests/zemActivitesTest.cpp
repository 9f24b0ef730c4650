/*
 * Checks the conversions between activity kinds, engine codes, off-scope marks and infraction
 * kinds on one side and bytes, letters, texts, colours, heights and numeric codes on the other.
 * Most tests walk a table of inputs and expected results, including values outside the
 * enumerations, which must fall back to a neutral answer. Conversions that exist in both
 * directions are also run as round trips, and the pairs that lose information are pinned down
 * explicitly. The tests hold no state in common except the installed vocabulary, which the one
 * test that replaces it puts back before it ends.
 */
#include "tacho/model/zemActivites.h"

#include <gtest/gtest.h>

#include <utility>

namespace karvelon::test_zemActivites {
namespace {

// The byte is the sum of 1 << ordinal over the members. atTravail has ordinal 3 and gives 8,
// atConduite has ordinal 1 and gives 2, so both together give 10. Reordering the enumeration would
// change the meaning of bytes written by ToByte.
TEST(ActiviteTypesSet, BitOfEachMemberIsItsOrdinal) {
    EXPECT_EQ(TActiviteTypes{atConduite}.ToByte(), 2);
    EXPECT_EQ(TActiviteTypes{atRepos}.ToByte(), 4);
    EXPECT_EQ(TActiviteTypes{atTravail}.ToByte(), 8);
    EXPECT_EQ(TActiviteTypes{atDispo}.ToByte(), 16);
    EXPECT_EQ((TActiviteTypes{atConduite, atTravail}.ToByte()), 10);
}

TEST(ActiviteTypesSet, IncludeExcludeAndOperators) {
    TActiviteTypes set;
    EXPECT_TRUE(set.Empty());
    // Include can be chained, and including atRepos a second time changes nothing: the single
    // Exclude below is enough to remove it.
    set.Include(atRepos).Include(atDispo).Include(atRepos);
    EXPECT_TRUE(set.Contains(atRepos));
    EXPECT_FALSE(set.Contains(atConduite));
    set.Exclude(atRepos);
    EXPECT_EQ(set, TActiviteTypes{atDispo});
    const TActiviteTypes work{atConduite, atTravail, atDispo};
    EXPECT_EQ((work & set), TActiviteTypes{atDispo});
    EXPECT_EQ((work - set), (TActiviteTypes{atConduite, atTravail}));
    // atRepos gives 4 and atDispo 16, hence 20, and FromByte must rebuild the same set from that
    // number.
    EXPECT_EQ((set | TActiviteTypes{atRepos}).ToByte(), 20);
    EXPECT_EQ(TActiviteTypes::FromByte(20), (TActiviteTypes{atRepos, atDispo}));
}

TEST(ActiviteTypesSet, OrdinalsBeyondABytesBitsAreNeverMembers) {
    TActiviteTypes set;
    // Ordinal 9 would need bit 9 of an 8-bit mask. Include has to ignore it rather than wrap round
    // to another member, and Contains has to deny it even when the whole byte is set.
    set.Include(static_cast<TActiviteType>(9));
    EXPECT_TRUE(set.Empty());
    EXPECT_FALSE(TActiviteTypes::FromByte(0xFF).Contains(static_cast<TActiviteType>(9)));
}

struct TypeTexts {
    TActiviteType type;
    const char* str;
    char chr;
    const char* lettre;
    TColor color;
};

TEST(ActiviteTypeConversions, TextsLettersAndColours) {
    // The last row casts 200, which is no enumerator, and expects the same answers as atMultiple.
    // Only atInconnu has a text of its own ("inconnue") while sharing the 'X', the empty letter
    // and the colour of those two.
    const TypeTexts cases[] = {
        {atInconnu, "inconnue", 'X', "", 0xFFFFFF},
        {atConduite, "conduite", 'C', "C", 0x0000FF},
        {atRepos, "repos", 'R', "R", 0x008000},
        {atTravail, "travail", 'T', "T", 0xFF0000},
        {atDispo, "dispo", 'D', "D", 0x00FFFF},
        {atMultiple, "", 'X', "", 0xFFFFFF},
        {static_cast<TActiviteType>(200), "", 'X', "", 0xFFFFFF},
    };
    for (const auto& c : cases) {
        // Adds the ordinal to the message of whichever of the four expectations fails, since the
        // loop hides which row was being checked.
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(ActiviteTypeToStr(c.type), c.str);
        EXPECT_EQ(ActiviteTypeToChar(c.type), c.chr);
        EXPECT_EQ(ActiviteTypeToLettre(c.type), c.lettre);
        EXPECT_EQ(ActiviteTypeToColor(c.type), c.color);
    }
    EXPECT_EQ(GetInfractionColor(), 0x0080FF);
}

TEST(ActiviteTypeConversions, LettreToActiviteTypeIsExactAndCaseSensitive) {
    // The whole string must be the one capital letter: a longer text, a leading space, lower case
    // or an empty string gives atInconnu. "X" does too, although ActiviteTypeToChar writes it.
    const std::pair<const char*, TActiviteType> cases[] = {
        {"C", atConduite}, {"R", atRepos},   {"T", atTravail}, {"D", atDispo},
        {"c", atInconnu},  {"", atInconnu},  {"CC", atInconnu}, {"X", atInconnu},
        {" C", atInconnu},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(LettreToActiviteType(text), expected) << '"' << text << '"';
    }
}

// TActivite and TActiviteType are not interchangeable by cast. Work is 2 in the first and 3 in the
// second, and the unknown letter is 'I' here but 'X' there, so a conversion between them has to go
// through the letter.
TEST(ActiviteConversions, EngineCodesUseTheirOwnOrderAndI) {
    const std::pair<TActivite, char> cases[] = {
        {aInconnue, 'I'}, {aConduite, 'C'}, {aTravail, 'T'}, {aDispo, 'D'},
        {aRepos, 'R'},    {aMultiple, 'I'}, {aInactif, 'I'},
    };
    for (const auto& [activite, letter] : cases) EXPECT_EQ(ActiviteToChar(activite), letter);
    // Only these four letters survive a round trip. aMultiple and aInactif are also written as
    // 'I', which reads back as aInconnue.
    for (const char c : {'C', 'T', 'D', 'R'}) EXPECT_EQ(ActiviteToChar(CharToActivite(c)), c);
    EXPECT_EQ(CharToActivite('c'), aInconnue);
    EXPECT_EQ(CharToActivite('I'), aInconnue);
    EXPECT_EQ(CharToActivite('X'), aInconnue);
    // Same letter, different ordinals in the two enumerations.
    EXPECT_EQ(static_cast<int>(CharToActivite('T')), 2);
    EXPECT_EQ(static_cast<int>(LettreToActiviteType("T")), 3);
}

TEST(ActiviteConversions, ReposHAndHorsChamps) {
    EXPECT_EQ(ReposHToChar(1), 'A');
    EXPECT_EQ(ReposHToChar(0), '-');
    EXPECT_EQ(ReposHToChar(2), '-');
    const std::pair<std::uint8_t, const char*> marks[] = {
        {kHorsChampsAucun, ""}, {kHorsChampsHC, "HC"}, {kHorsChampsFT, "FT"},
        {kHorsChampsTP, "TP"},  {kHorsChampsAFT, "AFT"}, {5, ""}, {255, ""},
    };
    for (const auto& [mark, text] : marks) EXPECT_EQ(TypeHorsChampsToStr(mark), text);
    // Marks 1 to 4 are the ones with a text, so they can be read back. Marks 5 and 255 give an
    // empty text, which reads back as 0.
    for (std::uint8_t mark = 1; mark <= 4; ++mark)
        EXPECT_EQ(StrToTypeHorsChamps(TypeHorsChampsToStr(mark)), mark);
    EXPECT_EQ(StrToTypeHorsChamps(""), 0);
    EXPECT_EQ(StrToTypeHorsChamps("hc"), 0);
    // A prefix of "AFT" is not accepted; the text has to match completely.
    EXPECT_EQ(StrToTypeHorsChamps("AF"), 0);
}

// Replaces a single text and inherits the others, so a test can tell an overridden answer from a
// built-in one.
class TestVocabulaire : public IZemVocabulaire {
public:
    std::string Lang_NonSpecifie() const override { return "(unspecified)"; }
};

TEST(NumeroToStr, NoValueMarkerGivesTheVocabularyText) {
    const IZemVocabulaire builtIn;
    EXPECT_EQ(NumeroToStr(123456, builtIn), "123456");
    EXPECT_EQ(NumeroToStr(-5, builtIn), "-5");
    // One below the marker 0xFFFFFF is still an ordinary number and is printed in decimal, as are
    // negative numbers.
    EXPECT_EQ(NumeroToStr(0xFFFFFE, builtIn), "16777214");
    EXPECT_EQ(NumeroToStr(0xFFFFFF, builtIn), "(Non spécifié)");
    EXPECT_EQ(NumeroToStr(0xFFFFFF, TestVocabulaire()), "(unspecified)");
}

TEST(NumeroToStr, UsesTheInstalledVocabulary) {
    EXPECT_EQ(NumeroToStr(16777215), "(Non spécifié)");
    const TestVocabulaire vocabulaire;
    // The vocabulary is installed by address and the object is local. It has to be uninstalled
    // before the test returns, or later calls would use a destroyed object; passing nullptr brings
    // the built-in texts back.
    SetZemVocabulaire(&vocabulaire);
    EXPECT_EQ(NumeroToStr(16777215), "(unspecified)");
    EXPECT_EQ(GetZemVocabulaire().GetSDivers(), "Divers");
    SetZemVocabulaire(nullptr);
    EXPECT_EQ(NumeroToStr(16777215), "(Non spécifié)");
}

TEST(ActiviteTypeToHauteur, HeightsByKindDurationAndForce) {
    const double minute = 1.0 / 1440.0;
    struct Case {
        TActiviteType type;
        bool force;
        double duree;
        double expected;
    };
    // Without force, only rest depends on the duration: 0.0625 below 15 minutes and 0.25 from
    // there on. With force the height is 1.0 whatever the kind or duration, even for atInconnu,
    // which is otherwise 0.
    const Case cases[] = {
        {atConduite, false, 0, 1.0},
        {atTravail, false, 0, 0.75},
        {atDispo, false, 0, 0.5},
        {atRepos, false, 14 * minute, 0.0625},
        {atRepos, false, 15 * minute, 0.25},
        {atRepos, false, 15 * minute - 0.5 * kOneMilliSecond, 0.25},  // within 1 ms counts as 15
        {atRepos, false, 15 * minute - 2 * kOneMilliSecond, 0.0625},
        {atInconnu, false, 60 * minute, 0.0},
        {atMultiple, false, 60 * minute, 0.0},
        {atInconnu, true, 0, 1.0},
        {atRepos, true, minute, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ActiviteTypeToHauteur(c.type, c.force, c.duree), c.expected)
            << static_cast<int>(c.type) << " force " << c.force << " duree " << c.duree;
    }
}

TEST(ActiviteTypeFromHauteur, BandOf16Pixels) {
    // The scan runs past both ends of the band: negative positions still count as atRepos and
    // positions beyond 16 as atConduite. The limits are 6, 10 and 14, each belonging to the next
    // kind.
    for (int y = -3; y <= 20; ++y) {
        const TActiviteType expected =
            y <= 5 ? atRepos : y <= 9 ? atDispo : y <= 13 ? atTravail : atConduite;
        EXPECT_EQ(ActiviteTypeFromHauteur(y, 16), expected) << "y " << y;
    }
}

TEST(ActiviteTypeFromHauteur, QuotientsTruncateAndLargeBandsDoNotOverflow) {
    // Band of 10: a = 3, b = 2.
    EXPECT_EQ(ActiviteTypeFromHauteur(2, 10), atRepos);
    // With a = 3 and b = 2 the limits are a = 3, a + b = 5 and a + 2b = 7, and a position equal to
    // a limit already belongs to the next kind.
    EXPECT_EQ(ActiviteTypeFromHauteur(3, 10), atDispo);
    EXPECT_EQ(ActiviteTypeFromHauteur(5, 10), atTravail);
    EXPECT_EQ(ActiviteTypeFromHauteur(7, 10), atConduite);
    // A band of height 0 has all its limits at 0, so position 0 falls through to the last kind.
    EXPECT_EQ(ActiviteTypeFromHauteur(0, 0), atConduite);
    EXPECT_EQ(ActiviteTypeFromHauteur(1000, 2000000000), atRepos);
}

TEST(InfractionCodes, EveryKindToCode) {
    // Indexed by the ordinal of the kind, so the order must follow the enumeration. Kinds 9 and 10
    // share code 10, and -1 stands for kinds without a code.
    const std::int32_t expected[kInfractionTypeCount] = {
        -1, 1,  2,  3,  4,  5,  6,  7,  8,  10, 10, 11, 12, 15, 16,
        30, 20, 21, 22, 23, 31, 32, 33, 34, 35, 24, 19, -1, 39,
    };
    for (int kind = 0; kind < kInfractionTypeCount; ++kind) {
        EXPECT_EQ(InfractionTypeToCode(static_cast<TzemInfractionType>(kind)), expected[kind])
            << "kind " << kind;
    }
    EXPECT_EQ(InfractionTypeToCode(static_cast<TzemInfractionType>(29)), -1);
}

TEST(InfractionCodes, EveryCodeToKind) {
    const std::pair<std::int32_t, TzemInfractionType> mapped[] = {
        {1, itConduiteContinue},        {2, itConduiteJournaliere1},
        {3, itConduiteJournaliere2},    {4, itConduiteQuatorzaine},
        {5, itFractionnementInsuffisant}, {6, itCoupure8hMiniJournee},
        {17, itCoupure8hMiniJournee},   {7, itReposReduit},
        {8, itPlus6JoursConsecutifs},   {10, itReposHebdomadaire1},
        {40, itReposHebdomadaire1},     {41, itReposHebdomadaire2},
        {11, itRecuperationInsuffisante}, {12, itConduiteDimanche},
        {15, itRecuperationInsuffisanteAVoir}, {16, itAmplitudeJournaliereTropImportante},
        {30, itRecuperationPrisEtAPrendre}, {20, itTempsServiceJournee},
        {21, itTempsServiceSemaine},    {22, itTempsServiceQuatorzaine},
        {23, itTempsService12Semaines}, {31, itTempsPausesOTR1},
        {36, itTempsPausesOTR1},        {32, itTempsPausesOTR2},
        {33, itConduite56H},            {34, itPlus12JoursConsecutifs},
        {35, itTempsPausesOTR2Plus},    {24, itTempsService26Semaines},
        {19, itNbReposReduit},          {39, itConduiteContinuePause},
    };
    int listed = 0;
    // Scanning a range wider than the table also proves that unlisted codes, negative ones
    // included, give itInconnu.
    for (std::int32_t code = -5; code <= 100; ++code) {
        TzemInfractionType expected = itInconnu;
        for (const auto& [c, kind] : mapped) {
            if (c == code) expected = kind;
        }
        listed += expected != itInconnu;
        EXPECT_EQ(CodeToInfractionType(code), expected) << "code " << code;
    }
    // Guards the table itself: a code entered twice or lying outside the scan would bring the
    // count below 30.
    EXPECT_EQ(listed, 30);
    EXPECT_EQ(CodeToInfractionType(0x7FFFFFFF), itInconnu);
}

// Reading accepts more codes than writing produces. 41 reads as itReposHebdomadaire2, which is
// written as 10, and 10 reads as itReposHebdomadaire1.
TEST(InfractionCodes, SecondWeeklyRestDoesNotSurviveARoundTrip) {
    EXPECT_EQ(InfractionTypeToCode(itReposHebdomadaire2), 10);
    EXPECT_EQ(CodeToInfractionType(InfractionTypeToCode(itReposHebdomadaire2)),
              itReposHebdomadaire1);
    EXPECT_EQ(CodeToInfractionType(41), itReposHebdomadaire2);
    EXPECT_EQ(InfractionTypeToCode(itTempsServiceXMois), -1);
    EXPECT_EQ(CodeToInfractionType(-1), itInconnu);
}

TEST(InfractionCodes, Familles) {
    EXPECT_EQ(InfractionTypeToFamille(itInconnu), 3);
    EXPECT_EQ(InfractionTypeToFamille(itTempsServiceXMois), 1);
    // Starts at 1 because itInconnu belongs to family 3, the same answer as for a value outside
    // the enumeration.
    for (int kind = 1; kind < kInfractionTypeCount; ++kind) {
        if (kind == itTempsServiceXMois) continue;
        EXPECT_EQ(InfractionTypeToFamille(static_cast<TzemInfractionType>(kind)), 2) << kind;
    }
    EXPECT_EQ(InfractionTypeToFamille(static_cast<TzemInfractionType>(40)), 3);
}

}  // namespace
}  // namespace karvelon::test_zemActivites
