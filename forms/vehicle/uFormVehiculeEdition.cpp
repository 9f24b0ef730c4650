// The vehicle form's editing: consultation and editing states, the record commands and their
// checks, the radio rows, the countries, the owner's SIREN, the dates' texts, the rights and the
// annex dialog.
#include "forms/vehicle/uFormVehicule.h"

#include "ui_uFormVehicule.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QRadioButton>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldGrid.h"
#include "display/controls/zemBoldMaskEdits.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "forms/dialogs/uFormVehiculeAnnexe.h"
#include "forms/vehicle/core/uEditionVehicule.h"
#include "forms/vehicle/uOngletLectures.h"
#include "forms/vehicle/uOngletGraphiquesVehicule.h"
#include "forms/vehicle/uOngletVitesses.h"
#include "model/control/BusinessClassesControle.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uArchiveControle.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/core/uOutilsControle.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// The property of the edits whose typed characters turn to upper case.
constexpr const char* kMajuscules = "karvelonMajuscules";


// The dates: each value member and its text member.
constexpr std::array<std::pair<const char*, const char*>, 5> kDates = {{
    {"DatePremiereMiseEnCirculation_Value", "DatePremiereMiseEnCirculation"},
    {"DateControleRemorque1_Value", "DateControleRemorque1"},
    {"DateControleRemorque2_Value", "DateControleRemorque2"},
    {"DateControleRemorque3_Value", "DateControleRemorque3"},
    {"DateProchaineControleTechnique_Value", "DateProchaineControleTechnique"},
}};

const TModelMember* Membre(const TModelObject& objet, const char* nom) { return objet.FindMemberByName(nom); }

// An unknown name gives an empty string, so a caller cannot tell a missing member from an empty
// one.
std::string Texte(const TModelObject& objet, const char* nom) {
    const TModelMember* m = Membre(objet, nom);
    return m != nullptr ? objet.MemberText(m->Index()) : std::string();
}

// Compares before writing, so a value already in place never reaches SetMemberText. A name the
// object does not have is skipped without a word.
void Ecrit(TModelObject& objet, const std::string& nom, const std::string& texte) {
    const TModelMember* m = objet.FindMemberByName(nom.c_str());
    if (m != nullptr && objet.MemberText(m->Index()) != texte)
        objet.SetMemberText(m->Index(), texte);
}

std::string Libelle(const std::string& label) { return GetTextesFormes().Texte(label); }

// The widgets of a page whose editing the mode switches (the inner edits of combos and pickers
// follow their owner).
std::vector<QWidget*> ControlesDonnees(QWidget& page) {
    std::vector<QWidget*> controles;
    for (QWidget* w : page.findChildren<QWidget*>()) {
        // The line edit inside a combo or a spin box is found by findChildren too. It is left out
        // so that only its owner is switched.
        const bool interne = qobject_cast<QLineEdit*>(w) != nullptr && w->parentWidget() != nullptr &&
                             (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr ||
                              qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr);
        if (interne)
            continue;
        // Radio buttons, group boxes and tool buttons are not collected: AppliqueEtatsEdition
        // enables or disables those one by one.
        if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr ||
            qobject_cast<QAbstractSpinBox*>(w) != nullptr || qobject_cast<QPlainTextEdit*>(w) != nullptr ||
            qobject_cast<QCheckBox*>(w) != nullptr)
            controles.push_back(w);
    }
    return controles;
}

}  // namespace

// ---- behaviour of the fields ----

