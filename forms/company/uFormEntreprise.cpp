/*
 * Shows the company that is current in a list and lets the user consult, edit, create, validate or
 * cancel it, with register lookups beside the typed data. Most fields are bound to the list's
 * current handle and follow it by themselves. The SIREN, the NIC, both licence numbers, the radio
 * buttons and the country are not: EntrepriseChange loads them from the model, and leave, click or
 * selection handlers write them back. Any new unbound field therefore needs both directions. The
 * options computed once in creation_ decide which fields and pages appear, so they must be applied
 * before any code reads them.
 */
#include "forms/company/uFormEntreprise.h"

#include "ui_uFormEntreprise.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <map>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldGrid.h"
#include "display/controls/zemBoldMaskEdits.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemModelLookups.h"
#include "forms/company/core/uCartesInfractionsEntreprise.h"
#include "forms/record/core/uFicheControlable.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uEdition.h"
#include "shell/core/uRegistreEntreprises.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uFormeEmbarquee.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace {

std::string Texte(std::string_view label) { return GetTextesFormes().Texte(label); }
void Montre(const std::string& texte) { ZemShowMessage(ToQString(texte)); }
TDateTime Maintenant() { return FromQDateTime(QDateTime::currentDateTime()); }
std::string Lu(const QLineEdit& edit) { return edit.text().toStdString(); }
// The application mode serves as the edition number throughout the form; edition 1, for example,
// shows the region row.
int Edition() { return GetModeApplication(); }

// The digits of a licence number kept by a mask that drops its literals.
std::string SansSeparateurs(std::string texte) {
    // Literals and unfilled blanks go, the rest keeps its order: "12-34 5_" becomes "12345".
    std::erase_if(texte, [](char c) { return c == '-' || c == ' ' || c == '_'; });
    return texte;
}

}  // namespace

// Tells the form when the current company changes.
class TFormEntreprise::TSuiviListe final : public karvelon::IObserver {
public:
    // Attaches itself to the list for its whole lifetime, so the list handle must outlive the
    // tracker, and the callback must stay callable until the tracker is destroyed.
    TSuiviListe(TModelListHandle& liste, std::function<void()> change) : liste_(liste), change_(std::move(change)) {
        liste_.Attach(this);
    }
    ~TSuiviListe() override { liste_.Detach(this); }
    void Update(ISubject*, TSubjectStatus* status) override {
        // Other notifications from the list, or a null status, fail the cast and are ignored; only
        // a change of the current element runs the callback.
        if (const auto* change = dynamic_cast<TModelListHandleChanged*>(status); change != nullptr && change->CurrentChanged)
            change_();
    }

private:
    TModelListHandle& liste_;
    std::function<void()> change_;
};

// The order of the steps matters. The widgets must exist before they are bound, and creation_ must
// be filled before the handlers that read it can run. The tracker reports only later changes, so
// EntrepriseChange is called once by hand for the company already current. The read-only state
// comes last, when all the fields are in place.
TFormEntreprise::TFormEntreprise(QWidget* owner)
    : TFormAncetreListeDetail(owner, "Entreprise"),
      ui_(std::make_unique<Ui::TFormEntreprise>()),
      anneeCourante_([] { return QDate::currentDate().year(); }) {
    setWindowTitle(QStringLiteral("Entreprise"));
    ui_->setupUi(&Detail());
    Detail().show();
    BoldListHandle().SetRoot(nullptr, "rEntreprise");
    Grille().AddColumn(QStringLiteral("Entreprise"), "RaisonSociale", 200);
    // Without a persistence module the country list receives neither an order nor a class. The
    // order is set first, so that it is in place when the class is given.
    if (TDataModulePersistance* module = GetDataModulePersistanceGlobal()) {
        pays_.SetOrder(OrderByText<TPays>([](const TPays& p) { return p.GetTri(); }));
        pays_.SetClass(module->Reference(), TPays::StaticClassInfo());
    }
    LieChamps();
    LieComportements();
    AppliqueCreation();
    LieCartes();
    LieInfractions();
    suivi_ = std::make_unique<TSuiviListe>(BoldListHandle(), [this] { EntrepriseChange(); });
    EntrepriseChange();
    AppliqueLectureSeule(EstEnConsultation());
}

// The trackers go first, while the widgets and handles that their callbacks use still exist;
// members and the base class are destroyed only after this body.
TFormEntreprise::~TFormEntreprise() {
    suiviInfractions_.reset();
    suivi_.reset();
}

QTabWidget& TFormEntreprise::PageControl() const { return *ui_->zemPageControl; }

// Gives null when the list has no current element or when it is not a company, so callers test the
// result. The const_cast only serves to reach the list handle from a const method; nothing is
// changed through it here.
TEntreprise* TFormEntreprise::GetEntreprise() const {
    return dynamic_cast<TEntreprise*>(const_cast<TFormEntreprise*>(this)->BoldListHandle().CurrentElement());
}

// A missing company yields a missing control, so callers need a single null test.
TControle* TFormEntreprise::Controle() const {
    TEntreprise* e = GetEntreprise();
    return e != nullptr ? e->GetrControle() : nullptr;
}

