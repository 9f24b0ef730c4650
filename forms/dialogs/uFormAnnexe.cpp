#include "forms/dialogs/uFormAnnexe.h"

#include <QtWidgets/QPushButton>

#include "display/controls/LocalizerBoldEdit.h"

namespace karvelon {

TFormAnnexe::TFormAnnexe(QWidget* owner) : TFormAncetre(owner) {}

void TFormAnnexe::Lie(std::initializer_list<TLien> liens, QPushButton& fermer) {
    setWindowTitle(QStringLiteral("Informations annexes ..."));
    for (auto [edit, membre] : liens) {
        edit->SetBoldHandle(&objet_);
        edit->SetExpression(membre);
    }
    // The focus stays in the field being edited: its value is written first.
    fermer.setFocusPolicy(Qt::NoFocus);
    connect(&fermer, &QPushButton::clicked, this, [this] {
        EcritSaisies();
        close();
    });
}

}  // namespace karvelon
