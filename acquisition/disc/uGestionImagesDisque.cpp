/*
 * Keeps the state behind the disc-image forms: two owning lists, the driver's images and the
 * queue's, with thumbnails that point into the first and rows that index the second. Loading fills
 * a list and rebuilds its view. Lecture picks the images and hands them to LireImage, where a
 * callback sets the result that decides whether files and list entries move. Because the views
 * hold raw pointers and indexes, a list can't change without its view being brought into line. The
 * control is looked up again for each load or move.
 */
#include "acquisition/disc/uGestionImagesDisque.h"

#include <algorithm>
#include <system_error>

#include "model/company-control/uControleCourant.h"
#include "model/control/BusinessClassesControle.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

const ITextesImagesDisque* textesInstalles = nullptr;

std::string Formate(TDateTime valeur, std::string TZemFormatSettings::*format) {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return FormatDateTimeZem(settings.*format, valeur, settings);
}

// The error_code form turns a failed lookup into false instead of an exception. A folder of that
// name is false too.
bool Existe(const std::string& fichier) {
    std::error_code error;
    return !fichier.empty() && fs::is_regular_file(fichier, error);
}

// The files of the image that exist now.
std::vector<std::string> FichiersPresents(const TImageDiskData& image) {
    std::vector<std::string> fichiers;
    for (const std::string* fichier : {&image.CheminMetadata, &image.CheminFront, &image.CheminBack})
        if (Existe(*fichier)) fichiers.push_back(*fichier);
    return fichiers;
}

// A TDateTime counts days with the time as a fraction, so the sum is one sortable moment: 23:30 on
// 4 March comes before 01:10 on 5 March.
TDateTime Debut(const TImageDiskData& image) { return image.DateDebut + image.HeureDebut; }

std::string PrenomNom(const TImageDiskData& image) { return image.Prenom + " " + image.Nom; }

}  // namespace

ITextesImagesDisque::~ITextesImagesDisque() = default;
std::string ITextesImagesDisque::GetSGestionImagesDisque() const { return "Gestion images disque"; }
std::string ITextesImagesDisque::GetSDossierDuConducteur() const { return "Dossier du conducteur"; }
std::string ITextesImagesDisque::GetSQueueDisques() const { return "Queue de disques"; }

// The reference may be to the installed object, so it is good only as long as that object lives;
// fetch it again rather than store it.
const ITextesImagesDisque& GetTextesImagesDisque() {
    static const ITextesImagesDisque francais;
    return textesInstalles != nullptr ? *textesInstalles : francais;
}

void SetTextesImagesDisque(const ITextesImagesDisque* textes) { textesInstalles = textes; }

// ---- the images of one disc ----

std::optional<TImagesDuDisque> ImagesDuDisque(const std::string& fichier) {
    const fs::path chemin(fichier);
    const std::string nom = chemin.filename().string();
    if (nom.size() <= 4 || LowerAscii(nom.substr(0, 5)) != "disk_") return std::nullopt;
    // The "disk_" test guarantees an underscore, so rfind finds one. "Disk_12_metadata.ini" gives
    // "Disk_12_", then "Disk_12_front.jpg". The paths are returned whether or not the files exist.
    const std::string prefixe = nom.substr(0, nom.rfind('_') + 1);
    const auto image = [&](const char* fin) {
        return platform::ResolveNoCase(chemin.parent_path() / (prefixe + fin)).string();
    };
    return TImagesDuDisque{image("front.jpg"), image("back.jpg")};
}

std::string TitreImagesDisque(TDateTime date) {
    return "Diagramblad - " + Formate(date, &TZemFormatSettings::ShortDateFormat);
}

bool ImageMontrable(const TImageDiskData& image) { return Existe(image.CheminFront); }

// ---- thumbnails ----

int VignettesParLigne(int largeurBoite) { return (largeurBoite - kMargeVignettes) / kPasVignette; }

TPlaceVignette PlaceVignette(int index, int parLigne) {
    // Guards the divisions below. A box 400 wide takes (400 - 20) / 93 = 4 per row, so index 5 is
    // in column 1 of row 1, at Left 93 and Top 93.
    if (parLigne <= 0) return {};
    return {true, (index % parLigne) * kPasVignette, (index / parLigne) * kPasVignette};
}

TEtatVignette TVignette::Etat() const {
    if (Image != nullptr && Image->Lu) return TEtatVignette::Lue;
    return Coche ? TEtatVignette::Cochee : TEtatVignette::Normale;
}

std::string TVignette::TexteDate() const { return Formate(Image->DateDebut, &TZemFormatSettings::ShortDateFormat); }

std::string TVignette::TexteHeure() const { return Formate(Image->HeureDebut, &TZemFormatSettings::LongTimeFormat); }

// ---- the management of a driver's images ----

TGestionImagesDisque::TGestionImagesDisque(TConducteur& conducteur, TDossiersImages dossiers)
    : conducteur_(conducteur), dossiers_(std::move(dossiers)) {}

