#pragma once
// Day and service cutting: a driver's activities cut into daily periods (a day of service and the
// rest that closes it) and weekly periods (between two weekly rests). Each activity is reported
// with "J1"/"J2" (closes a day), "H1"/"H2" (closes a week) or "X"; the digit is 2 for a period
// driven in crew. Dates are compared minute-truncated; consecutive rests count as one rest.
//
// The unit also holds the rest-with-service records filled by the Swiss rule module.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame/uZemEnregistrements.h"
#include "engine/frame/uZemListeObjets.h"
#include "engine/frame/uZemModuleCalcul.h"
#include "engine/frame/uZemParametresInfraction.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// A rest with the service done since the rest before it, and three work values of the
// break-interval rule. Sorts compare with a 1 ms tolerance.
struct TReposAndService : TRep_J {
    TReposAndService(TDateTime debut, TDateTime fin, TDateTime duree, TDateTime service)
        : TRep_J(debut, fin, duree), Service(service) {}
    TDateTime Service = 0;
    TDateTime Valeur1 = 0;
    TDateTime Valeur2 = 0;
    TDateTime Valeur3 = 0;
};
class TReposAndServiceList : public TZemListeObjets<TReposAndService> {
public:
    void TriParDebut() { karvelon::TriParDebut(*this); }
    void TrieParDureeDecroissante() { karvelon::TrieParDureeDecroissante(*this); }
};

// The cut of one pass on one segment.
struct TNGDecoupage {
    bool Coupe = false;     // the period ends with this segment
    bool Force = false;     // from DecoupageForce (read by no step)
    bool Equipage = false;  // the period was driven in crew
};

// One activity (or one piece of it) under cutting.
struct TNGSegment {
    static constexpr std::uint8_t kSaut = 3;  // skip mark passed over by Locate and Suivant

    int Index = 0;  // index under which the activity was fetched
    TDateTime Debut = 0;
    TDateTime Duree = 0;
    TActivite Activite = aInconnue;
    bool ActiviteFerryTrain = false;
    bool HorsChamps = false;
    std::string Equipier;
    std::uint8_t Saut = 0;
    TNGDecoupage Jour;
    TNGDecoupage Semaine;

    TDateTime Fin() const { return Debut + Duree; }
    bool EstRepos() const { return Activite == aRepos; }
};

class TListNGSegment : public TZemListeObjets<TNGSegment> {
public:
    // Cursor := the first segment, not skip-marked, whose minute-truncated end is later than the
    // minute-truncated date; that segment, or nullptr (cursor = Count).
    TNGSegment* Locate(TDateTime Date);
    // Advances the cursor past skip-marked segments; the segment there or nullptr.
    TNGSegment* Suivant();
    int Curseur() const { return curseur_; }

private:
    TNGSegment* Courant();
    int curseur_ = -1;
};

// The rules of one cutting pass, resolved from the parameters.
struct TReglesPasse {
    bool Hebdo = false;  // week pass (its cut), else day pass
    TDateTime Rmini = 0;
    TDateTime Rrepos = 0;
    TDateTime Rmax24 = 0;
    TDateTime Rmax30 = 0;
    TDateTime Pasavant = 0;
    int Revient = 0;
    bool Option = false;
    int Typeregl = 1;
    // Swiss cutting: exact comparisons where the other allows 1 ms, no 8 h / 24 h candidates, no
    // period over while the crew state is unknown.
    bool Suisse = false;
};

// The rules of a pass read from a cutting module's parameters (defaults of Module), before the
// module's own adjustments.
TReglesPasse LitReglesPasse(const TZemDictionnaireDonnee& Parametres, TModuleMoteur Module,
                            bool Hebdo);

// One pass over the segments: finds the starting weekly rest, then cuts period after period.
void DecoupePeriodes(TListNGSegment& Segments, const TReglesPasse& Regles, TDateTime DHDebut);

// What the cuttings share: their events, the request of their keys at start and the frame of
// a cutting.
class TZemModuleDecoupageCommun : public TZemModuleCalculActivite {
public:
    TOnDecoupage OnDecoupage;
    TOnEndModuleCalcul OnEndModuleCalcul;
    bool GestionForceActif = false;  // no effect on the cutting

    // Asks the cutting keys when OnNeedParametrage is assigned; fires no event.
    void StartModuleCalcul() override;
    void TerminateModuleCalcul() override;

protected:
    // Cles: the keys asked at start, with the defaults of Module.
    TZemModuleDecoupageCommun(TModuleMoteur Module, const std::vector<std::string>& Cles)
        : module_(Module), cles_(Cles) {}

    // Starts when needed, loads the segments with Filtre (nothing more when an activity callback
    // is missing), runs Passes over them, reports them when OnDecoupage is assigned, then fires
    // OnEndModuleCalcul.
    void Decoupe(int Identifiant, bool UtiliseActivite, TDateTime DHDebut, TDateTime DHFin,
                 const TFiltreRecherche& Filtre,
                 const std::function<void(TListNGSegment&)>& Passes);
    virtual void Rapporte(int Identifiant, const TListNGSegment& Segments) const = 0;

private:
    TModuleMoteur module_;
    const std::vector<std::string>& cles_;
};

class TZemModuleDecoupage : public TZemModuleDecoupageCommun {
public:
    TZemModuleDecoupage();

    // Genre 0: day and week pass, 1: day pass only, 2: week pass only. UtiliseActivite takes each
    // activity's Activite, else its ActiviteOrigine.
    void CalculDecoupage(int Identifiant, bool UtiliseActivite, TDateTime DHDebut, TDateTime DHFin,
                         int Genre);

    // True for a rest of at least 45 h (1 ms tolerance): the filter handed with OnNeedInfoActivite.
    static bool FiltreReposHebdo(TActivite TypeActivite, TDateTime Duree);

    // The rules of a pass from the module's parameters.
    TReglesPasse Regles(bool Hebdo) const;

private:
    void InsereCodesJournee(int Identifiant, TListNGSegment& Segments);
    void Rapporte(int Identifiant, const TListNGSegment& Segments) const override;
};

// Builds the segments from the activity callbacks (shared with the Swiss cutting): false when a
// callback is missing.
bool ChargeSegments(TZemModuleCalculActivite& Module, int Identifiant, bool UtiliseActivite,
                    TDateTime DHDebut, TDateTime DHFin, const TFiltreRecherche& Filtre,
                    TListNGSegment& Segments);

// Gives rest to every run of consecutive non-rest segments that are all out of scope.
void ReposHorsChamps(TListNGSegment& Segments);

}  // namespace karvelon
