// Findings rows of the Swiss rule module: filter, code mapping, texts, fifth class and the fields
// each code fills.
#include <algorithm>
#include <cmath>

#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// Turns the rule checks' raw rows into the stored findings. AjouteResultat is the single way in:
// it filters the row, fills the general fields, then lets TitreEtCommentaire and ChampsParCode add
// or overwrite what the code needs, and appends the result to infractions_. Texts and fields
// follow the original code, while the stored code and the fifth class follow the one mapped by
// CodeEcrit. Some texts read the live state in e_ and tabSommeCoup_, so a row has to be added
// while that state still describes it.
constexpr int kCodeIntervallePauses = 35;
const char* const kTitreIntervallePauses = "Intervalle des pauses incorrect";

std::string Entier(TDateTime v) { return std::to_string(static_cast<long long>(std::trunc(v))); }

// Codes 13, 14 and 15 exist only to select texts and fields; a row of code 13 is stored as 10 but
// keeps the comment made for 13.
int CodeEcrit(int code) {
    if (code == 13 || code == 14) return 10;
    if (code == 15) return 11;
    return code;
}

}  // namespace

TLigneResultat TZemModuleInfractionSuisse::Ligne(int Code, int Points, TDateTime Debut,
                                                 TDateTime Fin, TDateTime Valeur,
                                                 TDateTime Norme) const {
    // The qualified name is needed because this member hides the free function of the same name.
    // The last argument is the crew flag that AjouteResultat tests for code 5.
    return karvelon::Ligne(Code, Points, Debut, Fin, Valeur, Norme, e_.Equipage == 1);
}

// Code is the stored code, so rows born as 13 or 14 are judged as 10. CC5ClPourcentage is a
// fraction: 0.2 with a norm of 10 h puts the threshold above 12 h. For codes 6 and 10 the
// threshold is a fixed duration and Norme plays no part.
bool TZemModuleInfractionSuisse::EstCinquiemeClasse(int Code, TDateTime Valeur,
                                                    TDateTime Norme) const {
    if (p_.Reglementation != "UE") return false;
    switch (Code) {
        case 1:
            return Valeur > Norme * (1 + p_.CC5ClPourcentage);
        case 2:
        case 4:
            return Valeur > Norme * 1.2;
        case 3:
            return Valeur > 0.45;
        case 6:
            return Valeur < 6 * kOneHour;
        case 10:
            return Valeur < 20 * kOneHour;
        default:
            return false;
    }
}

// Building this text changes shared state: slots that end at or after DHFin, or last Inter45 or
// more, are released for good. Under type 2 the remaining breaks are listed by Ordre, and only
// from 10 minutes up; otherwise the first three used slots are taken in table order. Breaks of 15
// and 30 minutes are joined with " - ".
std::string TZemModuleInfractionSuisse::CommentaireCoupures(TDateTime DHFin) {
    for (TReposCoup& c : tabSommeCoup_)
        if (!c.EstLibre() &&
            (CompareDateTime(c.Fin, DHFin) >= 0 || CompareDateTime(c.Duree, p_.Inter45) >= 0))
            c.Libere();
    std::vector<std::string> parts;
    if (p_.TypeReglementation == 2) {
        for (int ordre = 1; ordre <= kTailleTabSommeCoup; ++ordre)
            for (const TReposCoup& c : tabSommeCoup_)
                if (!c.EstLibre() && c.Ordre == ordre && MinutesDe(c.Duree) > 9)
                    parts.push_back(DureeHNN(c.Duree));
    } else {
        for (const TReposCoup& c : tabSommeCoup_)
            if (!c.EstLibre() && parts.size() < 3) parts.push_back(DureeHNN(c.Duree));
    }
    std::string texte;
    for (std::size_t i = 0; i < parts.size(); ++i) texte += (i == 0 ? "" : " - ") + parts[i];
    return texte;
}

std::string TZemModuleInfractionSuisse::CommentaireReposFractionne() const {
    std::vector<TRep_J> parts;
    for (const TRep_J& r : reposJournalier_)
        if (r.Duree != 0) parts.push_back(r);
    // The parts are sorted in a copy, so the slots of reposJournalier_ keep their places.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const TRep_J& a, const TRep_J& b) { return a.Debut < b.Debut; });
    const TZemFormatSettings reglages = CurrentZemFormatSettings();
    std::string liste;
    for (std::size_t i = 0; i < parts.size(); ++i)
        liste += (i == 0 ? "" : ", ") +
                 FormatDateTimeZem(reglages.LongTimeFormat, parts[i].Duree, reglages).substr(0, 5);
    return Texte(137) + std::to_string(parts.size()) + Texte(138) + liste;
}

