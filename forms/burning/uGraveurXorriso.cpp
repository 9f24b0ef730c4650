/*
 * Burns discs by running the xorriso program. Queries go through Execute, which waits for the run
 * and returns its parsed output; an erase or write is started by Demarre and followed by polling
 * Avancement. PrepareImage compares a folder with the names on the disc and keeps the paths to
 * add, from which LanceGravure later builds the same image commands. What was read of the medium
 * is cached, and dropped when the selection changes, when an erase or write ends and when an eject
 * is asked for. New runs first wait, within a limit, for an eject still going on.
 */
#include "forms/burning/uGraveurXorriso.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>

#include "platform/Process.h"
#include "shell/core/uProcessus.h"
#include "tacho/model/zemDebugOutput.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

// A query run that lasts longer than this is given up (never an erase or a write).
constexpr std::chrono::minutes kLimiteRequete{5};
constexpr std::chrono::minutes kLimiteEjection{2};
constexpr int kCodeAbandon = -1;

// Before every run's own commands: no start-up files, stop at the first failure with a non-zero
// exit, packet output, progress reports, names in UTF-8, and no name taken for a pattern.
const std::vector<std::string>& OptionsCommunes() {
    static const std::vector<std::string> options{
        "-no_rc", "-abort_on", "FAILURE", "-return_with", "FAILURE", "32", "-pkt_output", "on",
        "-report_about", "UPDATE", "-local_charset", "UTF-8", "-disk_pattern", "off", "-iso_rr_pattern", "off"};
    return options;
}

// 7056 becomes "7056k"; 0 becomes "max", the drive's highest speed.
std::string ArgumentVitesse(int kbs) { return kbs > 0 ? std::to_string(kbs) + "k" : "max"; }

// The names already on the disc, and which of them are folders.
struct TNomsDisque {
    std::set<std::string> Tous;
    std::set<std::string> Dossiers;
};

// Walks the staging folder against the disc's names: what is not on the disc yet is added whole,
// a folder already there is walked into, any other name already there is kept as it is.
class TParcours {
public:
    explicit TParcours(const TNomsDisque& disque) : disque_(disque) {}

    // Returns false at the first error, with its text in Erreur. The root is passed as an empty
    // path, so that an entry d1 becomes "/d1", the form the disc listing uses.
    bool Parcourt(const fs::path& dossier, const std::string& cheminDisque) {
        std::error_code erreur;
        std::vector<fs::directory_entry> entrees;
        for (fs::directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur))
            entrees.push_back(*it);
        if (erreur)
            return Echec(dossier, erreur);
        // Directory iteration has no guaranteed order; sorting makes the added paths come out the
        // same for the same folder.
        std::sort(entrees.begin(), entrees.end());
        for (const fs::directory_entry& entree : entrees) {
            const std::string chemin = cheminDisque + "/" + entree.path().filename().string();
            // is_directory follows links, hence the second test: a link to a folder is not walked
            // into and counts as a file.
            const bool dossierLocal = entree.is_directory(erreur) && !entree.is_symlink(erreur);
            if (!disque_.Tous.contains(chemin)) {
                // Only the top of a new subtree is added, as xorriso takes a folder with its
                // content. A new d2 holding e.xml and f/g.xml adds one path, but Compte counts two
                // folders and two files.
                Ajouts.push_back(entree.path());
                if (!Compte(entree.path(), dossierLocal))
                    return false;
            } else if (dossierLocal && disque_.Dossiers.contains(chemin) && !Parcourt(entree.path(), chemin)) {
                return false;
            }
        }
        return true;
    }

    std::vector<fs::path> Ajouts;
    int Fichiers = 0;
    int Dossiers = 0;
    std::string Erreur;

private:
    bool Compte(const fs::path& chemin, bool dossier) {
        if (!dossier) {
            ++Fichiers;
            return true;
        }
        ++Dossiers;
        std::error_code erreur;
        for (fs::recursive_directory_iterator it(chemin, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
            if (it->is_directory(erreur) && !it->is_symlink(erreur))
                ++Dossiers;
            else
                ++Fichiers;
        }
        return erreur ? Echec(chemin, erreur) : true;
    }

    // Returns false whatever the error, so that callers can record it and leave in one statement.
    bool Echec(const fs::path& chemin, const std::error_code& erreur) {
        Erreur = chemin.string() + ": " + erreur.message();
        return false;
    }

    // Held by reference: the disc's names must outlive the walk.
    const TNomsDisque& disque_;
};

}  // namespace

// Prefers xorriso's own message when one reached the failure rank; otherwise the exit code is all
// there is to tell.
std::string TexteEchecXorriso(const TEtatXorriso& etat, int code) {
    if (etat.PireRang >= RangEchec())
        return etat.PireMessage;
    return "xorriso ended with code " + std::to_string(code);
}

