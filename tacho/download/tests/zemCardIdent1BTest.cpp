/*
 * Checks that card identification records are decoded from raw bytes into the right fields, and
 * that the small byte helpers handle text, BCD and hexadecimal. Most tests build an elementary
 * file with the writer helpers, wrap it in a stream, load an object from it and compare the fields
 * with what was put in. Where a file holds two records, both objects read from one stream, so the
 * card must be loaded before its holder. Other tests feed hand-written bytes or set a field
 * directly to reach short input and impossible dates.
 */
#include "tacho/download/zemCardIdent1B.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tacho/model/zemExceptions.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_zemCardIdent1B {
namespace {

using testing::ByteVector;
using testing::CardFileContent;
using testing::CardKind;

// The string is built from an iterator pair, so zero bytes inside a record do not cut it short.
std::istringstream StreamOf(const ByteVector& bytes) {
    return std::istringstream(std::string(bytes.begin(), bytes.end()));
}

TEST(CardIdentObjects, ApplicationIdentificationReadsTheFieldsOfEachCardType) {
    struct Case {
        CardKind kind;
        std::uint8_t events, faults;
        std::uint16_t control, company;
        std::uint8_t calibrations;
    };
    for (const Case& c : {Case{CardKind::Driver, 2, 3, 0, 0, 0},
                          Case{CardKind::Workshop, 2, 3, 0, 0, 7},
                          Case{CardKind::Control, 0, 0, 230, 0, 0},
                          Case{CardKind::Company, 0, 0, 0, 200, 0}}) {
        CardFileContent contenu = testing::TypicalCardContent(c.kind);
        // The five counts are set whatever the card type. A zero in the table above therefore
        // shows that this type has no such field, not that the input held zero: the driver card
        // gives 0 control records although 230 was asked for.
        contenu.eventsPerType = 2;
        contenu.faultsPerType = 3;
        contenu.controlActivityRecords = 230;
        contenu.companyActivityRecords = 200;
        contenu.calibrationRecords = 7;
        auto stream = StreamOf(testing::ApplicationIdentificationEF(contenu));
        TCardAplicationIdentification app;
        app.LoadFromStream(stream);
        // One loop runs all card types, so the trace names the type in a failure message.
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(app.typeOfTachographCardId, static_cast<int>(c.kind));
        EXPECT_EQ(app.cardStructureVersion, 0x0100);
        EXPECT_EQ(app.noOfEventsPerType, c.events);
        EXPECT_EQ(app.noOfFaultsPerType, c.faults);
        EXPECT_EQ(app.noOfControlActivityRecords, c.control);
        EXPECT_EQ(app.noOfCompanyActivityRecords, c.company);
        EXPECT_EQ(app.noOfCalibrationRecords, c.calibrations);
        // Only driver and workshop cards are expected to have activity, vehicle and place data.
        // The 4 and 6 below are not set in this test, so they depend on the defaults of the
        // content helper.
        const bool activity = c.kind == CardKind::Driver || c.kind == CardKind::Workshop;
        EXPECT_EQ(app.activityStructureLength != 0, activity);
        EXPECT_EQ(app.noOfCardVehicleRecords, activity ? 4 : 0);
        EXPECT_EQ(app.noOfCardPlaceRecords, activity ? 6 : 0);
    }
}

TEST(CardIdentObjects, DriverIdentificationGivesNumberNamesAndBirthDate) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Driver);
    contenu.cardNumber = "1000000123456700";
    contenu.surname = "M\xDCLLER";  // ISO 8859-1
    contenu.firstNames = "ANNE MARIE";
    auto stream = StreamOf(testing::IdentificationEF(contenu));
    TCardIdentification card;
    TDriverCardHolderIdentification holder;
    // The holder record starts where the card record stops, so swapping these two loads would
    // shift every field.
    card.LoadFromStream(stream);
    holder.LoadFromStream(stream);
    EXPECT_EQ(card.cardIssuingMemberState, 0x11);
    EXPECT_EQ(card.GetCardNumber(), "1000000123456700");
    EXPECT_EQ(card.cardValidityBegin, testing::ToTimeReal(contenu.validityBegin));
    // The single byte DC on the card comes back as the two UTF-8 bytes C3 9C.
    EXPECT_EQ(holder.GetHolderSurname(), "M\xC3\x9CLLER");
    EXPECT_EQ(holder.GetHolderFirstNames(), "ANNE MARIE");
    EXPECT_EQ(holder.GetBirthDate(), EncodeDate(1970, 5, 17));
    EXPECT_EQ(std::string(holder.cardHolderPreferredLanguage.begin(),
                          holder.cardHolderPreferredLanguage.end()),
              "fr");
}

