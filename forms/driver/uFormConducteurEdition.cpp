// The driver form's editing: consultation and editing states, the record commands, the
// validation, the identity fields' behaviour and the rights.
#include "forms/driver/uFormConducteur.h"

#include "ui_uFormConducteur.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldGrid.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "acquisition/disc/uImagesDisque.h"
#include "display/core/zemLocalizer.h"
#include "forms/dialogs/uFormConducteurAnnexe.h"
#include "display/charts/uActiviteJour.h"
#include "display/charts/uActiviteSemaine.h"
#include "display/panels/uZemModifActivite.h"
#include "forms/driver/core/uEtatsConducteur.h"
#include "forms/driver/core/uReglesGraphiques.h"
#include "forms/driver/uOngletActivites.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "shell/core/uArchiveControle.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/core/uOutilsControle.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon {

namespace {

// Each call fetches the texts afresh instead of keeping the reference in a static of this file.
const TFormLocalisationConst& Textes() { return GetTextesFormes(); }

TDateTime Maintenant() { return FromQDateTime(QDateTime::currentDateTime()); }

void Montre(const std::string& texte) { ZemShowMessage(ToQString(texte)); }

// The widget's read-only state; pickers, which the toolkit only colours, also stop editing; the
// charts and their editors take it themselves.
void LectureSeule(QWidget& widget, bool valeur) {
    // The charts and the activity editor are tried first and return at once. SetControlReadOnly
    // and the spin box step below are never applied to them.
    if (auto* semaine = dynamic_cast<TActiviteSemaine*>(&widget))
        return semaine->SetReadOnly(valeur);
    if (auto* jour = dynamic_cast<TActiviteJour*>(&widget))
        return jour->SetReadOnly(valeur);
    if (auto* editeur = dynamic_cast<TzemModifActivite*>(&widget))
        return editeur->SetReadOnly(valeur);
    SetControlReadOnly(&widget, valeur);
    // The date pickers derive from QAbstractSpinBox, so this one cast covers them together with
    // the plain numeric spin boxes.
    if (auto* picker = qobject_cast<QAbstractSpinBox*>(&widget))
        picker->setReadOnly(valeur);
}

}  // namespace

// ---- states ----

bool TFormConducteur::SetModeConsultation(bool consultation) {
    // When the base class refuses the change, the controls keep their present states and the
    // caller gets false.
    if (!TFormAncetreListeDetail::SetModeConsultation(consultation))
        return false;
    // While ui_ is null there is no widget to update. The mode itself has still been changed by
    // the base class, so true is returned.
    if (ui_ != nullptr)
        AppliqueEtatsEdition(consultation);
    return true;
}

// Gathers what the states depend on, lets EtatsEdition turn it into a list of control, property
// and value, then applies that list in its order. It reads the driver and not the check boxes, so
// it must be called again after a change to the flags it reads. It also runs without a driver: the
// flags drawn from the driver are then false.
void TFormConducteur::AppliqueEtatsEdition(bool consultation) {
    const TConducteur* c = GetConducteur();
    TContexteEdition contexte;
    contexte.Consultation = consultation;
    // Automatic creation counts only inside a control. The same driver shown without one is
    // treated as entered by hand.
    contexte.CreationAutomatique = c != nullptr && c->GetCreationAutomatique() && Controle() != nullptr;
    contexte.ADR = c != nullptr && c->GetADR();
    contexte.CarteFormation = c != nullptr && c->GetCarteFormation_Disponible();
    contexte.Independant = c != nullptr && c->GetIndependant();
    contexte.ListeVide = BoldListHandle().Count() == 0;
    contexte.AvecLectures = c != nullptr && c->GetrLecture().Count() > 0;
    const std::vector<std::string>& premier = PremierGroupeEdition();
    // Becomes true once a control of the first group has thrown. From then on the remaining states
    // of that group are skipped, while the states of other controls are still applied. For a first
    // group A, B, C where B throws, C is skipped but a later D is set.
    bool premierInterrompu = false;
    for (const TEtatControle& etat : EtatsEdition(contexte)) {
        const bool dansPremier = std::find(premier.begin(), premier.end(), etat.Controle) != premier.end();
        if (dansPremier && premierInterrompu)
            continue;
        // "Grille" stands for the list grid and is reached through its accessor. Other names are
        // looked up as object names, so renaming a widget in the form makes its state silently
        // ignored by the test below.
        QWidget* widget = etat.Controle == "Grille" ? &Grille() : findChild<QWidget*>(QString::fromStdString(etat.Controle));
        if (widget == nullptr)
            continue;
        try {
            switch (etat.Propriete) {
                case TPropriete::LectureSeule:
                    LectureSeule(*widget, etat.Valeur);
                    break;
                case TPropriete::Actif:
                    widget->setEnabled(etat.Valeur);
                    break;
                case TPropriete::Visible:
                    widget->setVisible(etat.Valeur);
                    break;
            }
        } catch (const std::exception&) {
            // An error ends the first group only.
            premierInterrompu = premierInterrompu || dansPremier;
        }
    }
    ui_->TabSheetDetail->setToolTip(contexte.CreationAutomatique
                                        ? QString::fromUtf8("Les informations non accessibles proviennent d'une carte")
                                        : QString());
    // Comes after the loop so that the colour and enabling set there win over what the list may
    // have given this picker.
    AfficheCarteFormation();
}

