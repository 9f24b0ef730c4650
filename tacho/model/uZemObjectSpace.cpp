/*
 * Saves a space of objects to a binary stream and rebuilds it. The objects come first: a count,
 * then for each one a signature, a class name and published properties. Link lists follow as
 * records of owner ID, tag and item IDs. Loading creates objects through a registry keyed by class
 * name, sorts them by ID and only then turns the IDs of the link records back into pointers. The
 * space owns its objects while lists hold plain pointers, so destructors on each side clear the
 * links to the other. A failed load is rolled back.
 */
#include "tacho/model/uZemObjectSpace.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <istream>
#include <map>
#include <ostream>
#include <unordered_set>

#include "tacho/model/zemID1B.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// Value-type bytes of the component stream.
enum TValueType : std::uint8_t {
    // These numbers go into the stream, so changing one makes saved data unreadable. vaDate is
    // read but not written here, and no property kind accepts vaNull.
    vaNull = 0,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaDate = 17,
    vaInt64 = 19,
    vaUTF8String = 20,
};

// Four separate characters without a closing zero, so sizeof gives exactly the bytes to write and
// compare.
constexpr char kSignature[4] = {'T', 'P', 'F', '0'};
constexpr std::size_t kTagLength = 4;
constexpr std::size_t kReadChunk = 64 * 1024;

// ---- little-endian writers ----

void WriteBytes(std::ostream& os, const void* data, std::size_t count) {
    os.write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
}

void WriteByte(std::ostream& os, std::uint8_t value) { WriteBytes(os, &value, 1); }