std::unique_ptr<TXorrisoBurner> CreeGraveurXorriso(std::vector<std::string> adresses) {
    return std::make_unique<TXorrisoBurner>(ProgrammeSurPath("xorriso"), std::move(adresses));
}

TXorrisoBurner::TXorrisoBurner(std::optional<fs::path> programme, std::vector<std::string> adresses)
    : programme_(std::move(programme)), adressesAjoutees_(std::move(adresses)) {}

TXorrisoBurner::~TXorrisoBurner() = default;

// Starts one run, with the common options ahead of its commands, and returns without waiting for
// its end. Without a program it returns null and fills erreur. The output callback keeps the raw
// sortie pointer, so the reader must live as long as the process; with a null one the lines only
// go to the trace.
std::unique_ptr<platform::Process> TXorrisoBurner::Lance(const std::vector<std::string>& commandes,
                                                         TLecteurSortieXorriso* sortie, std::string& erreur) const {
    if (!programme_) {
        erreur = "xorriso not found";
        return nullptr;
    }
    platform::ProcessStart depart;
    depart.program = *programme_;
    depart.arguments = OptionsCommunes();
    depart.arguments.insert(depart.arguments.end(), commandes.begin(), commandes.end());
    depart.outputLine = [sortie](const std::string& ligne) {
        if (sortie)
            sortie->Ligne(ligne);
        ZemDebugOutput(ligne);
    };
    return platform::Process::Start(depart, &erreur);
}

// Blocks until the run ends or is killed at the time limit. The parsed state is returned even
// after a failure, so callers that need a complete answer must check Erreur or Code.
TXorrisoBurner::TExecution TXorrisoBurner::Execute(const std::vector<std::string>& commandes) {
    AttendEjection();
    TLecteurSortieXorriso sortie;
    TExecution execution;
    std::unique_ptr<platform::Process> processus = Lance(commandes, &sortie, execution.Erreur);
    if (processus) {
        if (!processus->WaitFor(kLimiteRequete))
            processus->Kill(kCodeAbandon);
        execution.Code = *processus->ExitCode();
        if (execution.Code != 0)
            execution.Erreur = TexteEchecXorriso(sortie.Etat(), execution.Code);
    }
    execution.Etat = sortie.Etat();
    // Any query may report the free space; one that does not leaves the last known value in place.
    if (execution.Etat.EspaceMedia)
        espaceLibre_ = execution.Etat.EspaceMedia;
    return execution;
}

// Called before each new run, since an eject is started without being waited for. Past the limit
// it only leaves a trace and lets go of the process.
void TXorrisoBurner::AttendEjection() {
    if (ejection_ && !ejection_->WaitFor(kLimiteEjection))
        ZemDebugOutput("xorriso: the eject run still goes on");
    ejection_.reset();
}

bool TXorrisoBurner::Initialise() {
    lecteurs_.clear();
    const TExecution version = Execute({"-version"});
    // A zero exit code is not enough: the output must also hold a version that was recognised.
    if (version.Code != 0 || !version.Etat.Version)
        return false;
    // The outcome of this run is not checked, so a machine without drives is still ready and
    // offers the added addresses.
    lecteurs_ = Execute({"-devices"}).Etat.Peripheriques;
    for (const std::string& adresse : adressesAjoutees_)
        lecteurs_.push_back({adresse, adresse});
    return true;
}

std::vector<std::string> TXorrisoBurner::Lecteurs() const {
    std::vector<std::string> noms;
    for (const TPeripheriqueXorriso& lecteur : lecteurs_)
        noms.push_back(lecteur.Nom);
    return noms;
}

// An unknown name leaves the address empty, which Capacites and Media answer without a run.
// Everything tied to the former drive goes, including the prepared image, which was compared with
// that drive's disc.
void TXorrisoBurner::SelectionneLecteur(const std::string& nom) {
    const auto lecteur = std::find_if(lecteurs_.begin(), lecteurs_.end(),
                                      [&nom](const TPeripheriqueXorriso& l) { return l.Nom == nom; });
    adresse_ = lecteur == lecteurs_.end() ? std::string() : lecteur->Adresse;
    media_.reset();
    espaceLibre_.reset();
    vitesse_ = 0;
    VideImage();
}

bool TXorrisoBurner::PseudoLecteur() const { return adresse_.starts_with("stdio:"); }

TCapacitesLecteur TXorrisoBurner::Capacites() {
    using enum TCapaciteLecteur;
    if (adresse_.empty())
        return {};
    // A pseudo-drive gets a fixed answer instead of a profile query.
    if (PseudoLecteur())
        return {dcReadDVD, dcReadDVDRAM, dcWriteDVDRAM};
    return CapacitesDeProfils(Execute({"-outdev", adresse_, "-list_profiles", "out"}).Etat.Profils);
}

