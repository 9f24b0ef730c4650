/*
 * Grades findings on the EU scale: a rule code and its measured value become an EU code such as
 * "C2", and that code becomes a gravity. CodeInfractionEU takes the limits of the code, applies
 * the tolerances, finds the band of the value and adds it to the code's first number.
 * GraviteCodeEU reads the gravity back from the text alone, so both sides have to share one
 * numbering. PrioriteServiceJourNuit stands apart: it works on the finished result table and
 * removes rows where two service findings clash.
 */
#include "tacho/model/zemUtils.h"
#include "engine/eu/uZemCodesEU.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon {

namespace {

// The limits rise from T1 to T3 for an excess and fall for a shortfall (codes 6, 7 and 41).
// ClasseGravite relies on this order; without it bands overlap or come out empty.
struct TSeuils {
    int Code;
    TDateTime T1, T2, T3;
};

}  // namespace

void SeuilsGravite(int Code, TDateTime& T1, TDateTime& T2, TDateTime& T3, TDateTime Norme) {
    static const std::array<TSeuils, 8> kSeuils = {{
        {1, Heures(4, 30), Heures(5), Heures(6)},
        {3, Heures(10), Heures(11), Heures(12)},
        {4, Heures(90), Heures(100), Heures(112, 30)},
        {6, Heures(9), Heures(8), Heures(7)},
        {7, Heures(11), Heures(10), Heures(8, 30)},
        {33, Heures(56), Heures(60), Heures(70)},
        {2, Heures(9), Heures(10), Heures(11)},
        {41, Heures(24), Heures(22), Heures(20)},
    }};
    // Zeros first, so a code absent from the table keeps them, and AppliqueToleranceGravite skips
    // it because T1 is 0.
    T1 = T2 = T3 = 0;
    // Exact comparisons of the norm for codes 2 and 41.
    if (Code == 2 && Norme > Heures(9, 30)) {
        // With the longer norm, 9 h 45 lies in no band; the table row would already put it in band
        // 1.
        T1 = Heures(10), T2 = Heures(11), T3 = Heures(12);
        return;
    }
    if (Code == 41 && Norme > Heures(36)) {
        T1 = Heures(45), T2 = Heures(42), T3 = Heures(36);
        return;
    }
    for (const TSeuils& s : kSeuils)
        if (s.Code == Code) {
            T1 = s.T1, T2 = s.T2, T3 = s.T3;
            return;
        }
}

TDateTime ArrondiMinute(int Sens, TDateTime Valeur) {
    int h, m, s, ms;
    DecodeTime(Valeur, h, m, s, ms);
    if (s == 0 && ms == 0) return Valeur;
    const TDateTime tronque = TronqueDate(0, Valeur);
    // An excess limit goes up, a shortfall limit down: 4 h 57 min 20 s becomes 4 h 58 with Sens 1
    // and 4 h 57 with Sens -1.
    return Sens > 0 ? tronque + Sens * kOneMinute : tronque;
}

void AppliqueToleranceGravite(TDateTime& T2, TDateTime& T3, int /*TolGrav1*/, TDateTime T1,
                              int TolA, int TolB, int Sens) {
    // The table's T2 and T3 are replaced by a share of T1, not scaled. With T1 = 4 h 30, TolA = 10
    // and Sens = 1, T2 is 4 h 30 * 110 / 100 = 4 h 57 instead of 5 h.
    if (TolA != 0 && T1 != 0) T2 = ArrondiMinute(Sens, T1 * (Sens * TolA + 100) / 100);
    if (TolB != 0 && T1 != 0) T3 = ArrondiMinute(Sens, T1 * (Sens * TolB + 100) / 100);
}

