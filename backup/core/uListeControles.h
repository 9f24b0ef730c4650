#pragma once
// The stored controls of a control folder read into the tree of years and months, and the control
// folder named in the main program's reference-model file.
#include <filesystem>
#include <string>
#include <vector>

#include "backup/core/uElementsControle.h"

namespace karvelon {

// Adds one leaf per control of the file (several for several controls, none without one) under
// its year and month, found or added. A file cut short is read up to its last complete control.
// The file adds nothing when one of its controls has no date or a bad one (EConvertError), or
// when it can't be read (EFOpenError).
void AddControlesFichier(const std::filesystem::path& fichier, TElementList& annees);

struct TListeControles {
    TElementList Annees;
    // The files left out, each as "name : reason".
    std::vector<std::string> Ignores;
};

// Every control file of the folder ("*.xml" in any case, by name): a file that can't be read or
// whose control date is bad is left out and named, the others are listed. Not sorted.
TListeControles ListeControlesRepertoire(const std::filesystem::path& dossier);
// The years, the months of each and the leaves of each month sorted.
void TrieArbre(TElementList& annees);
// The message naming the files left out; empty when none.
std::string MessageFichiersIgnores(const std::vector<std::string>& ignores);

// The control folder of the reference-model file ("cheminFichierControle"), absolute: a value that
// begins with "/" or "\\" or has ":\" at its second position is kept, any other (missing or
// empty too, or an unreadable file) follows the working folder.
std::string GetCheminFichierControle(const std::filesystem::path& fichierReference);

// The main program's reference-model file: in the working folder, the program's base name with
// its (last) "BACKUP" taken out, in any case, + ".XML"; the name on disk when one matches in any
// case.
std::filesystem::path NomFichierReferenceSauvegarde();

}  // namespace karvelon