std::string TGestionImagesDisque::Caption() const {
    return GetTextesImagesDisque().GetSGestionImagesDisque() + " " + conducteur_.GetPrenom() + " " +
           conducteur_.GetNom();
}

// An image read from this page stays in the driver's list, so reading it doesn't lower the count.
std::string TGestionImagesDisque::CaptionPageConducteur() const {
    return GetTextesImagesDisque().GetSDossierDuConducteur() + " (" + std::to_string(imagesConducteur_.size()) + ")";
}

std::string TGestionImagesDisque::CaptionPageQueue() const {
    return GetTextesImagesDisque().GetSQueueDisques() + " (" + std::to_string(imagesQueue_.size()) + ")";
}

void TGestionImagesDisque::ChargeImagesConducteur() {
    // The thumbnails point at the images about to be destroyed, so they go first.
    vignettes_.clear();
    imagesConducteur_.clear();
    FindImagesDisqueConducteur(&imagesConducteur_, dossiers_, GetControleCourant(), conducteur_);
    std::stable_sort(imagesConducteur_.begin(), imagesConducteur_.end(),
                     [](const auto& a, const auto& b) { return Debut(*a) < Debut(*b); });
    // The counter isn't reset by a load, so a number left from earlier thumbnails matches none of
    // the new ones.
    for (const auto& image : imagesConducteur_) vignettes_.push_back({image.get(), false, compteurVignettes_++});
    if (!vignettes_.empty()) vignettes_.front().Coche = true;
}

void TGestionImagesDisque::ChargeQueue() {
    lignes_.clear();
    imagesQueue_.clear();
    FindImagesDisqueQueue(&imagesQueue_, dossiers_, GetControleCourant());
    ReconstruitLignes();
}

void TGestionImagesDisque::TrieQueuePar(int colonne) {
    if (colonne != cqPrenomNom && colonne != cqDateDebut) return;
    // From the initial ascending date sort, a click on the date gives descending, then a click on
    // the name gives ascending. Both fields are set before ChargeQueue, which sorts by them.
    descendant_ = colonne == colonneTri_ ? !descendant_ : false;
    colonneTri_ = colonne;
    ChargeQueue();
}

void TGestionImagesDisque::TrieQueue() {
    const bool parNom = colonneTri_ == cqPrenomNom;
    const bool descendant = descendant_;
    std::stable_sort(imagesQueue_.begin(), imagesQueue_.end(), [parNom, descendant](const auto& x, const auto& y) {
        // Descending swaps the operands instead of negating the result: equal images still compare
        // as not less, as std::stable_sort requires, and keep their order.
        const TImageDiskData& a = descendant ? *y : *x;
        const TImageDiskData& b = descendant ? *x : *y;
        return parNom ? (a.Prenom + a.Nom) < (b.Prenom + b.Nom) : Debut(a) < Debut(b);
    });
}

void TGestionImagesDisque::ReconstruitLignes() {
    // Sorting comes first because each row's Id is the image's index in the sorted list. Any later
    // change to that list makes the Ids stale until the rows are rebuilt.
    TrieQueue();
    lignes_.clear();
    for (std::size_t i = 0; i < imagesQueue_.size(); ++i) {
        const TImageDiskData& image = *imagesQueue_[i];
        lignes_.push_back({static_cast<int>(i), PrenomNom(image), image.DateDebut, image.HeureDebut,
                           image.CheminMetadata, image.CheminFront, image.CheminBack});
    }
}

void TGestionImagesDisque::Lecture(TPage page, int ligneQueue) {
    // The images are collected before the first is read, because LireImage can erase thumbnails
    // and would upset a loop over them. Contient then drops an image that an earlier reading
    // removed from the lists.
    std::vector<TImageDiskData*> images;
    if (page == pgConducteur) {
        for (const TVignette& vignette : vignettes_)
            if (vignette.Coche && !vignette.Image->Lu) images.push_back(vignette.Image);
    } else if (TImageDiskData* image = ImageDeLigne(ligneQueue)) {
        images.push_back(image);
    }
    for (TImageDiskData* image : images)
        if (Contient(image)) LireImage(*image);
}

void TGestionImagesDisque::LireImage(TImageDiskData& image) {
    // Set before the callback, so an image counts as read unless the callback says otherwise, even
    // when none is installed. The callback must leave the image alive, as its result is used next.
    image.Resultat = TImageDiskData::kLu;
    if (OnLireImage) OnLireImage(image);
    if (image.Resultat == TImageDiskData::kLu) {
        image.Lu = true;
        // Its files stay in the queue when they can't all move: it is offered there again.
        if (image.IsInQueue() && RangeDansDossierConducteur(image)) RetireDeQueue(image);
    } else if (image.Resultat == TImageDiskData::kRenvoyeEnQueue) {
        RenvoieEnQueue(image);
    }
    // The image may be destroyed by now, either taken out of the queue or dropped as a duplicate,
    // so nothing from here on uses it. The rows are rebuilt before listeners are told.
    ReconstruitLignes();
    if (OnListesChangees) OnListesChangees();
}

