/*
 * Edits the control force's details directly on the object GetPoste returns, through bound fields
 * and lists, with an undo point as the way back. The constructor binds the controls, validates,
 * then sets the point. Valider keeps the edit, while Annuler, Escape, the close box and
 * destruction without an answer return to the point. termine_ records that an answer was given, so
 * the undo is not repeated on the way out.
 */
#include "forms/reference/uFormForcesDeControle.h"

#include "ui_uFormForcesDeControle.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>

#include "display/controls/zemQtSupport.h"
#include "model/persistence/uDataModulePersistance.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uDeuxModeles.h"

namespace karvelon {

namespace {

constexpr const char* kPointForces = "FormForcesDeControle";

// Fetched at each call and dereferenced, so the global persistence module must exist; the
// destructor tests for it first.
TModelSpace& Reference() { return GetDataModulePersistanceGlobal()->Reference(); }

}  // namespace

TFormForcesDeControle::TFormForcesDeControle(QWidget* owner)
    : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormForcesDeControle>()) {
    ui_->setupUi(this);
    types_.SetClass(Reference(), TFDCType::StaticClassInfo());
    types_.SetOrder(OrderByText<TFDCType>([](const TFDCType& type) { return type.GetIntitule(); }));
    departements_.SetClass(Reference(), TLieuDepartement::StaticClassInfo());
    using TLien = std::pair<TLocalizerBoldCustomEdit*, const char*>;
    for (auto [edit, membre] : {TLien{ui_->EditNom, "FDCNom"}, TLien{ui_->EditAdresse1, "FDCAdresse1"},
                                TLien{ui_->EditAdresse2, "FDCAdresse2"}, TLien{ui_->EditCPostal, "FDCCPostal"},
                                TLien{ui_->EditVille, "FDCVille"}, TLien{ui_->EditRacineNumeroBDC, "RacineNumeroBDCTXT"},
                                TLien{ui_->EditLastNumeroBDC, "LastNumeroBDC"},
                                TLien{ui_->EditDelaiMaxiAKT, "DelaiMaxiAKT"}}) {
        edit->SetBoldHandle(&poste_);
        edit->SetExpression(membre);
    }
    ui_->EditDelaiMaxiAKT->SetEditMask("99:99;1;_");
    // The maximum delay appears only in application mode 1, and so does the special item delegate
    // of the two lists below.
    const bool edition1 = GetModeApplication() == 1;
    ui_->LabelDelaiMaxiAKT->setVisible(edition1);
    ui_->EditDelaiMaxiAKT->setVisible(edition1);
    // Each list has two sources: the list handle supplies the choices, and the member path says
    // which link of the edited object receives the pick.
    for (auto [combo, liste, membre] : {std::tuple{ui_->ComboBoxType, &types_, "rFDCType"},
                                        std::tuple{ui_->ComboBoxDepartement, &departements_, "rLieuDepartement"}}) {
        combo->SetBoldListHandle(liste);
        combo->SetBoldHandle(&poste_);
        combo->SetExpression(membre);
        if (edition1)
            combo->setItemDelegate(MakeChild<TComboItemDelegate>(combo));
        HookComboBox(*combo);
    }
    // The buttons leave the focus where it is: Valider writes the field being edited itself.
    for (QPushButton* bouton : {ui_->BitBtnValider, ui_->BitBtnAnnuler})
        bouton->setFocusPolicy(Qt::NoFocus);
    connect(ui_->BitBtnValider, &QPushButton::clicked, this, [this] { BitBtnValiderClick(); });
    connect(ui_->BitBtnAnnuler, &QPushButton::clicked, this, [this] { BitBtnAnnulerClick(); });

    // The order matters: UndoTo goes back to the state at the point, so what is validated just
    // before it survives a later Annuler.
    poste_.SetValue(&GetPoste());
    ValideReferentielSeul();
    Reference().SetUndoPoint(kPointForces);
}

TFormForcesDeControle::~TFormForcesDeControle() {
    // Freed without an answer: nothing of the edit stays.
    if (!termine_ && GetDataModulePersistanceGlobal() != nullptr)
        Reference().UndoTo(kPointForces);
}

void TFormForcesDeControle::BitBtnValiderClick() {
    // The field being edited must reach the model before the validation, or its last text would be
    // left out.
    EcritSaisies();
    ValideReferentielSeul();
    // Set before close, because close runs closeEvent, which would undo the edit if termine_ were
    // still false.
    termine_ = valide_ = true;
    close();
}

void TFormForcesDeControle::BitBtnAnnulerClick() {
    if (!termine_)
        Reference().UndoTo(kPointForces);
    // Set after the undo, so that neither closeEvent nor the destructor undoes a second time.
    termine_ = true;
    close();
}

void TFormForcesDeControle::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape ends here and is not passed on to the base class; other keys are.
        BitBtnAnnulerClick();
        return;
    }
    TFormAncetre::keyPressEvent(event);
}

void TFormForcesDeControle::closeEvent(QCloseEvent* event) {
    // The close box cancels like "Annuler".
    if (!termine_) {
        Reference().UndoTo(kPointForces);
        termine_ = true;
    }
    TFormAncetre::closeEvent(event);
}

}  // namespace karvelon
