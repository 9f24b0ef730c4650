/*
 * Lets the user choose who controls and where, and allows validation once the session is complete.
 * UpdateControleurs first fits the session's slots to the workstation's force, LieSession then
 * binds the fields, and showing the form runs FormActivate, which restores the position and
 * applies the stored place. Edits reach the model through three handles: the session, the chosen
 * slot and the workstation. A place click goes through RadioButtonClick and ChoixLieu to
 * AppliqueLieu, which stores it and notes whether the place page must still be visited.
 * PeutValider reads the session and that note and shows the reason for refusal.
 */
#include "forms/session/uFormSession.h"

#include "ui_uFormSession.h"

#include <tuple>

#include <QtGui/QCloseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QRadioButton>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "forms/session/uSessionRegles.h"
#include "model/persistence/uDataModulePersistance.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace {

// Pixels per slot in the controllers' group, whose height is the number of slots times this.
constexpr int kHauteurPlace = 24;
const QColor kGris(Qt::lightGray);

// Needs the persistence module to be started, as the pointer is followed unchecked; the registry's
// factory makes no form without it.
TModelSpace& Reference() { return GetDataModulePersistanceGlobal()->Reference(); }

// Resets the flag when the scope ends, also by an exception.
struct TGarde {
    // A reference to a member of the form: the guard never sets it, it only clears it on the way
    // out.
    bool& drapeau;
    ~TGarde() { drapeau = false; }
};

}  // namespace

void EnregistreFormesSession() {
    EnregistreForme("TFormSession", [](QWidget* owner) -> TFormAncetre* {
        // The constructor reads Reference() at once, so without a module the factory answers
        // nullptr and the caller has to expect that.
        if (GetDataModulePersistanceGlobal() == nullptr)
            return nullptr;
        return new TFormSession(owner);
    });
}

