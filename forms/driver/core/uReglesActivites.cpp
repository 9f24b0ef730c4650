/*
 * Holds small decisions for the activities tab, each computed from its arguments alone, and the
 * data of the activity export. The export works in whole minutes: PeriodesExport and
 * NomFichierExport share the same conversions, so the periods and the file name agree on the times
 * of day.
 */
#include "forms/driver/core/uReglesActivites.h"

#include <cmath>
#include <cstdio>

#include "tacho/model/zemPublished.h"

namespace karvelon {

TPanneauLecture PanneauLecture(std::string_view sourceType) {
    if (sourceType.empty())
        return TPanneauLecture::Aucun;
    // The letter must be a capital here, unlike in CodeResaisie, which ignores case.
    switch (sourceType.front()) {
        case 'C': return TPanneauLecture::Carte;
        case '4':
        case 'D':
        case 'I':
        case 'M': return TPanneauLecture::Manuel;
        default: return TPanneauLecture::Aucun;
    }
}

// Counts calendar days, not elapsed time: from 45000.9 to 45002.1 the days are 45000 to 45002, so
// 3. A last date before the first still gives one day.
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

namespace {

// Times are fractions of a day and can fall just under a whole minute. Without this margin 08:00
// stored as 479.9999 minutes would be cut to 479.
constexpr double kDemiSeconde = 0.5 / 86400;

// Whole minutes of a duration in days, its seconds dropped.
std::int64_t Minutes(TDateTime duree) { return static_cast<std::int64_t>(std::floor((duree + kDemiSeconde) * 1440)); }

std::int32_t MinutesDuJour(TDateTime date) {
    // The day needs the same margin as the minutes: 23:59:59.7 then becomes minute 0 of the next
    // day instead of minute 1440.
    const TDateTime jour = std::floor(date + kDemiSeconde);
    return static_cast<std::int32_t>(Minutes(date - jour));
}

char Lettre(TActiviteType type) {
    switch (type) {
        case atConduite: return 'C';
        case atTravail: return 'T';
        case atDispo: return 'D';
        case atRepos: return '4';
        default: return 'X';
    }
}

std::string HeuresMinutes(std::int64_t minutes) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%02lld-%02lld", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    return texte;
}

}  // namespace

std::vector<TPeriodeExport> PeriodesExport(const std::vector<TActiviteAExporter>& activites) {
    std::vector<TPeriodeExport> periodes;
    for (const TActiviteAExporter& activite : activites) {
        TPeriodeExport periode;
        periode.TypeActivite = Lettre(activite.Type);
        periode.Debut = MinutesDuJour(activite.DebutLocal);
        periode.Fin = MinutesDuJour(activite.FinLocal);
        periode.Km = activite.Km;
        periodes.push_back(periode);
    }
    return periodes;
}

std::string NomFichierExport(const std::vector<TActiviteAExporter>& activites) {
    if (activites.empty())
        return {};
    std::int64_t conduite = 0;
    std::int64_t service = 0;
    for (const TActiviteAExporter& activite : activites) {
        // Seconds are dropped per activity, not on the total: two drives of 10 min 40 s add up to
        // 20 minutes, not 21.
        const std::int64_t duree = Minutes(activite.FinLocal - activite.DebutLocal);
        if (activite.Type == atConduite)
            conduite += duree;
        if (activite.Type == atConduite || activite.Type == atTravail || activite.Type == atDispo)
            service += duree;
    }
    // The activities must be in time order, since the ends are read from the first and last.
    // Driving from 08:00 to 10:30, then work until 12:00, gives "08-00 a 12-00 - C=02-30
    // S=04-00.DBF"; driving counts in both totals.
    return HeuresMinutes(MinutesDuJour(activites.front().DebutLocal)) + " a " +
           HeuresMinutes(MinutesDuJour(activites.back().FinLocal)) + " - C=" + HeuresMinutes(conduite) +
           " S=" + HeuresMinutes(service) + ".DBF";
}

}  // namespace karvelon
