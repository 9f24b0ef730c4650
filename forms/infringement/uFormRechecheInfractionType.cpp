/*
 * Finds infringement types by a keyword and hands back the NATINF of the chosen one. SetMotCle
 * comes before the modal run: it fills the list and the combo box, whose changes then refresh the
 * title shown. Both buttons set the flag and the result before they close the form, and the caller
 * reads them afterwards.
 */
#include "forms/infringement/uFormRechecheInfractionType.h"

#include "ui_uFormRechecheInfractionType.h"

#include "display/controls/zemQtSupport.h"
#include "forms/infringement/uTypesInfraction.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

TFormRechecheInfractionType::TFormRechecheInfractionType(QWidget* owner, const TModelSpace& reference)
    : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormRechecheInfractionType>()), reference_(reference) {
    ui_->setupUi(this);
    connect(ui_->ComboBoxType, &QComboBox::currentIndexChanged, this, [this] { AfficheLibelle(); });
    connect(ui_->BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
    connect(ui_->BitBtnAnnuler, &QPushButton::clicked, this, [this] { BitBtnAnnulerClick(); });
}

TFormRechecheInfractionType::~TFormRechecheInfractionType() = default;

void TFormRechecheInfractionType::SetMotCle(const std::string& motCle) {
    resultat_.clear();
    ui_->EditMotCle->setText(ToQString(motCle));
    const QString cle = ToQString(motCle);
    types_.clear();
    // An empty keyword is held by every title, so it lists all the types.
    for (TInfractionType* type : reference_.AllInstances<TInfractionType>())
        if (ToQString(type->GetLibelle()).contains(cle, Qt::CaseInsensitive))
            types_.push_back(type);
    RemplitComboTypes(*ui_->ComboBoxType, types_);
    // A refill that ends on the same index may emit no change, so the title is refreshed here in
    // any case.
    AfficheLibelle();
}

TInfractionType* TFormRechecheInfractionType::TypeCourant() const {
    const int index = ui_->ComboBoxType->currentIndex();
    // The combo index is used directly in types_, so the rows must keep the order of that list; -1
    // gives no type.
    return index >= 0 && index < static_cast<int>(types_.size()) ? types_[static_cast<std::size_t>(index)] : nullptr;
}

void TFormRechecheInfractionType::AfficheLibelle() {
    const TInfractionType* type = TypeCourant();
    ui_->MemoLibelle->setPlainText(type != nullptr ? ToQString(type->GetLibelle()) : QString());
}

void TFormRechecheInfractionType::BitBtnOkClick() {
    const TInfractionType* type = TypeCourant();
    accepte_ = type != nullptr;
    resultat_ = type != nullptr ? type->GetNATINF() : std::string();
    close();
}

void TFormRechecheInfractionType::BitBtnAnnulerClick() {
    accepte_ = false;
    resultat_.clear();
    close();
}

}  // namespace karvelon
