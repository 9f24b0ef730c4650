#pragma once
// The control-force types: the logo chosen through the file chooser and kept relative to the
// working folder, and its picture when the file is an image.
#include "display/core/zemModelWatch.h"
#include "forms/reference/uFormReferenceListe.h"

class QLabel;
class QPushButton;

namespace karvelon {

class TFormFDC final : public TFormReferenceListe {
    Q_OBJECT
public:
    TFormFDC(QWidget* owner, std::string titre, TModelSpace& reference);

    bool SetModeConsultation(bool consultation) override;
    // "Fichier logo ...": the chosen file, relative to the working folder, becomes the logo.
    void BitBtnFichierClick();
    QLabel& ImageLogo() { return *image_; }

private:
    void AfficheLogo();

    QPushButton* fichier_ = nullptr;
    QLabel* image_ = nullptr;
    TModelMemberFollower logo_;
};

}  // namespace karvelon
