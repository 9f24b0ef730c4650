/*
 * Keeps the reference space and one control space at a time on disk, with the company-control data
 * as an entry of the archive beside the control's XML file. DataModuleCreate comes first: it
 * activates the reference space, whose settings give the control folder that the other methods
 * use. SetControleFile then fixes the current file, from which the XML, archive and base names are
 * derived. Both spaces are saved through SaveSpace, which writes or discards according to the
 * user's level, while company-control data has its own load and save.
 */
#include "model/persistence/uDataModulePersistance.h"

#include <exception>
#include <optional>
#include <sstream>
#include <system_error>

#include "model/persistence/uAbandonModifications.h"
#include "model/persistence/uIndexControles.h"
#include "model/persistence/zemArchive.h"
#include "model/reference/uPosteSession.h"
#include "model/reference/uTextesReference.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "tacho/download/zemFileName1B.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemNotifier.h"
#include "tacho/model/zemPosteSettings.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

const TModel& ControlModelOf(const TPersistanceConfig& config) {
    return config.ModelControle != nullptr ? *config.ModelControle : ModelControle();
}

bool Exists(const std::filesystem::path& path) {
    // With the error code overload a path that cannot be examined counts as absent instead of
    // raising.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The path, or the existing entry of its folder that differs from it only by case.
std::filesystem::path OnDisk(const std::string& path) { return platform::ResolveNoCase(std::filesystem::path(path)); }

// A file of that name exists in its folder, whatever its case.
bool ExistsNoCase(const std::filesystem::path& path) {
    // Names that differ only by case count as the same file, so a rename cannot produce two such
    // neighbours.
    return platform::FindNoCase(path.parent_path(), path.filename().string()).has_value();
}

// The name under which an unreadable company-control entry is kept.
std::string NomEntreeMiseDeCote(const TZemArchive& archive) {
    const std::string base = "CtrlEntreprise-illisible-" + FormatDateTimeZem("yyyymmddhhnnss", NowLocalDateTime(),
                                                                               TZemFormatSettings());
    std::string name = base + ".DAT";
    // A second entry set aside within the same second gets "-2" before the extension, the next
    // "-3", until the name is free in the archive.
    for (int n = 2; archive.Contains(name); ++n) name = base + "-" + std::to_string(n) + ".DAT";
    return name;
}

}  // namespace

// The control space reads config_ and not the parameter, which has been moved from by then;
// config_ must therefore stay declared before controle_.
TDataModulePersistance::TDataModulePersistance(TPersistanceConfig config)
    : config_(std::move(config)), reference_(ModelPyx()), controle_(ControlModelOf(config_)) {}

TDataModulePersistance::~TDataModulePersistance() = default;

IEtatApplication& TDataModulePersistance::Etat() const {
    // One shared default state serves when the configuration gives none, so callers can use the
    // result without a null test.
    static IEtatApplication defaults;
    return config_.Etat != nullptr ? *config_.Etat : defaults;
}

std::string TDataModulePersistance::NomFichierReference() const {
    // The parts are simply joined, which relies on the working folder ending with its delimiter.
    return GetRepertoireTravail() + config_.NomBaseExecutable + ".XML";
}

std::string TDataModulePersistance::NomFichierIni() const {
    return GetRepertoireTravail() + config_.NomBaseExecutable + ".INI";
}

std::filesystem::path TDataModulePersistance::RepertoireControle() {
    // The folder is worked out from the settings object at each call, so a changed setting applies
    // from the next call on.
    return CheminFichier(GetPoste(reference_).GetCheminFichierControleComplet());
}

// ---- start-up ----

