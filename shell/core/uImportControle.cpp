/*
 * Imports driver card, vehicle unit and company card readings into the open control, opening one
 * when the settings allow it. An import sets undo points, picks the source, decodes it, creates
 * the stored reading, matches or creates its holder, attaches the reading and saves; TEtape
 * carries that state between the steps and undoes it on failure. Readings handed over by other
 * parts go through a queue that waits while an import runs, since imports share one source, one
 * analyser and the list handles. Window, dialogs and texts are replaceable interfaces with
 * defaults that ask nothing.
 */
#include "shell/core/uImportControle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <utility>

#include "model/company-control/uArchivableMetadata.h"
#include "model/company-control/uControleCourant.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/persistence/uCycleControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/persistence/zemArchive.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/core/uTextesUtils.h"
#include "tacho/download/zemFileName1B.h"
#include "tacho/download/zemIntegrite1B.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemCopyLectureProps.h"
#include "tacho/sources/zemSourceSaisieManuelle.h"
#include "tacho/sources/zemSources.h"

namespace karvelon {

namespace {

// Stand in for the interfaces the constructor receives as null, so fenetre_, dialogues_ and
// textes_ are never null afterwards.
IFenetreImport gFenetreDefaut;
IDialoguesImport gDialoguesDefaut;
const ITextesImport gTextesDefaut;
// Not owned. The destructor of the installed import resets it, so it does not dangle.
TImportControle* gImport = nullptr;

constexpr const char* kPointImport = "ImportControle";

TDataModulePersistance& Module() {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    if (module == nullptr) throw EZEMException("Aucun module de persistance");
    return *module;
}

// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
// returned. "C:\in\a.C1B" gives "a.C1B".
std::string SansDossier(const std::string& chemin) { return chemin.substr(chemin.find_last_of("\\/") + 1); }

// The end of the day cutting of a whole recomputation.
TDateTime FinDecoupage() { return EncodeDate(3000, 1, 1); }

// A reading without integrity data counts as complete, since there is nothing to judge it by.
bool EstIncomplete(const TzemLecture& lecture) {
    const TIntegrite1B* integrite = GetIntegrite1B(lecture);
    return integrite != nullptr && (integrite->EtatStructureFichier() != esfOk || integrite->EtatDonnees() != edOk ||
                                    integrite->FichierTronque());
}

// Two digits and the terminator fill the three characters; 26 gives "1A".
std::string DeuxChiffresHexa(std::uint8_t valeur) {
    char texte[3];
    std::snprintf(texte, sizeof texte, "%02X", static_cast<unsigned>(valeur));
    return texte;
}

std::string DerniersDeux(const std::string& texte) { return texte.size() >= 2 ? texte.substr(texte.size() - 2) : texte; }

int NombreEtoiles(const std::string& nom) { return static_cast<int>(std::count(nom.begin(), nom.end(), '*')); }

// The bytes of the stream from its start.
std::string ContenuFlux(std::istream& flux) {
    // The flags are cleared before the seek because a stream left in a failed state refuses to
    // move. It is rewound again afterwards, so the next reader also starts at the first byte.
    flux.clear();
    flux.seekg(0);
    const std::vector<std::uint8_t> octets = ReadWholeStream(flux);
    flux.clear();
    flux.seekg(0);
    return {octets.begin(), octets.end()};
}

// The file's bytes, inflated when it is a packed tachograph file.
std::string ContenuFichier(const std::string& chemin) {
    std::ifstream fichier(chemin, std::ios::binary);
    if (!fichier) throw EFOpenError("Impossible d'ouvrir le fichier " + chemin);
    std::vector<std::uint8_t> octets;
    std::string nom = SansDossier(chemin);
    UnzipTachoFile(fichier, octets, nom);
    return {octets.begin(), octets.end()};
}

// The same undo point in each space active when it is set.
class TPointsAnnulation {
public:
    // A space that is inactive now is not recorded, so a later Annule leaves it alone. This is the
    // case of the control space when no control is open yet.
    void Pose() {
        TDataModulePersistance& module = Module();
        for (TModelSpace* espace : {&module.Controle(), &module.Reference()}) {
            if (!espace->IsActive()) continue;
            espace->SetUndoPoint(kPointImport);
            espaces_.push_back(espace);
        }
    }
    // Both conditions are tested again here because the control may have been closed or replaced
    // since Pose. Without avecReference the reference space keeps its changes.
    void Annule(bool avecReference) {
        TModelSpace* reference = &Module().Reference();
        for (TModelSpace* espace : espaces_)
            if ((avecReference || espace != reference) && espace->IsActive() && espace->HasUndoPoint(kPointImport))
                espace->UndoTo(kPointImport);
        // Emptied so that a second call has nothing left to undo.
        espaces_.clear();
    }

private:
    std::vector<TModelSpace*> espaces_;
};

}  // namespace

// ---- defaults ----

IFenetreImport::~IFenetreImport() = default;

// Needs both an active control space and an open control; without a module the answer is simply
// false, not an error.
bool IFenetreImport::ControleOuvert() const {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    return module != nullptr && module->Controle().IsActive() && module->GetControleOuvert() != nullptr;
}

void IFenetreImport::SelectionneEntree(TControleRef& entree) {
    TDataModulePersistance& module = Module();
    // A control still active is saved before its space is deactivated, then the other one is
    // opened in its place.
    if (module.Controle().IsActive()) {
        module.SaveControle();
        module.Controle().Deactivate();
    }
    OuvreControle(module, entree, "", [] () -> TControle& { return GetControle(); });
}

void IFenetreImport::ValideModeles() {
    TDataModulePersistance& module = Module();
    module.SaveControle();
    module.SaveReference();
}

IDialoguesImport::~IDialoguesImport() = default;
// No value means that no dialog was shown: StockeLecture then keeps the match it found or creates
// a new holder, as for an automatic import.
std::optional<TChoixLecture> IDialoguesImport::LectureCarte(const TDemandeLecture&) { return std::nullopt; }
std::optional<TChoixLecture> IDialoguesImport::LectureVU(const TDemandeLecture&) { return std::nullopt; }
// No value lets StockeCarteEntreprise go on with the card's own number, whereas false would cancel
// the import.
std::optional<bool> IDialoguesImport::DonneesCarteEntreprise(TDonneesCarteImport&) { return std::nullopt; }
bool IDialoguesImport::AffichageCarteEntreprise(TzemLecture&, bool) { return false; }
void IDialoguesImport::Erreur(const std::string&) {}
// Refuses, so with the default dialogs an import that needs a confirmation stops.
bool IDialoguesImport::Question(const std::string&) { return false; }
void IDialoguesImport::Message(const std::string&) {}

ITextesImport::~ITextesImport() = default;
std::string ITextesImport::GetSControleContientDejaConducteursContinuer() const {
    return "Le contrôle contient déja un ou plusieurs conducteur(s). Voulez vous continuer ?";
}
std::string ITextesImport::GetSControleContientDejaVehiculesContinuer() const {
    return "Le contrôle contient déja un ou plusieurs véhicule(s). Voulez vous continuer ?";
}
std::string ITextesImport::GetSControleEntrepriseContinuer() const {
    return "Il s'agit d'un contrôle en entreprise. Voulez vous continuer ?";
}
std::string ITextesImport::GetSErrArchCart() const {
    return "L'archive fournie est une archive véhicule pour une importation de données carte";
}
std::string ITextesImport::GetSErrArchVehi() const {
    return "L'archive fournie est une archive conducteur pour une importation de données véhicule";
}
std::string ITextesImport::GetSErrArchEnt() const {
    return "L'archive fournie n'est pas une archive \"Carte entreprise\"";
}
std::string ITextesImport::GetSArchivePasComplete() const { return "L'archive n'est pas complète !"; }
std::string ITextesImport::GetFiltreArchiveConducteur() const {
    return "Fichiers Conducteurs|*.C1B;C*.DDD;C*.TGD;*.C1S;*.C1Z;C*.DDD;C*.TGZ;C*.DLC|Autres formats "
           "(*.bin;*.esm;*.tcg;*.dat)|*.bin;*.esm;*.tcg;*.dat|Tous les fichiers (*.*)|*.*";
}
std::string ITextesImport::GetFiltreArchiveVehicule() const {
    return "Fichiers Véhicules|*.V1B;M*.DDD;M*.TGD;*.V1S;*.V1Z;M*.DDZ;M*.TGZ|Autres formats "
           "(*.bin;*.esm;*.tcg;*.dat)|*.bin;*.esm;*.tcg;*.dat|Tous les fichiers (*.*)|*.*";
}
std::string ITextesImport::GetFiltreArchivesEntreprise() const {
    return "Fichiers Entreprise (*.E1B)|*.E1B|Tous les fichiers (*.*)|*.*";
}

// ---- one import ----

// Counts the imports running; when the outermost ends, the hand-offs queued meanwhile run.
class TImportControle::TGarde {
public:
    explicit TGarde(TImportControle& import) : import_(import) { ++import_.profondeur_; }
    ~TGarde() {
        // An inner import leaves the clean-up to the outermost one.
        if (--import_.profondeur_ > 0) return;
        // Released before the queue runs, so a queued import starts without the control of the one
        // just ended. The actions then create guards of their own, whose nested call to
        // VideFileAttente returns at once.
        import_.controleOuvert_.SetValue(nullptr);
        import_.VideFileAttente();
    }
    TGarde(const TGarde&) = delete;
    TGarde& operator=(const TGarde&) = delete;

private:
    TImportControle& import_;
};

// The state of one storing import, from its undo points to its save.
struct TImportControle::TEtape {
    enum class TGenre { Carte, VU, Entreprise };

