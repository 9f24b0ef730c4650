/*
 * Shows a session's files in a modal five-column grid and turns the user's marks into the items'
 * New flags. Execute finds the session, builds the dialog, which fills the grid, runs it and then
 * calls Applique. The "X" text in column 0 is the only record of the selection, and row r stands
 * for item r, so sorting or removing rows would flag the wrong files.
 */
#include "acquisition/sources/gui/uFicFatDownloadkey.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "acquisition/sources/gui/FatDownloadKey.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"

namespace karvelon::acquisition {

namespace {

// Leaving out the editable flag keeps the user from typing in a cell, so the marks change only
// through Bascule and ToutSelectionner.
QTableWidgetItem* Cellule(const std::string& texte, bool centre) {
    auto item = std::make_unique<QTableWidgetItem>(ToQString(texte));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (centre) item->setTextAlignment(Qt::AlignCenter);
    return item.release();  // the grid takes it
}

}  // namespace

TFicFatDownloadKey::TFicFatDownloadKey(TSessionLecture1B& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), session_(session) {
    setWindowTitle("Contenu de la Clé de Déchargement");
    auto* layout = MakeChild<QVBoxLayout>(this);
    Grille = MakeChild<QTableWidget>(this);
    layout->addWidget(Grille);
    const TLigneFichierCle entete = EnteteFichiersCle();
    const std::vector<TLigneFichierCle> lignes = LignesFichiersCle(session);
    Grille->setColumnCount(5);
    Grille->setRowCount(static_cast<int>(lignes.size()));
    const int largeurs[] = {20, 280, 100, 100, 100};
    for (int c = 0; c < 5; ++c) {
        Grille->setHorizontalHeaderItem(c, Cellule(entete[static_cast<std::size_t>(c)], false));
        Grille->setColumnWidth(c, largeurs[c]);
    }
    for (int r = 0; r < static_cast<int>(lignes.size()); ++r) {
        for (int c = 0; c < 5; ++c) {
            Grille->setItem(r, c, Cellule(lignes[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], c == 0));
        }
    }
    connect(Grille, &QTableWidget::cellClicked, this, [this](int ligne, int colonne) {
        if (colonne == 0) Bascule(ligne);
    });
    auto* boutons = AddChildLayout<QHBoxLayout>(*layout);
    BoutonTout = MakeChild<QPushButton>("Tout sélectionner", this);
    auto* ok = MakeChild<QPushButton>("OK", this);
    auto* annuler = MakeChild<QPushButton>("Annuler", this);
    for (QPushButton* b : {BoutonTout, ok, annuler}) boutons->addWidget(b);
    connect(BoutonTout, &QPushButton::clicked, this, &TFicFatDownloadKey::ToutSelectionner);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    // With no rows there is nothing to choose, so the dialog rejects itself after 4 seconds; with
    // this as context, the timer is dropped if the dialog is destroyed sooner.
    if (lignes.empty()) QTimer::singleShot(kDelaiSansItemsMs, this, &QDialog::reject);
    resize(640, 300);
}

void TFicFatDownloadKey::Bascule(int ligne) {
    QTableWidgetItem* sel = Grille->item(ligne, 0);
    if (sel) sel->setText(sel->text() == "X" ? QString() : QStringLiteral("X"));
}

// Marks every row, or clears them when all are marked already: X, blank, X becomes X, X, X, and a
// second call blanks the three.
void TFicFatDownloadKey::ToutSelectionner() {
    bool tous = true;
    for (int r = 0; r < Grille->rowCount(); ++r) tous = tous && Grille->item(r, 0)->text() == "X";
    for (int r = 0; r < Grille->rowCount(); ++r) {
        Grille->item(r, 0)->setText(tous ? QString() : QStringLiteral("X"));
    }
}

// Stops at the shorter of items and rows. Cancelling writes too, so an item that was flagged new
// beforehand ends up off.
void TFicFatDownloadKey::Applique(bool accepte) {
    for (int r = 0; r < session_.ItemCount() && r < Grille->rowCount(); ++r) {
        session_.Item(r)->New = accepte && Grille->item(r, 0)->text() == "X";
    }
}

// An unknown session gives mrCancel without opening a dialog or touching a flag.
int TFicFatDownloadKey::Execute(TZem_Source1b& source, std::uint32_t sessionID) {
    TSessionLecture1B* session = source.FindSession(sessionID);
    if (!session) return mrCancel;
    TFicFatDownloadKey liste(*session);
    const bool accepte = liste.exec() == QDialog::Accepted;
    liste.Applique(accepte);
    return accepte ? mrOk : mrCancel;
}

}  // namespace karvelon::acquisition
