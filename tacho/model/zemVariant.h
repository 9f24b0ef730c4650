#pragma once
// The core's small variant: empty, Boolean, integer, float, text or date.
#include <cstdint>
#include <string>
#include <variant>

#include "tacho/model/zemDates.h"

namespace karvelon {

// A date held apart from a float so that its kind survives a round trip.
struct TVariantDate {
    TDateTime value = 0;
    bool operator==(const TVariantDate&) const = default;
};

enum class TVariantKind : std::uint8_t { Empty, Boolean, Integer, Float, Text, Date };

class TVariant {
public:
    TVariant() = default;
    TVariant(bool v) : value_(v) {}
    TVariant(int v) : value_(static_cast<std::int64_t>(v)) {}
    TVariant(std::int64_t v) : value_(v) {}
    TVariant(double v) : value_(v) {}
    TVariant(const char* v) : value_(std::string(v)) {}
    TVariant(std::string v) : value_(std::move(v)) {}
    TVariant(TVariantDate v) : value_(v) {}
    static TVariant FromDate(TDateTime d) { return TVariant(TVariantDate{d}); }

    TVariantKind Kind() const { return static_cast<TVariantKind>(value_.index()); }
    bool IsEmpty() const { return Kind() == TVariantKind::Empty; }

    // Conversions to another kind follow one rule: numbers and dates convert by value (a float to
    // an integer rounds halves to even, a date is its day number), Booleans are 0/1 (-1/0 read
    // back as true/false: any non-zero is true), texts are parsed ("True"/"False" in any case,
    // decimal numbers with '.' or ',', dates "dd/mm/yyyy[ hh:nn[:ss]]"), empty is 0, false or "".
    // A text that cannot be read as the kind asked raises EConvertError.
    bool AsBoolean() const;
    std::int64_t AsInteger() const;
    double AsFloat() const;
    std::string AsString() const;
    TDateTime AsDate() const;

    bool operator==(const TVariant& other) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, TVariantDate> value_;
};

}  // namespace karvelon