void TZemModuleInfractionSuisse::TitreEtCommentaire(int CodeOrigine, const TLigneResultat& L,
                                                    TLigneInfraction& R) {
    const TZemFormatSettings reglages = CurrentZemFormatSettings();
    switch (CodeOrigine) {
        // For codes 11 and 15 L.Norme is the date the compensation is due, not a duration.
        case 11:
            R.InR_Comment =
                Texte(L.NonInfraction ? 230 : 130) + FormatDateTimeZem("dd/mm", L.Norme, reglages);
            break;
        case 15:
            R.InR_Comment = Texte(131) +
                        FormatDateTimeZem(reglages.ShortDateFormat, L.Norme, reglages).substr(0, 5);
            break;
        case 40:
            R.InR_Comment = Texte(206) + DureeToHHMM(L.Duree);
            break;
        default:
            break;
    }
    // Codes 11, 15 and 40 get only a title here, so the comment set by the first switch survives.
    switch (CodeOrigine) {
        case 1:
            R.InR_Titre = Texte(132);
            R.InR_Comment = Texte(214) + CommentaireCoupures(L.DHFin);
            break;
        case 2:
            R.InR_Titre = Texte(133);
            break;
        case 3:
            R.InR_Titre = Texte(133);
            R.InR_Comment = Texte(134);
            break;
        case 4:
            R.InR_Titre = Texte(135);
            break;
        case 5:
            R.InR_Titre = Texte(136);
            R.InR_Comment = CommentaireReposFractionne();
            break;
        case 6:
            R.InR_Titre = Texte(139);
            break;
        case 7:
        case 19:
            R.InR_Titre = Texte(140);
            R.InR_Comment = ReplaceFirst(Texte(141), "XX", "3");
            break;
        case 8:
            R.InR_Titre = Texte(142);
            break;
        case 10:
        case 40:
            R.InR_Titre = Texte(143);
            break;
        case 13: {
            R.InR_Titre = Texte(143);
            // The time from the start of the rest to the deadline of its window. This is right
            // only while e_.EcheanceHebdo has not yet moved on, which EvaluationHebdo ensures by
            // updating it after its checks. A rest of more than 1000 h gets the text without its
            // length.
            const std::string delai = DureeToHHMM(e_.EcheanceHebdo - L.DHDebut);
            R.InR_Comment = CompareDateTime(L.Duree, 1000 * kOneHour) <= 0
                            ? Texte(144) + DureeToHHMM(L.Duree) + Texte(145) + delai + Texte(146)
                            : Texte(147) + delai + Texte(148);
            break;
        }
        case 14:
            R.InR_Titre = Texte(143);
            R.InR_Comment = Texte(149);
            break;
        case 11:
        case 15:
            R.InR_Titre = Texte(150);
            break;
        case 12:
            R.InR_Titre = Texte(151);
            break;
        case 16:
            R.InR_Titre = Texte(152);
            break;
        case 20:
            R.InR_Titre = Texte(154);
            break;
        case 21:
            R.InR_Titre = Texte(155);
            break;
        case 22:
            R.InR_Titre = Texte(156);
            break;
        case 23:
            R.InR_Titre = ReplaceFirst(Texte(157), "12", std::to_string(p_.DouzeSemaines));
            break;
        case 25:
            // Values 3 and 4 have texts of their own; other values are put into the general text
            // in place of XX.
            R.InR_Titre = p_.ServiceGestionPeriode == 3 ? Texte(226)
                      : p_.ServiceGestionPeriode == 4
                          ? Texte(227)
                          : ReplaceFirst(Texte(228), "XX", std::to_string(p_.ServiceGestionPeriode));
            break;
        case 30:
            R.InR_Titre = Texte(153);
            break;
        case 31:
        case 32:
            R.InR_Titre = Texte(42);
            break;
        case 33:
            R.InR_Titre = Texte(236);
            break;
        case 34:
            R.InR_Titre = Texte(238);
            break;
        case kCodeIntervallePauses:
            R.InR_Titre = kTitreIntervallePauses;
            break;
        case 41:
            R.InR_Titre = Texte(229);
            break;
        case 50:
            R.InR_Titre = Texte(231);
            break;
        default:
            break;
    }
}

