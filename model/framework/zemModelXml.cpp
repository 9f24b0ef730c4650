/*
 * Writes a model space as XML, one line per member, and rebuilds a space from such a text.
 * References are written as class name and id, with the object's place in the list at the other
 * end where there is one. Loading fills a separate staging space in a fixed order: objects and
 * their values, references, link objects, list orders. The target adopts the result only after all
 * of these succeeded, so a refused file does not reach it. The file persistence around this bounds
 * the size read and skips a save that would change nothing.
 */
#include "model/framework/zemModelXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>
#include <functional>
#include <iterator>

#include "model/framework/zemModelInternal.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "tacho/model/zemUtils.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/sources/zemSourceDocument.h"

namespace karvelon {

namespace {

constexpr const char* kRootElement = "modelspace";
// A text made only of blanks is a value too (the only child of its content element). An
// element's first text is kept in the element (child_value reads it there), not in a node of its own.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

// Compares addresses, not contents. The -1 for an absent item makes AppendMember leave out the
// index attribute.
int IndexIn(const std::vector<TModelObject*>& items, const TModelObject& item) {
    const auto found = std::find(items.begin(), items.end(), &item);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// ---- writing ----

// Length of the UTF-8 character at text[at] when an XML 1.0 text may hold it (tab, line feed
// and carriage return the only control characters; no U+FFFE or U+FFFF); 0 otherwise.
std::size_t XmlCharLength(std::string_view text, std::size_t at) {
    // Starts at 0, itself a forbidden character, so a decode that leaves it unset also gives
    // length 0.
    char32_t code = 0;
    const std::size_t length = platform::DecodeUtf8(text, at, code);
    const bool allowed = code >= 0x20 ? code != 0xFFFE && code != 0xFFFF : code == '\t' || code == '\n' || code == '\r';
    return allowed ? length : 0;
}

}  // namespace

// Advances by whole characters and stops at the first one XML cannot hold. A backslash alone does
// not ask for the escape: C:\temp is written as it stands, and the reader leaves it alone because
// the element is not marked as escaped.
bool XmlTextNeedsEscape(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = XmlCharLength(text, at);
        if (length == 0) return true;
        at += length;
    }
    return false;
}

std::string XmlEscapeForbiddenBytes(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Backslashes are doubled too, otherwise a text that really contains \x41 would come back
        // as the letter A.
        if (c == '\\') {
            out += "\\\\";
        } else if (const std::size_t length = XmlCharLength(text, at); length == 0) {
            // Just one byte is written here and the loop moves on by one, so the bytes after it
            // are judged afresh. The byte 0x1F splits into 1 and F and gives \x1F.
            const auto code = static_cast<unsigned char>(c);
            out += "\\x";
            out += kHex[code >> 4];
            out += kHex[code & 0xFu];
        } else {
            out.append(text, at, length);
            // The loop adds the last step itself: a three-byte character moves at by 2 here and by
            // 1 there.
            at += length - 1;
        }
    }
    return out;
}

