/*
 * Adds a logo to the general reference list. The button stores the chosen path in the current
 * type, and the follower on LogoChemin has AfficheLogo as its callback, so the picture is redrawn
 * from the model and not by the button. The button follows the form's mode and is disabled in
 * consultation.
 */
#include "forms/reference/uFormFDC.h"

#include <filesystem>

#include <QtGui/QImageReader>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uCheminsUtils.h"
#include "tacho/sources/uZemSource1B.h"

namespace karvelon {

TFormFDC::TFormFDC(QWidget* owner, std::string titre, TModelSpace& reference)
    : TFormReferenceListe(owner, std::move(titre), reference, MembreReference("TFormFDC")),
      logo_([this] { AfficheLogo(); }) {
    fichier_ = MakeChild<QPushButton>(QStringLiteral("&Fichier ...."), this);
    fichier_->setObjectName("BitBtnFichier");
    Champs().addRow(QString(), fichier_);
    image_ = MakeChild<QLabel>(this);
    image_->setObjectName("ImageLogo");
    // With a fixed size and scaled contents, a 700 x 900 image shrinks evenly to 70 x 90, while
    // other proportions are stretched to fit.
    image_->setFixedSize(70, 90);
    image_->setScaledContents(true);
    image_->setFrameShape(QFrame::Box);
    auto* dimension = MakeChild<QLabel>(QStringLiteral("Dimension 70 x 90"), this);
    dimension->setObjectName("LabelDimension");
    Champs().addRow(dimension, image_);
    connect(fichier_, &QPushButton::clicked, this, [this] { BitBtnFichierClick(); });
    logo_.SetHandle(&BoldListHandle().CurrentHandle());
    logo_.SetExpression("LogoChemin");
    // Applied again at the end because the button had to exist before it could take its state from
    // the mode.
    SetModeConsultation(EstEnConsultation());
}

// If the base class returns false, the button keeps its state and stays in step with the rest of
// the form.
bool TFormFDC::SetModeConsultation(bool consultation) {
    if (!TFormReferenceListe::SetModeConsultation(consultation))
        return false;
    if (fichier_ != nullptr)
        fichier_->setEnabled(!consultation);
    return true;
}

void TFormFDC::BitBtnFichierClick() {
    auto* force = dynamic_cast<TFDCType*>(BoldListHandle().CurrentElement());
    IZemFileChooser* chooser = GetZemFileChooser();
    if (force == nullptr || chooser == nullptr)
        return;
    TzemOpenDialogRequest demande;
    demande.Title = "Fichier logo ...";
    demande.Filter = "Images|*.bmp;*.jpg;*.jpeg;*.png;*.gif|Tous les fichiers|*.*";
    std::string nom;
    // A cancelled choice leaves the logo as it was. Otherwise the path goes through CheminRelatif
    // before it is stored.
    if (chooser->ChooseFile(demande, nom))
        force->SetLogoChemin(CheminRelatif(nom));
}

void TFormFDC::AfficheLogo() {
    // Cleared first, so that each early return below leaves an empty frame and not the previous
    // type's logo.
    image_->clear();
    auto* force = dynamic_cast<TFDCType*>(BoldListHandle().CurrentElement());
    if (force == nullptr || force->GetLogoChemin().empty())
        return;
    const std::string chemin = force->GetLogoCheminComplet();
    std::error_code erreur;
    // The overload with an error code returns false for an unreadable path, where the other one
    // would throw.
    if (!std::filesystem::is_regular_file(chemin, erreur))
        return;
    QImageReader lecteur(ToQString(chemin));
    const QImage image = lecteur.read();
    // The chooser also offers all files, so the chosen one may not be an image; read then gives a
    // null image and the frame stays empty.
    if (!image.isNull())
        image_->setPixmap(QPixmap::fromImage(image));
}

}  // namespace karvelon
