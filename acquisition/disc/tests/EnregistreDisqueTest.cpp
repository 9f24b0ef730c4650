/*
 * Checks the reading and writing of the scanner's activity tables against bytes built by hand, so
 * that an error shared by reader and writer cannot hide. Record and Table build input for the
 * reader, while Show and Read turn its periods into short strings that the cases compare.
 * ExpectedHeader gives the bytes the writer must produce. Further tests write a table and read it
 * back, and cover truncated files, counts beyond sixteen bits and file names in another case.
 * Files are made in a temporary folder of each test.
 */
#include "acquisition/disc/EnregistreDisque.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/testing/TempFolder.h"

namespace karvelon::test_EnregistreDisque {
namespace {

using testing::TempFolder;

// One record written by hand: mark, day, letter, start and end "HHMM", km (4 characters), the
// 28 characters of DS_REF, DS_LIB and DS_VAL.
std::string Record(char mark, char day, char letter, const std::string& start, const std::string& end,
                   const std::string& km = "   0", const std::string& text = std::string(28, ' ')) {
    // The parts add up to 50 characters when text has its 28: 1 + 3 + 1 + 1 + 4 + 4 + 4 + 4 + 28.
    // The "0000" fills the two 4S fields.
    std::string record = std::string(1, mark) + "   " + day + letter + start + end + km + "0000" + text;
    // Pads to the fixed record length of 66. The subtraction is unsigned, so a text longer than 44
    // characters would wrap it.
    return record + std::string(66 - record.size(), ' ');
}

// A table as the scanner programs write it, from the count and the records.
std::string Table(unsigned count, const std::vector<std::string>& records) {
    // The rest of the header stays zero, so the reading tests do not depend on field descriptors.
    // Only the two low bytes of the count are written; tests of larger counts set the others
    // themselves.
    std::string table(705, '\0');
    table[0] = 0x03;
    table[4] = static_cast<char>(count & 0xFF);
    table[5] = static_cast<char>(count >> 8);
    for (const std::string& record : records)
        table += record;
    return table + '\x1A';
}
// For tables whose count is true; the overload above lets a test announce more or fewer records
// than it supplies.
std::string Table(const std::vector<std::string>& records) {
    return Table(static_cast<unsigned>(records.size()), records);
}

// "C0:360-510" (letter, day, start-end), with "/120" for a distance.
std::string Show(const TPeriodeDisque& p) {
    std::string text = std::string(1, p.TypeActivite) + std::to_string(p.Jour) + ":" + std::to_string(p.Debut) +
                       "-" + std::to_string(p.Fin);
    // A distance of 0 is left out, so a case that expects no "/" also checks that Km is 0.
    return p.Km ? text + "/" + std::to_string(p.Km) : text;
}

std::vector<std::string> Read(const std::string& bytes) {
    std::istringstream in(bytes);
    std::vector<std::string> shown;
    for (const TPeriodeDisque& p : LitActivitesDBF(in))
        shown.push_back(Show(p));
    return shown;
}

// Gaps before the first and after the last record come back as '_', gaps between records as '-'. A
// gap over midnight is split: from 1410 on day 0 to 60 on day 1 it gives "-0:1410-1440" and
// "-1:0-60". A record that starts before the previous one ends is taken as lying past midnight for
// the filling, yet keeps its written day, as in the overlapping case.
TEST(LoadActivitesDBF, FillsTheDayAroundTheRecords) {
    // Times are minutes after midnight, so "0830" is 8 * 60 + 30 = 510 and "2500" is 1500. Records
    // that meet get no filler, but the leading '_' is present even when empty ("_0:0-0"). In the
    // case with non-digits, hours and minutes are read apart: "0A" and "6:" give 0 and 6, hence
    // minute 6.
    const struct {
        const char* name;
        std::vector<std::string> records;
        std::vector<std::string> periods;
    } cases[] = {
        {"one record",
         {Record(' ', '0', 'C', "0600", "0830", " 120")},
         {"_0:0-360", "C0:360-510/120", "_0:510-1440"}},
        {"first record on the next day",
         {Record(' ', '1', 'T', "0200", "0300")},
         {"_0:0-1440", "-1:0-120", "T1:120-180", "_1:180-1440"}},
        {"over midnight",
         {Record(' ', '0', 'C', "2200", "2330"), Record(' ', '1', 'D', "0100", "0200")},
         {"_0:0-1320", "C0:1320-1410", "-0:1410-1440", "-1:0-60", "D1:60-120", "_1:120-1440"}},
        {"overlapping records kept as written",
         {Record(' ', '0', 'C', "1000", "1200"), Record(' ', '0', 'T', "1100", "1300")},
         {"_0:0-600", "C0:600-720", "-0:720-1440", "-1:0-660", "T0:660-780", "_0:780-1440"}},
        {"deleted record skipped",
         {Record(' ', '0', 'C', "0600", "0700"), Record('*', '0', 'T', "0700", "0800"),
          Record(' ', '0', 'D', "0900", "1000")},
         {"_0:0-360", "C0:360-420", "-0:420-540", "D0:540-600", "_0:600-1440"}},
        {"records that meet, and at midnight",
         {Record(' ', '0', 'R', "0000", "2400"), Record(' ', '1', 'C', "0000", "0100"),
          Record(' ', '1', 'T', "0100", "0130")},
         {"_0:0-0", "R0:0-1440", "C1:0-60", "T1:60-90", "_1:90-1440"}},
        {"an end past midnight as the main program writes it",
         {Record(' ', '0', 'C', "2300", "2500"), Record(' ', '0', 'T', "0200", "0300")},
         {"_0:0-1380", "C0:1380-1500", "-1:0-120", "T0:120-180", "_0:180-1440"}},
        {"non-digits skipped", {Record(' ', '0', 'C', "0A6:", "01 5", "1 2x")}, {"_0:0-6", "C0:6-65/12", "_0:65-1440"}},
        {"only deleted records", {Record('*', '0', 'C', "0600", "0700")}, {}},
        {"no record", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(Table(c.records)), c.periods) << c.name;
}

// The count decides, not the bytes that follow: a second record beyond a count of 1 is ignored,
// and so is a lone one under a count of 0.
TEST(LoadActivitesDBF, ReadsOnlyTheCountedRecords) {
    const std::string second = Record(' ', '0', 'T', "0900", "1000");
    EXPECT_EQ(Read(Table(1, {Record(' ', '0', 'C', "0600", "0700"), second})),
              (std::vector<std::string>{"_0:0-360", "C0:360-420", "_0:420-1440"}));
    EXPECT_TRUE(Read(Table(0, {second})).empty());
    EXPECT_TRUE(Read(std::string(10, '\0')).empty());  // no record counted, no header needed
}

TEST(LoadActivitesDBF, TextOfRecordsAndBlanksOfGeneratedPeriods) {
    // The text is 28 bytes in the table: 3 letters, one accented byte and 24 blanks. That byte
    // becomes two in UTF-8, so the Texte expected below has 29.
    const std::string text = "REF\xE9    " + std::string(20, ' ');
    std::istringstream in(Table({Record(' ', '0', 'C', "0600", "0700", "   0", text)}));
    const std::vector<TPeriodeDisque> periods = LitActivitesDBF(in);
    // Stops the test here if the size is wrong, because the lines below index the vector.
    ASSERT_EQ(periods.size(), 3u);
    EXPECT_EQ(periods[0].Texte, std::string(28, ' '));
    EXPECT_EQ(periods[1].Texte, "REF\xC3\xA9    " + std::string(20, ' '));
    EXPECT_EQ(periods[1].TypeLu, 'C');
    EXPECT_EQ(periods[0].TypeLu, '_');
}

TEST(LoadActivitesDBF, ShortTablesAreErrors) {
    const std::string record = Record(' ', '0', 'C', "0600", "0700");
    const std::string full = Table(2, {record, record});
    // Nine zero bytes fail where ten pass in the test above. The second table announces a record
    // it lacks. The third loses its end byte and the last byte of its second record.
    for (const std::string& bytes : {std::string(9, '\0'), Table(1, {}), full.substr(0, full.size() - 2)}) {
        std::istringstream in(bytes);
        EXPECT_THROW(LitActivitesDBF(in), EInOutError) << bytes.size();
    }
}

TEST(LoadActivitesDBF, CountsOnFourBytesBoundByTheFileSize) {
    const std::string record = Record(' ', '0', 'C', "0600", "0700");
    std::string counted = Table(1, {record});
    // The third count byte is worth 65,536, which with the 1 already in the lowest byte makes
    // 65,537.
    counted[6] = 1;  // 65,537 records counted, one present
    std::istringstream in(counted);
    // EXPECT_THROW could not compare the message, hence the try block; ADD_FAILURE makes a read
    // without an exception fail the test.
    try {
        LitActivitesDBF(in);
        ADD_FAILURE() << "a table shorter than its count is read";
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "Table d'activités tronquée : 65537 enregistrement(s) annoncé(s), 1 présent(s)");
    }
    counted[4] = counted[5] = counted[6] = '\0';
    // The highest byte at 0x80 makes the count 2,147,483,648, which would be negative in a signed
    // 32-bit integer.
    counted[7] = '\x80';  // a count no table holds, refused without reading
    std::istringstream huge(counted);
    EXPECT_THROW(LitActivitesDBF(huge), EInOutError);

    TempFolder folder;
    // 65,537 is 1 in its low sixteen bits, so a reader limited to those would stop after the first
    // record. Only the last period differs from the others, which shows whether the end was
    // reached.
    std::vector<TPeriodeExport> list(65537, TPeriodeExport{.TypeActivite = 'T', .Debut = 60, .Fin = 60});
    list.back() = TPeriodeExport{.TypeActivite = 'C', .Debut = 600, .Fin = 660, .Km = 42};
    SaveActivitesDBF(folder.File("QXMEM.DBF"), list);
    const std::vector<TPeriodeDisque> periods = LoadActivitesDBF(folder.File("QXMEM.DBF"));
    ASSERT_GT(periods.size(), 65537u);
    // The very last period is the '_' that fills the day, so the last record is the one before it.
    EXPECT_EQ(Show(periods[periods.size() - 2]), "C0:600-660/42");  // the last record is read

    // Overwrites the large table, then asks for it in lower case: the message must carry the name
    // as it is on disk.
    folder.WriteFile("QXMEM.DBF", Table(3, {record}));
    try {
        LoadActivitesDBF(folder.File("qxmem.dbf"));
        ADD_FAILURE() << "a truncated table is read";
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "QXMEM.DBF : Table d'activités tronquée : 3 enregistrement(s) annoncé(s), 1 présent(s)");
    }
}

TEST(LoadActivitesDBF, FindsTheFileInAnyCaseAndReturnsNothingWithoutOne) {
    TempFolder folder;
    folder.WriteFile("qxmem.dbf", Table({Record(' ', '0', 'C', "0600", "0700")}));
    EXPECT_EQ(LoadActivitesDBF(folder.File("QXMEM.DBF")).size(), 3u);
    EXPECT_TRUE(LoadActivitesDBF(folder.File("none.dbf")).empty());
    // A folder's path counts as no file and gives an empty list rather than an error.
    EXPECT_TRUE(LoadActivitesDBF(folder.Path()).empty());
}

// Positions count from 1 and include the deletion mark, so the start time is at 7, the end at 11
// and the distance at 15. Characters that are not digits are skipped, which makes "1 2x" 12. A
// position outside the record gives 0.
TEST(GetNumberFromDbfField, ReadsTheDigitsOfTheField) {
    const std::string record = Record(' ', '0', 'C', "1 2x", "0830", "9999");
    EXPECT_EQ(GetNumberFromDbfField(record, 7, 4), 12);
    EXPECT_EQ(GetNumberFromDbfField(record, 11, 2), 8);
    EXPECT_EQ(GetNumberFromDbfField(record, 15, 4), 9999);
    EXPECT_EQ(GetNumberFromDbfField(record, 1, 4), 0);     // no digit
    EXPECT_EQ(GetNumberFromDbfField(record, 65, 10), 0);   // cut at the record's end
    EXPECT_EQ(GetNumberFromDbfField(record, 0, 2), 0);
    EXPECT_EQ(GetNumberFromDbfField(record, 200, 2), 0);
    EXPECT_GT(GetNumberFromDbfField(std::string(40, '9'), 1, 40), 0);  // no overflow
}

// The width is fixed at two: 123 keeps its first two characters, and -5 already fills them with
// its sign.
TEST(Format2Chiffres, TwoCharactersWithLeadingZeros) {
    const struct {
        int number;
        const char* text;
    } cases[] = {{0, "00"}, {5, "05"}, {59, "59"}, {123, "12"}, {-5, "-5"}};
    for (const auto& c : cases)
        EXPECT_EQ(Format2Chiffres(c.number), c.text) << c.number;
}

// The 705 header bytes as the scanner programs expect them, written out by hand.
std::string ExpectedHeader(unsigned count) {
    // Positions count from 0 with the deletion mark at 0. Each field starts where the previous one
    // ends, and the last ends at 64 + 2 = 66, the record length.
    const struct {
        const char* name;
        int position;
        int length;
    } fields[] = {
        {"DS_COD", 1, 3},   {"DS_JOU", 4, 1},   {"DS_ACT", 5, 1},   {"DS_DEH", 6, 2},   {"DS_DEM", 8, 2},
        {"DS_FIH", 10, 2},  {"DS_FIM", 12, 2},  {"DS_KMS", 14, 4},  {"DS_4SE", 18, 2},  {"DS_4SI", 20, 2},
        {"DS_REF", 22, 8},  {"DS_LIB", 30, 10}, {"DS_VAL", 40, 10}, {"DS_COH", 50, 2},  {"DS_COM", 52, 2},
        {"DS_TRH", 54, 2},  {"DS_TRM", 56, 2},  {"DS_DIH", 58, 2},  {"DS_DIM", 60, 2},  {"DS_REH", 62, 2},
        {"DS_REM", 64, 2},
    };
    std::string header = std::string("\x03\x5A\x09\x12", 4);
    // The count goes out lowest byte first, over four bytes.
    for (int shift : {0, 8, 16, 24})
        header += static_cast<char>((count >> shift) & 0xFF);
    // Two sizes, low byte first: 0x02C1 is the 705 bytes of the header and 0x0042 the 66 of a
    // record. The explicit length 4 keeps the final zero byte, at which the literal would
    // otherwise end.
    header += std::string("\xC1\x02\x42\x00", 4) + std::string(20, '\0');
    for (const auto& f : fields) {
        std::string descriptor(32, '\0');
        // Each name has exactly six characters, so the replacement keeps the descriptor at 32
        // bytes and the offsets below hold.
        descriptor.replace(0, 6, f.name);
        descriptor[11] = 'C';
        descriptor[12] = static_cast<char>(f.position);
        descriptor[16] = static_cast<char>(f.length);
        header += descriptor;
    }
    // 32 bytes, 21 descriptors of 32 and this closing byte make 705.
    return header + '\x0D';
}

TEST(SaveActivitesDBF, AnEmptyListGivesTheHeaderAndTheEndByte) {
    TempFolder folder;
    std::vector<TPeriodeExport> none;
    SaveActivitesDBF(folder.File("empty.dbf"), none);
    EXPECT_EQ(folder.ReadFile("empty.dbf"), ExpectedHeader(0) + '\x1A');
    EXPECT_EQ(folder.ReadFile("empty.dbf").size(), 706u);
}

// Jour is left at its default, since saving works out the day itself.
TPeriodeExport Export(char letter, int start, int end, int km = 0, int s4e = 0, int s4i = 0) {
    TPeriodeExport p;
    p.TypeActivite = letter;
    p.Debut = start;
    p.Fin = end;
    p.Km = km;
    p.Valeur4SE = s4e;
    p.Valeur4SI = s4i;
    return p;
}

// In the first case the end, 60, lies before the start, 1380, so it is written as 1500, "2500".
// The distance 12345 is cut to "1234", and the duration of 120 minutes gives "0200". The letter
// chooses the duration's columns: driving has the first pair after the 28 blanks, work the second
// and availability the third. With a start of -30 the hour is "00" and the minutes are cut to
// "-3".
TEST(SaveActivitesDBF, WritesEachRecordByteForByte) {
    const std::string blanks28(28, ' ');
    const struct {
        const char* name;
        TPeriodeExport period;
        std::string record;  // after the mark and DS_COD
    } cases[] = {
        {"driving over midnight", Export('C', 1380, 60, 12345),
         "0C23002500123400" "00" + blanks28 + "0200" + std::string(12, ' ')},
        {"work with 4S values", Export('T', 480, 600, 5, 7, 12),
         "0T08001000   50712" + blanks28 + "    0200" + std::string(8, ' ')},
        {"availability", Export('D', 0, 1440, 0),
         "0D00002400   00000" + blanks28 + "        2400" + std::string(4, ' ')},
        {"rest has no duration", Export('4', 600, 615, 0), "0410001015   00000" + blanks28 + std::string(16, ' ')},
        {"a negative start is the next day", Export('X', -30, 30, 0),
         "1X00-30030   00000" + blanks28 + std::string(16, ' ')},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        std::vector<TPeriodeExport> list{c.period};
        SaveActivitesDBF(folder.File("t.dbf"), list);
        // The four blanks are the deletion mark of a live record and the three characters of
        // DS_COD.
        EXPECT_EQ(folder.ReadFile("t.dbf"), ExpectedHeader(1) + "    " + c.record + '\x1A') << c.name;
    }
}

// Saving changes the caller's list: the end at 60 becomes 60 + 1440 = 1500 and the day is filled
// in. The periods read back show the same 1500, together with the fillers that the reader adds.
TEST(SaveActivitesDBF, PreparesTheListInPlaceAndReadsBack) {
    TempFolder folder;
    std::vector<TPeriodeExport> list{Export('C', 1380, 60, 80), Export('T', 60, 120)};
    SaveActivitesDBF(folder.File("Export.DBF"), list);
    EXPECT_EQ(list[0].Fin, 1500);
    EXPECT_EQ(list[0].Jour, '0');
    std::vector<std::string> shown;
    for (const TPeriodeDisque& p : LoadActivitesDBF(folder.File("export.dbf")))
        shown.push_back(Show(p));
    EXPECT_EQ(shown, (std::vector<std::string>{"_0:0-1380", "C0:1380-1500/80", "-1:0-60", "T0:60-120", "_0:120-1440"}));
}

// The new table must go into the existing file whatever the case of its name. The check for a
// second file needs a file system that tells the two names apart.
TEST(SaveActivitesDBF, ReplacesTheFileOfAnyCaseAndReportsFailures) {
    TempFolder folder;
    folder.WriteFile("export.dbf", "old");
    std::vector<TPeriodeExport> list{Export('C', 0, 60)};
    SaveActivitesDBF(folder.File("EXPORT.DBF"), list);
    EXPECT_EQ(folder.ReadFile("export.dbf").size(), 706u + 66u);
    EXPECT_TRUE(folder.ReadFile("EXPORT.DBF").empty());  // no second file beside it
    EXPECT_THROW(SaveActivitesDBF(folder.File("missing/x.dbf"), list), EInOutError);
}

TEST(SaveActivitesDBF, CountsBeyondSixteenBits) {
    TempFolder folder;
    std::vector<TPeriodeExport> list(65536, Export('C', 0, 1));
    SaveActivitesDBF(folder.File("big.dbf"), list);
    const std::string bytes = folder.ReadFile("big.dbf");
    EXPECT_EQ(bytes.size(), 705u + 65536u * 66u + 1u);
    // 65,536 is 0x00010000, so the low two bytes are zero and the third is 1. The length 4 is
    // needed because the literal starts with a zero byte.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x00\x00\x01\x00", 4));
}

// A value that is too long is cut at the field's end, so "123" leaves the neighbouring DS_DEM
// blank, and a short one is padded with blanks to the field's width. A record built from text of
// the wrong length is refused.
TEST(TEnregistrementDbf, WritesWithinTheField) {
    TEnregistrementDbf record;
    record.Ecrit(TChampDbf::DS_DEH, "123");
    record.Ecrit(TChampDbf::DS_VAL, "ab");
    EXPECT_EQ(record.Lit(TChampDbf::DS_DEH), "12");
    EXPECT_EQ(record.Lit(TChampDbf::DS_DEM), "  ");
    EXPECT_EQ(record.Lit(TChampDbf::DS_VAL), "ab        ");
    EXPECT_FALSE(record.EstSupprime());
    EXPECT_TRUE(TEnregistrementDbf("*" + std::string(65, ' ')).EstSupprime());
    EXPECT_THROW(TEnregistrementDbf("short"), std::invalid_argument);
}

}  // namespace
}  // namespace karvelon::test_EnregistreDisque