// Binds each field to a handle that is still empty; the values appear when LieSession and LiePlace
// fill the handles. The lists are set up before RemplitControleurs, which reads one of them.
TFormSession::TFormSession(QWidget* owner)
    : TFormAncetreDetail(owner),
      ui_(std::make_unique<Ui::TFormSession>()),
      suiviPlace_([this] {
          AfficheControleurs();
          AfficheControleurChoisi();
      }) {
    ui_->setupUi(&Contenu());
    // setupUi put the title on the inner content widget, so it is copied to the window itself.
    setWindowTitle(Contenu().windowTitle());
    BitBtn1().setToolTip(QString::fromUtf8("Validez pour ouvrir la session"));
    BitBtn2().setToolTip(QString::fromUtf8("Annuler pour fermer l'application"));

    // Each list covers all objects of its class and is sorted by text. The order matters beyond
    // display: ControleurChoisi turns an entry's number into a position in this list, and
    // FormActivate takes the first area as default.
    controleurs_.SetClass(Reference(), TControleur::StaticClassInfo());
    controleurs_.SetOrder(OrderByText<TControleur>([](const TControleur& c) { return c.GetNom(); }));
    typesFET_.SetClass(Reference(), TFETType::StaticClassInfo());
    typesFET_.SetOrder(OrderByText<TFETType>([](const TFETType& t) { return t.GetIntitule(); }));
    aires_.SetClass(Reference(), TLieuAire::StaticClassInfo());
    aires_.SetOrder(OrderByText<TLieuAire>([](const TLieuAire& a) { return a.GetIntitule(); }));
    departements_.SetClass(Reference(), TLieuDepartement::StaticClassInfo());
    departements_.SetOrder(OrderByText<TLieuDepartement>([](const TLieuDepartement& d) { return d.GetCode(); }));
    // Rooted in the session instead of a class: only the communes of the session's chosen
    // department are offered.
    communes_.SetRoot(&session_, "rLieuDepartement.rLieuCommune");
    communes_.SetOrder(OrderByText<TLieuCommune>([](const TLieuCommune& c) { return c.GetCommune(); }));
    voies_.SetClass(Reference(), TLieuVoie::StaticClassInfo());
    voies_.SetOrder(OrderByText<TLieuVoie>([](const TLieuVoie& v) { return v.GetIntitule(); }));

    // The chosen slot's controller and the workstation's unit, grey and read-only. Where the
    // profile asks controllers for their card number, that number is the identification a control
    // records (and the list's "Matricule" stays optional); elsewhere the matricule is.
    using TLien = std::pair<TLocalizerBoldEdit*, const char*>;
    // Chosen once for the life of the form; a change of the profile shows only in a form made
    // afterwards.
    const char* identification =
        ConfigPays().CP_AfficherNumeroCarteControleur ? "rControleur.CarteNumero" : "rControleur.Identification";
    for (auto [edit, chemin] : {TLien{ui_->BoldEditControleurCivilite, "rControleur.Civilite"},
                                TLien{ui_->BoldEditControleurPrenom, "rControleur.Prenom"},
                                TLien{ui_->BoldEditControleurNom, "rControleur.Nom"},
                                TLien{ui_->BoldEditControleurGrade, "rControleur.rControleurGrade.Intitule"},
                                TLien{ui_->BoldEditControleurIdentification, identification}}) {
        // All five fields hang on the slot's handle, so LiePlace switches them together by
        // changing a single value.
        edit->SetBoldHandle(&placeHandle_);
        edit->SetExpression(chemin);
    }
    ui_->BoldEditPosteFDCNom->SetBoldHandle(&poste_);
    ui_->BoldEditPosteFDCNom->SetExpression("FDCNom");
    for (TLocalizerBoldEdit* edit : {ui_->BoldEditControleurCivilite, ui_->BoldEditControleurPrenom, ui_->BoldEditControleurNom,
                                     ui_->BoldEditControleurGrade, ui_->BoldEditControleurIdentification, ui_->BoldEditPosteFDCNom}) {
        edit->SetReadOnly(true);
        edit->SetColor(kGris);
    }
    // The area's fields, grey but editable.
    for (auto [edit, chemin] : {TLien{ui_->BoldEditLieuAireCode, "rLieuAire.Code"},
                                TLien{ui_->BoldEditLieuAireLieuType, "rLieuAire.LieuType"},
                                TLien{ui_->BoldEditLieuAireIntitule, "rLieuAire.Intitule"},
                                TLien{ui_->BoldEditLieuAireDepartement, "rLieuAire.rLieuDepartement"},
                                TLien{ui_->BoldEditLieuAireCommune, "rLieuAire.rLieuCommune"},
                                TLien{ui_->BoldEditLieuAireVoie, "rLieuAire.Voie"},
                                TLien{ui_->BoldEditLieuAireVoieType, "rLieuAire.VoieType"},
                                TLien{ui_->BoldEditLieuAireDescription, "rLieuAire.Description"},
                                TLien{ui_->BoldEditControleurFETNom, "FETNom"}}) {
        edit->SetBoldHandle(&session_);
        edit->SetExpression(chemin);
    }
    for (TLocalizerBoldEdit* edit : ui_->PanelAire->findChildren<TLocalizerBoldEdit*>())
        edit->SetColor(kGris);
    ui_->BoldMemoLieuDescription->SetBoldHandle(&session_);
    ui_->BoldMemoLieuDescription->SetExpression("LieuDescription");

    const bool edition1 = GetModeApplication() == 1;
    using TCombo = std::tuple<TzemBoldComboBox*, TModelListHandle*, const char*>;
    for (auto [combo, liste, membre] : {TCombo{ui_->BoldComboBoxControleurrFETType, &typesFET_, "rFETType"},
                                        TCombo{ui_->BoldComboBoxLieuAire, &aires_, "rLieuAire"},
                                        TCombo{ui_->BoldComboBoxLieuDepartement, &departements_, "rLieuDepartement"},
                                        TCombo{ui_->BoldComboBoxLieuCommune, &communes_, "rLieuCommune"},
                                        TCombo{ui_->BoldComboBoxLieuVoie, &voies_, "rLieuVoie"}}) {
        combo->SetBoldListHandle(liste);
        combo->SetBoldHandle(&session_);
        combo->SetExpression(membre);
        if (edition1)
            combo->setItemDelegate(MakeChild<TComboItemDelegate>(combo));
        HookComboBox(*combo);
    }
    if (edition1)
        ui_->BoldComboBoxControleurListe->setItemDelegate(MakeChild<TComboItemDelegate>(ui_->BoldComboBoxControleurListe));
    // The handler already present is captured before it is replaced, and runs first. The road type
    // is then read after the combo has done its own work; dropping the call would lose that work.
    ui_->BoldComboBoxLieuAire->OnSelectChanged = [this, defaut = ui_->BoldComboBoxLieuAire->OnSelectChanged](
                                                     TzemBoldComboBox& combo) {
        defaut(combo);
        BoldComboBoxLieuAireChange();
    };
    ui_->SpeedButtonFET->hide();

    connect(ui_->zemPageControl, &QTabWidget::currentChanged, this, [this] { zemPageControlChange(); });
    // activated is emitted for the user's choices only. The setCurrentIndex calls that refresh
    // this list therefore never write a controller back into the slot.
    connect(ui_->BoldComboBoxControleurListe, &QComboBox::activated, this, [this](int index) { ControleurChoisi(index); });
    connect(ui_->SpeedButtonControleur, &QToolButton::clicked, this, [this] { SpeedButtonControleurClick(); });
    connect(ui_->SpeedButtonFET, &QToolButton::clicked, this, [this] { SpeedButtonFETClick(); });
    connect(ui_->SpeedButtonLieuAire, &QToolButton::clicked, this, [this] { SpeedButtonLieuAireClick(); });
    connect(ui_->SpeedButtonLieuCommune, &QToolButton::clicked, this, [this] { SpeedButtonLieuCommuneClick(); });
    connect(ui_->SpeedButtonLieuVoie, &QToolButton::clicked, this, [this] { SpeedButtonLieuVoieClick(); });
    // clicked is not emitted by setChecked, so AppliqueLieu can tick both buttons of a place
    // without starting a new choice. The number is captured by value because the loop variable is
    // gone when the click comes.
    for (int numero = 1; numero <= 8; ++numero)
        connect(RadioButton(numero), &QRadioButton::clicked, this, [this, numero] { RadioButtonClick(numero); });

    // Creation.
    const TConfigPays& cp = ConfigPays();
    // The first button of each group of four: 1 on the place page, 5 on the controller page. The
    // two-place setting hides offsets 1 and 3, so 2, 4, 6 and 8; the road ban hides offsets 2 and
    // 3, so 3, 4, 7 and 8.
    for (int premier : {1, 5}) {
        if (cp.CP_TypeLieu_0_2)
            for (int i : {1, 3}) {
                RadioButton(premier + i)->setEnabled(false);
                RadioButton(premier + i)->hide();
            }
        if (cp.CP_InterdireControleSurRoute)
            for (int i : {2, 3}) {
                RadioButton(premier + i)->setEnabled(false);
                RadioButton(premier + i)->hide();
            }
    }
    ui_->zemPageControl->setCurrentWidget(ui_->TabSheetDetail);
    // Disabled until LiePlace binds a slot, since a controller chosen before that would have
    // nowhere to go.
    ui_->BoldComboBoxControleurListe->setEnabled(false);
    ui_->SpeedButtonControleur->setEnabled(false);
    poste_.SetValue(&GetPoste());
    RemplitControleurs();
    ui_->PanelAire->hide();
    ui_->PanelAutre->hide();
    ui_->RadioGroupMC->hide();
}