// Moves the image's files into the driver's folder, made when missing; true when all moved. When a
// file of the same name already waits there, nothing moves.
bool TGestionImagesDisque::RangeDansDossierConducteur(const TImageDiskData& image) const {
    const TControle* controle = GetControleCourant();
    if (controle == nullptr) return false;
    const fs::path dossier = RepertoireImagesConducteur(dossiers_.Travail, *controle, conducteur_.GetidOption7());
    if (!platform::MakeFolders(dossier)) return false;
    const std::vector<std::string> fichiers = FichiersPresents(image);
    // All names are checked before anything moves, so a clash on one file doesn't split the disc
    // between two folders. A name that differs only in case also clashes.
    for (const std::string& fichier : fichiers) {
        if (platform::FindNoCase(dossier, fs::path(fichier).filename().string())) {
            ZemDebugOutput("Image de disque laissée en queue : " + fichier + " existe dans " + dossier.string());
            return false;
        }
    }
    image.MoveFiles(dossier);
    // MoveFiles leaves the image's paths as they were, so a file still found at its old path
    // didn't move. With no files present at the start, this is true.
    return std::none_of(fichiers.begin(), fichiers.end(), Existe);
}

void TGestionImagesDisque::RetireDeQueue(const TImageDiskData& image) {
    std::erase_if(imagesQueue_, [&image](const auto& candidat) { return candidat.get() == &image; });
}

void TGestionImagesDisque::RenvoieEnQueue(TImageDiskData& image) {
    const TControle* controle = GetControleCourant();
    if (controle == nullptr) return;
    const fs::path queue = RepertoireQueueImages(dossiers_.Travail, *controle);
    platform::MakeFolders(queue);
    // Saved now because MoveToQueue changes the path; thumbnails of other records of the same disc
    // are found by the old one.
    const std::string ancien = image.CheminMetadata;
    image.MoveToQueue(queue);
    const std::string metadata = image.CheminMetadata;
    std::erase_if(vignettes_, [&](const TVignette& vignette) {
        return vignette.Image == &image || vignette.Image->CheminMetadata == ancien;
    });
    const auto it = std::find_if(imagesConducteur_.begin(), imagesConducteur_.end(),
                                 [&image](const auto& candidat) { return candidat.get() == &image; });
    if (it == imagesConducteur_.end()) return;
    // Ownership is taken out before the erase, which would otherwise destroy the image. If the
    // queue already lists this metadata path, the image is destroyed on return instead of giving
    // the disc a second row.
    std::unique_ptr<TImageDiskData> renvoyee = std::move(*it);
    imagesConducteur_.erase(it);
    const bool dejaEnQueue = std::any_of(imagesQueue_.begin(), imagesQueue_.end(),
                                         [&metadata](const auto& enQueue) { return enQueue->CheminMetadata == metadata; });
    if (!dejaEnQueue) imagesQueue_.push_back(std::move(renvoyee));
}

bool TGestionImagesDisque::BasculeCoche(int numero) {
    const auto it = std::find_if(vignettes_.begin(), vignettes_.end(),
                                 [numero](const TVignette& vignette) { return vignette.Numero == numero; });
    if (it == vignettes_.end() || it->Image->Lu) return false;
    it->Coche = !it->Coche;
    return true;
}

const TVignette* TGestionImagesDisque::Vignette(int numero) const {
    const auto it = std::find_if(vignettes_.begin(), vignettes_.end(),
                                 [numero](const TVignette& vignette) { return vignette.Numero == numero; });
    return it == vignettes_.end() ? nullptr : &*it;
}

TImageDiskData* TGestionImagesDisque::ImageDeLigne(int ligne) const {
    if (ligne < 0 || ligne >= static_cast<int>(lignes_.size())) return nullptr;
    // The row's Id is checked against the list as well, since the queue can shrink before the rows
    // are rebuilt.
    const int id = lignes_[static_cast<std::size_t>(ligne)].Id;
    return id >= 0 && id < static_cast<int>(imagesQueue_.size()) ? imagesQueue_[static_cast<std::size_t>(id)].get()
                                                                  : nullptr;
}

// Compares addresses without reading the image, so it can be asked about one that a reload has
// destroyed.
bool TGestionImagesDisque::Contient(const TImageDiskData* image) const {
    const auto tient = [image](const TImageDiskDataList& liste) {
        return std::any_of(liste.begin(), liste.end(), [image](const auto& candidat) { return candidat.get() == image; });
    };
    return image != nullptr && (tient(imagesConducteur_) || tient(imagesQueue_));
}

void TGestionImagesDisque::Vide() {
    // Views go before the lists they refer to. The sort choice and the thumbnail counter are kept.
    vignettes_.clear();
    lignes_.clear();
    imagesConducteur_.clear();
    imagesQueue_.clear();
}

}  // namespace karvelon