// Finds the driver entry that stands for the company itself. A temporary list starts from the
// current control, follows its drivers, keeps those flagged isEntreprise, sorts them by name and
// gives its current element. The handles die on return, so the caller works on the model object
// alone and must test it for null.
TConducteur* TFormEntreprise::ConducteurEntreprise() const {
    TControle* controle = Controle();
    if (controle == nullptr)
        return nullptr;
    TModelReferenceHandle racine;
    racine.SetValue(controle);
    TModelListHandle conducteurs;
    conducteurs.SetOrder(OrderByText<TConducteur>([](const TConducteur& c) { return c.GetNom(); }));
    conducteurs.SetFilter(FilterBy<TConducteur>([](const TConducteur& c) { return c.GetisEntreprise(); }));
    conducteurs.SetRoot(&racine, "rConducteur");
    return static_cast<TConducteur*>(conducteurs.CurrentElement());
}

// ---- creation ----

void TFormEntreprise::LieChamps() {
    TModelReferenceHandle& courant = BoldListHandle().CurrentHandle();
    for (auto [edit, membre] :
         {std::pair{ui_->BoldEditRaisonSociale, "RaisonSociale"}, std::pair{ui_->BoldEditNomCondense, "NomCondense"},
          std::pair{ui_->BoldEditAdresse1, "AdresseLigne1"}, std::pair{ui_->BoldEditAdresse2, "AdresseLigne2"},
          std::pair{ui_->BoldEditCodePostal1, "AdresseCPostal"}, std::pair{ui_->BoldEditVille1, "AdresseVille"},
          std::pair{ui_->BoldEditCodePostal2, "AdresseCPostal"}, std::pair{ui_->BoldEditVille2, "AdresseVille"},
          std::pair{ui_->BoldEdit1, "TVAIntracommunautaire"}, std::pair{ui_->BoldEditCarteNumero, "CarteNumero"},
          std::pair{ui_->BoldEditLicenceIntNumeroCopie, "LicenceIntCopieNumero"},
          std::pair{ui_->BoldEditLicenceIntValidationCopie, "LicenceIntCopieValidation"},
          std::pair{ui_->BoldEditLicenceComNumeroCopie, "LicenceComCopieNumero"},
          std::pair{ui_->BoldEditLicenceComValidationCopie, "LicenceComCopieValidation"},
          std::pair{ui_->BoldEditDirigeantPrenom, "DirigeantPrenom"}, std::pair{ui_->BoldEditDirigeantNom, "DirigeantNom"},
          std::pair{ui_->BoldEditDirigeantFonction, "DirigeantFonction"},
          std::pair{ui_->BoldEditDirigeantTelephone, "DirigeantTelephone"},
          std::pair{ui_->BoldEditDirigeantEmail, "DirigeantEmail"}, std::pair{ui_->BoldEditContactPrenom, "ContactPrenom"},
          std::pair{ui_->BoldEditContactNom, "ContactNom"}, std::pair{ui_->BoldEditContactFonction, "ContactFonction"},
          std::pair{ui_->BoldEditContactTelephone, "ContactTelephone"},
          std::pair{ui_->BoldEditContactEmail, "ContactEmail"}}) {
        edit->SetBoldHandle(&courant);
        edit->SetExpression(membre);
    }
    // The first postal code edit is the one shown for France and takes 5 characters; the second
    // serves the other countries and takes up to 15.
    ui_->BoldEditCodePostal1->SetMaxLength(5);
    ui_->BoldEditCodePostal2->SetMaxLength(15);
    ui_->BoldMemo1->SetBoldHandle(&courant);
    ui_->BoldMemo1->SetExpression("Observation");
    for (auto [combo, membre] : {std::pair{ui_->BoldComboBoxDirigeantTitre, "DirigeantTitre"},
                                 std::pair{ui_->BoldComboBoxContactTitre, "ContactTitre"}}) {
        combo->SetBoldHandle(&courant);
        combo->SetExpression(membre);
        combo->SetItems({"-", "M.", "Mme", "Mlle"});
    }
    // The list stays empty without a persistence module. The sort compares bytes, so capitals come
    // before small letters and the order does not depend on the locale.
    std::vector<std::string> departements;
    if (TDataModulePersistance* module = GetDataModulePersistanceGlobal())
        for (TModelObject* objet : module->Reference().AllInstances(TLieuDepartement::StaticClassInfo()))
            departements.push_back(static_cast<TLieuDepartement*>(objet)->GetDepartement());
    std::sort(departements.begin(), departements.end());
    // Both combos show the same member, so a choice made in one concerns the other as well.
    for (TComboTexteLie* combo : {ui_->BoldComboBoxRegionBulgare, ui_->BoldComboBox1}) {
        combo->SetBoldHandle(&courant);
        combo->SetExpression("RegionBulgare");
        combo->SetItems(departements);
    }
    // The combo is tied to the cursor of the country list, not to the company. With no automatic
    // action on selection, PaysChoisi does the writing, because a choice must update two members
    // of the company, the code and the name.
    ui_->BoldComboBoxPays->SetBoldListHandle(&pays_);
    ui_->BoldComboBoxPays->SetBoldHandle(&pays_.CurrentHandle());
    ui_->BoldComboBoxPays->SelectChangeAction = TBoldComboSelectChangeAction::bdcsNone;
    for (QLabel* label : {ui_->LabelDateMAJGreco, ui_->LabelInfoGreco, ui_->LabelDateMAJGrecoInt, ui_->LabelResultatGrecoInt,
                          ui_->LabelDateMAJGrecoCom, ui_->LabelResultatGrecoCom})
        label->setTextFormat(Qt::PlainText);  // the register's texts are never rich text
}

