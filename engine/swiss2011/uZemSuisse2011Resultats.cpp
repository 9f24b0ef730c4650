/*
 * Turns a raw result into a finished row of the results table. Results outside the period are
 * dropped first; the rest receive a title, a comment, a value and norm, and a severity mark. The
 * general value and norm are set before the per-code step, which overrides them for codes that
 * show counts, dates or signs. The row is numbered last and then appended.
 */
#include "engine/swiss2011/uZemSuisse2011Resultats.h"

#include <cmath>

#include "engine/frame/uZemRoutinesCalcul.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::suisse2011 {

int CalculPoints(int Genre, TDateTime Valeur, TDateTime Norme) {
    return CalculNbPoint(Genre, Valeur, Norme);
}

// Compares the value with a stricter bound per code. For codes 2 and 4 this is 1.2 times the norm,
// so a norm of 10 h is exceeded in this sense above 12 h; for the rests of codes 6 and 10 it is a
// fixed minimum. Codes without a case are not graded.
bool EstCinquiemeClasse(const TEtatSuisse2011& E, int Code, TDateTime Duree, TDateTime Norme) {
    if (E.P.REGLEMENTATION != "UE") return false;
    switch (Code) {
        case 1: return Sup(Duree, Norme * (1 + E.P.CC5CLPOURCENTAGE));
        case 2:
        case 4: return Sup(Duree, Norme * 1.2);
        case 3: return Duree > 0.45;
        case 6: return Inf(Duree, 6 * kOneHour);
        case 10: return Inf(Duree, 20 * kOneHour);
        default: return false;
    }
}

