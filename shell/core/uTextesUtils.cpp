/*
 * Splits delimited texts and checks or converts short codes, periods, times of day and company
 * identifiers. The splitter moves one position forward through the text and hands it by reference
 * to the reader of quoted items, which leaves it just past the item. The time functions share a
 * two-digit reader that answers -1 for non-digits, so a range test covers both bad text and bad
 * values. The functions keep no state between calls.
 */
#include "shell/core/uTextesUtils.h"

#include <algorithm>
#include <array>

#include "model/control/uControleFormats.h"

namespace karvelon {

namespace {

// The cast keeps bytes above 127, such as those of an accented letter in UTF-8, from counting as
// blanks where char is signed.
bool EstBlanc(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::size_t SauteBlancs(std::string_view text, std::size_t at) {
    while (at < text.size() && EstBlanc(text[at])) ++at;
    return at;
}

// The quoted item that begins at the quote at; at moves past its closing quote (to the end when
// there is none).
std::string ItemCite(std::string_view text, std::size_t& at) {
    std::string item;
    for (++at; at < text.size(); ++at) {
        if (text[at] != '"') {
            item += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '"') {
            item += '"';
            ++at;
        } else {
            ++at;
            break;
        }
    }
    return item;
}

// Up to two characters from the position (from 0) read as a number of digits; -1 when they are not.
std::int32_t DeuxChiffres(std::string_view text, std::size_t at) {
    // The guard comes first because substr throws when the position is beyond the end. A single
    // remaining character is accepted: "08:3" gives 3 minutes.
    if (at >= text.size()) return -1;
    const std::string_view digits = text.substr(at, 2);
    std::int32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

void DecoupeTexte(char delimiter, std::string_view text, std::vector<std::string>& list) {
    list.clear();
    std::size_t at = SauteBlancs(text, 0);
    while (at < text.size()) {
        if (text[at] == '"') {
            list.push_back(ItemCite(text, at));
        } else {
            // A delimiter met here leaves start equal to at and adds an empty item, so "a;;b"
            // split at ';' gives "a", "" and "b".
            const std::size_t start = at;
            while (at < text.size() && !EstBlanc(text[at]) && text[at] != delimiter) ++at;
            list.emplace_back(text.substr(start, at - start));
        }
        at = SauteBlancs(text, at);
        if (at < text.size() && text[at] == delimiter) {
            if (at + 1 == text.size()) list.emplace_back();
            at = SauteBlancs(text, at + 1);
        }
    }
}

bool CompareCodesInverses(std::string_view a, std::string_view b) {
    if (a.size() != 2 || b.size() != 2) return false;
    const std::string inverseA{a[1], a[0]};
    const std::string inverseB{b[1], b[0]};
    return inverseB > inverseA;
}

bool ContientCodeDeuxChiffres(std::int32_t valeur, std::int32_t code) {
    // For 1203 the groups tested are 3, then 12, so code 3 matches a group written 03.
    for (; valeur > 0; valeur /= 100)
        if (valeur % 100 == code) return true;
    return false;
}

bool PeriodesSeChevauchent(TDateTime debut1, TDateTime fin1, TDateTime debut2, TDateTime fin2) {
    return fin1 >= debut2 && debut1 <= fin2;
}

bool LitHeureMinute(std::string_view text, std::int32_t& heures, std::int32_t& minutes) {
    const std::int32_t h = DeuxChiffres(text, 0);
    const std::int32_t m = DeuxChiffres(text, 3);
    if (h < 0 || h > 23 || m < 0 || m > 59) return false;
    heures = h;
    minutes = m;
    return true;
}

bool StrToHeureMinute(std::string_view text, TDateTime& time) {
    std::int32_t heures = 0;
    std::int32_t minutes = 0;
    if (!LitHeureMinute(text, heures, minutes)) return false;
    time = EncodeTime(heures, minutes, 0);
    return true;
}

bool SirenSiretValide(std::string_view identifiant) {
    if (identifiant.size() != 9 && identifiant.size() != 14) return false;
    // The offset makes the doubling start at the second digit from the right for both lengths:
    // index 7 of 9 digits, index 12 of 14.
    const std::size_t offset = identifiant.size() == 9 ? 0 : 1;
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < identifiant.size(); ++i) {
        const char c = identifiant[i];
        if (c < '0' || c > '9') return false;
        std::int32_t value = c - '0';
        // Subtracting 9 adds the two digits of the double: 7 gives 14, then 5.
        if ((i + 1 + offset) % 2 == 0) value = value * 2 > 9 ? value * 2 - 9 : value * 2;
        sum += value;
    }
    return sum % 10 == 0;
}

}  // namespace karvelon
