/*
 * Turns scenario text, one "key = value" setting per line, into a Scenario plus a list of error
 * messages. ReadScenario loads the file and hands its folder to ParseScenario, which feeds
 * numbered lines to a Parser; a table maps each key to a handler that checks the value and stores
 * it. A bad line adds an error and parsing goes on, so accepted settings come back alongside the
 * errors. Finish has to come last, since it settles whether a disc is present and moves the result
 * out.
 */
#include "scanner-tools/testing/lumo7sim/SimScenario.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>

#include "platform/FileOps.h"

namespace karvelon::lumo7sim {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxScenarioBytes = 1 << 20;
constexpr int kMaxScenarioLinePixels = 4096;
// Room for the largest accepted image, 1440 x 4096 = 5,898,240 pixel bytes, plus 4096 bytes for
// the header and its comments.
constexpr std::size_t kMaxPgmBytes = std::size_t{kMinutes} * kMaxScenarioLinePixels + 4096;

std::string_view Trim(std::string_view text) {
    // The cast matters: std::isspace is undefined for negative char values, which bytes above 0x7F
    // can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The words are views into the given text, so they are valid no longer than that text is. Blank
// text gives an empty list.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    while (true) {
        text = Trim(text);
        if (text.empty())
            return words;
        std::size_t end = 0;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
}

// A decimal or 0x-hexadecimal integer within [low, high].
std::optional<long long> Number(std::string_view word, long long low, long long high) {
    const bool negative = !word.empty() && word.front() == '-';
    if (negative)
        word.remove_prefix(1);
    int base = 10;
    // At least one character must follow the prefix. A bare "0x" stays decimal, parsing stops at
    // the x, and the word is refused below.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // The whole word has to be consumed: "12x" parses as 12 but leaves end short of the word's
    // end, so it is refused, as is a value too big for long long.
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    if (negative)
        value = -value;
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// One bad word refuses the whole list, so callers never see part of it. Empty text is a valid,
// empty list; callers that need a fixed count check the size themselves.
std::optional<std::vector<long long>> Numbers(std::string_view text, long long low, long long high) {
    std::vector<long long> numbers;
    for (std::string_view word : Words(text)) {
        const auto number = Number(word, low, high);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

// The match is case-sensitive: "Yes" is refused.
std::optional<bool> YesNo(std::string_view word) {
    if (word == "yes" || word == "on")
        return true;
    if (word == "no" || word == "off")
        return false;
    return std::nullopt;
}

// The next header field of a binary PGM: a run of digits (or the magic), comments skipped.
std::string_view PgmField(std::string_view bytes, std::size_t& at) {
    while (at < bytes.size()) {
        if (bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n')
                ++at;
        } else if (std::isspace(static_cast<unsigned char>(bytes[at]))) {
            ++at;
        } else {
            break;
        }
    }
    // Leaves the cursor on the character that ended the field, not past it; LoadDisc relies on
    // this to find the first pixel byte. At the end of the data the field is empty, which Number
    // refuses.
    const std::size_t start = at;
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at])) && bytes[at] != '#')
        ++at;
    return bytes.substr(start, at - start);
}

