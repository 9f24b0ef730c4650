/*
 * Runs one infringement calculation for a driver and hands the findings to the host through
 * callbacks. CalculInfractionModule calls CalculInfractionPeriode once, and a second time when the
 * first pass met ferry/train activities. A pass loads texts and parameters, fills the activity
 * table, looks for a starting row, lets TParcoursEU walk from there and delivers the collected
 * findings. TRun carries the data of one call across both passes, while the rule state in TEtatEU
 * is rebuilt for each pass. The ferry/train list lives outside TRun and is therefore emptied on
 * the normal and on the error exit.
 */
#include "engine/eu/uZemModuleInfraction.h"

#include <cstdint>

#include "engine/eu/uZemCodesEU.h"
#include "engine/eu/uZemEtatEU.h"
#include "engine/eu/uZemLignesInfractionEU.h"
#include "engine/eu/uZemParcoursEU.h"
#include "engine/eu/uZemReglesServiceEU.h"
#include "engine/frame/uZemFerryTrain.h"
#include "engine/frame/uZemModuleFactory.h"
#include "engine/frame/uZemParametresInfraction.h"
#include "engine/frame/uZemRoutinesCalcul.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

// A rest of at least 87 h opens the walk.
constexpr TDateTime kReposLong = 3.625;

}  // namespace

struct TZemModuleInfraction::TRun {
    int Identifiant = 0;
    int Mode = 0;
    int Option = 0;
    TDateTime DHDebut = 0;
    TDateTime DHFin = 0;
    TTableActivites Activites;
    TTableInfractions Infractions;
    bool FerryTrain = false;  // a ferry/train activity was met in the first pass
    std::unique_ptr<TEtatEU> Etat;
};

TZemModuleInfraction::TZemModuleInfraction() { StockeDefautsParametres(mmEU, Parametres()); }

TZemModuleInfraction::~TZemModuleInfraction() = default;

void TZemModuleInfraction::StartModuleCalcul() {
    textes_ = std::make_unique<TFIArray>();
    TZemModuleInfractionBase::StartModuleCalcul();
}

void TZemModuleInfraction::TerminateModuleCalcul() {
    // CalculInfractionPeriode allocates the texts again when the pointer is null, so a later
    // calculation can still run.
    textes_.reset();
    TZemModuleInfractionBase::TerminateModuleCalcul();
}

int TZemModuleInfraction::CalculInfractionModule(int Identifiant, int Mode, TDateTime DHDebut,
                                                 TDateTime DHFin, int Option) {
    LoadParametresInfraction(0, &Parametres(), OnNeedParametrage);
    DemarreSiNecessaire();
    TRun run;
    run.Identifiant = Identifiant;
    run.Mode = Mode;
    run.Option = Option;
    run.DHDebut = DHDebut;
    run.DHFin = DHFin;
    int result = 0;
    try {
        result = CalculInfractionPeriode(run, true);
        // The second pass treats ferry/train activities as ordinary ones, and its return value
        // replaces that of the first pass.
        if (run.FerryTrain) {
            // The ferry/train list filled by the first pass stays for the second one.
            run.Activites.Vide();
            run.Infractions.Vide();
            result = CalculInfractionPeriode(run, false);
        }
    } catch (...) {
        // The list outlives this call, so entries left behind by an error would leak into the next
        // calculation.
        ViderListeFerryTrain();
        throw;
    }
    ViderListeFerryTrain();
    if (OnEndModuleCalcul) OnEndModuleCalcul(Identifiant);
    return result;
}

