// Stored control files as the index reads them: kind of place, obsolete elements, dates from
// names, temporary files, the listing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "model/persistence/uIndexControles.h"
#include "platform/testing/TempFolder.h"

namespace karvelon {
namespace {

TEST(IndexControlesTest, KindOfPlaceOfALine) {
    const std::pair<const char*, int> cases[] = {
        {"<lieuType><content>2</content></lieuType>", 2},
        {"  <lieuType><content>0</content></lieuType>", 0},
        {"<lieuType><content>-1</content></lieuType>", 7},    // not a digit: unchanged
        {"<lieuType><content></content></lieuType>", 7},      // '<' is not a digit
        {"<lieuType><content null=\"1\"/></lieuType>", 7},    // no content element
        {"<lieuType><content>3</content>", 7},                // no end tag
        {"</lieuType><lieuType><content>3</content>", 7},     // end tag before the start
        {"<LieuType><content>3</content></LieuType>", 7},     // case counts
        {"<lieuType><content>9</content></lieuType>", 9},
    };
    for (const auto& [line, expected] : cases) {
        // Starts at 7, a value no line holds, so an unchanged 7 shows that LitLieuType writes its
        // result only after a full match.
        int lieuType = 7;
        LitLieuType(line, lieuType);
        EXPECT_EQ(lieuType, expected) << line;
    }
}

TEST(IndexControlesTest, ObsoleteElementsOfALine) {
    // A start tag pairs only with a later end tag of the same name: rSubLecture doesn't take part
    // of rSubLectureOK, and rLecture isn't removed. The flag tells whether anything was taken out,
    // even when the line ends up empty.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"<a/><rSubLecture><content>1</content></rSubLecture><rSubLectureOK><content>2</content></rSubLectureOK><b/>",
         "<a/><b/>", true},
        {"<rSubLectureAValider>x</rSubLectureAValider><rSubLectureAValider>x</rSubLectureAValider>", "", true},
        {"<rSubLecture>x</rSubLecture>y<rSubLecture>z</rSubLecture>", "y", true},
        {"<SubLecture>1</SubLecture><lieuType><content>1</content></lieuType>",
         "<lieuType><content>1</content></lieuType>", true},
        {"<rSubLecture><content>1</content>", "<rSubLecture><content>1</content>", false},  // spans lines
        {"</rSubLecture><rSubLecture>", "</rSubLecture><rSubLecture>", false},
        {"<rLecture><content>Lecture.3</content></rLecture>", "<rLecture><content>Lecture.3</content></rLecture>",
         false},
    };
    for (const auto& [line, expected, removed] : cases) {
        std::string text = line;
        EXPECT_EQ(RetireElementsObsoletes(text), removed) << line;
        EXPECT_EQ(text, expected) << line;
    }
}

TEST(IndexControlesTest, PrepareReadsTheKindAndRewritesOnlyWhenItRemovedSomething) {
    testing::TempFolder temp;
    // Uses bare line feeds, which a rewrite would turn into CR LF, so identical bytes afterwards
    // show that the file wasn't rewritten.
    const std::string clean =
        "<?xml version=\"1.0\"?>\n<object class=\"Controle\" id=\"1\">\n<lieuType><content>1</content></lieuType>\n"
        "<lieuType><content>2</content></lieuType>\n</object>\n";
    const std::string file = temp.WriteFile("clean.XML", clean);
    EXPECT_EQ(PrepareControleXMLFile(file), 2);  // the last one counts
    EXPECT_EQ(temp.ReadFile("clean.XML"), clean);

    // Every line is cleaned, not only the first that held an element; the kind is read on the way.
    const std::string old = "<object>\r\n<rSubLecture><content>x</content></rSubLecture><rSubLectureOK>y"
                            "</rSubLectureOK><a/>\r\n<rSubLecture>\r\n</rSubLecture>\n"
                            "<lieuType><content>4</content></lieuType><SubLecture>z</SubLecture>\n"
                            "<rSubLectureAValider>v</rSubLectureAValider><b/>\rfin";
    const std::string oldFile = temp.WriteFile("old.XML", old);
    EXPECT_EQ(PrepareControleXMLFile(oldFile), 4);
    // The rewrite ends each line with CR LF, whether it ended in CR LF, LF, CR or nothing: the
    // last line, fin, gains one. The rSubLecture split over two lines stays, since each line is
    // searched by itself.
    EXPECT_EQ(temp.ReadFile("old.XML"), "<object>\r\n<a/>\r\n<rSubLecture>\r\n</rSubLecture>\r\n"
                                        "<lieuType><content>4</content></lieuType>\r\n<b/>\r\nfin\r\n");

    // -1 means that no kind was found, as distinct from kind 0. A later line without a digit
    // doesn't undo an earlier match, so 3 followed by x gives 3.
    const std::pair<const char*, int> kinds[] = {
        {"<lieuType><content>3</content></lieuType>\r<lieuType><content>x</content></lieuType>", 3},
        {"<a/>\r\n<lieuType><content>0</content></lieuType>", 0},
        {"<lieuType><content>1</content>\n</lieuType>", -1},  // the element spans two lines
        {"", -1},
    };
    for (const auto& [content, kind] : kinds) {
        // The same file is overwritten each time; with nothing to remove, its content, line ends
        // included, must come back unchanged.
        EXPECT_EQ(PrepareControleXMLFile(temp.WriteFile("kind.XML", content)), kind) << content;
        EXPECT_EQ(temp.ReadFile("kind.XML"), content);
    }

    EXPECT_ANY_THROW(PrepareControleXMLFile(temp.File("absent.XML")));
}

