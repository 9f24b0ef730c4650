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
    // Indexes of the selected lines, last first.
    std::vector<int> Selection() const;
    void AuMoinsUne();

    // Sets a time field of a line: its other fields follow, then the next line's start follows
    // this end until it is typed by hand.
    void SetTexte(int index, TChampLigne champ, const std::string& texte);
    void SetType(int index, TActiviteType type);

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
    // Clears the reading's events, writes the valid lines, closes the day and prepares it.
    void SaveToLecture(TzemLecture& lecture, double decalageHeures);

    TDateTime DecalageDate = 0;
    bool ModeUTC = false;
    std::string TextePasDeVehicule;
    std::string TextePasDInformation;
    std::function<void(int)> OnLigneChange;  // a line's fields changed (index)

private:
    std::unique_ptr<TzemLigneSaisie> NouvelleLigne() const;
    void PropageFin(int index);
    TDateTime OffsetJour(TDateTime date) const;
    int LigneDebutant(TDateTime date) const;

    std::vector<std::unique_ptr<TzemLigneSaisie>> lignes_;
};

}  // namespace karvelon
