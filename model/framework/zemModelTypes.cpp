/*
 * Checks, defaults and converts the values that model members hold, guided by the declared
 * attribute type. Each type is tied to one alternative of the TModelValue variant, and the
 * defaults, the type check and the TVariant conversions all follow that pairing. Values arriving
 * from a TVariant are range-checked, rounded or cut to a date or time before they are returned,
 * whereas values going out are expected to match their type already.
 */
#include "model/framework/zemModelTypes.h"

#include <cmath>
#include <limits>

#include "tacho/model/zemPublished.h"

namespace karvelon {

namespace {

// True when the value's alternative is the one the type keeps.
bool FitsType(TModelType type, const TModelValue& value) {
    // Four types share double, so a value alone does not tell a Date from a Float; the declared
    // type has to travel with it.
    switch (type) {
        case TModelType::String: return std::holds_alternative<std::string>(value);
        case TModelType::Integer: return std::holds_alternative<std::int32_t>(value);
        case TModelType::Boolean: return std::holds_alternative<bool>(value);
        case TModelType::DateTime:
        case TModelType::Date:
        case TModelType::Time:
        case TModelType::Float: return std::holds_alternative<double>(value);
        case TModelType::Currency: return std::holds_alternative<TCurrency>(value);
        case TModelType::BlobImageBMP: return std::holds_alternative<TModelBlob>(value);
        case TModelType::Role: return std::holds_alternative<TModelObject*>(value);
    }
    return false;
}

// The comparison is made in 64 bits before the cast, so 2147483648 throws instead of wrapping to a
// negative number.
std::int32_t IntegerInRange(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw EPropertyError("entier hors limites : " + std::to_string(value));
    return static_cast<std::int32_t>(value);
}

}  // namespace

TCurrency TCurrency::FromFloat(double value) {
    // 1.25 becomes 12500 units. NaN needs its own test because comparisons with it are false;
    // infinities fail the range comparisons. Exactly -2^63 is accepted since it still fits.
    const double units = value * 10000.0;
    // 2^63: the first double beyond the 64-bit range.
    if (std::isnan(units) || units >= 0x1p63 || units < -0x1p63)
        throw EConvertError("montant hors limites");
    return FromUnits(DelphiRound(units));
}

TModelValue DefaultModelValue(TModelType type) {
    switch (type) {
        case TModelType::String: return std::string();
        case TModelType::Integer: return std::int32_t{0};
        case TModelType::Boolean: return false;
        case TModelType::DateTime:
        case TModelType::Date:
        case TModelType::Time:
        case TModelType::Float: return 0.0;
        case TModelType::Currency: return TCurrency{};
        case TModelType::BlobImageBMP: return TModelBlob{};
        // An empty role is a null pointer, not monostate, which is kept for null attributes.
        case TModelType::Role: return static_cast<TModelObject*>(nullptr);
    }
    return {};
}

TModelValue NormalizeModelValue(TModelType type, TModelValue value) {
    // A null passes whatever the type; whether the member is nullable is not checked here.
    if (std::holds_alternative<std::monostate>(value)) return value;
    if (!FitsType(type, value)) throw EModelError("valeur d'un autre type que le membre");
    if (type == TModelType::Date) return DateOf(std::get<double>(value));
    if (type == TModelType::Time) return TimeOf(std::get<double>(value));
    return value;
}

// The value must hold the type's own alternative or be null: std::get throws on a mismatch, where
// ModelValueAs would give a zero.
TVariant ModelValueToVariant(TModelType type, const TModelValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return TVariant();
    switch (type) {
        case TModelType::String: return TVariant(std::get<std::string>(value));
        case TModelType::Integer: return TVariant(std::int64_t{std::get<std::int32_t>(value)});
        case TModelType::Boolean: return TVariant(std::get<bool>(value));
        case TModelType::DateTime:
        case TModelType::Date:
        case TModelType::Time: return TVariant::FromDate(std::get<double>(value));
        case TModelType::Float: return TVariant(std::get<double>(value));
        // An amount of 15000 units leaves as 1.5; ModelValueFromVariant scales and rounds it back
        // to units.
        case TModelType::Currency: return TVariant(std::get<TCurrency>(value).AsFloat());
        case TModelType::BlobImageBMP:
        case TModelType::Role: return TVariant();
    }
    return TVariant();
}

TModelValue ModelValueFromVariant(TModelType type, bool nullable, const TVariant& value) {
    // This comes before the switch, so an empty variant gives null even to a nullable blob, a type
    // that otherwise throws. A member that is not nullable goes on to TVariant's own conversion.
    if (value.IsEmpty() && nullable) return std::monostate{};
    switch (type) {
        case TModelType::String: return value.AsString();
        case TModelType::Integer: return IntegerInRange(value.AsInteger());
        case TModelType::Boolean: return value.AsBoolean();
        case TModelType::DateTime:
        case TModelType::Date:
        case TModelType::Time: return NormalizeModelValue(type, value.AsDate());
        case TModelType::Float: return value.AsFloat();
        case TModelType::Currency: return TCurrency::FromFloat(value.AsFloat());
        case TModelType::BlobImageBMP:
        case TModelType::Role: break;
    }
    throw EPropertyError("membre sans valeur par variant");
}

}  // namespace karvelon
