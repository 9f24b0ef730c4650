#pragma once
// The Swiss 2011 module's two in-memory tables: the activities it reads and the results it writes.
#include <string>
#include <vector>

#include "engine/frame/uZemModuleCalcul.h"
#include "tacho/model/zemDates.h"

namespace karvelon::suisse2011 {

// One activity as the module keeps it. The cut marks are "A" + crew digit or "-".
struct TLigneActivite {
    TDateTime DHDebut = 0;
    TDateTime DHFin = 0;
    std::string CodeEquipier;  // at most 6 characters
    char Activite = 'I';
    char ActiviteOrigine = 'I';
    int Kms = 0;
    std::string SI4;  // place of rest as a decimal number
    std::string ReposH = "-";
    std::string ReposI = "-";
    std::string ReposJ = "-";
    std::string Regulier;  // at most 1 character

    bool CoupureJournaliere() const { return !ReposJ.empty() && ReposJ[0] == 'A'; }
    bool CoupureHebdomadaire() const { return !ReposH.empty() && ReposH[0] == 'A'; }
};

// The row of one received activity; the cut marks come from its cutting code ("J1", "H2", "X").
TLigneActivite LigneDepuisActivite(const TDonneesActivite& a);

// Activities ordered by start (rows of equal start keep their order of arrival).
class TTableActivites {
public:
    // Inserts in start order (after the rows of the same start).
    void Ajoute(const TLigneActivite& ligne);
    // Inserts the front rest row: 1000-01-01 up to the first row's start, cut marks "A1".
    void AjouteSentinelle();

    // The column the rules read: Activite when true, else ActiviteOrigine.
    void ChoisitColonne(bool colonneActivite) { colonneActivite_ = colonneActivite; }
    char Lettre(int i) const;

    int Count() const { return static_cast<int>(lignes_.size()); }
    const TLigneActivite& operator[](int i) const {
        return lignes_.at(static_cast<std::size_t>(i));
    }
    // First row whose start is at or after Date; Count() when none.
    int PremiereAPartirDe(TDateTime Date) const;

private:
    std::vector<TLigneActivite> lignes_;
    bool colonneActivite_ = false;
};

// One result row, with the fields the module fills.
struct TResultat {
    int CodeInf = 0;
    TDateTime DateDeb = 0;
    int CodeLigne = 0;
    std::string Comment;   // at most 64 characters
    std::string DureeTXT;  // at most 15
    std::string NormeTXT;  // at most 15
    TDateTime DureeVAL = 0;
    TDateTime NormeVAL = 0;
    int TypeData = 0;
    int Point = 0;
    std::string Titre;   // at most 128
    std::string Col2;    // at most 128
    std::string CinqCL;  // at most 8
    std::string Infrac;  // "O" or "N"
    TDateTime DateFinDT = 0;
    TDateTime DateDebutRepos = 0;
    TDateTime DateFinRepos = 0;
};

// The text cut to at most n characters (UTF-8 sequences are kept whole).
std::string Tronque(const std::string& texte, std::size_t n);

// Result rows; Ordonnes gives them in delivery order: code, start (to the millisecond), line.
class TTableResultats {
public:
    void Ajoute(TResultat r);
    std::vector<const TResultat*> Ordonnes() const;
    const std::vector<TResultat>& Lignes() const { return lignes_; }

private:
    std::vector<TResultat> lignes_;
};

}  // namespace karvelon::suisse2011