// Goes through the unsigned type and shifts byte by byte, so the stream is the same whatever the
// byte order of the machine: 200 as a 16-bit value gives C8 00.
template <class Int>
void WriteLE(std::ostream& os, Int value) {
    auto bits = static_cast<std::make_unsigned_t<Int>>(value);
    std::uint8_t bytes[sizeof(Int)];
    for (std::size_t i = 0; i < sizeof(Int); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    WriteBytes(os, bytes, sizeof(Int));
}

// The length takes one byte, so text beyond 255 bytes is cut. WriteText sends longer property text
// through the four-byte length form instead.
void WriteShortString(std::ostream& os, std::string_view text) {
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    WriteByte(os, static_cast<std::uint8_t>(length));
    WriteBytes(os, text.data(), length);
}

void WriteTag(std::ostream& os, const std::string& tag) {
    char bytes[kTagLength] = {};
    std::memcpy(bytes, tag.data(), std::min(tag.size(), kTagLength));
    WriteBytes(os, bytes, kTagLength);
}

// ---- bounded readers: EReadError when the stream ends before the field ----

void ReadExact(std::istream& is, void* dest, std::size_t count) {
    is.read(static_cast<char*>(dest), static_cast<std::streamsize>(count));
    // A short read only sets flags on the stream, so the count is compared here and the shortage
    // becomes an exception.
    if (static_cast<std::size_t>(is.gcount()) != count) throw EReadError("Erreur de lecture du flux");
}

std::uint8_t ReadByte(std::istream& is) {
    std::uint8_t value = 0;
    ReadExact(is, &value, 1);
    return value;
}

template <class Int>
Int ReadLE(std::istream& is) {
    std::uint8_t bytes[sizeof(Int)];
    ReadExact(is, bytes, sizeof(Int));
    std::make_unsigned_t<Int> bits = 0;
    for (std::size_t i = 0; i < sizeof(Int); ++i)
        bits |= static_cast<std::make_unsigned_t<Int>>(bytes[i]) << (8 * i);
    return static_cast<Int>(bits);
}

std::string ReadChars(std::istream& is, std::size_t count) {
    // Read in chunks so that a hostile length never allocates more than the stream holds.
    std::string text;
    // A length of 150000 is read as 65536, 65536 and 18928 bytes; ReadExact throws at the first
    // part the stream cannot fill.
    while (text.size() < count) {
        const std::size_t part = std::min(kReadChunk, count - text.size());
        const std::size_t done = text.size();
        text.resize(done + part);
        ReadExact(is, text.data() + done, part);
    }
    return text;
}

std::string ReadShortString(std::istream& is) { return ReadChars(is, ReadByte(is)); }

std::string ReadLongString(std::istream& is) {
    // The length is a signed 32-bit count of bytes, not characters. A negative one must be refused
    // before the cast, which would turn it into a huge size.
    const auto length = ReadLE<std::int32_t>(is);
    if (length < 0) throw EReadError("Longueur de texte invalide dans le flux");
    return ReadChars(is, static_cast<std::size_t>(length));
}

// Peeks without consuming, so the next read still starts at the same byte.
bool AtEnd(std::istream& is) { return is.peek() == std::char_traits<char>::eof(); }

// ---- property values ----

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Picks the smallest type that holds the value: -128 fits vaInt8, while 200 does not and becomes
// vaInt16, three bytes with the type byte.
void WriteInteger(std::ostream& os, std::int64_t value) {
    if (value >= INT8_MIN && value <= INT8_MAX) {
        WriteByte(os, vaInt8);
        WriteLE(os, static_cast<std::int8_t>(value));
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        WriteByte(os, vaInt16);
        WriteLE(os, static_cast<std::int16_t>(value));
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        WriteByte(os, vaInt32);
        WriteLE(os, static_cast<std::int32_t>(value));
    } else {
        WriteByte(os, vaInt64);
        WriteLE(os, value);
    }
}

// ASCII text up to 255 bytes takes the one-byte length. Longer ASCII text becomes vaLString, and
// text with any byte from 0x80 up becomes vaUTF8String even when short; both have a four-byte
// length.
void WriteText(std::ostream& os, const std::string& text) {
    const bool ascii = IsAscii(text);
    if (ascii && text.size() <= 255) {
        WriteByte(os, vaString);
        WriteShortString(os, text);
        return;
    }
    WriteByte(os, ascii ? vaLString : vaUTF8String);
    WriteLE(os, static_cast<std::int32_t>(text.size()));
    WriteBytes(os, text.data(), text.size());
}

// Writes one property unless it holds its default (empty text, zero number); integers,
// Booleans, enumerations and sets have no default and are always written.
void WriteProperty(std::ostream& os, const TPropInfo& info, const TVariant& value) {
    switch (info.Kind) {
        case TPropKind::pkInteger:
        case TPropKind::pkInt64:
            WriteShortString(os, info.Name);
            WriteInteger(os, value.AsInteger());
            break;
        case TPropKind::pkBoolean:
            WriteShortString(os, info.Name);
            WriteByte(os, value.AsBoolean() ? vaTrue : vaFalse);
            break;
        case TPropKind::pkEnumeration:
            WriteShortString(os, info.Name);
            // An enumeration value given as text is stored by its name, otherwise by its number;
            // KindAccepts admits both forms on loading.
            if (value.Kind() == TVariantKind::Text) {
                WriteByte(os, vaIdent);
                WriteShortString(os, value.AsString());
            } else {
                WriteInteger(os, value.AsInteger());
            }
            break;
        case TPropKind::pkSet:
            WriteShortString(os, info.Name);
            WriteByte(os, vaSet);
            // Members are short strings closed by a zero byte, which the reader sees as an empty
            // member, so an empty set is the type byte followed by 0.
            for (const std::string& member : SetTextMembers(value.AsString())) WriteShortString(os, member);
            WriteByte(os, 0);
            break;
        case TPropKind::pkFloat:
        case TPropKind::pkDateTime: {
            const double number = info.Kind == TPropKind::pkDateTime ? value.AsDate() : value.AsFloat();
            // This test must come before the name is written: the reader expects a value after
            // each name. A skipped property keeps what the constructor gave it.
            if (number == 0) break;
            WriteShortString(os, info.Name);
            WriteByte(os, vaExtended);
            std::uint8_t bytes[10];
            DoubleToExtended(number, bytes);
            WriteBytes(os, bytes, sizeof bytes);
            break;
        }
        case TPropKind::pkString: {
            const std::string text = value.AsString();
            if (text.empty()) break;
            WriteShortString(os, info.Name);
            WriteText(os, text);
            break;
        }
        case TPropKind::pkClass: break;
    }
}

void WriteComponent(std::ostream& os, const TObjectSerializable& object) {
    WriteBytes(os, kSignature, sizeof kSignature);
    WriteShortString(os, object.ClassName());
    WriteShortString(os, "");  // no component name
    const TPublishedInfo& info = object.Published();
    for (const TPropInfo* prop : info.Properties()) {
        // Read-only properties are left out because ReadProperty refuses them, and object
        // references because links travel in the list records.
        if (prop->IsReadOnly() || prop->Kind == TPropKind::pkClass) continue;
        // Find gives one entry per name, so writing only that entry keeps a name from appearing
        // twice in the component.
        if (info.Find(prop->Name) != prop) continue;  // redeclared by a derived class
        WriteProperty(os, *prop, prop->Get(object));
    }
    WriteByte(os, 0);  // end of the properties
    WriteByte(os, 0);  // end of the (empty) child components
}

// Checked before the value is read, so ReadValue only meets types that suit the property. Number
// and date properties also take integers, which lets a whole number be stored in the shorter form.
bool KindAccepts(TPropKind kind, std::uint8_t type) {
    const bool integer = type == vaInt8 || type == vaInt16 || type == vaInt32 || type == vaInt64;
    switch (kind) {
        case TPropKind::pkInteger:
        case TPropKind::pkInt64: return integer;
        case TPropKind::pkFloat:
        case TPropKind::pkDateTime: return integer || type == vaExtended || type == vaDate;
        case TPropKind::pkString: return type == vaString || type == vaLString || type == vaUTF8String;
        case TPropKind::pkBoolean: return type == vaFalse || type == vaTrue;
        case TPropKind::pkEnumeration: return type == vaIdent || integer;
        case TPropKind::pkSet: return type == vaSet;
        case TPropKind::pkClass: return type == vaNil;
    }
    return false;
}

double ReadFloatValue(std::istream& is, std::uint8_t type) {
    double number = 0;
    if (type == vaExtended) {
        std::uint8_t bytes[10];
        ReadExact(is, bytes, sizeof bytes);
        if (!ExtendedToDouble(bytes, number)) throw EReadError("Nombre invalide dans le flux");
    } else {
        // vaDate holds the eight bytes of a plain double, unlike the ten of vaExtended. Infinities
        // and NaN are refused in both forms.
        number = std::bit_cast<double>(ReadLE<std::uint64_t>(is));
        if (!std::isfinite(number)) throw EReadError("Nombre invalide dans le flux");
    }
    return number;
}

// Reads the value of a type byte already read and checked against the property's kind.
TVariant ReadValue(std::istream& is, std::uint8_t type, TPropKind kind) {
    switch (type) {
        case vaInt8: return TVariant(static_cast<std::int64_t>(ReadLE<std::int8_t>(is)));
        case vaInt16: return TVariant(static_cast<std::int64_t>(ReadLE<std::int16_t>(is)));
        case vaInt32: return TVariant(static_cast<std::int64_t>(ReadLE<std::int32_t>(is)));
        case vaInt64: return TVariant(ReadLE<std::int64_t>(is));
        case vaFalse: return TVariant(false);
        case vaTrue: return TVariant(true);
        case vaString:
        case vaIdent: return TVariant(ReadShortString(is));
        case vaLString:
        case vaUTF8String: return TVariant(ReadLongString(is));
        case vaSet: {
            std::vector<std::string> members;
            for (std::string member = ReadShortString(is); !member.empty(); member = ReadShortString(is))
                members.push_back(std::move(member));
            return TVariant(SetText(members));
        }
        case vaExtended:
        case vaDate: {
            const double number = ReadFloatValue(is, type);
            // Both types can serve a number or a date property, so the property's kind, not the
            // type byte, decides which variant is made.
            return kind == TPropKind::pkDateTime ? TVariant::FromDate(number) : TVariant(number);
        }
        default: return TVariant();  // vaNil
    }
}

// The name has already been read by ReadComponent; this takes the type byte and the value. An
// unknown name stops the load, since nothing here skips a value.
void ReadProperty(std::istream& is, TObjectSerializable& object, const std::string& name) {
    const TPropInfo* info = object.Published().Find(name);
    if (info == nullptr) throw EReadError("La propriété " + name + " n'existe pas");
    const std::uint8_t type = ReadByte(is);
    if (!KindAccepts(info->Kind, type)) throw EReadError("Valeur de propriété incorrecte : " + name);
    TVariant value = ReadValue(is, type, info->Kind);
    // vaNil has no bytes after its type, so the stream already stands at the next name.
    if (info->Kind == TPropKind::pkClass) return;  // a nil reference: nothing to set
    if (info->IsReadOnly()) throw EReadError("La propriété " + name + " est en lecture seule");
    try {
        // ReadValue makes plain integers from the integer types whatever the kind, so a date
        // stored as a whole number is turned into a date here.
        if (info->Kind == TPropKind::pkDateTime && value.Kind() == TVariantKind::Integer)
            value = TVariant::FromDate(static_cast<double>(value.AsInteger()));
        info->Set(object, value);
    } catch (const std::exception&) {
        // Whatever standard exception a setter throws reaches the caller as a read error that
        // names the property.
        throw EReadError("Valeur de propriété incorrecte : " + name);
    }
}

// Mirrors WriteComponent. The object's ID arrives as one of its properties, so it is known only
// after the loop; on an exception the unfinished object is destroyed by its unique_ptr.
std::unique_ptr<TObjectSerializable> ReadComponent(std::istream& is, TObjectSerializableSpace* space) {
    char signature[sizeof kSignature];
    ReadExact(is, signature, sizeof signature);
    if (std::memcmp(signature, kSignature, sizeof kSignature) != 0)
        throw EReadError("Format de flux incorrect");
    auto object = CreateSerializableObject(ReadShortString(is), space);
    ReadShortString(is);  // component name: not kept
    for (std::string name = ReadShortString(is); !name.empty(); name = ReadShortString(is))
        ReadProperty(is, *object, name);
    // The byte after the properties ends the list of child components, so anything but 0 would
    // announce a child.
    if (ReadByte(is) != 0) throw EReadError("Composants enfants non pris en charge");
    return object;
}

// ---- factory ----

std::map<std::string, TObjectSerializableCreator>& Registry() {
    // Built on first use, so a registration made during static initialisation elsewhere finds the
    // map ready. Keys are lower-cased here and in each lookup, which makes class names
    // case-insensitive.
    static std::map<std::string, TObjectSerializableCreator> registry = [] {
        std::map<std::string, TObjectSerializableCreator> builtIn;
        builtIn[LowerAscii("TID1BConducteur")] = [](TObjectSerializableSpace* space) {
            return std::unique_ptr<TObjectSerializable>(std::make_unique<TID1BConducteur>(space));
        };
        builtIn[LowerAscii("TID1BVehicule")] = [](TObjectSerializableSpace* space) {
            return std::unique_ptr<TObjectSerializable>(std::make_unique<TID1BVehicule>(space));
        };
        return builtIn;
    }();
    return registry;
}

}  // namespace

