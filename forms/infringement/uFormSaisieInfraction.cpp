/*
 * Edits the infringement held by infraction_ and lets the user pick its type through three
 * dependent combo boxes. A change of group refills the sub-groups, then the types, and the type
 * reached fills in a new infringement but not an existing one. A field left after a change writes
 * its value first and then runs its own steps in Quitte. The handle needs its value before
 * Initialise, which keeps the initial statement and the values to restore. Closing runs Termine,
 * which reads the duration and the norm back and undoes a refused change to an existing
 * infringement.
 */
#include "forms/infringement/uFormSaisieInfraction.h"

#include "ui_uFormSaisieInfraction.h"

#include <algorithm>

#include <QtCore/QSignalBlocker>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "forms/infringement/core/uSaisieInfractionRegles.h"
#include "forms/infringement/uFormRechecheInfractionType.h"
#include "forms/infringement/uTypesInfraction.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uRechercheReference.h"
#include "model/results/uInfractionResultats.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace {

const TModelSpace& Reference() { return GetDataModulePersistanceGlobal()->Reference(); }

// Turns a combo index into the element of the list behind it; -1, no selection, gives null.
template <class T>
T* Element(const std::vector<T*>& liste, int index) {
    return index >= 0 && index < static_cast<int>(liste.size()) ? liste[static_cast<std::size_t>(index)] : nullptr;
}

// An element that is missing, or null, gives -1, which a combo box takes as no selection.
template <class T>
int Position(const std::vector<T*>& liste, const T* element) {
    const auto it = std::find(liste.begin(), liste.end(), element);
    return it != liste.end() ? static_cast<int>(it - liste.begin()) : -1;
}

template <class T>
void Remplit(QComboBox& combo, const std::vector<T*>& liste) {
    {
        // Without this the combo would select its first row as soon as it is added and start the
        // cascade while the list is still being filled.
        const QSignalBlocker bloque(combo);
        combo.clear();
        for (const T* element : liste)
            combo.addItem(ToQString(element->GetIntitule()));
        // Back to -1, so that the move to row 0 below counts as a change and is signalled once,
        // even if row 0 was selected before.
        combo.setCurrentIndex(-1);
    }
    combo.setCurrentIndex(liste.empty() ? -1 : 0);
}

template <class T>
void TriParIntitule(std::vector<T*>& liste, bool inverse) {
    // Elements with the same title keep the order they had, in both directions.
    std::stable_sort(liste.begin(), liste.end(), [inverse](const T* a, const T* b) {
        return inverse ? a->GetIntitule() > b->GetIntitule() : a->GetIntitule() < b->GetIntitule();
    });
}

}  // namespace

// What an existing infringement gets back when the form closes otherwise than by "OK".
struct TFormSaisieInfraction::TValeursInitiales {
    // Taken by Initialise before a type is selected. Whatever is read here is put back by
    // Restaure, so a further field of the infringement made editable needs an entry in both.
    explicit TValeursInitiales(const TInfraction& i)
        : Intitule(i.GetIntitule()), Debut(i.GetDebut()), Fin(i.GetFin()), Duree(i.GetDuree()), Norme(i.GetNorme()),
          Objet(i.GetObjet()), NATINF(i.GetNATINF()), Gravite(i.GetGravite()), CodeInf_EU(i.GetCodeInf_EU()),
          Montant(i.GetMontant()), DureeVal(i.GetDureeVal()), NormeVal(i.GetNormeVal()), TypeData(i.GetTypeData()) {}
    void Restaure(TInfraction& i) const {
        i.SetIntitule(Intitule);
        i.SetDebut(Debut);
        i.SetFin(Fin);
        i.SetDuree(Duree);
        i.SetNorme(Norme);
        i.SetObjet(Objet);
        i.SetNATINF(NATINF);
        i.SetGravite(Gravite);
        i.SetCodeInf_EU(CodeInf_EU);
        i.SetMontant(Montant);
        i.SetDureeVal(DureeVal);
        i.SetNormeVal(NormeVal);
        i.SetTypeData(TypeData);
    }

