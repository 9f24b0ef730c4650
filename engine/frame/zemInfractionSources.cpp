/*
 * Connects the rule modules and the cutting module to the activities of an event query. Each run
 * hooks callbacks into a module; the module asks for a period, which fills the work list, and then
 * reads the activities by index. Findings and cut codes come back through ModuleInfraction and
 * ModuleDecoupage, which pass them to the receivers. The work list is shared by these steps, so an
 * index means something only until the next selection.
 */
#include "engine/frame/zemInfractionSources.h"

#include <charconv>

#include "engine/frame/uZemModuleDecoupage.h"
#include "engine/frame/uZemModuleFactory.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

namespace {

constexpr TDateTime kJoursAvant = 60;
constexpr int kModeUE = 0;
constexpr int kModeSuisse2011 = 2;

// Codes whose finding may carry a driving-segment count; ModuleInfraction then uses that count as
// the number of points.
bool AvecNombreSegments(int code) {
    return (code >= 1 && code <= 4) || code == 33 || code == 39;
}

// The integer after "=" of a "key=value" line; false when there is none.
bool ValeurEntiere(const std::string& ligne, int& valeur) {
    const auto egal = ligne.find('=');
    if (egal == std::string::npos) return false;
    const char* debut = ligne.data() + egal + 1;
    const char* fin = ligne.data() + ligne.size();
    int v = 0;
    const auto [p, ec] = std::from_chars(debut, fin, v);
    // The whole rest of the line must be a number: "NbSegmentConduite=3" gives 3, while
    // "NbSegmentConduite=" and "NbSegmentConduite=3a" fail. On failure valeur is untouched, so the
    // caller keeps what it had.
    if (ec != std::errc() || p != fin || debut == fin) return false;
    valeur = v;
    return true;
}

bool CommenceParX(const std::string& s) { return !s.empty() && s[0] == 'X'; }

}  // namespace

int TZemModuleInfractionVide::CalculInfractionModule(int Identifiant, int, TDateTime DHDebut,
                                                     TDateTime DHFin, int) {
    if (!OnNeedInfoActivite || !OnNeedActivite) return 0;
    int count = 0;
    OnNeedInfoActivite(Identifiant, DHDebut, DHFin, count, nullptr);
    for (int i = 0; i < count; ++i) {
        TDonneesActivite activite;
        OnNeedActivite(Identifiant, i, activite);
    }
    return 0;
}

TzemInfractionSource::~TzemInfractionSource() = default;

// ---- runs ----

void TzemInfractionSource::Selectionne(TDateTime DHDebut, TDateTime DHFin) {
    // Cleared even without a query, so the count is then 0 and not that of an earlier selection.
    travail_.Clear();
    if (query_ != nullptr)
        query_->SelectEvents(TEventClass::Of<TEventActivite>(), travail_, DHDebut, DHFin, nullptr);
}

// Shared by checks and cuttings. The callbacks capture this source, so the module must not outlive
// it; they ignore the identifier and the filter, because the source serves a single query.
void TzemInfractionSource::BrancheActivites(TZemModuleCalculActivite& Module) {
    Module.OnNeedParametrage = [this](const std::string& key, TVariant& norme) {
        NeedParametrage(key, norme);
    };
    Module.OnNeedInfoActivite = [this](int, TDateTime debut, TDateTime fin, int& count,
                                       const TFiltreRecherche&) {
        NeedInfoActivite(debut, fin, count);
    };
    Module.OnNeedActivite = [this](int, int index, TDonneesActivite& activite) {
        NeedActivite(index, activite);
    };
}

void TzemInfractionSource::CalculInfraction(int Mode, int Option, TDateTime DHDebut,
                                            TDateTime DHFin) {
    // Returns before anything is cleared, so without a query the findings of the previous run
    // remain.
    if (query_ == nullptr) return;
    // Clearing comes before OnInfractionStart, so its receiver already sees an empty list;
    // pointers to earlier findings are invalid from here on.
    trouvees_.Clear();
    if (OnInfractionStart) OnInfractionStart(*this);
    Selectionne(DHDebut, DHFin);
    TVariant reglementation;
    // Read before the module starts, because NeedActivite passes this text to DecritActivite for
    // each activity.
    NeedParametrage("REGLEMENTATION", reglementation);
    reglementation_ = reglementation.AsString();
    // Undoes what an earlier CalculDecoupage left set, so that out-of-scope activities can again
    // be turned into rest.
    decoupage_ = false;
    std::unique_ptr<TZemModuleInfractionBase> module;
    if (Mode >= kModeUE && Mode <= kModeSuisse2011) module = CreateModuleInfraction(Mode);
    if (!module && Mode == kModeUE) module = std::make_unique<TZemModuleInfractionVide>();
    if (module) LanceModule(std::move(module), Option, DHDebut, DHFin);
}

