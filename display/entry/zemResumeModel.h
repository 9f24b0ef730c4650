#pragma once
// The summary of a working day (start, end, duration and totals) and the activities it gives.
#include <functional>
#include <string>

#include "display/entry/zemActiviteTypes.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TEventList;

enum class TChampResume { Debut, Fin, Duree, Conduite, Travail, Dispo };

class TzemResumeModel {
public:
    TzemResumeModel();

    // Texts of the six "HH:MM" fields; SetTexte keeps the others consistent.
    const std::string& Texte(TChampResume champ) const;
    void SetTexte(TChampResume champ, const std::string& texte);

    TDateTime GetDebut() const;
    TDateTime GetFin() const;  // plus one day when the start is later than the end
    TDateTime GetDuree() const;
    TDateTime GetConduite() const;
    TDateTime GetTravail() const;
    TDateTime GetDispo() const;

    bool EstValide(TChampResume champ) const;
    bool EstPeriodeValide() const;
    bool EstTotauxValides() const;
    bool IsSaisieValide() const;
    // The field's red mark.
    bool EstErreur(TChampResume champ) const;

    void SaveToEventList(TEventList& list, double decalageHeures) const;

    TDateTime DecalageDate = 0;
    bool ModeUTC = false;
    TContexteVehicule Contexte;
    std::function<void()> OnChange;

private:
    void Ecrit(TChampResume champ, TDateTime valeur);
    void DebutChange();
    void FinChange();
    void DureeChange();
    void TotalChange();

    std::string textes_[6];
};

}  // namespace karvelon