// The picker's colour follows its enabled state: white when the driver has a training card, the
// read-only colour otherwise or without a driver.
void TFormConducteur::AfficheCarteFormation() {
    const TConducteur* c = GetConducteur();
    const bool carte = c != nullptr && c->GetCarteFormation_Disponible();
    ui_->DateTimePickerCarteFormation->SetColor(ToQColor(carte ? clWhite : kCouleurLectureSeule));
    ui_->DateTimePickerCarteFormation->setEnabled(carte);
}

void TFormConducteur::SetAvecBoutonsOnglet(bool value) {
    // With Active Directory, a user without the records right never gets the tab buttons, even
    // when the caller asks for them. Without Active Directory the caller's value passes unchanged.
    if (ConfigPays().CP_ActiveDirectory && !DroitsUtilisateur()[DroitFiches])
        value = false;
    TFormAncetreListeDetail::SetAvecBoutonsOnglet(value);
}

// Packs the settings, rights, language, edition, place type and current page into one context, and
// EtatDroits decides from it. As the page is part of the context, the result holds only for the
// page shown at the time of the call.
void TFormConducteur::UpdateRights() {
    if (activites_)
        activites_->AppliqueAvertissements();
    const TControle* controle = Controle();
    TContexteDroits contexte{ConfigPays()};
    // The copy checks no bounds, so contexte.Droits must have at least as many entries as
    // DroitsUtilisateur().
    std::copy(DroitsUtilisateur().begin(), DroitsUtilisateur().end(), std::begin(contexte.Droits));
    contexte.Langue = GetLocalizerExt();
    contexte.Edition = GetModeApplication();
    contexte.LieuType = controle != nullptr ? controle->GetLieuType() : 0;
    contexte.Page = PageControl().currentIndex();
    const TEtatDroits etat = EtatDroits(contexte);
    // A name for which Commande finds no widget is skipped.
    for (const TEtatControle& visible : etat.Visibles)
        if (QWidget* widget = Commande(visible.Controle))
            widget->setVisible(visible.Valeur);
    // The position is optional. When present it moves the button horizontally only, and its height
    // on the form is kept.
    if (etat.PositionInfraction)
        if (auto* infraction = findChild<QWidget*>(QStringLiteral("BitBtnRapportInfraction")))
            infraction->move(*etat.PositionInfraction, infraction->y());
}

// ---- commands ----

