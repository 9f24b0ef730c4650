/*
 * Keeps activities sorted and unique by start through binary search on insertion, while findings
 * are appended freely and put in key order only by TrieParCle.
 */
#include "engine/eu/uZemTablesInfraction.h"

#include <algorithm>
#include <tuple>

namespace karvelon {

bool TTableActivites::Ajoute(const TLigneActivite& Ligne) {
    const auto it = std::lower_bound(
        lignes_.begin(), lignes_.end(), Ligne.DHDebut,
        [](const TLigneActivite& l, TDateTime debut) { return l.DHDebut < debut; });
    // The starts must match exactly; the row already there is kept.
    if (it != lignes_.end() && it->DHDebut == Ligne.DHDebut) return false;
    lignes_.insert(it, Ligne);
    return true;
}

int TTableActivites::Cherche(TDateTime Date) const {
    const auto it =
        std::lower_bound(lignes_.begin(), lignes_.end(), Date,
                         [](const TLigneActivite& l, TDateTime d) { return l.DHDebut < d; });
    return static_cast<int>(it - lignes_.begin());
}

TLigneInfractionEU& TTableInfractions::Ajoute(TLigneInfractionEU Ligne) {
    lignes_.push_back(std::move(Ligne));
    // The reference holds only until the table next changes, as the vector may move its rows.
    return lignes_.back();
}

void TTableInfractions::Supprime(int index) {
    // The index must be below Count(); later rows move down by one.
    lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TTableInfractions::TrieParCle() {
    auto cle = [](const TLigneInfractionEU& l) {
        return std::tie(l.InR_CodeR, l.InR_CodeC, l.InR_CodeG, l.InR_CodeInf, l.InR_DateDeb,
                        l.InR_CodeLigne);
    };
    // Rows with equal keys keep their order of insertion.
    std::stable_sort(
        lignes_.begin(), lignes_.end(),
        [&](const TLigneInfractionEU& a, const TLigneInfractionEU& b) { return cle(a) < cle(b); });
}

}  // namespace karvelon
