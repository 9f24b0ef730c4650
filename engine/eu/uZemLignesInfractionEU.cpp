/*
 * Turns a raw finding into a finished row of the infraction table. Ajoute is the way in: it
 * filters by period, grades the finding through CodeInfractionEU and GraviteCodeEU, then fills the
 * row, general values first and the exceptions of single codes last. Texts and rest dates are read
 * from the shared run state etat_ at that moment, so a finding has to be written while the breaks,
 * rests and window it concerns are still there.
 */
#include "tacho/model/zemUtils.h"
#include "engine/eu/uZemLignesInfractionEU.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/eu/uZemCodesEU.h"
#include "engine/frame/uZemReposReduits.h"
#include "engine/frame/uZemRoutinesCalcul.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

std::string Formate(const std::string& format, TDateTime date) {
    return FormatDateTimeZem(format, date, TZemFormatSettings());
}

std::string EntierTexte(TDateTime v) {
    return std::to_string(static_cast<long long>(std::trunc(v)));
}

// "%d" of a text entry replaced by n.
std::string AvecNombre(const std::string& texte, const std::string& n) {
    return ReplaceAll(texte, "%d", n);
}

}  // namespace

bool TEcritureInfractionEU::PasseFiltre(const TLigneResultat& L) const {
    if (L.Code == 24 && !etat_.DansPeriode(L.DHFin)) return false;
    // Swiss mode keeps a finding that merely overlaps the period. Otherwise, code 25 apart, its
    // start has to lie inside, unless HorsPeriode lets it through.
    if (p_.MODE_SUISSE && (CompareDateTime(L.DHFin, etat_.DebutPeriode) < 0 ||
                           CompareDateTime(L.DHDebut, etat_.FinPeriode) > 0))
        return false;
    if (!p_.MODE_SUISSE && !L.HorsPeriode) {
        if (L.Code == 25) {
            // The end counts here, less one minute: a finding that ends at 00:00 right after the
            // last day is kept (23:59:00 is before 23:59:59), one that ends at 00:01 is not.
            if (CompareDateTime(L.DHFin - kOneMinute, etat_.FinPeriode) >= 0) return false;
        } else if (!etat_.DansPeriode(L.DHDebut)) {
            return false;
        }
    }
    return !(p_.TYPEREGLEMENTATION == 1 && L.Equipage && L.Code == 5);
}

// Uses limits of its own, not the EU bands; Ajoute may overwrite the answer according to
// CLASS5_2010855.
bool TEcritureInfractionEU::CinquiemeClasse(const TLigneResultat& L) const {
    if (p_.REGLEMENTATION != "UE") return false;
    switch (L.Code) {
        case 1:
            // CC5CLPOURCENTAGE is a fraction: 0.2 on a norm of 4 h 30 gives 5 h 24.
            return L.Duree > L.Norme * (1 + p_.CC5CLPOURCENTAGE);
        case 2:
        case 4:
            return L.Duree > L.Norme * 1.2;
        case 3:
            // 10 h 48 is 9 h * 1.2, fixed here whatever norm the finding carries.
            return L.Duree > Heures(10, 48);
        case 6:
            return L.Duree < Heures(6);
        case 10:
        case 40:
        case 41:
            return L.Duree < Heures(20);
        default:
            return false;
    }
}