void TFormVehicule::LieEdition() {
    // The SIREN entry depends on the country's configuration and the application mode. While a
    // mask is set, Qt takes the maximum length from the mask, so Longueur only counts when the
    // mask is empty.
    const TSaisieSiren siren = SaisieSirenProprietaire(ConfigPays(), GetModeApplication());
    ui_->MaskEditNumeroSiren->setInputMask(ToQtInputMask(siren.Masque));
    ui_->MaskEditNumeroSiren->setMaxLength(siren.Longueur);
    // textEdited fires for the user's typing and not for setText, so only a real change of the
    // number lets SirenQuitte warn again.
    connect(ui_->MaskEditNumeroSiren, &QLineEdit::textEdited, this, [this] { sirenSignale_ = false; });
    ui_->MaskEditNumeroSiren->installEventFilter(this);
    // The filter watches the pickers for the loss of focus, which is when eventFilter asks for the
    // dates' texts to be written.
    for (QWidget* picker : {static_cast<QWidget*>(ui_->DateTimePickerMiseEnCirculation),
                            static_cast<QWidget*>(ui_->DateTimePickerRemorque1), static_cast<QWidget*>(ui_->DateTimePickerRemorque2),
                            static_cast<QWidget*>(ui_->DateTimePickerRemorque3),
                            static_cast<QWidget*>(ui_->DateTimePickerProchainControle)})
        picker->installEventFilter(this);
    // clicked comes from a user's click and not from setChecked, so checking a button by program
    // does not write to the vehicle. The tag is copied into the lambda because the loop variable
    // is gone when the click arrives.
    for (const auto& [tag, bouton] : radios_)
        connect(bouton, &QAbstractButton::clicked, this, [this, tag = tag] { RadioClique(tag); });
    // Ties a radio group to one member: a click stores the number that ValeurGroupeRadio derives
    // from the item index and the flag. Clicks raised while the radios are being loaded, or in
    // consultation, must not write, hence the guards.
    const auto groupe = [this](TLocalizerRadioGroup* radio, const char* membre, bool zeroNonRenseigne) {
        connect(radio, &TLocalizerRadioGroup::Click, this, [this, radio, membre, zeroNonRenseigne] {
            TVehicule* v = GetVehicule();
            if (v != nullptr && !chargementRadios_ && !EstEnConsultation())
                Ecrit(*v, membre, std::to_string(ValeurGroupeRadio(radio->ItemIndex(), zeroNonRenseigne)));
        });
    };
    groupe(ui_->RadioGroup1, "MDModeTransport", false);
    groupe(ui_->RadioGroupTypeRemorque, "TypeRemorque", false);
    groupe(ui_->RadioGroupTypeActivite, "TypeActivite", true);
    groupe(ui_->RadioGroupModeFonctionnement, "ModeFonctionnement", true);
    // Queued, so the PTAC list is applied from the event loop, after the directly connected
    // handlers of the same choice have run.
    connect(ui_->BoldComboBoxCategorieVehicule, &QComboBox::activated, this, [this] { AppliqueListePTAC(); },
            Qt::QueuedConnection);
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, [this] { OuvreAnnexe(); });
}

// One button can stand for several members: EcritureRadio turns the tag into pairs of member and
// code, and each pair is written. When the rule asks for it, the radios are then reloaded from the
// vehicle, so that buttons depending on the members just written show their new state.
void TFormVehicule::RadioClique(int tag) {
    TVehicule* v = GetVehicule();
    if (v == nullptr || chargementRadios_ || EstEnConsultation())
        return;
    const TEcritureRadio ecriture = EcritureRadio(tag);
    for (const auto& [membre, code] : ecriture.Ecritures)
        Ecrit(*v, membre, code);
    if (ecriture.Recharge)
        ChargeRadios();
}

// The index picks both the country list in pays_ and the row of kPairesPays, so the two must keep
// the same order. It must be valid on entry, as it is used before any test.
void TFormVehicule::PaysChoisi(int index) {
    TVehicule* v = GetVehicule();
    const auto* pays = dynamic_cast<const TPays*>(pays_[static_cast<std::size_t>(index)].CurrentElement());
    if (v == nullptr || pays == nullptr)
        return;
    const auto [combo, texte, code] = kPairesPays[static_cast<std::size_t>(index)];
    // The rule compares the stored code with the chosen country. An empty result means there is
    // nothing to write, and the vehicle keeps its code and text.
    const std::optional<TPaysChoisi> choix =
        PaysChoisiVehicule(Texte(*v, code), pays->GetCodeAlpha(), pays->GetIntitule(), GetModeApplication());
    if (!choix)
        return;
    // Code and text are written together so that they go on naming the same country.
    Ecrit(*v, code, choix->Code);
    Ecrit(*v, texte, choix->Texte);
}

