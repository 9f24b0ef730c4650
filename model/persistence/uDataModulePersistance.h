#pragma once
// The persistence module: the reference space, opened at start-up on one XML file of the working
// folder, and the control space, bound to one XML file per control in the control folder, with
// the ZIP archive beside each control file that holds the company-control data and the readings'
// source files. It saves and discards both spaces, names the current control's files, renames
// them, deletes in bulk in the reference space and rebuilds the index of stored controls.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "model/control/BusinessClassesControle.h"
#include "model/framework/zemModel.h"
#include "model/persistence/uControleEntrepriseBase.h"
#include "model/control/uControleServices.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

class TZemArchive;

// What the persistence reads of the application shell. The defaults are those of a start without
// the rights-controlled mode and without the main window; the shell installs its own.
class IEtatApplication {
public:
    virtual ~IEtatApplication() = default;
    // The user level given on the command line in the rights-controlled start mode.
    virtual int NiveauUtilisateur() const { return 0; }
    // Country settings: the rights-controlled mode, control files keeping their first name.
    virtual bool CP_ActiveDirectory() const { return false; }
    virtual bool CP_NePasRenommerFichierControle() const { return false; }
    // The SET profile, as the country profile the shell installs tells it (GetRecapProfil).
    bool CP_PaysSet() const { return GetRecapProfil().IsPaysSet(); }
    // Hands a control file name (without folder) to the main window as its pending file name;
    // nothing while there is no main window.
    virtual void SetNomFichierEnAttente(const std::string& name) { (void)name; }
};

// The name of the company-control data inside a control archive.
inline constexpr const char* kEntreeControleEntreprise = "CtrlEntreprise.DAT";

struct TPersistanceConfig {
    std::string NomBaseExecutable = "Karvelon";  // the executable's file name without extension
    std::string RepertoireExecutable;            // the executable's folder, with a trailing "/"
    const TModel* ModelControle = nullptr;       // the control model; nullptr: ModelControle()
    IEtatApplication* Etat = nullptr;            // not owned; nullptr: the defaults
    TFabriqueControleEntreprise NouveauControleEntreprise;
};

class TDataModulePersistance {
public:
    explicit TDataModulePersistance(TPersistanceConfig config);
    ~TDataModulePersistance();
    TDataModulePersistance(const TDataModulePersistance&) = delete;
    TDataModulePersistance& operator=(const TDataModulePersistance&) = delete;

    // Start-up: opens the reference space (a missing file gives an empty space; an unreadable one
    // raises and stays as it is), takes the control folder of the settings file, gives the empty
    // folders of the workstation their defaults, sets the date settings, creates the folders and
    // removes the temporary files that interrupted saves left in the control and working folders.
    void DataModuleCreate();

    TModelSpace& Reference() { return reference_; }
    TModelSpace& Controle() { return controle_; }
    IEtatApplication& Etat() const;

    // Working folder + executable base name + ".XML" / ".INI".
    std::string NomFichierReference() const;
    std::string NomFichierIni() const;
    // The workstation's control folder (absolute) as a path.
    std::filesystem::path RepertoireControle();

    // ---- the control files ----
    // Binds the control space to the file of that name in the control folder (the space is
    // deactivated first when it is active); the caller activates it.
    void SetControleFile(const std::string& name);
    // The control of the control space: its first control, nullptr while the space is inactive or
    // holds none.
    TControle* GetControleOuvert();
    // The name (without folder) of the control file open now; empty while the control space is
    // inactive.
    std::string GetNomFichierControle() const;
    // Full name of the current control file without its last four characters; empty while no
    // file is bound.
    std::string GetControleBaseFileName() const;
    std::string GetControleXMLFileName() const;  // base + ".XML", empty without a base
    std::string GetControleZIPFileName() const;  // base + ".ZIP", empty without a base
    // Renames the control file and its archive from the old base to the new one (full names
    // without extension), both or neither: when either target exists, nothing is renamed. True
    // when the files now carry the new base (or there were none); false when they kept the old
    // one. Equal bases, or no bound file, change nothing (true).
    bool RenameControleFiles(const std::string& oldBase, const std::string& newBase);

    // Save the space when it is active; in the discard mode (rights-controlled mode with a user
    // level of 0 or less) its unsaved changes are discarded instead.
    void SaveControle();
    void SaveReference();
    bool ModeAbandon() const;

    // The bytes of the named entry (any case) of the current control's archive; none without a
    // bound file, an archive, such an entry, or when the archive or entry can't be read (the
    // failure goes to the debug trace). The shell's archive extraction for the control model.
    std::optional<std::string> ExtraitFichierArchiveControle(const std::string& entree) const;

    // ---- company-control data ----
    TControleEntrepriseBase* ControleEntreprise() const { return controleEntreprise_.get(); }
    void NewControleEntreprise();
    // Writes the company-control space as the archive's company-control entry (replacing it);
    // the archive is created when missing.
    void SaveControleEntreprise(const std::string& archive);
    // Reads the company-control space from the current control's archive and gives it the
    // control's period. An entry that can't be read is reported through the notifier with
    // " (#1)" (refused) or " (#2)" (error), kept aside in the archive under another name, and
    // leaves an empty space. An archive that can't be opened raises (the period is not copied).
    void LoadControleEntreprise(TDateTime debutPeriode, TDateTime finPeriode);
    // The same with the period of the open control (none: the period is not set).
    void LoadControleEntreprise();

    // ---- the reference space ----
    // Deletes every object of that class (by model name); those whose deletion fails stay; an
    // unknown class does nothing.
    void DeleteAllInstances(const std::string& className);
    // Deletes the infringement types, families, sub-groups (those that can be) and groups, then
    // saves the reference space. Gravities and regulations stay.
    void DeleteInfractionReferences();

    // ---- the index of stored controls ----
    int PrepareControleXMLFile(const std::string& fileName);
    // Repairs the control folder's "*.TMP" files, then adds one index entry per "*.XML" file
    // (existing entries stay). A file that can't be read is left out, and the files left out are
    // named in one message to the user.
    void RebuildControleRefList();

private:
    std::filesystem::path ControleZIPPath() const;
    void SetControleEntreprise(std::unique_ptr<TControleEntrepriseBase> space);
    void SaveSpace(TModelSpace& space);
    void SetFoldersDefaults(TPoste& poste) const;
    void RetireTemporaires();
    void ApplyDateSettings(TPoste& poste) const;
    std::unique_ptr<TControleEntrepriseBase> NewSpace() const;
    const char* ReadControleEntreprise(const TZemArchive* archive);
    void LoadEntreprise(std::optional<std::pair<TDateTime, TDateTime>> periode);
    void DeleteInstances(const std::string& className, bool skipFailures);

    TPersistanceConfig config_;
    TModelSpace reference_;
    TModelSpace controle_;
    std::string controleFile_;  // full name of the bound control file, empty when none
    std::unique_ptr<TControleEntrepriseBase> controleEntreprise_;
};

}  // namespace karvelon