// Defined here, where the generated header makes Ui::TFormSession complete, as a unique_ptr needs
// for deleting it.
TFormSession::~TFormSession() = default;

// Buttons 1 to 4 are on the place page and 5 to 8 on the controller page; n and n + 4 stand for
// the same place. Any other number gives nullptr.
QRadioButton* TFormSession::RadioButton(int numero) const {
    QRadioButton* boutons[] = {ui_->RadioButton1, ui_->RadioButton2, ui_->RadioButton3, ui_->RadioButton4,
                               ui_->RadioButton5, ui_->RadioButton6, ui_->RadioButton7, ui_->RadioButton8};
    return numero >= 1 && numero <= 8 ? boutons[numero - 1] : nullptr;
}

// nullptr as long as no session is bound, which every caller checks.
TSession* TFormSession::Session() const { return dynamic_cast<TSession*>(session_.Value()); }

void TFormSession::CacheForcesEnTenue() {
    for (QWidget* controle : std::initializer_list<QWidget*>{ui_->LabelForcesEnTenue, ui_->LabelFETType,
                                                            ui_->BoldComboBoxControleurrFETType, ui_->LabelFETNom,
                                                            ui_->BoldEditControleurFETNom, ui_->SpeedButtonFET})
        controle->hide();
}

// Fills the fields bound in the constructor and the root of the communes' list. Call it before
// showing the form, as FormActivate leaves the place alone without a session.
void TFormSession::LieSession(TSession& session) { session_.SetValue(&session); }

