#pragma once
// The backup window's logic, without widgets: the tree of stored controls with the control named
// on the command line ticked, the destination (a folder or a CD), the purge of the local files,
// what is enabled, the window's settings, and the backup itself. Messages, the file-exists
// question and the burning dialog go through what the window installs.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backup/core/uCopieControles.h"
#include "backup/core/uElementsControle.h"

namespace karvelon {

enum class TDestination { Repertoire = 0, CD = 1 };

class IMessagesSauvegarde {
public:
    virtual ~IMessagesSauvegarde();
    virtual void Message(const std::string& texte) = 0;
};

// The settings key of the window (user scope).
inline constexpr const char* kCleSauvegarde = "Software\\ZEM\\Backup";

struct TOptionsSauvegarde {
    // The command line after the program's name: exactly one argument names a control file.
    std::vector<std::string> Arguments;
    // None: the folder the main program's reference-model file names.
    std::optional<std::string> DossierControle;
    IMessagesSauvegarde* Messages = nullptr;         // not owned; required
    IDialogueFichierExiste* FichierExiste = nullptr;  // not owned; required
    // Burns the whole content of the folder; true when its last write ended without error.
    std::function<bool(const std::filesystem::path& racine)> Grave;
    // Makes the staging root and its dated folder (empty texts when a name is taken); none:
    // CreeRepertoireTempDate.
    std::function<void(std::string& racine, std::string& date)> PrepareDossierGravure;
};

class TSauvegardeLogic {
public:
    // Lists the control folder and reads the window's settings.
    explicit TSauvegardeLogic(TOptionsSauvegarde options);

    bool AvecArgument() const { return avecArgument_; }
    const std::string& Argument() const { return argument_; }  // upper-cased
    const std::string& DossierControle() const { return dossierControle_; }
    const TElementList& Annees() const { return annees_; }
    // The leaf named on the command line, ticked; none when no leaf bears that name.
    const TElementControle* ControleArgument() const { return controleArgument_; }
    // A group's text followed by " (" + its number of controls + ")"; a leaf's name.
    static std::string TexteNoeud(const TElement& element);
    // Once the window is up: the files left out of the tree, named in one message.
    void Affiche();

    // ---- the window's fields ----
    TDestination Destination = TDestination::Repertoire;
    std::string Repertoire;
    bool Purge = false;

    bool ParcourirActif() const { return Destination == TDestination::Repertoire; }
    bool ExecutionActive() const { return Destination == TDestination::CD || !Repertoire.empty(); }
    // The tree and the purge box: not when started for one control.
    bool ArbreActif() const { return !avecArgument_; }

    // Written at close; a store that can't be written is left as it was.
    void EcritReglages() const;
    // "&Exécution de la sauvegarde".
    void Execute();

private:
    void LitReglages();
    std::vector<std::string> NomsCoches() const;
    void ExecuteRepertoire(const std::vector<std::string>& noms, bool purge);
    void ExecuteCD(const std::vector<std::string>& noms, bool purge);

    TOptionsSauvegarde options_;
    bool avecArgument_ = false;
    std::string argument_;
    std::string dossierControle_;
    TElementList annees_;
    std::vector<std::string> ignores_;
    TElementControle* controleArgument_ = nullptr;
};

}  // namespace karvelon