// The generic list stores its element's system identifier in CategorieVehicule. With no current
// element, or in consultation, the vehicle is left as it is.
void TFormVehicule::CategorieGeneriqueChoisie() {
    TVehicule* v = GetVehicule();
    const auto* categorie = dynamic_cast<const TListeGenerique*>(categoriesGeneriques_.CurrentElement());
    if (v == nullptr || categorie == nullptr || EstEnConsultation())
        return;
    Ecrit(*v, "CategorieVehicule", categorie->GetSystemeID());
}

// Carries the edit's text to the vehicle by hand. It is called when the field loses focus, and
// again before validation, because the last typing may not have been carried over yet.
void TFormVehicule::EcritSiren() {
    TVehicule* v = GetVehicule();
    const std::string siren = ui_->MaskEditNumeroSiren->text().toStdString();
    if (v != nullptr && !EstEnConsultation() && v->GetProprietaireSIREN() != siren)
        v->SetProprietaireSIREN(siren);
}

// Runs after the SIREN edit has lost the focus. The number is stored even when it is refused; the
// refusal only shows a message and brings the user back to the field.
void TFormVehicule::SirenQuitte() {
    EcritSiren();
    const std::string siren = ui_->MaskEditNumeroSiren->text().toStdString();
    if (EstEnConsultation() || sirenSignale_ ||
        !SirenProprietaireRefuse(siren, GetModeApplication(), ConfigPays().CP_NumeroSirenNonBride))
        return;
    // Raised before the message opens, so the focus changes caused by the message and by setFocus
    // do not start a second one. It stays up until the user edits the number again.
    sirenSignale_ = true;
    ZemShowMessage(ToQString(Libelle("LabelSSIRENIncorrect")));
    ui_->MaskEditNumeroSiren->setFocus(Qt::OtherFocusReason);
}

// Derives each text member of kDates from its value member. A date of 0 with an empty text is
// skipped, but a date of 0 with an old text such as 12/03/2020 is rewritten, so that a removed
// date does not leave its text behind.
void TFormVehicule::EcritTexteDates() {
    TVehicule* v = GetVehicule();
    if (v == nullptr || EstEnConsultation())
        return;
    for (const auto& [valeur, texte] : kDates) {
        const TModelMember* m = Membre(*v, valeur);
        if (m == nullptr)
            continue;
        const double date = v->MemberVariant(m->Index()).AsFloat();
        // An empty text already stands for no date.
        if (date != 0 || !Texte(*v, texte).empty())
            Ecrit(*v, texte, DateToStrOuEspace(date));
    }
}

// Flushes the two kinds of value that are otherwise written only on leaving a field. Without the
// widgets there is nothing to read, hence the test on ui_.
void TFormVehicule::EcritChampsNonLies() {
    if (ui_ == nullptr)
        return;
    EcritSiren();
    EcritTexteDates();
}

// The form filters other widgets as well, so the property marks the ones whose keys eventFilter
// must change.
void TFormVehicule::MetEnMajuscules(QWidget& edit) {
    edit.setProperty(kMajuscules, true);
    edit.installEventFilter(this);
}

// Does two jobs for the filtered widgets: it replaces lower case keys on the marked edits, and it
// queues the writing of the SIREN and of the dates when their controls lose the focus. Everything
// but a replaced key goes on to the base class.
bool TFormVehicule::eventFilter(QObject* objet, QEvent* event) {
    if (event->type() == QEvent::KeyPress && objet->property(kMajuscules).toBool()) {
        auto* touche = static_cast<QKeyEvent*>(event);
        const QString majuscule = touche->text().toUpper();
        // Only a printable key whose upper case differs is replaced. For "a" the event is sent
        // again with "A"; a digit, "A" itself or a control character goes through unchanged.
        if (!touche->text().isEmpty() && majuscule != touche->text() && touche->text().at(0).isPrint()) {
            QKeyEvent remplace(QEvent::KeyPress, touche->key(), touche->modifiers(), majuscule, touche->isAutoRepeat(),
                               static_cast<ushort>(touche->count()));
            // The new event passes through this same filter, but its text is already upper case,
            // so it is not replaced again. Returning true then stops the original key, which would
            // otherwise type a second letter.
            QApplication::sendEvent(objet, &remplace);
            return true;
        }
    }
    // The calls are queued on the form, so Qt drops them if the form is destroyed before they run.
    if (event->type() == QEvent::FocusOut && ui_ != nullptr) {
        // After the bound controls have written their own values.
        if (objet == ui_->MaskEditNumeroSiren)
            QMetaObject::invokeMethod(this, [this] { SirenQuitte(); }, Qt::QueuedConnection);
        else if (qobject_cast<QAbstractSpinBox*>(objet) != nullptr)
            QMetaObject::invokeMethod(this, [this] { EcritTexteDates(); }, Qt::QueuedConnection);
    }
    return TFormAncetreListeDetail::eventFilter(objet, event);
}