// Computes the options once from the country settings and the edition, then applies them to the
// widgets. They stay in creation_, where EcritLicence reads the licence mask and
// BitBtnModifierClick reads the titles option, so this must run before either can be reached.
void TFormEntreprise::AppliqueCreation() {
    creation_ = CreationEntreprise(ConfigPays(), Edition());
    const TCreationEntreprise& c = creation_;
    const auto montre = [](std::initializer_list<QWidget*> widgets, bool visible) {
        for (QWidget* w : widgets)
            w->setVisible(visible);
    };
    montre({ui_->LabelSIRENOblig}, c.EtoileSiren);
    montre({ui_->LabelImmatOblig}, c.EtoileNomComplet);
    montre({ui_->LabelNomCondenseOblig}, c.EtoileNomCondense);
    montre({ui_->LabelDirigeantPrenomOblig, ui_->LabelDirigeantNomOblig}, c.EtoilesResponsable);
    montre({ui_->LabelDirigeantFonctionOblig}, c.EtoileFonctionResponsable);
    montre({ui_->LabelContactPrenomOblig, ui_->LabelContactNomOblig}, c.EtoilesAttestataire);
    montre({ui_->LabelDirigeantTelephoneOblig}, c.EtoileTelephone);
    // These two marks stay hidden whatever the options say.
    montre({ui_->LabelContactFonctionOblig, ui_->LabelContactTelephoneOblig}, false);
    montre({ui_->RadioGroupTypeActivite, ui_->RadioGroupModeFonctionnement, ui_->LabelTransport,
            ui_->LabelTypeActiviteOblig, ui_->LabelModeFonctionnementOblig},
           c.Transport);
    // Hiding a tab keeps its index, unlike removing it, so the page constants used by Focalise and
    // the validation remain valid in each configuration.
    PageControl().setTabVisible(peCartesLues, c.PageCartesLues);
    PageControl().setTabVisible(peInfractions, c.PageInfractions);
    montre({ui_->BoldComboBoxDirigeantTitre, ui_->LabelRLCivilite, ui_->BoldComboBoxContactTitre, ui_->LabelATCivilite},
           c.Civilite);
    PageControl().setCurrentIndex(peIdentite);
    ui_->MaskEditNumeroSiren->setInputMask(ToQtInputMask(c.MasqueSiren));
    // A length of 0 would prevent any typing, so only a positive length is applied.
    if (c.LongueurSiren > 0)
        ui_->MaskEditNumeroSiren->setMaxLength(c.LongueurSiren);
    montre({ui_->LabelNIC, ui_->MaskEditNumeroNic}, c.Nic);
    ui_->MaskEditNumeroNic->setMaxLength(c.LongueurNic);
    ui_->MaskEditLicenceComNumero->setMaxLength(15);
    ui_->MaskEditLicenceIntNumero->setInputMask(ToQtInputMask(c.MasqueLicenceInt));
    // The mask already fixes the length when there is one; the explicit limit is for the case
    // without a mask.
    if (c.MasqueLicenceInt.empty())
        ui_->MaskEditLicenceIntNumero->setMaxLength(c.LongueurLicenceInt);
    montre({ui_->LabelRegionBulgare, ui_->BoldComboBoxRegionBulgare}, Edition() == 1);
    montre({ui_->LabelLInt_NoCopie, ui_->BoldEditLicenceIntNumeroCopie, ui_->LabelLCo_NoCopie,
            ui_->BoldEditLicenceComNumeroCopie},
           c.CopiesLicence);
    montre({ui_->LabelLInt_ValidCopie, ui_->BoldEditLicenceIntValidationCopie, ui_->LabelLCo_ValidCopie,
            ui_->BoldEditLicenceComValidationCopie, ui_->BoldEditCarteNumero},
           false);
    montre({ui_->GroupBoxRegion}, c.GroupeRegion);
    AppliqueHauteurs();
    montre({ui_->BitBtnChronoServices, ui_->BitBtn1, ui_->BitBtn2, ui_->LabelDateMAJGrecoTitre, ui_->LabelDateMAJGreco,
            ui_->LabelInfoGrecoTitre, ui_->LabelInfoGreco, ui_->LabelMAJGrecoIntTitre, ui_->LabelDateMAJGrecoInt,
            ui_->LabelResultatGrecoIntTitre, ui_->LabelResultatGrecoInt, ui_->LabelMAJGrecoComTitre,
            ui_->LabelDateMAJGrecoCom, ui_->LabelResultatGrecoComTitre, ui_->LabelResultatGrecoCom},
           c.Greco);
}

void TFormEntreprise::AppliqueHauteurs() {
    const TCreationEntreprise& c = creation_;
    // The region row, shown in edition 1, moves the transport row down by the computed offset.
    if (c.DecalageTransport > 0) {
        // The layout adds its own spacing after the row, so that part is taken off the height.
        // With an offset of 30 and a spacing of 6, the row gets 24, and 24 + 6 moves the next row
        // down by exactly 30.
        const int hauteur = c.DecalageTransport - ui_->LayoutIdentite->verticalSpacing();
        for (QWidget* w : {static_cast<QWidget*>(ui_->LabelRegionBulgare), static_cast<QWidget*>(ui_->BoldComboBoxRegionBulgare)})
            w->setFixedHeight(hauteur);
    }
    // The interior licence group at the top, the community one right below it at its computed top.
    constexpr int kHautLicenceInt = 8;
    QMargins marges = ui_->LayoutLicence->contentsMargins();
    marges.setTop(kHautLicenceInt);
    ui_->LayoutLicence->setContentsMargins(marges);
    // The spacing is what remains between the bottom of the first group and the wanted top of the
    // second. With a top of 120 and a height of 100, it is 120 - 100 - 8 = 12, and 8 + 100 + 12
    // gives 120 again.
    ui_->LayoutLicence->setSpacing(c.HautLicenceCom - c.HauteurLicence - kHautLicenceInt);
    ui_->GroupBoxLicenceInt->setFixedHeight(c.HauteurLicence);
    ui_->GroupBoxLicenceCom->setFixedHeight(c.HauteurLicence);
}