std::string TEcritureInfractionEU::CommentairePauses(int code, const TLigneResultat& L) const {
    std::vector<TReposCoup> copies;
    for (int i = 0; i < TTablePauses::kTaille; ++i) {
        // A copy is filtered, as the table itself still serves the rule checks. What stays are
        // breaks that end before the finding does and are shorter than INTER_45.
        TReposCoup c = etat_.TablePauses.Entrees()[i];
        if (!c.EstLibre() &&
            (CompareDateTime(c.Fin, L.DHFin) >= 0 || CompareDateTime(c.Duree, p_.INTER_45) >= 0))
            c.Libere();
        copies.push_back(c);
    }
    std::vector<std::string> parties;
    auto ajoute = [&](const TReposCoup& c) {
        if (!c.EstLibre() && c.Duree > 9 * kOneMinute) parties.push_back(DureeHNN(c.Duree));
    };
    if (p_.TYPEREGLEMENTATION == 2) {
        // Here the breaks are listed in time order, by sequence number; the other branch follows
        // the table and lists the longest first.
        for (int ordre = 1; ordre <= TTablePauses::kTaille; ++ordre)
            for (const TReposCoup& c : copies)
                if (!c.EstLibre() && c.Ordre == ordre) ajoute(c);
    } else {
        int pris = 0;
        for (const TReposCoup& c : copies)
            if (!c.EstLibre() && pris < 3) {
                ajoute(c);
                // Also counts a break that ajoute refuses as too short. No later one is lost by
                // this, as the entries after it are no longer.
                ++pris;
            }
    }
    std::string texte = code == 39 ? DureeHNN(L.Duree) + " " + T(214) : T(214);
    for (std::size_t i = 0; i < parties.size(); ++i) texte += (i ? " - " : "") + parties[i];
    if (p_.TYPEREGLEMENTATION == 2) texte += AvecNombre(T(249), L.Col2);
    if (!p_.MODE_SUISSE && parties.empty()) return "";
    return texte;
}

std::string TEcritureInfractionEU::CommentaireReposJour() const {
    std::vector<TRep_J> parties;
    for (const TRep_J& r : etat_.ReposTous.Places)
        if (r.Duree > 0) parties.push_back(r);
    if (parties.empty() || (p_.TYPEREGLEMENTATION == 2 && parties.size() == 1)) return "";
    std::stable_sort(parties.begin(), parties.end(),
                     [](const TRep_J& a, const TRep_J& b) { return a.Debut < b.Debut; });
    std::string liste;
    for (std::size_t i = 0; i < parties.size(); ++i)
        liste += (i ? ", " : "") + DureeToHHMM(parties[i].Duree).substr(0, 5);
    return std::to_string(parties.size()) + T(241) + liste;
}

std::string TEcritureInfractionEU::CommentaireHebdo(int code, const TLigneResultat& L) const {
    if (code == 40) return T(206) + DureeToHHMM(L.Duree);
    if (code == 14) return T(149);
    if (code != 13) return "";
    // FinFenetreHebdo has to be set for this code 13 finding before Ajoute is called.
    const TDateTime delai = etat_.FinFenetreHebdo - L.DHDebut;
    if (L.Duree <= 1000 * kOneHour)
        return T(144) + DureeToHHMM(L.Duree) + T(145) + DureeToHHMM(delai) + T(146);
    return T(144) + DureeToHHMM(delai) + T(148);
}

