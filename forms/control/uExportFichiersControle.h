#pragma once
// The control form's file buttons of its "Utilitaires" page: the control's tachograph files
// exported to a chosen folder, or burnt to a disc through the burning dialog.
#include <functional>
#include <vector>

#include "forms/control/core/uFichiersControle.h"

class QPushButton;
class QWidget;

namespace karvelon {

class IBurner;
class TControle;

class TExportFichiersControle {
public:
    // The buttons are the form's; controle gives the open control (nullptr: none).
    TExportFichiersControle(QWidget& forme, QPushButton& exporter, QPushButton& graver,
                            std::function<TControle*()> controle);

    // Both buttons enabled exactly when the main window has a control open.
    void MajBoutonsExport();
    // "&Exporter les fichiers du controle".
    void Exporte();
    // "Graver les fichiers du controle".
    void Grave();

    // The burner of the burning dialog (not owned); nullptr: xorriso.
    IBurner* Graveur = nullptr;

private:
    std::vector<TFichierControle> Fichiers() const;

    QWidget& forme_;
    QPushButton& exporter_;
    QPushButton& graver_;
    std::function<TControle*()> controle_;
};

}  // namespace karvelon