namespace {

// The text escaped for an element: line breaks and tabs as character references, so that the
// element stays on its line. Escaped, a byte that XML 1.0 forbids is written \xHH and a
// backslash \\; without the escape, the text holds no such byte.
void AppendText(std::string& out, std::string_view text, bool escaped = false) {
    // Forbidden bytes are replaced before XmlEscape, so that it works on characters XML can hold.
    // The character references are added after it, since their ampersand must reach the file
    // unescaped. A carriage return needs one in any case: an XML parser turns a raw one into a
    // line feed.
    const std::string xml = XmlEscape(escaped ? XmlEscapeForbiddenBytes(text) : std::string(text), false);
    for (const char c : xml) {
        if (c == '\t' || c == '\n' || c == '\r') out += "&#" + std::to_string(static_cast<int>(c)) + ";";
        else out += c;
    }
}

// to_chars ignores the locale and gives a double its shortest form that reads back to the same
// value. The result is not checked because 40 characters hold any 64-bit integer or shortest
// double.
template <class N>
void AppendNumber(std::string& out, N value) {
    char buffer[40];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// Unlike the display text, the file keeps all four decimals: -15000 units give "-1.5000". The
// magnitude is taken unsigned so that the smallest 64-bit value works as well.
void AppendCurrency(std::string& out, TCurrency value) {
    const std::int64_t units = value.Units();
    const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    if (units < 0) out += '-';
    AppendNumber(out, magnitude / 10000);
    out += '.';
    out += std::to_string(10000 + magnitude % 10000).substr(1);
}

void AppendValue(std::string& out, TModelType type, const TModelValue& value, bool escaped) {
    switch (type) {
        case TModelType::String: AppendText(out, ModelValueAs<std::string>(value), escaped); break;
        case TModelType::Integer: AppendNumber(out, ModelValueAs<std::int32_t>(value)); break;
        case TModelType::Boolean: out += ModelValueAs<bool>(value) ? "True" : "False"; break;
        // Dates are written as their number of days, so the file does not depend on the format
        // settings.
        case TModelType::DateTime:
        case TModelType::Date:
        case TModelType::Time:
        case TModelType::Float: AppendNumber(out, ModelValueAs<double>(value)); break;
        case TModelType::Currency: AppendCurrency(out, ModelValueAs<TCurrency>(value)); break;
        case TModelType::BlobImageBMP: AppendBase64(ModelValueAs<TModelBlob>(value).Bytes, out); break;
        case TModelType::Role: break;
    }
}

// The place of the role's object in the list at the other end (for a link object: the place of
// each end in the other's list); -1 when that end is not a list.
int PlaceInList(const TModelObject& object, const TModelMemberInfo& role, const TModelObject& target) {
    const TModelMemberInfo* reverse = role.Reverse();
    // An ordinary association: the other end is either a list that holds this object or a single
    // role, which has no order to keep.
    if (reverse != nullptr) return reverse->IsMultiRole() ? IndexIn(TModelInternals::Items(target, reverse->Index()), object) : -1;
    // A role without a reverse may be an end of a link object, which joins two objects that list
    // each other.
    const TModelMemberInfo* end = TModelLinks::LinkedEndOf(object.ClassInfo());
    if (end == nullptr) return -1;
    const TModelObject* owner = TModelInternals::SingleTarget(object, end->LinkToOwner()->Index());
    const TModelObject* linked = TModelInternals::SingleTarget(object, end->LinkToTarget()->Index());
    // A link object with an end missing stands for no pair, so it has no place to write.
    if (owner == nullptr || linked == nullptr) return -1;
    // Each end role carries the place of its own target. If the owner's list is X, Y and the link
    // joins it to Y, the target role gets index 1, and the owner role gets the owner's place in
    // Y's list.
    if (&role == end->LinkToTarget()) return IndexIn(TModelInternals::Items(*owner, end->Index()), *linked);
    if (&role == end->LinkToOwner()) return IndexIn(TModelInternals::Items(*linked, end->Reverse()->Index()), *owner);
    return -1;
}

void AppendMember(std::string& line, const TModelObject& object, const TModelMemberInfo& member) {
    const std::string& tag = member.ExpressionName();
    line += '<';
    line += tag;
    line += '>';
    const TModelValue value = member.IsAttribute() ? object.MemberValue(member.Index())
                                                   : TModelValue(TModelInternals::SingleTarget(object, member.Index()));
    const TModelObject* target = ModelValueAs<TModelObject*>(value);
    // A target of a class that is not persistent is written as null: SaveModelSpaceToXml gives it
    // no object element, and ResolveLinks would refuse a reference to an absent object.
    const bool null = member.IsAttribute() ? std::holds_alternative<std::monostate>(value)
                                           : target == nullptr || !target->ClassInfo().IsPersistent();
    if (null) {
        line += "<content null=\"1\"/>";
    } else if (member.IsAttribute()) {
        const auto* text = std::get_if<std::string>(&value);
        // The mark is set for each text separately, and the reader undoes the escape only where it
        // finds the mark.
        const bool escaped = text != nullptr && XmlTextNeedsEscape(*text);
        line += escaped ? "<content escaped=\"1\">" : "<content>";
        AppendValue(line, member.Type(), value, escaped);
        line += "</content>";
    } else {
        // The index is left out when there is no place. ReadLink takes the text after it apart at
        // the last dot, into class name and id.
        const int place = PlaceInList(object, member, *target);
        line += place >= 0 ? "<content index=\"" + std::to_string(place) + "\">" : std::string("<content>");
        AppendText(line, target->IdString());
        line += "</content>";
    }
    line += "</";
    line += tag;
    line += '>';
}

// ---- reading ----

[[noreturn]] void Refuse(const std::string& why) { throw EModelLoadError("fichier du modèle refusé : " + why); }

// Treats all bytes up to the space as blank. The unsigned cast matters: with a signed char, the
// bytes of accented UTF-8 letters would be negative and get trimmed too.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// Succeeds only when the number takes up the whole trimmed text and fits N; "12x" and an overflow
// both give false. An infinity written by AppendNumber is read back here.
template <class N>
bool ReadNumber(std::string_view text, N& value) {
    text = Trimmed(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Also takes 1 and 0, which the reader for typed text refuses. On failure the value is left
// unchanged.
bool ReadBoolean(std::string_view text, bool& value) {
    const std::string lower = LowerAscii(Trimmed(text));
    if (lower == "true" || lower == "1") value = true;
    else if (lower == "false" || lower == "0") value = false;
    else return false;
    return true;
}

// "[-]digits[.digits]" with at most four decimals, as ten-thousandths.
bool ReadCurrency(std::string_view text, TCurrency& value) {
    text = Trimmed(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    // The negative side reaches one unit further, to 2^63, as in a signed 64-bit integer.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t units = 0;
    // -1 means no dot met yet; from the dot on it counts the decimals read. A second dot then
    // falls through to the digit test and is refused.
    int decimals = -1;
    for (const char c : text) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        // The overflow test comes before the multiplication, by asking whether units * 10 + digit
        // would still be within the limit. A fifth decimal is refused, not rounded.
        if (c < '0' || c > '9' || decimals >= 4 || units > (limit - static_cast<unsigned>(c - '0')) / 10) return false;
        units = units * 10 + static_cast<unsigned>(c - '0');
        if (decimals >= 0) ++decimals;
    }
    // Fills up to four decimals: "1.5" has read 15 with one decimal, so three more steps give
    // 15000. "2" has no dot and gets four steps, giving 20000.
    for (int d = std::max(decimals, 0); d < 4; ++d) {
        if (units > limit / 10) return false;
        units *= 10;
    }
    // The sign is gone by now, so "-" and "-." are refused as well, while "5." and ".5" are
    // accepted.
    if (text.empty() || text == ".") return false;
    // Subtracting in unsigned arithmetic lets a magnitude of 2^63 become the smallest 64-bit
    // value.
    value = TCurrency::FromUnits(negative ? static_cast<std::int64_t>(0 - units) : static_cast<std::int64_t>(units));
    return true;
}

// The text written with our escape: \xHH and \\ give their byte; false on any other backslash.
bool ReadEscapedText(std::string_view text, std::string& out) {
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            out += text[at];
        } else if (text.substr(at, 2) == "\\\\") {
            out += '\\';
            ++at;
        } else {
            unsigned byte = 0;
            // Expects x and two hexadecimal digits. A shorter rest fails the size test, and "x4G"
            // fails because from_chars stops before the G. The 3 added below and the loop's own
            // step together pass the four characters of the escape.
            const std::string_view digits = text.substr(at + 1).substr(0, 3);
            if (digits.size() != 3 || digits[0] != 'x' ||
                std::from_chars(digits.data() + 1, digits.data() + 3, byte, 16).ptr != digits.data() + 3)
                return false;
            out += static_cast<char>(byte);
            at += 3;
        }
    }
    return true;
}

// The value is assigned only when the text was readable; on false, ReadMember refuses the file and
// names the object and member.
bool ReadValue(TModelType type, std::string_view text, bool escaped, TModelValue& value) {
    switch (type) {
        case TModelType::String: {
            std::string read;
            // A String is not trimmed, since its blanks belong to the value; the numeric readers
            // trim for themselves.
            if (!escaped) read = text;
            else if (!ReadEscapedText(text, read)) return false;
            value = std::move(read);
            return true;
        }
        case TModelType::Integer: {
            std::int32_t number = 0;
            if (!ReadNumber(text, number)) return false;
            value = number;
            return true;
        }
        case TModelType::Boolean: {
            bool flag = false;
            if (!ReadBoolean(text, flag)) return false;
            value = flag;
            return true;
        }
        case TModelType::DateTime:
        case TModelType::Date:
        case TModelType::Time:
        case TModelType::Float: {
            double number = 0;
            if (!ReadNumber(text, number)) return false;
            if (type != TModelType::Float && !IsWithinCalendar(number)) return false;  // years 1 to 9999
            // A file edited by hand may give a Date a time part: 3.75 is kept as 3, as it would be
            // for any other written Date.
            value = NormalizeModelValue(type, number);
            return true;
        }
        case TModelType::Currency: {
            TCurrency amount;
            if (!ReadCurrency(text, amount)) return false;
            value = amount;
            return true;
        }
        case TModelType::BlobImageBMP:
            // A decoding error becomes false, so bad picture data is reported with object and
            // member like other unreadable values.
            try {
                value = TModelBlob{DecodeBase64(text)};
                return true;
            } catch (const EConvertError&) {
                return false;
            }
        case TModelType::Role: break;
    }
    return false;
}

// Keeps error messages short when a long value, such as picture data, is quoted: beyond 40 bytes
// the rest becomes "...".
std::string Shown(std::string_view text) {
    constexpr std::size_t kShown = 40;
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

// Builds the objects of a file in a space of its own; the caller adopts them when all went well.
class TModelXmlReader {
public:
    // The journal is switched off before the first object is created, so that building the staging
    // space is not recorded.
    TModelXmlReader(const TModel& model, const TModelFileLimits& limits) : staging_(model), limits_(limits) {
        TModelInternals::Journal(staging_).SetEnabled(false);
    }

    void Read(std::string_view text);
    TModelSpace& Staging() { return staging_; }

private:
    // A reference kept until all objects exist, because its target may come later in the file.
    // Place is -1 when the file gives no usable index.
    struct TPendingLink {
        TModelObject* Owner;
        const TModelMemberInfo* Role;
        std::string ClassName;
        std::int32_t Id;
        int Place;
    };
    using TKey = std::pair<TModelObject*, int>;  // object, member
    // The place written for an item of a list; the last one given for an item holds.
    struct TPlace {
        TModelObject* Owner;
        int Index;  // of the list's member
        TModelObject* Item;
        int Place;
    };
    using TPlaces = std::vector<TPlace>;

    // The first attribute of each name that the reader knows on a content element.
    struct TContent {
        pugi::xml_attribute Null, Escaped, Index;
    };

    const TModelClassInfo& ClassOf(std::string_view name);
    void ReadObject(const pugi::xml_node& node);
    void ReadMember(TModelObject& object, const TModelMemberInfo& member, const pugi::xml_node& element);
    static TContent ContentOf(const pugi::xml_node& content);
    void ReadLink(TModelObject& object, const TModelMemberInfo& role, const pugi::xml_node& content,
                  const TContent& attributes);
    void ResolveLinks();
    void EnterLinkObjects();
    void RestoreOrders();
    void RestoreOrder(TPlaces::const_iterator first, TPlaces::const_iterator last);  // of one list

    TModelSpace staging_;
    TModelFileLimits limits_;
    std::size_t memberValues_ = 0;
    std::vector<const TModelClassInfo*> classes_;  // found so far, for their exact name
    // Filled by ReadLink in file order, worked off by ResolveLinks.
    std::vector<TPendingLink> pending_;
    std::map<TKey, int> linkPlaces_;  // place written on the end roles of link objects
    // Collected by ResolveLinks and EnterLinkObjects, then sorted and applied by RestoreOrders.
    TPlaces places_;
};

void TModelXmlReader::Read(std::string_view text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed)
        Refuse(std::string("XML illisible (") + parsed.description() + ", octet " + std::to_string(parsed.offset) + ")");
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != kRootElement) Refuse("ce n'est pas un fichier de modèle");
    // Class names alone could match by chance, so a file that names another model is refused
    // before any object is created.
    if (staging_.Model().Name() != root.attribute("model").value())
        Refuse(std::string("fichier du modèle ") + root.attribute("model").value() + ", attendu " + staging_.Model().Name());
    // The elements are gathered before any object is made, so the limit is checked first and
    // Reserve gets the exact number. The nodes are handles into document, which has to stay alive
    // until ReadObject has used them.
    std::vector<pugi::xml_node> objects;
    for (const pugi::xml_node& node : root.children()) {
        if (node.type() != pugi::node_element || std::string_view(node.name()) != "object") continue;
        // Tested before adding: a file with exactly the limit passes, one more object is refused.
        if (objects.size() == limits_.Objects) Refuse("plus de " + std::to_string(limits_.Objects) + " objets");
        objects.push_back(node);
    }
    TModelInternals::Reserve(staging_, objects.size());
    for (const pugi::xml_node& node : objects) ReadObject(node);
    TModelInternals::SortObjects(staging_);
    // The order of these steps matters. References need their targets to exist, link objects need
    // both of their ends set, and the lists can be ordered only when they have all their items.
    ResolveLinks();
    EnterLinkObjects();
    RestoreOrders();
}

const TModelClassInfo& TModelXmlReader::ClassOf(std::string_view name) {
    for (const TModelClassInfo* known : classes_)
        if (known->Name() == name) return *known;
    const TModelClassInfo* info = staging_.Model().FindClass(name);
    if (info == nullptr) Refuse("classe inconnue '" + Shown(name) + "'");
    if (!info->IsPersistent()) Refuse("classe non enregistrée '" + std::string(name) + "'");
    // Only the class's exact name is kept, as that is what the loop above compares. A name found
    // there returns early, so the list gets no duplicates.
    if (info->Name() == name) classes_.push_back(info);
    return *info;
}

void TModelXmlReader::ReadObject(const pugi::xml_node& node) {
    const TModelClassInfo* info = &ClassOf(node.attribute("class").value());
    std::int32_t id = 0;
    // Ids start at 1; zero, negative numbers and unreadable text are refused.
    if (!ReadNumber(std::string_view(node.attribute("id").value()), id) || id <= 0)
        Refuse("identifiant invalide '" + Shown(node.attribute("id").value()) + "'");
    // Counts the members the class declares, not the elements present: 1000 objects of a class
    // with 30 members count as 30000, even if their elements are empty. This runs before the
    // object is created, so the limit also bounds memory.
    memberValues_ += static_cast<std::size_t>(info->MemberCount());
    if (memberValues_ > limits_.MemberValues)
        Refuse("plus de " + std::to_string(limits_.MemberValues) + " valeurs de membres");
    TModelObject* created = TModelInternals::NewLoadedObject(staging_, *info, id);
    if (created == nullptr) Refuse("identifiant en double " + std::to_string(id));
    TModelObject& object = *created;
    // The members come in the order of the class, as written: the one after the last one found
    // is tried before the class's look-up.
    const std::vector<const TModelMemberInfo*>& members = info->Members();
    std::size_t next = 0;
    for (pugi::xml_node element = node.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        const std::string_view name = element.name();
        while (next < members.size() && !members[next]->IsWrittenToFile()) ++next;
        const TModelMemberInfo* member = next < members.size() && name == members[next]->ExpressionName()
                                             ? members[next]
                                             : info->FindMember(name);
        // An element that names no member of the class is skipped, so a file with a member the
        // model does not know still loads.
        if (member == nullptr) continue;
        // Moves on even when the member is not read back, which keeps the guess right for the next
        // element. After member 4 the search goes on at 5; an element out of order is still found
        // by FindMember.
        next = static_cast<std::size_t>(member->Index()) + 1;
        if (member->IsReadFromFile()) ReadMember(object, *member, element);
    }
}

TModelXmlReader::TContent TModelXmlReader::ContentOf(const pugi::xml_node& content) {
    TContent read;
    for (pugi::xml_attribute attribute = content.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const std::string_view name = attribute.name();
        pugi::xml_attribute* known = name == "null" ? &read.Null : name == "escaped" ? &read.Escaped
                                   : name == "index"                      ? &read.Index
                                                                          : nullptr;
        // The first attribute of a name wins; a repeated one is ignored.
        if (known != nullptr && !*known) *known = attribute;
    }
    return read;
}

void TModelXmlReader::ReadMember(TModelObject& object, const TModelMemberInfo& member, const pugi::xml_node& element) {
    pugi::xml_node content = element.first_child();  // as written, else the first content element
    if (content.type() != pugi::node_element || std::string_view(content.name()) != "content")
        content = element.child("content");
    // Without a content element the member stays as NewLoadedObject made it; this is not an error.
    if (!content) return;
    const TContent attributes = ContentOf(content);
    if (member.IsRole()) {
        ReadLink(object, member, content, attributes);
        return;
    }
    TModelValue value;
    const std::string_view text = content.child_value();
    // A null for a member that is not nullable is not refused but gives the type's default, such
    // as 0 for an Integer.
    if (attributes.Null.as_bool())
        value = member.IsNullable() ? TModelValue(std::monostate{}) : DefaultModelValue(member.Type());
    else if (!ReadValue(member.Type(), text, attributes.Escaped.as_bool(), value))
        Refuse(object.IdString() + "." + member.Name() + " : valeur illisible '" + Shown(text) + "'");
    TModelInternals::LoadValue(object, member.Index(), std::move(value));
}

void TModelXmlReader::ReadLink(TModelObject& object, const TModelMemberInfo& role, const pugi::xml_node& content,
                               const TContent& attributes) {
    const std::string_view text = Trimmed(content.child_value());
    // An empty reference adds nothing to pending_, so the role stays unset.
    if (attributes.Null.as_bool() || text.empty()) return;
    // Splits at the last dot because the id has none: "A.B.12" gives class "A.B" and id 12. A text
    // without a dot or without a class name is refused.
    const std::size_t dot = text.rfind('.');
    std::int32_t id = 0;
    if (dot == std::string_view::npos || dot == 0 || !ReadNumber(text.substr(dot + 1), id))
        Refuse(object.IdString() + "." + role.Name() + " : référence illisible '" + Shown(text) + "'");
    int place = -1;
    if (const pugi::xml_attribute index = attributes.Index) {
        // An unreadable or negative index does not refuse the file; the reference still counts and
        // only its place is lost.
        if (!ReadNumber(std::string_view(index.value()), place) || place < 0) place = -1;
    }
    pending_.push_back({&object, &role, std::string(text.substr(0, dot)), id, place});
}

void TModelXmlReader::ResolveLinks() {
    for (const TPendingLink& link : pending_) {
        TModelObject* target = staging_.FindById(link.Id);
        auto where = [&link] { return link.Owner->IdString() + "." + link.Role->Name(); };
        // The id alone is not enough: the object found must also have exactly the class name
        // written, so a reference to an id that belongs to another class is refused.
        if (target == nullptr || target->ClassInfo().Name() != link.ClassName)
            Refuse(where() + " : objet absent " + Shown(link.ClassName) + "." + std::to_string(link.Id));
        // The target may be of the role's class or of one derived from it. This is checked before
        // SetSingle, so a wrong class is reported as a refused file, with the place where it
        // stands.
        if (!target->ClassInfo().InheritsFrom(link.Role->Target()))
            Refuse(where() + " : " + target->IdString() + " n'est pas un " + link.Role->Target().Name());
        TModelLinks::SetSingle(*link.Owner, *link.Role, target);
        if (link.Place < 0) continue;
        const TModelMemberInfo* reverse = link.Role->Reverse();
        // Without a reverse, the role may be an end of a link object, so its place waits in
        // linkPlaces_ for EnterLinkObjects. With a list at the other end, the place belongs to
        // this owner in the target's list. A single reverse needs none.
        if (reverse == nullptr) linkPlaces_[{link.Owner, link.Role->Index()}] = link.Place;
        else if (reverse->IsMultiRole()) places_.push_back({target, reverse->Index(), link.Owner, link.Place});
    }
}

void TModelXmlReader::EnterLinkObjects() {
    // Removal waits until the loop is over, since it would change the collection being walked.
    std::vector<TModelObject*> dropped;
    auto placeOf = [this](TModelObject* link, const TModelMemberInfo* role) {
        const auto found = linkPlaces_.find({link, role->Index()});
        // An item without a written place sorts behind those that have one.
        return found == linkPlaces_.end() ? INT_MAX : found->second;
    };
    for (const auto& object : TModelInternals::Objects(staging_)) {
        const TModelMemberInfo* end = TModelLinks::LinkedEndOf(object->ClassInfo());
        if (end == nullptr) continue;
        if (!TModelLinks::EnterLinkPair(*object)) {
            dropped.push_back(object.get());  // an end missing, or a pair given twice
            continue;
        }
        TModelObject* owner = TModelInternals::SingleTarget(*object, end->LinkToOwner()->Index());
        TModelObject* target = TModelInternals::SingleTarget(*object, end->LinkToTarget()->Index());
        // The counterpart of PlaceInList: the place on the target role orders the owner's list,
        // and the place on the owner role orders the target's list.
        places_.push_back({owner, end->Index(), target, placeOf(object.get(), end->LinkToTarget())});
        places_.push_back({target, end->Reverse()->Index(), owner, placeOf(object.get(), end->LinkToOwner())});
    }
    for (TModelObject* object : dropped) FreeModelObject(TModelInternals::Remove(staging_, *object));
}

void TModelXmlReader::RestoreOrders() {
    // std::less gives a total order for pointers to unrelated objects, which a plain < does not
    // promise. The order itself means nothing; it only brings the entries of one list, and within
    // it of one item, next to each other, so that each list forms one run for the loop below.
    const std::less<const TModelObject*> less;
    // By list, then by item, each item's places in the order given.
    std::stable_sort(places_.begin(), places_.end(), [&](const TPlace& a, const TPlace& b) {
        if (a.Owner != b.Owner) return less(a.Owner, b.Owner);
        if (a.Index != b.Index) return a.Index < b.Index;
        return less(a.Item, b.Item);
    });
    for (auto list = places_.begin(); list != places_.end();) {
        const auto end = std::find_if(list, places_.end(),
                                      [&](const TPlace& p) { return p.Owner != list->Owner || p.Index != list->Index; });
        RestoreOrder(list, end);
        list = end;
    }
}

// The range holds the entries of a single list, sorted by item, and must not be empty, as the
// owner and index are taken from its first entry.
void TModelXmlReader::RestoreOrder(TPlaces::const_iterator first, TPlaces::const_iterator last) {
    const std::less<const TModelObject*> less;
    auto placeOf = [&](TModelObject* item) {
        const auto after =
            std::upper_bound(first, last, item, [&](const TModelObject* i, const TPlace& p) { return less(i, p.Item); });
        // The search lands just behind the item's last entry, so the one before it is the place
        // given last. An item with no entry gets INT_MAX.
        return after == first || std::prev(after)->Item != item ? INT_MAX : std::prev(after)->Place;
    };
    TModelObject& owner = *first->Owner;
    std::vector<TModelObject*> items = TModelInternals::Items(owner, first->Index);
    auto before = [&placeOf](TModelObject* a, TModelObject* b) { return placeOf(a) < placeOf(b); };
    // A list already in order is left alone, which spares the call to ListReorder.
    if (std::is_sorted(items.begin(), items.end(), before)) return;
    // Stable, so items with equal or no places keep their present order: A, B, C with places 2, 0
    // and none become B, A, C.
    std::stable_sort(items.begin(), items.end(), before);
    TModelInternals::ListReorder(owner, first->Index, std::move(items));
}

}  // namespace

