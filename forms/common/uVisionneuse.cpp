/*
 * Opens a tachograph file in the external viewer. AfficheFichierSource has the file prepared in a
 * folder, then acts on its state: a failure is reported, a ready file goes to DemarreVisionneuse,
 * which looks for the program and starts it detached, and another state ends in silence.
 */
#include "forms/common/uVisionneuse.h"

#include <optional>
#include <system_error>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "model/persistence/uDataModulePersistance.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uProcessus.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

void MessageErreur(const char* libelle, const std::string& complement) {
    ZemMessageDlg(ToQString(GetTextesFormes().Texte(libelle) + " : " + complement), TMsgDlgType::mtError,
                  TMsgDlgButtons{mbOK});
}

}  // namespace

bool DemarreVisionneuse(const fs::path& fichier) {
    const IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    // With no main window there is no folder to search, which is handled as a missing program.
    const std::optional<fs::path> programme =
        fenetre != nullptr ? ProgrammeDuRepertoire(fenetre->RepertoireExecutable(), kVisionneuse) : std::nullopt;
    if (programme) {
        platform::ProcessStart start;
        start.program = *programme;
        std::error_code erreur;
        // An absolute path holds whatever folder the viewer runs in; if it can't be worked out,
        // the path goes as given.
        const fs::path absolu = fs::absolute(fichier, erreur);
        start.arguments = {(erreur ? fichier : absolu).string()};
        if (DemarreDetache(start))
            return true;
    }
    // Reached when the program is not found and when its start fails; the box names the viewer,
    // not the file.
    MessageErreur("LabelSFichierManquant", kVisionneuse);
    return false;
}

void AfficheFichierSource(const TLecture& lecture, const TControle& controle, const TNomFichierSecours& nomSecours) {
    const TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    const fs::path archive = module != nullptr ? fs::path(module->GetControleZIPFileName()) : fs::path();
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    const TFichierSource fichier =
        PrepareFichierSource(lecture, controle, RepertoireFichiersSource(), archive, nomSecours, [fenetre](const fs::path& chemin) {
            if (fenetre != nullptr)
                fenetre->AjouteFichierVisionneuse(chemin.string());
        });
    if (fichier.Etat == TEtatFichierSource::Echec)
        MessageErreur("LabelSImpossibleEnregistrerFichier", fichier.Chemin.string());
    else if (fichier.Etat == TEtatFichierSource::Pret)
        DemarreVisionneuse(fichier.Chemin);
}

}  // namespace karvelon
