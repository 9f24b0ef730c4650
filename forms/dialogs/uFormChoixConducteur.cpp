/*
 * Offers the control's non-company drivers in a combo, or a new driver typed into two bound edits.
 * The new driver exists in the control space from the start, held by candidat_, and each way out
 * settles its fate: validating it moves it to cree_, while every other end goes through
 * OublieCandidat. The radio buttons hold the choice, which decides the enabled fields, the test
 * for validating and the driver returned.
 */
#include "forms/dialogs/uFormChoixConducteur.h"

#include "ui_uFormChoixConducteur.h"

#include <utility>

#include "display/controls/zemQtSupport.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"

namespace karvelon {

namespace {

TModelSpace& EspaceControle() { return GetDataModulePersistanceGlobal()->Controle(); }

}  // namespace

TFormChoixConducteur::TFormChoixConducteur(QWidget* owner, TInitConducteur initialisation)
    : TFormAncetreDetail(owner), ui_(std::make_unique<Ui::TFormChoixConducteur>()) {
    ui_->setupUi(&Contenu());
    setWindowTitle(QStringLiteral("Choix d'un conducteur ..."));
    const std::vector<TControle*> controles = EspaceControle().AllInstances<TControle>();
    controle_.SetValue(controles.empty() ? nullptr : controles.front());
    conducteurs_.SetRoot(&controle_, "rConducteur");
    // The filter must be in place before the combo is filled and the drivers counted, or the
    // company would be offered.
    conducteurs_.SetFilter(FilterBy<TConducteur>([](const TConducteur& c) { return !c.GetisEntreprise(); }));
    RemplitCombo();

    candidat_ = &EspaceControle().Create<TConducteur>();
    // The initialisation may be empty; calling an empty std::function would throw.
    if (initialisation)
        initialisation(*candidat_);
    candidatHandle_.SetValue(candidat_);
    for (auto [edit, membre] : {std::pair{ui_->EditNom, "Nom"}, std::pair{ui_->EditPrenom, "Prenom"}}) {
        edit->SetBoldHandle(&candidatHandle_);
        edit->SetExpression(membre);
    }

    const bool existants = conducteurs_.Count() > 0;
    ui_->RadioButtonExistant->setEnabled(existants);
    ui_->RadioButtonNouveau->setEnabled(existants);
    SetChoix(existants ? ConducteurExistant : NouveauConducteur);
    // One button is enough, since toggled fires both when it is checked and when it is unchecked.
    connect(ui_->RadioButtonExistant, &QRadioButton::toggled, this, [this] { ChoixChange(); });
    // Connected after RemplitCombo, so the index changes caused by filling the combo do not reach
    // the list's current element.
    connect(ui_->ComboBoxConducteur, &QComboBox::currentIndexChanged, this,
            [this](int index) { conducteurs_.SetCurrentIndex(index); });
}

// The module is tested first because EspaceControle dereferences it, and it may already be gone
// when the form is freed.
TFormChoixConducteur::~TFormChoixConducteur() {
    // Freed without an answer: the new driver does not stay behind.
    if (GetDataModulePersistanceGlobal() != nullptr)
        OublieCandidat();
}

void TFormChoixConducteur::RemplitCombo() {
    QComboBox& combo = *ui_->ComboBoxConducteur;
    combo.clear();
    for (int i = 0; i < conducteurs_.Count(); ++i)
        combo.addItem(ToQString(conducteurs_.DisplayText(i)));
    combo.setCurrentIndex(conducteurs_.CurrentIndex());
}

TFormChoixConducteur::TChoix TFormChoixConducteur::Choix() const {
    return ui_->RadioButtonNouveau->isChecked() ? NouveauConducteur : ConducteurExistant;
}

void TFormChoixConducteur::SetChoix(TChoix choix) {
    (choix == NouveauConducteur ? ui_->RadioButtonNouveau : ui_->RadioButtonExistant)->setChecked(true);
    // Called directly because toggled is not emitted for a button already checked, and is not yet
    // connected when the constructor comes here.
    ChoixChange();
}

void TFormChoixConducteur::ChoixChange() {
    const bool nouveau = Choix() == NouveauConducteur;
    for (QWidget* edit : {static_cast<QWidget*>(ui_->EditNom), static_cast<QWidget*>(ui_->EditPrenom)})
        edit->setEnabled(nouveau);
    ui_->ComboBoxConducteur->setEnabled(!nouveau && conducteurs_.Count() > 0);
}

TConducteur* TFormChoixConducteur::GetConducteurChoisi() const {
    if (Choix() == NouveauConducteur)
        return candidat_ != nullptr ? candidat_ : cree_;
    return dynamic_cast<TConducteur*>(conducteurs_.CurrentElement());
}

bool TFormChoixConducteur::PeutValider() {
    if (Choix() == ConducteurExistant)
        return conducteurs_.CurrentElement() != nullptr;
    // The names are read from the edits, so typed text counts whether or not it has reached the
    // candidate yet.
    return !ui_->EditNom->text().trimmed().isEmpty() && !ui_->EditPrenom->text().trimmed().isEmpty();
}

void TFormChoixConducteur::BitBtn1Click() {
    if (!PeutValider())
        return;
    if (Choix() == NouveauConducteur) {
        if (auto* controle = dynamic_cast<TControle*>(controle_.Value()))
            controle->GetrConducteur().Add(candidat_);
        // Clearing candidat_ hands the driver over: OublieCandidat, run again by the destructor,
        // would otherwise delete a driver that now belongs to the control.
        cree_ = std::exchange(candidat_, nullptr);
    } else {
        OublieCandidat();
    }
    TFormAncetreDetail::BitBtn1Click();
}

void TFormChoixConducteur::BitBtn2Click() {
    OublieCandidat();
    TFormAncetreDetail::BitBtn2Click();
}

// Can be called repeatedly: after the first call, or once the driver was handed over, candidat_ is
// null and nothing happens.
void TFormChoixConducteur::OublieCandidat() {
    if (candidat_ == nullptr)
        return;
    TConducteur* candidat = candidat_;
    candidat_ = nullptr;
    // The edits are detached from the driver before it is deleted, so they are not left bound to a
    // dead object.
    candidatHandle_.SetValue(nullptr);
    EspaceControle().Delete(*candidat);
}

}  // namespace karvelon
