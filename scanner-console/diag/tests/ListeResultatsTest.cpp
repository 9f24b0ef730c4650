/*
 * Checks how a table of activity records is read, turned into lines and totals, and shown page by
 * page. Record and Table build the bytes, LitQxMem reads them back as records, and LignesResultat
 * makes result lines with durations in minutes, which TexteLigne and LignesTotaux turn into text.
 * The screen tests run this whole path through MontreResultats and look at the copies of the
 * screen taken when it reads a key.
 */
#include "scanner-console/diag/ListeResultats.h"

#include <gtest/gtest.h>

#include "platform/testing/TempFolder.h"
#include "scanner-console/testing/ConsoleScript.h"

namespace karvelon::diag::test_ListeResultats {
namespace {

using testing::ConsoleScript;
using testing::TempFolder;

// A record: activity letter, start and end "HHMM", kilometres and both 4S values.
TEnregistrementDbf Record(char act, const std::string& debut, const std::string& fin, const std::string& km = "   0",
                          const std::string& s1 = "00", const std::string& s2 = "00") {
    TEnregistrementDbf e;
    e.Ecrit(TChampDbf::DS_COD, "001");
    e.Ecrit(TChampDbf::DS_JOU, "0");
    e.Ecrit(TChampDbf::DS_ACT, std::string(1, act));
    // The time is split into an hour and a minute field: 0930 gives 09 and 30.
    e.Ecrit(TChampDbf::DS_DEH, debut.substr(0, 2));
    e.Ecrit(TChampDbf::DS_DEM, debut.substr(2, 2));
    e.Ecrit(TChampDbf::DS_FIH, fin.substr(0, 2));
    e.Ecrit(TChampDbf::DS_FIM, fin.substr(2, 2));
    e.Ecrit(TChampDbf::DS_KMS, km);
    e.Ecrit(TChampDbf::DS_4SE, s1);
    e.Ecrit(TChampDbf::DS_4SI, s2);
    return e;
}

// A table whose header counts `count` records, with the bytes of the records given.
std::string Table(const std::vector<TEnregistrementDbf>& records, std::uint32_t count) {
    // The count goes into the header as given, so that a header can disagree with the records that
    // follow it.
    std::string bytes = EnteteDbf(count);
    for (const TEnregistrementDbf& e : records)
        bytes += e.Octets();
    return bytes + kDbfFinFichier;
}

TEST(ResultTable, ReadingIsBoundedByTheFile) {
    TempFolder folder;
    const std::vector<TEnregistrementDbf> two = {Record('C', "0800", "0930"), Record('T', "0930", "1000")};
    struct Case {
        std::string bytes;
        std::optional<std::size_t> records;
    };
    // The reader returns the smaller of the header's count and the number of whole records
    // present. The cut at 705 + 66 + 10 = 781 bytes leaves the header, one whole record of 66
    // bytes and ten bytes of the second, which is dropped.
    const Case cases[] = {
        {Table(two, 2), 2},
        {Table(two, 5), 2},            // fewer records than its count
        {Table(two, 0xFFFFFFFFu), 2},  // a count no table holds
        {Table(two, 1), 1},
        {Table(two, 2).substr(0, 705 + 66 + 10), 1},  // a record cut short
        {std::string(20, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        folder.WriteFile("QXMEM.DBF", c.bytes);
        const auto records = LitQxMem(folder.File("QXMEM.DBF"));
        // Both sides must agree on having a value before the sizes are compared, as c.records is
        // dereferenced below.
        ASSERT_EQ(records.has_value(), c.records.has_value());
        if (records) {
            EXPECT_EQ(records->size(), *c.records);
        }
    }
    // A missing file gives no value, like the 20 bytes that can't hold a header; neither is
    // reported as an empty list.
    EXPECT_FALSE(LitQxMem(folder.File("NONE.DBF")).has_value());
}

TEST(ResultTable, TheListStopsAtTheFirstBlankActivity) {
    const std::vector<TLigneResultat> lignes =
        LignesResultat({Record('C', "2300", "0030", "  12", "03", "04"), Record('T', "0030", "0100"),
                        Record(' ', "0100", "0200"), Record('D', "0200", "0300")});
    // The blank activity ends the list and isn't just skipped, so the D record after it is left
    // out too.
    ASSERT_EQ(lignes.size(), 2u);
    // From 23:00 (1380) to 00:30 (30) is -1350 minutes, and adding a day of 1440 gives 90.
    EXPECT_EQ(lignes[0].Duree, 90);  // across midnight
    EXPECT_EQ(lignes[0].Km, 12);
    EXPECT_EQ(lignes[0].Valeur1, 3);
    EXPECT_EQ(lignes[0].Valeur2, 4);
}

TEST(ResultTable, LinesPutTheDurationInTheColumnOfTheActivity) {
    struct Case {
        TEnregistrementDbf record;
        std::string line;
    };
    const Case cases[] = {
        {Record('C', "0800", "0930", " 123", "05", "07"),
         "08:00  09:30  C    1:30" + std::string(21, ' ') + " 123   5   7"},
        {Record('T', "0930", "1000"), "09:30  10:00  T" + std::string(12, ' ') + "  0:30" + std::string(11, ' ') + "   0   0   0"},
        {Record('D', "1000", "1215"), "10:00  12:15  D" + std::string(21, ' ') + "  2:15" + std::string(2, ' ') + "   0   0   0"},
        {Record('R', "1215", "1300"), "12:15  13:00  R" + std::string(29, ' ') + "   0   0   0"},
    };
    // The duration ends in column 23 for C, 33 for T and 42 for D, and R shows none. The blanks
    // make up the difference, so 44 characters come before the kilometres: 23 + 21, 33 + 11, 42 +
    // 2, and 15 + 29 for R.
    for (const Case& c : cases) {
        const std::vector<TLigneResultat> lignes = LignesResultat({c.record});
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_EQ(TexteLigne(lignes[0]), c.line);
    }
    // The kilometres under "Kms" (counted in characters).
    const std::u32string heading = console::DecodeUtf8(TMessages()[msg::kEnteteResultat]);
    EXPECT_EQ(heading.find(U"Kms"), TexteLigne(LignesResultat({cases[0].record})[0]).find(" 123") + 1);
}

TEST(ResultTable, TotalsByTheLastTwoDigitsOfM) {
    const std::vector<TLigneResultat> lignes =
        LignesResultat({Record('C', "0800", "0930", "   0", "05", "07"), Record('T', "0930", "1000", "   0", "12", "01"),
                        Record('D', "1000", "1215"), Record('R', "1215", "1300", "   0", "02", "00")});
    const TMessages messages;
    // 90 + 30 + 135 = 255 minutes, or 4:15: the 45 minutes of R are in none of these totals.
    const std::vector<std::string> communes = {"Total conduite      : 1:30", "Total travail       : 0:30",
                                               "Total disponibilité : 2:15", "Total général       : 4:15"};
    struct Case {
        std::int64_t m;
        std::string mode;
    };
    // M modulo 100 chooses the last line: 0 the speed, 1 the sums, and both 2 and 75 the numbers
    // with durations. R does count in the sums: 5 + 12 + 0 + 2 = 19 and 7 + 1 + 0 + 0 = 8, shown
    // as minutes in 0:19 and 0:08. The speed is 120 for M 1200 and for M 0, so it isn't taken from
    // M.
    for (const Case& c : {Case{1200, "Vit max : 120"}, Case{0, "Vit max : 120"}, Case{1301, "Sommes des valeurs 4S : 19  8"},
                          Case{1202, "Nombres et durées 4S : 19 0:19  8 0:08"},
                          Case{75, "Nombres et durées 4S : 19 0:19  8 0:08"}}) {
        std::vector<std::string> attendu = communes;
        attendu.push_back(c.mode);
        EXPECT_EQ(LignesTotaux(lignes, c.m, messages), attendu) << c.m;
    }
}

class ResultScreen : public ::testing::Test {
protected:
    // Copies the screen whenever a key is read, so ecrans holds in order what the user sees at
    // each wait. Its row indexes start at 0.
    ResultScreen() { ecran.OnRead = [this] { ecrans.push_back(ecran.Screen()); }; }
    void Show(const std::string& bytes, std::int64_t m = 1200) {
        folder.WriteFile("QXMEM.DBF", bytes);
        // Five keys are more than the two or three screens of these tests need, so the display
        // doesn't run out of input.
        for (int i = 0; i < 5; ++i)
            ecran.PushWaited(console::ToucheCaractere(' '));
        MontreResultats(fenetres, messages, folder.File("QXMEM.DBF"), m);
    }
    TempFolder folder;
    ConsoleScript ecran;
    console::TFenetres fenetres{ecran};
    TMessages messages;
    std::vector<std::vector<std::string>> ecrans;
};

TEST_F(ResultScreen, TwentyOneRecordsAPageThenTheTotals) {
    std::vector<TEnregistrementDbf> records;
    for (int i = 0; i < 25; ++i) {
        char debut[5], fin[5];
        // The hour tells which record is on a row. It wraps after 23, so the record with i = 24
        // starts at 00:00 again.
        std::snprintf(debut, sizeof debut, "%02d00", i % 24);
        std::snprintf(fin, sizeof fin, "%02d30", i % 24);
        records.push_back(Record('C', debut, fin));
    }
    Show(Table(records, 25));
    // Rows 3 to 23 hold 21 records, so 25 records fill one page and four rows of the next, and the
    // totals get a screen of their own.
    ASSERT_EQ(ecrans.size(), 3u);
    EXPECT_EQ(ecrans[0][2], messages[msg::kEnteteResultat]);
    EXPECT_EQ(ecrans[0][3].substr(0, 5), "00:00");
    EXPECT_EQ(ecrans[0][23].substr(0, 5), "20:00");
    EXPECT_EQ(ecrans[0][24], "Page suivante : appuyez sur une touche du clavier ...");
    EXPECT_EQ(ecrans[1][3].substr(0, 5), "21:00");
    EXPECT_EQ(ecrans[1][6].substr(0, 5), "00:00");
    EXPECT_EQ(ecrans[1][7], "");
    // 25 records of 30 minutes make 750 minutes, or 12:30.
    EXPECT_EQ(ecrans[2][3], "Total conduite      : 12:30");
    EXPECT_EQ(ecrans[2][7], "Vit max : 0");
    EXPECT_EQ(ecrans[2][24], "Appuyez sur une touche du clavier ...");
}

TEST_F(ResultScreen, AShortTableListsWhatItHolds) {
    // The header counts seven records but two follow. The five others leave no rows or pages
    // behind: there is one list page, then the totals.
    Show(Table({Record('C', "0800", "0930"), Record('T', "0930", "1000")}, 7));
    ASSERT_EQ(ecrans.size(), 2u);
    EXPECT_EQ(ecrans[0][3].substr(0, 5), "08:00");
    EXPECT_EQ(ecrans[0][4].substr(0, 5), "09:30");
    EXPECT_EQ(ecrans[0][5], "");
}

TEST_F(ResultScreen, AMissingTableIsSaid) {
    // Show isn't used here because it would write the table. The message takes one screen, and no
    // totals follow it.
    ecran.PushWaited(console::ToucheCaractere(' '));
    MontreResultats(fenetres, messages, folder.File("QXMEM.DBF"), 0);
    ASSERT_EQ(ecrans.size(), 1u);
    EXPECT_EQ(ecrans[0][3], "Le fichier QXMEM.DBF est absent ou illisible.");
}

}  // namespace
}  // namespace karvelon::diag::test_ListeResultats
