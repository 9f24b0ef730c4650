#pragma once
// In-memory tables of the EU rule module: the activities of a run (one row per activity, in start
// order, one row per start) and the findings (one row per finding, delivered in key order).
#include <cstdint>
#include <string>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

struct TLigneActivite {
    TDateTime DHDebut = 0;
    TDateTime DHFin = 0;
    int NumDisque = 0;
    int NumContexte = 0;
    std::string CodeEquipier;  // non-empty on crew days
    char Activite = 'I';       // C, T, D, R, else I
    char ActiviteOrigine = 'I';
    std::int16_t Kms = 0;
    std::string SE4;
    std::string SI4;       // rest place as decimal text
    std::string ReposH;    // "A" + crew digit for a weekly cut, else "-"
    std::string ReposI;    // "A" + crew digit for a cut, else "-"
    std::string ReposJ;    // same as ReposI
    std::string Regulier;  // "O" on a regular-line day

    bool CoupeJournaliere() const { return !ReposJ.empty() && ReposJ[0] == 'A'; }
    bool CoupeHebdomadaire() const { return !ReposH.empty() && ReposH[0] == 'A'; }
};

// Rows kept in start order; a second row with the same start is refused.
class TTableActivites {
public:
    bool Ajoute(const TLigneActivite& Ligne);  // false when refused
    void Vide() { lignes_.clear(); }
    int Count() const { return static_cast<int>(lignes_.size()); }
    bool Empty() const { return lignes_.empty(); }
    const TLigneActivite& operator[](int index) const { return lignes_.at(Index(index)); }
    // The first row starting at or after Date; Count() when none.
    int Cherche(TDateTime Date) const;

private:
    static std::size_t Index(int index) { return static_cast<std::size_t>(index); }
    std::vector<TLigneActivite> lignes_;
};

struct TLigneInfractionEU {
    int InR_CodeR = 0;
    std::string InR_CodeC;
    std::string InR_CodeG;
    int InR_CodeInf = 0;
    TDateTime InR_DateDeb = 0;
    int InR_CodeLigne = 0;
    std::string InR_Motif;
    std::string InR_Comment;
    std::string InR_DureeTXT;
    std::string InR_NormeTXT;
    TDateTime InR_DureeVAL = 0;
    TDateTime InR_NormeVAL = 0;
    int InR_TypeData = 0;
    int InR_Point = 0;
    std::string InR_Classe;
    std::string InR_Code;
    std::string InR_Titre;
    std::string InR_Col2;
    std::string InR_CinqCL;
    std::string InR_Infrac;
    std::string InR_Nom;
    std::string InR_PreNom;
    TDateTime InR_DateFinDT = 0;
    TDateTime InR_DateDebutRepos = 0;
    TDateTime InR_DateFinRepos = 0;
    std::string InR_CodeInf_EU;
    std::string InR_Grav_EU;
};

// Findings; TrieParCle orders them by the primary key
// InR_CodeR; InR_CodeC; InR_CodeG; InR_CodeInf; InR_DateDeb; InR_CodeLigne.
class TTableInfractions {
public:
    TLigneInfractionEU& Ajoute(TLigneInfractionEU Ligne);
    void Supprime(int index);
    void Vide() { lignes_.clear(); }
    void TrieParCle();
    int Count() const { return static_cast<int>(lignes_.size()); }
    TLigneInfractionEU& operator[](int index) {
        return lignes_.at(static_cast<std::size_t>(index));
    }
    const TLigneInfractionEU& operator[](int index) const {
        return lignes_.at(static_cast<std::size_t>(index));
    }

private:
    std::vector<TLigneInfractionEU> lignes_;
};

}  // namespace karvelon