void TEcritureInfractionEU::Textes(int code, const TLigneResultat& L, TLigneInfraction& r) const {
    // The title follows texte, while the helpers get code to tell variants apart: 13 takes the
    // title of 10, yet CommentaireHebdo still sees 13.
    int texte = code;  // code whose texts are used
    if (code == 13 || code == 14) texte = 10;
    if (code == 15) texte = 11;
    if (code == 17) texte = 6;
    if (code == 3 && !p_.MODE_SUISSE) texte = 2;
    struct TTitre {
        int Code;
        int Entree;
    };
    static constexpr TTitre kTitres[] = {
        {1, 132},  {39, 132}, {2, 133},  {3, 133},  {4, 135},  {5, 136},  {6, 139},
        {7, 140},  {19, 140}, {8, 142},  {10, 143}, {40, 143}, {11, 150}, {12, 151},
        {16, 152}, {20, 154}, {21, 155}, {22, 156}, {23, 157}, {28, 251}, {30, 153},
        {31, 42},  {32, 42},  {33, 236}, {34, 238}, {41, 229}, {50, 231},
    };
    for (const TTitre& t : kTitres)
        if (t.Code == texte) r.InR_Titre = T(t.Entree);
    // Every "12" in the title is replaced, so the text entry must not hold that number in another
    // sense.
    if (texte == 23) r.InR_Titre = ReplaceAll(r.InR_Titre, "12", std::to_string(p_.DOUZE_SEMAINES));
    if (texte == 25) {
        const int n = p_.SERVICEGESTIONPERIODE;
        r.InR_Titre =
            n == 3 ? T(226) : (n == 4 ? T(227) : ReplaceAll(T(228), "XX", std::to_string(n)));
    }
    switch (texte) {
        case 1:
        case 39:
            r.InR_Comment = CommentairePauses(code, L);
            break;
        case 2:
            if (code == 3 && p_.MODE_SUISSE) r.InR_Comment = T(134);
            break;
        case 3:
            r.InR_Comment = T(134);
            break;
        case 5:
            r.InR_Comment = CommentaireReposJour();
            break;
        case 6:
            if (!p_.MODE_SUISSE && p_.TYPEREGLEMENTATION == 2)
                r.InR_Comment = CommentaireReposJour();
            break;
        case 7:
        case 19:
            r.InR_Comment = ReplaceAll(T(141), "XX", "3");
            break;
        case 10:
        case 40:
            r.InR_Comment = CommentaireHebdo(code, L);
            break;
        case 11:
            // Norme holds a date for these codes, not a duration. Both branches print day and
            // month, since dd/mm/yyyy cut to five characters is dd/mm.
            r.InR_Comment = code == 15
                                ? T(131) + Formate("dd/mm/yyyy", L.Norme).substr(0, 5)
                                : (L.NonInfraction ? T(230) : T(130)) + Formate("dd/mm", L.Norme);
            break;
        case 30:
            if (L.DateFinRepos != 0)
                r.InR_Comment = "-> " + Formate("dd/mm/yyyy hh:nn", L.DateFinRepos);
            break;
        default:
            break;
    }
}

void TEcritureInfractionEU::DatesRepos(int code, const TLigneResultat& L,
                                       TLigneInfraction& r) const {
    switch (code) {
        case 1: {
            const TReposCoup* c =
                ReposCoupDansFenetre(etat_.TablePauses.Entrees(), TTablePauses::kTaille - 1,
                                     L.DHDebut, L.DHFin, p_.INTER_15);
            // The entry stores its end and length, so the start is worked out: 20 min ending at
            // 10:20 began at 10:00.
            r.InR_DateDebutRepos = c ? c->Fin - c->Duree : L.DateDebutRepos;
            r.InR_DateFinRepos = c ? c->Fin : L.DateDebutRepos;
            break;
        }
        case 2: {
            const bool pause = !etat_.Pauses.Empty();
            r.InR_DateDebutRepos = pause ? etat_.Pauses[0].Debut : L.DateDebutRepos;
            r.InR_DateFinRepos = pause ? etat_.Pauses[0].Fin : L.DateDebutRepos;
            break;
        }
        case 3:
        case 6:
        case 7:
        case 17:
        case 19:
            r.InR_DateDebutRepos = L.DateDebutRepos;
            r.InR_DateFinRepos = L.DateFinRepos;
            break;
        default:
            break;
    }
}

