#pragma once
// The company-control preparation without widgets: what the two trees show of a node, the
// support folders the control's sources give, the analysis, the ticks, the commands on the
// periods of the other party and the import of the ticked files into the control.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/company-control/uArbreEntreprise.h"

namespace karvelon {

class TConducteur;
class TControle;
class TControleEntreprise;
class TDataControleEntreprise;
class TDataModulePersistance;
class TID1B;
class TImportControle;
class TVehicule;
class TzemAnalyse;
class TzemSource1bFile;

// ---- what a node shows ----

// Column "Conducteur"/"Véhicule"; texte is the node's text, for a text node.
std::string TexteNoeud(const TTreeObject& objet, const TTreeText* texte);
// Columns "Début" and "Fin": a file's or a period's bounds in the installed format; empty for a
// partly covered period of the other party and for the other nodes.
std::string TexteDebut(const TTreeObject& objet);
std::string TexteFin(const TTreeObject& objet);
// The state image: 0 not checked, 1 to check, 2 partly covered, 3 all right.
int ImageNoeud(const TTreeObject& objet, const TTreeText* texte);
// Controlable nodes only: the identity text and the identity's own display text, on two lines
// when they differ.
std::string IndiceNoeud(const TTreeObject& objet);

// ---- sources ----

// The folder a source names, with exactly one trailing "/" ("\" counts as a separator too).
std::string RepertoireSupport(const std::string& repertoire);
// A support folder for each source that has none yet (same folder and same sub-folder choice).
void AjouteSupports(TDataControleEntreprise& donnees, const TControle& controle);
// The SET profile's source: the control's disc folder under the working folder, recursive;
// written into the first source, or added when there is none.
void SourceOption7(TControle& controle, const std::filesystem::path& travail);

// ---- the page's runs ----

struct TEnvironnementPreparation {
    bool PaysSet = false;                  // CP_PaysSet
    bool EtatLectureImagesDisque = false;  // CP_EtatLectureImagesDisque
    std::filesystem::path Travail;         // the working folder
    std::filesystem::path Executable;      // the executable's folder (old disc folders)
    TzemAnalyse* Analyseur = nullptr;      // not owned
    TzemSource1bFile* Source = nullptr;
    std::function<void(const std::string& texte)> Progression;
    std::function<void(int position, int maximum)> Avancement;  // the import's progress bar
    std::function<std::string(const std::string& cle)> Traduit;
};

class TPreparationEntreprise {
public:
    // The module, the trees and the import outlive this object.
    TPreparationEntreprise(TDataModulePersistance& module, ITreeSink& conducteurs, ITreeSink& vehicules,
                           TEnvironnementPreparation environnement);

    TControleEntreprise* Espace() const;
    TDataControleEntreprise* Donnees() const;
    const TEnvironnementPreparation& Environnement() const { return env_; }

    // "&Analyse" on the control: false without a company-control space. Raises what the reading
    // of the files raises.
    bool Analyse(TControle& controle);
    // Both trees emptied, then filled from the data object (nothing without one).
    void RemplitArbres();
    void VideArbres();
    // The node of the tree was ticked or unticked; false when the tick was refused (the node
    // then shows the object's state again).
    bool Coche(ITreeSink& arbre, ITreeSink::TNode noeud, bool coche);
    // The period's other party: its controlable's top-level nodes in the other tree; none when
    // it is not among the controlables.
    std::vector<ITreeSink::TNode> AutrePartie(const ITreeSink& arbre, ITreeSink::TNode noeud) const;
    ITreeSink& AutreArbre(const ITreeSink& arbre) const;

    // "&Importation" into the control: false without a company-control space.
    bool Importe(TControle& controle, TImportControle& import);

private:
    void Branche();
    void ImporteControlable(TControle& controle, TImportControle& import, class TControlableEntreprise& controlable);
    bool ArchiveContient(const std::string& fichier) const;

    TDataModulePersistance& module_;
    ITreeSink& conducteurs_;
    ITreeSink& vehicules_;
    TEnvironnementPreparation env_;
};

// The driver or vehicle of the control the identity names: by IdOption7 when it has one, else
// (or when none has it yet) by card number or registration; nullptr.
TConducteur* TrouveConducteur(const TControle& controle, const TID1B& identite);
TVehicule* TrouveVehicule(const TControle& controle, const TID1B& identite);

}  // namespace karvelon
