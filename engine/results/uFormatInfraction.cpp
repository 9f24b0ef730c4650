// Infringement texts from templates.
#include "engine/results/uFormatInfraction.h"

#include "platform/CodePage.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// Builds an infringement text by replacing, from left to right, each stretch between two
// ampersands with a value. FormatInfraction finds the pairs and rebuilds the text, while
// ValeurBalise turns one tag into its value, using the helpers here to show dashes for an absent
// rest. The scan position moves past each inserted value, which keeps user text from being read as
// tags.
constexpr std::size_t kSuiteMax = 5000;  // characters kept after a replaced tag

// Rest dates before this day mean the infringement has no rest.
TDateTime DebutDatesRepos() { return EncodeDate(1990, 1, 1); }

std::string HeureMinute(TDateTime date) { return HeureMinuteToStr(date); }

// An unset date is 0, far before the 1990 limit, so it gives dashes here, whereas the start and
// end dates of the infringement go straight to DateToStrOuEspace.
std::string DateRepos(TDateTime date) {
    return date < DebutDatesRepos() ? "----------" : DateToStrOuEspace(date);
}

std::string HeureRepos(TDateTime date) {
    return date < DebutDatesRepos() ? "--:--" : HeureMinute(date);
}

}  // namespace

std::string ValeurBalise(const std::string& balise, const TInfractionValeurs& infraction) {
    const std::string tag = UpperAscii(balise);
    if (tag == "&DDEBUT&") return DateToStrOuEspace(infraction.DebutLocal);
    if (tag == "&HDEBUT&") return HeureMinute(infraction.DebutLocal);
    if (tag == "&DFIN&") return DateToStrOuEspace(infraction.FinLocal);
    if (tag == "&HFIN&") return ZemTimeToStr(infraction.FinLocal);
    if (tag == "&DUREE&") return infraction.Duree;
    // The difference is a length in days, not a time of day, so 30 h must print as 30:00 rather
    // than wrap to 06:00.
    if (tag == "&AMPLI&") return DureeToStr(1, ":", infraction.FinLocal - infraction.DebutLocal);
    if (tag == "&DDREP&") return DateRepos(infraction.DebutReposLocal);
    if (tag == "&HDREP&") return HeureRepos(infraction.DebutReposLocal);
    if (tag == "&DFREP&") return DateRepos(infraction.FinReposLocal);
    if (tag == "&HFREP&") return HeureRepos(infraction.FinReposLocal);
    if (tag == "&NBCOND&") return std::to_string(infraction.NombreConduite);
    if (tag == "&COMMENT&") return infraction.Commentaire;
    if (tag == "&GRAVITE&") return infraction.Gravite;
    return "!BALISE INCONNU!";
}

std::string FormatInfraction(const std::string& modele, const TInfractionValeurs& infraction) {
    std::string texte = modele;
    std::size_t debut = 0;  // where the scan goes on: inserted values are behind it
    for (;;) {
        const std::size_t p1 = texte.find('&', debut);
        if (p1 == std::string::npos) break;
        const std::size_t p2 = texte.find('&', p1 + 1);
        if (p2 == std::string::npos) break;
        const std::string valeur = ValeurBalise(texte.substr(p1, p2 - p1 + 1), infraction);
        // The cut applies to the raw tail, later tags included, so a tag lying beyond the limit is
        // lost before it can be replaced.
        const std::string suite = platform::Utf8Left(texte.substr(p2 + 1), kSuiteMax);
        texte = texte.substr(0, p1) + valeur + suite;
        // With "a&DUREE&b" and 4:35, p1 is 1 and the scan resumes at 5, on the "b". Each pass uses
        // up two ampersands of the template, so the loop ends.
        debut = p1 + valeur.size();
    }
    return texte;
}

}  // namespace karvelon