namespace {

const std::string& Texte(const TEtatSuisse2011& E, int n) {
    static const std::string vide;
    // A reference is returned, so the fallback must be static. A missing table or an index out of
    // range, such as the -1 of EntreeTitre, gives the empty text.
    return E.Textes != nullptr && n >= 0 && n < kTailleFIArray ? (*E.Textes)[n] : vide;
}

bool HorsPeriode(const TEtatSuisse2011& E, const TLigneResultat& L) {
    if (Inf(L.DHFin, E.DebutPeriode)) return true;
    // Code 24 covers many weeks and may begin before the period, so only its end has to lie
    // inside. Other results must also start within it.
    if (L.Code == 24) return Sup(L.DHFin, E.FinPeriode);
    return Inf(L.DHDebut, E.DebutPeriode) || Sup(L.DHDebut, E.FinPeriode);
}

std::string FormatDate(const char* format, TDateTime d) {
    return FormatDateTimeZem(format, d, CurrentZemFormatSettings());
}

// Breaks of the continuous-driving table longer than 9 min, shorter than INTER_45, ending before
// Fin, as "h:nn - h:nn".
std::string PausesConduiteContinue(const TEtatSuisse2011& E, TDateTime Fin) {
    std::string pauses;
    // The table is indexed from 1, so the upper bound is included.
    for (int i = 1; i <= kTailleTabSommeCoup; ++i) {
        const TReposCoup& r = E.TabSommeCoup[i];
        if (r.EstLibre() || !Sup(r.Duree, 9 * kOneMinute) || !Inf(r.Duree, E.P.INTER_45) ||
            !Inf(r.Fin, Fin))
            continue;
        if (!pauses.empty()) pauses += " - ";
        pauses += FormatDate("h:nn", r.Duree);
    }
    return pauses;
}

// Title entry of a code; -1 when the code has none.
int EntreeTitre(int code) {
    switch (code) {
        case 1: return 132;
        case 2:
        case 3: return 133;
        case 4: return 135;
        case 6:
        case 17: return 139;
        case 10:
        case 40: return 143;
        case 11: return 150;
        case 12: return 151;
        case 16: return 152;
        case 19: return 140;
        case 21: return 155;
        case 22: return 156;
        case 30: return 153;
        case 31:
        case 32:
        case 36: return 42;
        case 33: return 236;
        case 41: return 229;
        case 50: return 231;
        default: return -1;
    }
}

std::string Commentaire(const TEtatSuisse2011& E, const TLigneResultat& L) {
    switch (L.Code) {
        case 1: {
            std::string c = Texte(E, 214);
            if (E.P.TYPEREGLEMENTATION == 2) c += PausesConduiteContinue(E, L.DHFin);
            return c;
        }
        case 3: return Texte(E, 134);
        // For codes 11 and 15 the norm field holds the recovery deadline, which is why it is
        // formatted as a date.
        case 11: return Texte(E, L.NonInfraction ? 230 : 130) + FormatDate("dd/mm", L.Norme);
        case 15:
            return Texte(E, 131) +
                   FormatDate(CurrentZemFormatSettings().ShortDateFormat.c_str(), L.Norme)
                       .substr(0, 5);
        case 19: {
            std::string c = Texte(E, 141);
            // Only the first "XX" is replaced, and a text without it is kept as it stands.
            if (const auto p = c.find("XX"); p != std::string::npos) c.replace(p, 2, "3");
            return c;
        }
        case 31:
        // Col2 was filled by ControleCompteur with the breaks taken; it is empty when there were
        // none.
        case 32: return L.Col2;
        case 40: return Texte(E, 206) + DureeToHHMM(L.Duree);
        default: return {};
    }
}

TDateTime FinSelonDuree(const TLigneInfraction& r, const TLigneResultat& L) {
    // An end in 2050 or later gives 0 instead of start plus duration.
    return Inf(L.DHFin, EncodeDate(2050, 1, 1)) ? r.InR_DateDeb + L.Duree : 0;
}

// Values of step 7, per code.
void ValeursParCode(const TEtatSuisse2011& E, const TLigneResultat& L, TLigneInfraction& r) {
    switch (L.Code) {
        case 1:
        case 2:
        case 4:
        case 33: r.InR_Col2 = L.Col2; break;
        case 3:
            r.InR_Col2 = L.Col2;
            // The values of code 3 are numbers of extended days, not times, so they are written as
            // whole numbers.
            ValeursEntieres(r, std::trunc(L.Duree), std::trunc(L.Norme));
            break;
        case 6:
        case 17:
            r.InR_DateDebutRepos = L.DateDebutRepos;
            r.InR_DateFinRepos = L.DateFinRepos;
            break;
        case 10: r.InR_DateFinDT = r.InR_DateDeb + L.Duree; break;
        case 11:
        case 15:
            // The norm is a deadline already shown in the comment, so the norm columns are
            // emptied.
            r.InR_NormeTXT.clear();
            r.InR_NormeVAL = 0;
            r.InR_TypeData = -1;
            break;
        case 16: r.InR_DateFinDT = L.DHDebut + L.Duree; break;
        case 19: {
            // Kept aside before ValeursEntieres and put back for infractions, so that only notices
            // show the whole-number norm.
            const TDateTime norme = r.InR_NormeVAL;
            r.InR_DateDebutRepos = L.DateDebutRepos;
            ValeursEntieres(r, std::trunc(L.Duree), std::trunc(L.Norme));
            if (!L.NonInfraction) r.InR_NormeVAL = norme;
            break;
        }
        case 30:
            // A norm of 1 marks a deficit, shown with "- " before the type. A surplus above 90 h
            // shows a text and 90 h as norm, and a smaller one shows "+ " and the type.
            if (L.Norme == 1) {
                r.InR_NormeTXT = "- " + L.Col2;
                r.InR_NormeVAL = 0;
                r.InR_TypeData = -1;
            } else if (Sup(L.Duree, 90 * kOneHour)) {
                r.InR_NormeTXT = Texte(E, 158);
                r.InR_NormeVAL = 90 * kOneHour;
            } else {
                r.InR_NormeTXT = "+ " + L.Col2;
                r.InR_NormeVAL = 0;
                r.InR_TypeData = -1;
            }
            break;
        case 40:
        case 41: r.InR_DateFinDT = FinSelonDuree(r, L); break;
        case 50:
            ValeursEntieres(r, static_cast<double>(DelphiRound(L.Duree)),
                            static_cast<double>(DelphiRound(L.Norme)));
            break;
        default: break;
    }
}

}  // namespace

void AjouteResultat(TEtatSuisse2011& E, const TLigneResultat& L) {
    // Dropped results return before the line counter is touched, so they leave no gap in the
    // numbering.
    if (E.Resultats == nullptr || HorsPeriode(E, L)) return;
    const bool cinquieme = EstCinquiemeClasse(E, L.Code, L.Duree, L.Norme);
    TLigneInfraction r;
    // Code 15 is stored as 11 and takes its title, while the comment and per-code values still
    // follow L.Code.
    r.InR_CodeInf = L.Code == 15 ? 11 : L.Code;
    r.InR_DateDeb = L.DHDebut;
    r.InR_DateFinDT = L.DHFin;
    r.InR_Infrac = L.NonInfraction ? "N" : "O";
    r.InR_Titre = Texte(E, EntreeTitre(r.InR_CodeInf));
    r.InR_Comment = Commentaire(E, L);
    ValeurEtNorme(L, r);
    r.InR_Point = L.Points;
    // Must come after ValeurEtNorme, whose general values it replaces for some codes.
    ValeursParCode(E, L, r);
    if (cinquieme) r.InR_CinqCL = Texte(E, 159);
    r.InR_CodeLigne = E.CompteurLignes != nullptr ? (*E.CompteurLignes)++ : 0;
    E.Resultats->Ajoute(AuxLargeurs(std::move(r)));
}

}  // namespace karvelon::suisse2011
