#pragma once
// Lines of a day typed activity by activity: their times, day offsets, checks, and the reading
// events they are loaded from and saved to. No widgets.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/entry/zemActiviteTypes.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace karvelon {

class TEventActivite;
class TEventList;
class TzemLecture;

enum class TChampLigne { Debut, Fin, Duree };

// One typed activity.
class TzemLigneSaisie {
public:
    const std::string& Texte(TChampLigne champ) const;
    bool EstValide(TChampLigne champ) const;
    TDateTime Heure(TChampLigne champ) const;  // the field's time of day
    TDateTime GetDebut() const;                // with the day offset
    TDateTime GetFin() const;
    TDateTime GetDuree() const { return Heure(TChampLigne::Duree); }
    bool EstTypeValide() const;
    bool EstVide() const;
    bool EstComplete() const;
    bool PasseMinuit() const;
    bool FinitAMinuit() const;            // ends at "24:00": the next line starts the next day
    std::string DebutSuivant() const;     // the start its end gives the next line

    TActiviteType Type = atInconnu;
    std::string Kms = "0";
    bool Equipage = false;
    bool Selectionnee = false;
    int JourDebut = 0;
    int JourFin = 0;
    TContexteVehicule Contexte;
    TEventActivite* Evenement = nullptr;  // written from this line (owned by the reading)

private:
    friend class TzemSaisieModel;
    // Sets a field and keeps the other two consistent.
    void Change(TChampLigne champ, const std::string& texte);
    void Ecrit(TChampLigne champ, TDateTime valeur);

    std::string textes_[3] = {"  :  ", "  :  ", "  :  "};
    std::string finMemorisee_;
};

class TzemSaisieModel {
public:
    int GetCount() const { return static_cast<int>(lignes_.size()); }
    TzemLigneSaisie& GetLigne(int index) const { return *lignes_.at(static_cast<std::size_t>(index)); }
    int IndexOf(const TzemLigneSaisie* ligne) const;
    TzemLigneSaisie* Precedente(int index) const;
    TzemLigneSaisie* Suivante(int index) const;

    void Clear();
    TzemLigneSaisie& Ajoute();
    TzemLigneSaisie& Insere(int index);
    void Supprime(int index);
    // Indexes of the lines marked selected, last first.
    std::vector<int> LignesSelectionnees() const;
    // The activities selected: the shared selection's count, else the marked lines'.
    int NombreSelectionnes() const;
    // Marks the lines whose activity is in the shared selection (none without a selection).
    void RefreshSelection();
    // A click on a line: the shared selection's rules, then the marks follow.
    void ClicLigne(int index, TMouseButton bouton, TShiftState shift);
    void AuMoinsUne();

    // Sets a time field of a line: its other fields follow, then the next line's start follows
    // this end until it is typed by hand.
    void SetTexte(int index, TChampLigne champ, const std::string& texte);
    void SetType(int index, TActiviteType type);
    // Every following line takes the line's crew mark.
    void AppliqueEquipage(int index);

    // Before the line's vehicle context is edited: the selection becomes the line's activity, and
    // with nothing selected the line continues the default context (its end odometer and place).
    void PrepareContexte(int index);
    // After the line's context was edited: the selected lines take a copy; with one selected
    // line, so do the following lines without information.
    void PropageContexte(int index);

    void CalculeJours();
    bool EstApresPrecedente(int index) const;
    bool EstAvantSuivante(int index) const;
    bool IsValide(int index) const;
    bool IsSaisieValide() const;
    bool ErreurDebut(int index) const;
    bool ErreurFin(int index) const;

    // Down from a line: a last valid line gets a follower starting at its end with a copy of its
    // context. The index of the line to focus, -1 when none.
    int PrepareSuivante(int index);

    void LoadFromEventList(const TEventList& list);
    // Clears the reading's events, writes the valid lines, closes the day and prepares it. The
    // reading must outlive the lines' events; a line whose activity was selected has its new
    // activity selected, and no other event of the reading stays in the selection.
    void SaveToLecture(TzemLecture& lecture, double decalageHeures);

    TDateTime DecalageDate = 0;
    bool ModeUTC = false;
    std::string TextePasDeVehicule;
    std::string TextePasDInformation;
    std::function<void(int)> OnLigneChange;  // a line's fields changed (index)
    TzemSelectionActiviteEvent* ZemSelectionActivite = nullptr;  // shared with the chart
    std::unique_ptr<TContexteVehicule> ContexteDefaut;  // for new lines; may be empty
    // The context the first line takes when the grid is filled from an empty state.
    std::unique_ptr<TContexteVehicule> ContexteVehiculeDefaultSiVide;

private:
    std::unique_ptr<TzemLigneSaisie> NouvelleLigne() const;
    void PropageFin(int index);
    TDateTime OffsetJour(TDateTime date) const;
    int LigneDebutant(TDateTime date) const;
    // The lines whose activity is selected, their activities leaving the selection.
    std::vector<bool> RetireSelection(TEventList& events);
    void RetrouveSelection(const TEventList& events, const std::vector<bool>& selectionnees);

    std::vector<std::unique_ptr<TzemLigneSaisie>> lignes_;
    TEventList* evenements_ = nullptr;  // of the reading last written, for range selections
};

}  // namespace karvelon
