#pragma once
// The USB interface's 16-byte configuration record and the texts the tool shows of it.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace karvelon::w6cfg {

using Record = std::array<std::uint8_t, 16>;

// A local date and time, as the tool stamps a programmed interface.
struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// A record text that does not convert back into bytes.
class ERecordConversion : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// value as upper-case hexadecimal, at least digits long ("0547", "EE03").
std::string HexDigits(unsigned value, int digits);

// The bytes as two hexadecimal digits each, separated by blanks.
std::string RecordText(const Record& record);

// Byte 10 "/" byte 9 "/20" byte 8 ", " byte 11 ":" byte 12 ":" byte 13, each as two hexadecimal
// digits: "03/02/2024, 09:05:07".
std::string ProductionDateText(const Record& record);

// High byte "." low byte, in decimal: 256 gives "1.0".
std::string VersionText(int version);

// "dd/mm/yyyy hh:nn:ss".
std::string DateTimeText(const DateTimeParts& when);

// The text of the record a programming writes: "C0" when the loop-back test was confirmed, else
// "00"; 47 05 04 EE; the version's low and high bytes; 00; the date "yy mm dd hh nn ss", each
// two decimal digits read as one hexadecimal byte; 00 00.
std::string ProgrammedRecordText(bool confirmed, int version, const DateTimeParts& when);

// The 16 blank-separated two-digit groups as bytes. ERecordConversion names the first group that
// is not hexadecimal or longer than two digits ("Erreur conversion : ..."); a missing group counts
// as an empty one.
Record RecordFromText(const std::string& text);

// What the tool shows for an interface whose product it does not know: 16 blanks, "?" as byte 5.
Record UnknownProductRecord();

}  // namespace karvelon::w6cfg