// The dialog works on the current vehicle itself, and lives only as long as this call. It opens
// with its corner at the top right of the button.
void TFormVehicule::OuvreAnnexe() {
    if (GetVehicule() == nullptr)
        return;
    TFormVehiculeAnnexe annexe(this);
    annexe.SetObjet(GetVehicule());
    annexe.PlaceA(ui_->SpeedButton1->mapToGlobal(QPoint(ui_->SpeedButton1->width(), 0)));
    MontreModal(annexe);
}

// ---- states ----

bool TFormVehicule::SetModeConsultation(bool consultation) {
    // When the base refuses the change of mode, the controls keep their states, so that they go on
    // matching the mode really in force.
    if (!TFormAncetreListeDetail::SetModeConsultation(consultation))
        return false;
    if (ui_ != nullptr)
        AppliqueEtatsEdition(consultation);
    return true;
}

// Gathers plain facts about the vehicle and its control, lets EtatsEditionVehicule decide, then
// applies the answer to the widgets. New conditions belong in that rule rather than here. The mode
// comes as a parameter, and without a vehicle the other facts fall back to false or 0.
void TFormVehicule::AppliqueEtatsEdition(bool consultation) {
    const TVehicule* v = GetVehicule();
    const TControle* controle = v != nullptr ? v->GetrControle() : nullptr;
    TContexteEditionVehicule contexte;
    contexte.Consultation = consultation;
    contexte.AvecVehicule = v != nullptr;
    contexte.CreationAutomatique = v != nullptr && v->GetCreationAutomatique();
    contexte.LieuType = controle != nullptr ? controle->GetLieuType() : 0;
    contexte.NombreLectures = v != nullptr ? static_cast<int>(v->GetrLecture().Count()) : 0;
    const TEtatsEditionVehicule etats = EtatsEditionVehicule(contexte);
    Grille().setEnabled(etats.GrilleActive);
    // Inside this loop controle is a widget and hides the TControle declared above.
    for (QWidget* page : {ui_->TabSheetIdentite, ui_->TabSheetControleTechnique, ui_->TabSheetMarchandise})
        for (QWidget* controle : ControlesDonnees(*page)) {
            SetControlReadOnly(controle, etats.DonneesLectureSeule);
            // A picker gets Qt's own read-only flag as well as the state shared by the other
            // controls.
            if (auto* picker = qobject_cast<QAbstractSpinBox*>(controle))
                picker->setReadOnly(etats.DonneesLectureSeule);
        }
    // Set after the loop, so the registration's own rule wins over the general one if the loop has
    // already touched this edit.
    SetControlReadOnly(ui_->BoldEditImmatriculation, etats.ImmatriculationLectureSeule);
    // Choices have no read-only form here: they are disabled as a whole, and the single radio
    // buttons follow below.
    for (QWidget* choix : std::initializer_list<QWidget*>{ui_->SpeedButton1, ui_->GroupBoxControleTechnique,
                                                          ui_->GroupBoxDocuments, ui_->GroupBoxCirculation,
                                                          ui_->GroupBoxEquipement, ui_->RadioGroup1,
                                                          ui_->RadioGroupTypeRemorque, ui_->RadioGroupTypeActivite,
                                                          ui_->RadioGroupModeFonctionnement})
        choix->setEnabled(etats.ChoixActifs);
    for (const auto& [tag, bouton] : radios_)
        bouton->setEnabled(etats.ChoixActifs);
    if (ongletGraphiques_)
        ongletGraphiques_->SetConsultation(consultation);
    ui_->BitBtnSupprimerSource->setEnabled(etats.SupprimerSourceActif);
    BitBtnCreer().setEnabled(etats.CreerActif);
}