int TZemModuleInfraction::CalculInfractionPeriode(TRun& run, bool premierePasse) {
    // Without the OnNeedParametrage callback the dictionary is not consulted and the built-in
    // values apply.
    const bool parametrage = static_cast<bool>(OnNeedParametrage);
    const TZemDictionnaireDonnee& dico = Parametres();
    if (!textes_) textes_ = std::make_unique<TFIArray>();
    ChargeTextesRegles(dico, parametrage, *textes_);
    // 0 means the host supplies no activities; AnalyseActivites returns -1 when there is nothing
    // to walk and 1 after a walk.
    if (!OnNeedInfoActivite || !OnNeedActivite) return 0;
    ChargeParametresModule(p_, 0, dico, parametrage);

    // The fetch reaches back to the start of the service period when that lies before the
    // requested start.
    TDateTime debut =
        std::min(run.DHDebut, DebutPeriodeService(p_.SERVICEGESTIONPERIODE, run.DHDebut));
    // With DOUZE_SEMAINES at 12 the fetch runs 8 + 84 = 92 days past the requested end; at 0 only
    // the 8 days remain.
    TDateTime fin = run.DHFin + 8 + (p_.DOUZE_SEMAINES > 0 ? 7.0 * p_.DOUZE_SEMAINES : 0.0);
    ChargeActivites(run, premierePasse, debut, fin);

    run.Etat = std::make_unique<TEtatEU>(p_);
    TEtatEU& e = *run.Etat;
    e.Option = run.Option;
    e.SecondePasse = !premierePasse;
    e.VersLocal = [this](TDateTime d) { return CalculateDateUtcToLocal(d); };
    e.Nuits = THeureNuitsV2(p_.INF_SERVICENUIT_DEBUTPLAGE, p_.INF_SERVICENUIT_FINPLAGE);
    TEcritureInfractionEU ecriture(p_, *textes_, run.Infractions, e, compteurLignes_);
    // The callback refers to the local writer, so it must not be called once this function has
    // returned; run.Etat, which holds it, is reset before that.
    e.AjouteInfraction = [&ecriture](const TLigneResultat& l) { ecriture.Ajoute(l); };

    const int result = AnalyseActivites(run);
    conducteurDeNuit_ = e.ConducteurDeNuit;
    // Works on the findings table, so it has to come before Livre sends the rows out.
    if (p_.SRV_JOUR_PRIO_JOURNUIT)
        PrioriteServiceJourNuit(run.Infractions, p_.SERVICE_12h30, p_.INF_SERVICENUIT_SEUIL);
    Livre(run, premierePasse);
    run.Etat.reset();
    return result;
}

void TZemModuleInfraction::AjouteActivite(TRun& run, const TDonneesActivite& a, bool horsChamps) {
    if (a.DHDebut == a.DHFin) return;
    TLigneActivite l = LigneActivite(a);
    // Both letters are overwritten, so an out-of-scope activity reads as rest whichever column the
    // run uses.
    if (horsChamps) l.Activite = l.ActiviteOrigine = 'R';
    // This module wraps the distance to 16 bits and keeps the rest place text whole.
    l.Kms = static_cast<std::int16_t>(a.Km);
    l.SI4 = std::to_string(a.LieuRepos);
    run.Activites.Ajoute(l);
}

void TZemModuleInfraction::ChargeActivites(TRun& run, bool premierePasse, TDateTime debut,
                                           TDateTime fin) {
    run.Activites.ChoisitColonne(run.Mode == 1);
    int count = 0;
    TFiltreRecherche filtre = [](TActivite type, TDateTime duree) {
        return type == aRepos && duree >= kReposLong;
    };
    OnNeedInfoActivite(run.Identifiant, debut, fin, count, filtre);
    for (int i = 0; i < count; ++i) {
        TDonneesActivite a;
        OnNeedActivite(run.Identifiant, i, a);
        // Clearing the mark sends the activity down the ordinary branch, so the second pass
        // neither lists it again nor leaves a gap in the table.
        if (!premierePasse) a.ActiviteFerryTrain = false;
        // Tested before the ferry/train mark: an activity carrying both becomes a rest and does
        // not trigger a second pass.
        if (a.HorsChamps) {
            AjouteActivite(run, a, true);
        } else if (a.ActiviteFerryTrain) {
            if (a.DHFin != a.DHDebut) {
                ListeFerryTrain().Emplace(run.Mode == 1 ? a.Activite : a.ActiviteOrigine, a.DHDebut,
                                          a.DHFin);
                run.FerryTrain = true;
            }
        } else {
            AjouteActivite(run, a, false);
        }
    }
    // An empty table gets no sentinel, so AnalyseActivites finds no activity in it and returns -1.
    if (run.Activites.Empty()) return;
    run.Activites.Ajoute(run.Activites.Sentinelle());
}