// The genres differ in the band that owns a value lying exactly on T2: band 1 in genres 1 and 2,
// band 2 in genres 3 and 4. With limits of 9, 8 and 7 h, a value of 8 h is band 1 in genre 2 and
// band 2 in genre 4. A value equal to T1 is in no band.
int ClasseGravite(int Genre, TDateTime V, TDateTime T1, TDateTime T2, TDateTime T3) {
    auto lt = [](TDateTime a, TDateTime b) { return CompareDateTime(a, b) < 0; };
    auto le = [](TDateTime a, TDateTime b) { return CompareDateTime(a, b) <= 0; };
    int band = 0;
    switch (Genre) {
        case 1:
            if (lt(T1, V) && le(V, T2)) band = 1;
            if (lt(T2, V) && le(V, T3)) band = 2;
            if (lt(T3, V)) band = 3;
            break;
        case 2:
            if (le(T2, V) && lt(V, T1)) band = 1;
            if (le(T3, V) && lt(V, T2)) band = 2;
            if (lt(V, T3)) band = 3;
            break;
        case 3:
            if (lt(T1, V) && lt(V, T2)) band = 1;
            if (le(T2, V) && le(V, T3)) band = 2;
            if (lt(T3, V)) band = 3;
            break;
        case 4:
            if (lt(T2, V) && lt(V, T1)) band = 1;
            if (le(T3, V) && le(V, T2)) band = 2;
            if (lt(V, T3)) band = 3;
            break;
        default:
            break;
    }
    return band;
}

namespace {

// Premier is a multiple of 3 plus 1, and the shifts of Decalage are multiples of 3, so the
// number's remainder by 3 gives the band back in GraviteCodeEU. A new row has to keep to this and
// to the maximum passed to NumeroBande.
struct TBandesCode {
    int Code;
    bool Exces;          // excess (GE) or shortfall (GS)
    const char* Lettre;  // letter of the EU code
    int Premier;         // number of band 1
};

constexpr std::array<TBandesCode, 7> kBandes = {{
    {1, true, "C", 1},
    {2, true, "B", 1},
    {4, true, "B", 10},
    {6, false, "D", 4},
    {7, false, "D", 1},
    {33, true, "B", 7},
    {41, false, "D", 13},
}};

// Number shift of the variants: code 2 above 9 h 30, code 6 of a crew or with Col2, code 41
// above 36 h.
int Decalage(int Code, bool Equipage, const std::string& Col2, TDateTime Norme) {
    if (Code == 2 && Norme > Heures(9, 30)) return 3;
    // Crew wins over Col2: a single driver gets D4 to D6 with an empty Col2 and D7 to D9
    // otherwise, a crew D10 to D12.
    if (Code == 6) return Equipage ? 6 : (Col2.empty() ? 0 : 3);
    if (Code == 41 && Norme > Heures(36)) return 3;
    return 0;
}

}  // namespace

std::string CodeInfractionEU(int Code, bool Equipage, const std::string& Col2, TDateTime Duree,
                             TDateTime Norme, int TolGrav1, int TolGrav2, int TolGrav3,
                             bool GestionTolgrav) {
    int ge = 1, gs = 2, sens = 1;
    if (GestionTolgrav) {
        ge = 3;
        gs = 4;
        if (Code == 6 || Code == 7 || Code == 41) sens = -1;
    }
    TDateTime t1, t2, t3;
    SeuilsGravite(Code, t1, t2, t3, Norme);
    AppliqueToleranceGravite(t2, t3, TolGrav1, t1, TolGrav2, TolGrav3, sens);
    if (Code == 3) return "ATN1";
    for (const TBandesCode& b : kBandes) {
        if (b.Code != Code) continue;
        const int band = ClasseGravite(b.Exces ? ge : gs, Duree, t1, t2, t3);
        if (band == 0) return "";
        // Code 2 lasting 11 h 30 against a norm of 10 h, without tolerances: band 2, so 1 + 2 - 1
        // + 3 = 5 and "B5".
        return b.Lettre +
               std::to_string(b.Premier + band - 1 + Decalage(Code, Equipage, Col2, Norme));
    }
    return "";
}

