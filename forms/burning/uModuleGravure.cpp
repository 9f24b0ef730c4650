/*
 * Drives one showing of the burning dialog as a small state machine over the burner. Affiche
 * readies the drive and the speed list, then a click on erase or burn checks the disc, asks the
 * user and starts a background run through Occupe. From there two timers poll the burner:
 * Minuterie refreshes the bar, while Sonde detects the end and hands over to FinEffacement or
 * FinGravure. The flags occupe_ and operation_ tie these steps together, and Signale must follow a
 * change of state for the view to show it.
 */
#include "forms/burning/uModuleGravure.h"

#include <algorithm>

#include "shell/core/uDatesReglementation.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

constexpr int kPasVitesseCD = 176;    // kB/s between two tries of the speed list
// About half of the DVD 1X below, whereas the CD step is about one whole 1X. A smaller step means
// more exchanges with the burner in ConstruitVitesses.
constexpr int kPasVitesseDVD = 700;
constexpr double kVitesseXCD = 176.4;  // kB/s of 1X
constexpr double kVitesseXDVD = 1385;
constexpr double kMegaOctet = 1048576;

std::string Formate(const std::string& format, double valeur) {
    return FormatFloatZem(format, valeur, CurrentZemFormatSettings());
}

}  // namespace

IDialoguesGravure::~IDialoguesGravure() = default;

TModuleGravure::TModuleGravure(IBurner& graveur, const ITextesGravure& textes, IDialoguesGravure& dialogues)
    : graveur_(graveur), textes_(textes), dialogues_(dialogues) {}

void TModuleGravure::Signale() {
    if (Change)
        Change();
}

void TModuleGravure::SetStatut(const std::string& statut) { statut_ = statut; }

void TModuleGravure::Affiche() {
    occupe_ = false;
    operation_ = TOperation::Aucune;
    const TDateTime maintenant = Horloge ? Horloge() : MaintenantGlobal();
    // The quoted TS is literal text, so 17 December 2024 gives TS241217.
    nomVolume_ = FormatDateTimeZem("\"TS\"yymmdd", maintenant, CurrentZemFormatSettings());
    graveur_.SetNomVolume(nomVolume_);
    if (!graveur_.Initialise()) {
        panneauHaut_ = false;
        Signale();
        dialogues_.Message(textes_.ErreurInitialisation());
        return;
    }
    lecteurs_ = graveur_.Lecteurs();
    if (!lecteurs_.empty())
        ChangeLecteur(0);
    // Comes after the choice of drive, because the speeds are asked of the selected one.
    ConstruitVitesses();
}

void TModuleGravure::ChangeLecteur(int index) {
    if (index < 0 || index >= static_cast<int>(lecteurs_.size()))
        return;
    using enum TCapaciteLecteur;
    lecteurCourant_ = index;
    graveur_.SelectionneLecteur(lecteurs_[index]);
    const TCapacitesLecteur capacites = graveur_.Capacites();
    // Rewritable formats alone do not enable the buttons: one of these three write capabilities is
    // needed.
    boutons_ = capacites.Contains(dcWriteCDR) || capacites.Contains(dcWriteDVDR) || capacites.Contains(dcWriteDVDRAM);
    Signale();
    if (ModeMiseAuPoint && ModeMiseAuPoint()) {
        std::string liste;
        for (int i = 0; i < kNombreCapacites; ++i)
            if (capacites.Contains(static_cast<TCapaciteLecteur>(i)))
                liste += std::string(NomCapacite(static_cast<TCapaciteLecteur>(i))) + ", ";
        dialogues_.Message(liste);
    }
}

// Finds the speeds by trial: it requests falling values and lists what the burner says it has set.
// For a CD, an answer of 7056 is 7056 / 176.4 = 40X. Several requests can get the same answer,
// hence the test for a known text. The trials leave the burner on the last value tried, so
// AppliqueVitesse has to run before an operation starts.
void TModuleGravure::ConstruitVitesses() {
    const int gardee = vitesseCourante_;
    vitesses_.assign(1, TEntreeVitesse{"Max", 0});
    const int maximum = graveur_.VitesseEcritureMax();
    const bool cd = graveur_.TypeMedia() == TTypeMedia::CD;
    for (int v = maximum; v > 0; v -= cd ? kPasVitesseCD : kPasVitesseDVD) {
        graveur_.SetVitesseEcriture(v);
        const int d = graveur_.VitesseEcriture();
        if (d <= 0)
            continue;
        const std::string texte = (cd ? Formate("0X ", d / kVitesseXCD) : Formate("0.0X ", d / kVitesseXDVD)) +
                                  Formate("(#,##0 KB/s)", d);
        const bool connue = std::any_of(vitesses_.begin(), vitesses_.end(),
                                        [&texte](const TEntreeVitesse& entree) { return entree.Texte == texte; });
        if (!connue)
            vitesses_.push_back({texte, d});
    }
    // The list may have become shorter, so a kept index beyond its end falls back to 0, the "Max"
    // entry, as does the initial -1.
    vitesseCourante_ = gardee != -1 && gardee < static_cast<int>(vitesses_.size()) ? gardee : 0;
    Signale();
}

void TModuleGravure::AppliqueVitesse() {
    if (vitesseCourante_ >= 0 && vitesseCourante_ < static_cast<int>(vitesses_.size()))
        graveur_.SetVitesseEcriture(vitesses_[vitesseCourante_].Kbs);
}

