/*
 * Computes the infractions of one driver over a requested period. Activities come in through
 * callbacks, are stored in a table closed by a sentinel, and CalculPeriode finds a starting point
 * behind a long rest before it launches the walk. Findings gather in a result table during the
 * walk and are delivered in order once it has ended. Parameters must be initialised before the
 * activities are read, because they decide how far back the request goes.
 */
#include "engine/swiss2011/uZemModuleInfractionSuisse2011.h"

#include <string>
#include <vector>

#include "engine/frame/uZemModuleFactory.h"
#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/frame/uZemService26Semaines.h"
#include "engine/swiss2011/uZemSuisse2011Etat.h"
#include "engine/swiss2011/uZemSuisse2011Parcours.h"
#include "engine/swiss2011/uZemSuisse2011Resultats.h"

namespace karvelon {

using namespace suisse2011;

namespace {

// Codes an independent driver is not told about.
bool CacheIndependant(int code) {
    return (code >= 20 && code <= 25) || code == 28 || code == 31 || code == 32 || code == 36;
}

// The request starts 26 weeks before the Saturday on or before DHDebut when the 26-week check is
// on.
TDateTime DebutDemande(TDateTime DHDebut, bool service26Semaines) {
    if (!service26Semaines) return DHDebut;
    // 182 days are 26 weeks. From a Wednesday the request first goes back 4 days to Saturday, then
    // 182 more.
    return JourSemaineAvant(DHDebut, 6) - 182;
}

}  // namespace

TZemModuleInfractionSuisse2011::TZemModuleInfractionSuisse2011() {
    StockeDefautsCreation(Parametres());
}

TZemModuleInfractionSuisse2011::~TZemModuleInfractionSuisse2011() = default;

void TZemModuleInfractionSuisse2011::StartModuleCalcul() {
    LoadParametres(0);
    // Replaces an earlier table, so a restart begins with blank texts. They are filled at each
    // calculation by ChargeTextes.
    textes_ = std::make_unique<TFIArray>();
    TZemModuleInfractionBase::StartModuleCalcul();
}

void TZemModuleInfractionSuisse2011::TerminateModuleCalcul() {
    // Freed before the base class fires the stop, so a handler of that event already finds
    // TextesCharges() false.
    textes_.reset();
    TZemModuleInfractionBase::TerminateModuleCalcul();
}

void TZemModuleInfractionSuisse2011::LoadParametres(int Scope) {
    // The qualifier is needed: the bare name would find this member function and not the free one.
    suisse2011::LoadParametres(Scope, Parametres(), OnNeedParametrage);
}

void TZemModuleInfractionSuisse2011::InitParametres(int Scope) {
    suisse2011::InitParametres(Scope, Parametres(), static_cast<bool>(OnNeedParametrage),
                               parametres_);
    // Every calculation passes through here with scope 0, so no 26-week data carries over from one
    // driver to the next.
    if (Scope == 0 && parametres_.SERVICE26SEM_ACTIF) Service26Semaines().Vider();
}

bool TZemModuleInfractionSuisse2011::FiltreReposLong(TActivite Activite, TDateTime Duree) {
    return Activite == aRepos && SupEg(Duree, kReposLong);
}

void TZemModuleInfractionSuisse2011::ChargeTextes() {
    // Covers a calculation that runs when no start has created the table, or after a stop has
    // freed it.
    if (!textes_) textes_ = std::make_unique<TFIArray>();
    ChargeTextesRegles(Parametres(), static_cast<bool>(OnNeedParametrage), *textes_);
}

void TZemModuleInfractionSuisse2011::LitActivites(int Identifiant, TDateTime DHDebut,
                                                  TDateTime DHFin, TTableActivites& T) {
    const TDateTime debut = DebutDemande(DHDebut, parametres_.SERVICE26SEM_ACTIF);
    // Stays 0 if the handler does not set it, and the table then receives only its sentinel.
    int count = 0;
    // Asks for eight days past the requested end, so the table also holds rows after the period,
    // while the period itself is not extended.
    OnNeedInfoActivite(Identifiant, debut, DHFin + 8, count, &FiltreReposLong);
    TDonneesActivite a;  // fields the handler leaves alone keep their previous value
    for (int i = 0; i < count; ++i) {
        OnNeedActivite(Identifiant, i, a);
        // Entries of zero length are left out of the table.
        if (CompareDateTime(a.DHDebut, a.DHFin) == 0) continue;
        T.Insere(LigneDepuisActivite(a));
    }
    T.AjouteSentinelle();
}

int TZemModuleInfractionSuisse2011::CalculInfractionModule(int Identifiant, int ActivityOption,
                                                           TDateTime DHDebut, TDateTime DHFin,
                                                           int DetectionOption) {
    DemarreSiNecessaire();
    ChargeTextes();
    detection_ = DetectionOption == 1;
    // Must come before LitActivites, which reads the 26-week switch, and before the parameters are
    // copied into the state.
    InitParametres(0);
    if (!OnNeedInfoActivite || !OnNeedActivite) return 0;

    TTableActivites activites;
    LitActivites(Identifiant, DHDebut, DHFin, activites);

    TTableResultats resultats;
    // The state points at the local result table and the module's texts, and its writer callback
    // refers back to the state itself. It must therefore stay in place and not outlive this call.
    TEtatSuisse2011 etat;
    etat.P = parametres_;
    etat.Textes = textes_.get();
    etat.Resultats = &resultats;
    etat.CompteurLignes = &compteurLignes_;
    etat.VersLocal = [this](TDateTime d) { return CalculateDateUtcToLocal(d); };
    etat.DHDebutDemande = DHDebut;
    etat.DHFinDemande = DHFin;
    etat.AjouteResultat = [&etat](const TLigneResultat& l) { AjouteResultat(etat, l); };

    const int resultat = CalculPeriode(etat, activites, ActivityOption, DHDebut, DHFin, detection_);
    // Runs even when the pass returned -1. The table is then empty, but the end callback still
    // fires.
    Livre(Identifiant, resultats);
    if (OnEndModuleCalcul) OnEndModuleCalcul(Identifiant);
    return resultat;
}

void TZemModuleInfractionSuisse2011::Livre(int Identifiant, const TTableResultats& R) const {
    if (!OnInfraction) return;
    for (const TLigneInfraction* r : R.Ordonnees()) {
        // Rows hidden from an independent driver are skipped here only, so they still exist in the
        // table and have used up a row number.
        if (parametres_.TYPECONDUCTEURINDEP == 1 && CacheIndependant(r->InR_CodeInf)) continue;
        OnInfraction(DonneesInfraction(Identifiant, *r, PorteSegmentsConduite(r->InR_CodeInf)));
    }
}

namespace suisse2011 {

// Only the start of a row counts: work from Sunday 23:00 to Monday 02:00 does not qualify by
// itself. The early exit relies on rows being in order of their start.
bool ExisteActivitePeriode(const TTableActivites& T, TDateTime FinPeriode, TDateTime Lundi) {
    for (int i = T.PremiereDepuis(Lundi - 1); i < T.Count(); ++i) {
        if (T.Lettre(i) == 'R') continue;
        const TDateTime debut = T[i].DHDebut;
        if (debut >= Lundi && debut <= FinPeriode) return true;
        if (debut >= FinPeriode) return false;
    }
    return false;
}

int PositionneDebutAnalyse(const TTableActivites& T, TDateTime DebutPeriode) {
    if (T.Count() == 0) return -1;
    int i = T.PremiereDepuis(DebutPeriode - 1);
    if (i >= T.Count()) i = T.Count() - 1;
    // Searches backwards for a row with a daily cut, then joins the unbroken run of rest rows
    // ending there. Rests of 40 h and 50 h in a row span 90 h and so reach the 87 h together. The
    // result is the index of the cut row itself, and the caller steps past it.
    for (int c = i; c >= 0; --c) {
        if (!T[c].CoupureJournaliere()) continue;
        int j = c;
        while (j >= 0 && T.Lettre(j) == 'R') --j;
        if (j < c && SupEg(T[c].DHFin - T[j + 1].DHDebut, kReposLong)) return c;
    }
    return -1;
}

int CalculPeriode(TEtatSuisse2011& E, TTableActivites& T, int ActivityOption, TDateTime DHDebut,
                  TDateTime DHFin, bool OptionDetection) {
    // Comes first because the functions below read activity letters, which depend on the chosen
    // column.
    T.ChoisitColonne(ActivityOption == 1);
    // The period is widened to whole days: a request from 10:30 to 15:00 runs from 00:00 to
    // 23:59:59.
    E.FinPeriode = DateOf(DHFin) + EncodeTime(23, 59, 59);
    E.DebutPeriode = DateOf(DHDebut);
    const TDateTime lundi = LundiDeLaSemaine(E.DebutPeriode);
    if (!ExisteActivitePeriode(T, E.FinPeriode, lundi)) return -1;
    const int coupure = PositionneDebutAnalyse(T, E.DebutPeriode);
    if (coupure < 0) return -1;
    // Steps over the cut row and rest rows that follow it, so the walk begins on an activity.
    int position = coupure + 1;
    while (position < T.Count() && T.Lettre(position) == 'R') ++position;
    ParcoursActivites(E, T, position, OptionDetection);
    return 1;
}

}  // namespace suisse2011

void RegisterModuleInfractionSuisse2011() {
    // The factory builds a new module at each call, so parameters, texts and row numbering are not
    // shared between modules.
    RegisterModuleInfraction(2, [] { return std::make_unique<TZemModuleInfractionSuisse2011>(); });
}

}  // namespace karvelon
