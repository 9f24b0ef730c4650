#pragma once
// The system-identifier module: at start-up it rebuilds the index of stored controls, seeds the
// reference data by system identifier, reads the infringement reference files and lists the time
// zones; it keeps the infringement codes the user excluded from detection.
//
// Seeded objects are created once and then belong to the user (licence categories, control forces,
// foreign officers, the second workstation, makes, the shipped infringement types); countries are rebuilt at every start;
// departments, regulations and the labels of the infringement families follow their lists
// (uListesReference.h, through the installed texts) at every start and change of language.
#include <string>

#include "model/reference/uListesReference.h"
#include "model/reference/uPersistanceReference.h"
#include "model/reference/zemGestionSystemeIDs.h"

namespace karvelon {

// What the module reads of the application shell; the defaults are those of the default edition
// without a chosen language.
class IEtatSystemeID {
public:
    virtual ~IEtatSystemeID() = default;
    // The edition: 0 the default, 1 Bulgarian, 2 Swiss.
    virtual int Edition() const { return 0; }
    // The language extension of the forms ("BGR"); empty when none is chosen.
    virtual std::string LangueExt() const { return std::string(); }
};

struct TGestionSystemeIDConfig {
    std::string RepertoireExecutable;  // the executable's folder, with a trailing "/"
    const IEtatSystemeID* Etat = nullptr;  // not owned; nullptr: the defaults
};

class TDataModuleGestionSystemeID {
public:
    // The persistence (started: its reference space is active) outlives the module.
    TDataModuleGestionSystemeID(IPersistanceReference& persistance, TGestionSystemeIDConfig config);
    TDataModuleGestionSystemeID(const TDataModuleGestionSystemeID&) = delete;
    TDataModuleGestionSystemeID& operator=(const TDataModuleGestionSystemeID&) = delete;

    // Start-up: the index of stored controls, the seeding, the default infringement reference
    // file, the complement file, the time zones. An error ends these steps: it is shown through
    // the notifier and the result is false; the caller goes on.
    bool DataModuleCreate();

    TzemGestionSystemeIDMain& GestionSystemeIDMain() { return gestion_; }

    // The seeding (handler of the component's OnCreateSystemeID).
    void zemGestionSystemeIDMainCreateSystemeID(TzemGestionSystemeIDMain& sender);
    // Rebuilds every country from its list and updates the departments of the edition (101 of
    // France, 100 of Bulgaria, 27 cantons; another edition none).
    void SeedPaysDepartements();
    // Creates or updates the regulations "AETR", "UE", "OTR1" and "OTR2".
    void SeedReglementations();
    // Creates the infringement families; an existing one only takes its label.
    void SeedInfractionListes();
    // Reads the infringement reference the program ships (uReferenceInfractionsLivree.h) when the
    // reference model holds no infringement type: on a first start, or after every type was
    // deleted. The types then belong to the user; the reference files read after it add to them.
    void SeedTypesInfraction();
    // Deletes the regulations "OTR1" and "OTR2" (the shell, with CP_HideOTR1andOTR2).
    void DeleteReglementationsOTR();

    // Reads an infringement reference file (uGestionInfraction.h). With a name: that file. Without:
    // in the Swiss edition the executable's folder + "INFRACTION." + language + ".REF"; in the
    // others the executable's folder + "Infraction.REF", which is then moved (never over another
    // file) to "Infraction." + the local date and time "yymmddhhnnss" so it is read once; a file
    // whose reading stopped on an error stays. A missing file does nothing.
    void zemGestionInfraction(const std::string& fileName = std::string());
    // The complement file read at start-up: working folder + "INFRACTION-C." + language + ".REF".
    std::string NomFichierComplement() const;

    // Creates the transient time zones (uFuseauxHoraires.h).
    void zemGestionFuseauxHoraires();

    // False when the user excluded the code from detection (compared ignoring case).
    bool InfractionADetecter(const std::string& code) const;
    // Removes the code's exclusion (to detect) or adds one (not to detect), then saves the
    // reference space, also when nothing changed.
    void UpdateInfractionADetecter(const std::string& code, bool aDetecter);

private:
    TModelSpace& Reference() const { return persistance_->Reference(); }
    const IEtatSystemeID& Etat() const;
    void MetAJourListe(TListeReference liste, const char* className, const char* attributeName);
    void RelieFamillesReglementations();

    IPersistanceReference* persistance_;
    TGestionSystemeIDConfig config_;
    TzemGestionSystemeIDMain gestion_;
};

// The same questions on any reference space (the engine link asks them).
bool InfractionADetecter(const TModelSpace& reference, const std::string& code);
// Returns true when it changed the exclusions (the caller saves).
bool UpdateInfractionADetecter(TModelSpace& reference, const std::string& code, bool aDetecter);

}  // namespace karvelon