// Works on the global session and not on the bound one, so it may run before LieSession. It
// changes the model: the force's controller count and the session's slots.
void TFormSession::UpdateControleurs() {
    // The value for a workstation without a force; a force overwrites it below.
    GestionGlobal().SetNbControleurs(1);
    if (TFDCType* type = ForcePoste(GetPoste(), Reference())) {
        type->SetNbControleur(NbControleursForce(*type));
        GestionGlobal().SetNbControleurs(type->GetNbControleur());
    }
    TSession& session = GetSession();
    TSelectControleurList& places = session.GetrSelectControleur();
    // Slots are only added: from 0 up to 3 for a force that asks for three, while a session that
    // already has enough keeps its slots and their controllers.
    while (places.Count() < GestionGlobal().GetNbControleurs()) {
        TSelectControleur& place = places.AddNew();
        // True only for the first slot of a list that was empty. The session's single controller
        // moves there, and existing slots are never overwritten by it.
        if (places.Count() == 1)
            place.SetrControleur(session.GetrControleur());
    }
    // With one slot the button group is hidden and cannot pick it, so it is bound here; with
    // several, the user's click does it.
    if (GestionGlobal().GetNbControleurs() == 1)
        LiePlace(0);
    AfficheControleurs();
}

// Makes one slot the target of the controller fields and the list. An index outside the slots
// changes nothing.
void TFormSession::LiePlace(int index) {
    const TSelectControleurList& places = GetSession().GetrSelectControleur();
    if (index < 0 || index >= places.Count())
        return;
    placeChoisie_ = index;
    placeHandle_.SetValue(places[index]);
    // Watching the slot's controller makes the callback given in the constructor redraw the group
    // and the list whenever that controller changes.
    suiviPlace_.SetHandle(&placeHandle_);
    suiviPlace_.SetExpression("rControleur");
    ui_->BoldComboBoxControleurListe->setEnabled(true);
    ui_->SpeedButtonControleur->setEnabled(true);
    // The list still shows the previous slot's controller at this point and has to be set to the
    // new one.
    AfficheControleurChoisi();
}