// ---- extended-precision numbers ----

void DoubleToExtended(double value, std::uint8_t (&bytes)[10]) {
    // Splits the double into sign, 11-bit exponent and 52-bit fraction. When none of the branches
    // below applies the value is zero, and exponent and mantissa stay 0.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint16_t sign = (bits >> 63) != 0 ? 0x8000 : 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    std::uint16_t extExponent = 0;
    std::uint64_t mantissa = 0;
    if (exponent == 0x7FF) {  // infinity or NaN
        extExponent = 0x7FFF;
        mantissa = (std::uint64_t{1} << 63) | (fraction << 11);
    } else if (exponent != 0) {
        // Moves the exponent from bias 1023 to 16383 and sets the leading 1 that a double leaves
        // implicit. For 1.0 the exponent 1023 becomes 16383 and the mantissa 2^63, stored as seven
        // 00 bytes, then 80 FF 3F.
        extExponent = static_cast<std::uint16_t>(exponent - 1023 + 16383);
        mantissa = (std::uint64_t{1} << 63) | (fraction << 11);
    } else if (fraction != 0) {  // subnormal double: normal in extended precision
        // top is the highest set bit of the fraction, worth 2^(top - 1074). The smallest double
        // has fraction 1, so top is 0, the exponent is 15309 and the mantissa is shifted up to
        // 2^63.
        const int top = 63 - std::countl_zero(fraction);
        extExponent = static_cast<std::uint16_t>(top - 1074 + 16383);
        mantissa = fraction << (63 - top);
    }
    extExponent |= sign;
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    bytes[8] = static_cast<std::uint8_t>(extExponent);
    bytes[9] = static_cast<std::uint8_t>(extExponent >> 8);
}

