/*
 * Fills a three-column table with a driver's activity modifications and can give the table back as
 * rows of text. The constructor sets the headers, then fills the grid once from the global current
 * driver. Remplit may be called again for another driver and rebuilds the rows from nothing each
 * time. Lignes reads only the grid, so it returns what the last fill put there.
 */
#include "forms/driver/uFormModifActiviteList.h"

#include "ui_uFormModifActiviteList.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>

#include <algorithm>

#include "display/controls/zemQtSupport.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/sources/zemSourceDocument.h"

namespace karvelon {

TFormModifActiviteList::TFormModifActiviteList(QWidget* owner)
    : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormModifActiviteList>()) {
    ui_->setupUi(this);
    setWindowTitle(QStringLiteral("Liste des modifications (Dates UTC)"));
    const TFormLocalisationConst& textes = GetTextesFormes();
    ui_->StringGridModifNew->setHorizontalHeaderLabels(
        {ToQString(textes.GetSDateDeModification() + " (" + textes.GetSUtilisateur() + ")"), ToQString(textes.GetSTypeDeModification()),
         ToQString(textes.Texte("LabelSModificationUTC"))});
    ui_->StringGridModifNew->setColumnWidth(0, 200);
    ui_->StringGridModifNew->setColumnWidth(1, 160);
    if (owner != nullptr && owner->window() != nullptr) {
        const QRect cadre = owner->window()->geometry();
        // Centres the form on the owner's window, since move takes the top left corner. With the
        // window's centre at (500, 400) and the form's own centre at (200, 150), the form goes to
        // (300, 250).
        move(cadre.center() - rect().center());
    }
    Remplit(nullptr);
}

TFormModifActiviteList::~TFormModifActiviteList() = default;

void TFormModifActiviteList::Remplit(TConducteur* conducteur) {
    if (conducteur == nullptr)
        conducteur = GestionGlobal().GetConducteurCourant();
    QTableWidget& grille = *ui_->StringGridModifNew;
    // Emptied before the driver is tested, so that without a driver no row of the previous one
    // remains.
    grille.setRowCount(0);
    if (conducteur == nullptr)
        return;
    std::vector<TModifActiviteNew*> modifs;
    for (TModelObject* objet : conducteur->GetrModifActiviteNew())
        if (auto* modif = dynamic_cast<TModifActiviteNew*>(objet))
            modifs.push_back(modif);
    // Sorts on the stored dates in descending order. The stable sort leaves modifications of the
    // same date in the order of the driver's list.
    std::stable_sort(modifs.begin(), modifs.end(), [](const TModifActiviteNew* a, const TModifActiviteNew* b) {
        return const_cast<TModifActiviteNew*>(a)->GetDateModification() > const_cast<TModifActiviteNew*>(b)->GetDateModification();
    });
    auto* lien = dynamic_cast<TLinkZemBold*>(&conducteur->GetLink());
    const TZemFormatSettings format = CurrentZemFormatSettings();
    for (TModifActiviteNew* modif : modifs) {
        std::string type;
        std::string texte;
        // Without a link both texts stay empty, and the row still shows its date and user.
        if (lien != nullptr)
            lien->DescribeModif(*modif, TZoneModif::UTC, type, texte);
        const int ligne = grille.rowCount();
        grille.insertRow(ligne);
        // The conversion to UTC is made for display only; the stored date is left as it is.
        const std::string date = DateTimeToStrZem(DateLocalToGMT(modif->GetDateModification()), format);
        // The table takes ownership of each item, so none is deleted here.
        grille.setItem(ligne, 0, new QTableWidgetItem(ToQString(date + " (" + modif->GetUtilisateur() + ")")));
        grille.setItem(ligne, 1, new QTableWidgetItem(ToQString(type)));
        grille.setItem(ligne, 2, new QTableWidgetItem(ToQString(texte)));
    }
}

std::vector<std::vector<std::string>> TFormModifActiviteList::Lignes() const {
    const QTableWidget& grille = *ui_->StringGridModifNew;
    // Starts with one empty row, which receives the header, so the result has at least one row
    // even when the grid has none.
    std::vector<std::vector<std::string>> lignes(1);
    for (int c = 0; c < grille.columnCount(); ++c)
        lignes[0].push_back(grille.horizontalHeaderItem(c)->text().toStdString());
    for (int r = 0; r < grille.rowCount(); ++r) {
        std::vector<std::string> ligne;
        // A cell without an item gives an empty text, which keeps each row as long as the header.
        for (int c = 0; c < grille.columnCount(); ++c)
            ligne.push_back(grille.item(r, c) != nullptr ? grille.item(r, c)->text().toStdString() : std::string());
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

void TFormModifActiviteList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TFormAncetre::keyPressEvent(event);
}

}  // namespace karvelon
