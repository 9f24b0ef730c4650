/*
 * Turns the 16-byte record into text and back, and formats the version and dates shown beside it.
 * ProgrammedRecordText yields 16 groups that RecordFromText can parse. Its date lands in bytes 8
 * to 13, where ProductionDateText picks it up again.
 */
#include "scanner-tools/w6cfg/W6Record.h"

#include <sstream>
#include <vector>

namespace karvelon::w6cfg {

namespace {

std::string TwoDecimal(int value) {
    // The second modulo brings negative values into 0 to 99: 2024 gives "24" and -5 gives "95".
    const int kept = ((value % 100) + 100) % 100;
    return std::string(1, static_cast<char>('0' + kept / 10)) + static_cast<char>('0' + kept % 10);
}

// Lower-case letters give -1 too, so a group such as "ee" is refused.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::vector<std::string> Groups(const std::string& text) {
    std::vector<std::string> groups;
    std::istringstream in(text);
    for (std::string group; in >> group;)
        groups.push_back(group);
    return groups;
}

std::uint8_t GroupByte(const std::string& group) {
    const std::string notHex = "Erreur conversion : " + group + " n'est pas un héxadécimal !";
    if (group.empty())
        throw ERecordConversion(notHex);
    // All characters are tested before the length, so "1G5" is reported as not hexadecimal and
    // "123" as too long. A single digit passes: "7" gives 7.
    for (char c : group)
        if (HexValue(c) < 0)
            throw ERecordConversion(notHex);
    if (group.size() > 2)
        throw ERecordConversion("Erreur conversion : " + group + " n'est pas un héxadécimal à 2 digits !");
    int value = 0;
    for (char c : group)
        value = value * 16 + HexValue(c);
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::string HexDigits(unsigned value, int digits) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string text;
    // The loop runs at least once, so 0 still yields a digit. Longer values are not cut: 0x123
    // with two digits gives "123".
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return text;
}

std::string RecordText(const Record& record) {
    std::string text;
    for (std::size_t i = 0; i < record.size(); ++i)
        text += (i ? " " : "") + HexDigits(record[i], 2);
    return text;
}

std::string ProductionDateText(const Record& r) {
    auto hex = [&](std::size_t i) { return HexDigits(r[i], 2); };
    return hex(10) + "/" + hex(9) + "/20" + hex(8) + ", " + hex(11) + ":" + hex(12) + ":" + hex(13);
}

std::string VersionText(int version) {
    return std::to_string((version >> 8) & 0xFF) + "." + std::to_string(version & 0xFF);
}

std::string DateTimeText(const DateTimeParts& when) {
    return TwoDecimal(when.day) + "/" + TwoDecimal(when.month) + "/" + std::to_string(when.year) + " " +
           TwoDecimal(when.hour) + ":" + TwoDecimal(when.minute) + ":" + TwoDecimal(when.second);
}

std::string ProgrammedRecordText(bool confirmed, int version, const DateTimeParts& when) {
    std::string text = confirmed ? "C0 47 05 04 EE " : "00 47 05 04 EE ";
    // The low byte goes first: version 256 gives "00 01".
    text += HexDigits(version & 0xFF, 2) + " " + HexDigits((version >> 8) & 0xFF, 2);
    text += " 00 ";
    // Day 28 is written as "28" and parsed as byte 0x28, which ProductionDateText prints as "28"
    // again.
    text += TwoDecimal(when.year) + " " + TwoDecimal(when.month) + " " + TwoDecimal(when.day) + " " +
            TwoDecimal(when.hour) + " " + TwoDecimal(when.minute) + " " + TwoDecimal(when.second);
    return text + " 00 00";
}

Record RecordFromText(const std::string& text) {
    const std::vector<std::string> groups = Groups(text);
    Record record{};
    // Groups after the sixteenth are ignored; an empty text throws at the first byte.
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = GroupByte(i < groups.size() ? groups[i] : std::string());
    return record;
}

Record UnknownProductRecord() {
    Record record;
    record.fill(' ');
    record[5] = '?';
    return record;
}

}  // namespace karvelon::w6cfg
