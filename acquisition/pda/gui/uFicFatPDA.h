#pragma once
// The choice of the controls to import from a handheld device.
#include <QDialog>
#include <string>

#include "acquisition/pda/uControlePDA.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace karvelon::acquisition {

// "15/03/2024 10:45:00 : 01/03/2024 - 14/03/2024 (UE)"; a period date of 0 is blank.
std::string LigneControlePDA(const TControlePDA& controle);

class TFicheChoixFatPDA : public QDialog {
    Q_OBJECT
public:
    TFicheChoixFatPDA(TControlePDAList& liste, QString langue, QWidget* parent = nullptr);

    // Shows the choice modally; on OK sets each control's selected and delete-after-import
    // flags. The modal result.
    static int Execute(TControlePDAList& liste, const QString& langue);

    // The OK of the choice.
    void Valide();
    void ToutSelectionner();

    QListWidget* Liste;
    QPushButton* BoutonTout;
    QCheckBox* Supprimer;

private:
    TControlePDAList& liste_;
    QString langue_;
};

}  // namespace karvelon::acquisition
