#pragma once
// Value types of model members: the attribute types with their C++ types, the value a member
// holds, the kinds of attributes, the multiplicity and options of roles, and the framework's
// exceptions.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "tacho/model/zemDates.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemVariant.h"

namespace karvelon {

class TModelObject;

// A misuse of the model at run time: an inactive space, a deleted object, a wrong class in a role,
// a read-only member written, an unknown member in a path.
class EModelError : public EZEMException {
public:
    using EZEMException::EZEMException;
};
// A model declaration that cannot work (found when the model is built).
class EModelDefinitionError : public EModelError {
public:
    using EModelError::EModelError;
};
// A model file that cannot be read; the space keeps what it held before.
class EModelLoadError : public EModelError {
public:
    using EModelError::EModelError;
};

enum class TModelType : std::uint8_t {
    String,        // UTF-8 text; the declared length only limits editing
    Integer,       // 32-bit signed
    Boolean,
    DateTime,      // TDateTime
    Date,          // TDateTime holding a whole day (a written time part is dropped)
    Time,          // TDateTime holding a time of day (a written day part is dropped)
    Currency,      // TCurrency
    Float,         // double
    BlobImageBMP,  // bytes of a picture
    Role,          // a role (not an attribute)
};

// Fixed-point amount counting ten-thousandths.
class TCurrency {
public:
    constexpr TCurrency() = default;
    static constexpr TCurrency FromUnits(std::int64_t tenThousandths) {
        TCurrency c;
        c.units_ = tenThousandths;
        return c;
    }
    // value rounded halves to even to ten-thousandths; EConvertError beyond the 64-bit range.
    static TCurrency FromFloat(double value);
    constexpr std::int64_t Units() const { return units_; }
    double AsFloat() const { return static_cast<double>(units_) / 10000.0; }
    constexpr auto operator<=>(const TCurrency&) const = default;

private:
    std::int64_t units_ = 0;
};

struct TModelBlob {
    std::vector<std::uint8_t> Bytes;
    bool operator==(const TModelBlob&) const = default;
};

// What a member slot holds: nothing (a null attribute), an attribute value, or the object of a
// single-valued role.
using TModelValue = std::variant<std::monostate, std::string, std::int32_t, bool, double, TCurrency,
                                 TModelBlob, TModelObject*>;

template <TModelType>
struct TModelCppOf;
template <> struct TModelCppOf<TModelType::String> { using type = std::string; };
template <> struct TModelCppOf<TModelType::Integer> { using type = std::int32_t; };
template <> struct TModelCppOf<TModelType::Boolean> { using type = bool; };
template <> struct TModelCppOf<TModelType::DateTime> { using type = TDateTime; };
template <> struct TModelCppOf<TModelType::Date> { using type = TDateTime; };
template <> struct TModelCppOf<TModelType::Time> { using type = TDateTime; };
template <> struct TModelCppOf<TModelType::Currency> { using type = TCurrency; };
template <> struct TModelCppOf<TModelType::Float> { using type = double; };
template <> struct TModelCppOf<TModelType::BlobImageBMP> { using type = TModelBlob; };
// The C++ type of an attribute type.
template <TModelType T>
using TModelCpp = typename TModelCppOf<T>::type;

// The value a new object's attribute starts with ("", 0, false, 0.0 ...; nullptr for a role).
TModelValue DefaultModelValue(TModelType type);
// The value in C++ type C; a null (or a value of another type) gives C's zero.
template <class C>
C ModelValueAs(const TModelValue& value) {
    if (const C* typed = std::get_if<C>(&value)) return *typed;
    return C{};
}
// The value as an attribute of that type keeps it: a Date loses its time, a Time its day.
// EModelError when the value's kind does not belong to the type (a null passes).
TModelValue NormalizeModelValue(TModelType type, TModelValue value);

// By-name access through TVariant: null reads as an empty variant, Currency as a float, dates as
// date variants; a blob or a role has no variant value.
TVariant ModelValueToVariant(TModelType type, const TModelValue& value);
// The variant as a value of that type, by TVariant's conversion rule: an empty variant gives null
// for a nullable attribute, else the type's zero; a float becomes Currency rounded halves to even.
// EConvertError for a text the rule cannot read, EPropertyError for a value the type refuses.
TModelValue ModelValueFromVariant(TModelType type, bool nullable, const TVariant& value);

enum class TMemberKind : std::uint8_t {
    Stored,             // kept in the file
    Transient,          // held in memory only, empty after loading
    Derived,            // computed when read, cached until a member it read changes
    DerivedWritable,    // derived; writing it stores the value back where it comes from
    DerivedPersistent,  // derived, and its value is also written to the file (never read back)
    Role,
};

// The kind column of an attribute declaration.
struct TAttrKindSpec {
    TMemberKind Kind;
    bool Nullable;
};
namespace model_kind {
inline constexpr TAttrKindSpec Stored{TMemberKind::Stored, false};
inline constexpr TAttrKindSpec StoredNullable{TMemberKind::Stored, true};
inline constexpr TAttrKindSpec Transient{TMemberKind::Transient, false};
inline constexpr TAttrKindSpec Derived{TMemberKind::Derived, false};
inline constexpr TAttrKindSpec DerivedWritable{TMemberKind::DerivedWritable, false};
inline constexpr TAttrKindSpec DerivedPersistent{TMemberKind::DerivedPersistent, false};
}  // namespace model_kind

enum class TClassPersistence : std::uint8_t { Persistent, Transient };
enum class TRoleMultiplicity : std::uint8_t { Single, Many };

enum TRoleFlag : std::uint16_t {
    kRoleComposite = 1,              // the owner holds its parts (no effect on lifetime by itself)
    kRoleAggregate = 2,              // shared aggregation (no effect)
    kRoleCascade = 4,                // deleting the owner deletes the related objects
    kRoleNotEmbedded = 8,            // this end is not written with its owner
    kRoleTransientAssociation = 16,  // the association is never written
    kRoleRequired = 32,              // multiplicity 1..1 (not enforced)
};

// The options column of a role declaration, combined with |.
struct TRoleOptions {
    std::uint16_t Flags = 0;
    std::int32_t MaxCount = 0;          // 0: no upper bound declared (not enforced)
    const char* LinkClass = nullptr;    // model name of the link class of a many-to-many association

    constexpr TRoleOptions operator|(TRoleOptions other) const {
        return TRoleOptions{static_cast<std::uint16_t>(Flags | other.Flags),
                            other.MaxCount != 0 ? other.MaxCount : MaxCount,
                            other.LinkClass != nullptr ? other.LinkClass : LinkClass};
    }
    constexpr bool Has(TRoleFlag flag) const { return (Flags & flag) != 0; }
};
namespace model_role {
inline constexpr TRoleOptions None{};
inline constexpr TRoleOptions Composite{kRoleComposite};
inline constexpr TRoleOptions Aggregate{kRoleAggregate};
inline constexpr TRoleOptions Cascade{kRoleCascade};
inline constexpr TRoleOptions NotEmbedded{kRoleNotEmbedded};
inline constexpr TRoleOptions TransientAssociation{kRoleTransientAssociation};
inline constexpr TRoleOptions Required{kRoleRequired};
constexpr TRoleOptions MaxCount(std::int32_t count) { return TRoleOptions{0, count, nullptr}; }
constexpr TRoleOptions LinkClass(const char* modelName) { return TRoleOptions{0, 0, modelName}; }
}  // namespace model_role

}  // namespace karvelon