TEST(IndexControlesTest, DateAndTimeFromTheFileName) {
    struct Case {
        const char* name;
        bool valid;
        TDateTime expected;
    };
    // The date starts after five characters (letter, country, initials), and the next twelve are
    // year, month, day, hour and minute: E75JD200603140930 gives 14 March 2006, 9:30. A name
    // therefore needs at least 17 characters, and each part must be in range, the day for its
    // month and year.
    const Case cases[] = {
        {"E75JD20060314093000TRANSPORTS_EXEMPLE.XML", true, EncodeDateTime(2006, 3, 14, 9, 30, 0)},
        {"R75JM20090305140759AB.XML", true, EncodeDateTime(2009, 3, 5, 14, 7, 0)},  // seconds not read
        {"E75JD200603140930", true, EncodeDateTime(2006, 3, 14, 9, 30, 0)},
        {"E75JD20061231235900X.XML", true, EncodeDateTime(2006, 12, 31, 23, 59, 0)},  // last minute
        {"E75JD20080229000000X.XML", true, EncodeDateTime(2008, 2, 29, 0, 0, 0)},     // leap day, midnight
        {"E75JD20070229000000X.XML", false, 0},           // 29 February of a common year
        {"12^07_2_R75JM20090305140709AB.XML", false, 0},  // numbered form
        {"E75JD20061314093000X.XML", false, 0},           // month 13
        {"E75JD20060230093000X.XML", false, 0},           // 30 February
        {"E75JD20060314243000X.XML", false, 0},           // hour 24
        {"E75JD20060314096000X.XML", false, 0},           // minute 60
        {"E75JD00000314093000X.XML", false, 0},
        {"E75JD2006031409", false, 0},                    // too short
        {"PyxA1B2C3D4.XML", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        TDateTime date = -1;
        EXPECT_EQ(DateHeureNomFichierControle(c.name, date), c.valid) << c.name;
        // On failure only the return value is checked, so the test promises nothing about the date
        // left in the output.
        if (c.valid) {
            EXPECT_NEAR(date, c.expected, 1e-9) << c.name;
        }
    }
}

TEST(IndexControlesTest, TemporaryFilesBecomeXmlUnlessTheNameIsTaken) {
    testing::TempFolder temp;
    temp.WriteFile("a.TMP", "a");
    temp.WriteFile("b.tmp", "b");
    temp.WriteFile("c.TMP", "c");
    // Differs from c.XML only in case and still counts as taken, so c.TMP keeps its name and
    // neither file is lost.
    temp.WriteFile("c.xml", "existing");
    // The extension must match whole: TMPX isn't a temporary.
    temp.WriteFile("d.TMPX", "d");
    RepareFichiersTMP(temp.Path());
    EXPECT_EQ(temp.ReadFile("a.XML"), "a");
    EXPECT_EQ(temp.ReadFile("b.XML"), "b");
    EXPECT_EQ(temp.ReadFile("c.TMP"), "c");
    EXPECT_EQ(temp.ReadFile("c.xml"), "existing");
    EXPECT_TRUE(std::filesystem::exists(temp.File("d.TMPX")));
    RepareFichiersTMP(temp.File("absent"));  // nothing to do
}

TEST(IndexControlesTest, ListsTheXmlFilesInAnyCase) {
    testing::TempFolder temp;
    temp.WriteFile("a.XML", "");
    temp.WriteFile("b.xml", "");
    temp.WriteFile("c.ZIP", "");
    // Creates a folder whose name ends in .XML; only files may be listed.
    temp.WriteFile("dossier.XML/x", "");
    std::vector<std::string> names = ListeFichiersXML(temp.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.XML", "b.xml"}));
    EXPECT_TRUE(ListeFichiersXML(temp.File("absent")).empty());
}

// One listing: the XML files listed, then the temporaries it repaired; a directory repaired is
// not a file of the list.
TEST(IndexControlesTest, RepairAndListingInOneWalk) {
    testing::TempFolder temp;
    temp.WriteFile("a.XML", "");
    temp.WriteFile("b.TMP", "b");
    temp.WriteFile("c.TMP", "c");
    temp.WriteFile("c.xml", "existing");
    // Creates the folder d.TMP, which gets renamed to d.XML like a file but must stay out of the
    // result.
    temp.WriteFile("d.TMP/x", "");
    temp.WriteFile(".e.XML.123.part", "");
    std::vector<std::string> names = RepareEtListeFichiersXML(temp.Path());
    ASSERT_EQ(names.size(), 3u);
    // Checked before the sort, because the position shows that repaired files come after the ones
    // already named XML.
    EXPECT_EQ(names.back(), "b.XML");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.XML", "b.XML", "c.xml"}));
    EXPECT_EQ(temp.ReadFile("b.XML"), "b");
    EXPECT_TRUE(std::filesystem::is_directory(temp.File("d.XML")));
    EXPECT_TRUE(RepareEtListeFichiersXML(temp.File("absent")).empty());
}

// The tags found wherever they stand, among look-alikes that share their rare letter.
TEST(IndexControlesTest, TheTextsTagsAreFoundAnywhere) {
    // None of these texts has anything to remove, so Texte stays empty and a caller can tell that
    // no rewrite is needed. The second text holds two look-alikes before the real tag: the search
    // must go on after each false match.
    const std::pair<std::string, int> kinds[] = {
        {"<lieuType><content>3</content></lieuType>", 3},
        {"Type<lieuTyp<lieuType><content>4</content></lieuType>", 4},
        {"<a>TTTT</a>\n<lieuType><content>5</content></lieuType>\nType", 5},
        {"<lieuTypeX><content>5</content></lieuTypeX>", -1},
        {"ieuType>", -1},
        {"", -1},
    };
    for (const auto& [text, kind] : kinds) {
        const TControleNettoye controle = NettoieControleXML(text);
        EXPECT_EQ(controle.LieuType, kind) << text;
        EXPECT_FALSE(controle.Texte) << text;
    }
    const TControleNettoye controle = NettoieControleXML("LL<a/>\n<SubLecture>1</SubLecture><b/>\n");
    // Texte is set only when something was removed, and then holds the whole cleaned text with CR
    // LF line ends.
    ASSERT_TRUE(controle.Texte);
    EXPECT_EQ(*controle.Texte, "LL<a/>\r\n<b/>\r\n");
}

TEST(IndexControlesTest, FileDateIsTheLocalLastWriteTime) {
    testing::TempFolder temp;
    const std::string file = temp.WriteFile("a.XML", "");
    const TDateTime date = DateFichierLocale(file);
    // The file was just written, so a date before 2020 would point to a wrong epoch or unit.
    EXPECT_GT(date, EncodeDate(2020, 1, 1));
    // A missing file gives 0 rather than an exception, unlike PrepareControleXMLFile.
    EXPECT_EQ(DateFichierLocale(temp.File("absent")), 0);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // Compares exactly with the whole seconds of the same timestamp: a fraction of a second kept
    // by DateFichierLocale would show here.
    EXPECT_EQ(DateLocaleSecondes(status.st_mtim.tv_sec), date);
}

}  // namespace
}  // namespace karvelon
