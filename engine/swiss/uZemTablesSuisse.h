#pragma once
// In-memory tables of the Swiss rule module: the activities of a run (in start order, one row per
// start) and the findings (delivered by code, start and line number).
#include <string>
#include <vector>

#include "engine/frame/uZemModuleCalcul.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

struct TLigneActiviteSuisse {
    TDateTime DHDebut = 0;
    TDateTime DHFin = 0;
    std::string CodeEquipier;
    char Activite = 'I';
    char ActiviteOrigine = 'I';
    int Kms = 0;
    std::string SI4;     // rest place, decimal text
    std::string ReposH;  // "A" + crew digit at a weekly cut, else "-"
    std::string ReposI;  // "A" + crew digit at a daily or weekly cut, else "-"
    std::string ReposJ;  // same as ReposI
    std::string Regulier;

    // The row of an activity handed by OnNeedActivite (cut marks from its cut code).
    static TLigneActiviteSuisse De(const TDonneesActivite& a);
};

// Rows in start order; a second row with the start of an earlier one is refused.
class TTableActivitesSuisse {
public:
    bool Ajoute(const TLigneActiviteSuisse& ligne);  // false when refused
    int Count() const { return static_cast<int>(lignes_.size()); }
    const TLigneActiviteSuisse& operator[](int i) const { return lignes_.at(Index(i)); }
    // Index of the first row starting at or after Date; Count() when none.
    int PremiereDepuis(TDateTime Date) const;

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    std::vector<TLigneActiviteSuisse> lignes_;
};

// One findings row (fields the module never fills are left out).
struct TLigneInfractionSuisse {
    int CodeR = 0;
    int CodeInf = 0;
    TDateTime DateDeb = 0;
    int CodeLigne = 0;
    std::string Comment;
    std::string DureeTXT;
    std::string NormeTXT;
    TDateTime DureeVAL = 0;
    TDateTime NormeVAL = 0;
    int TypeData = 0;
    int Point = 0;
    std::string Titre;
    std::string Col2;
    std::string CinqCL;
    std::string Infrac;
    TDateTime DateFinDT = 0;
    TDateTime DateDebutRepos = 0;
    TDateTime DateFinRepos = 0;
};

class TTableInfractionsSuisse {
public:
    void Ajoute(TLigneInfractionSuisse ligne) { lignes_.push_back(std::move(ligne)); }
    // Rows in key order: CodeR, CodeInf, DateDeb, CodeLigne.
    std::vector<TLigneInfractionSuisse> LignesTriees() const;
    int Count() const { return static_cast<int>(lignes_.size()); }

private:
    std::vector<TLigneInfractionSuisse> lignes_;
};

}  // namespace karvelon