// With relire false, a state already read is used again. The result refers to media_ itself, so it
// must not be kept across a call that reads the medium again or resets it.
const TEtatXorriso& TXorrisoBurner::Media(bool relire) {
    if (relire || !media_) {
        media_ = adresse_.empty() ? TEtatXorriso()
                                  : Execute({"-outdev", adresse_, "-toc", "-list_speeds", "-tell_media_space"}).Etat;
    }
    return *media_;
}

TTypeMedia TXorrisoBurner::TypeMedia() { return TypeMediaDe(Media(false).MediaCourant); }

bool TXorrisoBurner::MediaEffacable() {
    const TEtatXorriso& media = Media(true);
    const TEtatMedia etat = EtatMediaDe(media.EtatMedia);
    // A blank rewritable disc does not count as erasable; it must have been written, whether
    // appendable or closed.
    return MediaReinscriptible(media.MediaCourant) && (etat == TEtatMedia::Ajoutable || etat == TEtatMedia::Ferme);
}

TInfosDisque TXorrisoBurner::InfosDisque() {
    const TEtatXorriso& media = Media(true);
    TInfosDisque infos;
    const TEtatMedia etat = EtatMediaDe(media.EtatMedia);
    infos.DisquePresent = TypeMediaDe(media.MediaCourant) != TTypeMedia::Aucun && etat != TEtatMedia::Absent;
    if (infos.DisquePresent) {
        // Values xorriso does not report become 0, which is also what a blank disc is described
        // by.
        infos.DerniereSession = media.Sessions.value_or(0);
        infos.PremierBlocLibre = media.PremierBlocLibre.value_or(0);
    }
    return infos;
}

std::int64_t TXorrisoBurner::EspaceLibre() {
    if (!espaceLibre_)
        Media(false);
    return espaceLibre_.value_or(0);
}

int TXorrisoBurner::VitesseEcritureMax() {
    const TEtatXorriso& media = Media(true);
    // The maximum xorriso states comes first, then the highest listed speed, then 0 when neither
    // is known.
    if (media.VitesseEcritureMax)
        return *media.VitesseEcritureMax;
    return media.VitessesEcriture.empty() ? 0 : *std::max_element(media.VitessesEcriture.begin(), media.VitessesEcriture.end());
}

// A negative request becomes 0, which stands for the maximum.
void TXorrisoBurner::SetVitesseEcriture(int kbs) { vitesse_ = std::max(kbs, 0); }

int TXorrisoBurner::VitesseEcriture() { return VitesseArrondie(Media(false).VitessesEcriture, vitesse_); }

void TXorrisoBurner::SetNomVolume(const std::string& nom) { nomVolume_ = nom; }

void TXorrisoBurner::VideImage() {
    racine_.clear();
    ajouts_.clear();
}

// Shared by the size query and the write, so that both describe the same image. -map_l replaces
// the racine_ prefix by "/": with /tmp/racine as the root, /tmp/racine/d1 lands at /d1. The final
// "--" ends the list of paths; without it the commands that follow would be taken for paths.
std::vector<std::string> TXorrisoBurner::Image() const {
    std::vector<std::string> commandes{"-volid", nomVolume_, "-joliet", "on", "-compliance", "joliet_long_names",
                                       "-map_l", racine_.string(), "/"};
    for (const fs::path& ajout : ajouts_)
        commandes.push_back(ajout.string());
    commandes.push_back("--");
    return commandes;
}

