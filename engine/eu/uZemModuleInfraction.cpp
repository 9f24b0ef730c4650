#include "engine/eu/uZemModuleInfraction.h"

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

// "A" + the crew digit of a cut code, or "-" for "X" (and for no code at all).
std::string MarqueCoupe(const std::string& decoupage) {
    if (decoupage.empty() || decoupage[0] == 'X') return "-";
    return "A" + decoupage.substr(1, 1);
}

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
        if (run.FerryTrain) {
            // The ferry/train list filled by the first pass stays for the second one.
            run.Activites.Vide();
            run.Infractions.Vide();
            result = CalculInfractionPeriode(run, false);
        }
    } catch (...) {
        ViderListeFerryTrain();
        throw;
    }
    ViderListeFerryTrain();
    if (OnEndModuleCalcul) OnEndModuleCalcul(Identifiant);
    return result;
}

int TZemModuleInfraction::CalculInfractionPeriode(TRun& run, bool premierePasse) {
    const bool parametrage = static_cast<bool>(OnNeedParametrage);
    const TZemDictionnaireDonnee& dico = Parametres();
    if (!textes_) textes_ = std::make_unique<TFIArray>();
    textes_->fill(std::string());
    LoadFichierTexte(
        0, parametrage ? dico.LitTexte("REPFICHIERTEXTE", "") : "",
        parametrage ? dico.LitTexte("NOMFICHIERTEXTE", kNomFichierTexte) : kNomFichierTexte, 300, 0,
        *textes_, parametrage ? dico.LitTexte("NOMSECTION", kNomSectionTexte) : kNomSectionTexte);
    if (!OnNeedInfoActivite || !OnNeedActivite) return 0;
    ChargeParametresModule(p_, 0, dico, parametrage);

    TDateTime debut =
        std::min(run.DHDebut, DebutPeriodeService(p_.SERVICEGESTIONPERIODE, run.DHDebut));
    TDateTime fin = run.DHFin + 8 + (p_.DOUZE_SEMAINES > 0 ? 7.0 * p_.DOUZE_SEMAINES : 0.0);
    ChargeActivites(run, premierePasse, debut, fin);

    run.Etat = std::make_unique<TEtatEU>(p_);
    TEtatEU& e = *run.Etat;
    e.Option = run.Option;
    e.SecondePasse = !premierePasse;
    e.VersLocal = [this](TDateTime d) { return CalculateDateUtcToLocal(d); };
    e.Nuits = THeureNuitsV2(p_.INF_SERVICENUIT_DEBUTPLAGE, p_.INF_SERVICENUIT_FINPLAGE);
    TEcritureInfractionEU ecriture(p_, *textes_, run.Infractions, e, compteurLignes_);
    e.AjouteInfraction = [&ecriture](const TLigneResultat& l) { ecriture.Ajoute(l); };

    const int result = AnalyseActivites(run);
    conducteurDeNuit_ = e.ConducteurDeNuit;
    if (p_.SRV_JOUR_PRIO_JOURNUIT)
        PrioriteServiceJourNuit(run.Infractions, p_.SERVICE_12h30, p_.INF_SERVICENUIT_SEUIL);
    Livre(run, premierePasse);
    run.Etat.reset();
    return result;
}

void TZemModuleInfraction::AjouteActivite(TRun& run, const TDonneesActivite& a, bool horsChamps) {
    if (a.DHDebut == a.DHFin) return;
    TLigneActivite l;
    l.DHDebut = a.DHDebut;
    l.DHFin = a.DHFin;
    l.CodeEquipier = a.Equipier.substr(0, 6);
    l.Activite = horsChamps ? 'R' : ActiviteToChar(a.Activite);
    l.ActiviteOrigine = horsChamps ? 'R' : ActiviteToChar(a.ActiviteOrigine);
    l.Kms = static_cast<std::int16_t>(a.Km);
    l.SI4 = std::to_string(a.LieuRepos);
    l.ReposH = !a.Decoupage.empty() && a.Decoupage[0] == 'H' ? "A" + a.Decoupage.substr(1, 1) : "-";
    l.ReposI = l.ReposJ = MarqueCoupe(a.Decoupage);
    l.Regulier = a.Regulier.substr(0, 1);
    run.Activites.Ajoute(l);
}