// A request to show the buttons is granted only if the user's rights and the current page both
// allow them; a request to hide them always passes. The page is read at the time of the call, so a
// change of page needs a new call.
void TFormVehicule::SetAvecBoutonsOnglet(bool value) {
    const bool permis = DroitsVehicule(ConfigPays().CP_ActiveDirectory, DroitsUtilisateur()).BoutonsOngletPermis;
    TFormAncetreListeDetail::SetAvecBoutonsOnglet(value && permis && BoutonsOngletVisibles(PageControl().currentIndex()));
}

// Without the directory option the visibility of the commands is not touched at all. A control
// name that Commande does not find is skipped.
void TFormVehicule::UpdateRights() {
    if (!ConfigPays().CP_ActiveDirectory)
        return;
    const TDroitsVehicule droits = DroitsVehicule(true, DroitsUtilisateur());
    for (const TEtatControle& visible : droits.Visibles)
        if (QWidget* widget = Commande(visible.Controle))
            widget->setVisible(visible.Valeur);
    ongletLectures_->AppliqueDroits();
    // The call goes through the form's own setter, so the rights and the page rule still apply to
    // this request.
    SetAvecBoutonsOnglet(PageControl().currentIndex() != pvIdentite);
}

// The base handles the key first, and the readings' tab then gets it as the base left it. A
// shortcut that the tab has used is set to 0, which tells the caller that it is spent.
void TFormVehicule::AncetreKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) {
    TFormAncetreListeDetail::AncetreKeyDown(sender, key, shift);
    if (PageControl().currentIndex() == pvActivites &&
        ongletLectures_->Raccourci(key, shift.testFlag(Qt::ControlModifier), shift.testFlag(Qt::AltModifier),
                                   shift.testFlag(Qt::ShiftModifier)))
        key = 0;
}

// The charts are asked only while their page is shown. False tells the caller that the key was not
// used here.
bool TFormVehicule::PageFenetreGraphique(int sens) {
    return PageControl().currentIndex() == pvGraphiques && ongletGraphiques_->PageFenetre(sens);
}

// ---- commands ----

void TFormVehicule::AllerPage(int page) {
    // The form's own page change, allowed during an edit.
    pageCourante_ = page;
    // pageCourante_ is set first because setCurrentIndex signals the change at once, and whatever
    // reacts to it must already find the new page there.
    PageControl().setCurrentIndex(page);
}

// Only the identity and goods pages have a first field to go to; elsewhere the focus stays where
// it is.
void TFormVehicule::FocaliseSaisie() {
    if (PageControl().currentIndex() == pvIdentite)
        ui_->BoldEditImmatriculation->setFocus(Qt::OtherFocusReason);
    else if (PageControl().currentIndex() == pvMarchandise)
        ui_->RadioGroup1->setFocus(Qt::OtherFocusReason);
}

// The refusal is tested before the base creates anything, from the control's place type and the
// number of vehicles it already has. After the base call the current vehicle is fetched again,
// because it is now the new one.
void TFormVehicule::BitBtnCreerClick() {
    TControle* controle = Controle();
    if (controle != nullptr && CreationVehiculeRefusee(controle->GetLieuType(), controle->GetrVehicule().Count()))
        return;
    TFormAncetreListeDetail::BitBtnCreerClick();
    FocaliseSaisie();
    TVehicule* v = GetVehicule();
    if (v == nullptr)
        return;
    if (controle != nullptr)
        v->SetMarchandiseDangereuse(controle->GetDefault_Vehicule_MarchandiseDangereuse());
    // The general set-up runs before the countries are filled, so the default code and text below
    // have the last word for each pair.
    TImportControle::InitVehiculeControle(v);
    for (const auto& [combo, texte, code] : kPairesPays) {
        Ecrit(*v, code, GetCodePaysSTRParDefaut());
        Ecrit(*v, texte, GetLibellePaysParDefaut());
    }
    // The vehicle was filled after the base had created it, so the form has to take its values in
    // again.
    VehiculeChange();
}