    // Keeps a reference to the arguments, which must outlive the step, but copies the path because
    // ChoisitFichier, NommeFlux and StockeCarteEntreprise may fill it in.
    TEtape(TImportControle& import, const TArgumentsImport& arguments, TGenre genre)
        : import(import), a(arguments), genre(genre), path(arguments.Path) {}

    TImportControle& import;
    const TArgumentsImport& a;
    TGenre genre;
    // Empty only for an unnamed stream once a file has been chosen; with a stream it serves as a
    // name, not as the place of the bytes.
    std::string path;
    TPointsAnnulation points;
    bool cree = false;                         // the import opened the control
    // A handle rather than a pointer, so Echec can test whether the entry still exists before
    // deleting the control.
    TModelReferenceHandle entreeCreee;         // its index entry
    std::unique_ptr<TzemLecture> lecture;      // until the link takes it
    // Not owned. It stays usable after Attache because the holder's link then owns the reading.
    TzemLecture* decodee = nullptr;            // the decoded reading, also once the link has it
    TModelReferenceHandle lectureBold;
    TModelReferenceHandle element;             // the driver, vehicle or company card

    IDialoguesImport& Dialogues() const { return *import.dialogues_; }
    IFenetreImport& Fenetre() const { return *import.fenetre_; }
    const ITextesImport& Textes() const { return *import.textes_; }
    TLecture* LectureBold() const { return dynamic_cast<TLecture*>(lectureBold.Value()); }

    char TypeFichier() const { return genre == TGenre::Carte ? 'C' : genre == TGenre::VU ? 'V' : 'E'; }
    TTypeProprietaire Proprietaire() const {
        return genre == TGenre::Carte ? tpConducteur : genre == TGenre::VU ? tpVehicule : tpEntreprise;
    }
    std::string ErreurGenre() const {
        return genre == TGenre::Carte ? Textes().GetSErrArchCart()
               : genre == TGenre::VU  ? Textes().GetSErrArchVehi()
                                      : Textes().GetSErrArchEnt();
    }
    std::string Filtre() const {
        return genre == TGenre::Carte ? Textes().GetFiltreArchiveConducteur()
               : genre == TGenre::VU  ? Textes().GetFiltreArchiveVehicule()
                                      : Textes().GetFiltreArchivesEntreprise();
    }

    // The file dialog when neither a path nor a stream is given; false when cancelled.
    bool ChoisitFichier() {
        // A stream needs no dialog even without a path; the name is then made after decoding.
        if (!path.empty() || a.Stream != nullptr) return true;
        // The chooser set on this import's source comes first, then the general one. With neither,
        // the answer is the same as a cancelled dialog.
        IZemFileChooser* chooser = import.source1bFile_->FileChooser;
        if (chooser == nullptr) chooser = GetZemFileChooser();
        if (chooser == nullptr) return false;
        TzemOpenDialogRequest demande;
        demande.InitialDir = a.InitialDir;
        demande.Filter = Filtre();
        std::string choisi;
        if (!chooser->ChooseFile(demande, choisi) || choisi.empty()) return false;
        path = choisi;
        return true;
    }