    std::string Intitule;
    TDateTime Debut, Fin;
    std::string Duree, Norme, Objet, NATINF, Gravite, CodeInf_EU;
    std::int32_t Montant;
    TDateTime DureeVal, NormeVal;
    std::int32_t TypeData;
};

// No infringement is bound yet at this point, so the cascade started here fills the lists without
// writing any value.
TFormSaisieInfraction::TFormSaisieInfraction(QWidget* owner)
    : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormSaisieInfraction>()), reference_(Reference()) {
    ui_->setupUi(this);
    const TConfigPays& config = ConfigPays();
    const int edition = GetModeApplication();
    ui_->LabelMontant->setVisible(config.CP_MontantInfractionsBelges);
    ui_->EditMontant->setVisible(config.CP_MontantInfractionsBelges);
    resize(config.CP_MontantInfractionsBelges ? 622 : 560, sizeHint().height());
    ui_->CheckBoxEntreprise->setVisible(config.CP_ConducteurEntreprise);
    ui_->LabelGravite->setVisible(edition == 0);
    ui_->EditGravite->setVisible(edition == 0);
    if (edition == 1)
        for (QComboBox* combo : {ui_->ComboBoxGroupe, ui_->ComboBoxSousGroupe, ui_->ComboBoxType})
            combo->setItemDelegate(MakeChild<TComboItemDelegate>(combo));
    // A date field and a time field share one member of the infringement, such as debutLocal; each
    // is limited to its own part of it.
    for (TBoldMaskEditDateTime* date : {ui_->EditDateDebut, ui_->EditDateFin}) {
        date->SetSaisieDate(true);
        date->SetSaisieHeure(false);
    }
    for (TBoldMaskEditDateTime* heure : {ui_->EditHeureDebut, ui_->EditHeureFin}) {
        heure->SetSaisieDate(false);
        heure->SetSaisieHeure(true);
    }
    for (TBoldMaskEditDateTime* edit : {ui_->EditDateDebut, ui_->EditHeureDebut, ui_->EditDateFin, ui_->EditHeureFin})
        edit->SetNoMask(edition == 1);
    ui_->SpeedDateDebut->SetEditControl(ui_->EditDateDebut);
    ui_->SpeedDateFin->SetEditControl(ui_->EditDateFin);
    // Stays hidden unless Initialise is asked for the driver choice.
    ui_->PanelChoixConducteur->hide();
    // The statement takes the height the form gains.
    int ligne = 0, colonne = 0, lignes = 0, colonnes = 0;
    // The row is looked up from the widget, so moving the statement within the layout needs no
    // change here.
    ui_->LayoutChamps->getItemPosition(ui_->LayoutChamps->indexOf(ui_->MemoConstat), &ligne, &colonne, &lignes, &colonnes);
    ui_->LayoutChamps->setRowStretch(ligne, 1);
    LieChamps();
    connect(ui_->ComboBoxGroupe, &QComboBox::currentIndexChanged, this, [this] { GroupeChange(); });
    connect(ui_->ComboBoxSousGroupe, &QComboBox::currentIndexChanged, this, [this] { SousGroupeChange(); });
    connect(ui_->ComboBoxType, &QComboBox::currentIndexChanged, this, [this] { TypeChange(); });
    // Comes after the three connections: selecting the first group has to reach GroupeChange,
    // which fills the sub-groups and through them the types. Filled earlier, those two lists would
    // stay empty.
    RemplitGroupes();
    connect(ui_->BitBtnRechercher, &QPushButton::clicked, this, [this] { RechercheParNatinf(); });
    connect(ui_->CheckBoxEntreprise, &QCheckBox::toggled, this, [this] { ChoixEntrepriseChange(); });
    connect(ui_->BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
    connect(ui_->BitBtnAnnuler, &QPushButton::clicked, this, [this] { BitBtnAnnulerClick(); });
    // The buttons leave the focus where it is: "OK" writes the field being edited itself.
    for (QPushButton* bouton : {ui_->BitBtnOk, ui_->BitBtnAnnuler})
        bouton->setFocusPolicy(Qt::NoFocus);
}

// Freed without closing: the closing step still runs.
TFormSaisieInfraction::~TFormSaisieInfraction() {
    // Skipped when the data module is already gone, or when closing has run the step before.
    if (!termine_ && GetDataModulePersistanceGlobal() != nullptr)
        Termine();
}

void TFormSaisieInfraction::LieChamps() {
    // One field shows either code: the NATINF when the setting is on, else the European code.
    const bool codeNational = ConfigPays().CP_PaysSet;
    using TLien = std::pair<TLocalizerBoldCustomEdit*, const char*>;
    for (auto [edit, membre] : {TLien{ui_->EditDateDebut, "debutLocal"}, TLien{ui_->EditHeureDebut, "debutLocal"},
                                TLien{ui_->EditDateFin, "finLocal"}, TLien{ui_->EditHeureFin, "finLocal"},
                                TLien{ui_->EditDuree, "duree"}, TLien{ui_->EditNorme, "norme"},
                                TLien{ui_->EditIntitule, "intitule"}, TLien{ui_->EditGravite, "gravite"},
                                TLien{ui_->EditCode, codeNational ? "nATINF" : "codeInf_EU"},
                                TLien{ui_->EditMontant, "montant"}}) {
        edit->SetBoldHandle(&infraction_);
        edit->SetExpression(membre);
        // The filter sees the field lose the focus and sees Return, which is how Quitte and "OK"
        // are reached from a field.
        edit->installEventFilter(this);
    }
    ui_->EditGravite->SetReadOnly(true);
    ui_->EditCode->SetReadOnly(true);
    // The statement gets no event filter, so Return typed there is not turned into "OK" by
    // eventFilter.
    ui_->MemoConstat->SetBoldHandle(&infraction_);
    ui_->MemoConstat->SetExpression("objet");
    ui_->EditRecherche->installEventFilter(this);
    for (QComboBox* combo : {ui_->ComboBoxGroupe, ui_->ComboBoxSousGroupe, ui_->ComboBoxType})
        combo->installEventFilter(this);
}

// Null when the handle is empty or holds something other than an infringement, hence the test in
// each step that uses it.
TInfraction* TFormSaisieInfraction::Infraction() const { return dynamic_cast<TInfraction*>(infraction_.Value()); }

// ---- the cascade ----

void TFormSaisieInfraction::RemplitGroupes() {
    groupes_ = reference_.AllInstances<TInfractionGroupe>();
    TriParIntitule(groupes_, ConfigPays().CP_FicheSaisieInfractionReglementationTriInverseAlpha);
    Remplit(*ui_->ComboBoxGroupe, groupes_);
}

void TFormSaisieInfraction::GroupeChange() {
    // Emptied first, so that without a current group no sub-group of the former one remains.
    sousGroupes_.clear();
    if (const TInfractionGroupe* groupe = GroupeCourant())
        sousGroupes_ = groupe->GetrInfractionSousGroupe().ToVector();
    TriParIntitule(sousGroupes_, false);
    Remplit(*ui_->ComboBoxSousGroupe, sousGroupes_);
}

void TFormSaisieInfraction::SousGroupeChange() {
    types_.clear();
    if (const TInfractionSousGroupe* sousGroupe = SousGroupeCourant())
        types_ = sousGroupe->GetrInfractionType().ToVector();
    // The NATINF is compared as text, not as a number: "100" comes before "99".
    std::stable_sort(types_.begin(), types_.end(),
                     [](const TInfractionType* a, const TInfractionType* b) { return a->GetNATINF() < b->GetNATINF(); });
    RemplitComboTypes(*ui_->ComboBoxType, types_);
}

void TFormSaisieInfraction::TypeChange() {
    const TInfractionType* type = TypeCourant();
    ui_->MemoLibelle->setPlainText(type != nullptr ? ToQString(type->GetLibelle()) : QString());
    // Reached for changes made by the user and by the code alike; MajDepuisType itself decides
    // whether anything is written.
    MajDepuisType();
}

TInfractionGroupe* TFormSaisieInfraction::GroupeCourant() const { return Element(groupes_, ui_->ComboBoxGroupe->currentIndex()); }

TInfractionSousGroupe* TFormSaisieInfraction::SousGroupeCourant() const {
    return Element(sousGroupes_, ui_->ComboBoxSousGroupe->currentIndex());
}

TInfractionType* TFormSaisieInfraction::TypeCourant() const { return Element(types_, ui_->ComboBoxType->currentIndex()); }

void TFormSaisieInfraction::SelectionneType(const TInfractionType& type) {
    const TInfractionSousGroupe* sousGroupe = type.GetrInfractionSousGroupe();
    const TInfractionGroupe* groupe = sousGroupe != nullptr ? sousGroupe->GetrInfractionGroupe() : nullptr;
    // The order of these three lines matters. Each change of index refills the next list through
    // its signal before the following line searches it; searched earlier, the sub-group or the
    // type would be looked for in the former lists and come out as -1.
    ui_->ComboBoxGroupe->setCurrentIndex(Position(groupes_, groupe));
    // On the way, a new infringement may take the values of the first type listed here; the type
    // selected on the next line replaces them.
    ui_->ComboBoxSousGroupe->setCurrentIndex(Position(sousGroupes_, sousGroupe));
    ui_->ComboBoxType->setCurrentIndex(Position(types_, &type));
}

// ---- the steps ----

void TFormSaisieInfraction::Initialise(bool existante, TModelListHandle* conducteurs, int groupe, bool avecChoixConducteur) {
    // Set before any type is selected, because MajDepuisType relies on it to leave an existing
    // infringement alone.
    existante_ = existante;
    TInfraction* infraction = Infraction();
    // Kept before the selection below, which can rewrite the statement of a new infringement.
    constatInitial_ = infraction != nullptr ? infraction->GetObjet() : std::string();
    initiales_ = existante && infraction != nullptr ? std::make_unique<TValeursInitiales>(*infraction) : nullptr;
    const std::string natinf = infraction != nullptr ? infraction->GetNATINF() : std::string();
    // The NATINF is looked up unless it is empty and a group is given. An empty NATINF with group
    // 9999 goes straight to the group, and so does a NATINF without a known type.
    const TInfractionType* type = groupe == -1 || !natinf.empty() ? FindInfractionTypeByNatinf(reference_, natinf) : nullptr;
    if (type != nullptr) {
        SelectionneType(*type);
    } else if (groupe != -1) {
        const auto it = std::find_if(groupes_.begin(), groupes_.end(), [groupe](const TInfractionGroupe* g) { return g->GetCode() == groupe; });
        // An unknown group code leaves the selection made by the constructor.
        if (it != groupes_.end())
            ui_->ComboBoxGroupe->setCurrentIndex(static_cast<int>(it - groupes_.begin()));
    }
    ui_->PanelChoixConducteur->setVisible(avecChoixConducteur);
    // Null without the driver choice, which makes ChoixEntrepriseChange do nothing and
    // ConducteurChoisi return null.
    conducteurs_ = avecChoixConducteur ? conducteurs : nullptr;
    if (conducteurs_ != nullptr) {
        conducteurs_->SetOrder(OrderByText<TConducteur>([](const TConducteur& c) { return c.GetNom(); }));
        ui_->ComboBoxConducteur->SetBoldListHandle(conducteurs_);
        // The filter is set by the direct call below. The signal alone would not do, since a box
        // that already has the wanted state emits nothing.
        const QSignalBlocker bloque(ui_->CheckBoxEntreprise);
        ui_->CheckBoxEntreprise->setChecked(ConfigPays().CP_ConducteurEntreprise);
        ChoixEntrepriseChange();
    }
}

void TFormSaisieInfraction::MajDepuisType() {
    TInfraction* infraction = Infraction();
    const TInfractionType* type = TypeCourant();
    // An existing infringement keeps its values here even when another type is picked.
    if (existante_ || infraction == nullptr || type == nullptr)
        return;
    if (GetModeApplication() != 1) {
        const TInfractionGravite* gravite = type->GetrInfractionGravite();
        infraction->SetGravite(gravite != nullptr ? gravite->GetIntitule() : std::string());
        // Goes with the gravity: a type without one also empties the European code.
        infraction->SetCodeInf_EU(gravite != nullptr ? type->GetCodeEuropeen() : std::string());
    }
    infraction->SetNATINF(type->GetNATINF());
    const TInfractionListe* liste = type->GetrInfractionListe().Count() > 0 ? type->GetrInfractionListe().First() : nullptr;
    // A type without a listed norm, or with a norm of 0, empties the field instead of showing a
    // zero duration.
    infraction->SetNorme(liste != nullptr && liste->GetNorme() != 0 ? DureeToStr(1, ":", liste->GetNorme()) : std::string());
    infraction->SetIntitule(type->GetNomReduit());
    // Comes after SetNATINF, because the amount is looked up by the NATINF of the infringement.
    if (ConfigPays().CP_MontantInfractionsBelges)
        CalculeMontant();
    // Last, because the statement is formatted from the infringement and has to see the values
    // just set.
    MajConstat();
}

void TFormSaisieInfraction::MajConstat() {
    TInfraction* infraction = Infraction();
    // Quitte also comes here for an existing infringement, so changing its dates, duration or norm
    // rebuilds its statement from the current type.
    const TInfractionType* type = TypeCourant();
    if (infraction == nullptr || type == nullptr)
        return;
    const TInfractionGroupe* groupe = GroupeCourant();
    const bool evenements = groupe != nullptr && groupe->GetCode() == kGroupeEvenements;
    // Built from the statement kept by Initialise, not from the current one, so repeated calls do
    // not append the initial text again and again.
    infraction->SetObjet(JoinConstat(FormatInfraction(type->GetConstat(), *infraction), constatInitial_, evenements));
}

void TFormSaisieInfraction::CalculeMontant() {
    if (TInfraction* infraction = Infraction())
        infraction->SetMontant(MontantInfraction(*infraction, ConfigPays().CodeProfilPays));
}

void TFormSaisieInfraction::ControlePeriode(bool recalcule) {
    TInfraction* infraction = Infraction();
    if (infraction == nullptr)
        return;
    // An end equal to the start is valid; the recomputed duration is then empty.
    const bool valide = infraction->GetFinLocal() >= infraction->GetDebutLocal();
    // With the end before the start the duration keeps its last text, so no negative period is
    // written.
    if (valide && recalcule)
        infraction->SetDuree(TexteDureePeriode(infraction->GetDebutLocal(), infraction->GetFinLocal()));
    if (!valide)
        ZemShowMessage(ToQString(GetTextesFormes().Texte("LabelSDateDebutInferieureDateFin")));
    // Also unlocks the button once a later entry has put the period right.
    ui_->BitBtnOk->setEnabled(valide);
}

void TFormSaisieInfraction::RechercheParNatinf() {
    const QString texte = ui_->EditRecherche->text();
    const QString cle = texte.toUpper();
    // An exact match on the NATINF, letter case aside, wins over the keyword search, and the first
    // match ends the search.
    for (const TInfractionType* type : reference_.AllInstances<TInfractionType>())
        if (ToQString(type->GetNATINF()).toUpper() == cle) {
            SelectionneType(*type);
            return;
        }
    TFormRechecheInfractionType recherche(this, reference_);
    recherche.SetMotCle(ToStdString(texte));
    MontreModal(recherche);
    if (!recherche.Accepte())
        return;
    ui_->EditRecherche->setText(ToQString(recherche.Resultat()));
    // This second pass ends in the loop above, since the chosen NATINF comes from a type of the
    // same reference data.
    RechercheParNatinf();
}

// The fields' own steps, once the field has written its value.
void TFormSaisieInfraction::Quitte(QObject* champ) {
    // Leaving the end time rewrites the duration, while the start fields and the end date only
    // check the order. A duration typed by hand therefore survives a corrected start.
    if (champ == ui_->EditHeureFin || champ == ui_->EditCode || champ == ui_->EditMontant)
        ControlePeriode(true);
    else if (champ == ui_->EditDateDebut || champ == ui_->EditHeureDebut || champ == ui_->EditDateFin)
        ControlePeriode(false);
    if (champ == ui_->EditDuree && ConfigPays().CP_MontantInfractionsBelges)
        CalculeMontant();
    // Comes after ControlePeriode, so that the statement takes up the recomputed duration.
    if (champ == ui_->EditDuree || champ == ui_->EditNorme || champ == ui_->EditDateDebut || champ == ui_->EditHeureDebut ||
        champ == ui_->EditDateFin || champ == ui_->EditHeureFin)
        MajConstat();
}

void TFormSaisieInfraction::ChoixEntrepriseChange() {
    if (conducteurs_ == nullptr)
        return;
    const bool entreprise = ui_->CheckBoxEntreprise->isChecked();
    ui_->ComboBoxConducteur->setEnabled(!entreprise);
    // The flag is copied into the filter, which stays on the caller's handle after this call has
    // returned. With the box ticked only company entries remain, and the combo is locked.
    conducteurs_->SetFilter(FilterBy<TConducteur>([entreprise](const TConducteur& c) { return c.GetisEntreprise() == entreprise; }));
}

TConducteur* TFormSaisieInfraction::ConducteurChoisi() const {
    return conducteurs_ != nullptr ? dynamic_cast<TConducteur*>(conducteurs_->CurrentElement()) : nullptr;
}

// ---- closing ----

void TFormSaisieInfraction::BitBtnOkClick() {
    // Return reaches this method without the button, so the lock set by ControlePeriode is tested
    // here as well.
    if (!ui_->BitBtnOk->isEnabled())
        return;
    // The field being edited still has the focus and may hold an unwritten value, which Termine
    // needs when it reads the duration and the norm.
    EcritSaisies();
    // Set before close, because closeEvent runs Termine, which restores an existing infringement
    // unless this is true.
    accepte_ = true;
    close();
}

void TFormSaisieInfraction::BitBtnAnnulerClick() {
    accepte_ = false;
    close();
}

// Durée and Norme read back, whatever the result; an existing infringement not accepted gets its
// values back.
void TFormSaisieInfraction::Termine() {
    // Marked at once, so that neither a second close nor the destructor runs the step again.
    termine_ = true;
    TInfraction* infraction = Infraction();
    if (infraction == nullptr)
        return;
    // A duration of "4:30" with a norm of "3" gives 0.1875, 3 and the kind -1.
    const TValeursSaisies valeurs = LitValeursSaisies(infraction->GetDuree(), infraction->GetNorme());
    infraction->SetDureeVal(valeurs.DureeVal);
    infraction->SetNormeVal(valeurs.NormeVal);
    infraction->SetTypeData(valeurs.TypeData);
    // Comes last, because the restored values include the two numbers and the kind written just
    // above.
    if (!accepte_ && initiales_)
        initiales_->Restaure(*infraction);
}

void TFormSaisieInfraction::closeEvent(QCloseEvent* event) {
    // Reached by the buttons and by the window's own close command, so both end with the same
    // step.
    if (!termine_)
        Termine();
    TFormAncetre::closeEvent(event);
}

void TFormSaisieInfraction::showEvent(QShowEvent* event) {
    TFormAncetre::showEvent(event);
    // The constructor may already have selected the right type while no infringement was bound.
    // Selecting it again in Initialise then emits no change, and this call is what fills in the
    // new infringement.
    MajDepuisType();
}

void TFormSaisieInfraction::keyPressEvent(QKeyEvent* event) {
    // Only keys that the focused widget has not used arrive here; Return in the fields and combo
    // boxes is taken earlier by eventFilter.
    if (event->key() == Qt::Key_Escape) {
        BitBtnAnnulerClick();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        BitBtnOkClick();
        return;
    }
    TFormAncetre::keyPressEvent(event);
}

bool TFormSaisieInfraction::eventFilter(QObject* objet, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (objet == ui_->EditRecherche)
                RechercheParNatinf();
            else
                BitBtnOkClick();
            // The key stops here. Passed on from the search field, it could reach keyPressEvent
            // and accept the form right after the search.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // A popup menu or a switch to another window takes the focus only for a while, so the
        // value stays pending and no check interrupts the entry.
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(event)->reason();
        auto* edit = qobject_cast<TLocalizerBoldCustomEdit*>(objet);
        // A field left after a change runs its steps, once its value is written.
        if (edit != nullptr && raison != Qt::PopupFocusReason && raison != Qt::ActiveWindowFocusReason &&
            edit->HasPendingValue() && edit->EcritSaisieEnCours())
            Quitte(objet);
    }
    // The loss of focus is still passed on, so the field handles it in its own way too.
    return TFormAncetre::eventFilter(objet, event);
}

}  // namespace karvelon