std::string SaveModelSpaceToXml(const TModelSpace& space) {
    TzemXmlLineWriter writer;
    writer.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    writer.Line(std::string("<") + kRootElement + " model=\"" + XmlEscape(space.Model().Name(), true) + "\">");
    std::string line;
    for (const auto& object : TModelInternals::Objects(space)) {
        const TModelClassInfo& info = object->ClassInfo();
        // Objects of these classes get no element, and AppendMember writes references to them as
        // null to match.
        if (!info.IsPersistent()) continue;
        writer.Line("<object class=\"" + XmlEscape(info.Name(), true) + "\" id=\"" + std::to_string(object->Id()) + "\">");
        for (const TModelMemberInfo* member : info.Members()) {
            if (!member->IsWrittenToFile()) continue;
            // One buffer serves all members, so its memory is reused from line to line.
            line.clear();
            AppendMember(line, *object, *member);
            writer.Line(line);
        }
        writer.Line("</object>");
    }
    writer.Line(std::string("</") + kRootElement + ">");
    return writer.Text();
}

void LoadModelSpaceFromXml(TModelSpace& space, std::string_view text, const TModelFileLimits& limits) {
    TModelXmlReader reader(space.Model(), limits);
    // A refusal passes through with its own message, and running out of memory is not blamed on
    // the file. Other exceptions, for instance from setting a link, become an EModelLoadError, so
    // callers have one type to expect for a bad file.
    try {
        reader.Read(text);
    } catch (const EModelLoadError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        Refuse(error.what());
    }
    // Reached only after a complete read; until here the target space has not been touched.
    TModelInternals::Adopt(space, reader.Staging());
}

