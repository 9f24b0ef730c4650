/*
 * Shows the infringement types of a reference space in the inherited grid and edits the current
 * one. Most editors are bound straight to the list's current handle, but the group, the sub-group
 * and "A détecter" live in separate handles and a plain check box. AfficheType fills those from
 * the current type, and BitBtnValiderClick writes the sub-group and the detection back. The
 * regulation filter goes through AppliqueFiltre, which replaces the list's filter and then has the
 * mode reapplied by a short timer.
 */
#include "forms/reference/uFormInfractionType.h"

#include "ui_uFormInfractionType.h"

#include "display/controls/zemBoldGrid.h"
#include "display/controls/zemBoldMemo.h"
#include "forms/reference/uMembresReference.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uDataModuleGestionSystemeID.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uDeuxModeles.h"

namespace karvelon {

namespace {

// A combo box that shows a handle's object and makes the picked object that handle's.
void Selecteur(TzemBoldComboBox& combo, TModelListHandle& liste, TModelReferenceHandle& choisi,
               std::function<void(TModelObject*)> apresChoix = {}) {
    // The combo writes nothing into the model by itself: OnSelectChanged stores the pick in the
    // handle, then runs apresChoix, so a callback such as AppliqueFiltre already reads the new
    // value there. The handle is captured by reference and has to exist as long as picks can
    // arrive.
    combo.SetBoldListHandle(&liste);
    combo.SetBoldHandle(&choisi);
    combo.SelectChangeAction = TBoldComboSelectChangeAction::bdcsNone;
    combo.OnSelectChanged = [&choisi, apresChoix](TzemBoldComboBox& source) {
        choisi.SetValue(source.SelectedObject());
        if (apresChoix)
            apresChoix(source.SelectedObject());
    };
}

}  // namespace

TFormInfractionType::TFormInfractionType(QWidget* owner, std::string titre, TModelSpace& reference)
    : TFormAncetreListeDetailNoSort(owner, std::move(titre)),
      ui_(std::make_unique<Ui::TFormInfractionType>()),
      reference_(reference),
      type_([this] { AfficheType(); }) {
    setWindowTitle(QString::fromUtf8("Détail des infractions ..."));
    ui_->setupUi(&Detail());
    Detail().show();
    Grille().AddColumn(QString(), "");
    BoldListHandle().SetOrder(MembreReference("TFormInfractionType").Ordre);
    BoldListHandle().SetClass(reference_, TInfractionType::StaticClassInfo());

    // Regulations are listed through two handles, one for the filter combo and one for the type's
    // own regulation combo.
    reglementations_.SetClass(reference_, TInfractionReglementation::StaticClassInfo());
    reglementationsType_.SetClass(reference_, TInfractionReglementation::StaticClassInfo());
    gravites_.SetClass(reference_, TInfractionGravite::StaticClassInfo());
    groupes_.SetClass(reference_, TInfractionGroupe::StaticClassInfo());
    // The sub-groups are rooted on the picked group, so setting groupe_ changes which ones are
    // offered.
    sousGroupes_.SetRoot(&groupe_, "rInfractionSousGroupe");
    // Gravities, groups and sub-groups have no default text.
    for (TModelListHandle* liste : {&gravites_, &groupes_, &sousGroupes_})
        liste->SetExpression("Intitule");

    Selecteur(*ui_->ComboBoxFiltre, reglementations_, filtre_, [this](TModelObject*) { AppliqueFiltre(); });
    Selecteur(*ui_->ComboBoxGroupes, groupes_, groupe_, [this](TModelObject* groupe) { ChoisitGroupe(groupe); });
    Selecteur(*ui_->ComboBoxSousGroupes, sousGroupes_, sousGroupe_);
    TModelReferenceHandle* courant = &BoldListHandle().CurrentHandle();
    for (auto [edit, membre] : {std::pair{ui_->EditNATINF, "NATINF"}, std::pair{ui_->EditNomReduit, "NomReduit"},
                                std::pair{ui_->EditCodeEuropeen, "CodeEuropeen"}}) {
        edit->SetBoldHandle(courant);
        edit->SetExpression(membre);
    }
    for (auto [memo, membre] : {std::pair{ui_->MemoLibelle, "Libelle"}, std::pair{ui_->MemoConstat, "Constat"}}) {
        memo->SetBoldHandle(courant);
        memo->SetExpression(membre);
    }
    for (auto [combo, liste, membre] : {std::tuple{ui_->ComboBoxGravite, &gravites_, "rInfractionGravite"},
                                        std::tuple{ui_->ComboBoxReglementation, &reglementationsType_,
                                                   "rInfractionReglementation"}}) {
        combo->SetBoldListHandle(liste);
        combo->SetBoldHandle(courant);
        combo->SetExpression(membre);
        HookComboBox(*combo);
    }
    // The gravity is shown in application mode 0 alone; its combo is still bound below the surface
    // in the other modes.
    const bool edition0 = GetModeApplication() == 0;
    ui_->LabelGravite->setVisible(edition0);
    ui_->ComboBoxGravite->setVisible(edition0);

    // Starting a running QTimer restarts it, so several filter changes in quick succession end in
    // a single call, 250 ms after the last one. That call passes the mode the form is already in,
    // which refreshes the controls without switching.
    boutons_.setSingleShot(true);
    boutons_.setInterval(250);
    connect(&boutons_, &QTimer::timeout, this, [this] { SetModeConsultation(EstEnConsultation()); });
    connect(ui_->CheckBoxSansReglementation, &QCheckBox::toggled, this, [this] { AppliqueFiltre(); });
    // A type may have no regulation.
    connect(ui_->SpeedButtonSansReglementation, &QToolButton::clicked, this, [this] {
        // With no current type the cast gives null and the click does nothing.
        if (auto* type = dynamic_cast<TInfractionType*>(BoldListHandle().CurrentElement()))
            type->SetrInfractionReglementation(nullptr);
    });
    // The form opens on the workstation's own regulation.
    SetFiltre(GetPoste().GetrInfractionReglementation());
    // The follower is attached once the combos, lists and filter are ready, because its callback,
    // AfficheType, fills them.
    type_.SetExpression("rInfractionSousGroupe");
    type_.SetHandle(courant);
    SetModeConsultation(EstEnConsultation());
}

TFormInfractionType::~TFormInfractionType() = default;

void TFormInfractionType::SetFiltre(TInfractionReglementation* reglementation) {
    filtre_.SetValue(reglementation);
    AppliqueFiltre();
}

// Keeps the types whose regulation is the chosen one. With regulation A chosen, a type of A stays,
// a type of B goes, and a type without any stays only while the box is ticked. With no regulation
// chosen, the types without one match whether it is ticked or not.
void TFormInfractionType::AppliqueFiltre() {
    // Both values are copied into the filter, so a later change of the combo or the box has no
    // effect until this method runs again.
    const TModelObject* reglementation = filtre_.Value();
    const bool sansReglementation = ui_->CheckBoxSansReglementation->isChecked();
    BoldListHandle().SetFilter(
        FilterBy<TInfractionType>([reglementation, sansReglementation](const TInfractionType& type) {
            const TModelObject* sienne = type.GetrInfractionReglementation();
            return sienne == reglementation || (sansReglementation && sienne == nullptr);
        }));
    boutons_.start();
}

// Selecteur has already put the group in groupe_, so the parameter is not needed and sousGroupes_
// lists the new group's sub-groups. The first is preselected, or none when the group has no
// sub-group.
void TFormInfractionType::ChoisitGroupe(TModelObject*) {
    sousGroupe_.SetValue(sousGroupes_.Count() > 0 ? sousGroupes_.At(0) : nullptr);
}

void TFormInfractionType::AfficheType() {
    if (ui_ == nullptr)
        return;
    auto* type = dynamic_cast<TInfractionType*>(BoldListHandle().CurrentElement());
    ui_->ListBoxInfractions->clear();
    if (type == nullptr)
        return;
    // The group goes first because it decides the list in which the sub-group is shown.
    if (TInfractionSousGroupe* sousGroupe = type->GetrInfractionSousGroupe()) {
        groupe_.SetValue(sousGroupe->GetrInfractionGroupe());
        sousGroupe_.SetValue(sousGroupe);
    }
    for (TInfractionListe* famille : type->GetrInfractionListe())
        ui_->ListBoxInfractions->addItem(ToQString(famille->GetIntitule()));
    // Detection is looked up by the type's NATINF code and not through a bound member, hence the
    // explicit read here and the explicit write on "Valider".
    ui_->CheckBoxADetecter->setChecked(InfractionADetecter(reference_, type->GetNATINF()));
}

bool TFormInfractionType::SetModeConsultation(bool consultation) {
    if (!TFormAncetreListeDetailNoSort::SetModeConsultation(consultation))
        return false;
    // Done after the base call, so these two buttons end disabled whatever the mode left them at.
    BitBtnCreer().setEnabled(false);
    BitBtnSupprimer().setEnabled(false);
    if (ui_ == nullptr)
        return true;
    for (QWidget* champ : std::initializer_list<QWidget*>{
             ui_->EditNATINF, ui_->MemoLibelle, ui_->MemoConstat, ui_->EditNomReduit, ui_->EditCodeEuropeen,
             ui_->ComboBoxGravite, ui_->ComboBoxReglementation, ui_->ComboBoxGroupes, ui_->ComboBoxSousGroupes})
        SetControlReadOnly(champ, consultation);
    ui_->CheckBoxADetecter->setEnabled(!consultation);
    ui_->SpeedButtonSansReglementation->setEnabled(!consultation);
    // The families stay enabled in both modes, so that a long list can still be scrolled.
    ui_->ListBoxInfractions->setEnabled(true);
    // The filter is locked during editing, as changing it could drop the type being edited from
    // the list.
    ui_->GroupBoxFiltre->setEnabled(consultation);
    return true;
}

void TFormInfractionType::BitBtnValiderClick() {
    // Read first: the saves show the current type again.
    auto* type = dynamic_cast<TInfractionType*>(BoldListHandle().CurrentElement());
    auto* sousGroupe = dynamic_cast<TInfractionSousGroupe*>(sousGroupe_.Value());
    const bool aDetecter = ui_->CheckBoxADetecter->isChecked();
    TFormAncetreListeDetailNoSort::BitBtnValiderClick();
    // The base call may leave no type to write to, in which case the sub-group and detection are
    // dropped.
    if (type == nullptr || type->IsDeleted())
        return;
    type->SetrInfractionSousGroupe(sousGroupe);
    UpdateInfractionADetecter(reference_, type->GetNATINF(), aDetecter);
    // The base save ran before the two writes above, so they need this one of their own.
    ValideReferentielSeul();
    AfficheType();
}

// The group, sub-group and detection box are not bound to the type, so cancelling does not reset
// them; they are read again from it.
void TFormInfractionType::BitBtnAnnulerClick() {
    TFormAncetreListeDetailNoSort::BitBtnAnnulerClick();
    AfficheType();
}

}  // namespace karvelon
