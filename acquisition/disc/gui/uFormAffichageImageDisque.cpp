/*
 * Shows the two images of one disc in a view that is either the standard one or made by a factory.
 * Events of the view travel through forwarding handlers to the form's own handlers, while queries
 * and zoom changes go from the form to the view. The window placement is restored on construction
 * and saved whenever the form is hidden.
 */
#include "acquisition/disc/gui/uFormAffichageImageDisque.h"

#include <filesystem>

#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

#include "acquisition/disc/gui/PlacementFormulaire.h"
#include "acquisition/disc/uGestionImagesDisque.h"
#include "display/controls/zemQtSupport.h"
#include "platform/FileNames.h"

namespace karvelon {

namespace {

const std::string kPlacement = "FormAffichageImageDisque";

bool FichierExiste(const std::string& fichier) {
    // The error_code overload makes a failed file lookup count as "not there" instead of throwing.
    std::error_code error;
    return !fichier.empty() && std::filesystem::is_regular_file(platform::ResolveNoCase(fichier), error);
}

// The source's event calls the target's handler, when it has one at that time.
template <class... Args>
void Relaie(std::function<void(Args...)>& source, const std::function<void(Args...)>& cible) {
    // The target is captured by reference and looked up at each call, so a handler set after
    // construction still works. The target must therefore outlive the source's last call.
    source = [&cible](Args... args) {
        if (cible) cible(args...);
    };
}

}  // namespace

TFormAffichageImageDisque::TFormAffichageImageDisque(QWidget* owner, char brandCode, const std::string& fichier,
                                                     const TFabriqueVue& fabrique)
    : QDialog(owner), fichier_(fichier) {
    setWindowTitle("Images disque");
    resize(800, 560);
    auto* layout = MakeChild<QVBoxLayout>(this);
    vue_ = fabrique ? fabrique(*this) : MakeChild<DiscImageView>(this);
    layout->addWidget(&vue_->Widget(), 1);
    auto* bas = AddChildLayout<QHBoxLayout>(*layout);
    bas->addStretch(1);
    BitBtnFermer = MakeChild<QPushButton>("Fermer", this);
    BitBtnFermer->setObjectName("BitBtnFermer");
    BitBtnFermer->setAutoDefault(false);
    bas->addWidget(BitBtnFermer);
    connect(BitBtnFermer, &QPushButton::clicked, this, [this] { Ferme(); });
    RelaieEvenements();
    // Comes after resize, so that a restored placement can replace the 800 x 560 starting size.
    RestaurePlacement(*this, kPlacement);
    if (FichierExiste(fichier)) LoadImages(fichier, brandCode);
}

TFormAffichageImageDisque::~TFormAffichageImageDisque() = default;

std::unique_ptr<TFormAffichageImageDisque> TFormAffichageImageDisque::CreateImage(QWidget* owner,
                                                                                  const std::string& fichier,
                                                                                  const TFabriqueVue& fabrique) {
    return std::make_unique<TFormAffichageImageDisque>(owner, ' ', fichier, fabrique);
}

void TFormAffichageImageDisque::RelaieEvenements() {
    TEvenementsImageDisque& vue = *vue_;
    Relaie(vue.OnSelectionChange, OnSelectionChange);
    Relaie(vue.OnSegmentSizeChange, OnSegmentSizeChange);
    Relaie(vue.OnSegmentDivide, OnSegmentDivide);
    Relaie(vue.OnActivityTypeChange, OnActivityTypeChange);
    Relaie(vue.OnActivityInsertion, OnActivityInsertion);
    Relaie(vue.OnManualCenter, OnManualCenter);
}

void TFormAffichageImageDisque::LoadImages(const std::string& fichier, char brandCode) {
    const std::optional<TImagesDuDisque> images = ImagesDuDisque(fichier);
    // A file name that yields no images leaves the view as it was.
    if (!images) return;
    vue_->LoadImages(ToQString(images->Front), ToQString(images->Back), QString(QChar::fromLatin1(brandCode)));
}

std::string TFormAffichageImageDisque::QueryControl(int code, const std::string& text) {
    return ToStdString(vue_->Query(code, ToQString(text)));
}

void TFormAffichageImageDisque::PosteRemiseAZeroZooms() {
    // The queued call waits for the event loop, and Qt drops it if the form is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            vue_->setFrontZoom(0);
            vue_->setBackZoom(0);
        },
        Qt::QueuedConnection);
}

int TFormAffichageImageDisque::ShowImages() {
    // Posted before exec(), which returns only when the dialog ends; the reset then runs inside
    // the dialog's own loop.
    PosteRemiseAZeroZooms();
    return Montre ? Montre(*this) : exec();
}

// Closes the form when it runs modally, else only hides it.
void TFormAffichageImageDisque::Ferme() {
    // close() leads to closeEvent and so to OnFerme, whereas hide() only saves the placement.
    if (isModal()) close();
    else hide();
}

void TFormAffichageImageDisque::closeEvent(QCloseEvent* event) {
    // The base class runs first because it may refuse the close, and OnFerme must run only for an
    // accepted one.
    QDialog::closeEvent(event);
    if (event->isAccepted() && OnFerme) OnFerme();
}

void TFormAffichageImageDisque::hideEvent(QHideEvent* event) {
    // Closing a visible form hides it too, so this one place saves the placement for both ways of
    // leaving.
    SauvePlacement(*this, kPlacement);
    QDialog::hideEvent(event);
}

}  // namespace karvelon
