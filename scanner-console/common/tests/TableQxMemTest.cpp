/*
 * Checks the path from a period to a fixed-width record, from records to a QXMEM.DBF file, and
 * back from that file to periods. The record tests compare whole byte strings laid out by Record,
 * so a field that shifts by one byte fails. The table tests mostly write through Table, which
 * creates, appends and closes in that order, then look at the raw bytes or let LoadActivitesDBF
 * read them. Each of them works in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "acquisition/disc/EnregistreDisque.h"
#include "platform/testing/TempFolder.h"
#include "scanner-console/common/TableQxMem.h"

namespace karvelon::console {
namespace {

TPeriodeActivite Periode(char lettre, std::int32_t debut, std::int32_t fin, std::int32_t km = 0, std::int32_t v1 = 0,
                         std::int32_t v2 = 0, char jour = '0') {
    return TPeriodeActivite{lettre, jour, debut, fin, km, v1, v2};
}

// A record as text: the fields from DS_JOU to DS_4SI, then the 8 duration pairs (blank: "    ").
std::string Record(const std::string& debut, const std::string& durees) {
    // The lengths add up to the 66 bytes of a record: 1 for the deletion flag, 3 blanks, 18 from
    // the day to DS_4SI, 28 blanks and 16 of durations. The substr offsets in the tests follow
    // from this: start hour at 6, end at 10, distance at 14.
    return " " + std::string(3, ' ') + debut + std::string(28, ' ') + durees;
}

const std::string kSansDuree(16, ' ');

// Writes the records to a fresh table of the folder; the table's bytes.
std::string Table(const testing::TempFolder& dossier, const std::vector<TEnregistrementDbf>& enregistrements) {
    TTableQxMem table;
    EXPECT_TRUE(table.Cree(dossier.Path()));
    for (const TEnregistrementDbf& e : enregistrements)
        table.Ajoute(e);
    // Closing adds the end mark 1A, so the bytes are read only after it.
    EXPECT_TRUE(table.Ferme());
    return dossier.ReadFile("QXMEM.DBF");
}

TEST(QxMemRecords, SemiAutomaticRule) {
    struct Case {
        TPeriodeActivite periode;
        std::string attendu;
    };
    // Minute 10 is written 0010 and 71 is 0111. An end before its start gets a day added: 1410 to
    // 30 is written 2330 to 2430, since 30 + 1440 is 1470.
    const Case cases[] = {
        {Periode('C', 10, 71), Record("0C00100111   00000", kSansDuree)},
        {Periode('A', 0, 0), Record("0A00000000   00000", kSansDuree)},
        {Periode('T', 1410, 30, 0, 0, 0, '1'), Record("1T23302430   00000", kSansDuree)},  // the end is the next day's
        {Periode('D', 600, 700, 55, 12, 13), Record("0D10001140   00000", kSansDuree)},  // distance and 4S not written
    };
    for (const Case& c : cases) {
        const TEnregistrementDbf e = EnregistrementSemi(c.periode);
        EXPECT_EQ(e.Octets().size(), kDbfLongueurEnregistrement);
        EXPECT_EQ(e.Octets(), c.attendu) << c.periode.Lettre;
    }
}

TEST(QxMemRecords, ReadingRuleDurationsAndRestBefore) {
    struct Case {
        TPeriodeActivite periode;
        std::string attendu;
    };
    // One sequence of records: durations in the activity's own pair, the rest before each one.
    const Case suite[] = {
        {Periode('C', 360, 510, 120, 12, 5), Record("0C06000830 1201205", "0230" "    " "    " "0000")},
        {Periode('t', 520, 550), Record("0t08400910   00000", "    " "0030" "    " "0010")},
        {Periode('r', 550, 580), Record("0r09100940   00000", "    " "    " "    " "0030")},
        {Periode('d', 1410, 30, 0, 123, 100), Record("0d23302430   09999", "    " "    " "0100" "1350")},
        {Periode('-', 60, 90, 5, 0, 0, '1'), Record("1-01000130   50000", "    " "    " "    " "0030")},
        {Periode('T', 100, 160), Record("0T01400240   00000", "    " "0100" "    " "0010")},
        {Periode('D', 200, 230), Record("0D03200350   00000", "    " "    " "0030" "0040")},
    };
    // One object serves the whole sequence, as the rest before a record is counted from the end of
    // the one before: 520 - 510 gives 0010, and 1410 - 580 gives 1350. The r record starts at 550
    // with no gap, so its 0030 is its own length. The d record ends at minute 30 of the next day,
    // so the start at 60 gives 0030.
    TRemplissageLecture remplissage;
    for (const Case& c : suite)
        EXPECT_EQ(remplissage.Enregistrement(c.periode).Octets(), c.attendu) << c.periode.Lettre;

    // The first record's rest is 00 00, unless it is a rest made from work or availability.
    EXPECT_EQ(TRemplissageLecture().Enregistrement(Periode('T', 600, 660)).Octets(),
              Record("0T10001100   00000", "    " "0100" "    " "0000"));
    EXPECT_EQ(TRemplissageLecture().Enregistrement(Periode('R', 600, 645)).Octets(),
              Record("0R10001045   00000", "    " "    " "    " "0045"));
    EXPECT_EQ(TRemplissageLecture().Enregistrement(Periode('r', 600, 700)).Octets(),
              Record("0r10001140   00000", "    " "    " "    " "0140"));
}

TEST(QxMemRecords, NumbersAreCappedToTheirFields) {
    EXPECT_EQ(DeuxChiffres(0), "00");
    EXPECT_EQ(DeuxChiffres(7), "07");
    EXPECT_EQ(DeuxChiffres(99), "99");
    EXPECT_EQ(DeuxChiffres(123), "99");
    EXPECT_EQ(DeuxChiffres(-3), "00");
    EXPECT_EQ(QuatreCaracteres(5), "   5");
    EXPECT_EQ(QuatreCaracteres(3675), "3675");
    EXPECT_EQ(QuatreCaracteres(12345), "9999");

    TChampsQxMem champs;
    // DS_DEH is two bytes wide: a longer text throws rather than being cut, a shorter one is
    // filled with a blank on the right.
    champs[static_cast<std::size_t>(TChampDbf::DS_DEH)] = "123";
    EXPECT_THROW(EncodeEnregistrement(champs), std::length_error);
    champs[static_cast<std::size_t>(TChampDbf::DS_DEH)] = "1";
    EXPECT_EQ(EncodeEnregistrement(champs).Octets().substr(6, 2), "1 ");
}

TEST(QxMemTable, EmptyTableIs706Bytes) {
    testing::TempFolder dossier;
    const std::string octets = Table(dossier, {});
    ASSERT_EQ(octets.size(), 706u);
    EXPECT_EQ(octets, EnteteDbf(0) + '\x1A');
    // The dBASE version byte, then the last-update date as year, month and day. It is fixed, so
    // the bytes don't change with the day of the run.
    EXPECT_EQ(octets.substr(0, 4), std::string("\x03\x5A\x09\x12", 4));
    EXPECT_TRUE(LoadActivitesDBF(dossier.File("QXMEM.DBF")).empty());
}

TEST(QxMemTable, Of199RecordsReadsBack) {
    testing::TempFolder dossier;
    std::vector<TEnregistrementDbf> enregistrements;
    // Each record ends two minutes before the next starts, so the reader has 198 gaps to fill, and
    // the last one ends at 1391, still inside the day.
    for (int i = 0; i < 199; ++i)
        enregistrements.push_back(EnregistrementSemi(Periode(i % 2 ? 'T' : 'C', 7 * i, 7 * i + 5)));
    const std::string octets = Table(dossier, enregistrements);
    ASSERT_EQ(octets.size(), 705u + 199u * 66u + 1u);
    // The record count takes four bytes, lowest first; 199 is above 127, so the cast keeps it from
    // being read as negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(octets[4]), 199);
    EXPECT_EQ(octets[5], '\0');
    EXPECT_EQ(octets[6], '\0');
    EXPECT_EQ(octets[7], '\0');
    EXPECT_EQ(octets.back(), '\x1A');
    const std::vector<TPeriodeDisque> lues = LoadActivitesDBF(dossier.File("QXMEM.DBF"));
    // "_" first, then each record and a rest gap between two records, "_" at the end.
    ASSERT_EQ(lues.size(), 1u + 199u + 198u + 1u);
    EXPECT_EQ(lues[1].TypeActivite, 'C');
    EXPECT_EQ(lues[1].Fin, 5);
    EXPECT_EQ(lues[lues.size() - 2].Debut, 7 * 198);
}

TEST(QxMemTable, ReadingRecordsReadBackByTheMainProgram) {
    testing::TempFolder dossier;
    TRemplissageLecture remplissage;
    // A braced list is evaluated left to right, so remplissage sees C before T.
    Table(dossier, {remplissage.Enregistrement(Periode('C', 360, 510, 5, 123, 4)),
                    remplissage.Enregistrement(Periode('T', 1410, 30))});
    const std::vector<TPeriodeDisque> lues = LoadActivitesDBF(dossier.File("QXMEM.DBF"));
    ASSERT_EQ(lues.size(), 5u);
    EXPECT_EQ(lues[1].TypeActivite, 'C');
    EXPECT_EQ(lues[1].Debut, 360);
    EXPECT_EQ(lues[1].Fin, 510);
    EXPECT_EQ(lues[1].Km, 5);
    EXPECT_EQ(lues[3].TypeActivite, 'T');
    EXPECT_EQ(lues[3].Debut, 1410);
    EXPECT_EQ(lues[3].Fin, 1470);  // "24" "30"
    const std::string octets = dossier.ReadFile("QXMEM.DBF");
    EXPECT_EQ(octets.substr(705 + 14, 4), "   5");
    EXPECT_EQ(octets.substr(705 + 18, 2), "99");
    EXPECT_EQ(octets.substr(705 + 66 + 10, 4), "2430");
}

TEST(QxMemTable, ReplacesTheTableInAnyCaseAndReportsAFolderThatCannotBeWritten) {
    testing::TempFolder dossier;
    dossier.WriteFile("qxmem.dbf", "old");
    Table(dossier, {EnregistrementSemi(Periode('C', 1, 2))});
    EXPECT_EQ(dossier.ReadFile("qxmem.dbf").size(), 705u + 66u + 1u);
    // Holds on a file system that tells case apart; elsewhere this name would open the table just
    // written.
    EXPECT_EQ(dossier.ReadFile("QXMEM.DBF"), "");  // not made beside it

    TTableQxMem table;
    EXPECT_FALSE(table.Cree(dossier.Path() + "missing/folder/"));
    testing::TempFolder occupe;
    occupe.WriteFile("QXMEM.DBF/inside", "a folder in the table's place");
    EXPECT_FALSE(table.Cree(occupe.Path()));
}

TEST(QxMemTable, CreationEmptiesTheTableBeforeTheRecordsCome) {
    testing::TempFolder dossier;
    dossier.WriteFile("QXMEM.DBF", std::string(900, 'x'));
    TTableQxMem table;
    ASSERT_TRUE(table.Cree(dossier.Path()));
    // Read before Ferme: the header alone, with a count of 0 and no end mark, and none of the 900
    // old bytes.
    EXPECT_EQ(dossier.ReadFile("QXMEM.DBF"), EnteteDbf(0));
}

}  // namespace
}  // namespace karvelon::console
