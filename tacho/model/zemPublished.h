#pragma once
// Published properties: what other code may read and write on an object by name.
//
// A class declares its own published properties once, in one static table built with
// TPublishedTable<T> from member pointers or small lambdas, chained to its base class's table:
//
//   const TPublishedInfo& TEventKilometrage::PublishedInfo() {
//       static const TPublishedInfo info = TPublishedTable<TEventKilometrage>(
//           &TEventZEM::PublishedInfo())
//           .Field("OdometerValue", TPropKind::pkInteger, &TEventKilometrage::OdometerValue)
//           .Build();
//       return info;
//   }
//
// and answers it from the virtual Published(). The table then lists every property in
// declaration order, base class properties first, finds one by name ignoring case, and reads or
// writes its value as a TVariant (enumerations as their identifiers, dates as date variants).
// Object references are listed with the kind pkClass and carry no variant value.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "tacho/model/zemVariant.h"

namespace karvelon {

// Raised for an unknown property, a write to a read-only one or a value the property refuses.
class EPropertyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TPropKind : std::uint8_t {
    pkInteger,      // up to 32 bits
    pkInt64,
    pkFloat,
    pkDateTime,     // a TDateTime, read as a date variant
    pkString,
    pkBoolean,
    pkEnumeration,  // read as its identifier, written from an identifier or an ordinal
    pkSet,          // its members' identifiers as a text, "[atConduite,atRepos]"
    pkClass,        // object reference: listed, no variant value
};

class TPublished;

struct TPropInfo {
    std::string Name;
    TPropKind Kind = TPropKind::pkInteger;
    std::vector<std::string> EnumNames;  // identifiers of an enumeration, by ordinal
    std::function<TVariant(const TPublished&)> Get;
    std::function<void(TPublished&, const TVariant&)> Set;  // empty for a read-only property

    bool IsReadOnly() const { return !Set; }
};

// The published properties of one class, with those of its base classes first.
class TPublishedInfo {
public:
    TPublishedInfo(const TPublishedInfo* parent, std::vector<TPropInfo> own);
    TPublishedInfo(const TPublishedInfo&) = delete;
    TPublishedInfo& operator=(const TPublishedInfo&) = delete;

    int GetCount() const { return static_cast<int>(all_.size()); }
    const TPropInfo& GetItem(int index) const;  // EListError outside 0 .. count-1
    const std::vector<const TPropInfo*>& Properties() const { return all_; }
    // The property of that name, ignoring case (a redeclared name gives the derived one); nullptr.
    const TPropInfo* Find(std::string_view name) const;

private:
    std::vector<TPropInfo> own_;
    std::vector<const TPropInfo*> all_;
};

// Base of every object that publishes properties.
class TPublished {
public:
    virtual ~TPublished() = default;
    virtual const TPublishedInfo& Published() const = 0;

    bool HasProperty(std::string_view name) const { return Published().Find(name) != nullptr; }
    TVariant GetPropValue(std::string_view name) const;                   // EPropertyError
    void SetPropValue(std::string_view name, const TVariant& value);      // EPropertyError

protected:
    TPublished() = default;
    TPublished(const TPublished&) = default;
    TPublished& operator=(const TPublished&) = default;
};

bool SameTextAscii(std::string_view a, std::string_view b);  // ASCII letters without case
// Text of a set property: "[a,b]", and back to its identifiers (blanks dropped, empty ones skipped).
std::string SetText(const std::vector<std::string>& members);
std::vector<std::string> SetTextMembers(std::string_view text);
// Ordinal of an enumeration value given as an identifier (any case) or a number; EPropertyError.
int EnumOrdinalFromVariant(const std::vector<std::string>& names, const TVariant& value);

// Builds the table of the properties that class T adds to its base.
template <class T>
class TPublishedTable {
public:
    explicit TPublishedTable(const TPublishedInfo* parent = nullptr) : parent_(parent) {}

    // A read-only property; get is invoked on a const T& (a member pointer or a callable).
    template <class Get>
    TPublishedTable& Prop(std::string name, TPropKind kind, Get get) {
        props_.push_back(TPropInfo{std::move(name), kind, {}, Getter(kind, std::move(get)), {}});
        return *this;
    }

    // A read-write property; set is invoked on a T& with the value in the kind's C++ type
    // (std::int64_t, double, TDateTime, std::string, bool).
    template <class Get, class Set>
    TPublishedTable& Prop(std::string name, TPropKind kind, Get get, Set set) {
        props_.push_back(TPropInfo{std::move(name), kind, {}, Getter(kind, std::move(get)),
                                   Setter(kind, std::move(set))});
        return *this;
    }