    // Decodes the source into lecture; false when the analyser gives nothing.
    bool Decode(TDateTime dateDechargement) {
        TzemSource1bFile& source = *import.source1bFile_;
        source.VerificationSignature = true;
        source.TypeFichier1B = TypeFichier();
        // The source object serves one import after another, so the fields of the previous one are
        // overwritten or cleared here.
        source.preparedFileName.clear();
        source.binaryFileName = path;
        // A stream wins over the path, which is then passed on as a file name only. It is rewound
        // because the caller may have read from it already.
        if (a.Stream != nullptr) {
            source.TypeSourceBinaire = tsbStream;
            a.Stream->clear();
            a.Stream->seekg(0);
            source.BinaryStream = a.Stream;
        } else {
            source.TypeSourceBinaire = tsbFile;
            source.BinaryStream = nullptr;
        }
        lecture = std::make_unique<TzemLecture>();
        // Set before the analysis, so the callers can look at the reading even when FillLecture
        // answers false.
        decodee = lecture.get();
        TDateTime dateRef = 0;
        // The last argument is true only for a real download date; vehicle and company imports
        // pass 0 and so send false.
        return import.analyse_->FillLecture(source, *lecture, dateRef, dateDechargement, dateDechargement > 0);
    }

    // Null when the reading carries no card data, so each caller tests it.
    TsourceSpecificInfoCarte1B* Carte() const {
        return dynamic_cast<TsourceSpecificInfoCarte1B*>(decodee->GetsourceSpecificInfos());
    }
    TsourceSpecificInfoTachy* Tachy() const {
        return dynamic_cast<TsourceSpecificInfoTachy*>(decodee->GetsourceSpecificInfos());
    }

    // The legal name of an unnamed stream, in the workstation's style.
    void NommeFlux(TDateTime dateLecture) {
        if (!path.empty()) return;
        // The stored format counts from 0 and the naming style from 1: format 0 asks for style 1.
        const int style = GetPoste().GetFormatNomsFichiers() + 1;
        if (const TsourceSpecificInfoCarte1B* carte = Carte()) {
            TIntegrite1B::GetNomFichierCarte(style, carte->cardIssuingMemberState, path, dateLecture, carte->cardNumber,
                                             carte->holderFirstNames, carte->holderSurname);
        } else if (const TsourceSpecificInfoTachy* vu = Tachy()) {
            // Takes the download time recorded by the vehicle unit, as dateLecture is 0 for these
            // readings. Without integrity data the path stays empty.
            if (const TIntegrite1B* integrite = GetIntegrite1B(*decodee))
                integrite->GetNomFichierVU(style, vu->vehicleRegistrationNation, path, vu->DateHeureDownload,
                                           vu->vehicleIdentificationNumber, vu->vehicleRegistrationNumber);
        }
    }

    // The new stored reading with the decoded reading's data.
    TLecture& CreeLectureBold() {
        TLecture& bold = Module().Controle().Create<TLecture>();
        // Recorded straight after creation, so that Echec can delete the stored reading if one of
        // the next steps raises.
        lectureBold.SetValue(&bold);
        // An incomplete reading is announced but still imported; an automatic import says nothing.
        if (!a.Automatique && EstIncomplete(*decodee)) Dialogues().Message(Textes().GetSArchivePasComplete());
        bold.SetFileName(SansDossier(path));
        decodee->SetSourceType(a.SourceType);
        CopyLecturePropsToBold(*decodee, bold);
        bold.Setsignature(decodee->SignatureTXT);
        return bold;
    }

    // The source file into the control's archive, or its text into the reading.
    void Archive(TControle& controle, TLecture& bold) {
        // Edition 2 writes to the archive in both modes. Without the ZIP mode it also takes the
        // branch below, so the data is then kept twice, once in the archive and once as text in
        // the reading.
        if (controle.GetModeZIP() || GetModeApplication() == 2) {
            TZemArchive archive(Module().GetControleZIPFileName(), true);
            // A stream's bytes go in as they stand, while a packed file is inflated first. The
            // entry is named after the file without its folder.
            archive.Replace(SansDossier(path), a.Stream != nullptr ? ContenuFlux(*a.Stream) : ContenuFichier(path));
            archive.Close();
        }
        if (!controle.GetModeZIP()) {
            std::string texte;
            import.source1bFile_->GetDataBase64(texte);
            bold.SetDataBinary(texte);
        }
    }

    // The reading joins the holder's readings and link, then the holder loads them.
    void Attache(TControlable& titulaire, TLecture& bold) {
        // The stored reading joins the holder first, then the link takes ownership of the decoded
        // one, and Remplissage comes last because it works on what the two calls have put in
        // place. After this, lecture is null and decodee is the way to the reading.
        titulaire.GetrLecture().Add(&bold);
        titulaire.GetrLinkZemBold().AjouteLectureDecodee(std::move(lecture), bold);
        titulaire.Remplissage(import.analyse_.get());
    }