void TDataModulePersistance::DataModuleCreate() {
    // The persistence must be in place before Activate, which reads the file. If that raises,
    // start-up stops here and no setting has been touched.
    reference_.SetPersistence(std::make_unique<TModelXmlFilePersistence>(OnDisk(NomFichierReference())));
    reference_.Activate();

    const platform::IniFile ini(OnDisk(NomFichierIni()));
    const std::string controlDirectory = ini.ReadString("PARAM", "ControlDirectory", "");
    TPoste& poste = GetPoste(reference_);
    // Applied after the stored settings are read, so the INI value wins over them; an empty or
    // missing value leaves them alone.
    if (!controlDirectory.empty()) poste.SetCheminFichierControle(AvecDelimiteurFinal(controlDirectory));

    // Order matters here: the paths must be complete before their folders are created, and the
    // control folder must be known before leftovers are removed from it.
    SetFoldersDefaults(poste);
    ApplyDateSettings(poste);
    CreeRepertoiresPoste(poste);
    RetireTemporaires();
    controleEntreprise_.reset();
}

void TDataModulePersistance::RetireTemporaires() {
    const std::filesystem::path controle = RepertoireControle();
    // The control folder receives both plain files and archives, so it is cleared of the
    // temporaries of both; the reference file's folder needs only the first kind.
    platform::RemoveAtomicWriteTemporaries(controle);
    RetireTemporairesArchives(controle);
    platform::RemoveAtomicWriteTemporaries(OnDisk(NomFichierReference()).parent_path());
}

void TDataModulePersistance::SetFoldersDefaults(TPoste& poste) const {
    const std::string& exe = config_.RepertoireExecutable;
    // Only empty paths are filled, so a value from the INI file or the reference file is never
    // replaced by a default.
    if (poste.GetCheminFichierControle().empty()) poste.SetCheminFichierControle("Controle\\");
    if (poste.GetCheminTemporaire().empty()) poste.SetCheminTemporaire("Temp\\");
    // The import folders sit in the executable's folder, a path of this system.
    if (poste.GetCheminImportFichierCarte().empty()) poste.SetCheminImportFichierCarte(exe + "ImportFichierCarte/");
    if (poste.GetCheminImportFichierTachy().empty()) poste.SetCheminImportFichierTachy(exe + "ImportFichierTachy/");
    if (poste.GetCheminImportCleMemoire().empty()) poste.SetCheminImportCleMemoire(exe + "ImportCleMemoire/");
}

void TDataModulePersistance::ApplyDateSettings(TPoste& poste) const {
    PosteDateAttributes attributes{poste.GetEnableDecalage(), poste.GetNotDecalageEteHiver(), poste.GetDecalageFuseau()};
    // The call may change the copied attributes, and the ones that differ are then stored back. On
    // a first start this brings the value 2 and the offset 1 into the object.
    ApplyDateSettingsAtStartup(attributes);
    if (attributes.EnableDecalage != poste.GetEnableDecalage()) poste.SetEnableDecalage(attributes.EnableDecalage);
    if (attributes.NotDecalageEteHiver != poste.GetNotDecalageEteHiver())
        poste.SetNotDecalageEteHiver(attributes.NotDecalageEteHiver);
    if (attributes.DecalageFuseau != poste.GetDecalageFuseau()) poste.SetDecalageFuseau(attributes.DecalageFuseau);
}

// ---- control files ----

void TDataModulePersistance::SetControleFile(const std::string& name) {
    // The space must not be active while its persistence is exchanged. No save is made here, so
    // changes to the previous control have to be saved by the caller beforehand, as FermeControle
    // does.
    if (controle_.IsActive()) controle_.Deactivate();
    const std::filesystem::path file = RepertoireControle() / name;
    controle_.SetPersistence(std::make_unique<TModelXmlFilePersistence>(file));
    controleFile_ = file.string();
}

TControle* TDataModulePersistance::GetControleOuvert() {
    if (!controle_.IsActive()) return nullptr;
    const std::vector<TModelObject*> controles = controle_.AllInstances("Controle");
    // The first control of the file is taken as the open one. The result is null for an inactive
    // space, an empty file, or an object of another C++ class.
    return controles.empty() ? nullptr : dynamic_cast<TControle*>(controles.front());
}

