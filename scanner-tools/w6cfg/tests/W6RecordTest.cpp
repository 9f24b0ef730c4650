/*
 * Checks the conversions between a 16-byte record, its text of hexadecimal pairs, and the version
 * and date shown from it. A programmed text is built, parsed to bytes and written out again, which
 * must give back the same text. Texts that do not parse must raise ERecordConversion with the
 * faulty group in the message.
 */
#include "scanner-tools/w6cfg/W6Record.h"

#include <gtest/gtest.h>

namespace karvelon::w6cfg {
namespace {

// Month, day, hour, minute and second all differ, so two swapped fields would show.
const DateTimeParts kStamp{2024, 2, 3, 9, 5, 7};

TEST(W6Record, AProgrammedRecordCarriesTheVersionAndTheDateAsDecimalDigits) {
    struct Case {
        bool confirmed;
        int version;
        DateTimeParts when;
        const char* text;
    };
    // The version goes low byte first: 256 is 0x0100, hence 00 01. The date keeps the year's last
    // two digits, and a default DateTimeParts comes out as 99 12 30.
    const Case cases[] = {
        {true, 256, kStamp, "C0 47 05 04 EE 00 01 00 24 02 03 09 05 07 00 00"},
        {false, 256, kStamp, "00 47 05 04 EE 00 01 00 24 02 03 09 05 07 00 00"},
        {true, 0x0203, {2031, 12, 31, 23, 59, 58}, "C0 47 05 04 EE 03 02 00 31 12 31 23 59 58 00 00"},
        {true, 0, DateTimeParts{}, "C0 47 05 04 EE 00 00 00 99 12 30 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgrammedRecordText(c.confirmed, c.version, c.when), c.text);
        EXPECT_EQ(RecordText(RecordFromText(c.text)), c.text);
    }
}

TEST(W6Record, TextsOfARecord) {
    const Record record = RecordFromText("C0 47 05 04 EE 00 01 00 24 02 03 09 05 07 00 00");
    EXPECT_EQ(record[5], 0x00);
    EXPECT_EQ(record[6], 0x01);
    EXPECT_EQ(record[8], 0x24);
    EXPECT_EQ(ProductionDateText(record), "03/02/2024, 09:05:07");
    EXPECT_EQ(VersionText(256), "1.0");
    // High byte, then low byte, each in decimal: 0x0A is 10 and 0x0B is 11.
    EXPECT_EQ(VersionText(0x0A0B), "10.11");
    EXPECT_EQ(DateTimeText(kStamp), "03/02/2024 09:05:07");
    // The width is a minimum: short numbers get leading zeros, longer ones are not cut.
    EXPECT_EQ(HexDigits(0x547, 4), "0547");
    EXPECT_EQ(HexDigits(0x12345, 4), "12345");
    Record blank;
    blank.fill(0xFF);
    EXPECT_EQ(RecordText(blank), "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
    EXPECT_EQ(RecordText(UnknownProductRecord()), "20 20 20 20 20 3F 20 20 20 20 20 20 20 20 20 20");
}

TEST(W6Record, GroupsThatAreNotTwoHexadecimalDigitsAreRefusedByName) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Lower-case digits are refused too. A group longer than two gets the message about length,
    // and a text one group short reports an empty name.
    const Case cases[] = {
        {"C0 47 G5 04 EE 00 01 00 24 02 03 09 05 07 00 00", "Erreur conversion : G5 n'est pas un héxadécimal !"},
        {"c0 47 05 04 EE 00 01 00 24 02 03 09 05 07 00 00", "Erreur conversion : c0 n'est pas un héxadécimal !"},
        {"C0 470 05 04 EE 00 01 00 24 02 03 09 05 07 00 00",
         "Erreur conversion : 470 n'est pas un héxadécimal à 2 digits !"},
        {"C0 47 05 04 EE 00 01 00 24 02 03 09 05 07 00 FFFFFFFFFFFF",
         "Erreur conversion : FFFFFFFFFFFF n'est pas un héxadécimal à 2 digits !"},
        {"C0 47 05 04 EE 00 01 00 24 02 03 09 05 07 00", "Erreur conversion :  n'est pas un héxadécimal !"},
    };
    for (const Case& c : cases) {
        try {
            RecordFromText(c.text);
            // Without this, a text that converts would pass unnoticed.
            ADD_FAILURE() << c.text << " converted";
        } catch (const ERecordConversion& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // One digit is enough for a group: A is read as 0x0A.
    EXPECT_EQ(RecordFromText("1 2 3 4 5 6 7 8 9 A B C D E F 0")[9], 0x0A);
}

}  // namespace
}  // namespace karvelon::w6cfg
