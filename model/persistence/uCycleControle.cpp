/*
 * Takes one control file from the selection of its index entry to its closing. The module holds a
 * single current control, so FermeControle must run before the next OuvreControle. Closing reads
 * names and ZIP mode from the control first, because its space is deactivated before the archive
 * is written and the files are renamed.
 */
#include "model/persistence/uCycleControle.h"

#include <filesystem>

#include "tacho/model/zemUtils.h"

namespace karvelon {

TControle& OuvreControle(TDataModulePersistance& module, TControleRef& entree, const std::string& nomEnAttente,
                         const TCreationControle& cree) {
    if (entree.GetFileName().empty())
        entree.SetFileName(!nomEnAttente.empty() ? nomEnAttente : GetTempXMLFileName(module.RepertoireControle().string()));
    module.SetControleFile(entree.GetFileName());
    module.Controle().Activate();
    TControle* controle = module.GetControleOuvert();
    if (controle == nullptr) controle = cree ? &cree() : &module.Controle().Create<TControle>();
    if (controle->GetModeZIP()) module.LoadControleEntreprise();
    return *controle;
}

std::string NomFinalControle(const TDataModulePersistance& module, const TControle& controle) {
    const IEtatApplication& etat = module.Etat();
    std::string nom = etat.CP_PaysSet() ? controle.GetCalc_NomFichierControleSET() : controle.GetCalc_NomFichierControle();
    // The last four characters are taken as the extension, so ".XML" alone has no stem and counts
    // as no name.
    return nom.size() > 4 && !etat.CP_NePasRenommerFichierControle() ? nom : std::string();
}

void FermeControle(TDataModulePersistance& module, TControleRef& entree) {
    const TControle* controle = module.GetControleOuvert();
    if (controle == nullptr) return;
    const std::string nom = NomFinalControle(module, *controle);
    const bool modeZIP = controle->GetModeZIP();
    const std::string oldBase = module.GetControleBaseFileName();
    const bool renommable = !nom.empty();
    const std::string newBase =
        renommable ? (std::filesystem::path(oldBase).parent_path() / nom.substr(0, nom.size() - 4)).string() : "";

    module.SaveControle();
    module.Controle().Deactivate();
    if (modeZIP && module.ControleEntreprise() != nullptr) module.SaveControleEntreprise(oldBase + ".ZIP");
    // When the rename is refused, for instance because the new name is taken, the entry keeps the
    // old name, which the files still have.
    if (renommable && module.RenameControleFiles(oldBase, newBase)) entree.SetFileName(nom);
}

}  // namespace karvelon