std::string TDataModulePersistance::GetNomFichierControle() const {
    // The file name stays set after the space is deactivated, so activity is tested as well to
    // tell an open control from a closed one.
    if (!controle_.IsActive() || controleFile_.empty()) return std::string();
    return std::filesystem::path(controleFile_).filename().string();
}

std::string TDataModulePersistance::GetControleBaseFileName() const {
    if (controleFile_.size() < 4) return std::string();
    // Exactly four characters are cut, so the bound name must carry an extension such as ".XML":
    // "PyxA1B2.XML" becomes "PyxA1B2". A shorter text gives an empty base.
    return controleFile_.substr(0, controleFile_.size() - 4);
}

std::string TDataModulePersistance::GetControleXMLFileName() const {
    const std::string base = GetControleBaseFileName();
    return base.empty() ? base : base + ".XML";
}

std::string TDataModulePersistance::GetControleZIPFileName() const {
    const std::string base = GetControleBaseFileName();
    return base.empty() ? base : base + ".ZIP";
}

std::filesystem::path TDataModulePersistance::ControleZIPPath() const {
    const std::string zip = GetControleZIPFileName();
    // An archive whose name on disk differs only by case, such as one ending in ".zip", is still
    // found.
    return zip.empty() ? std::filesystem::path() : OnDisk(zip);
}

std::optional<std::string> TDataModulePersistance::ExtraitFichierArchiveControle(const std::string& entree) const {
    const std::filesystem::path zip = ControleZIPPath();
    if (zip.empty() || !Exists(zip)) return std::nullopt;
    try {
        // No bound file, no archive and an unreadable archive all give the caller an empty result;
        // only the last leaves a trace in the debug output.
        return TZemArchive(zip, false).Extract(entree);
    } catch (const EArchiveError& error) {
        ZemDebugOutput("ExtraitFichierArchiveControle " + entree + ": " + error.what());
        return std::nullopt;
    }
}

bool TDataModulePersistance::RenameControleFiles(const std::string& oldBase, const std::string& newBase) {
    // Having nothing to rename counts as success, so FermeControle then still puts the name on the
    // index entry.
    if (controleFile_.empty() || oldBase == newBase) return true;
    const std::filesystem::path oldXml = OnDisk(oldBase + ".XML");
    const std::filesystem::path oldZip = OnDisk(oldBase + ".ZIP");
    const std::filesystem::path newXml = newBase + ".XML";
    const std::filesystem::path newZip = newBase + ".ZIP";
    // Both new names are checked before anything moves, so a clash on the archive alone already
    // leaves the XML file where it is.
    if (ExistsNoCase(newXml) || ExistsNoCase(newZip)) return false;
    const bool hasXml = Exists(oldXml);
    const bool hasZip = Exists(oldZip);
    // Either file may be missing and is then passed over; a control without an archive is renamed
    // by its XML file only.
    if (hasXml && !platform::RenameNoReplace(oldXml, newXml)) return false;
    if (hasZip && !platform::RenameNoReplace(oldZip, newZip)) {
        // The XML file has already moved at this point, so a rename back is attempted to keep the
        // two files under one base name.
        if (hasXml) platform::RenameNoReplace(newXml, oldXml);
        return false;
    }
    return true;
}

// ---- saving ----

bool TDataModulePersistance::ModeAbandon() const {
    // Level 0 and below discard and level 1 and above save, but only with the directory flag set;
    // without it every level saves.
    return Etat().CP_ActiveDirectory() && Etat().NiveauUtilisateur() <= 0;
}

void TDataModulePersistance::SaveSpace(TModelSpace& space) {
    if (!space.IsActive()) return;
    // In this mode a save drops the pending persistent edits and writes no file, so callers must
    // not count on their changes being kept after SaveReference or SaveControle.
    if (ModeAbandon()) AbandonneModificationsPersistantes(space);
    else space.UpdateDatabase();
}

