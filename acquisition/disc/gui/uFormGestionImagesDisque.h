#pragma once
// The form "Gestion des images disque": a driver's unread disc images as thumbnails and the
// control's queue as a grid; the images chosen go to the owner to be read (OnLireImage).
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QDialog>

#include "acquisition/disc/gui/uFormAffichageImageDisque.h"
#include "acquisition/disc/uGestionImagesDisque.h"

class QAction;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;

namespace karvelon {

class TFrameImageDisqueSynthese;

// The queue's rows for the grid: "Prénom Nom", "Date début", "Heure début".
class TModeleQueue final : public QAbstractTableModel {
    Q_OBJECT
public:
    TModeleQueue(const TGestionImagesDisque& gestion, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The rows were rebuilt.
    void Recharge();

private:
    const TGestionImagesDisque& gestion_;
};

// The working folder, then the running program's folder.
TDossiersImages DossiersImagesProgramme();

class TFormGestionImagesDisque : public QDialog {
    Q_OBJECT
public:
    // The images are under the folders given; by default the working folder, and the running
    // program's folder for the images earlier versions left there.
    TFormGestionImagesDisque(QWidget* owner, TConducteur& conducteur, TDossiersImages dossiers = DossiersImagesProgramme());
    ~TFormGestionImagesDisque() override;

    // Reads the ticked thumbnails (driver page) or the grid's current row (queue page).
    void Lire();
    // Shows the disc-image form of the image, when its front image exists.
    void MontreImages(const TImageDiskData& image);
    // Deferred from a thumbnail: show its images, or read it.
    void PosteMontreImages(TImageDiskData* image);
    void PosteLireImage(TImageDiskData* image);
    // Lays the thumbnails out in rows of the scroll box's width.
    void Dispose();

    TGestionImagesDisque& Gestion() { return gestion_; }
    // The thumbnails in their order.
    std::vector<TFrameImageDisqueSynthese*> Vignettes() const;
    TFrameImageDisqueSynthese* Vignette(int numero) const;

    // Set by the owner: reads the image as a disc reading of the driver and sets its Resultat.
    std::function<void(TImageDiskData&)> OnLireImage;
    // How disc-image forms run and make their view (tests drive them); empty: modally, a DiscImageView.
    std::function<int(TFormAffichageImageDisque&)> MontreImagesDisque;
    TFormAffichageImageDisque::TFabriqueVue FabriqueVue;

    QPushButton* BitBtnLire = nullptr;
    QPushButton* BitBtnFermer = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetDisquesConducteur = nullptr;
    QWidget* TabSheetDisquesQueue = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QTableView* DBGrid1 = nullptr;
    QAction* AfficherImagesDisque = nullptr;  // the grid's popup

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    // A resize of the scroll box lays the thumbnails out again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConstruitPageConducteur();
    void ConstruitPageQueue();
    void Rafraichit();
    void SynchroniseVignettes();
    TFrameImageDisqueSynthese* NouvelleVignette(const TVignette& vignette);
    int LigneCourante() const;

    TGestionImagesDisque gestion_;
    QWidget* contenu_ = nullptr;  // the scroll box's content
    std::map<int, TFrameImageDisqueSynthese*> frames_;
    TModeleQueue* modele_ = nullptr;
};

}  // namespace karvelon
