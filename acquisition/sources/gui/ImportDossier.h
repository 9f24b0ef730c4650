#pragma once
// The folder import apart from its form: every entry of a folder that the reading analysis
// accepts becomes a decoded reading with its row texts; the chosen ones go to the main window's
// import as file sources.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/sources/gui/ImportLectures.h"
#include "tacho/model/zemLecture.h"

namespace karvelon::acquisition {

struct TFichierImporte {
    std::filesystem::path Chemin;
    std::unique_ptr<TzemLecture> Lecture;
};

class TImportDossier {
public:
    static constexpr std::size_t kTailleMaxFichier = 16 * 1024 * 1024;

    // Analyses every entry of the folder (sub-folders included, which fail), in name order,
    // and appends the accepted ones; the number appended.
    int AjouteDossier(const std::filesystem::path& dossier);
    const std::vector<TFichierImporte>& Fichiers() const { return fichiers_; }
    // "Fichier", "Chauff./Immat.", "Debut donnees", "Fin donnees",
    // "Signature valide?/Periode valide?".
    static std::vector<std::string> Entetes();
    // The five texts of the reading's row.
    std::vector<std::string> Ligne(std::size_t index) const;
    // Hands the file of each reading to the import: "CF" for a card, "TF" for a vehicle unit.
    // A file that can no longer be read is passed over; the number handed.
    int Importe(const std::vector<std::size_t>& indexes, IImportLectures& import) const;

private:
    std::unique_ptr<TzemLecture> Analyse(const std::filesystem::path& chemin) const;

    std::vector<TFichierImporte> fichiers_;
};

}  // namespace karvelon::acquisition