TImageGravure TXorrisoBurner::PrepareImage(const fs::path& dossier) {
    VideImage();
    TImageGravure image;
    std::error_code erreur;
    fs::path racine = fs::absolute(dossier, erreur).lexically_normal();
    // A trailing slash leaves an empty last component after normalisation; removing it turns
    // /tmp/racine/ into /tmp/racine.
    if (!racine.has_filename())
        racine = racine.parent_path();
    if (erreur || !fs::is_directory(racine, erreur)) {
        image.Erreur = dossier.string() + ": " + (erreur ? erreur.message() : "not a folder");
        return image;
    }
    // The names must be known before the walk, since anything not found among them is added.
    const TExecution liste = Execute({"-dev", adresse_, "-find", "/", "-exec", "lsdl", "--"});
    if (!liste.Erreur.empty()) {
        image.Erreur = liste.Erreur;
        return image;
    }
    TNomsDisque disque;
    for (const TNomDisque& nom : liste.Etat.Arbre) {
        disque.Tous.insert(nom.Chemin);
        if (nom.Dossier)
            disque.Dossiers.insert(nom.Chemin);
    }
    TParcours parcours(disque);
    if (!parcours.Parcourt(racine, "")) {
        image.Erreur = parcours.Erreur;
        return image;
    }
    image.Fichiers = parcours.Fichiers;
    image.Dossiers = parcours.Dossiers;
    // Nothing new is not an error: the size stays 0 and no paths are kept.
    if (parcours.Ajouts.empty())
        return image;
    racine_ = racine;
    ajouts_ = std::move(parcours.Ajouts);
    std::vector<std::string> commandes{"-dev", adresse_};
    const std::vector<std::string> contenu = Image();
    commandes.insert(commandes.end(), contenu.begin(), contenu.end());
    // The size is computed on the pending changes, which -rollback_end then discards, so this run
    // writes nothing to the disc.
    commandes.insert(commandes.end(), {"-print_size", "-tell_media_space", "-rollback_end"});
    const TExecution taille = Execute(commandes);
    // A run that succeeds without giving a size also counts as a failure, and the paths are
    // forgotten so that no later write picks them up.
    if (!taille.Erreur.empty() || !taille.Etat.TailleImage) {
        image.Erreur = taille.Erreur.empty() ? "xorriso gave no image size" : taille.Erreur;
        VideImage();
        return image;
    }
    image.Blocs = *taille.Etat.TailleImage;
    return image;
}

// Call it only when the previous run has ended, because replacing sortie_ frees the reader that
// run's output goes to. Clearing fin_ keeps the former result from being taken for this run's.
void TXorrisoBurner::Demarre(const std::vector<std::string>& commandes, TOperation operation) {
    AttendEjection();
    operation_ = operation;
    fin_.reset();
    sortie_ = std::make_unique<TLecteurSortieXorriso>();
    erreurDemarrage_.clear();
    processus_ = Lance(commandes, sortie_.get(), erreurDemarrage_);
    // Makes sure a failed start has a text, as Avancement reports it as the end of the run.
    if (!processus_ && erreurDemarrage_.empty())
        erreurDemarrage_ = "xorriso could not be started";
}

void TXorrisoBurner::LanceEffacement() {
    Demarre({"-outdev", adresse_, "-speed", ArgumentVitesse(vitesse_), "-blank", "as_needed"}, TOperation::Effacement);
}

void TXorrisoBurner::LanceGravure(std::int64_t premierBloc) {
    // The block number is only traced: with -dev, xorriso itself finds where the new session goes.
    ZemDebugOutput("xorriso: new session from block " + std::to_string(premierBloc));
    // "-close off" leaves the disc appendable, so that further sessions can follow.
    std::vector<std::string> commandes{"-dev", adresse_, "-speed", ArgumentVitesse(vitesse_), "-close", "off"};
    const std::vector<std::string> contenu = Image();
    commandes.insert(commandes.end(), contenu.begin(), contenu.end());
    commandes.push_back("-commit");
    Demarre(commandes, TOperation::Gravure);
}

// Never waits. The first call that finds the run ended builds the final result, stores it in fin_
// and goes back to idle; later calls return that copy, or an empty progress if nothing was ever
// run.
TAvancementGravure TXorrisoBurner::Avancement() {
    if (operation_ == TOperation::Aucune)
        return fin_.value_or(TAvancementGravure());
    TAvancementGravure avancement;
    const bool fini = !processus_ || processus_->HasEnded();
    const TEtatXorriso& etat = sortie_->Etat();
    // The fraction is cut off, 12.3 giving 12; a write's percentage ends up here as well.
    avancement.PourcentEffacement = static_cast<int>(etat.Pourcent.value_or(0));
    avancement.SecteursEcrits = etat.SecteursEcrits.value_or(0);
    avancement.EnCours = !fini;
    if (!fini)
        return avancement;
    avancement.Termine = true;
    if (!processus_) {
        avancement.Erreur = true;
        avancement.TexteErreur = erreurDemarrage_;
    } else if (const int code = *processus_->ExitCode(); code != 0) {
        avancement.Erreur = true;
        avancement.TexteErreur = TexteEchecXorriso(etat, code);
    }
    operation_ = TOperation::Aucune;
    processus_.reset();
    // The run may have changed the disc, so its cached state and free space must be read afresh.
    media_.reset();
    espaceLibre_.reset();
    fin_ = avancement;
    return avancement;
}

void TXorrisoBurner::Ejecte() {
    AttendEjection();
    if (adresse_.empty())
        return;
    std::string erreur;  // nothing of the eject's output is kept but the trace
    // Kept as a member so that AttendEjection can wait for it before the next run uses the drive.
    ejection_ = Lance({"-outdev", adresse_, "-eject", "all"}, nullptr, erreur);
    media_.reset();
}

}  // namespace karvelon
