#pragma once
// What the disc-image forms do, without their widgets: the images of one disc found from its file
// name, and the management of a driver's unread images and of the control's queue (thumbnails and
// their layout, the queue's rows and sort, reading an image and where its files go afterwards).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/disc/uImagesDisque.h"

namespace karvelon {

// The translatable texts of the disc-image forms; the defaults are the French texts. The shell
// installs its own (not owned: kept alive until nullptr is installed again).
class ITextesImagesDisque {
public:
    virtual ~ITextesImagesDisque();
    virtual std::string GetSGestionImagesDisque() const;  // "Gestion images disque"
    virtual std::string GetSDossierDuConducteur() const;  // "Dossier du conducteur"
    virtual std::string GetSQueueDisques() const;         // "Queue de disques"
};
const ITextesImagesDisque& GetTextesImagesDisque();
void SetTextesImagesDisque(const ITextesImagesDisque* textes);

// ---- the images of one disc ----

struct TImagesDuDisque {
    std::string Front;
    std::string Back;
};
// The images named after a disc file whose file part begins with "Disk_" (any case): in its
// folder, the part up to its last "_" followed by "front.jpg" and "back.jpg", spelled as on disk
// when such a file exists in another case. Nothing for any other name.
std::optional<TImagesDuDisque> ImagesDuDisque(const std::string& fichier);
// The caption of the images of a disc: "Diagramblad - " + its date (short date format).
std::string TitreImagesDisque(TDateTime date);
// An image can be shown when its front image is named and exists.
bool ImageMontrable(const TImageDiskData& image);

// ---- thumbnails ----

inline constexpr int kPasVignette = 93;       // a thumbnail and its gap, both ways
inline constexpr int kMargeVignettes = 20;    // taken off the scroll box's width
// Thumbnails per row of a scroll box of that width; 0 or less: none is shown.
int VignettesParLigne(int largeurBoite);

struct TPlaceVignette {
    bool Visible = false;
    int Left = 0;
    int Top = 0;
};
TPlaceVignette PlaceVignette(int index, int parLigne);

enum class TEtatVignette { Normale, Cochee, Lue };

struct TVignette {
    TImageDiskData* Image = nullptr;  // owned by the driver's images
    bool Coche = false;               // ticked for reading
    int Numero = 0;                   // running number of the form: the frame is "FrameDisque" + Numero
    // A read image shows as read, ticked or not.
    TEtatVignette Etat() const;
    // The disc date (short date) and the start time (long time).
    std::string TexteDate() const;
    std::string TexteHeure() const;
};

// ---- queue rows ----

enum TColonneQueue { cqPrenomNom = 0, cqDateDebut = 1, cqHeureDebut = 2 };

struct TLigneQueue {
    int Id = 0;  // index of the image in the queue list
    std::string PrenomNom;
    TDateTime DateDebut = 0;
    TDateTime HeureDebut = 0;
    std::string CheminMetadata;
    std::string CheminFront;
    std::string CheminBack;
};

// ---- the management of a driver's images ----

class TGestionImagesDisque {
public:
    enum TPage { pgConducteur, pgQueue };

    // The images are under the folders given; the control is the current one.
    TGestionImagesDisque(TConducteur& conducteur, TDossiersImages dossiers);

    // "Gestion images disque" + " " + first names + " " + last name.
    std::string Caption() const;
    // "Dossier du conducteur (n)" and "Queue de disques (n)".
    std::string CaptionPageConducteur() const;
    std::string CaptionPageQueue() const;

    // The driver's unlinked images, earliest first, one thumbnail each, the first one ticked.
    void ChargeImagesConducteur();
    // The queue's images read again and sorted by the sort column; the rows rebuilt.
    void ChargeQueue();
    // A click on a column title: the same column reverses the direction, another one sorts
    // ascending; the queue is then loaded again. Other columns than 0 and 1 do nothing.
    void TrieQueuePar(int colonne);
    int ColonneTri() const { return colonneTri_; }
    bool TriDescendant() const { return descendant_; }

    // Reads the ticked unread images of the driver's page, or the image of the queue's row.
    void Lecture(TPage page, int ligneQueue);
    // Asks OnLireImage to read the image, then files it by its result: 0 read (a queue image moves
    // to the driver's folder and leaves the queue), -2 back to the queue, anything else nothing.
    void LireImage(TImageDiskData& image);

    // Toggles the tick of the thumbnail unless its image was read; false when nothing changed.
    bool BasculeCoche(int numero);
    const TVignette* Vignette(int numero) const;
    // The image of a queue row; nullptr outside the rows.
    TImageDiskData* ImageDeLigne(int ligne) const;
    // The image is still one of the form's (a queued call checks it before using it).
    bool Contient(const TImageDiskData* image) const;
    // Empties the thumbnails and both lists.
    void Vide();

    const std::vector<TVignette>& Vignettes() const { return vignettes_; }
    const std::vector<TLigneQueue>& LignesQueue() const { return lignes_; }
    const TImageDiskDataList& ImagesConducteur() const { return imagesConducteur_; }
    const TImageDiskDataList& ImagesQueue() const { return imagesQueue_; }
    TConducteur& Conducteur() const { return conducteur_; }

    // Set by the owner: reads the image as a disc reading of the driver and sets its Resultat.
    std::function<void(TImageDiskData&)> OnLireImage;
    // After each image read: the thumbnails, the rows and the captions have changed.
    std::function<void()> OnListesChangees;

private:
    void TrieQueue();
    void ReconstruitLignes();
    bool RangeDansDossierConducteur(const TImageDiskData& image) const;
    void RenvoieEnQueue(TImageDiskData& image);
    void RetireDeQueue(const TImageDiskData& image);

    TConducteur& conducteur_;
    TDossiersImages dossiers_;
    TImageDiskDataList imagesConducteur_;
    TImageDiskDataList imagesQueue_;
    std::vector<TVignette> vignettes_;
    std::vector<TLigneQueue> lignes_;
    int colonneTri_ = cqDateDebut;
    bool descendant_ = false;
    int compteurVignettes_ = 0;
};

}  // namespace karvelon