// Installs the key and focus filter and connects the unbound controls. The filter reaches only the
// line edits that exist under the detail panel at this moment, so an edit created later must
// install it itself.
void TFormEntreprise::LieComportements() {
    for (QWidget* champ : Detail().findChildren<QLineEdit*>())
        champ->installEventFilter(this);
    // textEdited fires for the user's typing but not for setText, so a number is checked afresh
    // after a correction, and loading a company does not pass through here. EntrepriseChange
    // clears both flags itself.
    connect(ui_->MaskEditNumeroSiren, &QLineEdit::textEdited, this, [this] { sirenSignale_ = false; });
    connect(ui_->MaskEditNumeroNic, &QLineEdit::textEdited, this, [this] { nicSignale_ = false; });
    ui_->BoldComboBoxPays->OnSelectChanged = [this](TzemBoldComboBox&) { PaysChoisi(); };
    // The combo is not a line edit, so the loop above misses it; eventFilter needs its loss of
    // focus to call PaysQuitte.
    ui_->BoldComboBoxPays->installEventFilter(this);
    // Listens to clicked rather than toggled: setChecked in EntrepriseChange does not emit
    // clicked, so showing a company never writes its values back. The codes 0 and 1 given below
    // must match those that EntrepriseChange reads.
    const auto radio = [this](QRadioButton* bouton, bool type, int valeur) {
        connect(bouton, &QRadioButton::clicked, this, [this, type, valeur] {
            TEntreprise* e = GetEntreprise();
            if (e != nullptr && type)
                e->SetTypeActivite(valeur);
            else if (e != nullptr)
                e->SetModeFonctionnement(valeur);
        });
    };
    radio(ui_->RadioButtonMarchandises, true, 0);
    radio(ui_->RadioButtonVoyageurs, true, 1);
    radio(ui_->RadioButtonCompteAutrui, false, 0);
    radio(ui_->RadioButtonComptePropre, false, 1);
    connect(ui_->BitBtnChronoServices, &QPushButton::clicked, this, [this] { InterrogeGreco(); });
    connect(ui_->BitBtn1, &QPushButton::clicked, this, [this] { ValideLicenceGreco(true); });
    connect(ui_->BitBtn2, &QPushButton::clicked, this, [this] { ValideLicenceGreco(false); });
}

// ---- showing and the current company ----

void TFormEntreprise::showEvent(QShowEvent* event) {
    TFormAncetreListeDetail::showEvent(event);
    // Selects the first company when the list has entries but none is current, so that the detail
    // panel has something to show.
    if (BoldListHandle().CurrentElement() == nullptr && BoldListHandle().Count() > 0)
        BoldListHandle().SetCurrentIndex(0);
    // The SIREN is retained on the first showing only. Doing it on each one would replace the
    // value kept at the start of an edit if the form were hidden and shown again meanwhile.
    if (!affichage_)
        RetientSiren();
    affichage_ = true;
    UpdateRights();
}

// Keeps the value that BitBtnAnnulerClick puts back; it is empty when there is no current company.
void TFormEntreprise::RetientSiren() {
    const TEntreprise* e = GetEntreprise();
    sirenRetenu_ = e != nullptr ? e->GetNumeroSIREN() : std::string();
}

// Reloads what the bindings do not cover. It runs from the constructor, from the tracker and after
// a cancel. MajRacines comes before the null test, so it runs even when no company is current.
void TFormEntreprise::EntrepriseChange() {
    MajRacines();
    TEntreprise* e = GetEntreprise();
    if (e == nullptr)
        return;
    // Qt does not let the checked button of an exclusive group be unchecked by code, so
    // exclusivity is lifted while both are set. A value of 0 checks the first, 1 the second, and
    // another value such as -1 leaves both clear instead of keeping the previous company's choice.
    const auto coche = [](QRadioButton* premier, QRadioButton* second, int valeur) {
        for (QRadioButton* b : {premier, second})
            b->setAutoExclusive(false);
        premier->setChecked(valeur == 0);
        second->setChecked(valeur == 1);
        for (QRadioButton* b : {premier, second})
            b->setAutoExclusive(true);
    };
    coche(ui_->RadioButtonMarchandises, ui_->RadioButtonVoyageurs, e->GetTypeActivite());
    coche(ui_->RadioButtonCompteAutrui, ui_->RadioButtonComptePropre, e->GetModeFonctionnement());
    ui_->MaskEditLicenceIntNumero->setText(ToQString(e->GetLicenceIntNumero()));
    ui_->MaskEditLicenceComNumero->setText(ToQString(e->GetLicenceComNumero()));
    ui_->MaskEditNumeroSiren->setText(ToQString(e->GetNumeroSIREN()));
    ui_->MaskEditNumeroNic->setText(ToQString(e->GetnumeroNic()));
    // The flags belong to the number shown before; left set, they would carry over to the new
    // company's numbers.
    sirenSignale_ = nicSignale_ = false;
    AfficheFranceOuNon();
    const bool tva = e->GetPays() != Texte("LabelSFFrance");
    ui_->BoldEdit1->setVisible(tva);
    ui_->LabelTVAIntra->setVisible(tva);
    SynchronisePays();
    AfficheGreco();
}