// Returns false and leaves value untouched for infinities, NaN and numbers too large for a double.
// The 64-bit mantissa is rounded to the 53 bits of a double, and numbers too small become
// subnormal or zero.
bool ExtendedToDouble(const std::uint8_t (&bytes)[10], double& value) {
    std::uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i) mantissa |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    const int signAndExponent = bytes[8] | (bytes[9] << 8);
    const bool negative = (signAndExponent & 0x8000) != 0;
    const int exponent = signAndExponent & 0x7FFF;
    if (exponent == 0x7FFF) return false;
    double result = 0;
    if (mantissa != 0) {
        // The mantissa has its integer bit explicit: value = mantissa * 2^(exponent - 16383 - 63).
        const int scale = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        // For 1.0 the mantissa is 2^63 and the scale 16383 - 16383 - 63 = -63, which gives 1
        // again.
        result = std::ldexp(static_cast<double>(mantissa), scale);
        if (!std::isfinite(result)) return false;
    }
    value = negative ? -result : result;
    return true;
}

// ---- factory ----

void RegisterSerializableClass(const std::string& name, TObjectSerializableCreator creator) {
    // A name already present gets the new creator, built-in classes included.
    Registry()[LowerAscii(name)] = std::move(creator);
}

void UnregisterSerializableClass(const std::string& name) { Registry().erase(LowerAscii(name)); }

