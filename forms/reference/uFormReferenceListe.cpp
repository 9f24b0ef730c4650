/*
 * Builds a complete list/detail form from one TMembreReference. The constructor sets up the list,
 * then passes each described field to AjouteChamp, which gets a bound widget from CreeEditeur and
 * records it in construits_. Member lookups, showing or hiding a field and mode changes all work
 * from that record. "Valider" reaches the base save only when SaisieValide accepts the current
 * object. The form keeps references and pointers into the description, which must therefore
 * outlive it.
 */
#include "forms/reference/uFormReferenceListe.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "display/controls/LocalizerBoldCheckBox.h"
#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/controls/zemBoldGrid.h"
#include "display/controls/zemBoldMemo.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "forms/reference/uComboTexteLie.h"
#include "shell/core/uEdition.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace {

// The text of a member path from the object; empty when the path reaches nothing.
std::string TexteMembre(TModelObject& objet, const std::string& membre) {
    // A single role reads as the id of the linked object, so an unset link gives an empty text and
    // counts as missing in the required checks.
    const TModelPathResult trouve = EvaluateModelPath(objet, membre);
    if (const auto* role = dynamic_cast<const TModelSingleRole*>(trouve.Member))
        return role->Get() != nullptr ? role->Get()->IdString() : std::string();
    return trouve.Member != nullptr ? PathResultText(trouve) : std::string();
}

