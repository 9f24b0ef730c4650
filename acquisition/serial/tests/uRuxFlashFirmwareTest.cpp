// Firmware files of the download key: HEX records, the version they hold, the list of a folder.
#include "acquisition/serial/uRuxFlashFirmware.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/testing/RuxFlashImage.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::acquisition::test_uRuxFlashFirmware {
namespace {

namespace kt = karvelon::testing;

// Checks the path of a firmware file from text to key: LitEnregistrementsHex cuts the text into
// records, EnregistrementAProgrammer chooses those to send, and VersionDansHex finds the version
// among them. The folder functions build on this, listing a file when its name and its content
// give the same version. Failures come back as empty results: no value for a text, an empty list
// for a folder.
TEST(FirmwareHex, RecordsAreFoundAtEachColonWhateverLiesBetween) {
    const std::string text = "garbage" + kt::HexLine({0x0200, 0, {1, 2, 3}}) + "\n\n" +
                             kt::HexLine({0x1234, 4, {}}) + kt::HexLine({0, 1, {}});
    const auto records = LitEnregistrementsHex(text);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 3U);
    EXPECT_EQ((*records)[0].Debut, 7U);
    // Eleven characters for the colon, length, address, type and checksum, plus two for each of
    // the three data bytes: 17.
    EXPECT_EQ((*records)[0].Longueur, 17U);
    EXPECT_EQ((*records)[0].Adresse, 0x0200);
    EXPECT_EQ((*records)[0].Donnees, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ((*records)[1].Type, 4);
    EXPECT_EQ(text.substr((*records)[2].Debut, (*records)[2].Longueur), ":00000001FF");
}

TEST(FirmwareHex, MalformedRecordsRefuseTheText) {
    // In order: sixteen bytes announced and none present, three announced but the digits run out,
    // a G among the digits, and no length at all.
    for (const std::string& text : {std::string(":10020000"), std::string(":0302000001020"),
                                   std::string(":03020000010G03F5"), std::string(":Z")}) {
        EXPECT_FALSE(LitEnregistrementsHex(text)) << text;
    }
    // A text without a colon is valid and has no records, which differs from a malformed one.
    EXPECT_TRUE(LitEnregistrementsHex("no record at all"));
}

TEST(FirmwareHex, OnlyDataRecordsOfTheProgramAreaAreSent) {
    struct Case {
        int address;
        int type;
        bool sent;
    };
    // Both ends of the area are tested: 0x0200 and 0x67BF are inside, their outer neighbours
    // outside. Address 0x3000 is inside, so there the type alone refuses the record.
    const Case cases[] = {{0x01FF, 0, false}, {0x0200, 0, true}, {0x67BF, 0, true},
                          {0x67C0, 0, false}, {0x3000, 4, false}, {0x3000, 1, false}};
    for (const Case& c : cases) {
        TEnregistrementHex record;
        record.Adresse = c.address;
        record.Type = c.type;
        EXPECT_EQ(EnregistrementAProgrammer(record), c.sent) << c.address << " " << c.type;
    }
}

TEST(FirmwareHex, VersionIsReadFromTheRecordAt67C0) {
    EXPECT_EQ(VersionDansHex(kt::MakeFirmwareHex("1005", {0x0200})), 1005);
    EXPECT_EQ(VersionDansHex(kt::MakeFirmwareHex("0987", {})), 987);
    EXPECT_FALSE(VersionDansHex(kt::MakeFirmwareHex("10A5", {})));
    // A well-formed text with no record at 0x67C0 has no version.
    EXPECT_FALSE(VersionDansHex(kt::HexLine({0x0200, 0, {1}})));
    kt::HexRecord shortRecord = kt::VersionRecord("1005");
    shortRecord.data.resize(20);  // the digits would run past its data
    EXPECT_FALSE(VersionDansHex(kt::HexLine(shortRecord)));
}

TEST(FirmwareFolder, VersionsOfFilesWhoseNameAndContentAgree) {
    karvelon::testing::TempFolder folder;
    folder.WriteFile("1005.HEX", kt::MakeFirmwareHex("1005", {0x0200}));
    folder.WriteFile("1010_beta.hex", kt::MakeFirmwareHex("1010", {}));
    folder.WriteFile("0999.Hex", kt::MakeFirmwareHex("0999", {}));
    // Each file from here on breaks one condition: matching versions, readable records, a name
    // starting with digits, the HEX extension.
    folder.WriteFile("1020.HEX", kt::MakeFirmwareHex("1019", {}));  // name and content differ
    folder.WriteFile("1030.HEX", ":10020000");                       // does not parse
    folder.WriteFile("abcd.HEX", kt::MakeFirmwareHex("1040", {}));
    folder.WriteFile("1050.TXT", kt::MakeFirmwareHex("1050", {}));
    // Versions stay text, so 0999 keeps its zero, and the list is in ascending order. The suffix
    // in 1010_beta and the case of the extension do not matter here.
    EXPECT_EQ(ListeVersionsFirmware(folder.Path()),
              (std::vector<std::string>{"0999", "1005", "1010"}));
    EXPECT_TRUE(ListeVersionsFirmware(folder.File("absent")).empty());

    EXPECT_EQ(LitFirmware(folder.Path(), "0999"), kt::MakeFirmwareHex("0999", {}));
    EXPECT_TRUE(LitFirmware(folder.Path(), "1005"));  // "1005.HEX" found as "1005.Hex"
    EXPECT_FALSE(LitFirmware(folder.Path(), "1010"));  // only "<version>.Hex" is opened
}

TEST(FirmwareFolder, VersionNumbersAreDigitsOnly) {
    EXPECT_EQ(NombreVersion("1005"), 1005);
    EXPECT_EQ(NombreVersion("0010"), 10);
    // The whole text must be digits: refused are an empty text, an inner space, a letter O in
    // place of a zero, a sign and a leading space.
    for (const std::string& text : std::vector<std::string>{"", "10 5", "1O05", "-100", " 100"})
        EXPECT_FALSE(NombreVersion(text)) << text;
}

}  // namespace
}  // namespace karvelon::acquisition::test_uRuxFlashFirmware
