// Holder metadata beside archived files: loading, name tests, folder walk, date and time texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/company-control/uArchivableMetadata.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::test_uArchivableMetadata {
namespace {

using testing::TempFolder;

// Blanks and underscores are dropped and case is folded before comparing, so "AB 123_CD" and
// "ab123cd" agree. A hyphen counts as a character: "AB-123-CD" differs from "AB123CD". A name made
// only of dropped characters equals the empty name.
TEST(ArchivableMetadata, SameNameIgnoresCaseUnderscoresAndBlanksOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"AB123CD", "ab_123 cd", true},   {"AB 123_CD", "ab123cd", true}, {"AB-123-CD", "AB123CD", false},
        {"AB-123 CD", "ab-123_cd", true}, {"", "_ _", true},             {"AB123", "AB1234", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSameNom(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// Both parsers answer 0 for text they refuse instead of throwing, so a caller has to treat 0 as
// "no value".
TEST(ArchivableMetadata, DatesAndTimesAtFixedPositions) {
    EXPECT_EQ(StrToDateMetadata("17/05/1970"), EncodeDate(1970, 5, 17));
    // The refused dates cover a day that February lacks, an empty text, missing leading zeros that
    // shift the positions, letters, and day zero.
    for (const char* text : {"31/02/1990", "", "1/5/1970", "aa/bb/cccc", "00/01/2000"})
        EXPECT_EQ(StrToDateMetadata(text), 0) << '"' << text << '"';
    // Times are fractions of a day, 23:30 being 1410/1440 or about 0.979, hence the tolerant
    // comparison here. Dates are whole numbers and are compared exactly.
    EXPECT_DOUBLE_EQ(StrToTimeMetadata("23:30"), EncodeTime(23, 30, 0));
    EXPECT_DOUBLE_EQ(StrToTimeMetadata("01:10"), EncodeTime(1, 10, 0));
    for (const char* text : {"", "24:00", "12:60", "1:10", "ab:cd"})
        EXPECT_EQ(StrToTimeMetadata(text), 0) << '"' << text << '"';
}

// The whole file name has to match, not just its ending: "my_driver_metadata.ini" is no driver
// file. NumeroDisque gives 0 both for a name that is no disk metadata and for
// "Disk_x_metadata.ini", which is one, so 0 alone does not tell the two apart.
TEST(ArchivableMetadata, FileNameTests) {
    struct Case {
        const char* name;
        bool jpeg, driver, vehicle, disk;
        int numero;
    } cases[] = {
        {"/a/Disk_7_front.JPG", true, false, false, false, 0},
        {"/a/x.jpeg", true, false, false, false, 0},
        {"/a/Driver_Metadata.INI", false, true, false, false, 0},
        {"/a/vehicle_metadata.ini", false, false, true, false, 0},
        {"/a/Disk_7_metadata.ini", false, false, false, true, 7},
        {"/a/DISK_12_METADATA.INI", false, false, false, true, 12},
        {"/a/Disk_x_metadata.ini", false, false, false, true, 0},
        {"/a/Disk_metadata.ini", false, false, false, false, 0},
        {"/a/my_driver_metadata.ini", false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsFichierJpeg(c.name), c.jpeg);
        EXPECT_EQ(IsDriverMetadata(c.name), c.driver);
        EXPECT_EQ(IsVehicleMetadata(c.name), c.vehicle);
        EXPECT_EQ(IsDiskMetadata(c.name), c.disk);
        EXPECT_EQ(NumeroDisque(c.name), c.numero);
    }
}

// The path passed in only points at a folder: card.ddd and vu.ddd are never written, yet the
// metadata beside them loads. With both files present the driver file wins, shown by Id 12 rather
// than 4. Section names and keys match in any case.
TEST(ArchivableMetadata, DriverFileComesFirstAndNamesAreFoundInAnyCase) {
    TempFolder folder;
    folder.WriteFile("both/VEHICLE_METADATA.INI", "[vehicle]\nRegNb=AB-123-CD\nid=4\n");
    folder.WriteFile("both/Driver_Metadata.ini",
                     "[DRIVER]\nforename=Jean Paul\nLastname=Dupont\nDateofBirth=17/05/1970\nID=12\n");
    folder.WriteFile("car/vehicle_metadata.ini",
                     "[VEHICLE]\nRegNb=ABC 123\nVehicleType=Gods\nTransportType=Ja\nCountry=Sverige\n");
    TArchivableMetadata metadata;
    ASSERT_TRUE(LoadArchivableMetadata(folder.File("both/card.ddd"), metadata));
    EXPECT_TRUE(metadata.EstConducteur);
    EXPECT_EQ(metadata.Forename, "Jean Paul");
    EXPECT_EQ(metadata.Lastname, "Dupont");
    EXPECT_EQ(metadata.DateofBirth, "17/05/1970");
    EXPECT_EQ(metadata.Id, 12);

    // The same object is loaded again on purpose. The vehicle file has no id line, so Id must fall
    // from 12 to 0; a loader that kept old fields would mix two holders.
    ASSERT_TRUE(LoadArchivableMetadata(folder.File("car/vu.ddd"), metadata));
    EXPECT_FALSE(metadata.EstConducteur);
    EXPECT_EQ(metadata.RegNb, "ABC 123");
    EXPECT_EQ(metadata.Id, 0);
    EXPECT_EQ(TypeTransportSuedois(metadata.VehicleType), 1);
    EXPECT_EQ(ModeTransportSuedois(metadata.TransportType), 1);
    EXPECT_TRUE(IsPaysSuede("SVERIGE"));

    EXPECT_FALSE(LoadArchivableMetadata(folder.File("none/x.ddd"), metadata));
}

// The full bilingual text and either half of it give the same code. Apart from case the match is
// exact, so the trailing blank in "Gods " yields 0, the same answer as for an empty text.
TEST(ArchivableMetadata, SwedishTransportCodes) {
    EXPECT_EQ(TypeTransportSuedois("Persontransport"), 2);
    EXPECT_EQ(TypeTransportSuedois("gods"), 1);  // case is ignored
    EXPECT_EQ(TypeTransportSuedois("Gods "), 0);
    for (const char* text : {"Ja - Mot betalning", "Ja", "Mot betalning"}) EXPECT_EQ(ModeTransportSuedois(text), 1);
    for (const char* text : {"Nej - Egen räkning", "Nej", "Egen räkning"}) EXPECT_EQ(ModeTransportSuedois(text), 2);
    EXPECT_EQ(ModeTransportSuedois(""), 0);
}

TEST(ArchivableMetadata, FolderWalkSkipsDotFoldersAndLinks) {
    TempFolder folder;
    folder.WriteFile("b.ddd", "x");
    folder.WriteFile("a/c.ddd", "x");
    folder.WriteFile("a/d/e.ddd", "x");
    folder.WriteFile(".hidden/f.ddd", "x");
    // The link points at "a", so following it would list c.ddd and e.ddd a second time under
    // another path.
    std::filesystem::create_directory_symlink(folder.File("a"), folder.File("link"));
    std::vector<std::string> flat, deep;
    ListFichiers(folder.Path(), false, flat);
    ListFichiers(folder.Path(), true, deep);
    EXPECT_EQ(flat, (std::vector<std::string>{folder.File("b.ddd")}));
    // The vectors are compared in order, so the walk must return a stable sequence: a/c.ddd
    // precedes b.ddd although b.ddd was written first.
    EXPECT_EQ(deep, (std::vector<std::string>{folder.File("a/c.ddd"), folder.File("a/d/e.ddd"), folder.File("b.ddd")}));
    std::vector<std::string> none;
    // A folder that does not exist leaves the list empty and raises nothing.
    ListFichiers(folder.File("missing"), true, none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace karvelon::test_uArchivableMetadata
