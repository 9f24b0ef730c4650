/*
 * Checks five-character time texts and converts them to and from fractions of a day. The parser
 * runs the check first, so its digit arithmetic meets digits alone.
 */
#include "display/entry/zemActiviteUtils.h"

#include <cmath>
#include <cstdio>

namespace karvelon {

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }

bool EstHeureValide(std::string_view texte) {
    if (texte.size() != 5 || texte[2] != ':') return false;
    for (const int i : {0, 1, 3, 4})
        if (!EstChiffre(texte[static_cast<std::size_t>(i)])) return false;
    const int heures = (texte[0] - '0') * 10 + (texte[1] - '0');
    const int minutes = (texte[3] - '0') * 10 + (texte[4] - '0');
    return heures < 24 && minutes < 60;
}

TDateTime HeureTexteVersTemps(std::string_view texte) {
    // Midnight also gives 0, so a caller that must tell them apart checks validity itself.
    if (!EstHeureValide(texte)) return 0;
    const int heures = (texte[0] - '0') * 10 + (texte[1] - '0');
    const int minutes = (texte[3] - '0') * 10 + (texte[4] - '0');
    return (heures * 60 + minutes) / 1440.0;
}

std::string TempsVersHeureTexte(TDateTime temps) {
    auto minutes = static_cast<long long>(std::llround(temps * 1440.0)) % 1440;
    // The remainder keeps its sign in C++: -15 becomes 1425, written 23:45.
    if (minutes < 0) minutes += 1440;
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", minutes / 60, minutes % 60);
    return buffer;
}

}  // namespace karvelon
