/*
 * Turns the items of a session into the texts of the key's file list. Each row combines a type
 * label, the holder and three dates in the column order of the headings.
 */
#include "acquisition/sources/gui/FatDownloadKey.h"

#include <map>

#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::acquisition {

std::string LibelleTypeSource(int type) {
    static const std::map<int, std::string> libelles = {
        {1, "Carte conducteur"}, {2, "Carte atelier"},      {3, "Carte controleur"},
        {4, "Carte entreprise"}, {5, "Carte constructeur"}, {101, "RUXFlash"},
        {102, "Cle VozavadoRuz"}, {103, "VAro"},            {104, "Archive conducteur"},
        {105, "Archive vehicule"}, {106, "RUXFlash (Carte)"},
    };
    const auto it = libelles.find(type);
    // Unlisted types, such as 0 or 107, get the placeholder instead of an error.
    return it == libelles.end() ? "???" : it->second;
}

std::string DateOuNA(TDateTime date) {
    if (date == 0) return "N/A";
    return FormatDateTimeZem("dd/mm/yyyy hh:nn", date, CurrentZemFormatSettings());
}

TLigneFichierCle EnteteFichiersCle() { return {"Sel", "Type", "Decharge le", "Du", "au"}; }

std::vector<TLigneFichierCle> LignesFichiersCle(const TSessionLecture1B& session) {
    std::vector<TLigneFichierCle> lignes;
    for (int i = 0; i < session.ItemCount(); ++i) {
        const TZem_File1Bfs& item = *session.Item(i);
        // Type 104 with holder "DUPONT JEAN" reads "Archive conducteur : DUPONT JEAN". The five
        // texts must stay in the order of EnteteFichiersCle.
        lignes.push_back({item.New ? "X" : "", LibelleTypeSource(item.Type) + " : " + item.Holder,
                          DateOuNA(item.DownloadDate), DateOuNA(item.PeriodBegin),
                          DateOuNA(item.PeriodEnd)});
    }
    return lignes;
}

}  // namespace karvelon::acquisition
