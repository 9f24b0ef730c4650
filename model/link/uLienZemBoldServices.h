#pragma once
// What the readings link asks of the application shell: the reference data, the edition and the
// debug mode, the country settings the engine's parameters come from, the program's folder, the
// texts that describe activity modifications and the hourglass. The shell installs its
// implementation at start-up (not owned: it keeps it alive until it installs nullptr again); until
// then the built-in one answers, without reference data or program folder, in the default edition,
// with the French texts.
#include <cstdint>
#include <string>

#include "model/framework/zemModel.h"

namespace karvelon {

// The country settings the link reads; the defaults are those of a country without a profile.
struct TParametresPaysLien {
    bool CP_FerryTrainNormal = true;
    bool CP_InfractionVerifyPreviousWR = true;
    bool CP_ReplaceCodInf6_17_Double = false;
    bool CP_GenerateOrderedDailyRestOver4th = false;
    bool CP_GravityThresholdManagement = false;
    std::int32_t CP_GravityThreshold1 = 0;
    std::int32_t CP_GravityThreshold2 = 0;
    std::int32_t CP_GravityThreshold3 = 0;
    std::int32_t CP_NormalDailyRestMethod = 0;
    std::int32_t CP_ContinuousDrivingMethod = 0;
    double CP_WeeklyServiceMaxTime = 2.5;           // days
    double CP_ManyWeeklyServiceAverageTime = 2.0;   // days
    bool CP_AllAvailabilityInWorkInfringment = true;
    bool CP_WorkTime6h9hOnWholeDay = true;
    bool CP_ParamInf_Mode_ReposJournalierPlusDe4FoisParSemaine = false;
    bool CP_HideCheckboxConduitecontinueDispoRepos = false;
    bool CP_ManageRestInDailyDriveInfringment = false;
    bool CP_ActiveInfractionService26Semaines = false;
    // The country code of the profile whose fines are computed ("BE"); empty: no fines.
    std::string CodePaysMontant;
};

// Texts of the modification list; the defaults are the French texts.
enum class TTexteModif : std::uint8_t {
    SInconnu,                  // "Inconnu"
    StmReposType,              // "Type de repos"
    StmReposLieu,              // "Lieu de repos"
    StmTypeActivite,           // "Type d'activité"
    StmTypeHorsChamps,         // "Type de hors champs"
    StmDHDebut,                // "Date/Heure de début"
    StmDuree,                  // "Durée"
    StmReposEquipage,          // "Repos en équipage"
    StmEquipage,               // "Equipage"
    StmReposModifManuelle,     // "Modification manuelle du repos"
    SrtJournalier,             // "Journalier"
    SrtHebdomadaire,           // "Hebdomadaire"
    SrhltDomicile,             // "Domicile"
    SrhltDeplacement,          // "Deplacement"
    SOui,                      // "Oui"
    SNon,                      // "Non"
    SConduite,                 // "Conduite"
    SRepos,                    // "Repos"
    STravail,                  // "Travail"
    SDispo,                    // "Dispo"
    SMultiple,                 // "Multiple"
    SSegmentConcerne,          // "Segment concerné"
    ShcInconnu,                // "Inconnu"
    ShcHorsChamps,             // "Hors champs"
    ShcFerryTrain,             // "Ferry/Train"
    ShcTrajetPrive,            // "Trajet privé"
    ShcActiviteFerryTrain,     // "Activité F/T"
};

class ILienZemBoldShell {
public:
    virtual ~ILienZemBoldShell();

    // The reference space (infringement types and lists, the workstation); nullptr: none, so no
    // infringement type is found and the workstation's options are all off.
    virtual TModelSpace* Reference() const;
    // The edition: 0 the default, 1 Bulgarian, 2 Swiss.
    virtual int GetModeApplication() const;
    virtual bool IsModeMiseAuPoint() const;
    // True when the current control's period starts on or after the EU gravity date.
    virtual bool GraviteEUApplicable() const;
    virtual TParametresPaysLien ParametresPays() const;
    // The program's folder, with a trailing separator; empty: unknown.
    virtual std::string RepertoireExecutable() const;
    virtual std::string Texte(TTexteModif texte) const;
    // The hourglass cursor on or off.
    virtual void Sablier(bool actif) const;
};

const ILienZemBoldShell& GetLienZemBoldShell();
void SetLienZemBoldShell(const ILienZemBoldShell* shell);

// Set by the forms, before they run the engine or the day cutting, to whether the driver's
// regulation applies to the control's period; the parameter answers read it.
bool GetReglementationEnVigueur();
void SetReglementationEnVigueur(bool enVigueur);

// True when one of the base-100 digit pairs of value (value mod 100, then value div 100 mod 100,
// and so on) equals code.
bool CodeInterneContient(std::int32_t value, std::int32_t code);

}  // namespace karvelon