// Shows the French or the foreign pair of postal code and town. The stored country name is
// compared with the localised label for France, and having no company counts as foreign.
void TFormEntreprise::AfficheFranceOuNon() {
    const TEntreprise* e = GetEntreprise();
    const bool france = e != nullptr && e->GetPays() == Texte("LabelSFFrance");
    ui_->BoldEditCodePostal1->setVisible(france);
    ui_->BoldEditVille1->setVisible(france);
    ui_->BoldEditCodePostal2->setVisible(!france);
    ui_->BoldEditVille2->setVisible(!france);
}

// Decides by the country code, which PaysChoisi has just updated; without a company the VAT field
// is shown.
void TFormEntreprise::AfficheTva() {
    const TEntreprise* e = GetEntreprise();
    const bool tva = e == nullptr || TvaVisible(e->GetPays_ID());
    ui_->BoldEdit1->setVisible(tva);
    ui_->LabelTVAIntra->setVisible(tva);
}

void TFormEntreprise::AfficheGreco() {
    const TEntreprise* e = GetEntreprise();
    if (e == nullptr)
        return;
    const auto affiche = [](QLabel* labelDate, QLabel* labelTexte, TDateTime date, const std::string& texte) {
        // TexteGreco gives either the result's text or the marker kJamaisGreco. With the marker,
        // both labels show it and the date is not formatted; otherwise the date label reads like
        // "05/03/2024 14:07".
        const std::string affiche = TexteGreco(date, texte);
        labelDate->setText(affiche == kJamaisGreco ? ToQString(affiche)
                                                   : ToQDateTime(date).toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        labelTexte->setText(ToQString(affiche));
    };
    affiche(ui_->LabelDateMAJGreco, ui_->LabelInfoGreco, e->GetDateMAJGreco(), e->GetInfoGreco());
    affiche(ui_->LabelDateMAJGrecoInt, ui_->LabelResultatGrecoInt, e->GetDateMAJGrecoInterieure(),
            e->GetResultatGrecoInterieure());
    affiche(ui_->LabelDateMAJGrecoCom, ui_->LabelResultatGrecoCom, e->GetDateMAJGrecoCommunautaire(),
            e->GetResultatGrecoCommunautaire());
}

// ---- country ----

void TFormEntreprise::SynchronisePays() {
    TEntreprise* e = GetEntreprise();
    if (e == nullptr)
        return;
    std::vector<const TPays*> liste;
    for (TModelObject* objet : pays_.Objects())
        liste.push_back(static_cast<const TPays*>(objet));
    const std::string id = IdentifiantPaysSynchronise(e->GetPays(), e->GetPays_ID(), liste);
    // Written only when it differs, so merely showing a company whose code is already right leaves
    // the model untouched.
    if (id != e->GetPays_ID())
        e->SetPays_ID(id);
    SelectPaysByCode(pays_, CodePaysSelectionne(id));
}

// Copies the chosen country into the company. Choosing the same code again keeps the stored name
// as it is. The VAT field follows at once, while the postal code and town pair changes only when
// the combo loses the focus, through PaysQuitte.
void TFormEntreprise::PaysChoisi() {
    TEntreprise* e = GetEntreprise();
    if (e == nullptr)
        return;
    const auto* pays = dynamic_cast<const TPays*>(ui_->BoldComboBoxPays->SelectedObject());
    if (pays != nullptr && pays->GetCodeAlpha() != e->GetPays_ID()) {
        e->SetPays_ID(pays->GetCodeAlpha());
        e->SetPays(TextePays(pays->GetCodeAlpha(), pays->GetIntitule(), Edition()));
    }
    AfficheTva();
}

void TFormEntreprise::PaysQuitte() { AfficheFranceOuNon(); }

// ---- fields written on leaving ----

void TFormEntreprise::EcritSiren() {
    TEntreprise* e = GetEntreprise();
    if (e != nullptr && !EstEnConsultation() && e->GetNumeroSIREN() != Lu(*ui_->MaskEditNumeroSiren))
        e->SetNumeroSIREN(Lu(*ui_->MaskEditNumeroSiren));
}

void TFormEntreprise::EcritNic() {
    TEntreprise* e = GetEntreprise();
    if (e != nullptr && !EstEnConsultation() && e->GetnumeroNic() != Lu(*ui_->MaskEditNumeroNic))
        e->SetnumeroNic(Lu(*ui_->MaskEditNumeroNic));
}

// Separators are removed before the comparison, since the model holds the interior number without
// them when a mask is used. Otherwise "12-345" would differ from a stored "12345" at each exit.
// Without a mask the text goes in as typed, as it does for the community number.
void TFormEntreprise::EcritLicence(bool interieure) {
    TEntreprise* e = GetEntreprise();
    if (e == nullptr || EstEnConsultation())
        return;
    if (interieure) {
        std::string numero = Lu(*ui_->MaskEditLicenceIntNumero);
        if (!creation_.MasqueLicenceInt.empty())
            numero = SansSeparateurs(numero);
        if (numero != e->GetLicenceIntNumero())
            e->SetLicenceIntNumero(numero);
    } else if (Lu(*ui_->MaskEditLicenceComNumero) != e->GetLicenceComNumero()) {
        e->SetLicenceComNumero(Lu(*ui_->MaskEditLicenceComNumero));
    }
}

// Writes the four unbound numbers in one go, without the checks, messages and focus moves of the
// leave handlers.
void TFormEntreprise::EcritChampsNonLies() {
    EcritSiren();
    EcritNic();
    EcritLicence(true);
    EcritLicence(false);
}

// The number is written before it is checked, so a wrong one still reaches the model and is caught
// again on validation. The flag tells SignaleSiren that the message has been shown; typing in the
// field or changing company clears it.
void TFormEntreprise::SirenQuitte() {
    EcritSiren();
    if (!SignaleSiren(Lu(*ui_->MaskEditNumeroSiren), Edition(), sirenSignale_))
        return;
    Montre(Texte("LabelSSIRENIncorrect"));
    sirenSignale_ = true;
    ui_->MaskEditNumeroSiren->setFocus();
}

// Works like SirenQuitte, but the check takes the SIREN and the NIC together.
void TFormEntreprise::NicQuitte() {
    EcritNic();
    if (!SignaleNic(Lu(*ui_->MaskEditNumeroSiren), Lu(*ui_->MaskEditNumeroNic), Edition(), nicSignale_))
        return;
    Montre(Texte("LabelSNICIncorrect"));
    nicSignale_ = true;
    ui_->MaskEditNumeroNic->setFocus();
}

// Returns 0 when the licence is right or is not subject to the check. Any other result shows its
// message, and only 1 also brings the user back to the field. The check reads the field and not
// the model, so it sees the separators of the mask, and it asks for the year at that moment, which
// keeps a form left open over New Year correct.
int TFormEntreprise::LicenceQuittee(bool interieure) {
    EcritLicence(interieure);
    const TEntreprise* e = GetEntreprise();
    if (e == nullptr || !LicenceVerifiee(Edition(), e->GetPays(), Texte("LabelSFFrance")))
        return 0;
    QLineEdit* champ = interieure ? ui_->MaskEditLicenceIntNumero : ui_->MaskEditLicenceComNumero;
    const TVerificationLicence v = VerifieLicence(Lu(*champ), anneeCourante_());
    if (v.Resultat == 0)
        return 0;
    Montre(Texte(v.Message));
    if (v.Resultat == 1)
        champ->setFocus();
    return v.Resultat;
}

// Proposes a short name from the company name, only while the short name is empty, so one already
// entered is never replaced. The shortened text is stored even when characters had to be dropped;
// the message and the focus then invite the user to look at it.
void TFormEntreprise::RaisonSocialeQuittee() {
    TEntreprise* e = GetEntreprise();
    if (e == nullptr || EstEnConsultation() || !e->GetNomCondense().empty())
        return;
    const TNomCondense nom = NomCondenseDepuisRaisonSociale(e->GetRaisonSociale());
    e->SetNomCondense(nom.Texte);
    if (!nom.CaracteresRetires)
        return;
    Montre(Texte("LabelNomCondFromRaisonSociale") + "\r\n" + Texte("LabelSCaractInterditsNonCopies"));
    ui_->BoldEditNomCondense->setFocus();
}

bool TFormEntreprise::eventFilter(QObject* objet, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(event);
        const QString texte = touche->text();
        // Combinations with Ctrl or Alt are shortcuts, not text, and go on unfiltered, as do keys
        // without a printable character such as Backspace.
        const bool commande = (touche->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) != 0;
        if (!commande && !texte.isEmpty() && texte.at(0).isPrint() && objet != ui_->BoldComboBoxPays) {
            const TFiltreTouche filtre = FiltreTouche(GroupeTouches(objet->objectName().toStdString()),
                                                      texte.at(0).unicode(), ConfigPays(), Edition());
            if (filtre.Refusee)
                return true;
            const QString majuscule = texte.toUpper();
            if (filtre.Majuscule && majuscule != texte) {
                // The replacement event comes back through this same filter, but its text is
                // already in capitals, so the second pass lets it through and there is no endless
                // loop: "a" is resent as "A", which equals its own capital. Returning true
                // discards the original, otherwise both letters would be typed.
                QKeyEvent remplace(QEvent::KeyPress, touche->key(), touche->modifiers(), majuscule,
                                   touche->isAutoRepeat(), static_cast<ushort>(touche->count()));
                QApplication::sendEvent(objet, &remplace);
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // After the bound edit has written its own value.
        const std::map<QObject*, std::function<void()>> sorties = {
            {ui_->BoldEditRaisonSociale, [this] { RaisonSocialeQuittee(); }},
            {ui_->BoldEditNomCarte, [this] { RaisonSocialeQuittee(); }},
            {ui_->BoldEditNumeroCarte, [this] { RaisonSocialeQuittee(); }},
            {ui_->BoldEditNumeroSerie, [this] { RaisonSocialeQuittee(); }},
            {ui_->MaskEditNumeroSiren, [this] { SirenQuitte(); }},
            {ui_->MaskEditNumeroNic, [this] { NicQuitte(); }},
            {ui_->MaskEditLicenceIntNumero, [this] { LicenceQuittee(true); }},
            {ui_->MaskEditLicenceComNumero, [this] { LicenceQuittee(false); }},
            {ui_->BoldComboBoxPays, [this] { PaysQuitte(); }}};
        // The handler is queued, so it runs from the event loop once the focus change is complete.
        // A message box or a setFocus called directly from here would interfere with the change
        // still under way.
        if (const auto it = sorties.find(objet); it != sorties.end())
            QMetaObject::invokeMethod(this, it->second, Qt::QueuedConnection);
    }
    return TFormAncetreListeDetail::eventFilter(objet, event);
}

// ---- consultation and edition ----

bool TFormEntreprise::SetModeConsultation(bool consultation) {
    // When the base class refuses the change, the fields must keep their state, so nothing else is
    // done.
    if (!TFormAncetreListeDetail::SetModeConsultation(consultation))
        return false;
    if (ui_ == nullptr)
        return true;
    AppliqueLectureSeule(consultation);
    // This comes after the base class has set its buttons, and applies whichever mode is entered;
    // MajBoutonsPage then has the last word on the buttons.
    BitBtnCreer().setEnabled(false);
    MajBoutonsPage();
    return true;
}

void TFormEntreprise::AppliqueLectureSeule(bool consultation) {
    for (QLineEdit* edit : Detail().findChildren<QLineEdit*>()) {
        // The inner edit of an editable combo is left to the combo loop below, which treats the
        // control as a whole.
        if (qobject_cast<QComboBox*>(edit->parentWidget()) != nullptr)
            continue;
        SetControlReadOnly(edit, consultation);
    }
    SetControlReadOnly(ui_->BoldMemo1, consultation);
    for (QComboBox* combo : Detail().findChildren<QComboBox*>())
        SetControlReadOnly(combo, consultation);
    for (QWidget* groupe : {ui_->RadioGroupTypeActivite, ui_->RadioGroupModeFonctionnement})
        groupe->setEnabled(!consultation);
    // What the card reading gave and the infringement's details are never typed here.
    for (QLineEdit* edit : {ui_->BoldEditNumeroSerie, ui_->BoldEditDateArchivage, ui_->EditDebutInfraction,
                            ui_->EditFinInfraction, ui_->EditDureeInfraction, ui_->EditNormeInfraction,
                            ui_->EditGraviteInfraction, ui_->EditNATINF})
        SetControlReadOnly(edit, true);
    SetControlReadOnly(ui_->MemoObjet, true);
}

// The page comes first, because a field on a hidden page cannot take the focus. A null field only
// changes the page, which covers an object name that findChild does not find.
void TFormEntreprise::Focalise(int page, QWidget* champ) {
    PageControl().setCurrentIndex(page);
    if (champ != nullptr)
        champ->setFocus();
}

void TFormEntreprise::BitBtnModifierClick() {
    // Retained before the base class starts the edit, so that a cancel can return to this value.
    RetientSiren();
    TFormAncetreListeDetail::BitBtnModifierClick();
    switch (PageControl().currentIndex()) {
        case peIdentite:
            return Focalise(peIdentite, ui_->BoldEditRaisonSociale);
        case peLicence:
            return Focalise(peLicence, ui_->MaskEditLicenceIntNumero);
        case peContacts:
            // Without titles the combo is hidden and could not take the focus, so the first name
            // is used instead.
            return Focalise(peContacts, creation_.Civilite ? static_cast<QWidget*>(ui_->BoldComboBoxDirigeantTitre)
                                                           : ui_->BoldEditDirigeantPrenom);
        case peCartesLues:
            return Focalise(peCartesLues, GetCarteCourante() != nullptr ? ui_->BoldEditNomCarte : nullptr);
        default:
            return;
    }
}

void TFormEntreprise::BitBtnCreerClick() {
    // Taken before the base class acts, so the SIREN kept is that of the company current before
    // the creation.
    RetientSiren();
    TFormAncetreListeDetail::BitBtnCreerClick();
    Focalise(peIdentite, ui_->BoldEditRaisonSociale);
}

// Checks, then saves. On the card page only the current card is checked, and nothing is if there
// is none; on the other pages the company is checked. The first error shows its message, leads to
// its field and stops everything before any saving.
void TFormEntreprise::BitBtnValiderClick() {
    TEntreprise* e = GetEntreprise();
    const TCarteEntreprise* carte = GetCarteCourante();
    if (PageControl().currentIndex() == peCartesLues && carte != nullptr) {
        if (const auto erreur = VerifieCarte(carte->GetNom(), carte->GetNumeroCarte())) {
            Montre(Texte(erreur->Message));
            Focalise(peCartesLues, Detail().findChild<QWidget*>(QString::fromStdString(erreur->Champ)));
            return;
        }
    } else if (e != nullptr && PageControl().currentIndex() != peCartesLues) {
        if (const auto erreur = PremiereErreur(*e, ConfigPays(), Edition())) {
            Montre(Texte(erreur->Message));
            // Errors 7 and 8 are treated as the SIREN and NIC messages already shown, so that
            // leaving the field does not announce them a second time. The "or" keeps a flag set
            // earlier when the error is another one.
            sirenSignale_ = sirenSignale_ || erreur->Numero == 7;
            nicSignale_ = nicSignale_ || erreur->Numero == 8;
            Focalise(erreur->Page, Detail().findChild<QWidget*>(QString::fromStdString(erreur->Champ)));
            return;
        }
    }
    // The driver entry standing for the company carries its short name after a space, so "ABC"
    // gives " ABC". It is renamed before the saving steps below, and keeps its old name if the
    // short name is empty.
    if (e != nullptr && !e->GetNomCondense().empty())
        if (TConducteur* pseudo = ConducteurEntreprise())
            pseudo->SetNom(" " + e->GetNomCondense());
    if (ConfigPays().CP_SauvegardeModifsEnDirect)
        ValideControleSeul();
    TFormAncetreListeDetail::BitBtnValiderClick();
    // The validated number becomes the one that a later cancel returns to.
    RetientSiren();
}

// Lets the base class cancel first, then repairs what it may leave behind: the country code and
// the SIREN. These corrections are themselves changes to the model, hence ValideModeles after
// them. EntrepriseChange comes last, because the unbound fields would otherwise still show the
// abandoned input.
void TFormEntreprise::BitBtnAnnulerClick() {
    TFormAncetreListeDetail::BitBtnAnnulerClick();
    SetModeConsultation(true);
    SynchronisePays();
    // The SIREN of the start of this edit, not of the showing: an earlier validated change stays.
    if (TEntreprise* e = GetEntreprise(); e != nullptr && e->GetNumeroSIREN() != sirenRetenu_)
        e->SetNumeroSIREN(sirenRetenu_);
    ValideModeles();
    EntrepriseChange();
}

// ---- rights ----

void TFormEntreprise::UpdateRights() {
    // The answer has three cases: show, hide, or no value, which leaves the buttons as they are.
    const std::optional<bool> visible = BoutonsFichesVisibles(ConfigPays().CP_ActiveDirectory,
                                                              DroitsUtilisateur()[DroitFiches]);
    if (!visible)
        return;
    for (QPushButton* bouton : {&BitBtnModifier(), &BitBtnCreer(), &BitBtnSupprimer(), ui_->BitBtnAjoutInfraction,
                                ui_->SpeedButtonSupprimerInfraction})
        bouton->setVisible(*visible);
}

// ---- register ----

void TFormEntreprise::InterrogeGreco() {
    TEntreprise* e = GetEntreprise();
    if (e == nullptr)
        return;
    // Read from the field, so a number just typed is used even if its queued leave handler has not
    // yet written it to the model.
    const std::string siren = Lu(*ui_->MaskEditNumeroSiren);
    if (siren.empty()) {
        Montre(Texte("LabelSSirenVide"));
        return;
    }
    const std::optional<TDonneesEntrepriseGreco> donnees = GetDonneesEntrepriseGreco(siren);
    if (!donnees)
        return;
    if (GrecoNonTrouve(*donnees)) {
        Montre(Texte("LabelSAucuneDonneeGreco"));
        return;
    }
    // A company without data is filled directly. If it has some, anything but an explicit Yes,
    // including closing the dialog, leaves it unchanged.
    if (EntrepriseRenseignee(*e) &&
        ZemMessageDlg(ToQString(Texte("LabelSDonneesGrecoEcraserDonnees")), TMsgDlgType::mtConfirmation,
                      TMsgDlgButtons{mbYes, mbNo}) != mrYes)
        return;
    e->SetRaisonSociale(donnees->raisonSociale);
    e->SetNomCondense(donnees->raisonSociale);
    e->SetPays(donnees->pays);
    e->SetAdresseLigne1(donnees->adresse1);
    e->SetAdresseLigne2(donnees->adresse2);
    e->SetAdresseCPostal(donnees->codePostal);
    e->SetAdresseVille(donnees->commune);
    e->SetDateMAJGreco(Maintenant());
    e->SetInfoGreco(donnees->info);
    // The register supplies the country's name only, so the code and the combo must be brought
    // into line before saving and display.
    SynchronisePays();
    if (!GestionGlobal().GetEnEdition())
        ValideModeles();
    AfficheFranceOuNon();
    AfficheGreco();
}

// Asks the register about one licence copy and stores the answer with its time. The type of
// activity is part of the request, so one of its two buttons must be checked; a company whose
// stored type is neither 0 nor 1 has none, and the user is sent to the identity page.
void TFormEntreprise::ValideLicenceGreco(bool interieure) {
    TEntreprise* e = GetEntreprise();
    if (e == nullptr)
        return;
    if (!ui_->RadioButtonMarchandises->isChecked() && !ui_->RadioButtonVoyageurs->isChecked()) {
        Montre(Texte("LabelSTypeActiviteManquant"));
        PageControl().setCurrentIndex(peIdentite);
        return;
    }
    const int type = TypeLicenceGreco(interieure, ui_->RadioButtonVoyageurs->isChecked() ? 1 : 0);
    const std::string resultat =
        interieure ? ValideCopieLicenceGreco(e->GetNumeroSIREN(), Lu(*ui_->MaskEditLicenceIntNumero),
                                             e->GetLicenceIntCopieNumero(), type)
                   : ValideCopieLicenceGreco(e->GetNumeroSIREN(), e->GetLicenceComNumero(),
                                             e->GetLicenceComCopieNumero(), type);
    // An empty result leaves the previous answer and its date in place.
    if (resultat.empty())
        return;
    if (interieure) {
        e->SetResultatGrecoInterieure(resultat);
        e->SetDateMAJGrecoInterieure(Maintenant());
    } else {
        e->SetResultatGrecoCommunautaire(resultat);
        e->SetDateMAJGrecoCommunautaire(Maintenant());
    }
    // During an edit the result belongs to it: "Valider" saves it, "Annuler" undoes it.
    if (!GestionGlobal().GetEnEdition())
        ValideModeles();
    AfficheGreco();
}

// Registers a factory, not a form: each call builds a new instance under the given owner. It must
// run before the form is requested by its key.
void EnregistreFormesEntreprise() {
    EnregistreForme(kFormEntreprise, [](QWidget* owner) -> TFormAncetre* { return new TFormEntreprise(owner); });
}

}  // namespace karvelon