    void Echec(bool annule);
};

// Undoes a failed import from the inside out: the stored reading, the decoded one, the control if
// this import opened it, and last the undo points when annule is true. With annule false, the
// other changes made in the spaces stay.
void TImportControle::TEtape::Echec(bool annule) {
    // Tests each stage because the failure may come before the reading exists, after it was
    // deleted, or once the control space is closed.
    if (TLecture* bold = LectureBold(); bold != nullptr && !bold->IsDeleted() && Module().Controle().IsActive())
        Module().Controle().Delete(*bold);
    lecture.reset();
    bool controleGarde = false;
    if (cree) {
        if (auto* entree = dynamic_cast<TControleRef*>(entreeCreee.Value()))
            SupprimeControle(*entree, ConfigPays().CP_LogSuppressionControles);
        // Looks whether the control is still open after the deletion. If it is, the reference
        // space is not rolled back below, so it stays in step with that control. For a control
        // that was open before the import this remains false and both spaces are rolled back.
        controleGarde = Module().Controle().IsActive() && Module().GetControleOuvert() != nullptr;
    }
    if (annule) points.Annule(!controleGarde);
    if (!a.Automatique) Fenetre().UpdateEtatControles();
}

// ---- the import sequence ----

TImportControle::TImportControle(IFenetreImport* fenetre, IDialoguesImport* dialogues, const ITextesImport* textes)
    : fenetre_(fenetre != nullptr ? fenetre : &gFenetreDefaut),
      dialogues_(dialogues != nullptr ? dialogues : &gDialoguesDefaut),
      textes_(textes != nullptr ? textes : &gTextesDefaut),
      source1bFile_(std::make_unique<TzemSource1bFile>()),
      sourceSaisieManuelle_(std::make_unique<TzemSourceSaisieManuelle>()),
      sourceManager_(std::make_unique<TzemSourceManager>()),
      analyse_(std::make_unique<TzemAnalyse>()) {
    // Both links are added before Loaded, and the manager is complete before the analyser receives
    // it.
    sourceManager_->AddLien().Setsource(source1bFile_.get());
    sourceManager_->AddLien().Setsource(sourceSaisieManuelle_.get());
    sourceManager_->Loaded();
    analyse_->SetzemSourceManager(sourceManager_.get());
    // The lists hang on controleOuvert_ by role name: setting that handle in StockeLecture is what
    // gives them the drivers and vehicles to search, and TGarde empties it again.
    conducteurs_.SetRoot(&controleOuvert_, "rConducteur");
    vehicules_.SetRoot(&controleOuvert_, "rVehicule");
}

TImportControle::~TImportControle() {
    // Resets the global only if it designates this import, so destroying another one leaves the
    // installed import in place.
    if (gImport == this) gImport = nullptr;
}

void TImportControle::SetFileChooser(IZemFileChooser* chooser) { source1bFile_->FileChooser = chooser; }

// Returns true with created false when a control was open already, and false when there is none
// and the settings forbid making one. The caller needs created to know whether a failure must also
// remove the control.
bool TImportControle::OuvreControleSiNecessaire(bool& created) {
    created = false;
    if (fenetre_->ControleOuvert()) return true;
    if (!ConfigPays().CP_CreationAutoControleSiLectureCarte) return false;
    TControleRef& entree = CreeControleRef();
    // Kept in a member because the function returns only a flag; the callers copy it into their
    // step.
    entreeCreee_.SetValue(&entree);
    // The entry is filled in before the window selects it, since selecting opens the control from
    // that entry.
    entree.SetLieuType(GetSession().GetLieuType());
    entree.SetDateHeureControle(MaintenantGlobal());
    fenetre_->SelectionneEntree(entree);
    fenetre_->RefreshEntete();
    // Valid only after the selection above: this is the control just opened, which then receives
    // its version, date and entered data.
    TControle& controle = GetControle();
    controle.SetCreationVersion(GetFileVersion());
    controle.SetCreationDate(MaintenantGlobal());
    SaisieDonneesControle(controle);
    CompleteNouveauControle(controle);
    fenetre_->UpdateEtatControles();
    created = true;
    return true;
}

namespace {

// The first non-company driver matched by identifier or by the first 14 characters of the card
// number, and the most stars in a non-company driver's name.
struct TCorrespondanceConducteur {
    TConducteur* Trouve = nullptr;
    int Etoiles = 0;
};

TCorrespondanceConducteur ChercheConducteur(const TModelListHandle& liste, std::int32_t idOption7,
                                            const std::string& numeroCarte) {
    TCorrespondanceConducteur resultat;
    // The comparison stops at 14 characters, so a driver is recognised when the rest of the card
    // number has changed. StockeConducteur compares the last two characters separately.
    const std::string debut = numeroCarte.substr(0, 14);
    for (TModelObject* objet : liste.Objects()) {
        auto* conducteur = dynamic_cast<TConducteur*>(objet);
        if (conducteur == nullptr || conducteur->GetisEntreprise()) continue;
        // Counted before the test for an earlier match, and the loop runs to the end, so the
        // maximum covers drivers placed after the match as well.
        resultat.Etoiles = std::max(resultat.Etoiles, NombreEtoiles(conducteur->GetNom()));
        if (resultat.Trouve != nullptr) continue;
        // An identifier of 0 means none; without that test, drivers lacking one would match each
        // other.
        const bool parId = idOption7 != 0 && conducteur->GetidOption7() == idOption7;
        // An empty number matches nobody, otherwise a reading without card data would be given to
        // the first driver without a number.
        const bool parNumero = !debut.empty() && conducteur->GetDCNumero().substr(0, 14) == debut;
        if (parId || parNumero) resultat.Trouve = conducteur;
    }
    return resultat;
}

TVehicule* ChercheVehicule(const TModelListHandle& liste, std::int32_t idOption7, const std::string& immatriculation) {
    for (TModelObject* objet : liste.Objects()) {
        auto* vehicule = dynamic_cast<TVehicule*>(objet);
        if (vehicule == nullptr) continue;
        // The identifier or the registration is enough, and the first vehicle in list order wins.
        // As for drivers, identifier 0 is never compared.
        if ((idOption7 != 0 && vehicule->GetidOption7() == idOption7) ||
            IsSameNom(vehicule->GetImmatriculation(), immatriculation))
            return vehicule;
    }
    return nullptr;
}

int ConducteursHorsEntreprise(const TControle& controle) {
    int nb = 0;
    for (const TConducteur* conducteur : controle.GetrConducteur())
        if (!conducteur->GetisEntreprise()) ++nb;
    return nb;
}

void RemplitConducteur(TConducteur& conducteur, const TsourceSpecificInfoCarte1B& carte, const std::string& suffixe) {
    // The suffix is empty except for a second record of a known driver, where it carries the stars
    // that tell the records apart.
    conducteur.SetNom(carte.holderSurname + suffixe);
    conducteur.SetPrenom(carte.holderFirstNames);
    conducteur.SetNaissance(carte.cardHolderBirthDate);
    conducteur.SetPermisNumero(carte.drivingLicenceNumber);
    conducteur.SetPermisPays_ID(GetCodeAlphaPays(carte.drivingLicenceIssuingNation));
    conducteur.SetPermisPays(GetLibellePays(carte.drivingLicenceIssuingNation));
    conducteur.SetPermisAutorite(carte.drivingLicenceIssuingAuthority);
    conducteur.SetDCNumero(carte.cardNumber);
    // The same state code is stored in three forms: two hexadecimal digits here, the letter code
    // and the country's label below.
    conducteur.SetDCPays(DeuxChiffresHexa(carte.cardIssuingMemberState));
    conducteur.SetdcPays_ID(GetCodeAlphaPays(carte.cardIssuingMemberState));
    conducteur.SetDCPaysTXT(GetLibellePays(carte.cardIssuingMemberState));
    conducteur.SetDCPreferredLanguage(carte.cardHolderPreferredLanguage);
}

void RemplitVehicule(TVehicule& vehicule, const TsourceSpecificInfoTachy* vu, const TArgumentsImport& a) {
    if (vu != nullptr) {
        vehicule.SetVUVehiculeNumeroSerie(vu->vehicleIdentificationNumber);
        vehicule.SetVIN(vu->vehicleIdentificationNumber);
        vehicule.SetImmatriculation(vu->vehicleRegistrationNumber);
        vehicule.SetPays_ID(GetCodeAlphaPays(vu->vehicleRegistrationNation));
        vehicule.SetPays(GetLibellePays(vu->vehicleRegistrationNation));
    }
    // A value of 0 or less means the caller gave none, and the vehicle keeps what it has.
    if (a.TypeActivite > 0) vehicule.SetTypeActivite(a.TypeActivite);
    if (a.ModeFonctionnement > 0) vehicule.SetModeFonctionnement(a.ModeFonctionnement);
}

void NommeControleConducteur(TControle& controle, const TzemLecture& lecture) {
    const TConfigPays& config = ConfigPays();
    if (config.CP_NommageControleSuedois) {
        // Called once the driver is in the list, so a count of 1 means this driver is alone. The
        // name is then overwritten even if one was set; a second driver leaves it as it is.
        if (ConducteursHorsEntreprise(controle) == 1) controle.SetImmatriculation(GetNomPrenomCarteLecture(lecture));
    } else if (controle.GetImmatriculation().empty()) {
        // Outside the Swedish naming, the first reading that yields a text names the control and
        // later ones don't change it.
        controle.SetImmatriculation(config.CP_ImmatDansControle ? GetVehiculeLecture(lecture)
                                                                : GetNomPrenomCarteLecture(lecture));
    }
}

void NommeControleVehicule(TControle& controle, const TVehicule& vehicule, const TzemLecture& lecture) {
    const TConfigPays& config = ConfigPays();
    // The vehicle has already joined the control, so 1 means there is no other.
    const bool seul = controle.GetrVehicule().Count() == 1;
    if (config.CP_NommageControleSuedois) {
        // A driver takes precedence for the name, so the vehicle names the control only while it
        // has no driver. Country "F" and registration "AB123" give "F_AB123".
        if (seul && ConducteursHorsEntreprise(controle) == 0)
            controle.SetImmatriculation(vehicule.GetPays_ID() + "_" + vehicule.GetImmatriculation());
    } else if (controle.GetImmatriculation().empty()) {
        // Without the registration option, the name comes from the driver found in the vehicle
        // unit's reading; with it, from the registration, and then only for a single vehicle.
        if (!config.CP_ImmatDansControle)
            controle.SetImmatriculation(GetConducteurLectureVU(lecture));
        else if (seul)
            controle.SetImmatriculation(vehicule.GetImmatriculation());
    }
}

}  // namespace

bool TImportControle::ImportLectureCarte(const TArgumentsImport& arguments) {
    // Held for the whole call, so readings handed over while a dialog is open or messages are
    // processed wait until the import has ended.
    const TGarde garde(*this);
    return ImporteLecture(arguments, true);
}

bool TImportControle::ImportLectureVU(const TArgumentsImport& arguments) {
    const TGarde garde(*this);
    return ImporteLecture(arguments, false);
}

// Runs the steps shared by card and vehicle imports; carte selects the variant. A refused question
// or file dialog leaves before the save at the end, whereas a failure after decoding has begun is
// cleaned up by Echec and then saved like a success.
bool TImportControle::ImporteLecture(const TArgumentsImport& a, bool carte) {
    TEtape e(*this, a, carte ? TEtape::TGenre::Carte : TEtape::TGenre::VU);
    // Step 1: the question when the control already holds drivers or vehicles.
    if (!a.NoWarning && ConfigPays().CP_AvertirSiLectureEtDejaSujet && fenetre_->ControleOuvert()) {
        const TControle* controle = GetControleCourant();
        // Counts only what the new reading could add to: drivers other than company entries for a
        // card, vehicles for a vehicle unit. Without a current control the question is skipped.
        const int nb = controle == nullptr ? 0
                       : carte            ? ConducteursHorsEntreprise(*controle)
                                          : controle->GetrVehicule().Count();
        if (nb > 0 && !dialogues_->Question(carte ? textes_->GetSControleContientDejaConducteursContinuer()
                                                  : textes_->GetSControleContientDejaVehiculesContinuer()))
            return false;
    }
    // The download date: the given local date or now, to UTC once.
    const TDateTime dateLecture = carte ? DateLocalToGMT(a.ReadingDate > 0 ? a.ReadingDate : MaintenantGlobal()) : 0;
    // Set before a control can be opened, so the undo also covers what the opening changes in the
    // reference space.
    e.points.Pose();
    bool stocke = false;
    try {
        if (!e.ChoisitFichier()) {
            e.points.Annule(true);
            return false;
        }
        if (!OuvreControleSiNecessaire(e.cree)) {
            e.points.Annule(true);
            return false;
        }
        // Copied into the step, because the member belongs to the import object and is overwritten
        // by the next control it opens.
        if (e.cree) e.entreeCreee.SetValue(entreeCreee_.Value());
        fenetre_->TraiteMessages();
        // StockeLecture runs only if the decoding succeeded. It relies on decodee being set and on
        // an open control.
        stocke = e.Decode(dateLecture) && StockeLecture(e, dateLecture);
        // A reading refused without an exception, by its kind or by the user, is only deleted,
        // along with a control opened for it; the undo points are not used.
        if (!stocke) e.Echec(false);
    } catch (const std::exception&) {
        // An exception rolls the spaces back and becomes a false result, so the callers see
        // refusal and error alike.
        e.Echec(true);
        stocke = false;
    }
    // Also reached after a failure, so that the deletions made by Echec are saved too.
    fenetre_->ValideModeles();
    if (stocke && carte && fenetre_->FormeConducteurEmbarquee())
        fenetre_->SelectionneLecture(dynamic_cast<TConducteur*>(e.element.Value()));
    return stocke;
}

// Creates the stored reading, finds its holder and hands both to StockeConducteur or
// StockeVehicule. It returns false without cleaning up: the caller's Echec removes the reading
// created here.
bool TImportControle::StockeLecture(TEtape& e, TDateTime dateLecture) {
    const bool carte = e.genre == TEtape::TGenre::Carte;
    // Checked before anything is created, so a file of the wrong kind leaves no stored reading
    // behind.
    if (e.decodee->GetTypeProprietaire() != e.Proprietaire()) {
        dialogues_->Erreur(e.ErreurGenre());
        return false;
    }
    TControle& controle = GetControle();
    controleOuvert_.SetValue(&controle);
    // Must precede CreeLectureBold, which takes the file name from the path.
    e.NommeFlux(dateLecture);
    TLecture& bold = e.CreeLectureBold();
    // Kept to decode the reading again as now when the control is opened again.
    bold.SetDateLecture(dateLecture);

    // Matching over the control's drivers or vehicles, in list order.
    TModelListHandle& liste = carte ? conducteurs_ : vehicules_;
    // Null until a match is found. It decides the holder on its own when no dialog answers.
    TControlable* trouve = nullptr;
    int etoiles = 0;
    if (carte) {
        const TsourceSpecificInfoCarte1B* donnees = e.Carte();
        const TCorrespondanceConducteur c =
            ChercheConducteur(liste, e.a.IdOption7, donnees != nullptr ? donnees->cardNumber : std::string());
        trouve = c.Trouve;
        etoiles = c.Etoiles;
    } else {
        const TsourceSpecificInfoTachy* donnees = e.Tachy();
        trouve = ChercheVehicule(liste, e.a.IdOption7, donnees != nullptr ? donnees->vehicleRegistrationNumber : "");
    }
    // Makes the match the list's current element, which is also the fallback below when the dialog
    // confirms without naming one.
    if (trouve != nullptr) liste.SetCurrentElement(trouve);

    // The result dialog.
    TControlable* choisi = nullptr;
    bool nouveau = trouve == nullptr;
    if (!e.a.Automatique) {
        TDemandeLecture demande;
        demande.Lecture = e.decodee;
        demande.LectureBold = &bold;
        // Floors drop the time of day. For an activity ending at 41450.75, fin is 41450 and the
        // range ends at 41451, so the last day is whole. The view starts at 41444 for a card,
        // showing seven days, and at 41450 for a vehicle.
        const TDateTime fin = std::floor(e.decodee->GetactivityEndDateLocal());
        demande.PlageDebut = std::floor(e.decodee->GetactivityStartDateLocal());
        demande.PlageFin = fin + 1;
        demande.PlagePosition = carte ? fin - 6 : fin;
        demande.Liste = &liste;
        demande.Trouve = trouve != nullptr;
        const std::optional<TChoixLecture> choix = carte ? dialogues_->LectureCarte(demande) : dialogues_->LectureVU(demande);
        if (choix) {
            // The stored reading exists already because the dialog shows it; returning false lets
            // the caller's Echec delete it.
            if (!choix->Confirme) return false;
            nouveau = !choix->Affecter;
            choisi = choix->Element != nullptr ? choix->Element : dynamic_cast<TControlable*>(liste.CurrentElement());
            // Assigning was asked for but there is no one to assign to, so a new holder is made
            // instead.
            if (!nouveau && choisi == nullptr) nouveau = true;
        }
    }

    // Done after the dialog, so a cancelled import does not write the source into the control's
    // archive.
    e.Archive(controle, bold);
    if (!carte) bold.SetFileName(SansDossier(e.path));
    // A new holder overrides the rest; otherwise the dialog's choice comes before the automatic
    // match.
    TControlable* titulaire = nouveau ? nullptr : (choisi != nullptr ? choisi : trouve);
    if (carte)
        return StockeConducteur(e, controle, bold, dynamic_cast<TConducteur*>(titulaire), trouve != nullptr, etoiles);
    return StockeVehicule(e, controle, bold, dynamic_cast<TVehicule*>(titulaire));
}

// A null conducteur asks for a new driver. correspondance tells that a matching driver exists even
// though a new one was wanted, and etoiles is the highest star count among the names.
bool TImportControle::StockeConducteur(TEtape& e, TControle& controle, TLecture& bold, TConducteur* conducteur,
                                       bool correspondance, int etoiles) {
    const TsourceSpecificInfoCarte1B* carte = e.Carte();
    if (conducteur == nullptr) {
        conducteur = &Module().Controle().Create<TConducteur>();
        conducteur->SetCreationAutomatique(true);
        // Called before the driver joins the control, and before the card's data is filled in.
        InitConducteurControle(conducteur);
        if (e.a.IdOption7 != 0) conducteur->SetidOption7(e.a.IdOption7);
        // Stars keep a second record distinct from the matched driver. With no stars so far the
        // name ends in " *"; when the highest count is 1, it ends in " **".
        if (carte != nullptr)
            RemplitConducteur(*conducteur, *carte, correspondance ? " " + std::string(etoiles + 1, '*') : "");
    } else if (carte != nullptr && CompareCodesInverses(DerniersDeux(conducteur->GetDCNumero()), DerniersDeux(carte->cardNumber))) {
        // The card number is the one field refreshed on an existing driver, and only when the
        // comparison of the last two characters of both numbers allows it; name and licence stay
        // as stored.
        conducteur->SetDCNumero(carte->cardNumber);
    }
    e.element.SetValue(conducteur);
    e.Attache(*conducteur, bold);
    // A driver who receives a further reading is in the list already and must not be added twice.
    if (!controle.GetrConducteur().Includes(conducteur)) controle.GetrConducteur().Add(conducteur);

    // The regulation is put in force before the day cutting, which is computed under it.
    SetReglementationEnVigueur(ReglementationApplicable(conducteur->GetReglementation()));
    TLinkZemBold& lien = conducteur->GetrLinkZemBold();
    lien.InfractionSource().CalculDecoupage(0, FinDecoupage());
    // When the activities were recalculated, the first cutting no longer fits them and is made
    // again over the same whole period.
    if (lien.RecalcActivites()) lien.InfractionSource().CalculDecoupage(0, FinDecoupage());

    // Comes after the driver has joined the list, because the naming counts the drivers.
    NommeControleConducteur(controle, *e.decodee);
    if (!e.a.Automatique)
        fenetre_->MetEnAttente(fenetre_->ModeExpress() ? TActionImport::ConducteurImport : TActionImport::Entreprise);
    // Goes through the global state, which also selects the driver in the embedded form unless an
    // edit is in progress.
    GestionGlobal().SetConducteurCourant(conducteur);
    controle.SetTypeTachygraphe(1);
    return true;
}

// Shorter than the driver's path: no regulation is put in force, no day cutting is started and the
// current vehicle is left unchanged. A null vehicule asks for a new one.
bool TImportControle::StockeVehicule(TEtape& e, TControle& controle, TLecture& bold, TVehicule* vehicule) {
    if (vehicule == nullptr) {
        vehicule = &Module().Controle().Create<TVehicule>();
        // Made from the download: the vehicle form keeps its registration read-only.
        vehicule->SetCreationAutomatique(true);
        // Sets the control's default before the download's data is filled in.
        InitVehiculeControle(vehicule);
        if (e.a.IdOption7 != 0) vehicule->SetidOption7(e.a.IdOption7);
        RemplitVehicule(*vehicule, e.Tachy(), e.a);
    }
    e.element.SetValue(vehicule);
    e.Attache(*vehicule, bold);
    // Joined before the naming below, which tests whether the vehicle is alone.
    if (!controle.GetrVehicule().Includes(vehicule)) controle.GetrVehicule().Add(vehicule);
    NommeControleVehicule(controle, *vehicule, *e.decodee);
    controle.SetTypeTachygraphe(1);
    return true;
}

// ---- company and control cards ----

bool TImportControle::ImportLectureCarteEntreprise(const TArgumentsImport& a) {
    // Declared before the step, so it is destroyed after it: queued readings run once this
    // import's state is gone.
    const TGarde garde(*this);
    TEtape e(*this, a, TEtape::TGenre::Entreprise);
    TDateTime dateArchive = MaintenantGlobal();
    // Placed before the undo points, so cancelling the dialog has nothing to undo.
    if (!e.ChoisitFichier()) return false;
    std::string nom;
    std::string numero;
    if (!e.path.empty()) {
        const std::string fichier = SansDossier(e.path);
        nom = GetE1BPrefix(fichier);
        numero = GetE1BCardNumber(fichier);
        // The date in the file name replaces the current time only when the name holds one.
        if (const TDateTime date = GetE1BDate(fichier); date > 0) dateArchive = date;
    }
    // Without archiving, the card is only displayed. The result is false because nothing was
    // stored, even if the display worked.
    if (!ConfigPays().CP_ArchivageCarteEntreprise) {
        AfficheCarte(e);
        return false;
    }
    e.points.Pose();
    bool stocke = false;
    try {
        if (!OuvreControleSiNecessaire(e.cree)) {
            e.points.Annule(true);
            return false;
        }
        if (e.cree) e.entreeCreee.SetValue(entreeCreee_.Value());
        stocke = e.Decode(0) && StockeCarteEntreprise(e, nom, numero, dateArchive);
        // A company card refused later on, for instance by the user, rolls the spaces back; a
        // reading of another kind was turned away before it created anything, so the undo points
        // are not needed.
        if (!stocke) e.Echec(e.decodee != nullptr && e.decodee->GetTypeProprietaire() == tpEntreprise);
    } catch (const std::exception&) {
        e.Echec(true);
        stocke = false;
    }
    if (stocke && !a.Automatique) {
        // decodee is still valid here: the company card's link has owned the reading since
        // Attache.
        dialogues_->AffichageCarteEntreprise(*e.decodee, fenetre_->ControleOuvert());
        fenetre_->MetEnAttente(TActionImport::Entreprise);
    }
    fenetre_->ValideModeles();
    return stocke;
}

bool TImportControle::StockeCarteEntreprise(TEtape& e, std::string nom, std::string numero, TDateTime dateArchive) {
    if (e.decodee->GetTypeProprietaire() != tpEntreprise) {
        dialogues_->Erreur(e.ErreurGenre());
        return false;
    }
    TControle& controle = GetControle();
    const TsourceSpecificInfoCarte1B* carte = e.Carte();
    const std::string serie = carte != nullptr ? carte->cardExtendedSerialNumber : std::string();
    // A file brings its name, number and date in its file name; an unnamed stream has none, so
    // they are asked for and a file name is built from them.
    if (e.path.empty()) {
        TDonneesCarteImport donnees;
        if (const TEntreprise* entreprise = controle.GetrEntreprise()) donnees.RaisonSociale = entreprise->GetRaisonSociale();
        donnees.NumeroSerie = serie;
        const std::optional<bool> confirme = dialogues_->DonneesCarteEntreprise(donnees);
        // Three answers are possible: false cancels before anything is created, true takes the
        // data as entered, and no value means no dialog, so the number comes from the card.
        if (confirme && !*confirme) return false;
        if (!confirme && carte != nullptr) donnees.NumeroCarte = carte->cardNumber;
        nom = donnees.RaisonSociale;
        numero = donnees.NumeroCarte;
        dateArchive = MaintenantGlobal();
        // Built before CreeLectureBold and Archive, which both take the stored name from this
        // path. The three parts are sanitised first, since entered text may hold signs unfit for a
        // file name.
        e.path = BuildE1BFileName(SanitizeFileName(nom, "_"), SanitizeFileName(serie, "_"),
                                  SanitizeFileName(numero, "_"), dateArchive);
    }
    TLecture& bold = e.CreeLectureBold();
    TCarteEntreprise& carteBold = Module().Controle().Create<TCarteEntreprise>();
    carteBold.SetNom(nom);
    carteBold.SetNumeroCarte(numero);
    carteBold.SetNumeroSerie(serie);
    // The same moment is stored twice, as the day alone and with its time.
    carteBold.SetDateArchivage(std::floor(dateArchive));
    carteBold.SetDateTimeArchivage(dateArchive);
    e.element.SetValue(&carteBold);
    e.Archive(controle, bold);
    e.Attache(carteBold, bold);
    controle.GetrCarteEntreprise().Add(&carteBold);
    return true;
}

// Decodes and shows a card without storing it: no undo point is set and no control is opened. It
// handles its own exceptions, because its callers have nothing to roll back.
void TImportControle::AfficheCarte(TEtape& e) {
    try {
        if (!e.Decode(0)) return;
    } catch (const std::exception& erreur) {
        dialogues_->Erreur(erreur.what());
        return;
    }
    if (EstIncomplete(*e.decodee)) dialogues_->Message(textes_->GetSArchivePasComplete());
    // Gives the reading away to the window; it must come after the last use of decodee in this
    // step.
    fenetre_->PosteAfficheActivitesLecture(std::move(e.lecture));
}

void TImportControle::LectureCarteControleur(std::istream& stream) {
    const TGarde garde(*this);
    TArgumentsImport a;
    a.Stream = &stream;
    // Uses the card variant only to decode the stream; the owner's kind is not checked on this
    // path.
    TEtape e(*this, a, TEtape::TGenre::Carte);
    AfficheCarte(e);
}

// ---- file buttons ----

bool TImportControle::AvertirControleEntreprise() {
    // Place types below 2 bring up the question about a company control.
    return ConfigPays().CP_AvertirLectureCarteSiControleEntreprise && GetSession().GetLieuType() < 2;
}

bool TImportControle::LectureFichierCarte() {
    // Asked before the file dialog, so a refusal ends the import before it starts.
    if (AvertirControleEntreprise() && !dialogues_->Question(textes_->GetSControleEntrepriseContinuer())) return false;
    TArgumentsImport a;
    a.SourceType = "CF";
    // Path and Stream stay unset, which is what makes ChoisitFichier open the dialog in this
    // folder.
    a.InitialDir = GetPoste().GetCheminImportFichierCarteComplet();
    return ImportLectureCarte(a);
}

bool TImportControle::LectureFichierTachy() {
    if (AvertirControleEntreprise() && !dialogues_->Question(textes_->GetSControleEntrepriseContinuer())) return false;
    TArgumentsImport a;
    a.SourceType = "TF";
    a.InitialDir = GetPoste().GetCheminImportCleMemoireComplet();
    return ImportLectureVU(a);
}

// ---- hand-offs ----

void TImportControle::RemetLectureCarte(const std::string& nomFichier, std::vector<std::uint8_t> donnees,
                                        TDateTime dateDechargement, const std::string& code) {
    // The action owns copies of the name and bytes, since it may run long after the caller's
    // buffers are gone. The stream is made when the action runs and lives until the import
    // returns.
    Differe([this, nom = nomFichier, octets = std::move(donnees), dateDechargement, code] {
        std::istringstream flux(std::string(octets.begin(), octets.end()));
        TArgumentsImport a;
        // With the stream set, the path only names the reading; no file is opened and no name has
        // to be built.
        a.Path = nom;
        a.Stream = &flux;
        a.SourceType = code;
        a.ReadingDate = dateDechargement;
        ImportLectureCarte(a);
    });
}

void TImportControle::RemetLectureVU(const std::string& nomFichier, std::vector<std::uint8_t> donnees,
                                     const std::string& code) {
    // No download date travels along: a vehicle unit's reading carries its own.
    Differe([this, nom = nomFichier, octets = std::move(donnees), code] {
        std::istringstream flux(std::string(octets.begin(), octets.end()));
        TArgumentsImport a;
        a.Path = nom;
        a.Stream = &flux;
        a.SourceType = code;
        ImportLectureVU(a);
    });
}

void TImportControle::RemetLectureCarteEntreprise(std::vector<std::uint8_t> donnees, const std::string& code) {
    Differe([this, octets = std::move(donnees), code] {
        std::istringstream flux(std::string(octets.begin(), octets.end()));
        TArgumentsImport a;
        // The path is left empty, so StockeCarteEntreprise asks for the company's data or takes
        // the number from the card.
        a.Stream = &flux;
        a.SourceType = code;
        ImportLectureCarteEntreprise(a);
    });
}

void TImportControle::RemetLectureCarteControleur(std::vector<std::uint8_t> donnees) {
    Differe([this, octets = std::move(donnees)] {
        std::istringstream flux(std::string(octets.begin(), octets.end()));
        LectureCarteControleur(flux);
    });
}

// Queued in every case, then run at once when no import is active; otherwise the outermost TGarde
// starts the queue. Order of arrival is kept.
void TImportControle::Differe(std::function<void()> action) {
    fileAttente_.push_back(std::move(action));
    if (profondeur_ == 0) VideFileAttente();
}

void TImportControle::VideFileAttente() {
    // An action may end an import or queue another reading, and both lead back here. The loop
    // already running takes care of the new entries.
    if (videEnCours_) return;
    videEnCours_ = true;
    while (!fileAttente_.empty()) {
        // Taken off the queue before it runs, as the action itself may add to the queue.
        std::function<void()> action = std::move(fileAttente_.front());
        fileAttente_.pop_front();
        try {
            action();
        } catch (const std::exception& erreur) {
            // An error is shown and the next reading is still tried. It must not escape: this
            // function is also called from TGarde's destructor, where an exception would end the
            // program.
            dialogues_->Erreur(erreur.what());
        }
    }
    videEnCours_ = false;
}

// ---- a new driver or vehicle of the control ----

void TImportControle::InitConducteurControle(TConducteur* conducteur) {
    TControle* controle = GetControleCourant();
    const TConfigPays& config = ConfigPays();
    // The first driver of a control with place type 2 or 3 becomes its main driver; later ones
    // find the role taken and leave it.
    if (config.CP_ChoixConducteurPrincipal && controle != nullptr && conducteur != nullptr &&
        (controle->GetLieuType() == 2 || controle->GetLieuType() == 3) && controle->GetrConducteurPrincipal() == nullptr)
        controle->SetrConducteurPrincipal(conducteur);
    if (config.CP_SaisieInformationsCreationControle && conducteur != nullptr && controle != nullptr)
        conducteur->SetReglementation(controle->GetDefault_Conducteur_Reglementation());
}

void TImportControle::InitVehiculeControle(TVehicule* vehicule) {
    TControle* controle = GetControleCourant();
    // Copies the control's default onto the vehicle, once, at creation; a later change of the
    // default does not reach it through this call.
    if (ConfigPays().CP_SaisieInformationsCreationControle && vehicule != nullptr && controle != nullptr)
        vehicule->SetMarchandiseDangereuse(controle->GetDefault_Vehicule_MarchandiseDangereuse());
}

// Null until an import is installed, and again after the installed one is destroyed, so callers
// must test it.
TImportControle* GetImportControle() { return gImport; }
void SetImportControle(TImportControle* import) { gImport = import; }

}  // namespace karvelon