bool IsSerializableClassRegistered(std::string_view name) {
    return Registry().count(LowerAscii(name)) != 0;
}

std::unique_ptr<TObjectSerializable> CreateSerializableObject(std::string_view name,
                                                              TObjectSerializableSpace* space) {
    const auto found = Registry().find(LowerAscii(name));
    // An empty creator counts as an unknown class, as does one that returns no object, so callers
    // never receive null.
    if (found == Registry().end() || !found->second)
        throw EClassNotFound("Classe " + std::string(name) + " non trouvée");
    auto object = found->second(space);
    if (!object) throw EClassNotFound("Classe " + std::string(name) + " non trouvée");
    return object;
}

// ---- TObjectSerializable ----

TObjectSerializable::~TObjectSerializable() {
    // Lists that outlive their owner must forget it. A list that is a member of a derived class is
    // destroyed before this base destructor runs and has already left linkLists_.
    for (TObjectSerializableList* list : linkLists_) list->owner_ = nullptr;
}

std::string TObjectSerializable::ClassName() const { return "TObjectSerializable"; }

const TPublishedInfo& TObjectSerializable::PublishedInfo() {
    // Built once, on the first call. The ID property is what carries an object's identity through
    // the stream, where the link records refer to it.
    static const TPublishedInfo info =
        TPublishedTable<TObjectSerializable>()
            .Prop("ID", TPropKind::pkInteger, &TObjectSerializable::ID,
                  [](TObjectSerializable& object, std::int64_t value) {
                      object.SetID(static_cast<std::int32_t>(value));
                  })
            .Object("OwnerSpace")
            .Build();
    return info;
}

TObjectSerializableList* TObjectSerializable::FindListByTag(std::string_view tag) const {
    const auto found = std::find_if(linkLists_.begin(), linkLists_.end(),
                                    [&](const TObjectSerializableList* list) { return list->Tag() == tag; });
    return found == linkLists_.end() ? nullptr : *found;
}

// ---- TObjectSerializableList ----

