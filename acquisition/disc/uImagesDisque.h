#pragma once
// Scanned disc images: each disc is a "Disk_<n>_metadata.ini" with its front and back images
// beside it, waiting either in a driver's image folder or in the control's queue:
//   <working folder>/OPTION7/<control number>/DRIVER/<driver's idOption7>/
//   <working folder>/OPTION7/<control number>/QUEUE/
// Trees that earlier versions left beside the executable are still read.
// Here: the record of one image, the contexts of a disc, the lists of waiting images, a driver's
// disc-image state and the moves between folders (which never overwrite a file).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

class TConducteur;
class TControle;

// A name made usable as a folder name: blanks, "/", "\", "?", "*" and NUL become "_"; an empty or
// dots-only name becomes underscores, so it never names the folder itself or its parent.
std::string NettoieNomFichier(const std::string& name);
// The control's root of the disc folders, "<racine>/OPTION7/<cleaned control number>/" (with
// its trailing separator); the company control's source of the discs in the SET profile.
std::filesystem::path RepertoireDisquesControle(const std::filesystem::path& racine, const TControle& controle);
std::filesystem::path RepertoireImagesConducteur(const std::filesystem::path& racine, const TControle& controle,
                                                 std::int32_t idOption7);
std::filesystem::path RepertoireQueueImages(const std::filesystem::path& racine, const TControle& controle);

// The folders whose OPTION7 trees hold the images: images are filed under Travail (the working
// folder); Ancien (the executable's folder of earlier versions) is only read.
struct TDossiersImages {
    // Not explicit: a single folder is the working folder alone.
    TDossiersImages(std::filesystem::path travail, std::filesystem::path ancien = {})
        : Travail(std::move(travail)), Ancien(std::move(ancien)) {}
    // Travail, then Ancien when it is another folder.
    std::vector<std::filesystem::path> ALire() const;

    std::filesystem::path Travail;
    std::filesystem::path Ancien;
};

// The text given as the first names of an image whose driver is not known (translatable).
void SetTexteConducteurInconnu(std::string text);
const std::string& GetTexteConducteurInconnu();

// One scanned disc image.
class TImageDiskData {
public:
    TImageDiskData(std::string metadata, TDateTime heureDebut, TDateTime dateDebut, std::string back,
                   std::string front);

    // The metadata file lies in a queue folder ("QUEUE" in its name, any case).
    bool IsInQueue() const;
    // When the folder exists, moves each of the three files that exists into it under the same
    // name (never over another file); the fields stay as they are.
    void MoveFiles(const std::filesystem::path& folder) const;
    // Sends the image back to the queue folder: the driver of its folder's "driver_metadata.ini"
    // is written into its metadata ([ORIGIN_DRIVER]) and into Nom, Prenom, DateNaissance; then
    // each file that exists is moved, and a field takes the new place only when its file moved.
    void MoveToQueue(const std::filesystem::path& queue);

    TDateTime DateDebut = 0;   // [DOCUMENT-TACHOGRAPH_SHEET] StartDate
    TDateTime HeureDebut = 0;  // [CONTEXT_DIALOG-1] Time
    std::string CheminMetadata;
    std::string CheminFront;  // empty when there is no front image
    std::string CheminBack;   // empty when there is no back image
    std::string Prenom;       // [ORIGIN_DRIVER]
    std::string Nom;
    TDateTime DateNaissance = 0;
    char BrandCode = ' ';
    bool Lu = false;  // read since the record was made
    // Result of the last reading attempt.
    static constexpr int kLu = 0;
    static constexpr int kAnnule = -1;
    static constexpr int kRenvoyeEnQueue = -2;
    int Resultat = kLu;
};

using TImageDiskDataList = std::vector<std::unique_ptr<TImageDiskData>>;

// One context section of a disc.
struct TDiskContext {
    int Numero = 0;  // the k of CONTEXT_DIALOG-k
    std::string RegNb;
    bool Suedois = false;
    int MinutesDebut = 0;  // from midnight; past 1440 for a context after midnight
    std::int32_t KmStart = 0;
    std::int32_t KmEnd = 0;
    std::string StartLocation;
    std::string EndingLocation;
};

// Appends the contexts CONTEXT_DIALOG-1, -2, ... of the disc metadata file until one is missing;
// nothing when the file is missing.
void ChargeContextesDisque(const std::string& metadata, std::vector<TDiskContext>& contextes);
// The record of a disc metadata file; nullptr when the file does not exist.
std::unique_ptr<TImageDiskData> ChargeImageDiskData(const std::string& metadata);

// Appends the images of the driver's folders that no reading of the control has taken yet;
// nothing without list or control or for a driver whose idOption7 is 0.
void FindImagesDisqueConducteur(TImageDiskDataList* list, const TDossiersImages& dossiers, const TControle* controle,
                                const TConducteur& conducteur);
// Appends every image of the control's queues.
void FindImagesDisqueQueue(TImageDiskDataList* list, const TDossiersImages& dossiers, const TControle* controle);
// The driver's disc-image state: 2 when an image waits; else 1 when a disc reading ("DI") exists;
// else 0.
void UpdateStatutImagesDisque(const TDossiersImages& dossiers, const TControle* controle, TConducteur* conducteur);
void UpdateStatutImagesDisqueControle(const TDossiersImages& dossiers, TControle* controle);

}  // namespace karvelon
