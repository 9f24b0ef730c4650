/*
 * Turns a value held as one of six alternatives into the kind a caller asks for. AsInteger,
 * AsBoolean and AsDate first take the alternatives they can answer directly, then fall back on the
 * number from AsFloat. Text goes through TextToFloat or TextToDate, which raise EConvertError
 * through CannotConvert, and AsString goes the other way through FloatToText and DateToText.
 */
#include "tacho/model/zemVariant.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

std::string Trimmed(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

[[noreturn]] void CannotConvert(const std::string& text, const char* kind) {
    throw EConvertError("'" + text + "' n'est pas " + kind + " valide");
}

// A comma counts as a decimal point and the whole trimmed text must be one number: "12,5" gives
// 12.5, while "1.234,5" becomes "1.234.5", stops at the second point and is refused.
double TextToFloat(const std::string& raw) {
    std::string text = Trimmed(raw);
    for (char& c : text)
        if (c == ',') c = '.';
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) CannotConvert(raw, "un nombre");
    return value;
}

// "dd/mm/yyyy", optionally followed by " hh:nn" or " hh:nn:ss".
TDateTime TextToDate(const std::string& raw) {
    const std::string text = Trimmed(raw);
    int d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0, used = 0;
    // %n stores how many characters the date took and is not counted in n, so a bare date gives n
    // = 3 and one with hours and minutes gives 5; fields not reached keep their 0.
    const int n = std::sscanf(text.c_str(), "%d/%d/%d%n %d:%d:%d", &d, &mo, &y, &used, &h, &mi, &s);
    if (n < 3 || !IsValidDate(y, mo, d)) CannotConvert(raw, "une date");
    // Without a time the date must end the text: "02/03/2026x" leaves used at 10 against a size of
    // 11 and is refused.
    if (n == 3 && static_cast<std::size_t>(used) != text.size()) CannotConvert(raw, "une date");
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s);
}

std::string FloatToText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

std::string DateToText(TDateTime date) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDate(date, y, mo, d);
    DecodeTime(date, h, mi, s, ms);
    char buffer[40];
    // Milliseconds are not looked at, so an instant a fraction of a second after midnight is
    // written as a bare date.
    if (h == 0 && mi == 0 && s == 0)
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", d, mo, y);
    else
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", d, mo, y, h, mi, s);
    return buffer;
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

double TVariant::AsFloat() const {
    return std::visit(Overloaded{[](std::monostate) { return 0.0; },
                                 [](bool b) { return b ? -1.0 : 0.0; },
                                 [](std::int64_t i) { return static_cast<double>(i); },
                                 [](double f) { return f; },
                                 [](const std::string& t) { return TextToFloat(t); },
                                 [](TVariantDate d) { return d.value; }},
                      value_);
}

std::int64_t TVariant::AsInteger() const {
    // Returned as stored, because going through a double would lose digits beyond 2^53.
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return *i;
    return DelphiRound(AsFloat());
}

bool TVariant::AsBoolean() const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    if (const auto* t = std::get_if<std::string>(&value_)) {
        // Texts other than these two words go on to AsFloat, so "0,0" is false, "2" is true and
        // "oui" raises EConvertError.
        const std::string l = LowerAscii(Trimmed(*t));
        if (l == "true") return true;
        if (l == "false") return false;
    }
    return AsFloat() != 0.0;
}

TDateTime TVariant::AsDate() const {
    if (const auto* t = std::get_if<std::string>(&value_)) return TextToDate(*t);
    return AsFloat();
}

std::string TVariant::AsString() const {
    return std::visit(Overloaded{[](std::monostate) { return std::string(); },
                                 [](bool b) { return std::string(b ? "True" : "False"); },
                                 [](std::int64_t i) { return std::to_string(i); },
                                 [](double f) { return FloatToText(f); },
                                 [](const std::string& t) { return t; },
                                 [](TVariantDate d) { return DateToText(d.value); }},
                      value_);
}

}  // namespace karvelon
