#pragma once
// Identification records of a tachograph card, each read from a stream positioned at its data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon {

// A stream that ends inside a record leaves the missing bytes as zeros; nothing is raised.

// EF ICC (0x0002), 25 bytes.
class TEF_ICC {
public:
    void LoadFromStream(std::istream& stream);

    std::uint8_t clockStop = 0;
    std::string cardExtendedSerialNumber;  // 16 upper-case hexadecimal digits
    std::string cardApprovalNumber;        // 16 upper-case hexadecimal digits
    std::uint8_t cardPersonaliserID = 0;
    std::array<std::uint8_t, 5> embedderIcAssemblerId{};
    std::array<std::uint8_t, 2> icIdentifier{};
};

// EF Application_Identification (0x0501); the fields present depend on the card type.
class TCardAplicationIdentification {
public:
    void LoadFromStream(std::istream& stream);

    std::uint8_t typeOfTachographCardId = 0;  // 1 driver, 2 workshop, 3 control, 4 company
    std::uint16_t cardStructureVersion = 0;
    std::uint16_t noOfControlActivityRecords = 0;  // control cards
    std::uint16_t noOfCompanyActivityRecords = 0;  // company cards
    std::uint8_t noOfEventsPerType = 0;            // driver and workshop cards
    std::uint8_t noOfFaultsPerType = 0;
    std::uint16_t activityStructureLength = 0;
    std::uint16_t noOfCardVehicleRecords = 0;
    std::uint8_t noOfCardPlaceRecords = 0;
    std::uint8_t noOfCalibrationRecords = 0;  // workshop cards
};

// First part of EF Identification (0x0520), 65 bytes.
class TCardIdentification {
public:
    static constexpr std::size_t kSize = 65;

    void LoadFromStream(std::istream& stream);
    // The card number, trimmed.
    std::string GetCardNumber() const;

    std::uint8_t cardIssuingMemberState = 0;
    std::array<std::uint8_t, 16> cardNumber{};
    std::array<std::uint8_t, 36> cardIssuingAuthorityName{};  // code page and 35 characters
    std::uint32_t cardIssueDate = 0;                          // raw TimeReal values
    std::uint32_t cardValidityBegin = 0;
    std::uint32_t cardExpiryDate = 0;
};

// Holder part of EF Identification on a driver card, 78 bytes.
class TDriverCardHolderIdentification {
public:
    void LoadFromStream(std::istream& stream);
    std::string GetHolderSurname() const;
    std::string GetHolderFirstNames() const;
    // The packed BCD birth date; 1 January of its year when the day does not exist.
    // EConvertError when the year itself is not valid.
    TDateTime GetBirthDate() const;

    std::array<std::uint8_t, 36> holderSurname{};
    std::array<std::uint8_t, 36> holderFirstNames{};
    std::array<std::uint8_t, 4> cardHolderBirthDate{};
    std::array<std::uint8_t, 2> cardHolderPreferredLanguage{};
};

// Holder part of EF Identification on a workshop card, 146 bytes.
class TWorkshopCardHolderIdentification {
public:
    void LoadFromStream(std::istream& stream);
    std::string GetHolderSurname() const;

    std::array<std::uint8_t, 36> workshopName{};
    std::array<std::uint8_t, 36> workshopAddress{};
    std::array<std::uint8_t, 36> holderSurname{};
    std::array<std::uint8_t, 36> holderFirstNames{};
    std::array<std::uint8_t, 2> cardHolderPreferredLanguage{};
};

// EF Driving_Licence_Info (0x0521), 53 bytes.
class TCardDrivingLicenceInformation {
public:
    void LoadFromStream(std::istream& stream);

    std::array<std::uint8_t, 36> drivingLicenceIssuingAuthority{};
    std::uint8_t drivingLicenceIssuingNation = 0;
    std::array<std::uint8_t, 16> drivingLicenceNumber{};
};

// count bytes from start (0 = first) as ISO 8859-1 text, trimmed; empty when they run past the
// end of the bytes.
std::string ExtractCardString(std::span<const std::uint8_t> bytes, std::size_t start,
                              std::size_t count);
// High nibble times 10 plus low nibble.
int BCDToInt(std::uint8_t value);
// Appends two upper-case hexadecimal digits per byte of bytes[start, start + count) to text.
void BytesToHex(std::string& text, std::span<const std::uint8_t> bytes, std::size_t start,
                std::size_t count);

}  // namespace karvelon