void TzemInfractionSource::LanceModule(std::unique_ptr<TZemModuleInfractionBase> Module,
                                       int Option, TDateTime DHDebut, TDateTime DHFin) {
    // The reference is taken before the move, since Module is null afterwards; module_ keeps the
    // object alive during the run.
    TZemModuleInfractionBase& m = *Module;
    module_ = std::move(Module);
    BrancheActivites(m);
    m.OnInfraction = [this](const TDonneesInfraction& infraction) { ModuleInfraction(infraction); };
    m.OnCalcDateUtcToLocal = [](TDateTime date) { return DateGMTToLocal(date); };
    m.OnCalcDateLocalToUtc = [](TDateTime date) { return DateLocalToGMT(date); };
    // All callbacks must be in place before this call, as the module may use them from here on.
    m.StartModuleCalcul();
    m.CalculInfraction(0, 0, DHDebut, DHFin, Option);
    m.TerminateModuleCalcul();
    module_.reset();
}

void TzemInfractionSource::CalculDecoupage(TDateTime DHDebut, TDateTime DHFin) {
    if (query_ == nullptr) return;
    // Makes NeedActivite hand over the activities without the change to rest, whatever the query's
    // options say. The flag stays set until the next CalculInfraction.
    decoupage_ = true;
    auto module = std::make_unique<TZemModuleDecoupage>();
    // Keeps the concrete type at hand, because module_ holds only the base class, which is not
    // enough to set OnDecoupage.
    TZemModuleDecoupage& m = *module;
    module_ = std::move(module);
    BrancheActivites(m);
    m.OnDecoupage = [this](int, int index, const std::string& code) {
        ModuleDecoupage(index, code);
    };
    m.StartModuleCalcul();
    m.CalculDecoupage(0, true, DHDebut, DHFin, 0);
    m.TerminateModuleCalcul();
    module_.reset();
}

// ---- findings ----

void TzemInfractionSource::SelectInfractions(TEventList& List, TDateTime DHDebut,
                                             TDateTime DHFin) const {
    trouvees_.CopyPeriodEvents(TEventClass::Of<TEventInfraction>(), List, DHDebut, DHFin, nullptr);
}

TEventInfraction* TzemInfractionSource::AddInfraction(
    int, TzemInfractionType InfractionType, TDateTime DHDebut, TDateTime DHFin,
    const std::string& Duree, const std::string& Norme, const std::string& Commentaire, int NbPoint,
    bool CinquiemeClasse, TDateTime DHDebutRepos, TDateTime DHFinRepos, TDateTime DureeVal,
    TDateTime NormeVal, int TypeData, const std::string& CodeInf_EU, const std::string& Grav_EU,
    int CodeInfraction) {
    // Tested before anything is created, so a refused type leaves the list unchanged and
    // ModuleInfraction fires no event for it.
    if (InfractionType == itInconnu || InfractionType == itRecuperationPrisEtAPrendre)
        return nullptr;
    auto e = std::make_unique<TEventInfraction>(InfractionType, DHDebut, DHFin);
    e->Norme = Norme;
    e->Value = Duree;
    e->Commentaire = Commentaire;
    e->NbPoint = NbPoint;
    e->CinquiemeClasse = CinquiemeClasse;
    e->DateDebutRepos = DHDebutRepos;
    e->DateFinRepos = DHFinRepos;
    e->DureeVal = DureeVal;
    e->NormeVal = NormeVal;
    e->TypeData = TypeData;
    e->CodeInf_EU = CodeInf_EU;
    e->Gravite = Grav_EU;
    e->CodeInfractionInterne = CodeInfraction;
    return trouvees_.Add(std::move(e));
}

bool TzemInfractionSource::IsInfractionDateLocale(int Code) {
    switch (Code) {
        case 3: case 4: case 21: case 22: case 23: case 24: case 25: case 33:
            return false;
        default:
            return true;
    }
}

void TzemInfractionSource::ModuleInfraction(const TDonneesInfraction& I) {
    const int code = I.CodeInfraction;
    int nbPoint = I.NbPoint;
    // A count that cannot be read leaves the finding's own NbPoint in force.
    if (AvecNombreSegments(code) && I.ListeCleValeur.size() == 1)
        ValeurEntiere(I.ListeCleValeur.front(), nbPoint);
    TDateTime debut = I.DHDebut, fin = I.DHFin;
    TDateTime debutRepos = I.DHDebutRepos, finRepos = I.DHFinRepos;
    if (IsInfractionDateLocale(code)) {
        const TDateTime d = debut;
        debut = DateGMTToLocal(debut);
        // The end moves by the offset of the start and is not converted on its own, so the length
        // is kept even when the clock changes in between. With a one-hour offset, 10:00 to 12:00
        // becomes 11:00 to 13:00.
        fin += debut - d;
        debutRepos = DateGMTToLocal(debutRepos);
        finRepos = DateGMTToLocal(finRepos);
    }
    TEventInfraction* e = AddInfraction(
        I.Identifiant, CodeToInfractionType(code), DateLocalToGMT(debut), DateLocalToGMT(fin),
        I.Duree, I.Norme, I.Commentaire, nbPoint, I.CinquiemeClasse == "O",
        DateLocalToGMT(debutRepos), DateLocalToGMT(finRepos), I.DureeVal, I.NormeVal, I.TypeData,
        I.CodeInf_EU, I.Grav_EU, code);
    // Set before OnInfraction fires, so the receiver sees the complete finding.
    if (e != nullptr) e->Information = I.Infrac == "N";
    if (e != nullptr && OnInfraction) OnInfraction(*this, *e);
}

