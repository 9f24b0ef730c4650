/*
 * Decides whether a regulation covers a control and how far back a new control looks. The start
 * dates come partly from constants and partly from the session's dictionary, whose texts pass
 * through one strict parser with a fallback. The period calculation takes the current moment from
 * a replaceable clock, then the place type, the settings file and the workstation's regulation.
 * TControleShellGlobal hands the same answers to the control model by forwarding to the free
 * functions.
 */
#include "shell/core/uDatesReglementation.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "model/persistence/uDataModulePersistance.h"
#include "platform/IniFile.h"
#include "shell/core/uArchiveControle.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/core/uRegistreTorva.h"
#include "tacho/download/zemFileName1B.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

// Holds an empty function until SetHorlogeGlobale is called; MaintenantGlobal tests for that,
// because calling an empty std::function throws.
THorloge& Horloge() {
    static THorloge horloge;
    return horloge;
}

TDateTime DebutDe2008() { return EncodeDate(2008, 1, 1); }
TDateTime DebutDe3000() { return EncodeDate(3000, 1, 1); }

// A date of the session's dictionary, its fallback when the text is not a date.
TDateTime DateDictionnaire(const std::string& cle, const std::string& defaut, TDateTime repli) {
    return LitDateDictionnaire(GetDictionnaire().GetValueString(cle, defaut)).value_or(repli);
}

TDateTime DateReglementation(std::string_view code) {
    if (code == "UE")
        return EncodeDate(2007, 4, 11);
    if (code == "AETR")
        return DateDictionnaire("DATEAETR", "01012008", DebutDe2008());
    if (code == "OTR1" || code == "OTR2")
        return DateDictionnaire("DATEOTR", "01012008", DebutDe2008());
    // A date this far ahead keeps an unknown code from applying to any real period, without a
    // separate error result.
    return DebutDe3000();
}

// Back day by day to a Monday (the day itself when it is one).
TDateTime LundiPrecedent(TDateTime moment) {
    // Steps by whole days, at most six, so the time of day survives: a Wednesday 14:30 becomes the
    // Monday of that week at 14:30.
    while (DayOfWeekIso(moment) != 1)
        moment -= 1;
    return moment;
}

}  // namespace

void SetHorlogeGlobale(THorloge horloge) { Horloge() = std::move(horloge); }

TDateTime MaintenantGlobal() { return Horloge() ? Horloge()() : NowLocalDateTime(); }

std::optional<TDateTime> LitDateDictionnaire(std::string_view texte) {
    // The exact length and the digit test come first because the conversion below relies on both;
    // the unsigned char parameter keeps isdigit defined for accented bytes.
    if (texte.size() != 8 || !std::all_of(texte.begin(), texte.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    const auto nombre = [&](std::size_t debut, std::size_t longueur) {
        int valeur = 0;
        for (const char c : texte.substr(debut, longueur))
            valeur = valeur * 10 + (c - '0');
        return valeur;
    };
    try {
        // "11042007" is read as year 2007, month 4, day 11. "30022008" passes the digit test, but
        // EncodeDate rejects it and the caller gets nothing.
        return EncodeDate(nombre(4, 4), nombre(2, 2), nombre(0, 2));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

bool ReglementationApplicable(std::string_view code, TDateTime debutPeriodeControle) {
    return IsModeMiseAuPoint() || debutPeriodeControle >= DateReglementation(code);
}

bool ReglementationApplicable(std::string_view code) {
    // Tested before the control is fetched, so the debug mode answers true even when no control is
    // open.
    if (IsModeMiseAuPoint())
        return true;
    const TControle* controle = GetControleCourant();
    return controle != nullptr && ReglementationApplicable(code, controle->GetDebutPeriodeControle());
}

bool GraviteEUApplicable() {
    const TControle* controle = GetControleCourant();
    return controle != nullptr &&
           controle->GetDebutPeriodeControle() >= DateDictionnaire("DATEGRAVITEEU", "01013000", DebutDe3000());
}

// For Wednesday 2013-06-12, "UE" gives 15 May, "AETR" goes to Monday 10 June and then 26 May, and
// "OTR1" gives 13 May. For Wednesday 2007-06-13, "UE" takes the older rule: Monday 11 June, then
// 27 May.
TDateTime DebutPeriodeReglementation(std::string_view reglementation, TDateTime maintenant) {
    const bool depuis2008 = maintenant >= DebutDe2008();
    if (reglementation == "UE")
        return depuis2008 ? maintenant - 28 : LundiPrecedent(maintenant) - 15;
    if (reglementation == "AETR")
        return LundiPrecedent(maintenant) - (depuis2008 ? 15 : 3);
    if (reglementation == "OTR1" || reglementation == "OTR2")
        return LundiPrecedent(maintenant) - (depuis2008 ? 28 : 15);
    return maintenant;
}

TDateTime CalculeDebutPeriodeControle(std::int32_t lieuType) {
    const TDateTime maintenant = MaintenantGlobal();
    if (lieuType >= 2) {
        // A missing, zero or negative duration falls through to the regulation's own period.
        const std::int64_t duree = platform::IniFile(GetNomFichierIni()).ReadInteger("PARAM", "ControlDuration", 0);
        if (duree > 0)
            return maintenant - static_cast<double>(duree);
    }
    return DebutPeriodeReglementation(GetReglementationPoste(), maintenant);
}

// ---- the control model's interface ----

TDateTime TControleShellGlobal::Maintenant() const { return MaintenantGlobal(); }

// The karvelon:: prefix is required here and in the forwards below: the member has the same name
// and hides the free function, so an unqualified call would recurse without end.
std::string TControleShellGlobal::GetCodePaysPoste() const { return karvelon::GetCodePaysPoste(); }

std::string TControleShellGlobal::GetReglementationPoste() const { return karvelon::GetReglementationPoste(); }

std::int32_t TControleShellGlobal::GetSessionLieuType() const { return GetSession().GetLieuType(); }

TDateTime TControleShellGlobal::CalculeDebutPeriodeControle(std::int32_t lieuType) const {
    return karvelon::CalculeDebutPeriodeControle(lieuType);
}

std::string TControleShellGlobal::GetNomFichierControle() const { return karvelon::GetNomFichierControle(); }

bool TControleShellGlobal::ReglementationApplicable(std::string_view code, TDateTime debutPeriodeControle) const {
    return karvelon::ReglementationApplicable(code, debutPeriodeControle);
}

// Turns a failed extraction into nullopt, so the exception does not reach the control model; an
// entry extracted as empty text still returns a value.
std::optional<std::string> TControleShellGlobal::ExtractEntreeArchive(const std::string& nom) const {
    try {
        std::string contenu;
        ExtraitFichierArchiveControle(nom, contenu);
        return contenu;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::int32_t TControleShellGlobal::GetCodeGraviteNatinf(std::string_view natinf) const {
    return karvelon::GetCodeGraviteNatinf(std::string(natinf));
}

}  // namespace karvelon
