/*
 * Turns raw reading values into the texts and input masks that a panel shows. Dates pass two day
 * tests first, one for dates never set and one for the end of the 32-bit seconds, before they are
 * formatted with the current settings. Signature reports are cut into lines for the grid, while
 * the summary relies on the state and count of the whole report. Words come from the localizer
 * passed in, and nothing is kept between calls.
 */
#include "display/panels/zemIdentTexts.h"

#include <cmath>

#include "display/core/zemLocalizer.h"
#include "tacho/download/zemEtatSignature.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

namespace {

// A date counts days, with the time as its fraction. Rounding down keeps times just before day 0
// apart from it: -0.2 lies in day -1, 0.2 in day 0.
bool MemeJour(TDateTime a, TDateTime b) { return std::floor(a) == std::floor(b); }

std::string Format(const std::string& format, TDateTime date) {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return FormatDateTimeZem(format, date, settings);
}

// "99" for a day or month part, "9999" for a year, "" for another.
std::string MasquePartieDate(const std::string& part) {
    if (part.empty()) return {};
    const char c = part[0];
    if (c == 'd' || c == 'D' || c == 'm' || c == 'M') return "99";
    if (c == 'y' || c == 'Y') return "9999";
    return {};
}

// Builds the mask from the order of the parts in the short date: "dd/mm/yyyy" gives
// "!99/99/9999;1;_". A format without two slashes, or with a one-letter part such as "d/m/yyyy",
// gives no mask, because its fields have no fixed width.
std::string MasqueDate(const TZemFormatSettings& settings) {
    const std::string& format = settings.ShortDateFormat;
    const auto first = format.find('/');
    const auto second = first == std::string::npos ? first : format.find('/', first + 1);
    if (second == std::string::npos) return {};
    const std::string parts[3] = {format.substr(0, first), format.substr(first + 1, second - first - 1),
                                  format.substr(second + 1)};
    for (const std::string& part : parts)
        if (part.size() < 2) return {};
    return "!" + MasquePartieDate(parts[0]) + "/" + MasquePartieDate(parts[1]) + "/" +
           MasquePartieDate(parts[2]) + ";1;_";
}

// True when hours and minutes both take two places: "hh:nn" and "hh:nn:ss" pass, "h:nn" does not,
// as its colon is at 1 instead of 2.
bool HeureADeuxChiffres(const TZemFormatSettings& settings) {
    const std::string& format = settings.ShortTimeFormat;
    const auto first = format.find(':');
    if (first == std::string::npos) return false;
    const auto second = format.find(':', first + 1);
    const std::string after = format.substr(first + 1, second == std::string::npos ? second : second - first - 1);
    return first == 2 && after.size() == 2;
}

}  // namespace

bool EstDateInvalide(TDateTime date) {
    // West of Greenwich, midnight GMT falls on the day before in local time, so a zero date may
    // show up on either day and both are tested. The whole day counts, whatever the time.
    const TDateTime k1970 = EncodeDate(1970, 1, 1);
    return MemeJour(date, 0) || MemeJour(date, DateGMTToLocal(0)) || MemeJour(date, k1970) ||
           MemeJour(date, DateGMTToLocal(k1970));
}

bool EstDateNonDefinie(TDateTime date) {
    const TDateTime k2106 = EncodeDate(2106, 2, 7);
    return MemeJour(date, k2106) || MemeJour(date, DateGMTToLocal(k2106));
}

std::string DateOuBlanc(TDateTime date, const std::string& nonDefini) {
    if (EstDateInvalide(date)) return std::string(10, ' ');
    if (EstDateNonDefinie(date)) return nonDefini;
    return Format(CurrentZemFormatSettings().ShortDateFormat, date);
}

std::string HeureOuBlanc(TDateTime date) {
    if (EstDateInvalide(date)) return std::string(5, ' ');
    return Format(CurrentZemFormatSettings().ShortTimeFormat, date);
}

std::string DateHeureOuBlanc(TDateTime date) {
    if (EstDateInvalide(date)) return std::string(5, ' ');
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return Format(settings.ShortDateFormat + " " + settings.LongTimeFormat, date);
}

