#pragma once
// The logic of the burning dialog ("Module de gravure"), without widgets: it writes the whole
// content of one folder onto a CD or DVD as a new session with a dated volume label, lets the user
// choose the drive and the speed and erase a rewritable disc. The dialog shows its state and
// forwards its clicks and timers; questions and messages go through a small interface.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/burning/uGraveur.h"
#include "forms/burning/uTextesGravure.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class IDialoguesGravure {
public:
    virtual ~IDialoguesGravure();
    virtual void Message(const std::string& texte) = 0;
    // A Yes/No question; true on Yes.
    virtual bool Question(const std::string& texte) = 0;
    virtual void Bip() = 0;
};

// One entry of the speed list: its text and the speed it sets (0: the drive's maximum).
struct TEntreeVitesse {
    std::string Texte;
    int Kbs = 0;
};

class TModuleGravure {
public:
    // None of them owned; they outlive the logic.
    TModuleGravure(IBurner& graveur, const ITextesGravure& textes, IDialoguesGravure& dialogues);

    // ---- set by the caller ----
    std::filesystem::path DossierAGraver;
    // The program's debug mode, asked at each change of drive (empty: never; no capability listing).
    std::function<bool()> ModeMiseAuPoint;
    // The current local date (empty: the global clock).
    std::function<TDateTime()> Horloge;

    // ---- told to the view ----
    std::function<void()> Change;       // the state changed: show it again
    std::function<void()> PeintStatut;  // the status must be painted now
    std::function<void()> Ferme;        // closes the dialog with the cancel result

    // ---- the view's events ----
    void Affiche();
    void ChangeLecteur(int index);
    // Built at showing and each time the list is dropped down.
    void ConstruitVitesses();
    void SelectionneVitesse(int index) { vitesseCourante_ = index; }
    void ClicEffacer();
    void ClicGraver();
    // The progress timer, with whether the dialog and its bar are shown and the dialog focused.
    void Minuterie(bool visibleEtActif);
    // The end watch of a running erase or write (every 500 ms while busy).
    void Sonde();
    bool PeutFermer() const { return !occupe_; }

    // ---- state ----
    bool Occupe() const { return occupe_; }
    bool PanneauHautActif() const { return panneauHaut_; }
    bool BoutonsActifs() const { return boutons_; }
    bool CombosActifs() const { return combos_; }
    bool MinuterieActive() const { return minuterie_; }
    const std::string& Statut() const { return statut_; }
    std::int64_t ProgressionMax() const { return progressionMax_; }
    std::int64_t Progression() const { return progression_; }
    const std::vector<std::string>& Lecteurs() const { return lecteurs_; }
    int LecteurCourant() const { return lecteurCourant_; }
    const std::vector<TEntreeVitesse>& Vitesses() const { return vitesses_; }
    int VitesseCourante() const { return vitesseCourante_; }
    const std::string& NomVolume() const { return nomVolume_; }
    // Whether the last write ended without error (the dialog always closes with cancel).
    bool DerniereGravureReussie() const { return derniereGravureReussie_; }

private:
    enum class TOperation { Aucune, Effacement, Gravure };

    void Signale();
    void SetStatut(const std::string& statut);
    void AppliqueVitesse();
    void Occupe(TOperation operation);
    void FinEffacement(const TAvancementGravure& fin);
    void FinGravure(const TAvancementGravure& fin);
    void MetAJourProgression();
    std::string EnMegaOctets(std::int64_t blocs) const;

    IBurner& graveur_;
    const ITextesGravure& textes_;
    IDialoguesGravure& dialogues_;

    bool occupe_ = false;
    TOperation operation_ = TOperation::Aucune;
    bool panneauHaut_ = true;
    bool boutons_ = false;
    bool combos_ = true;
    bool minuterie_ = false;
    std::string statut_;
    std::int64_t progressionMax_ = 100;
    std::int64_t progression_ = 0;
    std::vector<std::string> lecteurs_;
    int lecteurCourant_ = -1;
    std::vector<TEntreeVitesse> vitesses_;
    int vitesseCourante_ = -1;
    std::string nomVolume_;
    TAvancementGravure avancement_;
    bool derniereGravureReussie_ = false;
};

}  // namespace karvelon