TModelXmlFilePersistence::TModelXmlFilePersistence(std::filesystem::path fileName) : fileName_(std::move(fileName)) {}

void TModelXmlFilePersistence::Load(TModelSpace& space) {
    const std::filesystem::path path = platform::ResolveNoCase(fileName_);
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    // A missing file leaves the space as it is. If the check itself failed, the code goes on to
    // the read, so that an unreachable file raises an error instead of passing for an empty model.
    if (!exists && !error) return;  // nothing stored yet
    std::string text;
    try {
        text = platform::ReadFileBounded(path, kMaxModelFileBytes);
    } catch (const std::exception& failure) {
        throw EModelLoadError("fichier du modèle illisible : " + path.string() + " (" + failure.what() + ")");
    }
    LoadModelSpaceFromXml(space, text);
}

void TModelXmlFilePersistence::Save(const TModelSpace& space) {
    const std::filesystem::path path = platform::ResolveNoCase(fileName_);
    std::string text = SaveModelSpaceToXml(space);
    const std::string identite = platform::FileIdentity(path);
    // Skipping needs all four conditions: the file exists, the path is the same, the file still
    // has the identity noted after the last write, and the text is equal. If something else
    // replaced the file, it is written again. Load does not fill dernier_, so the first save after
    // it writes.
    if (!identite.empty() && path == dernier_.Path && identite == dernier_.Identite && text == dernier_.Text)
        return;  // written already, and untouched since
    // Forgotten before writing: if the write throws, the next save must not take the old record
    // for the state of the file.
    dernier_ = {};
    try {
        platform::WriteFileAtomic(path, text);
    } catch (const std::filesystem::filesystem_error& failure) {
        throw EModelError("enregistrement impossible : " + path.string() + " (" + failure.what() + ")");
    }
    // The identity is taken after the write, because the write itself changes it.
    dernier_ = {path, std::move(text), platform::FileIdentity(path)};
}

}  // namespace karvelon
