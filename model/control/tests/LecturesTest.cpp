// Stored readings and the older form of activity modifications.
#include <gtest/gtest.h>

#include <sstream>

#include "model/control/tests/ControleFixture.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemCopyLectureProps.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::controltest {
namespace {

// Covers what a stored reading derives from its dates, source type and signature, then the copying
// of a decoded card into one, and the integer value of an older activity modification. The shared
// reading runs from 1 March 08:00 to 3 March 18:00, and tests change only what they need. Dates
// are stored in UTC, and their local forms follow the global date settings.
class LectureTest : public ControleTest {
protected:
    LectureTest() : lecture(space.Create<TLecture>()) {
        lecture.SetactivityStartDate(EncodeDateTime(2009, 3, 1, 8, 0, 0));
        lecture.SetactivityEndDate(EncodeDateTime(2009, 3, 3, 18, 0, 0));
    }
    TLecture& lecture;
};

TEST_F(LectureTest, DaysOfActivitiesRounded) {
    // The span is 2 days 10 hours, about 2.42; one is added for the first day and 3.42 rounds to
    // 3.
    EXPECT_EQ(lecture.GetactivityDays(), 3);
    lecture.SetactivityEndDate(EncodeDateTime(2009, 3, 3, 20, 0, 0));  // 2.5 + 1 rounds to even
    EXPECT_EQ(lecture.GetactivityDays(), 4);
    lecture.SetactivityEndDate(EncodeDateTime(2009, 3, 1, 8, 0, 0));
    // A reading that ends when it starts still counts as one day.
    EXPECT_EQ(lecture.GetactivityDays(), 1);
}

TEST_F(LectureTest, LocalDatesAndDefaultText) {
    // Local time is still off here, so the text shows the stored hours; below, the same text moves
    // by one hour with the settings.
    EXPECT_EQ(lecture.GetChaineDefaut(), "Activités du 01/03/2009 08:00:00 au 03/03/2009 18:00:00");
    GetDateSettings().EnableLocalTime = true;
    GetDateSettings().OffsetHours = 1;
    EXPECT_EQ(lecture.GetactivityStartDateLocal(), EncodeDateTime(2009, 3, 1, 9, 0, 0));
    EXPECT_EQ(lecture.GetactivityEndDateLocal(), EncodeDateTime(2009, 3, 3, 19, 0, 0));
    EXPECT_EQ(lecture.AsString(), "Activités du 01/03/2009 09:00:00 au 03/03/2009 19:00:00");
}

TEST_F(LectureTest, LabelOfTheSourceType) {
    struct Case {
        const char* Code;
        const char* Libelle;
    };
    const Case cases[] = {{"C_", "Lecture de carte"},
                          {"TT", "Lecture du Tachygraphe : Vidage"},
                          {"4S", "Lecture Lumo 7 - Semi-Automatique"},
                          {"DI", "Image disque"},
                          {"EC", "???"},
                          {"", "???"}};
    for (const Case& c : cases) {
        lecture.SetSourceType(c.Code);
        EXPECT_EQ(lecture.GetTypeTXT(), c.Libelle) << c.Code;
    }
    struct Textes : IControleTextes {
        std::string GetLibelleTypeSourceLocalise(std::string_view code) const override {
            return "Source " + std::string(code);
        }
    } textes;
    SetControleTextes(&textes);
    // The installed texts are not a member of the reading, so the change of this one is what tells
    // the label to be worked out again.
    lecture.SetLanguageChanged(lecture.GetLanguageChanged() + 1);
    // The loop left the source code empty, so nothing follows the prefix.
    EXPECT_EQ(lecture.GetTypeTXT(), "Source ");
}

TEST_F(LectureTest, SignatureLineEndsMadeCarriageReturnLineFeed) {
    struct Case {
        const char* Signature;
        const char* Calc;
    };
    // A lone line feed gains a carriage return and an existing pair is not doubled, so "A\n\nB"
    // becomes two full pairs. A line feed in first place is left as it is, as the second row
    // shows.
    const Case cases[] = {
        {"", ""},
        {"\nA_x\nB\r\nC\n", "\nA_x\r\nB\r\nC\r\n"},
        {"A\n\nB", "A\r\n\r\nB"},
        {"\r\n", "\r\n"},
    };
    for (const Case& c : cases) {
        lecture.Setsignature(c.Signature);
        EXPECT_EQ(lecture.GetsignatureCalc(), c.Calc);
    }
}

// A decoded driver card copied into a stored reading by property name.
TEST_F(LectureTest, DecodedCardCopiedIntoTheStoredReading) {
    const std::vector<std::uint8_t> bytes =
        testing::MakeCardFile(testing::TypicalCardContent(testing::CardKind::Driver)).Build();
    std::stringstream stream(std::string(bytes.begin(), bytes.end()));
    TzemSource1bFile source;
    source.TypeSourceBinaire = tsbStream;
    // The source keeps only a pointer, so the stream has to live until FillLecture is done.
    source.BinaryStream = &stream;
    source.binaryFileName = "C_CARTE.C1B";
    TzemAnalyse analyse;
    TzemLecture decoded;
    TDateTime date = 0;
    // Fatal checks: the comparisons below would prove nothing on a reading that failed or has no
    // period.
    ASSERT_TRUE(analyse.FillLecture(source, decoded, date, 0, false));
    ASSERT_GT(decoded.GetactivityEndDate(), decoded.GetactivityStartDate());

    // Turned on between decoding and copying, so a copy that shifted the UTC dates to local time
    // would show up below.
    GetDateSettings().EnableLocalTime = true;
    GetDateSettings().EnableSummerTime = true;
    GetDateSettings().OffsetHours = 1;
    TLecture& stored = space.Create<TLecture>();
    CopyLecturePropsToBold(decoded, stored);
    EXPECT_EQ(stored.GetSourceType(), "C_");
    EXPECT_EQ(stored.GetactivityStartDate(), decoded.GetactivityStartDate());
    EXPECT_EQ(stored.GetactivityEndDate(), decoded.GetactivityEndDate());
    EXPECT_EQ(stored.GetactivityStartDateLocal(), DateGMTToLocal(decoded.GetactivityStartDate()));
    EXPECT_EQ(stored.GetactivityEndDateLocal(), DateGMTToLocal(decoded.GetactivityEndDate()));
    // Makes sure the settings do shift the dates; with no shift, the two local comparisons above
    // could pass without any conversion.
    EXPECT_NE(stored.GetactivityStartDateLocal(), stored.GetactivityStartDate());
    EXPECT_EQ(stored.Getsignature(), "");  // the reading's report is another property
}

// ---- older modifications ----

TEST_F(ControleTest, IntegerValueOfAModification) {
    struct Case {
        const char* Valeur;
        std::int32_t Entier;
    };
    // Leading blanks, leading zeros and one sign are accepted. A trailing blank, a decimal point
    // or a second sign makes the whole value 0, and so does 99999999999, which exceeds 32 bits and
    // is not capped. A result of 0 therefore does not tell a real zero from an unreadable value.
    const Case cases[] = {{"0000000042", 42}, {"-7", -7}, {"+7", 7},         {"  12", 12},
                          {"12 ", 0},         {"abc", 0}, {"", 0},           {"4.5", 0},
                          {"+-3", 0},         {"-", 0},   {"99999999999", 0}};
    TModifActivite& modif = space.Create<TModifActivite>();
    for (const Case& c : cases) {
        modif.SetValueString(c.Valeur);
        EXPECT_EQ(modif.GetValueInteger(), c.Entier) << c.Valeur;
    }
}

}  // namespace
}  // namespace karvelon::controltest
