/*
 * Reads the identification records of a card field by field, keeping most values raw, and turns
 * some of them into text or dates when asked. Each LoadFromStream must find the stream at the
 * start of its record and reads in the order of the card layout, so moving one read shifts those
 * that follow. The getters decode the raw bytes again at each call, so they reflect the latest
 * load.
 */
#include "tacho/download/zemCardIdent1B.h"

#include <algorithm>

#include "tacho/download/zemBufferMemoire.h"
#include "tacho/download/zemCrypto.h"
#include "tacho/model/zemCodePage.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

template <std::size_t N>
std::string HexOf(const std::array<std::uint8_t, N>& bytes) {
    std::string text;
    BytesToHex(text, bytes, 0, N);
    return text;
}

// A text field made of a code-page byte and the characters that follow it.
template <std::size_t N>
std::string CodePageField(const std::array<std::uint8_t, N>& field) {
    const std::string raw(field.begin() + 1, field.end());
    // Trimmed as single bytes first; field[0] then selects the code page for the conversion.
    return CodePageToUtf8(TrimControls(raw), field[0]);
}

}  // namespace

std::string ExtractCardString(std::span<const std::uint8_t> bytes, std::size_t start,
                              std::size_t count) {
    // Written as a subtraction so that a huge count cannot wrap start + count round to a small
    // number.
    if (start > bytes.size() || count > bytes.size() - start) return {};
    const std::string raw(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                          bytes.begin() + static_cast<std::ptrdiff_t>(start + count));
    return Latin1ToUtf8(TrimControls(raw));
}

int BCDToInt(std::uint8_t value) { return TBufferMemoire::BcdValue(value); }

void BytesToHex(std::string& text, std::span<const std::uint8_t> bytes, std::size_t start,
                std::size_t count) {
    if (start >= bytes.size()) return;
    // Clips where ExtractCardString gives up: from 8 bytes, start 6 and count 4 append two bytes,
    // so four digits.
    text += BytesToHexText(bytes.subspan(start, std::min(count, bytes.size() - start)));
}

void TEF_ICC::LoadFromStream(std::istream& stream) {
    std::array<std::uint8_t, 8> serial{};
    std::array<std::uint8_t, 8> approval{};
    ReadByte(stream, clockStop);
    ReadBytes(stream, serial);
    ReadBytes(stream, approval);
    ReadByte(stream, cardPersonaliserID);
    ReadBytes(stream, embedderIcAssemblerId);
    ReadBytes(stream, icIdentifier);
    // HexOf starts from an empty text, so loading again replaces the digits instead of adding to
    // them.
    cardExtendedSerialNumber = HexOf(serial);
    cardApprovalNumber = HexOf(approval);
}

void TCardAplicationIdentification::LoadFromStream(std::istream& stream) {
    ReadByte(stream, typeOfTachographCardId);
    ReadWordBE(stream, cardStructureVersion);
    // The type decides how many bytes follow the first three: 2 for control and company cards, 7
    // for driver cards and 8 for workshop cards. With another type nothing more is read. Counts
    // that do not belong to the type keep their former values.
    switch (typeOfTachographCardId) {
        case 3:
            ReadWordBE(stream, noOfControlActivityRecords);
            break;
        case 4:
            ReadWordBE(stream, noOfCompanyActivityRecords);
            break;
        case 1:
        case 2:
            ReadByte(stream, noOfEventsPerType);
            ReadByte(stream, noOfFaultsPerType);
            ReadWordBE(stream, activityStructureLength);
            ReadWordBE(stream, noOfCardVehicleRecords);
            ReadByte(stream, noOfCardPlaceRecords);
            if (typeOfTachographCardId == 2) ReadByte(stream, noOfCalibrationRecords);
            break;
        default:
            break;
    }
}

void TCardIdentification::LoadFromStream(std::istream& stream) {
    ReadByte(stream, cardIssuingMemberState);
    ReadBytes(stream, cardNumber);
    ReadBytes(stream, cardIssuingAuthorityName);
    ReadLongBE(stream, cardIssueDate);
    ReadLongBE(stream, cardValidityBegin);
    ReadLongBE(stream, cardExpiryDate);
}

std::string TCardIdentification::GetCardNumber() const {
    return ExtractCardString(cardNumber, 0, cardNumber.size());
}

void TDriverCardHolderIdentification::LoadFromStream(std::istream& stream) {
    ReadBytes(stream, holderSurname);
    ReadBytes(stream, holderFirstNames);
    ReadBytes(stream, cardHolderBirthDate);
    ReadBytes(stream, cardHolderPreferredLanguage);
}

std::string TDriverCardHolderIdentification::GetHolderSurname() const {
    return CodePageField(holderSurname);
}

std::string TDriverCardHolderIdentification::GetHolderFirstNames() const {
    return CodePageField(holderFirstNames);
}

TDateTime TDriverCardHolderIdentification::GetBirthDate() const {
    const int year = BCDToInt(cardHolderBirthDate[0]) * 100 + BCDToInt(cardHolderBirthDate[1]);
    const int month = BCDToInt(cardHolderBirthDate[2]);
    const int day = BCDToInt(cardHolderBirthDate[3]);
    // Hex bytes 19 85 00 00 have no month or day and give 1 January 1985.
    if (IsValidDate(year, month, day)) return EncodeDate(year, month, day);
    return EncodeDate(year, 1, 1);
}

void TWorkshopCardHolderIdentification::LoadFromStream(std::istream& stream) {
    ReadBytes(stream, workshopName);
    ReadBytes(stream, workshopAddress);
    // The holder's names come after two 36-byte workshop fields, so the surname starts at offset
    // 72.
    ReadBytes(stream, holderSurname);
    ReadBytes(stream, holderFirstNames);
    ReadBytes(stream, cardHolderPreferredLanguage);
}

std::string TWorkshopCardHolderIdentification::GetHolderSurname() const {
    return CodePageField(holderSurname);
}

void TCardDrivingLicenceInformation::LoadFromStream(std::istream& stream) {
    ReadBytes(stream, drivingLicenceIssuingAuthority);
    ReadByte(stream, drivingLicenceIssuingNation);
    ReadBytes(stream, drivingLicenceNumber);
}

}  // namespace karvelon
