#pragma once
// A working folder as the main program leaves it: its reference-model file and control files
// written through the persistence, and hand-made files for the damaged cases.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemDates.h"

namespace karvelon::test_sauvegarde {

class TTravailSauvegarde {
public:
    // cheminControle: the workstation's control folder; empty: the default one.
    explicit TTravailSauvegarde(const std::string& cheminControle = {}, const std::string& nomBase = "Karvelon") {
        SetRepertoireTravail(temp.Path() + "travail/");
        TPersistanceConfig config;
        config.NomBaseExecutable = nomBase;
        module = std::make_unique<TDataModulePersistance>(config);
        module->DataModuleCreate();
        if (!cheminControle.empty())
            GetPoste(module->Reference()).SetCheminFichierControle(cheminControle);
        module->SaveReference();
        dossier = module->RepertoireControle();
        std::filesystem::create_directories(dossier);
    }

    std::string Travail() const { return temp.Path() + "travail/"; }
    std::filesystem::path FichierReference() const { return module->NomFichierReference(); }

    // A control file holding one control per date, written through the persistence; its archive
    // beside it when asked.
    std::filesystem::path Ecrit(const std::string& fichier, const std::vector<TDateTime>& dates, bool archive = false) {
        module->SetControleFile(fichier);
        TModelSpace& space = module->Controle();
        space.Activate();
        for (TDateTime date : dates)
            space.Create<TControle>().SetControleDate(date);
        module->SaveControle();
        space.Deactivate();
        if (archive)
            EcritMain(fichier.substr(0, fichier.size() - 4) + ".ZIP", "PK archive de " + fichier);
        return dossier / fichier;
    }
    std::filesystem::path Ecrit(const std::string& fichier, TDateTime date, bool archive = false) {
        return Ecrit(fichier, std::vector<TDateTime>{date}, archive);
    }

    std::filesystem::path EcritMain(const std::string& fichier, const std::string& texte) {
        const std::filesystem::path path = dossier / fichier;
        std::ofstream(path, std::ios::binary) << texte;
        return path;
    }

    karvelon::testing::TempFolder temp;
    std::unique_ptr<TDataModulePersistance> module;
    std::filesystem::path dossier;

private:
    DateSettingsGuard dates_;
};

// The names of the folder's entries, sorted (none when it is missing).
inline std::vector<std::string> Noms(const std::filesystem::path& dossier) {
    std::vector<std::string> noms;
    std::error_code erreur;
    for (const auto& entree : std::filesystem::directory_iterator(dossier, erreur))
        noms.push_back(entree.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

inline std::string Lit(const std::filesystem::path& fichier) {
    std::ifstream entree(fichier, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(entree), {});
}

}  // namespace karvelon::test_sauvegarde
