#pragma once
// In-memory tables of the rule modules: the activities of a run (rows in start order, walked by
// index) and the findings (one row per finding, delivered in primary-key order).
#include <string>
#include <vector>

#include "engine/frame/uZemControlesHebdo.h"
#include "engine/frame/uZemModuleCalcul.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// One activity row. The cut marks are "A" + crew digit, or "-".
struct TLigneActivite {
    TDateTime DHDebut = 0;
    TDateTime DHFin = 0;
    std::string CodeEquipier;  // co-driver mark, at most 6 characters
    char Activite = 'I';       // C, T, D, R, else I
    char ActiviteOrigine = 'I';
    int Kms = 0;
    std::string SI4;           // rest place as decimal text
    std::string ReposH = "-";  // weekly cut mark
    std::string ReposI = "-";  // daily or weekly cut mark
    std::string ReposJ = "-";  // same as ReposI
    std::string Regulier;      // "O" on a regular-line day

    bool CoupureJournaliere() const { return !ReposJ.empty() && ReposJ[0] == 'A'; }
    bool CoupureHebdomadaire() const { return !ReposH.empty() && ReposH[0] == 'A'; }
    // The rest place of SI4 (its leading decimal digits); 0 when there are none.
    int Lieu() const;
};

// "A" + the crew digit of a cut code ("J1" -> "A1"), "-" for "X" or no code.
std::string MarqueCoupure(const std::string& Decoupage);

// The row of an activity handed by OnNeedActivite: texts cut to their column widths, the
// distance bounded to a small integer, the cut marks from the cut code.
TLigneActivite LigneActivite(const TDonneesActivite& a);

// Activity rows in start order; an index is the walk's cursor.
class TTableActivites {
public:
    // Inserts in start order; a row with the start of a row already there is dropped (false).
    bool Ajoute(const TLigneActivite& Ligne);
    // Inserts in start order after the rows of the same start (a table without a unique start).
    void Insere(const TLigneActivite& Ligne);
    // The rest row put before the first activity, so that a walk starts after a weekly rest:
    // 1000-01-01 up to the first row's start, cut marks "A1", Regulier of the first row.
    TLigneActivite Sentinelle() const;
    // Inserts Sentinelle() as the first row.
    void AjouteSentinelle();
    // The row opens the data: no row but the sentinel before it.
    bool OuvreDonnees(int Index) const;

    void Vide() { lignes_.clear(); }
    int Count() const { return static_cast<int>(lignes_.size()); }
    bool Empty() const { return lignes_.empty(); }
    const TLigneActivite& operator[](int Index) const {
        return lignes_.at(static_cast<std::size_t>(Index));
    }
    // Index of the first row starting at or after Date; Count() when none.
    int PremiereDepuis(TDateTime Date) const;

    // The column the rules read: Activite when true, else ActiviteOrigine.
    void ChoisitColonne(bool ColonneActivite) { colonneActivite_ = ColonneActivite; }
    char Lettre(int Index) const;

private:
    std::vector<TLigneActivite> lignes_;
    bool colonneActivite_ = false;
};

// One findings row.
struct TLigneInfraction {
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

// How the key compares InR_DateDeb: as stored, or rounded to the millisecond.
enum class TCleDate { Exacte, Milliseconde };

// Findings rows; Ordonnees gives them by the primary key
// InR_CodeR; InR_CodeC; InR_CodeG; InR_CodeInf; InR_DateDeb; InR_CodeLigne.
class TTableInfractions {
public:
    explicit TTableInfractions(TCleDate Cle = TCleDate::Exacte) : cle_(Cle) {}

    TLigneInfraction& Ajoute(TLigneInfraction Ligne);
    void Supprime(int Index);
    void Vide() { lignes_.clear(); }
    int Count() const { return static_cast<int>(lignes_.size()); }
    TLigneInfraction& operator[](int Index) { return lignes_.at(static_cast<std::size_t>(Index)); }
    const TLigneInfraction& operator[](int Index) const {
        return lignes_.at(static_cast<std::size_t>(Index));
    }
    const std::vector<TLigneInfraction>& Lignes() const { return lignes_; }
    // The rows in key order (rows of equal key keep their order of arrival).
    std::vector<const TLigneInfraction*> Ordonnees() const;

private:
    TCleDate cle_;
    std::vector<TLigneInfraction> lignes_;
};

// The measured value and the norm of a result row into the findings row, as "hh:mm" text and as
// value; a value of -1 (none) leaves both fields as they are.
void ValeurEtNorme(const TLigneResultat& Resultat, TLigneInfraction& Ligne);

// Whole-number value and norm (truncated or rounded by the caller) as decimal text and as value;
// InR_TypeData 1.
void ValeursEntieres(TLigneInfraction& Ligne, double Duree, double Norme);

// True for the codes whose row hands its driving-segment count (InR_Col2) to OnInfraction.
bool PorteSegmentsConduite(int CodeInf);

// The finding handed to OnInfraction for a row; Segments adds "NbSegmentConduite=" + InR_Col2
// when InR_Col2 is not empty.
TDonneesInfraction DonneesInfraction(int Identifiant, const TLigneInfraction& Ligne, bool Segments);

}  // namespace karvelon