namespace {

struct TGravite {
    const char* Code;
    const char* Gravite;
};

// Letters E to L: explicit table.
constexpr std::array<TGravite, 50> kGravites = {{
    {"A1", "IG"},   {"E1", "ITG"}, {"F1", "ITG"},  {"G1", "ITG"},  {"G2", "ITG"},  {"G3", "IG"},
    {"G4", "IG"},   {"G5", "IM"},  {"G6", "ITG"},  {"G7", "ITG"},  {"G8", "ITG"},  {"G9", "ITG"},
    {"G10", "ITG"}, {"G11", "IM"}, {"G12", "ITG"}, {"G13", "IG"},  {"G14", "ITG"}, {"G15", "ITG"},
    {"G16", "IM"},  {"G17", "IM"}, {"G18", "ITG"}, {"G19", "ITG"}, {"G20", "ITG"}, {"G21", "IG"},
    {"G22", "ITG"}, {"H1", "ITG"}, {"H2", "ITG"},  {"H3", "IG"},   {"H4", "IM"},   {"H5", "IM"},
    {"H6", "IG"},   {"H7", "IM"},  {"H8", "IM"},   {"H9", "IM"},   {"I1", "ITG"},  {"I2", "ITG"},
    {"I3", "ITG"},  {"I4", "ITG"}, {"I5", "ITG"},  {"I6", "ITG"},  {"I7", "ITG"},  {"J1", "ITG"},
    {"J2", "ITG"},  {"J3", "ITG"}, {"K1", "ITG"},  {"K2", "IG"},   {"L1", "ITG"},  {"L2", "ITG"},
    {"L3", "IG"},   {"L4", "ITG"},
}};

// The number of "B12", "C3", "D18" ... when the text is that letter followed by 1..Max.
int NumeroBande(const std::string& code, char lettre, int max) {
    // One letter and one or two digits, so n stays below 100. "B13" and "B05" both give 0.
    if (code.size() < 2 || code.size() > 3 || code[0] != lettre) return 0;
    int n = 0;
    for (std::size_t i = 1; i < code.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(code[i]))) return 0;
        n = n * 10 + (code[i] - '0');
    }
    if (code[1] == '0') return 0;
    return n >= 1 && n <= max ? n : 0;
}

}  // namespace

std::string GraviteCodeEU(const std::string& CodeEU) {
    const std::string code = UpperAscii(CodeEU);
    const int n = std::max(
        {NumeroBande(code, 'B', 12), NumeroBande(code, 'C', 3), NumeroBande(code, 'D', 18)});
    // "B5" leaves 5 % 3 = 2, the second band, hence "IG"; a third band leaves 0.
    if (n > 0) return n % 3 == 1 ? "IM" : (n % 3 == 2 ? "IG" : "ITG");
    for (const TGravite& g : kGravites)
        if (code == g.Code) return g.Gravite;
    return "";
}

void PrioriteServiceJourNuit(TTableInfractions& Resultats, TDateTime Service12h30,
                             TDateTime SeuilNuit) {
    bool a28 = false, a20 = false;
    for (int i = 0; i < Resultats.Count(); ++i) {
        a28 = a28 || Resultats[i].InR_CodeInf == 28;
        a20 = a20 || Resultats[i].InR_CodeInf == 20;
    }
    if (!a28 || !a20) return;
    const int garde = Service12h30 >= SeuilNuit ? 28 : 20;
    const int retire = garde == 28 ? 20 : 28;
    struct TCopie {
        std::string CodeC, CodeG;
        int CodeInf;
        TDateTime DateDeb;
    };
    // The keys are copied first because Supprime changes the table while matches are looked up.
    std::vector<TCopie> travail;
    for (int i = 0; i < Resultats.Count(); ++i) {
        const TLigneInfraction& l = Resultats[i];
        if (l.InR_CodeInf == 28 || l.InR_CodeInf == 20)
            travail.push_back({l.InR_CodeC, l.InR_CodeG, l.InR_CodeInf, l.InR_DateDeb});
    }
    for (const TCopie& c : travail) {
        if (c.CodeInf != garde) continue;
        for (int i = 0; i < Resultats.Count(); ++i) {
            const TLigneInfraction& l = Resultats[i];
            if (l.InR_CodeC == c.CodeC && l.InR_CodeG == c.CodeG && l.InR_DateDeb == c.DateDeb &&
                l.InR_CodeInf == retire) {
                Resultats.Supprime(i);
                // Stop after one removal, as the loop index no longer fits the rows; each kept row
                // takes away at most one row of the other code.
                break;
            }
        }
    }
}

}  // namespace karvelon
