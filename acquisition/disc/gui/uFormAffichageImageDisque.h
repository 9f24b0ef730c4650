#pragma once
// The form "Images disque": the front and back images of one disc in a disc-image view, with a
// close button; it relays the view's six events to its user (the manual disc entry).
#include <functional>
#include <memory>
#include <string>

#include <QtWidgets/QDialog>

#include "acquisition/disc/gui/DiscImageView.h"

class QPushButton;

namespace karvelon {

// The view's events (TEvenementsImageDisque) are relayed to the form's own.
class TFormAffichageImageDisque : public QDialog, public TEvenementsImageDisque {
    Q_OBJECT
public:
    // Makes the form's view in its parent; empty: a DiscImageView.
    using TFabriqueVue = std::function<IDiscImageView*(QWidget& parent)>;

    // Loads the disc's images when the file exists.
    TFormAffichageImageDisque(QWidget* owner, char brandCode, const std::string& fichier,
                              const TFabriqueVue& fabrique = {});
    ~TFormAffichageImageDisque() override;
    // The form with a blank brand code.
    static std::unique_ptr<TFormAffichageImageDisque> CreateImage(QWidget* owner, const std::string& fichier,
                                                                  const TFabriqueVue& fabrique = {});

    // Shows the images named after the disc file ("Disk_<n>_..."); any other name shows nothing.
    void LoadImages(const std::string& fichier, char brandCode);
    // The view's answer to a query.
    std::string QueryControl(int code, const std::string& text);
    // Shows the form modally, both zooms put back to 0 once it shows; the modal result.
    int ShowImages();
    // Posts the reset of both zooms (run from the event loop).
    void PosteRemiseAZeroZooms();

    IDiscImageView& Vue() const { return *vue_; }
    const std::string& Fichier() const { return fichier_; }

    // The form is closed (not merely hidden).
    std::function<void()> OnFerme;
    // Runs the form modally in place of exec() (tests drive it).
    std::function<int(TFormAffichageImageDisque&)> Montre;

    QPushButton* BitBtnFermer = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RelaieEvenements();
    void Ferme();

    std::string fichier_;
    IDiscImageView* vue_ = nullptr;  // a child of the form
};

}  // namespace karvelon
