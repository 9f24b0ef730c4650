#include "forms/driver/core/uReglesActivites.h"

#include <cmath>

#include "tacho/model/zemPublished.h"

namespace karvelon {

TPanneauLecture PanneauLecture(std::string_view sourceType) {
    if (sourceType.empty())
        return TPanneauLecture::Aucun;
    switch (sourceType.front()) {
        case 'C': return TPanneauLecture::Carte;
        case '4':
        case 'D':
        case 'I':
        case 'M': return TPanneauLecture::Manuel;
        default: return TPanneauLecture::Aucun;
    }
}

TFenetreSaisie FenetreSaisie(TDateTime premiereLocale, TDateTime derniereLocale) {
    const TDateTime jour = std::floor(premiereLocale);
    const int jours = static_cast<int>(std::floor(derniereLocale) - jour) + 1;
    return {jour, jours < 1 ? 1 : jours};
}

std::optional<std::string> CodeResaisie(std::string_view sourceType) {
    for (const char* code : {"MV", "MR", "4A", "4S"})
        if (SameTextAscii(sourceType, code))
            return std::string(code);
    if (SameTextAscii(sourceType, "DI"))
        return std::string("DI2");
    return std::nullopt;
}

bool EstFichierCarte(std::string_view sourceType) { return SameTextAscii(sourceType, "CF"); }

bool AlerteNombreDisques(bool alerte, int nombreLectures) { return alerte && nombreLectures > 49; }

}  // namespace karvelon
