#pragma once
// "Récupération de fichiers": lists the tachograph files of chosen folders and imports the
// selected ones.
#include <QDialog>
#include <functional>
#include <optional>

#include "acquisition/sources/gui/ImportDossier.h"

class QTableWidget;

namespace karvelon::acquisition {

// The folder dialog (its title): the chosen folder, none when cancelled.
using TChoixDossier = std::function<std::optional<std::filesystem::path>(const QString& titre)>;
TChoixDossier ChoixDossierSysteme();

class TFormImportFichier : public QDialog {
    Q_OBJECT
public:
    TFormImportFichier(IImportLectures& import, TChoixDossier choix = ChoixDossierSysteme(),
                       QWidget* parent = nullptr);

    // "Choisir le répertoire contenant les fichiers".
    void ButtonSelDirClick();
    // "Importer les fichiers sélectionnés": the readings of the selected rows, top to bottom.
    void ButtonImportClick();
    const TImportDossier& Import() const { return dossier_; }

    QTableWidget* StringGridRecupFiles;

private:
    void AjouteLigne(std::size_t index);

    IImportLectures& import_;
    TChoixDossier choix_;
    TImportDossier dossier_;
};

}  // namespace karvelon::acquisition
