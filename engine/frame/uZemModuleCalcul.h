#pragma once
// Frame of every calculation module of the engine: parameters asked by key through a callback,
// activities fetched one at a time through callbacks, results handed back through callbacks.
#include <functional>
#include <string>
#include <vector>

#include "engine/frame/uzemDictionnaireDonnee.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemVariant.h"

namespace karvelon {

// Fired when a module starts / stops.
using TOnStartModuleCalcul = std::function<void()>;
using TOnTerminateModuleCalcul = std::function<void()>;

// A module asks one parameter: Norme holds the default on entry; the receiver may replace it.
using TOnNeedParametrage = std::function<void(const std::string& Identifiant, TVariant& Norme)>;

// Filter that a module hands with OnNeedInfoActivite (the infringement source ignores it).
using TFiltreRecherche = std::function<bool(TActivite TypeActivite, TDateTime Duree)>;

// A module asks how many activities the period holds; the receiver prepares them, sets Count.
using TOnNeedInfoActivite =
    std::function<void(int Identifiant, TDateTime DHDebut, TDateTime DHFin, int& Count,
                       const TFiltreRecherche& FiltreRecherche)>;

// In-out description of one prepared activity; the module sets the starting values and the
// receiver writes what it knows.
struct TDonneesActivite {
    TDateTime DHDebut = 0;
    TDateTime DHFin = 0;
    TActivite Activite = aInconnue;
    TActivite ActiviteOrigine = aInconnue;
    std::string Decoupage;  // "J1", "J2", "H1", "H2" or "X"
    bool DecoupageForce = false;
    int Km = 0;
    std::string Regulier;
    std::string Equipier;  // non-empty when driven in crew
    int LieuRepos = 0;
    bool ActiviteFerryTrain = false;
    bool FerryTrain = false;
    bool HorsChamps = false;
};

// A module fetches activity number Index (0-based) of the prepared set.
using TOnNeedActivite = std::function<void(int Identifiant, int Index, TDonneesActivite& Activite)>;

// A module asks how many day codes a day has, then fetches them one by one.
using TOnNeedInfoCodeJournee = std::function<void(int Identifiant, TDateTime DateJ, int& Count)>;
using TOnNeedCodeJournee =
    std::function<void(int Identifiant, int Index, TDateTime& DateJ, TDateTime& Duree)>;

// One infringement found by a rule module.
struct TDonneesInfraction {
    int Identifiant = 0;
    int CodeInfraction = 0;
    TDateTime DHDebut = 0;
    TDateTime DHFin = 0;
    std::string Duree;
    std::string Norme;
    std::string Commentaire;
    int NbPoint = 0;
    std::string CinquiemeClasse;  // "O" for a fifth-class infringement
    int CodeLigne = 0;
    std::string Titre;
    std::string Infrac;  // "O" infringement, "N" information
    TDateTime DHDebutRepos = 0;
    TDateTime DHFinRepos = 0;
    std::vector<std::string> ListeCleValeur;  // lines "key=value"
    TDateTime DureeVal = 0;
    TDateTime NormeVal = 0;
    int TypeData = 0;
    std::string CodeInf_EU;
    std::string Grav_EU;
};
using TOnInfraction = std::function<void(const TDonneesInfraction& Infraction)>;

using TOnEndModuleCalcul = std::function<void(int Identifiant)>;
using TOnCalculDateLocalToUTC = std::function<TDateTime(TDateTime DateToTranslate)>;
using TOnCalculDateUtcToLocal = std::function<TDateTime(TDateTime DateToTranslate)>;

// Cut code of activity Index (cutting modules).
using TOnDecoupage = std::function<void(int Identifiant, int Index, const std::string& Decoupage)>;
using TOnDecoupageSuisse = TOnDecoupage;

// Base of every module. A module lives for one run of its driver: created, given its callbacks,
// started, run once or more, stopped and freed. An unassigned callback is simply not called.
class TZemModuleCalcul {
public:
    TZemModuleCalcul(const TZemModuleCalcul&) = delete;
    TZemModuleCalcul& operator=(const TZemModuleCalcul&) = delete;
    virtual ~TZemModuleCalcul();

    TOnStartModuleCalcul OnStartModuleCalcul;
    TOnTerminateModuleCalcul OnTerminateModuleCalcul;
    TOnNeedParametrage OnNeedParametrage;

    // Concrete modules prepare first (ask their keys, create their text table) and then call
    // this, which fires OnStartModuleCalcul and sets the started mark.
    virtual void StartModuleCalcul();
    // Concrete modules free what their start created and then call this, which fires
    // OnTerminateModuleCalcul and clears the started mark.
    virtual void TerminateModuleCalcul();

    bool Demarre() const { return demarre_; }

    // The module's parameters (filled with its defaults by the concrete module's constructor).
    TZemDictionnaireDonnee& Parametres() { return parametres_; }
    const TZemDictionnaireDonnee& Parametres() const { return parametres_; }

protected:
    TZemModuleCalcul() = default;

    // Sets or clears the started mark without firing anything (modules whose start and stop fire
    // no event).
    void MarqueDemarre(bool demarre) { demarre_ = demarre; }
    void DemarreSiNecessaire() {
        if (!demarre_) StartModuleCalcul();
    }

private:
    TZemDictionnaireDonnee parametres_;
    bool demarre_ = false;
};

// A module that reads a driver's activities.
class TZemModuleCalculActivite : public TZemModuleCalcul {
public:
    TOnNeedInfoActivite OnNeedInfoActivite;
    TOnNeedActivite OnNeedActivite;
    TOnNeedInfoCodeJournee OnNeedInfoCodeJournee;
    TOnNeedCodeJournee OnNeedCodeJournee;

protected:
    TZemModuleCalculActivite() = default;
};

// Base of the rule modules.
class TZemModuleInfractionBase : public TZemModuleCalculActivite {
public:
    TOnInfraction OnInfraction;
    TOnEndModuleCalcul OnEndModuleCalcul;
    TOnCalculDateLocalToUTC OnCalcDateLocalToUtc;
    TOnCalculDateUtcToLocal OnCalcDateUtcToLocal;

    // Runs the rule module over DHDebut..DHFin. Mode 0 works on ActiviteOrigine, 1 on Activite;
    // Option is module-specific. The engine's process-wide state is emptied first, so a run
    // never sees what an earlier run left there. The module starts itself when not started.
    int CalculInfraction(int Identifiant, int Mode, TDateTime DHDebut, TDateTime DHFin, int Option);

    // The answer of OnCalcDateLocalToUtc / OnCalcDateUtcToLocal, or the date unchanged.
    TDateTime CalculateDateLocalToUtc(TDateTime Date) const;
    TDateTime CalculateDateUtcToLocal(TDateTime Date) const;

protected:
    TZemModuleInfractionBase() = default;

    // The module's own run. A module without one (run through its own entry) raises
    // EZEMException when called.
    virtual int CalculInfractionModule(int Identifiant, int Mode, TDateTime DHDebut,
                                       TDateTime DHFin, int Option);
};

}  // namespace karvelon