// Searches backwards for a daily-cut rest that belongs to an unbroken run of at least 87 h, and
// returns the first row after it that is not rest. Returns -1 when no such run exists or when
// nothing but rest follows it.
int TZemModuleInfraction::PositionneDebut(const TRun& run, TDateTime debutAnalyse) const {
    const TTableActivites& t = run.Activites;
    int i = std::min(t.PremiereDepuis(debutAnalyse - 1), t.Count() - 1);
    while (i >= 0) {
        while (i >= 0 && !t[i].CoupureJournaliere()) --i;
        if (i < 0) return -1;
        if (t.Lettre(i) != 'R') {
            --i;
            continue;
        }
        int j = i;
        while (j > 0 && t.Lettre(j - 1) == 'R') --j;
        // The run is measured from its first rest row to the end of the cut row. Friday 18:00 to
        // Tuesday 10:00 gives 88 h and is accepted; Friday 18:00 to Monday 06:00 gives 60 h, and
        // the search goes on before row j.
        if (t[i].DHFin - t[j].DHDebut >= kReposLong) {
            while (i < t.Count() && t.Lettre(i) == 'R') ++i;
            return i < t.Count() ? i : -1;
        }
        i = j - 1;
    }
    return -1;
}

int TZemModuleInfraction::AnalyseActivites(TRun& run) {
    TEtatEU& e = *run.Etat;
    const TTableActivites& t = run.Activites;
    const bool colonne = run.Mode == 1;
    e.DebutPeriode = DateOf(run.DHDebut);
    e.FinPeriode = DateOf(run.DHFin) + EncodeTime(23, 59, 59);
    const TDateTime reference = LundiDeLaSemaine(e.DebutPeriode);
    bool activite = false;
    // At least one row other than rest must start between the Monday of the first week and the end
    // of the period, otherwise the walk is skipped.
    for (int i = t.PremiereDepuis(reference - 1); i < t.Count() && !activite; ++i) {
        if (t[i].DHDebut > e.FinPeriode) break;
        const char c = t.Lettre(i);
        activite = c != 'R' && t[i].DHDebut >= reference;
    }
    if (!activite) return -1;
    const TDateTime debutAnalyse =
        std::min(DebutPeriodeService(p_.SERVICEGESTIONPERIODE, e.DebutPeriode), e.DebutPeriode);
    const int debut = PositionneDebut(run, debutAnalyse);
    if (debut < 0) return -1;
    TParcoursEU(e, t, colonne).Execute(debut);
    return 1;
}

void TZemModuleInfraction::Livre(TRun& run, bool premierePasse) {
    for (const TLigneInfraction* ligne : run.Infractions.Ordonnees()) {
        if (!OnInfraction) break;
        const TLigneInfraction& r = *ligne;
        const bool ferry = IsCodeFerryTrain(r.InR_CodeInf);
        // When ferry/train activities were met, the first pass delivers only the ferry/train codes
        // and the second only the others, so no finding goes out from both passes. Without them
        // the single pass delivers everything.
        if (premierePasse ? (run.FerryTrain && !ferry) : ferry) continue;
        const int c = r.InR_CodeInf;
        const TDonneesInfraction d =
            DonneesInfraction(run.Identifiant, r, PorteSegmentsConduite(c) || c == 39);
        // Only EZEMException is absorbed here; another exception type leaves the loop and reaches
        // the cleanup in CalculInfractionModule.
        try {
            OnInfraction(d);
        } catch (const EZEMException& ex) {
            if (OnMessage) OnMessage(ex.what());
        }
    }
}

void RegisterModuleInfractionEU() {
    RegisterModuleInfraction(0, [] { return std::make_unique<TZemModuleInfraction>(); });
}

}  // namespace karvelon
