#pragma once
// Infringement source: runs the engine over the activities of one holder's event query. A check
// of a period creates the rule module of the mode (through the module registry), answers its
// questions from the query, and hands each finding on as a TEventInfraction; a cutting of a
// period runs the day and service cutting and hands each activity's cut code on.
//
// Lifetime of the findings: the source owns the TEventInfraction objects it creates. They stay
// valid until the next CalculInfraction or ClearInfractions (or the source's end); OnInfraction
// receivers and SelectInfractions callers only borrow them.
#include <functional>
#include <memory>
#include <string>

#include "engine/frame/uZemModuleCalcul.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

class TzemInfractionSource;

using TInfractionStartEvent = std::function<void(TzemInfractionSource& Sender)>;
using TInfractionEvent =
    std::function<void(TzemInfractionSource& Sender, TEventInfraction& AEventInfraction)>;
using TInfractionEndEvent = std::function<void(TzemInfractionSource& Sender)>;
using TInfractionDecoupage = std::function<void(
    TzemInfractionSource& Sender, TEventActivite& EventActivite, const std::string& Decoupage)>;

// The rule module of mode 0 while no EU module is registered: it reads the activities and
// reports nothing.
class TZemModuleInfractionVide : public TZemModuleInfractionBase {
protected:
    int CalculInfractionModule(int Identifiant, int Mode, TDateTime DHDebut, TDateTime DHFin,
                               int Option) override;
};

class TzemInfractionSource {
public:
    TzemInfractionSource() = default;
    ~TzemInfractionSource();
    TzemInfractionSource(const TzemInfractionSource&) = delete;
    TzemInfractionSource& operator=(const TzemInfractionSource&) = delete;

    // The queries are not owned; whoever frees one first sets nullptr here.
    TzemEventQuery* GetzemEventQuery() const { return query_; }
    void SetzemEventQuery(TzemEventQuery* query) { query_ = query; }
    TzemEventQuery* GetzemEventQueryEquipier() const { return queryEquipier_; }
    void SetzemEventQueryEquipier(TzemEventQuery* query) { queryEquipier_ = query; }

    TInfractionStartEvent OnInfractionStart;
    TInfractionEvent OnInfraction;
    TInfractionEndEvent OnInfractionEnd;  // never fired
    TInfractionDecoupage OnInfractionDecoupage;
    TOnNeedParametrage OnInfractionParametrage;

    // Mode 0 EU/AETR/French, 1 Swiss, 2 Swiss 2011; any other mode selects and clears but runs no
    // module. Option goes unchanged to the module. Nothing without a query.
    void CalculInfraction(int Mode, int Option, TDateTime DHDebut, TDateTime DHFin);
    // Runs the day and service cutting over the period. Nothing without a query.
    void CalculDecoupage(TDateTime DHDebut, TDateTime DHFin);

    // Appends to the scratch list the found infringements that overlap the period.
    void SelectInfractions(TEventList& List, TDateTime DHDebut, TDateTime DHFin) const;
    void ClearInfractions() { trouvees_.Clear(); }
    // The new finding (kept in the found list), or nullptr for itInconnu and
    // itRecuperationPrisEtAPrendre.
    TEventInfraction* AddInfraction(int Identifiant, TzemInfractionType InfractionType,
                                    TDateTime DHDebut, TDateTime DHFin, const std::string& Duree,
                                    const std::string& Norme, const std::string& Commentaire,
                                    int NbPoint, bool CinquiemeClasse, TDateTime DHDebutRepos,
                                    TDateTime DHFinRepos, TDateTime DureeVal, TDateTime NormeVal,
                                    int TypeData, const std::string& CodeInf_EU,
                                    const std::string& Grav_EU, int CodeInfraction);

    // ---- answers given to the modules ----
    void NeedParametrage(const std::string& Key, TVariant& Norme) const;
    // Selects the activities from DHDebut - 60 days to DHFin into the work list.
    void NeedInfoActivite(TDateTime DHDebut, TDateTime DHFin, int& Count);
    // Describes the work list's activity at Index (EListError outside the list).
    void NeedActivite(int Index, TDonneesActivite& Activite) const;
    void ModuleInfraction(const TDonneesInfraction& Infraction);
    void ModuleDecoupage(int Index, const std::string& Decoupage);

    // An activity as handed to the modules; ChangeHorsChamps turns the out-of-scope marks (and
    // mark 3 under "OTR2") into rest.
    static void DecritActivite(const TEventActivite& Source, TDonneesActivite& Activite,
                               bool ChangeHorsChamps, const std::string& Reglementation);
    // False for the codes whose dates the modules give in UTC (3, 4, 21 to 25, 33).
    static bool IsInfractionDateLocale(int Code);

    const TEventList& Infractions() const { return trouvees_; }
    const TEventList& ListeTravail() const { return travail_; }
    const std::string& Reglementation() const { return reglementation_; }
    bool EnDecoupage() const { return decoupage_; }

private:
    void Selectionne(TDateTime DHDebut, TDateTime DHFin);
    void BrancheActivites(TZemModuleCalculActivite& Module);
    void LanceModule(std::unique_ptr<TZemModuleInfractionBase> Module, int Option,
                     TDateTime DHDebut, TDateTime DHFin);

    TzemEventQuery* query_ = nullptr;
    TzemEventQuery* queryEquipier_ = nullptr;
    TEventList trouvees_{true};   // owns the findings
    TEventList travail_{false};   // the activities handed to the modules
    std::string reglementation_;
    bool decoupage_ = false;
    // The module of the run under way; a run that raises leaves it here until the next run.
    std::unique_ptr<TZemModuleCalcul> module_;
};

}  // namespace karvelon
