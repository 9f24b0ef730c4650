#pragma once
// qxdiag7, the scanner test and diagnostic program: start-up (switches, parameter set, link,
// timing, message file, modules), the main menu and its reading tests, result list and help.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "scanner-console/common/CardLinkPorts.h"
#include "scanner-console/common/Console.h"
#include "scanner-console/common/Fenetres.h"
#include "scanner-console/common/Horloge.h"
#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/diag/Commandes.h"
#include "scanner-console/diag/JeuParametres.h"
#include "scanner-console/diag/LiaisonDiag.h"
#include "scanner-console/diag/Messages.h"
#include "scanner-console/diag/Modules.h"
#include "scanner-console/diag/TestsMateriel.h"

namespace karvelon::diag {

// What the program runs on.
struct TContexte {
    console::IConsole& Console;
    console::IHorloge& Horloge;
    console::CardLinkPorts& Ports;
    std::string CheminProgramme;
    std::filesystem::path Dossier;  // the current folder (empty: the process's)
};

// How a started module ended: the start error (0 when it started) and its exit code.
struct TExecution {
    int CodeDos = 0;
    int Sortie = 0;
};

// The start error shown when a module can't be started: the file is not there.
inline constexpr int kFichierIntrouvable = 2;
inline constexpr const char* kDateGraphique = "01/01/1995";

class TQxDiag {
public:
    explicit TQxDiag(const TContexte& contexte);
    ~TQxDiag();
    TQxDiag(const TQxDiag&) = delete;
    TQxDiag& operator=(const TQxDiag&) = delete;

    // Start-up, the menu until 0, the link closed; always 0.
    int Execute(const std::vector<console::TItem>& items);

    // Start-up alone.
    void Demarre(const std::vector<console::TItem>& items);
    // Shows the menu and runs one choice; false once 0 was chosen (the link is then closed).
    bool Menu();

    const TOptions& Options() const { return options_; }
    TJeuxParametres& Jeux() { return jeux_; }
    const TMessages& Messages() const { return messages_; }
    TLiaisonDiag& Liaison() { return liaison_; }
    const TTemporisation& Temps() const { return temps_; }
    const TModule& ModuleLecture() const { return lecture_; }
    const TModule& ModuleSemi() const { return semi_; }
    const TModule& ModuleGraphique() const { return graphique_; }

private:
    void DessineMenu();
    void MenuChoisi(int ligne, const std::string& texte);
    void Choix(int choix);
    void OuvreLiaison();
    void CarteOuBibliotheque();
    void Modules();
    void AvertissementAge(const TModule& module);
    void Aide();
    void TestLecture(bool automatique);
    void Graphique();
    TExecution Lance(const TModule& module, const std::string& commande);
    void MontreErreur(int texte, int code);
    std::int64_t M() const;

    TContexte contexte_;
    console::TFenetres fenetres_;
    TMessages messages_;
    TJeuxParametres jeux_;
    TTemporisation temps_;
    TLiaisonDiag liaison_;
    TBancTests banc_;
    TOptions options_;
    TModule lecture_;
    TModule semi_;
    TModule graphique_;
};

}  // namespace karvelon::diag