void TZemModuleInfractionSuisse::ChampsParCode(int CodeOrigine, const TLigneResultat& L,
                                               TLigneInfraction& R) const {
    // For values that are counts or speeds rather than times. With arrondi the number is rounded,
    // otherwise its fraction is cut off.
    const auto entiers = [&R](TDateTime valeur, TDateTime norme, bool arrondi) {
        const auto nombre = [arrondi](TDateTime v) {
            return arrondi ? static_cast<double>(DelphiRound(v)) : std::trunc(v);
        };
        ValeursEntieres(R, nombre(valeur), nombre(norme));
    };
    switch (CodeOrigine) {
        case 1:
        case 2:
        case 4:
        case 33:
            R.InR_Col2 = L.Col2;
            break;
        case 3:
            R.InR_Col2 = L.Col2;
            entiers(L.Duree, L.Norme, false);
            break;
        case 6:
            R.InR_DateDebutRepos = L.DateDebutRepos;
            R.InR_DateFinRepos = L.DateFinRepos;
            break;
        case 7:
        case 19:
            R.InR_TypeData = -1;
            R.InR_DateDebutRepos = L.DateDebutRepos;
            R.InR_DateFinRepos = L.DateFinRepos;
            // Code 19 shares the rest dates with 7 but replaces the -1 with 1 and shows whole
            // numbers.
            if (CodeOrigine == 19) {
                R.InR_TypeData = 1;
                R.InR_DureeTXT = Entier(L.Duree);
                R.InR_NormeTXT = Entier(L.Norme);
                R.InR_DureeVAL = std::trunc(L.Duree);
            }
            break;
        case 8:
        case 34:
            entiers(L.Duree, L.Norme, false);
            break;
        case 10:
        case 13:
        case 14:
        case 16:
            // The end is derived from start and length, so a row of zero length ends where it
            // starts.
            R.InR_DateFinDT = L.DHDebut + L.Duree;
            break;
        case 11:
        case 15:
            R.InR_NormeTXT.clear();
            R.InR_NormeVAL = 0;
            R.InR_TypeData = -1;
            break;
        case 30:
            // TraiteRecup puts 1 in the norm for a debt and 0 for a surplus. A debt of kind H
            // shows "- H" and a surplus "+ H", but a surplus above 90 h shows a text and a norm of
            // 90 h instead.
            if (L.Norme != 1 && CompareDateTime(L.Duree, 90 * kOneHour) > 0) {
                R.InR_NormeTXT = Texte(158);
                R.InR_NormeVAL = 90 * kOneHour;
            } else {
                R.InR_NormeTXT = (L.Norme != 1 ? "+ " : "- ") + L.Col2;
                R.InR_NormeVAL = 0;
                R.InR_TypeData = -1;
            }
            break;
        case 40:
        case 41:
            // An end in 2050 or later is stored as 0 instead of a computed date.
            R.InR_DateFinDT = L.DHFin < EncodeDate(2050, 1, 1) ? L.DHDebut + L.Duree : 0;
            break;
        case 50:
            entiers(L.Duree, L.Norme, true);
            break;
        default:
            break;
    }
}

// Rows that end before the period are dropped, as is code 5 for a crew under type 1. This happens
// before any text is built, so a dropped row neither releases break slots nor uses up a line
// number.
void TZemModuleInfractionSuisse::AjouteResultat(const TLigneResultat& L) {
    if (CompareDateTime(L.DHFin, debutPeriode_) < 0) return;
    if (L.Code == 5 && p_.TypeReglementation == 1 && L.Equipage) return;
    TLigneInfraction r;
    r.InR_CodeInf = CodeEcrit(L.Code);
    r.InR_CodeR = 0;
    r.InR_DateDeb = L.DHDebut;
    r.InR_DateFinDT = L.DHFin;
    r.InR_Infrac = L.NonInfraction ? "N" : "O";
    r.InR_Point = L.Points;
    r.InR_TypeData = 0;
    ValeurEtNorme(L, r);
    TitreEtCommentaire(L.Code, L, r);
    // Has to follow ValeurEtNorme, since it replaces norm and type fields for some codes.
    ChampsParCode(L.Code, L, r);
    if (EstCinquiemeClasse(r.InR_CodeInf, L.Duree, L.Norme)) r.InR_CinqCL = Texte(159);
    r.InR_CodeLigne = codeLigne_++;
    infractions_->Ajoute(std::move(r));
}

}  // namespace karvelon