TEST(CardIdentObjects, WorkshopIdentificationKeepsItsHolder) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Workshop);
    contenu.surname = "MARTIN";
    auto stream = StreamOf(testing::IdentificationEF(contenu));
    TCardIdentification card;
    TWorkshopCardHolderIdentification holder;
    card.LoadFromStream(stream);
    holder.LoadFromStream(stream);
    EXPECT_EQ(card.GetCardNumber(), contenu.cardNumber);
    EXPECT_EQ(holder.GetHolderSurname(), "MARTIN");
    // The two records together must consume the file exactly; one byte too few read would leave
    // peek with a value other than eof.
    EXPECT_EQ(stream.peek(), std::char_traits<char>::eof());  // 211 bytes, all read
}

TEST(CardIdentObjects, BirthDateFallsBackToNewYearOnlyForADayThatDoesNotExist) {
    struct Case {
        std::array<std::uint8_t, 4> bcd;
        TDateTime expected;
    };
    // 30 February and month 13 keep their year and become 1 January 1975, while 29 February 2000
    // is a real leap day and must come through untouched.
    for (const Case& c : {Case{{0x19, 0x75, 0x04, 0x12}, EncodeDate(1975, 4, 12)},
                          Case{{0x19, 0x75, 0x02, 0x30}, EncodeDate(1975, 1, 1)},
                          Case{{0x19, 0x75, 0x13, 0x01}, EncodeDate(1975, 1, 1)},
                          Case{{0x20, 0x00, 0x02, 0x29}, EncodeDate(2000, 2, 29)}}) {
        TDriverCardHolderIdentification holder;
        holder.cardHolderBirthDate = c.bcd;
        EXPECT_EQ(holder.GetBirthDate(), c.expected);
    }
    // With all four BCD bytes zero there is no usable year to fall back on, so the getter throws
    // instead of returning a date.
    TDriverCardHolderIdentification zero;
    EXPECT_THROW(zero.GetBirthDate(), EConvertError);
}

TEST(CardIdentObjects, IccGivesHexadecimalNumbers) {
    // The layout is 1 byte for the clock stop, 8 for the serial number, 8 for the approval number,
    // 1 for the personaliser, 5 that are not checked here and 2 for the IC identifier, 25 in all.
    ByteVector bytes = {0x01, 0x00, 0x00, 0x12, 0x34, 0x0B, 0x06, 0x01, 0xAF,
                        0x65, 0x31, 0x2D, 0x30, 0x30, 0x30, 0x31, 0x00, 0xA1,
                        1, 2, 3, 4, 5, 0x01, 0x02};
    auto stream = StreamOf(bytes);
    TEF_ICC icc;
    icc.LoadFromStream(stream);
    EXPECT_EQ(icc.clockStop, 1);
    EXPECT_EQ(icc.cardExtendedSerialNumber, "000012340B0601AF");
    // The approval number holds character codes, yet it is given as hexadecimal digits, including
    // the closing zero byte.
    EXPECT_EQ(icc.cardApprovalNumber, "65312D3030303100");
    EXPECT_EQ(icc.cardPersonaliserID, 0xA1);
    EXPECT_EQ(icc.icIdentifier[1], 0x02);
}

TEST(CardIdentObjects, AStreamEndingInsideARecordLeavesZeros) {
    // Three bytes cover the member state and two digits of the number. Loading must not throw, and
    // whatever the stream could not fill has to read as zero, which is why the number ends after
    // "12".
    auto stream = StreamOf({0x11, '1', '2'});
    TCardIdentification card;
    EXPECT_NO_THROW(card.LoadFromStream(stream));
    EXPECT_EQ(card.cardIssuingMemberState, 0x11);
    EXPECT_EQ(card.GetCardNumber(), "12");
    EXPECT_EQ(card.cardExpiryDate, 0u);
}

TEST(CardIdentObjects, SmallHelpers) {
    const ByteVector bytes = {' ', 'A', 'B', ' ', 0x00, 0xE9};
    EXPECT_EQ(ExtractCardString(bytes, 0, 5), "AB");
    EXPECT_EQ(ExtractCardString(bytes, 5, 1), "\xC3\xA9");
    // A range that runs past the end gives an empty string, not a shortened one: 4 + 3 is 7, but
    // there are only 6 bytes.
    EXPECT_EQ(ExtractCardString(bytes, 4, 3), "");
    EXPECT_EQ(ExtractCardString(bytes, 7, 0), "");
    EXPECT_EQ(BCDToInt(0x59), 59);
    // Nibbles are not checked for being decimal: A and B count as 10 and 11, so the result is 10 *
    // 10 + 11 = 111.
    EXPECT_EQ(BCDToInt(0xAB), 111);
    std::string hex = "x";
    BytesToHex(hex, bytes, 4, 2);
    EXPECT_EQ(hex, "x00E9");
    // BytesToHex appends to the text it is given and clips the range to the bytes present, so
    // asking for 10 bytes at offset 5 adds just E9.
    BytesToHex(hex, bytes, 5, 10);
    EXPECT_EQ(hex, "x00E9E9");
}

}  // namespace
}  // namespace karvelon::test_zemCardIdent1B
