/*
 * Turns an activity into a row of short text columns, and keeps the rows and the findings in the
 * order their readers expect. De builds a row, Ajoute puts it at its place by start, and
 * PremiereDepuis searches that same order. Findings are gathered as they come and sorted only when
 * read.
 */
#include "engine/swiss/uZemTablesSuisse.h"

#include <algorithm>
#include <tuple>

namespace karvelon {

namespace {

// "A" + the crew digit of a cut code ("J1" -> "A1"), "-" for "X".
std::string MarqueCoupure(const std::string& decoupage) {
    if (decoupage.empty() || decoupage[0] == 'X') return "-";
    // Whatever the letter, the second character is taken: "H2" gives "A2", and a lone "J" gives
    // just "A", since substr at the very end yields an empty text.
    return "A" + decoupage.substr(1, 1);
}

int BorneKms(int km) {
    // The column is a small integer.
    return std::clamp(km, -32768, 32767);
}

}  // namespace

TLigneActiviteSuisse TLigneActiviteSuisse::De(const TDonneesActivite& a) {
    TLigneActiviteSuisse l;
    l.DHDebut = a.DHDebut;
    l.DHFin = a.DHFin;
    l.CodeEquipier = a.Equipier.substr(0, 6);
    l.Activite = ActiviteToChar(a.Activite);
    l.ActiviteOrigine = ActiviteToChar(a.ActiviteOrigine);
    l.Kms = BorneKms(a.Km);
    l.SI4 = std::to_string(a.LieuRepos).substr(0, 2);
    l.ReposI = MarqueCoupure(a.Decoupage);
    l.ReposJ = l.ReposI;
    // Only an H cut fills this column: "H2" puts "A2" in all three, "J1" leaves "-" here.
    l.ReposH = !a.Decoupage.empty() && a.Decoupage[0] == 'H' ? l.ReposI : "-";
    l.Regulier = a.Regulier.substr(0, 1);
    return l;
}

bool TTableActivitesSuisse::Ajoute(const TLigneActiviteSuisse& ligne) {
    // The binary search needs lignes_ sorted by DHDebut; inserting at the place found keeps it so.
    const auto it =
        std::lower_bound(lignes_.begin(), lignes_.end(), ligne.DHDebut,
                         [](const TLigneActiviteSuisse& l, TDateTime d) { return l.DHDebut < d; });
    // The first row with a given start wins; the table stays as it was.
    if (it != lignes_.end() && it->DHDebut == ligne.DHDebut) return false;
    lignes_.insert(it, ligne);
    return true;
}

int TTableActivitesSuisse::PremiereDepuis(TDateTime Date) const {
    const auto it =
        std::lower_bound(lignes_.begin(), lignes_.end(), Date,
                         [](const TLigneActiviteSuisse& l, TDateTime d) { return l.DHDebut < d; });
    return static_cast<int>(it - lignes_.begin());
}

std::vector<TLigneInfractionSuisse> TTableInfractionsSuisse::LignesTriees() const {
    std::vector<TLigneInfractionSuisse> lignes = lignes_;
    // Sorts a copy, so lignes_ keeps its arrival order; rows equal in all four keys stay in that
    // order too.
    std::stable_sort(lignes.begin(), lignes.end(), [](const auto& a, const auto& b) {
        return std::tie(a.CodeR, a.CodeInf, a.DateDeb, a.CodeLigne) <
               std::tie(b.CodeR, b.CodeInf, b.DateDeb, b.CodeLigne);
    });
    return lignes;
}

}  // namespace karvelon
