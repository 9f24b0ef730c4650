/*
 * Pulls values out of stored control files by plain string searches, with no XML parser.
 * LitTexteFichier loads a file as one text without line breaks, ForEachBlock cuts it into the
 * blocks of one class, and the Get functions read a member or the identifier from a block. The
 * internal helpers pass string_views into the caller's text, which must outlive them. A content
 * element is located while still encoded; for text values its entities are then decoded and last
 * the writer's byte escape is undone.
 */
#include "forms/storedcontrols/uBalisesControle.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "model/framework/zemModelXml.h"
#include "model/persistence/uIndexControles.h"
#include "model/reference/uTextesReference.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemNotifier.h"
#include "tacho/sources/uZemSource1B.h"

namespace karvelon {

namespace {

constexpr std::string_view kContentTag = "<content";
constexpr std::string_view kContentEnd = "</content>";
constexpr std::size_t kLongestEntity = 10;  // "#x10FFFF" and a few leading zeros

// The text between the first "<name>" and the first "</name>" after it.
std::string_view BaliseView(std::string_view text, std::string_view name) {
    // The brackets are part of the search, so "nom" is not found inside "<prenom>"; an opening tag
    // with attributes does not match either.
    const std::string open = "<" + std::string(name) + ">";
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos) return {};
    const std::size_t from = start + open.size();
    const std::size_t end = text.find("</" + std::string(name) + ">", from);
    if (end == std::string_view::npos) return {};
    return text.substr(from, end - from);
}

// The content element of a member: its text as written, and its attributes.
struct TContent {
    // Stays false when the element is missing or not closed, which lets GetBaliseDateHeure refuse
    // it while accepting a null value.
    bool Found = false;
    bool Null = false;     // null="1"
    bool Escaped = false;  // escaped="1": the writer's \xHH and \\ inside
    std::string_view Raw;
};

// The first "<content" that opens a content element (not "<contents...").
std::size_t FindContentTag(std::string_view text) {
    // A rejected hit resumes one character further, so "<contents>" is passed over and a later
    // "<content>" is still found.
    for (std::size_t at = text.find(kContentTag); at != std::string_view::npos; at = text.find(kContentTag, at + 1)) {
        const std::size_t next = at + kContentTag.size();
        if (next < text.size() && (text[next] == '>' || text[next] == ' ' || text[next] == '/')) return at;
    }
    return std::string_view::npos;
}

TContent ContentOf(std::string_view member) {
    TContent content;
    const std::size_t at = FindContentTag(member);
    if (at == std::string_view::npos) return content;
    const std::size_t tagEnd = member.find('>', at);
    if (tagEnd == std::string_view::npos) return content;
    // For <content escaped="1"> this holds the attribute with its leading space; for <content/> it
    // is just "/".
    const std::string_view attributes = member.substr(at + kContentTag.size(), tagEnd - at - kContentTag.size());
    content.Escaped = attributes.find("escaped=\"1\"") != std::string_view::npos;
    // This form has no closing tag to look for, so it returns here. Null is only recognized in
    // this form.
    if (!attributes.empty() && attributes.back() == '/') {  // <content .../>: no text
        content.Found = true;
        content.Null = attributes.find("null=\"1\"") != std::string_view::npos;
        return content;
    }
    const std::size_t end = member.find(kContentEnd, tagEnd + 1);
    if (end == std::string_view::npos) return content;
    content.Found = true;
    content.Raw = member.substr(tagEnd + 1, end - tagEnd - 1);
    return content;
}

// The code point of a character reference's digits; 0 when they are not one a text may hold.
char32_t CharacterReference(std::string_view digits) {
    int base = 10;
    if (!digits.empty() && (digits.front() == 'x' || digits.front() == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, base);
    // from_chars stops at the first character that is no digit, so the end is compared to refuse
    // "12a"; a number beyond 32 bits comes back as an error. "xE9" is read in base 16 as 233.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
    // Surrogates and values above 0x10FFFF are not characters that UTF-8 can encode.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return code;
}

// The character an entity or reference names ("amp", "#233", "#xE9"); 0 when none.
char32_t EntityCharacter(std::string_view name) {
    if (name == "amp") return '&';
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "quot") return '"';
    if (name == "apos") return '\'';
    if (name.size() > 1 && name.front() == '#') return CharacterReference(name.substr(1));
    return 0;
}

// The writer's escape undone: \xHH gives its byte and \\ a backslash; any other backslash stays.
std::string UnescapeBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        unsigned byte = 0;
        // The pair is tried before \xHH: \\x41 gives the text \x41, while \x41 alone gives the
        // byte 0x41, "A".
        if (text[at] == '\\' && text.substr(at, 2) == "\\\\") {
            out += '\\';
            ++at;
        } else if (const std::string_view hex = text.substr(at).substr(0, 4);
                   hex.size() == 4 && hex.substr(0, 2) == "\\x" &&
                   std::from_chars(hex.data() + 2, hex.data() + 4, byte, 16).ptr == hex.data() + 4) {
            // The byte goes in without UTF-8 encoding, so \xC3\xA9 rebuilds the two bytes of one
            // accented letter.
            out += static_cast<char>(byte);
            at += 3;
        } else {
            out += text[at];
        }
    }
    return out;
}