    // A read-write property stored in a plain data member.
    template <class M>
    TPublishedTable& Field(std::string name, TPropKind kind, M T::*member) {
        return Prop(std::move(name), kind, member,
                    [member](T& object, M value) { object.*member = std::move(value); });
    }

    // An enumeration; get gives the ordinal, set (optional) takes it.
    template <class Get>
    TPublishedTable& Enum(std::string name, const std::vector<std::string>& names, Get get) {
        return AddEnum(std::move(name), names, std::move(get), {});
    }
    template <class Get, class Set>
    TPublishedTable& Enum(std::string name, const std::vector<std::string>& names, Get get,
                          Set set) {
        auto setter = [set = std::move(set)](TPublished& object, int ordinal) {
            std::invoke(set, static_cast<T&>(object), ordinal);
        };
        return AddEnum(std::move(name), names, std::move(get), std::move(setter));
    }

    // An object reference (listed only).
    TPublishedTable& Object(std::string name) {
        props_.push_back(TPropInfo{std::move(name), TPropKind::pkClass, {},
                                   [](const TPublished&) { return TVariant(); }, {}});
        return *this;
    }

    TPublishedInfo Build() { return TPublishedInfo(parent_, std::move(props_)); }

private:
    template <class Get>
    static std::function<TVariant(const TPublished&)> Getter(TPropKind kind, Get get) {
        return [kind, get = std::move(get)](const TPublished& object) {
            return ToVariant(kind, std::invoke(get, static_cast<const T&>(object)));
        };
    }

    template <class Set>
    static std::function<void(TPublished&, const TVariant&)> Setter(TPropKind kind, Set set) {
        return [kind, set = std::move(set)](TPublished& object, const TVariant& value) mutable {
            T& target = static_cast<T&>(object);
            switch (kind) {
                case TPropKind::pkInteger:
                case TPropKind::pkInt64: Call(set, target, value.AsInteger()); break;
                case TPropKind::pkFloat: Call(set, target, value.AsFloat()); break;
                case TPropKind::pkDateTime: Call(set, target, value.AsDate()); break;
                case TPropKind::pkBoolean: Call(set, target, value.AsBoolean()); break;
                case TPropKind::pkString:
                case TPropKind::pkSet: Call(set, target, value.AsString()); break;
                default: throw EPropertyError("propriété non modifiable par valeur");
            }
        };
    }

    // Calls the setter when it takes that C++ type; a text never reaches a numeric setter.
    template <class Set, class V>
    static void Call(Set& set, T& target, V&& value) {
        if constexpr (std::is_invocable_v<Set&, T&, V>)
            std::invoke(set, target, std::forward<V>(value));
        else
            throw EPropertyError("valeur refusée par la propriété");
    }

    template <class V>
    static TVariant ToVariant(TPropKind kind, const V& value) {
        if constexpr (std::is_same_v<V, bool>) {
            return TVariant(value);
        } else if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V>) {
            if (kind == TPropKind::pkDateTime) return TVariant::FromDate(static_cast<double>(value));
            if (kind == TPropKind::pkFloat) return TVariant(static_cast<double>(value));
            return TVariant(static_cast<std::int64_t>(value));
        } else {
            return TVariant(std::string(value));
        }
    }

    template <class Get>
    TPublishedTable& AddEnum(std::string name, const std::vector<std::string>& names, Get get,
                             std::function<void(TPublished&, int)> set) {
        TPropInfo info{std::move(name), TPropKind::pkEnumeration,
                       names, {}, {}};
        info.Get = [get = std::move(get), names = info.EnumNames](const TPublished& object) {
            const auto ordinal = static_cast<int>(std::invoke(get, static_cast<const T&>(object)));
            if (ordinal >= 0 && ordinal < static_cast<int>(names.size())) return TVariant(names[ordinal]);
            return TVariant(ordinal);
        };
        if (set)
            info.Set = [set = std::move(set), names = info.EnumNames](TPublished& object,
                                                                     const TVariant& value) {
                set(object, EnumOrdinalFromVariant(names, value));
            };
        props_.push_back(std::move(info));
        return *this;
    }

    const TPublishedInfo* parent_;
    std::vector<TPropInfo> props_;
};

}  // namespace karvelon