void TFormSession::AfficheControleurs() {
    const int n = GestionGlobal().GetNbControleurs();
    const TSelectControleurList& places = GetSession().GetrSelectControleur();
    ui_->RadioGroupMC->setVisible(n > 1);
    if (n <= 1)
        return;
    ui_->RadioGroupMC->setFixedHeight(n * kHauteurPlace);
    // Buttons are rebuilt only when their number changes. This method also runs after each change
    // of a controller, where new texts on the existing buttons are enough.
    if (static_cast<int>(itemsMC_.size()) != n) {
        for (QRadioButton* item : itemsMC_)
            delete item;
        itemsMC_.clear();
        for (int i = 0; i < n; ++i) {
            auto* item = MakeChild<QRadioButton>(ui_->RadioGroupMC);
            ui_->RadioGroupMC->layout()->addWidget(item);
            // The captured i is the slot's index, so buttons and slots must keep the same order.
            connect(item, &QRadioButton::clicked, this, [this, i] { RadioGroupMCClick(i); });
            itemsMC_.push_back(item);
        }
    }
    for (int i = 0; i < n; ++i) {
        // A button without a slot behind it is labelled like an empty slot, which keeps places[i]
        // within range.
        const TControleur* controleur = i < places.Count() ? places[i]->GetrControleur() : nullptr;
        itemsMC_[i]->setText(ToQString(controleur != nullptr ? controleur->AsString()
                                                             : GetTextesFormes().GetSAucunControleurSel()));
        itemsMC_[i]->setChecked(i == placeChoisie_);
    }
}

void TFormSession::RadioGroupMCClick(int index) { LiePlace(index); }

// Entry 0 means no controller, and the controller at list position i is entry i + 1. Clearing
// loses the current entry, so it is restored at the end from the slot.
void TFormSession::RemplitControleurs() {
    QComboBox& combo = *ui_->BoldComboBoxControleurListe;
    combo.clear();
    combo.addItem(ToQString(GetTextesFormes().GetSAucun()));
    for (int i = 0; i < controleurs_.Count(); ++i)
        combo.addItem(ToQString(controleurs_.DisplayText(i)));
    AfficheControleurChoisi();
}

void TFormSession::AfficheControleurChoisi() {
    const auto* place = dynamic_cast<const TSelectControleur*>(placeHandle_.Value());
    const TControleur* controleur = place != nullptr ? place->GetrControleur() : nullptr;
    // Without a slot nothing is selected (-1). Otherwise the position moves up by one for the
    // "none" entry: position 0 shows as entry 1, and a position of -1 lands on entry 0.
    ui_->BoldComboBoxControleurListe->setCurrentIndex(place == nullptr ? -1 : controleurs_.IndexOf(controleur) + 1);
}

void TFormSession::ControleurChoisi(int index) {
    auto* place = dynamic_cast<TSelectControleur*>(placeHandle_.Value());
    if (place == nullptr)
        return;
    // The reverse shift: entry 2 is position 1, and entry 0 empties the slot. No redraw is needed
    // here, as the change reaches the callback that watches the slot.
    place->SetrControleur(index >= 1 ? dynamic_cast<TControleur*>(controleurs_.At(index - 1)) : nullptr);
}

void TFormSession::RadioButtonClick(int numero) {
    if (numero <= 4)
        indexLieu_ = numero - 1;
    else
        indexDetail_ = numero - 5;
    // Both groups fold onto one place index: 3 and 7 give 2, the area; 1 and 5 give 0, the office.
    ChoixLieu((numero - 1) % 4);
}

void TFormSession::ChoixLieu(int index) {
    // Clears the warning flag when this click is done, so the next click on such a place warns
    // again.
    TGarde garde{avertissement_};
    const TPoste& poste = GetPoste();
    // Warns only for the office and the company (0 and 1), only under setting 1, and not for a
    // company force. The message has just an OK button and the choice is applied afterwards in any
    // case.
    if (index <= 1 && poste.GetControleIncoherent() == 1 && !ForceEntreprise(poste) && !avertissement_) {
        ZemMessageDlg(ToQString(GetTextesFormes().GetAvertirControleIncoherent()), TMsgDlgType::mtWarning,
                      TMsgDlgButtons{mbOK});
        avertissement_ = true;
    }
    AppliqueLieu(index);
}

