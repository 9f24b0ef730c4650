#pragma once
// The walk of the EU rule module over the activity table: segments, days and weeks, the running
// totals, and the rule checks at their fixed points.
#include "engine/eu/uZemEtatEU.h"
#include "engine/frame/uZemTablesCalcul.h"

namespace karvelon {

class TParcoursEU {
public:
    // ColonneActivite: read the Activite column (Mode 1) rather than ActiviteOrigine.
    TParcoursEU(TEtatEU& Etat, const TTableActivites& Table, bool ColonneActivite)
        : e_(Etat), t_(Table), colonneActivite_(ColonneActivite) {}

    // Walks from row Debut (the first non-rest row after a long rest) to the end of the table
    // or to 8 days after the period end, then runs the checks that follow the walk.
    void Execute(int Debut);

    char Lettre(const TLigneActivite& L) const {
        return colonneActivite_ ? L.Activite : L.ActiviteOrigine;
    }

private:
    // The row opens the data with an activity other than rest: nothing before it is known, so
    // it opens the first day and never closes one as a rest would.
    bool OuvreSansRepos(int pos) const {
        return t_.OuvreDonnees(pos) && Lettre(t_[pos]) != 'R';
    }
    void Prepare(int debut);
    void OuvreJour(int pos);
    void LitSegment(int& pos);
    void NuitDeTravail();
    void NouvelleJournee();
    void ParActivite(TDateTime debutLocal, TDateTime finLocal);
    void AjouteService26();
    void CollectePauses();
    void EtireConduite();
    void ReposOuService();
    void InsereReposTous();
    void FinDeJour();

    TEtatEU& e_;
    const TTableActivites& t_;
    bool colonneActivite_;
};

}  // namespace karvelon