TObjectSerializableList::TObjectSerializableList(TObjectSerializableSpace* space,
                                                 TObjectSerializable* owner, std::string_view tag)
    : space_(space), owner_(owner), tag_(tag.substr(0, kTagLength)) {
    // Both registrations are undone by the destructor. The tag was cut to four bytes above, the
    // width it has in the stream, so saved and live tags can be compared.
    if (owner_ != nullptr) owner_->linkLists_.push_back(this);
    if (space_ != nullptr) space_->RegisterList(this);
}

TObjectSerializableList::~TObjectSerializableList() {
    if (owner_ != nullptr) std::erase(owner_->linkLists_, this);
    if (space_ != nullptr) space_->UnregisterList(this);
}

TObjectSerializable* TObjectSerializableList::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return items_[static_cast<std::size_t>(index)];
}

// Stores the pointer without taking ownership; null and repeated objects are accepted.
int TObjectSerializableList::Add(TObjectSerializable* object) {
    items_.push_back(object);
    return GetCount() - 1;
}

int TObjectSerializableList::IndexOf(const TObjectSerializable* object) const {
    const auto found = std::find(items_.begin(), items_.end(), object);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TObjectSerializableList::Delete(int index) {
    // Called for its index check alone, before the iterator is formed.
    GetItem(index);
    items_.erase(items_.begin() + index);
}

// Drops only the first occurrence and returns the index it had, or -1 when the object is not
// listed. The object itself is not destroyed.
int TObjectSerializableList::Remove(const TObjectSerializable* object) {
    const int index = IndexOf(object);
    if (index >= 0) Delete(index);
    return index;
}

// Only shortens. A rollback relies on this to drop the items a load appended.
void TObjectSerializableList::Truncate(std::size_t count) {
    if (count < items_.size()) items_.resize(count);
}

// Null empties the whole list, not just the first place. Otherwise the rest stays: setting c on
// [a, b] gives [c, b].
void TObjectSerializableList::SetFirst(TObjectSerializable* object) {
    if (object == nullptr) items_.clear();
    else if (items_.empty()) items_.push_back(object);
    else items_.front() = object;
}

// Owner 0 stands for no owner and item -1 for a null entry. A list of two items takes 20 bytes:
// owner, tag and count of four bytes each, then two IDs.
void TObjectSerializableList::SaveToStream(std::ostream& stream) const {
    WriteLE(stream, owner_ != nullptr ? owner_->ID() : 0);
    WriteTag(stream, tag_);
    WriteLE(stream, static_cast<std::int32_t>(items_.size()));
    for (const TObjectSerializable* item : items_) WriteLE(stream, item != nullptr ? item->ID() : -1);
}

// Starts at the count, because TLoad::Run has already read the owner and tag to find this list.
// Items are appended after those already present.
void TObjectSerializableList::LoadFromStream(std::istream& stream) {
    const auto count = ReadLE<std::int32_t>(stream);
    if (count < 0) throw EReadError("Nombre d'éléments invalide dans le flux");
    for (std::int32_t i = 0; i < count; ++i) {
        const auto id = ReadLE<std::int32_t>(stream);
        // An ID that no object has becomes a null entry, so the items after it keep their
        // positions. The lookup needs the space's objects sorted.
        items_.push_back(id == -1 || space_ == nullptr ? nullptr : space_->FindByID(id));
    }
}

// ---- TObjectSerializableSpace ----

// One load: what the space held before it, so that a failed load leaves nothing behind.
class TObjectSerializableSpace::TLoad {
public:
    explicit TLoad(TObjectSerializableSpace& space) : space_(space), nextID_(space.nextID_) {
        // Lists only grow during a load, so their sizes are enough to restore them; the items need
        // not be copied.
        for (TObjectSerializableList* list : space.lists_) sizes_.emplace_back(list, list->items_.size());
    }

    // False when a link-list record names an owner or a tag that the objects do not have.
    bool Run(std::istream& stream) {
        // An empty stream is a successful load of nothing.
        if (AtEnd(stream)) return true;
        // Skips the owner ID and tag, four bytes each, that the space writes before its objects in
        // the same layout as a list record. Their content is not checked.
        char ownerAndTag[8];
        ReadExact(stream, ownerAndTag, sizeof ownerAndTag);
        const auto count = ReadLE<std::int32_t>(stream);
        if (count < 0) throw EReadError("Nombre d'objets invalide dans le flux");
        for (std::int32_t i = 0; i < count; ++i) {
            auto object = ReadComponent(stream, &space_);
            const std::int32_t id = object->ID();
            // 0 names no owner and -1 a nil item in the link records: never an object's ID.
            if (id == 0 || id == -1) throw EReadError("Identifiant d'objet invalide dans le flux");
            // Noted before ownership moves to the space, since the pointer is empty afterwards.
            created_.insert(object.get());
            space_.AddObject(std::move(object));
            space_.UpdateNextID(id);
        }
        // Objects arrive in stream order, while FindByID searches by halves. Sorting has to come
        // before the first link record is resolved.
        space_.SortObjects();
        // Link records have no count and run to the end of the stream, so nothing else can follow
        // a saved space.
        while (!AtEnd(stream)) {
            const auto ownerID = ReadLE<std::int32_t>(stream);
            const std::string tag = ReadChars(stream, kTagLength);
            TObjectSerializableList* list = FindList(ownerID, tag);
            if (list == nullptr) return false;
            list->LoadFromStream(stream);
        }
        return true;
    }

    void Rollback() {
        // The lists are cut back first, so that the surviving ones no longer point at the loaded
        // objects when these are destroyed on the next step.
        for (auto& [list, size] : sizes_) list->Truncate(size);
        std::erase_if(space_.objects_, [&](const auto& object) { return created_.count(object.get()) != 0; });
        space_.nextID_ = nextID_;
    }

private:
    // Owner 0: a list of the space without owner object; otherwise the owner's list of that tag.
    TObjectSerializableList* FindList(std::int32_t ownerID, const std::string& tag) const {
        if (ownerID == 0) {
            for (TObjectSerializableList* list : space_.lists_)
                if (list->OwnerObject() == nullptr && list->Tag() == tag) return list;
            return nullptr;
        }
        const TObjectSerializable* owner = space_.FindByID(ownerID);
        return owner != nullptr ? owner->FindListByTag(tag) : nullptr;
    }

    TObjectSerializableSpace& space_;
    std::int64_t nextID_;
    std::vector<std::pair<TObjectSerializableList*, std::size_t>> sizes_;
    std::unordered_set<const TObjectSerializable*> created_;
};

TObjectSerializableSpace::~TObjectSerializableSpace() {
    // Detached first, so that lists destroyed along with the objects, or later by other holders,
    // do not call back into this space.
    for (TObjectSerializableList* list : lists_) list->space_ = nullptr;
    lists_.clear();
    objects_.clear();
}

// Takes ownership and returns a plain pointer to the stored object, or null for null. An object
// tied to another space is refused, and destroyed with the parameter.
TObjectSerializable* TObjectSerializableSpace::AddObject(std::unique_ptr<TObjectSerializable> object) {
    if (!object) return nullptr;
    if (object->ownerSpace_ == nullptr) object->ownerSpace_ = this;
    if (object->ownerSpace_ != this) throw EZEMException("Objet d'un autre espace");
    // Outside a load the object gets a fresh ID, whatever it had, and lands at the end in ID
    // order. During a load it keeps the ID read from the stream, because link records refer to it.
    if (loadState_ != kSpaceLoading) object->SetID(NextID());
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

std::int32_t TObjectSerializableSpace::NextID() {
    // The counter has 64 bits so that it can stand one past INT32_MAX without overflowing; that
    // state means the IDs are used up.
    if (nextID_ > INT32_MAX) throw EZEMException("Plus d'identifiant disponible dans l'espace d'objets");
    return static_cast<std::int32_t>(nextID_++);
}

void TObjectSerializableSpace::UpdateNextID(std::int32_t id) {
    // Keeps the counter above the loaded IDs: after loading 41 with the counter at 10, the next
    // new object gets 42.
    if (id >= nextID_) nextID_ = std::int64_t{id} + 1;
}

TObjectSerializable* TObjectSerializableSpace::FindByID(std::int32_t id) const {
    // Needs the objects in ascending ID order. The first test protects front and back on an empty
    // space, the others settle IDs outside the held range without a search.
    if (objects_.empty() || objects_.front()->ID() > id || objects_.back()->ID() < id) return nullptr;
    const auto found = std::lower_bound(objects_.begin(), objects_.end(), id,
                                        [](const auto& object, std::int32_t key) { return object->ID() < key; });
    return found != objects_.end() && (*found)->ID() == id ? found->get() : nullptr;
}

TObjectSerializable* TObjectSerializableSpace::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return objects_[static_cast<std::size_t>(index)].get();
}

void TObjectSerializableSpace::UnregisterList(TObjectSerializableList* list) { std::erase(lists_, list); }

void TObjectSerializableSpace::SortObjects() {
    std::stable_sort(objects_.begin(), objects_.end(),
                     [](const auto& a, const auto& b) { return a->ID() < b->ID(); });
}

// The object must not be null. The ID lookup is a shortcut; the full scan still finds an object
// whose ID was changed after it was added, which the ordered search can miss.
bool TObjectSerializableSpace::IsInSpace(const TObjectSerializable* object) const {
    if (FindByID(object->ID()) == object) return true;
    return std::any_of(objects_.begin(), objects_.end(), [&](const auto& item) { return item.get() == object; });
}

// Marks what can be reached from root and from the lists without owner, then destroys the rest and
// returns how many went. If root lists A, A lists B, and C and D list each other, C and D are
// removed.
int TObjectSerializableSpace::RemoveUnreachable(const TObjectSerializable& root) {
    std::unordered_set<const TObjectSerializable*> reached;
    std::vector<const TObjectSerializable*> todo{&root};
    for (const TObjectSerializableList* list : lists_)
        if (list->OwnerObject() == nullptr) todo.insert(todo.end(), list->items_.begin(), list->items_.end());
    while (!todo.empty()) {
        const TObjectSerializable* object = todo.back();
        todo.pop_back();
        // insert reports whether the object is new, so cycles end and shared objects are expanded
        // once.
        if (object == nullptr || !reached.insert(object).second) continue;
        for (const TObjectSerializableList* list : object->linkLists_)
            todo.insert(todo.end(), list->items_.begin(), list->items_.end());
    }
    // Moved out first: an object's lists leave the space's lists while it is destroyed.
    std::vector<std::unique_ptr<TObjectSerializable>> removed;
    for (auto& object : objects_)
        if (reached.count(object.get()) == 0) removed.push_back(std::move(object));
    // Closes the gaps left by the moves, so objects_ holds no empty pointers when the removed
    // objects are destroyed on return.
    std::erase(objects_, nullptr);
    return static_cast<int>(removed.size());
}

void TObjectSerializableSpace::SaveToStream(std::ostream& stream) const {
    WriteLE(stream, std::int32_t{0});
    WriteTag(stream, std::string());
    WriteLE(stream, static_cast<std::int32_t>(objects_.size()));
    for (const auto& object : objects_) WriteComponent(stream, *object);
    // A list whose owner is outside the space is left out: its owner ID could not be resolved on
    // loading, and the load would be rejected.
    for (const TObjectSerializableList* list : lists_)
        if (list->OwnerObject() == nullptr || IsInSpace(list->OwnerObject())) list->SaveToStream(stream);
}

bool TObjectSerializableSpace::LoadFromStream(std::istream& stream) {
    TLoad load(*this);
    // Set before reading, since AddObject would otherwise replace the IDs from the stream.
    loadState_ = kSpaceLoading;
    bool loaded = false;
    try {
        loaded = load.Run(stream);
    } catch (...) {
        // Malformed data throws and an unknown list returns false; both undo the load and leave
        // the state at kSpaceLoadFailed.
        load.Rollback();
        loadState_ = kSpaceLoadFailed;
        throw;
    }
    if (!loaded) load.Rollback();
    loadState_ = loaded ? kSpaceIdle : kSpaceLoadFailed;
    return loaded;
}

}  // namespace karvelon