void TFormConducteur::Focalise(std::initializer_list<QWidget*> candidats) {
    // The first candidate not hidden within the form takes the focus, so the order of the list is
    // the order of preference. isVisibleTo ignores whether the form itself is on screen yet. If no
    // candidate qualifies, the focus stays where it was.
    for (QWidget* widget : candidats)
        if (widget->isVisibleTo(this)) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void TFormConducteur::BitBtnCreerClick() {
    // The base class goes first: the driver fetched below is the one current after the creation,
    // and the defaults are written into it.
    TFormAncetreListeDetail::BitBtnCreerClick();
    if (PageControl().currentIndex() == pgIdentite)
        Focalise({ui_->ComboBoxCivilite, ui_->EditNom});
    TConducteur* c = GetConducteur();
    if (c == nullptr)
        return;
    // A driver created by hand must not be taken for one drawn from a card, since
    // AppliqueEtatsEdition restricts the form on this flag.
    c->SetCreationAutomatique(false);
    TImportControle::InitConducteurControle(c);
    // Codes and labels are separate members of the driver, so each default is written as a pair.
    // The card's country takes three: the HEX code, the STR code and the text.
    c->SetNationalite_ID(GetCodeNationaliteParDefaut());
    c->SetNationalite(GetNationaliteParDefaut());
    c->SetPermisPays_ID(GetCodePaysSTRParDefaut());
    c->SetPermisPays(GetLibellePaysParDefaut());
    c->SetDCPays(GetCodePaysHEXParDefaut());
    c->SetdcPays_ID(GetCodePaysSTRParDefaut());
    c->SetDCPaysTXT(GetLibellePaysParDefaut());
    // Zero means no birth date here: ControleAgeConducteur leaves such a driver unchecked.
    c->SetNaissance(ConfigPays().CP_BirthDateToNow ? Maintenant() : 0);
    // Called last, once the defaults are in place.
    ConducteurChange();
}

void TFormConducteur::BitBtnModifierClick() {
    TFormAncetreListeDetail::BitBtnModifierClick();
    if (PageControl().currentIndex() == pgIdentite)
        Focalise({ui_->ComboBoxCivilite, ui_->EditLieuNaissance, ui_->EditIdentifiant});
}

void TFormConducteur::BitBtnValiderClick() {
    TControle* controle = Controle();
    // The files of the withdrawn readings are archived only on validation. Annuler empties the
    // same list without archiving anything.
    for (const TLectureRetiree& lecture : lecturesRetirees_)
        ArchiveFichierLecture(controle, lecture.FileName, lecture.SourceType);
    // Emptied at once, so that a second click after a refused entry does not archive the same
    // files again.
    lecturesRetirees_.clear();
    TConducteur* c = GetConducteur();
    if (c != nullptr) {
        // The memo shows the decoded comments with plain line breaks: only a changed text is written.
        const QString memo = ui_->MemoModifications->toPlainText();
        // The comments are stored in Base64, hence the decoding before the comparison and the
        // encoding on writing. The memo returns "\n" alone, so without the replacement an
        // unchanged text of two lines stored with "\r\n" would look modified at each validation.
        if (ConfigPays().CP_CommentDriverModifications &&
            memo != QString::fromStdString(DecodeCommentaires(c->GetCommentModifications())).replace("\r\n", "\n"))
            c->SetCommentModifications(EncodeBase64(memo.toStdString()));
        // The visible pickers' days.
        using TEcrit = std::function<void(TDateTime)>;
        // Each picker is paired with the setter of the date it shows, so that the loop below
        // applies the same conditions to all three. The setters capture c, which has been tested
        // just above.
        const std::vector<std::pair<TZemDateTimePicker*, TEcrit>> dates = {
            {ui_->DateTimePickerNaissance, [c](TDateTime d) { c->SetNaissance(d); }},
            {ui_->DateTimePickerFinValiditeADR, [c](TDateTime d) { c->SetCarteQualification_FinValidite(d); }},
            {ui_->DateTimePickerCarteFormation, [c](TDateTime d) { c->SetCarteFormation_FinValidite(d); }}};
        // A hidden or empty picker leaves the stored date as it is. For the others the time of day
        // is dropped: 45000.75 is written as 45000.
        for (const auto& [picker, ecrit] : dates)
            if (picker->isVisibleTo(this) && !picker->DateEmpty())
                ecrit(std::floor(picker->Value()));
        // The setting is in years and the check takes days: 75 would give 27375. The result is not
        // used, so an age warning informs the user without preventing the validation.
        ControleAgeConducteur(ConfigPays().CP_AvertissementAgeConducteurLimiteHaute * 365);
    }
    // A refused entry stops here, before the base class validates. The dates and comments written
    // above stay in the driver, and the form is left in editing.
    if (!SaisieValide())
        return;
    TFormAncetreListeDetail::BitBtnValiderClick();
    RafraichitOngletActif(true);
    if (ConfigPays().CP_SauvegardeModifsEnDirect)
        ValideModeles();
    // Uses the control and driver fetched at the start of the method, whatever the validation has
    // made current since. The viewport is repainted to show the new status in the list.
    if (ConfigPays().CP_EtatLectureImagesDisque && c != nullptr) {
        UpdateStatutImagesDisque(TDossiersImages(GetRepertoireTravail()), controle, c);
        Grille().viewport()->update();
    }
}

void TFormConducteur::BitBtnAnnulerClick() {
    // The base class undoes the editing first. The driver is fetched only afterwards, as the
    // current one may have changed or be gone.
    TFormAncetreListeDetail::BitBtnAnnulerClick();
    if (TConducteur* c = GetConducteur()) {
        GetSelectionInfraction().Clear();
        AfficheReglementation();
        if (auto* lien = dynamic_cast<TLinkZemBold*>(&c->GetLink()))
            lien->ReapplyModifs();
    }
    lecturesRetirees_.clear();
    // The undone infringements' pairs and findings go with them.
    RestaureListeInfractions();
    // Follows the rebuilding of the engine's list, because the displayed infringement must be
    // matched with its new event and not with the one just cleared.
    AfficheInfraction();
    RafraichitOngletActif(true);
}

void TFormConducteur::BitBtnSupprimerClick() {
    TFormAncetreListeDetail::BitBtnSupprimerClick();
    // Read after the deletion, so the application's current driver becomes the one the list now
    // stands on, which may be none.
    GestionGlobal().SetConducteurCourant(GetConducteur());
}

// Checks the name, first name and nationality under the rules of the edition in use. On a refusal
// it shows the message, brings the user to the field at fault and returns false, and
// BitBtnValiderClick then gives up. Without a driver there is nothing to check and the result is
// true.
bool TFormConducteur::SaisieValide() {
    const TConducteur* c = GetConducteur();
    if (c == nullptr)
        return true;
    const TRefusSaisie refus = RefusSaisie(c->GetNom(), c->GetPrenom(), c->GetNationalite(), GetModeApplication());
    if (refus == TRefusSaisie::Aucun)
        return true;
    Montre(refus == TRefusSaisie::Nationalite ? Textes().GetSNationaliteObligatoire() : Textes().GetSVeuillezSaisirUnN());
    // The field must be editable for the user to correct it, so a form in consultation is first
    // switched to editing.
    if (EstEnConsultation())
        BitBtnModifierClick();
    PageControl().setCurrentIndex(pgIdentite);
    QWidget* focus = refus == TRefusSaisie::Nationalite ? static_cast<QWidget*>(ui_->ComboBoxNationalite)
                     : refus == TRefusSaisie::Prenom   ? static_cast<QWidget*>(ui_->EditPrenom)
                                                       : static_cast<QWidget*>(ui_->EditNom);
    // The focus is set last, since both BitBtnModifierClick and the change of page can move it. A
    // refusal other than nationality or first name leads to the name.
    focus->setFocus(Qt::OtherFocusReason);
    return false;
}

// limiteJours is the upper age limit in days. The result is false once a warning has been shown,
// and true when there is none or no birth date to judge.
bool TFormConducteur::ControleAgeConducteur(int limiteJours) {
    const TConducteur* c = GetConducteur();
    if (c == nullptr || c->GetNaissance() == 0)
        return true;
    switch (ControleAge(c->GetNaissance(), Maintenant(), limiteJours)) {
        case TAvertissementAge::PlusDe75:
            Montre(Textes().GetSAttentionCeConduct());
            return false;
        case TAvertissementAge::MoinsDe18:
            Montre(Textes().GetSAttentionCeConduct1());
            return false;
        case TAvertissementAge::Aucun:
            break;
    }
    return true;
}

// ---- identity fields ----

void TFormConducteur::LieComportements() {
    // The filter puts typed letters in capitals. It reaches the line edits present on the page
    // now, and one added later would have to be given the filter itself.
    for (QWidget* champ : ui_->TabSheetDetail->findChildren<QLineEdit*>())
        champ->installEventFilter(this);
    ui_->ComboBoxCivilite->installEventFilter(this);
    ui_->EditNaissance->installEventFilter(this);
    ui_->DateTimePickerNaissance->installEventFilter(this);
    ui_->ComboBoxNationalite->OnSelectChanged = [this](TzemBoldComboBox& combo) {
        auto* pays = dynamic_cast<TPays*>(combo.SelectedObject());
        TConducteur* c = GetConducteur();
        // Choosing the nationality already stored writes nothing, so the driver is not marked as
        // changed for it.
        if (pays != nullptr && c != nullptr && c->GetNationalite_ID() != pays->GetCodeAlpha()) {
            c->SetNationalite_ID(pays->GetCodeAlpha());
            c->SetNationalite(pays->GetNationalite());
        }
    };
    ui_->ComboBoxPermisPays->OnSelectChanged = [this](TzemBoldComboBox& combo) {
        ChoisitPays(combo, &TConducteur::SetPermisPays_ID, &TConducteur::SetPermisPays);
    };
    ui_->ComboBoxCartePays->OnSelectChanged = [this](TzemBoldComboBox& combo) {
        ChoisitPays(combo, &TConducteur::SetdcPays_ID, &TConducteur::SetDCPaysTXT);
    };
    ui_->ComboBoxPermisCategorie->OnSelectChanged = [this](TzemBoldComboBox& combo) {
        auto* categorie = dynamic_cast<TPermisCategorie*>(combo.SelectedObject());
        if (categorie != nullptr && GetConducteur() != nullptr)
            GetConducteur()->SetPermisCategorie(categorie->GetIntitule());
    };
    ui_->ComboBoxReglementation->OnSelectChanged = [this](TzemBoldComboBox& combo) {
        auto* reglementation = dynamic_cast<TInfractionReglementation*>(combo.SelectedObject());
        if (reglementation != nullptr && GetConducteur() != nullptr)
            GetConducteur()->SetReglementation(reglementation->GetSystemeID());
    };
    // activated is emitted for a choice by the user, not when code sets the index, so showing a
    // driver does not write the language back. The stored value is the item's data, and the label
    // beside it is then looked up from that value.
    connect(ui_->ComboBoxLanguePreferee, &QComboBox::activated, this, [this](int index) {
        TConducteur* c = GetConducteur();
        if (c == nullptr || index < 0)
            return;
        c->SetDCPreferredLanguage(ui_->ComboBoxLanguePreferee->itemData(index).toString().toStdString());
        ui_->EditLanguePreferee->setText(ToQString(GetZemLocalizer().GetLibellePreferredLanguage(c->GetDCPreferredLanguage())));
    });
    // One handler serves both buttons: 0 is stored for the regular driver and 1 for the occasional
    // one, and only when the value differs.
    for (auto [radio, valeur] : {std::pair{ui_->RadioButtonRegulier, 0}, std::pair{ui_->RadioButtonOccasionnel, 1}})
        connect(radio, &QRadioButton::clicked, this, [this, valeur] {
            TConducteur* c = GetConducteur();
            if (c != nullptr && c->GetTypeConducteurOTR2() != valeur)
                c->SetTypeConducteurOTR2(valeur);
        });
    // clicked is not emitted by setChecked, so filling the form with a driver does not go through
    // these handlers.
    connect(ui_->CheckBoxIndependant, &QCheckBox::clicked, this, [this] { AppliqueEtatsEdition(EstEnConsultation()); });
    connect(ui_->CheckBoxCarteFormation, &QCheckBox::clicked, this, [this] { AppliqueEtatsEdition(EstEnConsultation()); });
    connect(ui_->CheckBoxADR, &QCheckBox::clicked, this, [this] {
        TConducteur* c = GetConducteur();
        // A driver marked ADR without an end of validity gets today's date as a starting value. A
        // date already present is kept.
        if (c != nullptr && c->GetADR() && c->GetCarteQualification_FinValidite() <= 0)
            c->SetCarteQualification_FinValidite(Aujourdhui());
        AppliqueEtatsEdition(EstEnConsultation());
    });
    connect(ui_->CheckBoxConducteurPrincipal, &QCheckBox::toggled, this, [this](bool coche) {
        TControle* controle = Controle();
        TConducteur* c = GetConducteur();
        // toggled, unlike clicked, also fires when code changes the box. majPrincipal_ blocks the
        // handler then, otherwise merely showing a driver could change the control's main driver.
        if (majPrincipal_ || c == nullptr || controle == nullptr)
            return;
        controle->SetrConducteurPrincipal(coche ? c : nullptr);
    });
    connect(ui_->BitBtnChronoservices, &QPushButton::clicked, this, [] { Montre(Textes().GetSConnexionAuService()); });
    connect(ui_->BitBtnAnnexe, &QPushButton::clicked, this, [this] { OuvreAnnexe(); });
    connect(ui_->SpeedButtonNationalite, &QToolButton::clicked, this, [this] { MontreModal("TFormPays", this); });
    connect(ui_->SpeedButtonPermisPays, &QToolButton::clicked, this, [this] { MontreModal("TFormPays", this); });
    connect(ui_->SpeedButtonPermisCategorie, &QToolButton::clicked, this,
            [this] { MontreModal("TFormCategoriePermis", this); });
}

// Shared by the licence and card countries: the caller passes the two setters to use, first the
// one for the code, then the one for the text. In edition 0 the text is what the box displays, in
// the others it is the country's own title.
void TFormConducteur::ChoisitPays(TzemBoldComboBox& combo, void (TConducteur::*identifiant)(const std::string&),
                                  void (TConducteur::*texte)(const std::string&)) {
    auto* pays = dynamic_cast<TPays*>(combo.SelectedObject());
    TConducteur* c = GetConducteur();
    if (pays == nullptr || c == nullptr)
        return;
    (c->*identifiant)(pays->GetCodeAlpha());
    (c->*texte)(GetModeApplication() != 0 ? pays->GetIntitule() : combo.currentText().toStdString());
}

void TFormConducteur::OuvreAnnexe() {
    TFormConducteurAnnexe annexe(this);
    annexe.SetObjet(GetConducteur());
    // The point (width, 0) of the button is its upper right corner, so the dialog opens just to
    // the right of it.
    annexe.move(ui_->BitBtnAnnexe->mapToGlobal(QPoint(ui_->BitBtnAnnexe->width(), 0)));
    MontreModal(annexe);
}

// Does two things for the fields registered in LieComportements: it turns typed letters into
// capitals, except in edition 2, and it checks the age when the birth date is left.
bool TFormConducteur::eventFilter(QObject* objet, QEvent* event) {
    if (event->type() == QEvent::KeyPress && GetModeApplication() != 2) {
        auto* touche = static_cast<QKeyEvent*>(event);
        const QString majuscule = touche->text().toUpper();
        // Only a printable key that capitals would change is replaced. Digits, capitals and
        // control keys have nothing to convert and follow the normal path.
        if (!touche->text().isEmpty() && majuscule != touche->text() && touche->text().at(0).isPrint()) {
            QKeyEvent remplace(QEvent::KeyPress, touche->key(), touche->modifiers(), majuscule, touche->isAutoRepeat(),
                               static_cast<ushort>(touche->count()));
            // The replacement passes through this same filter. Its text is already in capitals, so
            // the test above fails and it reaches the field: "a" is sent again as "A" and then
            // accepted. Returning true stops the original key, which would otherwise be typed as
            // well.
            QApplication::sendEvent(objet, &remplace);
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && !EstEnConsultation() &&
        (objet == ui_->EditNaissance || objet == ui_->DateTimePickerNaissance)) {
        // Leaving the masked edit or the picker checks against 75 years whatever the setting.
        QMetaObject::invokeMethod(this, [this] { ControleAgeConducteur(27375); }, Qt::QueuedConnection);
    }
    return TFormAncetreListeDetail::eventFilter(objet, event);
}

}  // namespace karvelon
