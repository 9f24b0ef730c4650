/*
 * Lets the user choose folders, shows the files found there as table rows and hands the selected
 * ones to the import. The list in dossier_ is the reference and the table mirrors it: row r shows
 * file r, and one empty row follows the last file. The two click handlers share that numbering, so
 * a row number taken from the selection serves directly as an index into dossier_.
 */
#include "acquisition/sources/gui/uFormImportFichier.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "display/controls/zemQtSupport.h"

namespace karvelon::acquisition {

// Qt returns an empty string when the dialog is cancelled; it becomes nullopt, on which
// ButtonSelDirClick leaves the list as it is.
TChoixDossier ChoixDossierSysteme() {
    return [](const QString& titre) -> std::optional<std::filesystem::path> {
        const QString dossier = QFileDialog::getExistingDirectory(nullptr, titre);
        if (dossier.isEmpty()) return std::nullopt;
        return std::filesystem::path(dossier.toStdString());
    };
}

// import is kept by reference and must outlive the form. An empty choix is accepted: the folder
// button then does nothing.
TFormImportFichier::TFormImportFichier(IImportLectures& import, TChoixDossier choix,
                                       QWidget* parent)
    : QDialog(parent), import_(import), choix_(std::move(choix)) {
    setWindowTitle("Récupération de fichiers");
    auto* layout = MakeChild<QVBoxLayout>(this);
    StringGridRecupFiles = MakeChild<QTableWidget>(this);
    StringGridRecupFiles->setColumnCount(5);
    StringGridRecupFiles->setRowCount(1);  // the empty row at the end
    StringGridRecupFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridRecupFiles->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGridRecupFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList entetes;
    for (const std::string& entete : TImportDossier::Entetes()) entetes << ToQString(entete);
    StringGridRecupFiles->setHorizontalHeaderLabels(entetes);
    layout->addWidget(StringGridRecupFiles);
    auto* boutons = AddChildLayout<QHBoxLayout>(*layout);
    auto* choisir = MakeChild<QPushButton>("Choisir le répertoire contenant les fichiers", this);
    auto* importer = MakeChild<QPushButton>("Importer les fichiers sélectionnés", this);
    boutons->addWidget(choisir);
    boutons->addWidget(importer);
    connect(choisir, &QPushButton::clicked, this, &TFormImportFichier::ButtonSelDirClick);
    connect(importer, &QPushButton::clicked, this, &TFormImportFichier::ButtonImportClick);
    resize(760, 360);
}

// Fills the empty last row and adds a new one below: with 3 rows, ligne is 2 and the count becomes
// 4. Rows match files as long as indexes arrive in increasing order without a gap.
void TFormImportFichier::AjouteLigne(std::size_t index) {
    const int ligne = StringGridRecupFiles->rowCount() - 1;  // the empty last row
    const std::vector<std::string> textes = dossier_.Ligne(index);
    for (int c = 0; c < 5; ++c) {
        StringGridRecupFiles->setItem(
            ligne, c, MakeChild<QTableWidgetItem>(ToQString(textes[static_cast<std::size_t>(c)])));
    }
    StringGridRecupFiles->setRowCount(ligne + 2);
}

void TFormImportFichier::ButtonSelDirClick() {
    if (!choix_) return;
    const std::optional<std::filesystem::path> dossier = choix_("Selection d'un repertoire");
    if (!dossier) return;
    // Files from this index on are new: with 2 known and 3 added, rows 2 to 4 are filled.
    const std::size_t avant = dossier_.Fichiers().size();
    dossier_.AjouteDossier(*dossier);
    for (std::size_t i = avant; i < dossier_.Fichiers().size(); ++i) AjouteLigne(i);
}

void TFormImportFichier::ButtonImportClick() {
    // The set sorts the rows and drops duplicates, which gives the top to bottom order.
    std::set<std::size_t> lignes;
    for (const QTableWidgetSelectionRange& zone : StringGridRecupFiles->selectedRanges()) {
        for (int r = zone.topRow(); r <= zone.bottomRow(); ++r) {
            // Leaves out the empty last row, which has no file: with 3 files, row 3 is skipped.
            if (r >= 0 && static_cast<std::size_t>(r) < dossier_.Fichiers().size()) {
                lignes.insert(static_cast<std::size_t>(r));
            }
        }
    }
    dossier_.Importe({lignes.begin(), lignes.end()}, import_);
}

}  // namespace karvelon::acquisition
