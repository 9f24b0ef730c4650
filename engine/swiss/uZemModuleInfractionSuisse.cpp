/*
 * Calculates the Swiss infractions of one driver per call and hands them to the caller's
 * callbacks. CalculInfractionSuisse sets the order: reset the state, load parameters and texts,
 * fetch the activities, analyse the period, then deliver the findings. The analysis starts from a
 * long rest found by searching backwards, so that its counters begin from a known point, and
 * ParcoursActivites goes on from curseur_. The activity and finding tables live for one run,
 * whereas textes_ is kept until TerminateModuleCalcul.
 */
#include "engine/swiss/uZemModuleInfractionSuisse.h"

#include <exception>

#include "engine/frame/uZemEngineState.h"
#include "engine/frame/uZemModuleFactory.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon {

namespace {

constexpr TDateTime kReposLong = 3.625;  // 87 h

// Frees the run's tables and lists whatever happens.
template <class F>
struct TALaFin {
    F f;
    // Runs on a normal return, an early return and an exception alike.
    ~TALaFin() { f(); }
};
template <class F>
TALaFin(F) -> TALaFin<F>;

}  // namespace

void RegisterModuleInfractionSuisse() {
    RegisterModuleInfraction(TZemModuleInfractionSuisse::kModeModule,
                             [] { return std::make_unique<TZemModuleInfractionSuisse>(); });
}

TZemModuleInfractionSuisse::TZemModuleInfractionSuisse() {
    StockeParametresCreationSuisse(Parametres());
}

TZemModuleInfractionSuisse::~TZemModuleInfractionSuisse() = default;

// Accepts rests of 87 h or more, the limit included. It is passed to the activity handler and uses
// the same threshold as PositionneDebutAnalyse.
bool TZemModuleInfractionSuisse::FiltreReposLong(TActivite TypeActivite, TDateTime Duree) {
    return TypeActivite == aRepos && CompareDateTime(Duree, kReposLong) >= 0;
}

void TZemModuleInfractionSuisse::StartModuleCalcul() {
    LoadParametres(0);
    textes_ = std::make_unique<TFIArray>();
    TZemModuleInfractionBase::StartModuleCalcul();
}

void TZemModuleInfractionSuisse::TerminateModuleCalcul() {
    textes_.reset();
    TZemModuleInfractionBase::TerminateModuleCalcul();
}

void TZemModuleInfractionSuisse::LoadParametres(int Portee) {
    LoadParametresSuisse(Portee, Parametres(), OnNeedParametrage);
}

void TZemModuleInfractionSuisse::InitParametres(int Portee) {
    InitParametresSuisse(Portee, Parametres(), static_cast<bool>(OnNeedParametrage), p_);
    // Only Portee 0 starts afresh. Any other value reloads the parameters and leaves the running
    // counters and rest slots untouched.
    if (Portee == 0) {
        e_ = TEtat{};
        RazTabSommeCoup();
        reposJournalier_ = {};
        reposService_ = {};
        reposAvecService_ = std::make_unique<TReposAndServiceList>();
    }
    // Set on every call, because the reloaded parameters may change TypeReglementation.
    nbSlotsRepos_ = p_.TypeReglementation == 2 ? 2 : 3;
}

int TZemModuleInfractionSuisse::CalculInfractionModule(int Identifiant, int Mode, TDateTime DHDebut,
                                                       TDateTime DHFin, int Option) {
    return CalculInfractionSuisse(Identifiant, Mode, DHDebut, DHFin, Option);
}

void TZemModuleInfractionSuisse::ChargeFichierTexte() {
    const bool parametrage = static_cast<bool>(OnNeedParametrage);
    groupeActivite_ = parametrage ? Parametres().LitTexte("TYPEACTIVITE", "00") : "00";
    if (!textes_) textes_ = std::make_unique<TFIArray>();
    ChargeTextesRegles(Parametres(), parametrage, *textes_);
}

// Gives an empty text for an unknown number or when no texts are loaded. The result is a
// reference, so it must not be kept beyond the life of textes_.
const std::string& TZemModuleInfractionSuisse::Texte(int Numero) const {
    static const std::string vide;
    if (!textes_ || Numero < 0 || Numero >= kTailleFIArray) return vide;
    return (*textes_)[static_cast<std::size_t>(Numero)];
}

int TZemModuleInfractionSuisse::CalculInfractionSuisse(int Identifiant, int Mode, TDateTime DHDebut,
                                                       TDateTime DHFin, int Option) {
    ResetEngineState();
    reposAvecService_ = std::make_unique<TReposAndServiceList>();
    TALaFin libere{[this] {
        reposAvecService_.reset();
        infractions_.reset();
        activites_.reset();
    }};
    DemarreSiNecessaire();
    ChargeFichierTexte();
    option1_ = Option == 1;
    codeLigne_ = 0;
    infractions_ = std::make_unique<TTableInfractions>();
    // Without both activity callbacks the run ends with 0, and neither findings nor
    // OnEndModuleCalcul are sent.
    if (!OnNeedInfoActivite || !OnNeedActivite) return 0;

    RemplitActivites(Identifiant, DHDebut, DHFin);
    const int resultat = CalculPeriode(Mode, DHDebut, DHFin);
    // Runs even when CalculPeriode returned -1; the result is only passed back to the caller.
    Livre(Identifiant);
    if (OnEndModuleCalcul) OnEndModuleCalcul(Identifiant);
    return resultat;
}