void TZemModuleInfraction::ChargeActivites(TRun& run, bool premierePasse, TDateTime debut,
                                           TDateTime fin) {
    int count = 0;
    TFiltreRecherche filtre = [](TActivite type, TDateTime duree) {
        return type == aRepos && duree >= kReposLong;
    };
    OnNeedInfoActivite(run.Identifiant, debut, fin, count, filtre);
    for (int i = 0; i < count; ++i) {
        TDonneesActivite a;
        OnNeedActivite(run.Identifiant, i, a);
        if (!premierePasse) a.ActiviteFerryTrain = false;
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
    if (run.Activites.Empty()) return;
    TLigneActivite sentinelle;
    sentinelle.DHDebut = EncodeDate(1000, 1, 1);
    sentinelle.DHFin = run.Activites[0].DHDebut;
    sentinelle.Activite = sentinelle.ActiviteOrigine = 'R';
    sentinelle.ReposH = sentinelle.ReposI = sentinelle.ReposJ = "A1";
    sentinelle.Regulier = run.Activites[0].Regulier;
    run.Activites.Ajoute(sentinelle);
}

int TZemModuleInfraction::PositionneDebut(const TRun& run, TDateTime debutAnalyse) const {
    const TTableActivites& t = run.Activites;
    const bool colonne = run.Mode == 1;
    auto lettre = [&](int i) { return colonne ? t[i].Activite : t[i].ActiviteOrigine; };
    int i = std::min(t.Cherche(debutAnalyse - 1), t.Count() - 1);
    while (i >= 0) {
        while (i >= 0 && !t[i].CoupeJournaliere()) --i;
        if (i < 0) return -1;
        if (lettre(i) != 'R') {
            --i;
            continue;
        }
        int j = i;
        while (j > 0 && lettre(j - 1) == 'R') --j;
        if (t[i].DHFin - t[j].DHDebut >= kReposLong) {
            while (i < t.Count() && lettre(i) == 'R') ++i;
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
    for (int i = t.Cherche(reference - 1); i < t.Count() && !activite; ++i) {
        if (t[i].DHDebut > e.FinPeriode) break;
        const char c = colonne ? t[i].Activite : t[i].ActiviteOrigine;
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
    run.Infractions.TrieParCle();
    for (int i = 0; i < run.Infractions.Count() && OnInfraction; ++i) {
        const TLigneInfractionEU& r = run.Infractions[i];
        const bool ferry = IsCodeFerryTrain(r.InR_CodeInf);
        if (premierePasse ? (run.FerryTrain && !ferry) : ferry) continue;
        TDonneesInfraction d;
        d.Identifiant = run.Identifiant;
        d.CodeInfraction = r.InR_CodeInf;
        d.DHDebut = r.InR_DateDeb;
        d.DHFin = r.InR_DateFinDT;
        d.Duree = r.InR_DureeTXT;
        d.Norme = r.InR_NormeTXT;
        d.Commentaire = r.InR_Comment;
        d.NbPoint = r.InR_Point;
        d.CinquiemeClasse = r.InR_CinqCL;
        d.CodeLigne = r.InR_CodeLigne;
        d.Titre = r.InR_Titre;
        d.Infrac = r.InR_Infrac;
        d.DHDebutRepos = r.InR_DateDebutRepos;
        d.DHFinRepos = r.InR_DateFinRepos;
        const int c = r.InR_CodeInf;
        if ((c >= 1 && c <= 4) || c == 33 || c == 39)
            if (!r.InR_Col2.empty()) d.ListeCleValeur.push_back("NbSegmentConduite=" + r.InR_Col2);
        d.DureeVal = r.InR_DureeVAL;
        d.NormeVal = r.InR_NormeVAL;
        d.TypeData = r.InR_TypeData;
        d.CodeInf_EU = r.InR_CodeInf_EU;
        d.Grav_EU = r.InR_Grav_EU;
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