// Called before the burner is started. Clearing avancement_ keeps the figures of an earlier run
// from showing in the new one.
void TModuleGravure::Occupe(TOperation operation) {
    occupe_ = true;
    operation_ = operation;
    avancement_ = {};
    boutons_ = false;
    combos_ = false;
    minuterie_ = true;
}

void TModuleGravure::ClicEffacer() {
    if (!graveur_.MediaEffacable()) {
        dialogues_.Message(textes_.DisqueNonEffacable());
        return;
    }
    if (!dialogues_.Question(textes_.EffacerToutesLesDonnees()))
        return;
    SetStatut(textes_.Effacement());
    AppliqueVitesse();
    Occupe(TOperation::Effacement);
    graveur_.LanceEffacement();
    Signale();
}

std::string TModuleGravure::EnMegaOctets(std::int64_t blocs) const {
    // The conversion to double comes first, so the product in bytes is not computed in integers.
    return Formate("#,##0.00", static_cast<double>(blocs) * kTailleBloc / kMegaOctet);
}

void TModuleGravure::ClicGraver() {
    SetStatut(textes_.VeuillezPatienter());
    Signale();
    // Painted at once, since the calls below run before control returns to the view.
    if (PeintStatut)
        PeintStatut();
    const TInfosDisque infos = graveur_.InfosDisque();
    const std::int64_t premierBloc = infos.DisquePresent ? infos.PremierBlocLibre : 0;
    // Drops what an earlier attempt may have left, so that the image holds this folder's content
    // only.
    graveur_.VideImage();
    const TImageGravure image = graveur_.PrepareImage(DossierAGraver);
    // Every way out that writes nothing forgets the prepared image.
    const auto abandonne = [this](const std::string& message) {
        graveur_.VideImage();
        SetStatut("");
        Signale();
        if (!message.empty())
            dialogues_.Message(message);
    };
    if (!image.Erreur.empty())
        return abandonne(textes_.ErreurGravureCD() + image.Erreur);
    const std::int64_t libre = graveur_.EspaceLibre();
    // Both sides are in blocks; an image that fills the free space exactly is accepted.
    if (libre < image.Blocs)
        return abandonne(textes_.EspaceInsuffisant(EnMegaOctets(libre), EnMegaOctets(image.Blocs)));
    progression_ = 0;
    if (vitesseCourante_ < 0 && !vitesses_.empty())
        vitesseCourante_ = 0;
    AppliqueVitesse();
    // An empty folder ends the attempt without any message.
    if (image.Fichiers == 0 && image.Dossiers == 0)
        return abandonne("");
    // The bar counts blocks here, to match the SecteursEcrits that MetAJourProgression puts in it;
    // an erase uses 0 to 100 instead.
    progressionMax_ = image.Blocs;
    Signale();
    if (!dialogues_.Question(textes_.ConfirmationGravure() + " (" + EnMegaOctets(image.Blocs) + " MB)"))
        return abandonne("");
    SetStatut(textes_.Gravure());
    panneauHaut_ = false;
    Occupe(TOperation::Gravure);
    graveur_.LanceGravure(premierBloc);
    Signale();
}

void TModuleGravure::MetAJourProgression() {
    if (operation_ == TOperation::Effacement) {
        progressionMax_ = 100;
        progression_ = avancement_.PourcentEffacement;
    } else if (operation_ == TOperation::Gravure) {
        progression_ = avancement_.SecteursEcrits;
    }
}

void TModuleGravure::Minuterie(bool visibleEtActif) {
    if (!occupe_ || !visibleEtActif)
        return;
    // Only refreshes the display. Even if this reading says the run has ended, the closing steps
    // are left to Sonde, which does not depend on the dialog being visible.
    avancement_ = graveur_.Avancement();
    MetAJourProgression();
    Signale();
}

void TModuleGravure::Sonde() {
    if (!occupe_)
        return;
    avancement_ = graveur_.Avancement();
    if (!avancement_.Termine)
        return;
    // The argument is a reference to avancement_ itself, so the closing methods must not reset
    // that member before they have read it.
    if (operation_ == TOperation::Effacement)
        FinEffacement(avancement_);
    else
        FinGravure(avancement_);
}

void TModuleGravure::FinEffacement(const TAvancementGravure& fin) {
    // Both flags fall before the message opens: a timer firing while it is shown then finds
    // occupe_ false, and the end is not handled twice.
    minuterie_ = false;
    occupe_ = false;
    Signale();
    dialogues_.Message(fin.Erreur ? textes_.ErreurEffacementDisque() : textes_.EffacementSucces());
    operation_ = TOperation::Aucune;
    SetStatut("");
    progression_ = 0;
    dialogues_.Bip();
    boutons_ = true;
    combos_ = true;
    Signale();
}

void TModuleGravure::FinGravure(const TAvancementGravure& fin) {
    occupe_ = false;
    minuterie_ = false;
    panneauHaut_ = true;
    // Needs operation_ still set to Gravure, which is why that is cleared further down.
    MetAJourProgression();
    Signale();
    derniereGravureReussie_ = !fin.Erreur;
    dialogues_.Message(fin.Erreur ? textes_.ErreurGravureCD() + fin.TexteErreur : textes_.GravureCDOK());
    operation_ = TOperation::Aucune;
    SetStatut("");
    graveur_.VideImage();
    progression_ = 0;
    boutons_ = true;
    combos_ = true;
    graveur_.Ejecte();
    Signale();
    // Stays last, so no member is touched once the dialog has been told to close.
    if (Ferme)
        Ferme();
}

}  // namespace karvelon