// Loads a binary PGM of kMinutes columns into the scenario; an error text when it can't.
std::optional<std::string> LoadDisc(const fs::path& file, Scenario& scenario) {
    std::string bytes;
    try {
        bytes = platform::ReadFileBounded(file, kMaxPgmBytes);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    std::size_t at = 0;
    const std::string_view view(bytes);
    if (PgmField(view, at) != "P5")
        return file.string() + ": not a binary PGM";
    const auto width = Number(PgmField(view, at), kMinutes, kMinutes);
    const auto height = Number(PgmField(view, at), 1, kMaxScenarioLinePixels);
    // Checked for range but not used for scaling: the pixel bytes are stored as they are in the
    // file.
    const auto maxValue = Number(PgmField(view, at), 1, 255);
    if (!width || !height || !maxValue)
        return file.string() + ": 1440 columns, 1 to 4096 rows and 8-bit grey expected";
    const std::size_t size = static_cast<std::size_t>(*width * *height);
    // The cursor is on the single separator after the last header field, hence the extra 1. Two
    // rows, for example, need exactly 2880 bytes after it. The first test keeps the unsigned
    // subtraction from wrapping when the data ends with the header.
    if (at >= view.size() || view.size() - at - 1 != size)
        return file.string() + ": " + std::to_string(size) + " pixel bytes expected";
    // The scenario is first touched here, after every check, so a refused image leaves an earlier
    // disc in place.
    scenario.disc.assign(view.begin() + static_cast<std::ptrdiff_t>(at + 1), view.end());
    scenario.linePixels = static_cast<int>(*height);
    return std::nullopt;
}

// Collects the settings of one scenario. Call Line for each line in turn, then Finish once, as it
// moves the reading out. Repeated keys overwrite plain fields but add to the number sets, the hand
// states and the failing entries.
class Parser {
public:
    explicit Parser(fs::path folder) : folder_(std::move(folder)) {}

    void Line(int number, std::string_view line) {
        // A '#' starts a comment anywhere in the line, so a value, file names included, can't
        // contain one. Trimming also drops the '\r' of CRLF line ends.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            return;
        const std::size_t equals = line.find('=');
        const std::string key(Trim(line.substr(0, equals)));
        const std::string_view value = equals == std::string_view::npos ? "" : Trim(line.substr(equals + 1));
        const auto handler = Handlers().find(key);
        // A known key without '=' is an unknown line too, while "disc =" reaches its handler with
        // an empty value.
        if (equals == std::string_view::npos || handler == Handlers().end()) {
            Error(number, "unknown line \"" + std::string(line) + "\"");
            return;
        }
        if (auto error = handler->second(*this, value))
            Error(number, key + ": " + *error);
    }

    ScenarioReading Finish() {
        // Without a disc-present line, the disc counts as present exactly when an image was
        // loaded.
        if (!presentGiven_)
            reading_.scenario.discPresent = !reading_.scenario.disc.empty();
        return std::move(reading_);
    }

private:
    using Handler = std::function<std::optional<std::string>(Parser&, std::string_view)>;
    static constexpr const char* kBadValue = "bad value";

    void Error(int number, const std::string& what) {
        reading_.errors.push_back("scenario line " + std::to_string(number) + ": " + what);
    }

    Scenario& S() { return reading_.scenario; }

    // Handler setting an integer field within bounds.
    template <typename Field>
    static Handler Integer(Field Scenario::*field, long long low, long long high) {
        // The bounds given in the table must fit the field's type, because the cast after the
        // check would otherwise change the value.
        return [field, low, high](Parser& parser, std::string_view value) -> std::optional<std::string> {
            const auto number = Number(value, low, high);
            if (!number)
                return kBadValue;
            parser.S().*field = static_cast<Field>(*number);
            return std::nullopt;
        };
    }

    static Handler Flag(bool Scenario::*field) {
        return [field](Parser& parser, std::string_view value) -> std::optional<std::string> {
            const auto flag = YesNo(value);
            if (!flag)
                return kBadValue;
            parser.S().*field = *flag;
            return std::nullopt;
        };
    }

    template <typename Element>
    static Handler NumberSet(std::set<Element> Scenario::*field, long long low, long long high) {
        return [field, low, high](Parser& parser, std::string_view value) -> std::optional<std::string> {
            const auto numbers = Numbers(value, low, high);
            if (!numbers)
                return kBadValue;
            // Numbers are inserted once the whole list has passed, so a bad line adds none. An
            // empty value is accepted and changes nothing.
            for (long long number : *numbers)
                (parser.S().*field).insert(static_cast<Element>(number));
            return std::nullopt;
        };
    }

    static Handler FileName(fs::path Scenario::*field) {
        return [field](Parser& parser, std::string_view value) -> std::optional<std::string> {
            if (value.empty())
                return kBadValue;
            // A relative name is taken from the parser's folder; an absolute one replaces the
            // folder, as path's operator/ does.
            parser.S().*field = parser.folder_ / fs::path(value);
            return std::nullopt;
        };
    }

    static const std::map<std::string, Handler>& Handlers() {
        // Built on first use and shared by all parsers, which works because handlers receive the
        // parser as an argument instead of capturing it.
        static const std::map<std::string, Handler> handlers = {
            {"disc", &Parser::Disc},
            {"rotation", &Parser::Rotation},
            {"disc-present", &Parser::DiscPresent},
            {"skip", NumberSet(&Scenario::skippedMinutes, 0, kMinutes - 1)},
            {"read-time", Integer(&Scenario::readMilliseconds, 0, 600000)},
            {"hand", &Parser::Hand},
            {"power", &Parser::Power},
            {"keys", Integer(&Scenario::keys, 0, 63)},
            {"clock", &Parser::Clock},
            {"clock-half-period", Integer(&Scenario::clockHalfPeriod, 1, 1000000)},
            {"ccd-wait", Integer(&Scenario::ccdWait, 0, 1000000)},
            {"origin", &Parser::Origin},
            {"position", Integer(&Scenario::position, 0, kMinutes - 1)},
            {"port2", Integer(&Scenario::port2, 0, 255)},
            {"plate", Flag(&Scenario::testPlate)},
            {"loopback-faults", NumberSet(&Scenario::loopbackFaults, 0, 9)},
            {"vendor", Integer(&Scenario::vendor, 0, 0xFFFF)},
            {"product", &Parser::Product},
            {"version", Integer(&Scenario::version, 0, 0xFFFF)},
            {"eeprom", FileName(&Scenario::eeprom)},
            {"open-fail", &Parser::OpenFail},
            {"fail", &Parser::Fail},
            {"log", FileName(&Scenario::log)},
            {"log-ports", Flag(&Scenario::logPorts)},
        };
        return handlers;
    }

    std::optional<std::string> Disc(std::string_view value) {
        if (value.empty())
            return kBadValue;
        return LoadDisc(folder_ / fs::path(value), S());
    }

    std::optional<std::string> Rotation(std::string_view value) {
        const auto number = Number(value, -1000000, 1000000);
        if (!number)
            return kBadValue;
        // Brings any turn into 0 to 1439. The added kMinutes is needed because % keeps the sign:
        // -1 gives -1 + 1440 = 1439, and 1500 gives 60.
        S().rotation = static_cast<int>((*number % kMinutes + kMinutes) % kMinutes);
        return std::nullopt;
    }

    std::optional<std::string> DiscPresent(std::string_view value) {
        // Set before the value is checked, so even a refused value stops Finish from deriving the
        // flag from the disc.
        presentGiven_ = true;
        return Flag(&Scenario::discPresent)(*this, value);
    }

    std::optional<std::string> Hand(std::string_view value) {
        const auto numbers = Numbers(value, 0, kMinutes - 1);
        // Both numbers were bounded by the position's range, so the key code needs its own limit:
        // "300 10" passes Numbers and is refused here.
        if (!numbers || numbers->size() != 2 || (*numbers)[0] > 255)
            return "key code (0-255) and position (0-1439) expected";
        // Each line appends one state, so the order in the file is the order in the list.
        S().hand.push_back({static_cast<int>((*numbers)[0]), static_cast<int>((*numbers)[1])});
        return std::nullopt;
    }

    std::optional<std::string> Power(std::string_view value) {
        const auto on = YesNo(value);
        if (!on)
            return kBadValue;
        // The field is the reverse of the setting: "power = off" stores true.
        S().poweredOff = !*on;
        return std::nullopt;
    }

    std::optional<std::string> Clock(std::string_view value) {
        static const std::map<std::string_view, ClockMode> modes = {
            {"normal", ClockMode::Normal}, {"absent", ClockMode::Absent}, {"stuck", ClockMode::Stuck}};
        const auto mode = modes.find(value);
        if (mode == modes.end())
            return kBadValue;
        S().clock = mode->second;
        return std::nullopt;
    }

    std::optional<std::string> Origin(std::string_view value) {
        const auto numbers = Numbers(value, 0, kMinutes);
        // Numbers allows 1440 for both because a length may span the full turn; the start may not,
        // so "0 1440" is accepted and "1440 1" refused.
        if (!numbers || numbers->size() != 2 || (*numbers)[0] >= kMinutes)
            return "first minute (0-1439) and length (0-1440) expected";
        S().originStart = static_cast<int>((*numbers)[0]);
        S().originLength = static_cast<int>((*numbers)[1]);
        return std::nullopt;
    }

    std::optional<std::string> Product(std::string_view value) {
        const auto number = Number(value, 0, 0xFFFF);
        if (!number)
            return kBadValue;
        S().product = static_cast<std::int32_t>(*number);
        return std::nullopt;
    }

    std::optional<std::string> OpenFail(std::string_view value) {
        // "all" has to stand alone. Mixed with numbers, as in "all 3", it goes to NumberSet and is
        // refused as a bad value.
        if (value == "all") {
            S().openFailsAll = true;
            return std::nullopt;
        }
        return NumberSet(&Scenario::openFailures, INT32_MIN, INT32_MAX)(*this, value);
    }

    std::optional<std::string> Fail(std::string_view value) {
        // Names are stored as written and not checked against a list, so a misspelt one gives no
        // error.
        for (std::string_view word : Words(value))
            S().failingEntries.insert(std::string(word));
        return std::nullopt;
    }

    fs::path folder_;
    ScenarioReading reading_;
    bool presentGiven_ = false;
};

}  // namespace

ScenarioReading ParseScenario(const std::string& text, const fs::path& folder) {
    Parser parser(folder);
    std::string_view rest(text);
    // Blank and comment lines are counted as well, so the numbers in error messages match the
    // file.
    for (int number = 1; !rest.empty(); ++number) {
        const std::size_t end = rest.find('\n');
        parser.Line(number, rest.substr(0, end));
        // A last line without '\n' consumes the rest, and a final '\n' doesn't produce an extra
        // empty line.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return parser.Finish();
}

ScenarioReading ReadScenario(const char* file) {
    // No file name is not an error: the result is a default reading with an empty error list.
    if (file == nullptr || *file == '\0')
        return {};
    const fs::path path(file);
    try {
        // The text is a temporary that lives until ParseScenario returns, which is long enough for
        // the parser's views into it. The file's own folder becomes the base for relative names.
        return ParseScenario(platform::ReadFileBounded(path, kMaxScenarioBytes), path.parent_path());
    } catch (const std::runtime_error& error) {
        ScenarioReading reading;
        // A file that can't be read gives the default scenario and this one error instead of an
        // exception.
        reading.errors.push_back(error.what());
        return reading;
    }
}

}  // namespace karvelon::lumo7sim