void TDataModulePersistance::SaveControle() { SaveSpace(controle_); }

void TDataModulePersistance::SaveReference() { SaveSpace(reference_); }

// ---- company-control data ----

std::unique_ptr<TControleEntrepriseBase> TDataModulePersistance::NewSpace() const {
    // A missing factory and a factory that returns nothing raise different messages. Either way
    // the caller never receives a null space.
    if (!config_.NouveauControleEntreprise) throw EModelError("Persistance : contrôle entreprise non disponible");
    std::unique_ptr<TControleEntrepriseBase> space = config_.NouveauControleEntreprise();
    if (!space) throw EModelError("Persistance : contrôle entreprise non créé");
    return space;
}

void TDataModulePersistance::SetControleEntreprise(std::unique_ptr<TControleEntrepriseBase> space) {
    controleEntreprise_ = std::move(space);
}

void TDataModulePersistance::NewControleEntreprise() { SetControleEntreprise(NewSpace()); }

void TDataModulePersistance::SaveControleEntreprise(const std::string& archive) {
    if (!controleEntreprise_) return;
    std::ostringstream stream;
    // The data is serialised in memory before the archive is opened, so a failure at this stage
    // does not touch the archive.
    controleEntreprise_->SaveToStream(stream);
    TZemArchive zip(OnDisk(archive), true);
    zip.Replace(kEntreeControleEntreprise, stream.str());
    zip.Close();
}

// The failure mark of reading the new space from the archive's entry, nullptr when it was read.
const char* TDataModulePersistance::ReadControleEntreprise(const TZemArchive* archive) {
    try {
        // Without an archive, or without the entry in it, the space is given an empty stream and
        // decides itself whether that is acceptable.
        const std::string bytes = archive != nullptr ? archive->Extract(kEntreeControleEntreprise).value_or("") : "";
        std::istringstream stream(bytes);
        // The two marks tell the causes apart in the message: #1 when the space refuses the data,
        // #2 when extracting, reading or adopting it raises. The space may be partly filled after
        // either, so the caller replaces it.
        if (!controleEntreprise_->LoadFromStream(stream)) return " (#1)";
        controleEntreprise_->AdopteDonneesControle();
        return nullptr;
    } catch (const std::exception&) {
        return " (#2)";
    }
}

void TDataModulePersistance::LoadControleEntreprise(TDateTime debutPeriode, TDateTime finPeriode) {
    LoadEntreprise(std::make_pair(debutPeriode, finPeriode));
}

void TDataModulePersistance::LoadControleEntreprise() {
    const TControle* controle = GetControleOuvert();
    // With no open control there is no period to impose, and the one held by the space is left as
    // it is.
    if (controle == nullptr) LoadEntreprise(std::nullopt);
    else LoadEntreprise(std::make_pair(controle->GetDebutPeriodeControle(), controle->GetFinPeriodeControle()));
}

void TDataModulePersistance::LoadEntreprise(std::optional<std::pair<TDateTime, TDateTime>> periode) {
    // The former company-control data is dropped before the archive is looked at, so nothing of
    // the previous control can remain if reading fails.
    NewControleEntreprise();
    const std::filesystem::path zipPath = ControleZIPPath();
    std::optional<TZemArchive> archive;
    if (!zipPath.empty() && Exists(zipPath)) archive.emplace(zipPath, false);
    if (const char* failure = ReadControleEntreprise(archive ? &*archive : nullptr)) {
        GetZemNotifier().ShowMessage(GetTextesReference().LabelSErreurOuvertureFichierCtrlEntrepriseDAT() + failure);
        // The unreadable entry is renamed inside the archive instead of being left in place, where
        // the next SaveControleEntreprise would replace it and lose its bytes.
        if (archive) archive->Rename(kEntreeControleEntreprise, NomEntreeMiseDeCote(*archive));
        NewControleEntreprise();
    }
    // Set after reading, so the given period prevails over one found in the data, and it also
    // reaches the blank space made after a failure.
    if (periode) controleEntreprise_->SetPeriodeControle(periode->first, periode->second);
    if (archive) archive->Close();
}

