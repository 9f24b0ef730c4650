#pragma once
// Rule module of the Swiss rules ("OTR1", "OTR2"; also "UE" and "AETR" on request). It fetches
// the activities of a period into an activity table, walks it once segment by segment, writes
// its findings into a findings table and hands them one by one to OnInfraction.
//
// Run entry: CalculInfractionSuisse. The inherited CalculInfraction reaches it too (after
// emptying the engine's process-wide state), so a driver that holds the module as a
// TZemModuleInfractionBase made by the mode-1 factory runs it the same way.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/uZemControlesHebdo.h"
#include "engine/frame/uZemDsFile.h"
#include "engine/frame/uZemEnregistrements.h"
#include "engine/frame/uZemModuleCalcul.h"
#include "engine/frame/uZemModuleDecoupage.h"
#include "engine/frame/uZemTablesCalcul.h"
#include "engine/swiss/uZemParametresSuisse.h"

namespace karvelon {

// Registers the Swiss module as the rule module of mode 1.
void RegisterModuleInfractionSuisse();

class TZemModuleInfractionSuisseTest;

class TZemModuleInfractionSuisse : public TZemModuleInfractionBase {
public:
    static constexpr int kModeModule = 1;
    static constexpr int kTailleTabSommeCoup = 50;

    TZemModuleInfractionSuisse();
    ~TZemModuleInfractionSuisse() override;

    void StartModuleCalcul() override;
    void TerminateModuleCalcul() override;

    void LoadParametres(int Portee);
    void InitParametres(int Portee);

    // 1 when the analysis ran, -1 when the period holds no activity to analyse, 0 when the
    // activity callbacks are missing. Mode 1 analyses Activite, any other ActiviteOrigine;
    // Option 1 takes a day's crew state from the co-driver codes.
    int CalculInfractionSuisse(int Identifiant, int Mode, TDateTime DHDebut, TDateTime DHFin,
                               int Option);

    // Receives the message of an ordinary exception raised by OnInfraction (delivery goes on);
    // unassigned: the installed notifier shows it.
    std::function<void(const std::string& Message)> OnErreurLivraison;

    int ModeModule() const { return kModeModule; }
    const TParametresSuisse& ParametresCourants() const { return p_; }
    // True for a rest of at least 87 h (the filter handed with OnNeedInfoActivite).
    static bool FiltreReposLong(TActivite TypeActivite, TDateTime Duree);

protected:
    int CalculInfractionModule(int Identifiant, int Mode, TDateTime DHDebut, TDateTime DHFin,
                               int Option) override;

private:
    friend class TZemModuleInfractionSuisseTest;  // unit checks of the walk's pieces

    struct TSegment {
        TDateTime Debut = 0;
        TDateTime Fin = 0;
        TDateTime Duree = 0;
        char Lettre = 'I';
        int Code = 0;
        int MarqueFin = 0;  // 0 none, 1 daily cut, 2 weekly cut
        int Lieu = 0;
        bool Equipier = false;
        int Distance = 0;
        bool Regulier = false;
    };
    struct TCompteurPause {
        TDateTime Service = 0;
        TDateTime Debut = 0;
        TDateTime Fin = 0;
        TDateTime Pauses = 0;
    };
    using TRepos = std::shared_ptr<TPGRepos>;
    using TListeRepos = std::vector<TRepos>;

    // State of one walk, emptied at its start.
    struct TEtat {
        // Day.
        TDateTime DebutJournee = 0;
        TDateTime DebutJourneePrecedente = 0;
        bool NouveauJour = true;
        int Equipage = -1;
        TDateTime DebutReposJour = 0;
        TDateTime FinReposJour = 0;
        TDateTime ConduiteJour = 0;
        int NbSegConduiteJour = 0;
        TDateTime ServiceJour = 0;
        TDateTime ServiceAnnonce = 0;
        bool LigneReguliere = false;
        TDateTime FinDerniereActivite = 0;
        TDateTime PlusLongReposIntermediaire = 0;
        // Weeks.
        TDateTime FinDernierReposHebdo = 0;
        TDateTime FinDerniereCoupureHebdo = 0;
        TDateTime ConduiteDepuisRH = 0;
        int NbSegDepuisRH = 0;
        int JoursEtendusDepuisRH = 0;
        int JoursEtendusSemaine = 0;
        int JoursSerie = 0;
        TDateTime DebutSerie = -1;
        int ReposReduitsSemaine = 0;
        int ReposReduitsDepuisRH = 0;
        int ServicesLongsSemaine = 0;
        // Reference period of the service limit.
        TDateTime DebutPeriodeRef = 0;
        TDateTime FinPeriodeRef = 0;
        TDateTime ServicePeriodeRef = 0;
        // Continuous driving.
        TDateTime ConduiteCC = 0;
        TDateTime DebutCC = 0;
        TDateTime FinCC = 0;
        int NbSegCC = 0;
        TDateTime TotalCoupures = 0;
        TDateTime CoupureEnAttente = 0;
        TDateTime CoupureComptee = 0;
        // Service.
        TDateTime ServiceOTR = 0;
        TDateTime DebutServiceOTR = 0;
        TDateTime FinServiceOTR = 0;
        int CodeOTR = 0;
        TDateTime ServiceDepuisRepos = 0;
        TCompteurPause Compteur6h;
        TCompteurPause Compteur9h;
        // Sunday.
        bool DimancheEnAttente = false;
        TDateTime DebutDimanche = 0;
        TDateTime FinDimanche = 0;
        // Weekly evaluation.
        TDateTime EcheanceHebdo = 0;
    };