// Has to run after the general values are set in Ajoute, because it overwrites some of them, such
// as InR_TypeData and InR_DateFinDT.
void TEcritureInfractionEU::ChampsParCode(int code, const TLigneResultat& L,
                                          TLigneInfraction& r) const {
    // An end in 2050 or later is not shown as it stands: code 10 gets the start plus L.Duree,
    // codes 40 and 41 get 0.
    const TDateTime an2050 = EncodeDate(2050, 1, 1);
    switch (code) {
        case 1:
        case 2:
        case 4:
        case 33:
        case 39:
            r.InR_Col2 = L.Col2;
            break;
        case 3:
            r.InR_Col2 = L.Col2;
            if (p_.MODE_SUISSE) ValeursEntieres(r, L.Duree, L.Norme);
            break;
        case 19:  // whole numbers, the norm's value stays as set
            r.InR_DureeTXT = EntierTexte(L.Duree);
            r.InR_DureeVAL = std::trunc(L.Duree);
            r.InR_NormeTXT = EntierTexte(L.Norme);
            r.InR_TypeData = 1;
            break;
        case 7:
            r.InR_TypeData = -1;
            break;
        case 11:
            // The norm of code 11 is a date that Textes already puts in the comment, so the norm
            // fields are emptied.
            r.InR_NormeTXT.clear();
            r.InR_NormeVAL = 0;
            r.InR_TypeData = -1;
            break;
        case 16:
            r.InR_DateFinDT = L.DHDebut + L.Duree;
            break;
        case 10:
            if (L.DHFin >= an2050 || p_.MODE_SUISSE) r.InR_DateFinDT = r.InR_DateDeb + L.Duree;
            break;
        case 40:
        case 41:
            if (L.DHFin >= an2050)
                r.InR_DateFinDT = 0;
            else if (p_.MODE_SUISSE)
                r.InR_DateFinDT = r.InR_DateDeb + L.Duree;
            break;
        case 30:
            // Norme is a flag here: 1 puts a minus before Col2, any other value a plus.
            r.InR_NormeTXT = (L.Norme == 1 ? "- " : "+ ") + L.Col2;
            if (L.Duree > 90 * kOneHour) r.InR_DureeTXT = T(158);
            r.InR_NormeVAL = 0;
            r.InR_TypeData = -1;
            break;
        case 50:
            ValeursEntieres(r, static_cast<double>(DelphiRound(L.Duree)),
                            static_cast<double>(DelphiRound(L.Norme)));
            break;
        default:
            break;
    }
}

void TEcritureInfractionEU::Ajoute(const TLigneResultat& L) {
    if (!PasseFiltre(L)) return;
    bool cinquieme = CinquiemeClasse(L);
    int code = L.Code;
    std::string codeEU = CodeInfractionEU(code, L.Equipage, L.Col2, L.Duree, L.Norme, p_.TolGrav1,
                                          p_.TolGrav2, p_.TolGrav3, p_.Gestion_Tolgrav);
    // The filter and the fifth-class test have seen code 6; from here on the row is a 17. kBandes
    // has no row for 17, so the EU code and its gravity become empty.
    if (p_.ReplaceCodInf6_17 && L.Equipage && code == 6) {
        code = 17;
        codeEU = CodeInfractionEU(17, L.Equipage, L.Col2, L.Duree, L.Norme, p_.TolGrav1,
                                  p_.TolGrav2, p_.TolGrav3, p_.Gestion_Tolgrav);
    }
    const std::string gravite = GraviteCodeEU(codeEU);
    // Setting 2 takes the fifth class from the EU gravity for every finding, setting 1 only for
    // those ending on or after the fixed date; otherwise the answer of CinquiemeClasse stands.
    if (p_.CLASS5_2010855 == 2 || (p_.CLASS5_2010855 == 1 && L.DHFin >= EncodeDate(2010, 7, 23)))
        cinquieme = gravite == "ITG";

    TLigneInfraction r;
    r.InR_CodeR = 0;
    r.InR_CodeInf = code;
    r.InR_DateDeb = L.DHDebut;
    // The end of code 25 is exclusive: midnight after the last day is shown as 23:59:59 of that
    // day.
    r.InR_DateFinDT = code == 25 ? L.DHFin - kOneSecond : L.DHFin;
    r.InR_Infrac = L.NonInfraction ? "N" : "O";
    r.InR_CodeInf_EU = codeEU;
    r.InR_Grav_EU = gravite;
    Textes(code, L, r);
    r.InR_TypeData = 0;
    ValeurEtNorme(L, r);
    r.InR_Point = L.Points;
    DatesRepos(code, L, r);
    ChampsParCode(code, L, r);
    r.InR_CinqCL = cinquieme ? "O" : "N";
    // Counted for written rows only, so findings stopped by the filter leave no gap.
    r.InR_CodeLigne = compteur_++;
    table_.Ajoute(std::move(r));
}

}  // namespace karvelon
