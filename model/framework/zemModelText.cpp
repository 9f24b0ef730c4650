/*
 * Turns attribute values into display text and typed text back into attribute values, under a
 * given set of format settings. Both directions switch on the attribute type. Numbers are
 * formatted first and then get the configured decimal separator; on the way back the separator
 * becomes a dot again before parsing, so the parser meets a single notation. The overloads without
 * settings hand the current ones to the same code. Text that a type cannot take ends in
 * EConvertError, a type without a text form in EModelError.
 */
#include "model/framework/zemModelText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tacho/model/zemUtils.h"
#include "tacho/sources/zemSourceDocument.h"

namespace karvelon {

namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Being noreturn, it can close a function that returns a value without a dummy return after it.
[[noreturn]] void CannotRead(std::string_view text, const char* what) {
    throw EConvertError("'" + std::string(text) + "' n'est pas " + what + " valide");
}

// An empty setting falls back to the dot, and of a longer one only the first character counts.
char DecimalSeparatorOf(const TZemFormatSettings& settings) {
    return settings.DecimalSeparator.empty() ? '.' : settings.DecimalSeparator[0];
}

std::string WithSeparator(std::string text, const TZemFormatSettings& settings) {
    const char separator = DecimalSeparatorOf(settings);
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3. From 1e15 up the
// format switches to an exponent.
std::string FloatText(double value, const TZemFormatSettings& settings) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return WithSeparator(buffer, settings);
}

// Ten-thousandths written exactly, without trailing zeros.
std::string CurrencyText(TCurrency value, const TZemFormatSettings& settings) {
    const std::int64_t units = value.Units();
    // Negating in unsigned arithmetic also covers the smallest 64-bit value, whose magnitude does
    // not fit a signed integer.
    const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string text = (units < 0 ? "-" : "") + std::to_string(magnitude / 10000);
    // Adding 10000 keeps the leading zeros of the fraction: 10500 units leave 500, which becomes
    // "10500", then "0500", then "05", so the amount reads 1.05.
    std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return WithSeparator(text, settings);
}

// A number with "," or the decimal separator of the settings; false when the text is not one.
bool TryReadDecimal(std::string_view raw, const TZemFormatSettings& settings, double& value) {
    std::string text(Trim(raw));
    const char separator = DecimalSeparatorOf(settings);
    for (char& c : text) {
        // A comma always counts as the separator. A dot is refused when the settings use another
        // one, so a date such as "1.5" can still reach the date parser instead of being taken for
        // a number.
        if (c == ',') c = separator;
        else if (c == '.' && separator != '.') return false;
    }
    for (char& c : text)
        if (c == separator) c = '.';
    // from_chars takes a minus sign but no plus sign.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    const char* end = text.data() + text.size();
    double parsed = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    // The whole text has to be consumed, so "1,2,3" fails at its second separator. from_chars also
    // reads "inf" and "nan", hence the finite test. On failure the caller's value stays untouched.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Overflow is refused like any other bad text: "3000000000" raises EConvertError. The message
// quotes the text as given, before trimming.
std::int32_t ReadInteger(std::string_view raw) {
    std::string_view text = Trim(raw);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) CannotRead(raw, "un entier");
    return value;
}

bool ReadBoolean(std::string_view raw) {
    const std::string text = LowerAscii(Trim(raw));
    if (text == "y" || text == "t" || text == "true") return true;
    if (text == "n" || text == "f" || text == "false") return false;
    CannotRead(raw, "un booléen");
}

TDateTime ReadDateTime(std::string_view text, const TZemFormatSettings& settings) {
    // The number is tried first: "3,75" is day 3 at 18:00, while "4:30" stops at the colon and
    // goes on to the date-time parser.
    double days = 0;
    if (TryReadDecimal(text, settings, days)) return days;
    TDateTime value = 0;
    if (TryStrToDateTimeZem(text, settings, value)) return value;
    CannotRead(text, "une date");
}

}  // namespace

std::string ModelValueToText(TModelType type, const TModelValue& value, const TZemFormatSettings& settings) {
    // Without this test ModelValueAs would turn a null into its zero, and a null Integer would
    // show as "0".
    if (std::holds_alternative<std::monostate>(value)) return std::string();
    switch (type) {
        case TModelType::String: return ModelValueAs<std::string>(value);
        case TModelType::Integer: return std::to_string(ModelValueAs<std::int32_t>(value));
        case TModelType::Boolean: return ModelValueAs<bool>(value) ? "True" : "False";
        case TModelType::DateTime: return DateTimeToStrZem(ModelValueAs<double>(value), settings);
        case TModelType::Date: return FormatDateTimeZem(settings.ShortDateFormat, ModelValueAs<double>(value), settings);
        case TModelType::Time: return FormatDateTimeZem(settings.LongTimeFormat, ModelValueAs<double>(value), settings);
        case TModelType::Float: return FloatText(ModelValueAs<double>(value), settings);
        case TModelType::Currency: return CurrencyText(ModelValueAs<TCurrency>(value), settings);
        case TModelType::BlobImageBMP:
        case TModelType::Role: break;
    }
    return std::string();
}

TModelValue ModelValueFromText(TModelType type, bool nullable, std::string_view text,
                               const TZemFormatSettings& settings) {
    // Blanks are a value for a String, so they do not become null there. A blank text for an
    // Integer, Boolean, Float or Currency that is not nullable goes on to its reader and is
    // refused.
    if (type != TModelType::String && nullable && Trim(text).empty()) return std::monostate{};
    switch (type) {
        case TModelType::String: return std::string(text);
        case TModelType::Integer: return ReadInteger(text);
        case TModelType::Boolean: return ReadBoolean(text);
        case TModelType::DateTime:
        case TModelType::Date:
        // The same typed "3,75" is kept as 3 by a Date and as 0.75 by a Time.
        case TModelType::Time: return NormalizeModelValue(type, ReadDateTime(text, settings));
        case TModelType::Float: {
            double value = 0;
            if (!TryReadDecimal(text, settings, value)) CannotRead(text, "un nombre");
            return value;
        }
        case TModelType::Currency: {
            double value = 0;
            if (!TryReadDecimal(text, settings, value)) CannotRead(text, "un montant");
            // A number that parses but exceeds the currency range also ends in EConvertError,
            // raised by FromFloat.
            return TCurrency::FromFloat(value);
        }
        case TModelType::BlobImageBMP:
        case TModelType::Role: break;
    }
    throw EModelError("ce membre ne prend pas de texte");
}

std::string ModelValueToText(TModelType type, const TModelValue& value) {
    return ModelValueToText(type, value, CurrentZemFormatSettings());
}

TModelValue ModelValueFromText(TModelType type, bool nullable, std::string_view text) {
    return ModelValueFromText(type, nullable, text, CurrentZemFormatSettings());
}

}  // namespace karvelon
