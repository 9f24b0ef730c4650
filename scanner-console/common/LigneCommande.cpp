/*
 * Turns the program's arguments into lettered items, then values into numbers. ItemsDesArguments
 * chains the steps: JoinArguments builds one tail, SplitCommandLine cuts it into words, LitItems
 * reads a letter and a value from each. LitEntier and LitReel write their target only after the
 * whole value has been read, so a default placed there beforehand survives a bad value.
 */
#include "scanner-console/common/LigneCommande.h"

#include <charconv>
#include <cmath>

namespace karvelon::console {

namespace {

bool EstSeparateur(char c) { return c == ' ' || c == '\t'; }

// Reads the backslashes from i and what they mean before the next character.
void LitBarres(std::string_view ligne, std::size_t& i, std::string& mot, bool& guillemets) {
    std::size_t barres = 0;
    while (i < ligne.size() && ligne[i] == '\\') {
        ++barres;
        ++i;
    }
    // Backslashes that no quote follows are ordinary characters, as in a folder path.
    if (i >= ligne.size() || ligne[i] != '"') {
        mot.append(barres, '\\');
        return;
    }
    // Three backslashes and a quote give one backslash and a literal quote; two and a quote give
    // one backslash, and the quote opens or closes a group.
    mot.append(barres / 2, '\\');
    if (barres % 2 == 1) {
        mot += '"';
        ++i;
    } else {
        guillemets = !guillemets;
        ++i;
    }
}

}  // namespace

std::string JoinArguments(int argc, const char* const* argv) {
    std::string ligne;
    // Starts at 1 to leave out the program's name. Arguments are joined without quotes, so one
    // that holds a whole tail is split into its words later.
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            ligne += ' ';
        ligne += argv[i];
    }
    return ligne;
}

std::vector<std::string> SplitCommandLine(std::string_view ligne) {
    std::vector<std::string> mots;
    std::size_t i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && EstSeparateur(ligne[i]))
            ++i;
        // Trailing blanks end the loop here instead of adding an empty word.
        if (i >= ligne.size())
            break;
        std::string mot;
        bool guillemets = false;
        // Within quotes blanks belong to the word; a quote left open runs to the end of the line.
        while (i < ligne.size() && (guillemets || !EstSeparateur(ligne[i]))) {
            if (ligne[i] == '\\') {
                LitBarres(ligne, i, mot, guillemets);
            } else if (ligne[i] == '"') {
                // A doubled quote inside a group adds one quote and the group stays open.
                if (guillemets && i + 1 < ligne.size() && ligne[i + 1] == '"') {
                    mot += '"';
                    i += 2;
                } else {
                    guillemets = !guillemets;
                    ++i;
                }
            } else {
                mot += ligne[i++];
            }
        }
        // A pair of quotes alone gives an empty word, which LitItems skips.
        mots.push_back(std::move(mot));
    }
    return mots;
}

std::string Majuscules(std::string texte) {
    // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters stay intact.
    for (char& c : texte)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return texte;
}

std::string SansBlancs(std::string_view texte) {
    const std::size_t debut = texte.find_first_not_of(" \t");
    if (debut == std::string_view::npos)
        return {};
    const std::size_t fin = texte.find_last_not_of(" \t");
    return std::string(texte.substr(debut, fin - debut + 1));
}

std::vector<TItem> LitItems(const std::vector<std::string>& mots) {
    std::vector<TItem> items;
    for (const std::string& mot : mots) {
        if (mot.empty())
            continue;
        TItem item;
        item.Lettre = Majuscules(mot.substr(0, 1))[0];
        // "M=12" gives the letter M and "12"; "F" and "F=" both give an empty value.
        item.Brut = mot.size() > 2 ? mot.substr(2) : std::string();
        item.Valeur = Majuscules(item.Brut);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<TItem> ItemsDesArguments(int argc, const char* const* argv) {
    return LitItems(SplitCommandLine(JoinArguments(argc, argv)));
}

bool LitEntier(std::string_view valeur, std::int32_t& cible) {
    const std::string texte = SansBlancs(valeur);
    std::string_view chiffres = texte;
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!chiffres.empty() && chiffres.front() == '+')
        chiffres.remove_prefix(1);
    // Once a plus has been removed, a minus is refused: "-5" is a number, "+-5" is not.
    if (chiffres.empty() || (chiffres.size() < texte.size() && chiffres.front() == '-'))
        return false;
    std::int32_t lu = 0;
    const auto [fin, erreur] = std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), lu);
    // from_chars stops at the first character it cannot use, so "12x" would pass as 12 without the
    // test on the end. A value beyond 32 bits comes back as an error.
    if (erreur != std::errc() || fin != chiffres.data() + chiffres.size())
        return false;
    cible = lu;
    return true;
}

bool LitReel(std::string_view valeur, double& cible) {
    std::string texte = SansBlancs(valeur);
    // from_chars knows only the point, whatever the locale: "1,5" is read as 1.5.
    for (char& c : texte)
        if (c == ',')
            c = '.';
    std::string_view nombre = texte;
    if (!nombre.empty() && nombre.front() == '+')
        nombre.remove_prefix(1);
    if (nombre.empty() || (nombre.size() < texte.size() && nombre.front() == '-'))
        return false;
    double lu = 0;
    const auto [fin, erreur] =
        std::from_chars(nombre.data(), nombre.data() + nombre.size(), lu, std::chars_format::general);
    // from_chars also reads "inf" and "nan"; isfinite refuses them.
    if (erreur != std::errc() || fin != nombre.data() + nombre.size() || !std::isfinite(lu))
        return false;
    cible = lu;
    return true;
}

char PremierCaractere(std::string_view valeur) { return valeur.empty() ? '\0' : valeur.front(); }

}  // namespace karvelon::console