void TZemModuleInfractionSuisse::RemplitActivites(int Identifiant, TDateTime DHDebut,
                                                  TDateTime DHFin) {
    activites_ = std::make_unique<TTableActivites>();
    int count = 0;
    OnNeedInfoActivite(Identifiant, DHDebut, DHFin, count, &FiltreReposLong);
    // What the handler leaves untouched keeps the previous answer.
    TDonneesActivite a;
    for (int index = 0; index < count; ++index) {
        OnNeedActivite(Identifiant, index, a);
        // Activities of zero length are dropped and never reach the analysis.
        if (a.DHFin != a.DHDebut) activites_->Ajoute(LigneActivite(a));
    }
    // An empty table gets no sentinel, so that CalculPeriode can still recognise it and return -1.
    if (activites_->Count() == 0) return;
    // Every run starts after an endless weekly rest.
    TLigneActivite sentinelle = activites_->Sentinelle();
    sentinelle.SI4 = "0";
    activites_->Ajoute(sentinelle);
}

void TZemModuleInfractionSuisse::Livre(int Identifiant) {
    if (!OnInfraction) return;
    for (const TLigneInfraction* r : infractions_->Ordonnees()) {
        const TDonneesInfraction d =
            DonneesInfraction(Identifiant, *r, PorteSegmentsConduite(r->InR_CodeInf));
        // A handler that throws on one finding does not stop the delivery of the next ones.
        try {
            OnInfraction(d);
        } catch (const std::exception& ex) {
            if (OnErreurLivraison)
                OnErreurLivraison(ex.what());
            else
                GetZemNotifier().ShowMessage(ex.what());
        }
    }
}

char TZemModuleInfractionSuisse::Lettre(int Index) const {
    const TLigneActivite& l = (*activites_)[Index];
    return mode_ == 1 ? l.Activite : l.ActiviteOrigine;
}

// Returns -1 when there is nothing to analyse or no valid starting point, otherwise the result of
// ParcoursActivites.
int TZemModuleInfractionSuisse::CalculPeriode(int Mode, TDateTime DHDebut, TDateTime DHFin) {
    mode_ = Mode;
    debutPeriode_ = DateOf(DHDebut);
    finPeriode_ = DateOf(DHFin) + EncodeTime(23, 59, 59);
    if (activites_->Count() == 0) return -1;
    int depart = activites_->PremiereDepuis(debutPeriode_ - 1);
    // The search may run past the last row, so the index is brought back to a valid one.
    if (depart >= activites_->Count()) depart = activites_->Count() - 1;
    if (!ExisteActivitePeriode(depart)) return -1;
    int index = depart;
    if (!PositionneDebutAnalyse(index)) return -1;
    // Moves to the first activity that is not a rest. It also works from an index of -1, which the
    // increment turns into the first row.
    for (++index; index < activites_->Count() && Lettre(index) == 'R';) ++index;
    curseur_ = index;
    return ParcoursActivites();
}

bool TZemModuleInfractionSuisse::ExisteActivitePeriode(int Depart) const {
    for (int i = Depart; i < activites_->Count(); ++i) {
        if (Lettre(i) == 'R') continue;
        const TDateTime debut = (*activites_)[i].DHDebut;
        if (debut >= debutPeriode_ && debut <= finPeriode_) return true;
        // Relies on rows in time order: once one starts after the period, no later row can fall
        // inside it.
        if (debut >= finPeriode_) return false;
    }
    return false;
}

// Walks back to the nearest daily break that ends an unbroken run of rests of at least 87 h in
// all, so 40 h followed by 50 h qualifies.
bool TZemModuleInfractionSuisse::PositionneDebutAnalyse(int& Index) const {
    int i = Index;
    for (;;) {
        while (i >= 0 && !(*activites_)[i].CoupureJournaliere()) --i;
        if (i < 0) {
            Index = -1;
            // With no such rest, the analysis may begin at the top of the table only if that row
            // is a rest.
            return Lettre(0) == 'R';
        }
        if (Lettre(i) != 'R') {
            --i;
            continue;
        }
        const TDateTime finRepos = (*activites_)[i].DHFin;
        int j = i;
        while (j > 0 && Lettre(j - 1) == 'R') --j;
        // Steps in front of the run, which serves both outcomes: the caller skips the rests from
        // there, or the search continues with older rows.
        i = j - 1;
        if (CompareDateTime(finRepos - (*activites_)[j].DHDebut, kReposLong) >= 0) {
            Index = i;
            return true;
        }
    }
}

}  // namespace karvelon
