/*
 * Lets the user pick a folder in a tree backed by a file system model, and reports it as a path
 * ending in "/". Clicks and the Enter and Escape keys lead to the same two handlers, which set
 * valide_ and close the form. The current index of the tree is the only record of the choice:
 * Selectionne sets it and GetDossier reads it. The first preset folder is remembered apart, so
 * that cancelling can return to it.
 */
#include "forms/dialogs/uFormChoixChemin.h"

#include "ui_uFormChoixChemin.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QFileSystemModel>
#include <QtGui/QKeyEvent>

#include "display/controls/zemQtSupport.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace {

constexpr int kColonnesDossier = 4;  // name, size, type, date: the name only shows

bool EstDossier(const QString& dossier) { return !dossier.isEmpty() && QFileInfo(dossier).isDir(); }

}  // namespace

TFormChoixChemin::TFormChoixChemin(QWidget* owner)
    : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormChoixChemin>()) {
    ui_->setupUi(this);
    setWindowTitle(ToQString(GetTextesFormes().GetSSelectionDUnReper()));
    modele_ = MakeChild<QFileSystemModel>(this);
    modele_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The model loads folders only once a root path is set.
    modele_->setRootPath(QStringLiteral("/"));
    QTreeView& arbre = *ui_->TreeViewDossiers;
    arbre.setModel(modele_);
    arbre.setHeaderHidden(true);
    for (int colonne = 1; colonne < kColonnesDossier; ++colonne)
        arbre.hideColumn(colonne);
    arbre.installEventFilter(this);
    connect(ui_->BitBtnValider, &QPushButton::clicked, this, [this] { BitBtnValiderClick(); });
    connect(ui_->BitBtnAnnuler, &QPushButton::clicked, this, [this] { BitBtnAnnulerClick(); });
    // Goes through Selectionne rather than SetDossier, so initial_ stays empty and the caller's
    // first folder can still become the initial one.
    Selectionne(QDir::homePath());
}

TFormChoixChemin::~TFormChoixChemin() = default;

void TFormChoixChemin::Selectionne(const QString& dossier) {
    QTreeView& arbre = *ui_->TreeViewDossiers;
    if (!EstDossier(dossier)) {
        arbre.setCurrentIndex(QModelIndex());
        arbre.clearSelection();
        return;
    }
    // cleanPath removes a trailing "/" and resolves "..", so a path returned by GetDossier can be
    // given back.
    const QModelIndex index = modele_->index(QDir::cleanPath(dossier));
    arbre.setCurrentIndex(index);
    arbre.scrollTo(index);
}

void TFormChoixChemin::SetDossier(const std::string& dossier) {
    // Later calls move the selection but not the folder that cancelling returns to.
    if (initial_.empty())
        initial_ = dossier;
    Selectionne(ToQString(dossier));
}

std::string TFormChoixChemin::GetDossier() const {
    const QModelIndex index = ui_->TreeViewDossiers->currentIndex();
    if (!index.isValid())
        return {};
    QString chemin = modele_->filePath(index);
    // "/tmp" gives "/tmp/". The root "/" is first reduced to nothing and then gets its slash back,
    // so it never becomes "//".
    while (chemin.endsWith(QLatin1Char('/')))
        chemin.chop(1);
    return chemin.toStdString() + "/";
}

void TFormChoixChemin::BitBtnValiderClick() {
    valide_ = true;
    close();
}

void TFormChoixChemin::BitBtnAnnulerClick() {
    // Without an initial folder that still exists, the selection stays where the user left it.
    if (EstDossier(ToQString(initial_)))
        Selectionne(ToQString(initial_));
    valide_ = false;
    close();
}

bool TFormChoixChemin::eventFilter(QObject* watched, QEvent* event) {
    // The tree keeps Enter and Escape for itself otherwise.
    if (watched == ui_->TreeViewDossiers && event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(event)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Escape) {
            // The key is handed straight to the form's handler, and returning true keeps it from
            // the tree.
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return TFormAncetre::eventFilter(watched, event);
}

void TFormChoixChemin::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BitBtnValiderClick();
        return;
    case Qt::Key_Escape:
        BitBtnAnnulerClick();
        return;
    default:
        TFormAncetre::keyPressEvent(event);
    }
}

}  // namespace karvelon
