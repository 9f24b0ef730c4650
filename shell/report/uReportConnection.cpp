/*
 * Serves rows of texts held in memory through a single cursor, a row index that the field reads
 * consult. A field name is turned into a column number, which picks the text in the current row,
 * so the texts of a row must follow the order of the fields.
 */
#include "shell/report/uReportConnection.h"

namespace karvelon {

TConnexionLignes::TConnexionLignes(std::vector<TChampConnexion> champs, std::vector<TLigne> lignes)
    : champs_(std::move(champs)), lignes_(std::move(lignes)) {}

TConnexionLignes TConnexionLignes::Textes(const std::vector<std::string>& noms, std::vector<TLigne> lignes) {
    std::vector<TChampConnexion> champs;
    for (const std::string& nom : noms)
        champs.push_back(TChampConnexion{nom});
    return TConnexionLignes(std::move(champs), std::move(lignes));
}

void TConnexionLignes::Next() {
    // Stops at the row count, so a further call leaves Eof true.
    if (!Eof())
        ++courante_;
}

int TConnexionLignes::Position(const std::string& field) const {
    for (std::size_t i = 0; i < champs_.size(); ++i)
        if (champs_[i].Nom == field)
            return static_cast<int>(i);
    return -1;
}

std::string TConnexionLignes::DisplayText(const std::string& field) const {
    const int index = Position(field);
    if (index < 0 || Eof())
        return {};
    const TLigne& ligne = lignes_[courante_];
    // A row may be shorter than the field list: with 3 fields and 2 texts, the third reads as
    // empty.
    return index < static_cast<int>(ligne.size()) ? ligne[index] : std::string();
}

std::vector<std::uint8_t> TConnexionLignes::ImageBytes(const std::string& field) const {
    const std::string texte = DisplayText(field);
    return {texte.begin(), texte.end()};
}

void AjouteIndexASCDSC(TConnexionLignes& connexion) {
    for (const TChampConnexion& champ : connexion.Fields()) {
        connexion.AjouteIndex(champ.Nom + "ASC");
        connexion.AjouteIndex(champ.Nom + "DSC");
    }
}

}  // namespace karvelon