// ---- activities ----

void TzemInfractionSource::NeedParametrage(const std::string& Key, TVariant& Norme) const {
    if (OnInfractionParametrage) OnInfractionParametrage(Key, Norme);
}

void TzemInfractionSource::NeedInfoActivite(TDateTime DHDebut, TDateTime DHFin, int& Count) {
    // Replaces the previous selection; the count returned bounds the indexes the module may then
    // pass to NeedActivite.
    Selectionne(DHDebut - kJoursAvant, DHFin);
    Count = travail_.GetCount();
}

void TzemInfractionSource::NeedActivite(int Index, TDonneesActivite& Activite) const {
    // The cast relies on Selectionne, which asks the query for TEventActivite events only.
    const auto& source = static_cast<const TEventActivite&>(*travail_.GetItem(Index));
    const bool horsChamps = !decoupage_ && query_ != nullptr &&
                            query_->GetOptions().Contains(eqoAvecHorsChamps);
    DecritActivite(source, Activite, horsChamps, reglementation_);
}

void TzemInfractionSource::DecritActivite(const TEventActivite& Source,
                                          TDonneesActivite& Activite, bool ChangeHorsChamps,
                                          const std::string& Reglementation) {
    Activite.DHDebut = Source.GetstartDateGMT();
    Activite.DHFin = Source.GetendDateGMT();
    const std::uint8_t marque = Source.GetTypeHorsChamps();
    Activite.HorsChamps = marque == kHorsChampsHC;
    Activite.FerryTrain = marque == kHorsChampsFT;
    Activite.ActiviteFerryTrain = marque == kHorsChampsAFT;
    switch (Source.GetTypeActivite()) {
        case atInconnu: Activite.Activite = aInconnue; break;
        case atConduite: Activite.Activite = aConduite; break;
        case atRepos: Activite.Activite = aRepos; break;
        case atTravail: Activite.Activite = aTravail; break;
        case atDispo: Activite.Activite = aDispo; break;
        default: break;  // several kinds: left as the caller set it
    }
    // Copied before the change below, so the real kind survives in ActiviteOrigine; the activity
    // table can later read either column.
    Activite.ActiviteOrigine = Activite.Activite;
    // The HC and FT marks become rest under any regulation, TP under "OTR2" only, and AFT keeps
    // its kind.
    if (ChangeHorsChamps && (marque == kHorsChampsHC || marque == kHorsChampsFT ||
                             (marque == kHorsChampsTP && Reglementation == "OTR2")))
        Activite.Activite = aRepos;
    switch (Source.GetReposType()) {
        case kReposTypeJournalier: Activite.Decoupage = "J"; break;
        case kReposTypeHebdomadaire: Activite.Decoupage = "H"; break;
        default: Activite.Decoupage = "X"; break;
    }
    // The digit tells a crew rest from a single one: a daily rest in a crew gives "J2", which
    // MarqueCoupure turns into "A2". "X" takes no digit.
    if (Activite.Decoupage != "X") Activite.Decoupage += Source.GetReposEquipage() ? "2" : "1";
    // A constant of six characters, the width LigneActivite keeps: it says that there was a crew,
    // not who was in it.
    Activite.Equipier = Source.Equipage ? "000000" : "";
    // A place above 2 is not handed on; LieuRepos then keeps the value the caller gave it.
    if (Source.GetReposLieu() <= 2) Activite.LieuRepos = Source.GetReposLieu();
}

void TzemInfractionSource::ModuleDecoupage(int Index, const std::string& Decoupage) {
    // Index refers to the current work list, so a module must report its cuts before it asks for
    // another period.
    auto& activite = static_cast<TEventActivite&>(*travail_.GetItem(Index));
    // An "X" code is passed on only for activities where GetAttributsReposSaisis() is true; other
    // codes always go to the receiver when one is set.
    if ((activite.GetAttributsReposSaisis() || !CommenceParX(Decoupage)) && OnInfractionDecoupage)
        OnInfractionDecoupage(*this, activite, Decoupage);
}

}  // namespace karvelon