// Brings both pages and the session to the same place. It is used for clicks and by FormActivate
// for the stored place, so no warning belongs here.
void TFormSession::AppliqueLieu(int index) {
    // panneau_ holds the shown place plus one. When it is already right only the display is left
    // alone; the session below is written regardless, as it may be newly bound.
    if (panneau_ != index + 1) {
        panneau_ = index + 1;
        ui_->PanelAutre->setVisible(index == 3);
        ui_->PanelAire->setVisible(index == 2);
        RadioButton(index + 1)->setChecked(true);
        RadioButton(index + 5)->setChecked(true);
        indexLieu_ = indexDetail_ = index;
    }
    if (TSession* session = Session())
        session->SetLieuType(index);
    // An area or other place chosen away from the place page still needs details from there, so
    // PeutValider is told to ask for a visit. An office, a company or a choice made on that page
    // needs none.
    verifierLieu_ = ui_->zemPageControl->currentWidget() != ui_->TabSheetLieu && index >= 2;
}

void TFormSession::zemPageControlChange() {
    // Seeing the place page counts as the check; nothing on it has to be changed.
    if (ui_->zemPageControl->currentWidget() == ui_->TabSheetLieu)
        verifierLieu_ = false;
    MontreTypeVoie();
}

void TFormSession::BoldComboBoxLieuAireChange() {
    zemPageControlChange();
}

void TFormSession::MontreTypeVoie() {
    const TSession* session = Session();
    if (session == nullptr || session->GetrLieuAire() == nullptr)
        return;
    // A road type missing from the list gives -1, which leaves nothing selected. Without an area
    // the return above keeps the user's current choice.
    ui_->ComboBoxTypeVoie->setCurrentIndex(ui_->ComboBoxTypeVoie->findText(ToQString(session->GetrLieuAire()->GetVoieType())));
}

// Waits for the list form to close, then refreshes whatever it may have changed.
void TFormSession::OuvreListe(const char* classe, QWidget* owner) {
    MontreModal(classe, owner);
    // The texts of the objects made or renamed in the list form.
    for (TzemBoldComboBox* combo : {ui_->BoldComboBoxControleurrFETType, ui_->BoldComboBoxLieuAire, ui_->BoldComboBoxLieuDepartement,
                                    ui_->BoldComboBoxLieuCommune, ui_->BoldComboBoxLieuVoie}) {
        TModelListHandle* liste = combo->BoldListHandle();
        // Taking the handle away and giving it back makes the combo load its entries anew, though
        // the handle itself is the same.
        combo->SetBoldListHandle(nullptr);
        combo->SetBoldListHandle(liste);
    }
    // The controllers' list has no list handle and is filled by hand, so it is rebuilt separately.
    RemplitControleurs();
    FormActivate();
}

void TFormSession::SpeedButtonControleurClick() { OuvreListe("TFormControleur", this); }

void TFormSession::SpeedButtonFETClick() { OuvreListe("TFormFET", this); }

void TFormSession::SpeedButtonLieuAireClick() {
    OuvreListe("TFormLieuAire", this);
    // The area's road type may have been edited while the same area stayed chosen, a case in which
    // the combo reports no change.
    zemPageControlChange();
}

// The communes' and roads' lists have no owner.
void TFormSession::SpeedButtonLieuCommuneClick() { OuvreListe("TFormLieuCommune", nullptr); }

void TFormSession::SpeedButtonLieuVoieClick() { OuvreListe("TFormLieuVoie", nullptr); }

