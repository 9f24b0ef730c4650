/*
 * Builds a modal-style dialog that takes one comment and can end only through its Valider button.
 * The constructor wires Valider to accept() and each change of the entry field to
 * LimiteCommentaire, which cuts the text as it is typed or pasted. The caller fills the read-only
 * history with SetHistorique and reads the entry back with Commentaire.
 */
#include "shell/forms/uFormCommentModifications.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

TFormCommentModifications::TFormCommentModifications(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("FormCommentModifications");
    setWindowTitle(QString::fromUtf8("Commentaires sur les modifications"));
    resize(507, 261);
    auto* layout = MakeChild<QVBoxLayout>(this);
    auto* label1 = MakeChild<QLabel>(QString::fromUtf8("Veuillez saisir un commentaire sur les modifications apportées :"), this);
    label1->setObjectName("Label1");
    memo1_ = MakeChild<QPlainTextEdit>(this);
    memo1_->setObjectName("Memo1");
    auto* label2 = MakeChild<QLabel>(QString::fromUtf8("Historique des commentaires saisis :"), this);
    label2->setObjectName("Label2");
    memo2_ = MakeChild<QPlainTextEdit>(this);
    memo2_->setObjectName("Memo2");
    memo2_->setReadOnly(true);
    memo2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget* widget : std::initializer_list<QWidget*>{label1, memo1_, label2, memo2_})
        layout->addWidget(widget);
    auto* boutons = AddChildLayout<QHBoxLayout>(*layout);
    boutons->addStretch(1);
    valider_ = MakeChild<QPushButton>(QString::fromUtf8("&Valider"), this);
    valider_->setObjectName("BitBtnValider");
    annuler_ = MakeChild<QPushButton>(QString::fromUtf8("&Annuler"), this);
    annuler_->setObjectName("BitBtnAnnuler");
    // Hidden because the dialog has no way to cancel: reject() does nothing.
    annuler_->setVisible(false);
    boutons->addWidget(valider_);
    boutons->addWidget(annuler_);
    connect(valider_, &QPushButton::clicked, this, &QDialog::accept);
    connect(memo1_, &QPlainTextEdit::textChanged, this, [this] { LimiteCommentaire(); });
}

std::string TFormCommentModifications::Commentaire() const { return memo1_->toPlainText().toStdString(); }

void TFormCommentModifications::SetHistorique(const std::string& historique) {
    memo2_->setPlainText(QString::fromStdString(historique));
}

// Keeps the first 200 UTF-16 units, so a paste of 250 leaves 200. setPlainText emits textChanged
// again; the nested call finds exactly 200 and returns, which ends the recursion.
void TFormCommentModifications::LimiteCommentaire() {
    const QString texte = memo1_->toPlainText();
    if (texte.size() <= kLongueurMax)
        return;
    memo1_->setPlainText(texte.left(kLongueurMax));
    // setPlainText puts the cursor back at the start, where further typing would go in before the
    // text.
    memo1_->moveCursor(QTextCursor::End);
}

void TFormCommentModifications::closeEvent(QCloseEvent* event) {
    // The result stays 0 until accept() sets it, so a close request from the window system before
    // Valider is ignored.
    if (result() == QDialog::Accepted)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

}  // namespace karvelon
