/*
 * Plays the burner's part without any device: an erase or write starts here, shows the progress
 * the test sets, and ends when the test calls Finish. Each start replaces the progress left by the
 * run before.
 */
#include "forms/burning/testing/FakeBurner.h"

#include <system_error>

#include "forms/burning/uSortieXorriso.h"

namespace karvelon::testing {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kBlocsSystemeFichiers = 20;

}  // namespace

void TFakeBurner::SetVitesseEcriture(int kbs) {
    speed_ = kbs;
    SpeedsSet.push_back(kbs);
}

// With no listed speeds the request comes back unchanged; otherwise 0, which is also the starting
// value, gives the highest listed speed.
int TFakeBurner::VitesseEcriture() { return VitesseArrondie(DriveSpeeds, speed_); }

TImageGravure TFakeBurner::PrepareImage(const fs::path& dossier) {
    TImageGravure image;
    std::error_code erreur;
    std::int64_t blocs = kBlocsSystemeFichiers;
    for (fs::recursive_directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
        if (it->is_directory()) {
            ++image.Dossiers;
            ++blocs;
        } else {
            ++image.Fichiers;
            // Rounds up to whole blocks: 1 byte takes 1 block, 2049 bytes take 2, and an empty
            // file takes none.
            blocs += (static_cast<std::int64_t>(it->file_size()) + kTailleBloc - 1) / kTailleBloc;
        }
    }
    if (erreur)
        image.Erreur = erreur.message();
    // A scripted size replaces the computed one, but the file and folder counts still come from
    // the walk.
    image.Blocs = ImageBlocks.value_or(blocs);
    PreparedFolder = dossier;
    return image;
}

void TFakeBurner::LanceEffacement() {
    ++Erases;
    running_ = true;
    progress_ = TAvancementGravure();
    progress_.EnCours = true;
}

void TFakeBurner::LanceGravure(std::int64_t premierBloc) {
    ++Writes;
    WriteStartBlock = premierBloc;
    running_ = true;
    progress_ = TAvancementGravure();
    progress_.EnCours = true;
}

void TFakeBurner::SetProgress(int percent, std::int64_t sectors) {
    progress_.PourcentEffacement = percent;
    progress_.SecteursEcrits = sectors;
}

void TFakeBurner::Finish(bool failed, const std::string& errorText) {
    running_ = false;
    progress_.EnCours = false;
    progress_.Termine = true;
    progress_.Erreur = failed;
    progress_.TexteErreur = errorText;
}

}  // namespace karvelon::testing