// Runs at each showing and again after a list form closes, so each step has to bear being
// repeated.
void TFormSession::FormActivate() {
    TDictionnaire& dictionnaire = GetDictionnaire();
    // The current position is the default, so the form stays where it is when nothing was stored.
    int gauche = dictionnaire.GetValueInteger("PositionFormSessionX", x());
    int haut = dictionnaire.GetValueInteger("PositionFormSessionY", y());
    // The position is fitted to the screen of the parent's window, or to the form's own without a
    // parent.
    const QWidget* principale = parentWidget() != nullptr ? parentWidget()->window() : this;
    if (const QScreen* ecran = principale->screen()) {
        const QRect zone = ecran->availableGeometry();
        // Pulls a stored coordinate back when that screen is smaller: 2000 for a width of 300 on
        // 1024 pixels becomes 724.
        gauche = DansEcran(gauche, width(), zone.x(), zone.width());
        haut = DansEcran(haut, height(), zone.y(), zone.height());
    }
    move(gauche, haut);

    TSession* session = Session();
    if (session != nullptr) {
        // The first area by title becomes the default whatever the place type is, so the road type
        // has an area to go to on validation. With no areas the session keeps none.
        if (session->GetrLieuAire() == nullptr)
            session->SetrLieuAire(aires_.Count() > 0 ? dynamic_cast<TLieuAire*>(aires_.At(0)) : nullptr);
        // The stored type is translated for the profile first: with two places 3 becomes 2 and 1
        // becomes 0. AppliqueLieu then writes the translated value back.
        AppliqueLieu(IndexLieu(session->GetLieuType(), ConfigPays().CP_TypeLieu_0_2));
    }
    const TPoste& poste = GetPoste();
    if (poste.GetrFDCType() != nullptr && !ForceEntreprise(poste) && poste.GetControleIncoherent() == 2) {
        // Read after the stored place was applied: 1 and 2 are the office and the company, which
        // setting 2 replaces by the area before their buttons are disabled.
        if (panneau_ == 1 || panneau_ == 2)
            AppliqueLieu(2);
        for (int numero : {1, 2, 5, 6})
            RadioButton(numero)->setEnabled(false);
    }
    // Queued so that it runs once the current event is finished; with the form as context, Qt
    // drops the call if the form is destroyed before.
    QMetaObject::invokeMethod(this, [this] { Message1505(); }, Qt::QueuedConnection);
}

void TFormSession::Message1505() {
    if (!ConfigPays().CP_HideCiviliteOnFormSession)
        return;
    ui_->LabelCivilite->hide();
    ui_->BoldEditControleurCivilite->hide();
}

// More than a question: it also brings LabelInfo up to date. Without a session it refuses and
// leaves the label as it is.
bool TFormSession::PeutValider() {
    const TSession* session = Session();
    if (session == nullptr)
        return false;
    ForcePoste(GetPoste(), Reference());
    // An empty reason means the session may be validated, so the text serves both as message and
    // as answer.
    const QString raison =
        ToQString(RaisonRefus(*session, GestionGlobal().GetNbControleurs(), verifierLieu_, GetTextesFormes()));
    if (LabelInfo().text() != raison)
        AfficheInfo(raison);
    return raison.isEmpty();
}

// Virtual, and the one place here that writes the label, so a subclass can observe each write.
void TFormSession::AfficheInfo(const QString& texte) { LabelInfo().setText(texte); }

// The road type's list is not bound to the model, so its text is copied by hand into the session's
// area, also when another kind of place is chosen.
void TFormSession::BitBtn1Click() {
    TFormAncetreDetail::BitBtn1Click();
    if (TSession* session = Session())
        if (TLieuAire* aire = session->GetrLieuAire())
            aire->SetVoieType(ui_->ComboBoxTypeVoie->currentText().toStdString());
}

void TFormSession::showEvent(QShowEvent* event) {
    TFormAncetreDetail::showEvent(event);
    FormActivate();
}

void TFormSession::closeEvent(QCloseEvent* event) {
    // The module may already be gone when the application shuts down; the position is then not
    // stored and the form still closes.
    if (GetDataModulePersistanceGlobal() != nullptr) {
        TDictionnaire& dictionnaire = GetDictionnaire();
        // FormActivate reads these two keys back. x() and move() both count the window frame, so
        // the form does not drift from one opening to the next.
        dictionnaire.SetValueInteger("PositionFormSessionX", x());
        dictionnaire.SetValueInteger("PositionFormSessionY", y());
    }
    TFormAncetreDetail::closeEvent(event);
}

}  // namespace karvelon
