#pragma once
// The row writer of the EU rule module: the period gate, then one findings row per finding with
// its texts, durations, EU code, gravity, fifth-class mark and line number.
#include "engine/eu/uZemEtatEU.h"
#include "engine/eu/uZemParametresEU.h"
#include "engine/frame/uZemControlesHebdo.h"
#include "engine/frame/uZemDsFile.h"
#include "engine/frame/uZemTablesCalcul.h"

namespace karvelon {

class TEcritureInfractionEU {
public:
    // CompteurLignes is the module's line counter (it grows with every row written).
    TEcritureInfractionEU(const TParametresEU& P, const TFIArray& Textes, TTableInfractions& Table,
                          const TEtatEU& Etat, int& CompteurLignes)
        : p_(P), textes_(Textes), table_(Table), etat_(Etat), compteur_(CompteurLignes) {}

    // AjouteInfraction: writes the finding unless the period gate drops it.
    void Ajoute(const TLigneResultat& L);

private:
    bool PasseFiltre(const TLigneResultat& L) const;
    bool CinquiemeClasse(const TLigneResultat& L) const;
    const std::string& T(int n) const { return textes_[static_cast<std::size_t>(n)]; }
    void Textes(int code, const TLigneResultat& L, TLigneInfraction& r) const;
    std::string CommentairePauses(int code, const TLigneResultat& L) const;
    std::string CommentaireReposJour() const;
    std::string CommentaireHebdo(int code, const TLigneResultat& L) const;
    void DatesRepos(int code, const TLigneResultat& L, TLigneInfraction& r) const;
    void ChampsParCode(int code, const TLigneResultat& L, TLigneInfraction& r) const;

    const TParametresEU& p_;
    const TFIArray& textes_;
    TTableInfractions& table_;
    const TEtatEU& etat_;
    int& compteur_;
};

}  // namespace karvelon
