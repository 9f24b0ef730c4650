#pragma once
// The copy of the ticked control files, each with its archive, to a destination folder: a target
// that exists already is overwritten, renamed or skipped as the user answers.
#include <filesystem>
#include <string>
#include <vector>

namespace karvelon {

struct TReponseFichierExiste {
    enum TAction { Ecraser, Renommer, Annuler };
    TAction Action = Annuler;
    std::string NouveauNom;  // Renommer: the new name, in the same folder (a name that is not a file's skips the file)
};

// The question asked when a target exists already.
class IDialogueFichierExiste {
public:
    virtual ~IDialogueFichierExiste();
    virtual TReponseFichierExiste Demande(const std::string& nom) = 0;
};

// Whether the name is one file's in a folder: not empty, not "." or "..", without "/", "\" or a
// control character.
bool EstNomFichierSimple(const std::string& nom);
// Why the new name of a file is refused (trimmed empty, not a plain file name, or the original
// name in any case); empty when it is accepted.
std::string VerifieNouveauNom(const std::string& nom, const std::string& origine);
// The text without its leading and trailing blanks.
std::string SansBlancs(const std::string& texte);

// Copies source onto cible, replacing it, through a temporary file beside cible renamed once whole:
// a failed copy leaves cible as it was. False when it failed, or when cible is source itself.
bool CopieFichier(const std::filesystem::path& source, const std::filesystem::path& cible);

struct TResultatCopie {
    int Copies = 0;
    std::vector<std::filesystem::path> Sources;  // the files copied, in order
};

// For each control file name (a name ticked twice is copied once): the file, then its archive
// (the name without its last four characters + ".ZIP", found in any case) when there is one, from
// the control folder into the destination folder, which is not created. With purge, each source
// copied is deleted at once; a copy that fails is not counted and its source stays.
TResultatCopie CopieControlesCoches(const std::vector<std::string>& noms, const std::filesystem::path& dossierControle,
                                    const std::filesystem::path& destination, IDialogueFichierExiste& dialogue,
                                    bool purge);

// Deletes the files; failures are ignored.
void PurgeFichiers(const std::vector<std::filesystem::path>& fichiers);

}  // namespace karvelon