// The PTAC list is applied again once the base has entered editing, and the focus then goes to the
// first field.
void TFormVehicule::BitBtnModifierClick() {
    TFormAncetreListeDetail::BitBtnModifierClick();
    AppliqueListePTAC();
    FocaliseSaisie();
}

void TFormVehicule::BitBtnValiderClick() {
    // The removed readings' files first: their reading objects may be gone already.
    for (const auto& [fichier, source] : lecturesRetirees_)
        ArchiveFichierLecture(Controle(), fichier, source);
    lecturesRetirees_.clear();
    TVehicule* v = GetVehicule();
    if (v != nullptr) {
        // The check below reads the SIREN from the vehicle, and the write queued on leaving the
        // edit may not have run yet.
        EcritSiren();
        // The check receives plain values and no widgets; its answer names the message, the page
        // and the field to show.
        TSaisieVehicule saisie;
        saisie.Immatriculation = v->GetImmatriculation();
        saisie.Pays = v->GetPays();
        saisie.Categorie = v->GetCategorieVehicule();
        saisie.Poids = v->GetCategoriePoids();
        saisie.Silhouette = v->GetSilhouette();
        saisie.VIN = v->GetVIN();
        saisie.TypeActivite = v->GetTypeActivite();
        saisie.ModeFonctionnement = v->GetModeFonctionnement();
        saisie.Siren = v->GetProprietaireSIREN();
        // Only the first error is reported. The early return skips the base's validation, so the
        // form stays in editing with the faulty field in focus.
        if (const auto erreur = PremiereErreurVehicule(saisie, ConfigPays(), GetModeApplication())) {
            ZemShowMessage(ToQString(Libelle(erreur->Message)));
            // The user has just read this message, so leaving the SIREN field unchanged must not
            // show it again.
            sirenSignale_ = sirenSignale_ || erreur->Champ == "MaskEditNumeroSiren";
            // The page comes before the field: a control on a hidden page counts as not visible,
            // which would mislead the test on the category combo below.
            AllerPage(erreur->Page);
            QWidget* champ = findChild<QWidget*>(QString::fromStdString(erreur->Champ));
            // Either of two combos can carry the category; when the usual one is hidden, the
            // generic one gets the focus.
            if (champ == ui_->BoldComboBoxCategorieVehicule && !champ->isVisibleTo(this))
                champ = ui_->BoldComboBoxCategorieGenerique;
            if (champ != nullptr)
                champ->setFocus(Qt::OtherFocusReason);
            return;
        }
        TControle* controle = Controle();
        // A new vehicle that is the list's single entry also gives its registration to the
        // control. With two vehicles in the list, the control keeps the one it has.
        if (EnCreation() && controle != nullptr && BoldListHandle().Count() == 1)
            controle->SetImmatriculation(v->GetImmatriculation());
    }
    TFormAncetreListeDetail::BitBtnValiderClick();
    RafraichitOngletActif(true);
    // With this option the control is saved straight away, without waiting for the whole record to
    // be validated.
    if (ConfigPays().CP_SauvegardeModifsEnDirect)
        ValideControleSeul();
}

// The base undoes the edit first; the vehicle is then filled again, from the import's analysis
// when there is one, and the lists and charts are brought back in line with the restored data.
void TFormVehicule::BitBtnAnnulerClick() {
    TFormAncetreListeDetail::BitBtnAnnulerClick();
    if (TVehicule* v = GetVehicule()) {
        TImportControle* import = GetImportControle();
        v->Remplissage(import != nullptr ? &import->Analyse() : nullptr);
    }
    // The undo brought the removed readings back.
    lecturesRetirees_.clear();
    VehiculeChange();
    AppliqueListePTAC();
    ongletGraphiques_->Redessine();
    ongletVitesses_->Redessine();
}

}  // namespace karvelon