std::string ContentText(const TContent& content) {
    if (!content.Found || content.Null) return {};
    // Entities come first so that a character produced by the escape is not taken for the start of
    // an entity: \x26lt; gives the text "&lt;", not "<".
    std::string text = DecodeXmlText(content.Raw);
    return content.Escaped ? UnescapeBytes(text) : text;
}

// Strips blanks and control characters at both ends. The unsigned casts keep bytes from 0x80 up
// from comparing as negative and being stripped.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::string LitTexteFichier(const std::filesystem::path& fileName) {
    std::string text;
    try {
        text = platform::ReadFileBounded(fileName, kMaxModelFileBytes);
    } catch (const std::exception& error) {
        throw EFOpenError("Impossible de lire le fichier \"" + fileName.string() + "\" (" + error.what() + ")");
    }
    // Breaks inside values go too, but one written as a character reference such as &#10;
    // survives, as it is decoded later.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

std::string GetBalise(std::string_view text, std::string_view name) { return std::string(BaliseView(text, name)); }

std::string GetBaliseContent(std::string_view text, std::string_view name) {
    return ContentText(ContentOf(BaliseView(text, name)));
}

std::string GetDbValue(std::string_view block) {
    constexpr std::string_view kId = " id=\"";
    // Limits the search to the opening tag, so that an id further inside the block is not picked
    // up.
    const std::string_view tag = block.substr(0, block.find('>'));
    const std::size_t at = tag.find(kId);
    if (at == std::string_view::npos) return {};
    const std::size_t from = at + kId.size();
    const std::size_t end = tag.find('"', from);
    if (end == std::string_view::npos) return {};
    return std::string(tag.substr(from, end - from));
}

// Reads the raw content, without decoding entities. The null case must be tested first, since its
// text is empty and would be refused below as no date.
TDateTime GetBaliseDateHeure(std::string_view text) {
    const TContent content = ContentOf(text);
    if (content.Found && content.Null) return 0;
    const std::string_view digits = Trimmed(content.Raw);
    double date = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), date);
    // The whole trimmed text must be one number: "45000.5" parses, "45000abc" does not. The
    // calendar check comes last, once a number has been read.
    if (!content.Found || digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        !IsWithinCalendar(date))
        throw EConvertError("'" + std::string(content.Raw.substr(0, 40)) + "' n'est pas une date valide");
    return date;
}

void ForEachBlock(std::string_view text, std::string_view className,
                  const std::function<void(std::string_view block)>& visit) {
    constexpr std::string_view kEnd = "</object>";
    // The closing quote makes the class name match exactly and not as a prefix of a longer one.
    const std::string open = "<object class=\"" + std::string(className) + "\"";
    for (std::size_t pos = 0;;) {
        const std::size_t start = text.find(open, pos);
        if (start == std::string_view::npos) return;
        const std::size_t end = text.find(kEnd, start + open.size());
        if (end == std::string_view::npos) return;
        // Set before the visit, so the block includes its closing tag and the next search starts
        // right after it.
        pos = end + kEnd.size();
        visit(text.substr(start, pos - start));
    }
}

std::string DecodeXmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t amp = text.find('&', at);
        // With no further '&', amp is npos and substr clamps the huge count to the rest of the
        // text.
        out.append(text.substr(at, amp - at));
        if (amp == std::string_view::npos) break;
        // The window is one longer than the longest name, to leave room for the semicolon; a stray
        // '&' therefore never searches the whole file.
        const std::size_t length = text.substr(amp + 1, kLongestEntity + 1).find(';');
        const char32_t c = length == std::string_view::npos ? 0 : EntityCharacter(text.substr(amp + 1, length));
        // Without a semicolon length is npos and this sum means nothing, but c is then 0 and it
        // goes unread.
        const std::size_t semicolon = amp + 1 + length;
        if (c == 0) {
            out += '&';
            // Only the '&' is consumed, so an entity right behind it is still decoded: "&&amp;"
            // gives "&&".
            at = amp + 1;
        } else {
            platform::AppendUtf8(out, c);
            // Decoded characters are not scanned again: "&amp;lt;" gives "&lt;".
            at = semicolon + 1;
        }
    }
    return out;
}

std::string FichierEcarte(const std::string& name, const std::exception& error) { return name + " : " + error.what(); }

void SignaleFichiersEcartes(const std::vector<std::string>& ecartes) {
    if (ecartes.empty()) return;
    std::string message = GetTextesReference().LabelSFichiersControleNonPrisEnCompte();
    for (const std::string& ecarte : ecartes) message += "\r\n" + ecarte;
    GetZemNotifier().ShowMessage(message);
}

std::vector<std::string> ListeFichiersControle(const std::filesystem::path& folder) {
    std::vector<std::string> names = ListeFichiersXML(folder);
    // Sorts by byte value, so "B.xml" comes before "a.xml". Searches and statistics go through the
    // files in this order, which keeps their results stable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace karvelon
