#pragma once
// What the record forms of drivers and vehicles share: the follower of their list, the loading of
// a controllable's readings, the driving distances of a control, and the state a table of layout
// rows gives one control.
#include <algorithm>
#include <functional>
#include <string_view>

#include "display/core/zemListHandle.h"

namespace karvelon {

class TControlable;
class TControle;
class TzemLectureManager;

// Tells its owner when the list or its current element changes.
class TSuiviListeCourante : public IObserver {
public:
    TSuiviListeCourante(TModelListHandle& liste, std::function<void(bool courant)> change);
    ~TSuiviListeCourante() override;
    void Detache();
    void Update(ISubject* subject, TSubjectStatus* status) override;

private:
    TModelListHandle& liste_;
    std::function<void(bool)> change_;
    bool attache_ = true;
};

// Loads the readings once, through the import's analyser when there is one.
void RemplitLectures(TControlable& controlable);
// The merged readings of a loaded driver or vehicle; nullptr.
TzemLectureManager* ManagerLectures(TControlable& controlable);
// The driving distances from the speed records over the control's loaded drivers and vehicles.
void CalculeDistancesControle(TControle* controle);

// Shown and enabled unless a row naming the control says otherwise; the later row wins. A row has
// Controles, Effet (VisibleActif also sets enabled) and Condition(contexte).
template <class Etat, class Ligne, class Contexte>
Etat EtatLignes(const std::vector<Ligne>& lignes, const Contexte& contexte, std::string_view controle) {
    Etat etat;
    for (const Ligne& ligne : lignes) {
        if (std::find(ligne.Controles.begin(), ligne.Controles.end(), controle) == ligne.Controles.end())
            continue;
        const bool valeur = ligne.Condition(contexte);
        etat.Visible = valeur;
        if (ligne.Effet == decltype(ligne.Effet)::VisibleActif)
            etat.Actif = valeur;
    }
    return etat;
}

}  // namespace karvelon