// An empty text is blank too, since the search then finds nothing. Two spaces are blank, " a" is
// not, and neither is a lone line break.
bool Blanc(const std::string& texte) { return texte.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

TFormReferenceListe::TFormReferenceListe(QWidget* owner, std::string titre, TModelSpace& reference,
                                         const TMembreReference& membre, bool trie)
    : TFormAncetreListeDetail(owner, std::move(titre), trie), membre_(membre), reference_(reference) {
    setWindowTitle(ToQString(membre_.Caption));
    BoldListHandle().SetExpression(membre_.Affichage);
    BoldListHandle().SetOrder(membre_.Ordre);
    BoldListHandle().SetClass(reference_, membre_.ClasseModele());
    Grille().AddColumn(QString(), membre_.Affichage);

    auto* colonne = MakeChild<QVBoxLayout>(&Detail());
    colonne->setContentsMargins(0, 0, 0, 0);
    pages_ = MakeChild<QTabWidget>(&Detail());
    pages_->setObjectName("PageControl1");
    colonne->addWidget(pages_);
    auto* page = MakeChild<QWidget>(pages_);
    page->setObjectName("TabSheet1");
    pages_->addTab(page, ToQString(membre_.Page.empty() ? "Détail" : membre_.Page));
    auto* haut = MakeChild<QVBoxLayout>(page);
    champs_ = AddChildLayout<QFormLayout>(*haut);
    haut->addStretch(1);
    for (const TChampReference& champ : membre_.Champs)
        AjouteChamp(champ);
    Detail().show();
    // Comes after the fields, because it walks construits_. During construction the call stops at
    // this class's version, so a derived form with widgets of its own has to apply the mode again
    // in its constructor.
    SetModeConsultation(EstEnConsultation());
}

TFormReferenceListe::~TFormReferenceListe() = default;

// Adds one row to the first page. The editor stands in it directly, unless the field has a star or
// a button; then a host widget holds editor, star and button side by side.
void TFormReferenceListe::AjouteChamp(const TChampReference& champ) {
    TChampConstruit construit;
    construit.Champ = &champ;
    construit.Editeur = CreeEditeur(champ);
    QWidget* droite = construit.Editeur;
    if (!champ.Forme.empty() || champ.Etoile) {
        droite = MakeChild<QWidget>(champs_->parentWidget());
        auto* ligne = MakeChild<QHBoxLayout>(droite);
        ligne->setContentsMargins(0, 0, 0, 0);
        ligne->addWidget(construit.Editeur, 1);
        if (champ.Etoile) {
            auto* etoile = MakeChild<QLabel>(QStringLiteral("*"), droite);
            etoile->setObjectName(ToQString("LabelEtoile" + champ.Membre));
            etoile->setStyleSheet("QLabel { color: red; }");
            ligne->addWidget(etoile);
            construit.Etoile = etoile;
        }
    }
    if (!champ.Forme.empty()) {
        construit.Bouton = MakeChild<QToolButton>(droite);
        construit.Bouton->setObjectName(ToQString("SpeedButton" + champ.Membre));
        construit.Bouton->setText("...");
        construit.Bouton->setVisible(!champ.BoutonCache);
        droite->layout()->addWidget(construit.Bouton);
        // CreeEditeur has just appended this field's choice list, so the last entry is the right
        // one, and only until the next field is built. The click handler can keep the pointer
        // because the lists are held by unique_ptr and do not move when the vector grows.
        TModelListHandle* choix = champ.Editeur == TEditeurReference::Role ? listesChoix_.back().get() : nullptr;
        connect(construit.Bouton, &QToolButton::clicked, this, [forme = champ.Forme, choix, &champ] {
            MontreModal(forme, nullptr);
            // The other form may have renamed or added choices: the list is read again.
            if (choix != nullptr)
                choix->SetOrder(champ.OrdreChoix);
        });
    }
    // A check box carries its own caption, so it takes the whole row and has no label.
    if (champ.Editeur == TEditeurReference::Case) {
        champs_->addRow(droite);
    } else {
        auto* label = MakeChild<QLabel>(ToQString(champ.Label), champs_->parentWidget());
        label->setObjectName(ToQString("Label" + champ.Membre));
        construit.Label = label;
        champs_->addRow(label, droite);
    }
    // A hidden field is still built and recorded, so Editeur finds it and the mode applies to it.
    if (champ.Cache)
        champs_->setRowVisible(droite, false);
    construits_.push_back(construit);
}

// Makes the widget for the field's kind and binds it to the list's current handle, so it follows
// the grid's selection. Its object name is a prefix for the kind followed by the member, for
// instance "ComboBox" and then the member's name.
QWidget* TFormReferenceListe::CreeEditeur(const TChampReference& champ) {
    QWidget* parent = champs_->parentWidget();
    TModelReferenceHandle* courant = &BoldListHandle().CurrentHandle();
    switch (champ.Editeur) {
        case TEditeurReference::Case: {
            auto* box = MakeChild<TLocalizerBoldCheckBox>(parent);
            box->setObjectName(ToQString("CheckBox" + champ.Membre));
            box->SetCaption(ToQString(champ.Label));
            box->SetBoldHandle(courant);
            box->SetExpression(champ.Membre);
            return box;
        }
        case TEditeurReference::Role: {
            auto* combo = MakeChild<TzemBoldComboBox>(parent);
            combo->setObjectName(ToQString("ComboBox" + champ.Membre));
            combo->SetBoldListHandle(&ListeChoix(champ));
            combo->SetBoldHandle(courant);
            combo->SetExpression(champ.Membre);
            if (GetModeApplication() == 1)
                combo->setItemDelegate(MakeChild<TComboItemDelegate>(combo));
            HookComboBox(*combo);
            return combo;
        }
        case TEditeurReference::Liste: {
            auto* combo = MakeChild<TComboTexteLie>(parent);
            combo->setObjectName(ToQString("ComboBox" + champ.Membre));
            combo->SetBoldHandle(courant);
            combo->SetExpression(champ.Membre);
            combo->SetItems(champ.Items);
            return combo;
        }
        case TEditeurReference::Memo: {
            auto* memo = MakeChild<TzemBoldMemo>(parent);
            memo->setObjectName(ToQString("Memo" + champ.Membre));
            memo->SetBoldHandle(courant);
            memo->SetExpression(champ.Membre);
            return memo;
        }
        // Plain text leaves the switch and gets the edit built below.
        case TEditeurReference::Texte: break;
    }
    auto* edit = MakeChild<TLocalizerBoldEdit>(parent);
    edit->setObjectName(ToQString("Edit" + champ.Membre));
    edit->SetBoldHandle(courant);
    edit->SetExpression(champ.Membre);
    // A length of 0 sets no limit.
    if (champ.Longueur > 0)
        edit->SetMaxLength(champ.Longueur);
    edit->setToolTip(ToQString(champ.Bulle));
    return edit;
}

// Makes the choices of a role editor. With a Choix path they are read from the current object and
// change with it; without one, all instances of the class the role points to are offered, so
// Membre must then name a role of the table's class.
TModelListHandle& TFormReferenceListe::ListeChoix(const TChampReference& champ) {
    auto liste = std::make_unique<TModelListHandle>();
    liste->SetOrder(champ.OrdreChoix);
    if (!champ.Choix.empty()) {
        liste->SetRoot(&BoldListHandle().CurrentHandle(), champ.Choix);
    } else {
        const TModelMemberInfo* role = membre_.ClasseModele().FindMember(champ.Membre);
        liste->SetClass(reference_, role->Target());
    }
    // The form owns the list, and the combo keeps its address.
    listesChoix_.push_back(std::move(liste));
    return *listesChoix_.back();
}

// Compares names exactly and returns the first match. The pointer goes into construits_, so it is
// good only while no field is added; that happens in the constructor alone.
const TFormReferenceListe::TChampConstruit* TFormReferenceListe::Construit(std::string_view membre) const {
    for (const TChampConstruit& construit : construits_)
        if (construit.Champ->Membre == membre)
            return &construit;
    return nullptr;
}

QWidget* TFormReferenceListe::Editeur(std::string_view membre) const {
    const TChampConstruit* construit = Construit(membre);
    return construit != nullptr ? construit->Editeur : nullptr;
}

QToolButton* TFormReferenceListe::Bouton(std::string_view membre) const {
    const TChampConstruit* construit = Construit(membre);
    return construit != nullptr ? construit->Bouton : nullptr;
}

void TFormReferenceListe::MontreChamp(std::string_view membre, bool visible) {
    const TChampConstruit* construit = Construit(membre);
    if (construit == nullptr)
        return;
    // A check box has no label and many fields have no star, so each part is tested.
    for (QWidget* partie : {construit->Label, construit->Editeur, construit->Etoile})
        if (partie != nullptr)
            partie->setVisible(visible);
    if (construit->Bouton != nullptr)
        construit->Bouton->setVisible(visible && !construit->Champ->BoutonCache);
}

bool TFormReferenceListe::SetModeConsultation(bool consultation) {
    if (!TFormAncetreListeDetail::SetModeConsultation(consultation))
        return false;
    // For a table that is only consulted, the five buttons are switched off after the base call,
    // whatever state it gave them.
    if (membre_.ConsultationSeule)
        for (QPushButton* bouton : {&BitBtnCreer(), &BitBtnModifier(), &BitBtnSupprimer(), &BitBtnValider(),
                                    &BitBtnAnnuler()})
            bouton->setEnabled(false);
    for (const TChampConstruit& construit : construits_) {
        // A LectureSeule field stays read-only during editing too, while its button depends on the
        // mode alone.
        SetControlReadOnly(construit.Editeur, consultation || construit.Champ->LectureSeule);
        if (construit.Bouton != nullptr)
            construit.Bouton->setEnabled(!consultation);
    }
    return true;
}

bool TFormReferenceListe::EstVide(const std::string& membre) const {
    // The cast is there only to reach the non-const accessor; the object is just read. Without a
    // current object, the member counts as empty.
    TModelObject* objet = const_cast<TFormReferenceListe*>(this)->BoldListHandle().CurrentElement();
    return objet == nullptr || Blanc(TexteMembre(*objet, membre));
}

// Stops at the first failure. If the first field is filled, the second has a condition that
// returns false and the third is blank, the third is the one reported. With no current object the
// checks pass when ObligatoireSiCourant is set; otherwise the first field that applies fails.
bool TFormReferenceListe::SaisieValide() {
    if (membre_.ObligatoireSiCourant && BoldListHandle().CurrentElement() == nullptr)
        return true;
    for (const TObligatoire& obligatoire : membre_.Obligatoires) {
        if (obligatoire.Condition != nullptr && !obligatoire.Condition())
            continue;
        if (!EstVide(obligatoire.Membre))
            continue;
        // This is a key into the form texts, not the message itself. The conditional yields a
        // temporary string, which the reference keeps alive to the end of the block.
        const std::string& label = obligatoire.Message.empty() ? std::string("LabelSChampsVideImpossible")
                                                               : obligatoire.Message;
        ZemShowMessage(ToQString(GetTextesFormes().Texte(label)));
        Focalise(Editeur(obligatoire.Membre));
        return false;
    }
    return true;
}

void TFormReferenceListe::Focalise(QWidget* editeur) {
    // isVisibleTo ignores whether the form itself is on screen yet, but refuses an editor hidden
    // within it. A null editor, from a member without one, is accepted and does nothing.
    if (editeur != nullptr && editeur->isVisibleTo(this))
        editeur->setFocus(Qt::OtherFocusReason);
}

void TFormReferenceListe::BitBtnCreerClick() {
    // The base call goes first, so focus is given in the state that creation leaves the form in.
    TFormAncetreListeDetail::BitBtnCreerClick();
    Focalise(PremierChampCreation());
}

void TFormReferenceListe::BitBtnModifierClick() {
    TFormAncetreListeDetail::BitBtnModifierClick();
    Focalise(PremierChampModification());
}

void TFormReferenceListe::BitBtnValiderClick() {
    // When a check fails, the base is not called: nothing is saved and the mode does not change.
    if (SaisieValide())
        TFormAncetreListeDetail::BitBtnValiderClick();
}

}  // namespace karvelon