    // Frame.
    void ChargeFichierTexte();
    void RemplitActivites(int Identifiant, TDateTime DHDebut, TDateTime DHFin);
    void Livre(int Identifiant);
    int CalculPeriode(int Mode, TDateTime DHDebut, TDateTime DHFin);
    bool ExisteActivitePeriode(int Depart) const;
    bool PositionneDebutAnalyse(int& Index) const;
    char Lettre(int Index) const;
    const std::string& Texte(int Numero) const;

    // Walk.
    int ParcoursActivites();
    void DebutParcours();
    void EtatEquipageJournee();
    TSegment ConstruitSegment(int& Index, int Limite, bool AvecMarques) const;
    void NouvelleJournee();
    void ComptabiliseSemaine();
    void TraiteCoupures();
    void EnregistreRepos();
    void CompteServiceSegment();
    void FinDeJournee();
    void FinParcours();
    void ControleWeekEnd();
    bool CompteCommeService(int Code) const;

    // Continuous driving and breaks.
    bool EstCoupure(int Code, bool Equipier) const;
    void EnregistreCoupure();
    void AjouteReposCoupure(TDateTime Fin, TDateTime Duree);
    void RazTabSommeCoup();
    TDateTime ReposCoupureMax() const;
    int ChercheReposCoupure(int OrdreExclu, TDateTime Minimum) const;
    void ComptabiliseConduite();
    void DecisionConduiteContinue();
    void GereConduiteContinue(int Cas);

    // End of a day.
    void ClasseRepos(std::array<TRep_J, 3>& Slots, bool Service, int MarqueFin, TDateTime Debut,
                     TDateTime Fin, TDateTime Duree);
    void FinDeService(int MarqueFin);
    void ControleConduiteJournaliere();
    void ControleJoursConsecutifs();
    void ControleReposJournalier();
    void ControleReposJournalierType2(int MarqueFin);
    void ControleReposReduits(int MarqueFin, TDateTime W);
    void SurplusRepos(TDateTime W);
    void ControleAmplitude();
    void ControleServiceJour();
    void ControlePeriodeReference();
    void AjouteRecup(const std::string& Type, TDateTime Debut, TDateTime Fin, TDateTime Montant,
                     int Marque);
    void RazJournee();
    bool SemaineChange() const;
    TDateTime FinFenetre() const;

    // Weekly rests and compensations.
    void ControleConduite56H(int NbConduite, TDateTime Debut, TDateTime Fin, TDateTime Conduite);
    void ControlesCoupureHebdo(TDateTime FinRepos, TDateTime DebutRepos);
    bool RegleDeuxSemaines() const;
    TDateTime NormeReposHebdo(int Lieu) const;
    void EvaluationHebdo();
    void ControleReposHebdo14j(const TPGRepos& Longest, TDateTime& PrecedentLongest);
    void ControleReposHebdo();
    void TraiteRecup();
    void FiltreListeRecup();
    void FusionneListeRecup();
    void ControleRecup(const TPGRepos& Repos);
    void DeduitSurplusRecup(const TPGRepos& Repos);

    // Service, breaks in service, OTR periods, Sunday, speed.
    void AjouteServiceJour();
    void AjouteReposAndService();
    void ControlePausesService();
    void NourritCompteurs(bool Service, bool Pause, bool ServiceCourt);
    void ControleServiceOTR1();
    void ControleCumulServiceOTR();
    void ControleServiceOTR2();
    void ControleIntervallePauses();
    void ControleDimanche();
    void EcritDimanche();
    void ControleVitesse();

    // Findings.
    void AjouteResultat(const TLigneResultat& L);
    bool EstCinquiemeClasse(int Code, TDateTime Valeur, TDateTime Norme) const;
    std::string CommentaireCoupures(TDateTime DHFin);
    std::string CommentaireReposFractionne() const;
    void TitreEtCommentaire(int CodeOrigine, const TLigneResultat& L, TLigneInfraction& R);
    void ChampsParCode(int CodeOrigine, const TLigneResultat& L, TLigneInfraction& R) const;
    TLigneResultat Ligne(int Code, int Points, TDateTime Debut, TDateTime Fin, TDateTime Valeur,
                         TDateTime Norme) const;

    TParametresSuisse p_;
    std::unique_ptr<TFIArray> textes_;
    std::unique_ptr<TTableActivites> activites_;
    std::unique_ptr<TTableInfractions> infractions_;

    // Run.
    int mode_ = 0;
    bool option1_ = false;
    std::string groupeActivite_ = "00";
    TDateTime debutPeriode_ = 0;
    TDateTime finPeriode_ = 0;
    int codeLigne_ = 0;
    int nbSlotsRepos_ = 3;
    int curseur_ = 0;
    TSegment seg_;
    TEtat e_;

    std::array<TReposCoup, kTailleTabSommeCoup> tabSommeCoup_;
    std::array<TRep_J, 3> reposJournalier_;
    std::array<TRep_J, 3> reposService_;
    TListeRepos reposDuJour_;
    TListeRepos reposJournees_;  // one per day, the longest
    TListeRepos reposFinJour_;
    TListeRepos reposHebdo_;
    std::unique_ptr<TListeSemaine> semaines_;
    std::unique_ptr<TReposAndServiceList> reposAvecService_;
    TListeRecup listeRecup_;
    TListeRecup listeAdd_;
    TListeRecup listeSup_;
    TZemListeObjets<TRH> listeRH_;
};

}  // namespace karvelon