TOdometres LireOdometres(const TEventList& events, const std::string& enCours) {
    TOdometres result;
    bool sansValeur = false;
    // The order of the events decides the result. Values 1000, none, 1200 set Erreur and leave
    // Index at 1200; 1000, 1200, none is no error and gives the same Index. Events of other kinds
    // are skipped, and without a value Index stays 0.
    for (int i = 0; i < events.GetCount(); ++i) {
        const auto* km = dynamic_cast<const TEventKilometrage*>(events.GetItem(i));
        if (km == nullptr) continue;
        const bool valeur = km->OdometerValue != kNumeroNonSpecifie;
        result.Erreur = result.Erreur || (valeur && sansValeur);
        sansValeur = sansValeur || !valeur;
        if (valeur) result.Index = km->OdometerValue;
        result.Lignes.push_back(Format(CurrentZemFormatSettings().ShortDateFormat, km->GetstartDateGMT()) +
                                " - " + (valeur ? std::to_string(km->OdometerValue) : enCours));
    }
    return result;
}

std::string TexteTypeControle(std::int32_t controlType, const IZemLocalizer& loc) {
    std::string text;
    // The tests are independent, so several words can follow each other: 0xC0 gives the card word
    // and the vehicle word, and 0 gives an empty text.
    if (controlType & 0x80) text += loc.Lang_Carte() + " ";
    if (controlType & 0x40) text += loc.Lang_Vehicule() + " ";
    if (controlType & 0x20) text += loc.Lang_Impression() + " ";
    if (controlType & 0x10) text += loc.Lang_Affichage() + " ";
    return text;
}

std::string TexteVersionLogiciel(const std::string& version) {
    return version.substr(0, 2) + "." + (version.size() > 2 ? version.substr(2, 2) : std::string());
}

std::vector<TSignatureLigne> LignesSignature(const std::string& report, const IZemLocalizer& loc) {
    std::vector<TSignatureLigne> lignes;
    for (const std::string& line : SplitSignatureLines(report)) {
        std::string code;
        std::string compte;
        TSignatureLigne ligne;
        // Fixed places: file identifier at 2 to 5, code at 7 and 8. "1_7602_ER0003" gives the
        // label of 7602, the code ER and 0003, which ends the state in brackets. A size of 9 is
        // enough, since substr at the very end returns an empty text.
        if (line.size() >= 9 && line[1] == '_' && line[6] == '_') {
            const std::string ef = line.substr(2, 4);
            ligne.Libelle = loc.GetLibelleFichier(ef);
            if (ligne.Libelle.empty()) ligne.Libelle = line;
            code = line.substr(7, 2);
            if (ef == "7602") compte = line.substr(9, 4);
        } else {
            // Other lines are a label, a blank and a code; without a blank the whole line is the
            // label and the state stays empty.
            const auto blank = line.find(' ');
            ligne.Libelle = line.substr(0, blank);
            code = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        }
        if (code == "NS") ligne.Etat = loc.Lang_Nonsigne();
        else if (code == "CE") ligne.Etat = loc.Lang_OK();
        else if (code == "CT") ligne.Etat = loc.Lang_CleTest() + " " + loc.Lang_OK();
        else if (code == "ER") ligne.Etat = loc.Lang_Erreur();
        else if (code == "EC") ligne.Etat = loc.Lang_Erreur() + " " + loc.Lang_Certificat();
        else if (code == "OC") ligne.Etat = loc.Lang_Certificat() + " " + loc.Lang_OK();
        if (!compte.empty()) ligne.Etat += " (" + compte + ")";
        ligne.Erreur = code == "ER";
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

std::string ResumeSignature(const std::string& report, const IZemLocalizer& loc,
                            const std::string& previous) {
    int n = 0;
    const TEtatSignature etat = GetEtatSignature(report, n);
    const std::string erreurs = n == 1 ? loc.Lang_Erreur() : loc.Lang_Erreurs();
    switch (etat) {
        case esCleTestOk: return loc.Lang_CleTest() + " " + loc.Lang_OK();
        case esCleEuropeenneOk: return "OK";
        case esNonSigne: return n == 1 ? loc.Lang_Nonsigne() : loc.Lang_NonSignes();
        case esCleTestErreur: return loc.Lang_CleTest() + " " + std::to_string(n) + " " + erreurs;
        case esCleEuropeenneErreur: return std::to_string(n) + " " + erreurs;
        // Here zero takes the singular word, unlike erreurs above, which is singular for 1 alone.
        case esErreurInconnu:
            return std::to_string(n) + " " + (n > 1 ? loc.Lang_Erreurs() : loc.Lang_Erreur());
        case esInconnu: break;
    }
    return previous;
}

std::string MasqueEffectif(const std::string& designed, const TZemFormatSettings& settings) {
    // A date box gets a mask rebuilt from the settings, whatever its designed one was. A time box
    // keeps its designed mask or gets none, when the short time would not fit it.
    if (designed.find('/') != std::string::npos) return MasqueDate(settings);
    if (designed.find(':') != std::string::npos) return HeureADeuxChiffres(settings) ? designed : "";
    return {};
}

}  // namespace karvelon