// ---- the reference space ----

void TDataModulePersistance::DeleteInstances(const std::string& className, bool skipFailures) {
    std::vector<std::int32_t> ids;
    // Identifiers are collected first because deleting one object may delete others of the list; a
    // kept pointer could then be stale. Each object is looked up again just before its own
    // deletion.
    for (const TModelObject* object : reference_.AllInstances(className)) ids.push_back(object->Id());
    for (const std::int32_t id : ids) {
        TModelObject* object = reference_.FindById(id);
        if (object == nullptr || object->IsDeleted()) continue;
        try {
            object->Delete();
        } catch (const std::exception&) {
            // With skipFailures an object that cannot be deleted stays and the loop goes on;
            // otherwise the first failure ends it, with the earlier deletions already done.
            if (!skipFailures) throw;
        }
    }
}

void TDataModulePersistance::DeleteAllInstances(const std::string& className) { DeleteInstances(className, true); }

void TDataModulePersistance::DeleteInfractionReferences() {
    DeleteInstances("InfractionType", false);
    DeleteInstances("InfractionListe", false);
    // Sub-groups that refuse deletion are passed over, whereas a failure in the other three
    // classes is raised and the save below is not reached.
    DeleteInstances("InfractionSousGroupe", true);
    DeleteInstances("InfractionGroupe", false);
    // In discard mode this call takes the discard path and does not write the deletions.
    SaveReference();
}

// ---- the index of stored controls ----

int TDataModulePersistance::PrepareControleXMLFile(const std::string& fileName) {
    // The qualifier is needed: inside the class the plain name would find this member and not the
    // free function.
    return karvelon::PrepareControleXMLFile(std::filesystem::path(fileName));
}

void TDataModulePersistance::RebuildControleRefList() {
    const std::filesystem::path folder = RepertoireControle();
    const platform::FolderFiles fichiers(folder);
    std::string illisibles;
    // Entries are added to those the space already holds. Each file is read and cleaned before its
    // entry is created, so one that raises leaves no half-filled entry behind.
    for (const std::string& name : RepareEtListeFichiersXML(folder)) {
        TControleNettoye controle;
        TDateTime dateFichier = 0;
        try {
            const platform::FileContent content = fichiers.Read(name, kMaxModelFileBytes);
            controle = NettoieControleXML(content.Bytes);
            // Texte is set only when the cleaning has a new text to store. The file is then
            // rewritten and its new date read from disk; otherwise the date that came with the
            // content is used.
            if (controle.Texte) {
                platform::WriteFileAtomic(folder / name, *controle.Texte);
                dateFichier = DateFichierLocale(folder / name);
            } else {
                dateFichier = DateLocaleSecondes(content.ModifiedSeconds);
            }
        } catch (const std::exception& error) {
            illisibles += "\r\n" + name + " : " + error.what();
            continue;  // one bad file leaves the others listed
        }
        Etat().SetNomFichierEnAttente(name);
        TControleRef& ref = reference_.Create<TControleRef>();
        ref.SetFileName(name);
        ref.SetFileDateHeure(dateFichier);
        ref.SetLieuType(controle.LieuType);
        TDateTime dateHeure = 0;
        // The date of the control is taken from the file name; a name that does not yield one gets
        // the present local time.
        if (!DateHeureNomFichierControle(name, dateHeure)) dateHeure = NowLocalDateTime();
        ref.SetDateHeureControle(dateHeure);
    }
    // Failures are gathered and shown in one message after the loop, one line per file, so the
    // user is not stopped at each bad file.
    if (!illisibles.empty()) GetZemNotifier().ShowMessage(GetTextesReference().LabelSFichiersControleIllisibles() + illisibles);
}

}  // namespace karvelon
