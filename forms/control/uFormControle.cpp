/*
 * Drives the form in which a control is created, opened, edited, validated, cancelled and closed.
 * The constructor binds widgets to the model through handle_; dates, place type and observations
 * have no such binding and are copied by the form's own code. UpdateEtatControles collects the
 * inputs, lets EtatControles decide and applies the answer, and consultation_ then keeps the
 * writing methods quiet while reading. RefreshEntete puts the loaded control into handle_, and
 * RefreshAffichage adds the derived displays. affichage_ and avertissement_ keep the form's own
 * updates and messages from being taken for user input.
 */
#include "forms/control/uFormControle.h"
#include "forms/control/uExportFichiersControle.h"

#include "ui_uFormControle.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QtCore/QEventLoop>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "acquisition/disc/uImagesDisque.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemControlState.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemModelLookups.h"
#include "forms/control/core/uComposantsAnalyse.h"
#include "forms/control/uFormControleEntreprise.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uListesReference.h"
#include "model/reference/uPosteSession.h"
#include "model/results/uRecapInfraction.h"
#include "shell/core/uArchiveControle.h"
#include "shell/core/uClotureControle.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uEdition.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uOutilsControle.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uListeControles.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemActivites.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemSources.h"
#include "display/controls/zemSablier.h"

namespace karvelon {

namespace {

// Dereferences the global module without a test, so it may be called only while that module
// exists. The factory in EnregistreFormesControle refuses to make the form without one; closeEvent
// and RefreshEntete test for it again themselves.
TDataModulePersistance& Module() { return *GetDataModulePersistanceGlobal(); }

// Types 2 and 3 are the area and the other place, counted from 0 in the order of the radio
// buttons; 0 and 1, the office and the company, are not road controls.
bool EstRoute(int lieuType) { return lieuType == 2 || lieuType == 3; }

// Turns the letters typed into an edit to upper case.
class TMajuscules final : public QObject {
public:
    using QObject::QObject;

protected:
    // A key press with lower-case text is swallowed and sent again in upper case: "a" comes back
    // here as "A", equals its own upper case and passes. That test is what ends the recursion.
    // Keys without text, such as the arrows, pass untouched.
    bool eventFilter(QObject* cible, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* touche = static_cast<QKeyEvent*>(event);
        const QString texte = touche->text();
        if (texte.isEmpty() || texte == texte.toUpper()) return false;
        // Key, modifiers, repeat flag and count are copied, so the edit sees the same key press
        // with only its text changed.
        QKeyEvent majuscule(QEvent::KeyPress, touche->key(), touche->modifiers(), texte.toUpper(), touche->isAutoRepeat(),
                            static_cast<quint16>(touche->count()));
        // sendEvent delivers before it returns, which is why an event on the stack will do here; a
        // posted event would need one on the heap.
        QCoreApplication::sendEvent(cible, &majuscule);
        return true;
    }
};

// Keeps the user's input out of the application for one scope (the wait for the backup tool),
// while the windows go on being painted.
class TSaisieBloquee final : public QObject {
public:
    // Installed on the application, the filter sees events before the objects they are meant for,
    // whichever window they go to. The destructor takes it out again, so the object's scope is
    // exactly the time the input is held back.
    TSaisieBloquee() { qApp->installEventFilter(this); }
    ~TSaisieBloquee() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // True swallows the event. Paint, timer and other events go through the default branch, so
        // the windows stay alive. ShortcutOverride is listed because Qt sends it before it matches
        // a key to a shortcut.
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            case QEvent::ShortcutOverride: return true;
            default: return false;
        }
    }
};

}  // namespace

// What reads the stored card and vehicle-unit files of the drivers.
struct TFormControle::TAnalyse : TComposantsAnalyse {};

void EnregistreFormesControle() {
    EnregistreForme(kFormControle, [](QWidget* owner) -> TFormAncetre* {
        // The constructor reads the reference space through Module(), so without a persistence
        // module the factory gives no form at all; a caller has to expect nullptr.
        if (GetDataModulePersistanceGlobal() == nullptr) return nullptr;
        return new TFormControle(owner);
    });
}

// The order matters. handle_ must be chosen before the binding methods hand it to the widgets. The
// company page and export_ must exist before Loaded, because selecting a page there can run
// PageChange, which uses both. The main window learns of the form last, once it is fully set up.
TFormControle::TFormControle(QWidget* owner) : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormControle>()) {
    ui_->setupUi(this);
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    // The main window's handle is shared when it offers one, so that a control put into it is the
    // same for both; otherwise the form falls back on its own handle.
    handle_ = fenetre != nullptr && fenetre->HandleControle() != nullptr ? fenetre->HandleControle() : &handlePropre_;
    Lie();
    LieLieu();
    LieBulletin();
    CreePageEntreprise();
    Connecte();
    export_ = std::make_unique<TExportFichiersControle>(*this, *ui_->BitBtnExporterFichiers, *ui_->BitBtnGraverFichiers,
                                                        [this] { return ControleCourant(); });
    Loaded();
    FormCreate();
    if (fenetre != nullptr) fenetre->SetControlesDecoupage(this);
}

TFormControle::~TFormControle() {
    // The main window holds a pointer to this form for the cutting walk, so it is withdrawn before
    // the form goes.
    if (IFenetrePrincipale* fenetre = GetFenetrePrincipale()) fenetre->SetControlesDecoupage(nullptr);
    // A form destroyed in the middle of editing would leave the global editing flag set; a form
    // that was only reading leaves the flag alone.
    if (GestionGlobal().GetEnEdition() && !consultation_) GestionGlobal().SetEnEdition(false);
}

// Gives nullptr when the handle is empty or holds an object of another class, so callers test the
// result before using it.
TControle* TFormControle::ControleCourant() const { return dynamic_cast<TControle*>(handle_->Value()); }

IListeControles* TFormControle::Liste() const {
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    // There is no list without a main window. ListeVide counts that case as empty, which disables
    // the buttons that need an entry.
    return fenetre != nullptr ? fenetre->ListeControles() : nullptr;
}

bool TFormControle::ListeVide() const {
    IListeControles* liste = Liste();
    return liste == nullptr || liste->Liste().Count() == 0;
}

QPushButton* TFormControle::Bouton(const QString& caption) const {
    // The search compares the text shown, including a "&" shortcut mark, and takes the first
    // match. A changed or translated caption therefore changes what is found, and nullptr means no
    // button has that text.
    for (QPushButton* bouton : ui_->PanelBoutons->findChildren<QPushButton*>())
        if (bouton->text() == caption) return bouton;
    return nullptr;
}

// ---- set-up ----

void TFormControle::Lie() {
    using TLien = std::pair<TLocalizerBoldEdit*, const char*>;
    // The member paths are plain texts, so the compiler does not check them against the model: a
    // member renamed there has to be renamed here too.
    for (auto [edit, chemin] : {TLien{ui_->BoldEditControleurCivilite, "Controleur_Civilite"},
                                TLien{ui_->BoldEditControleurNom, "Controleur_Nom"},
                                TLien{ui_->BoldEditControleurPrenom, "Controleur_Prenom"},
                                TLien{ui_->BoldEditControleurFonction, "Controleur_FonctionOuGrade"},
                                TLien{ui_->BoldEditEntreprise, "rEntreprise.RaisonSociale"},
                                TLien{ui_->BoldEditNumeroBDC, "NumeroBDC"},
                                TLien{ui_->BoldEditVersion, "Version"},
                                TLien{ui_->BoldEditImmatriculation, "Immatriculation"},
                                TLien{ui_->BoldEditNbJournees, "NbJourActivitesCalc"},
                                TLien{ui_->BoldEditNbVehicules, "calcVehiculeNb"},
                                TLien{ui_->BoldEditNbConducteurs, "calcConducteurNb_WithoutEntreprise"}}) {
        edit->SetBoldHandle(handle_);
        edit->SetExpression(chemin);
    }
    // These edits only show. The number, the version and the registration are missing on purpose
    // of the loop, as AppliqueEtat sets them at each state change. The controller's name is set
    // again there too, since CP_AllowModifControllerName can open it.
    for (TLocalizerBoldEdit* edit : {ui_->BoldEditControleurCivilite, ui_->BoldEditControleurNom,
                                     ui_->BoldEditControleurPrenom, ui_->BoldEditControleurFonction,
                                     ui_->BoldEditEntreprise, ui_->BoldEditNbJournees, ui_->BoldEditNbVehicules,
                                     ui_->BoldEditNbInfractions, ui_->BoldEditNbConducteurs})
        SetControlReadOnly(edit, true);
    for (TLocalizerBoldEdit* edit : {ui_->BoldEditImmatriculation, ui_->BoldEditEntreprise, ui_->BoldEditVersion})
        edit->installEventFilter(MakeChild<TMajuscules>(edit));
    ui_->DateTimePickerControleHeure->SetKind(TZemDateTimePicker::TKind::dtkTime);
    ui_->DateTimePickerHeureFinControle->SetKind(TZemDateTimePicker::TKind::dtkTime);
    // The pickers have no expression of their own. One follower per member calls AfficheDates,
    // which refreshes all five pickers whichever member changed; suiviDates_ owns the followers
    // and keeps them alive with the form.
    for (const char* membre : {"ControleDate", "DebutPeriodeControle", "FinPeriodeControle", "HeureFinControle"}) {
        auto suivi = std::make_unique<TModelMemberFollower>([this] { AfficheDates(); });
        suivi->SetExpression(membre);
        suivi->SetHandle(handle_);
        suiviDates_.push_back(std::move(suivi));
    }
    // Without a main window there is no list to bind, and the grid stays without a column. The
    // country setting picks which summary member the single column shows.
    if (IListeControles* liste = Liste()) {
        ui_->zemBoldSortingGridControleRef->SetBoldHandle(&liste->Liste());
        ui_->zemBoldSortingGridControleRef->AddColumn(QString(), ConfigPays().CP_PaysSet ? "ResumeSET" : "Resume");
    }
    ui_->zemBoldSortingGridControleRef->SetReadOnly(true);
    ui_->zemBoldSortingGridControleRef->SetAllowKeyDelete(false);
}

// ---- place, bulletin and controllers: set-up ----

namespace {

// The combo box offers the list and shows its current element; a choice is written through the
// model's handler, then handed to apres.
void LieCombo(TzemBoldComboBox& combo, TModelListHandle& liste, std::function<void()> apres) {
    // The same list supplies the choices and, through its current element, the value shown.
    // Choosing an item thus moves the list's current element, which is where the callbacks given
    // in LieLieu read the choice.
    combo.SetBoldListHandle(&liste);
    combo.SetBoldHandle(&liste.CurrentHandle());
    HookComboBox(combo);
    // The handler in place after HookComboBox is kept and called first, and apres runs once it has
    // returned. HookComboBox must therefore stay before this assignment, or its handler would not
    // be the one that is kept.
    combo.OnSelectChanged = [defaut = combo.OnSelectChanged, apres = std::move(apres)](TzemBoldComboBox& choisi) {
        defaut(choisi);
        apres();
    };
}

}  // namespace

// Fills the lists of the place page from the reference space and binds the combo boxes to them.
// The lists are members of the form because the widgets keep pointers to them and to their
// current-element handles.
void TFormControle::LieLieu() {
    TModelSpace& reference = Module().Reference();
    aires_.SetClass(reference, TLieuAire::StaticClassInfo());
    aires_.SetOrder(OrderByText<TLieuAire>([](const TLieuAire& a) { return a.GetIntitule(); }));
    departements_.SetClass(reference, TLieuDepartement::StaticClassInfo());
    departements_.SetOrder(OrderByText<TLieuDepartement>([](const TLieuDepartement& d) { return d.GetCode(); }));
    // The communes hang on the current department, so choosing another department changes the list
    // offered. AfficheLieu relies on this and selects the department before the commune.
    communes_.SetRoot(&departements_.CurrentHandle(), "rLieuCommune");
    communes_.SetOrder(OrderByText<TLieuCommune>([](const TLieuCommune& c) { return c.GetCommune(); }));
    voies_.SetClass(reference, TLieuVoie::StaticClassInfo());
    voies_.SetOrder(OrderByText<TLieuVoie>([](const TLieuVoie& v) { return v.GetIntitule(); }));
    controleurs_.SetClass(reference, TControleur::StaticClassInfo());  // in the order they were made
    fuseaux_.SetClass(reference, TFuseaux::StaticClassInfo());
    fuseaux_.SetOrder(OrderByNumber<TFuseaux>([](const TFuseaux& f) { return f.GetID(); }));
    conducteurs_.SetRoot(handle_, "rConducteur");
    // Drivers flagged as the company itself are left out of the choice of main driver. The cast
    // needs no check because the list is rooted in rConducteur.
    conducteurs_.SetFilter([](const TModelObject& o) { return !static_cast<const TConducteur&>(o).GetisEntreprise(); });
    conducteurs_.SetOrder(OrderByText<TConducteur>([](const TConducteur& c) { return c.GetNom(); }));

    // The choice is copied into the control, and AfficheLieu later finds the list element again by
    // its text. This callback hands on a null area when nothing is selected; the three below do
    // nothing in that case.
    LieCombo(*ui_->BoldComboBoxLieuAire, aires_, [this] {
        if (TControle* c = ControleCourant()) CopieLieuAireDansControle(*c, dynamic_cast<TLieuAire*>(aires_.CurrentElement()));
    });
    LieCombo(*ui_->BoldComboBoxLieuDepartement, departements_, [this] {
        auto* d = dynamic_cast<TLieuDepartement*>(departements_.CurrentElement());
        if (TControle* c = ControleCourant(); c != nullptr && d != nullptr) CopieLieuDepartementDansControle(*c, d);
    });
    LieCombo(*ui_->BoldComboBoxLieuCommune, communes_, [this] {
        auto* commune = dynamic_cast<TLieuCommune*>(communes_.CurrentElement());
        if (TControle* c = ControleCourant(); c != nullptr && commune != nullptr) CopieLieuCommuneDansControle(*c, commune);
    });
    LieCombo(*ui_->BoldComboBoxLieuVoie, voies_, [this] {
        auto* v = dynamic_cast<TLieuVoie*>(voies_.CurrentElement());
        if (TControle* c = ControleCourant(); c != nullptr && v != nullptr) CopieLieuVoieDansControle(*c, v);
    });
    // Unlike the place combos, this one is bound to a member of the control, so a choice goes
    // straight into rConducteurPrincipal. The empty first item lets the user take the choice back.
    ui_->BoldComboBoxConducteurPrincipal->SetBoldListHandle(&conducteurs_);
    ui_->BoldComboBoxConducteurPrincipal->SetBoldHandle(handle_);
    ui_->BoldComboBoxConducteurPrincipal->SetExpression("rConducteurPrincipal");
    ui_->BoldComboBoxConducteurPrincipal->SetEmptyFirstItem(true);
    HookComboBox(*ui_->BoldComboBoxConducteurPrincipal);
    ui_->BoldComboBoxFuseauHoraire->SetBoldListHandle(&fuseaux_);
    // The combo shows the list's own current element, not a member of the control.
    // UpdateVisibiliteChamps moves that element to the zone whose ID the control holds.
    ui_->BoldComboBoxFuseauHoraire->SetBoldHandle(&fuseaux_.CurrentHandle());

    using TLien = std::pair<TLocalizerBoldEdit*, const char*>;
    // These edits repeat, for an area, the place texts stored in the control. They are read-only
    // for good: the texts change through the combo boxes, whose choices are copied into the
    // control.
    for (auto [edit, chemin] : {TLien{ui_->BoldEditAireCode, "LieuAire_Code"}, TLien{ui_->BoldEditAireTypeLieu, "LieuAire_TypeLieu"},
                                TLien{ui_->BoldEditAireIntitule, "LieuAire_Intitule"},
                                TLien{ui_->BoldEditAireDepartement, "LieuDepartement_Intitule"},
                                TLien{ui_->BoldEditAireCommune, "LieuCommune_Intitule"},
                                TLien{ui_->BoldEditAireTypeVoie, "LieuTypeVoie"}, TLien{ui_->BoldEditAireVoie, "LieuVoie"},
                                TLien{ui_->BoldEditAireDescription, "LieuDescription"}}) {
        edit->SetBoldHandle(handle_);
        edit->SetExpression(chemin);
        SetControlReadOnly(edit, true);
    }
    ui_->BoldMemoLieuDescription->SetBoldHandle(handle_);
    ui_->BoldMemoLieuDescription->SetExpression("LieuDescription");
    // The place type as a group of items too, kept on the form's type.
    ui_->RadioGroupTypeLieu->SetItems({"Bureau", "Entreprise", "Aire", "Autre lieu"});
    ui_->RadioGroupTypeLieu->ConstruireBoutons();
    // The four separate radio buttons take the clicks. This hidden group only mirrors typeLieu_,
    // whose values 0 to 3 follow the order of its items.
    ui_->RadioGroupTypeLieu->hide();
}

void TFormControle::LieBulletin() {
    struct TCase {
        TLocalizerBoldCheckBox* boite;
        const char* membre;
        const char* texte;
    };
    // Each box is bound directly to its member, so a tick needs no code of its own here; only
    // "Location" gets an extra connection below.
    for (const TCase& c : {TCase{ui_->BoldCheckBoxMarchandisesDangereuses, "Default_Vehicule_MarchandiseDangereuse",
                                 "Marchandises dangereuses"},
                           TCase{ui_->BoldCheckBoxLocation, "Location", "Location"},
                           TCase{ui_->BoldCheckBoxCT3Mois, "CT3Mois", "Controle technique de moins de 3 mois"},
                           TCase{ui_->BoldCheckBoxPesee, "Pesee", "Pesée"}, TCase{ui_->BoldCheckBoxAVide, "AVide", "A vide"},
                           TCase{ui_->BoldCheckBoxTransportExceptionnel, "TransportExceptionnel", "Transport exceptionnel"},
                           TCase{ui_->BoldCheckBoxFIMO, "FIMO", "FIMO"}, TCase{ui_->BoldCheckBoxFCOS, "FCOS", "FCOS"},
                           TCase{ui_->BoldCheckBoxTransportDocument, "TransportDocument", "Documents de transport"}}) {
        c.boite->SetCaption(QString::fromUtf8(c.texte));
        c.boite->SetBoldHandle(handle_);
        c.boite->SetExpression(c.membre);
    }
    struct TGroupe {
        TLocalizerRadioGroup* groupe;
        const char* membre;
        QStringList items;
    };
    // The position of an item is the value stored, counted from 0: "Cabotage" is saved as 2 in
    // TransportType. Reordering or inserting items would change the meaning of controls already
    // stored.
    for (const TGroupe& g : {TGroupe{ui_->RadioGroupTypeLocation, "LocationType", {"Avec conducteur", "Sans conducteur"}},
                             TGroupe{ui_->RadioGroupTypeTransport, "TransportType",
                                     {"Transport interieur", "Transport international", "Cabotage"}},
                             TGroupe{ui_->RadioGroupTachygraphe, "TypeTachygraphe", {"Analogique", "Numerique", "Sans", "Les deux"}},
                             TGroupe{ui_->RadioGroupTransportPersonnes, "OccasionnelRegulier", {"Occasionnel", "Regulier"}}}) {
        g.groupe->SetItems(g.items);
        g.groupe->SetColumns(1);  // one item a row: three columns of fields stand side by side on the page
        g.groupe->ConstruireBoutons();
        // The follower works in both directions: a change of the member redraws the bulletin, and
        // a click writes through the same follower.
        auto suivi = std::make_unique<TModelMemberFollower>([this] { AfficheBulletin(); });
        suivi->SetExpression(g.membre);
        suivi->SetHandle(handle_);
        // The plain pointer is taken before the move. The vector takes over the unique_ptr, but
        // the follower itself stays at the same address, so the click handler can go on using it
        // while the form lives.
        TModelMemberFollower* lien = suivi.get();
        suiviBulletin_.push_back(std::move(suivi));
        TLocalizerRadioGroup* groupe = g.groupe;
        connect(groupe, &TLocalizerRadioGroup::Click, this, [lien, groupe] {
            // MayModify is asked before each write, so a click changes nothing when the model
            // refuses it. The index is handed over as text, for example "1" for "Sans conducteur".
            if (lien->MayModify()) lien->WriteText(std::to_string(groupe->ItemIndex()));
        });
    }
    // This follower only reads: it redraws the memo when the stored text changes. The way back
    // goes through EcritObservations, as the memo has no binding of its own.
    auto suiviObservations = std::make_unique<TModelMemberFollower>([this] { AfficheBulletin(); });
    suiviObservations->SetExpression("ObservationBulletinControle");
    suiviObservations->SetHandle(handle_);
    suiviBulletin_.push_back(std::move(suiviObservations));
    // The lease type follows the tick at once, without waiting for the next UpdateEtatControles.
    // The condition is the same as TypeLocationActif in EtatControles, and both have to change
    // together.
    connect(ui_->BoldCheckBoxLocation, &QCheckBox::toggled, this,
            [this](bool coche) { ui_->RadioGroupTypeLocation->SetEnabled(!consultation_ && coche); });

    recap_.SetRoot(handle_, "rRecapInfraction");
    recap_.SetOrder(OrderByText<TRecapInfraction>([](const TRecapInfraction& r) { return r.GetNATINF(); }));
    TzemBoldGrid& grille = *ui_->zemBoldGridRecapInfraction;
    grille.SetBoldHandle(&recap_);
    for (auto [titre, chemin] : {std::pair{"NATINF", "nATINF"}, std::pair{"Nombre", "nombre"}, std::pair{"Nature", "nature"},
                                 std::pair{"Consignation", "consignation"}, std::pair{"PV", "procesVerbal"},
                                 std::pair{"AF", "amendeForfaitaire"}, std::pair{"Immobilisation", "immobilisation"}})
        grille.AddColumn(QString::fromUtf8(titre), chemin);
    if (ConfigPays().CP_NFeuilletFormControle)
        grille.AddColumn(ToQString(GetTextesFormes().GetSNFeuillet()), "numeroFeuillet", 50);
    // The table is a display only. SetChampsLectureSeule changes its colour with the editing
    // state, but not this setting.
    grille.SetReadOnly(true);
    grille.SetAllowKeyDelete(false);
    LieCompteurs();
    // Two guards watch the memo. The event filter judges single keys and saves on leaving;
    // textChanged also catches text that arrives without a key the filter can judge, such as a
    // paste with the mouse.
    ui_->MemoObservations->installEventFilter(this);
    connect(ui_->MemoObservations, &QPlainTextEdit::textChanged, this, [this] { LimiteObservations(); });
    ui_->LabelLigneObservations->hide();
    ui_->BoldMemoNotes->SetBoldHandle(handle_);
    ui_->BoldMemoNotes->SetExpression("Notes");
}

namespace {

bool Retenue(const TInfraction& infraction) { return infraction.GetFlagOk(); }

// The kept infringements and the sums of kept and not kept, in total and by gravity.
struct TRecap {
    // Pointers to member functions let one loop read the four pairs of counters instead of
    // repeating the same sum for each gravity.
    std::int32_t (TControle::*retenues)() const;
    std::int32_t (TControle::*nonRetenues)() const;
};
// The order total, IM, IG, ITG ties this table to RecapRetenues, RecapToutes and the names in
// LieCompteurs: the same index i is used in all of them. Changing one order without the others
// would show counts in the wrong boxes.
constexpr TRecap kRecaps[] = {
    {&TControle::GetRecapInf_Retenues_NbTotal, &TControle::GetRecapInf_NonRetenues_NbTotal},
    {&TControle::GetRecapInf_Retenues_NbGraviteIM, &TControle::GetRecapInf_NonRetenues_NbGraviteIM},
    {&TControle::GetRecapInf_Retenues_NbGraviteIG, &TControle::GetRecapInf_NonRetenues_NbGraviteIG},
    {&TControle::GetRecapInf_Retenues_NbGraviteITG, &TControle::GetRecapInf_NonRetenues_NbGraviteITG},
};

}  // namespace

// Sets up the counters of infringements. The kept ones are bound to members of the control, while
// the edits for kept and not kept together have no member to bind to and are filled by
// AfficheCompteurs.
void TFormControle::LieCompteurs() {
    infractions_.SetClass(Module().Controle(), TInfraction::StaticClassInfo());
    infractions_.SetFilter(FilterBy<TInfraction>(Retenue));
    const char* retenues[] = {"RecapInf_Retenues_NbTotal", "RecapInf_Retenues_NbGraviteIM", "RecapInf_Retenues_NbGraviteIG",
                              "RecapInf_Retenues_NbGraviteITG"};
    for (int i = 0; i < 4; ++i) {
        RecapRetenues()[i]->SetBoldHandle(handle_);
        RecapRetenues()[i]->SetExpression(retenues[i]);
    }
    for (TLocalizerBoldEdit* edit : RecapRetenues()) SetControlReadOnly(edit, true);
    for (TLocalizerBoldEdit* edit : RecapToutes()) SetControlReadOnly(edit, true);
}

std::array<TLocalizerBoldEdit*, 4> TFormControle::RecapRetenues() const {
    return {ui_->EditRecapRetenuesTotal, ui_->EditRecapRetenuesIM, ui_->EditRecapRetenuesIG, ui_->EditRecapRetenuesITG};
}

std::array<TLocalizerBoldEdit*, 4> TFormControle::RecapToutes() const {
    return {ui_->EditRecapToutesTotal, ui_->EditRecapToutesIM, ui_->EditRecapToutesIG, ui_->EditRecapToutesITG};
}

// The derived counts change with the infringements, which the edits do not follow.
void TFormControle::AfficheCompteurs(const TControle& controle) {
    infractions_.SetFilter(FilterBy<TInfraction>(Retenue));  // a flag changed since the last refresh
    ui_->BoldEditNbInfractions->setText(QString::number(infractions_.Count()));
    // Display makes the bound edit read its member again. The second edit gets a sum: 3 kept and 2
    // not kept are shown as 5.
    for (int i = 0; i < 4; ++i) {
        RecapRetenues()[i]->Display();
        const TRecap& recap = kRecaps[i];
        RecapToutes()[i]->setText(QString::number((controle.*recap.retenues)() + (controle.*recap.nonRetenues)()));
    }
}

void TFormControle::Connecte() {
    using TAction = void (TFormControle::*)();
    // The loop variable action is copied into each handler by an init capture, because C++17 does
    // not let a lambda capture a structured binding by its name.
    for (auto [bouton, action] : {std::pair<QPushButton*, TAction>{ui_->BitBtnCreer, &TFormControle::BitBtnCreerClick},
                                  {ui_->BitBtnOuvrir, &TFormControle::BitBtnOuvrirClick},
                                  {ui_->BitBtnModifier, &TFormControle::BitBtnModifierClick},
                                  {ui_->BitBtnValider, &TFormControle::BitBtnValiderClick},
                                  {ui_->BitBtnAnnuler, &TFormControle::BitBtnAnnulerClick},
                                  {ui_->BitBtnCloturer, &TFormControle::BitBtnCloturerClick},
                                  {ui_->BitBtnSupprimer, &TFormControle::BitBtnSupprimerClick},
                                  {ui_->BitBtnArchiver, &TFormControle::BitBtnArchiverClick}})
        connect(bouton, &QPushButton::clicked, this, [this, action = action] { (this->*action)(); });
    // A double click on an entry is the same as the Ouvrir button. The grid is enabled only while
    // reading with no control open, so the shortcut is limited in the same way as the grid.
    connect(ui_->zemBoldSortingGridControleRef, &QAbstractItemView::doubleClicked, this, [this] { BitBtnOuvrirClick(); });
    for (TZemDateTimePicker* picker : {ui_->DateTimePickerControleDate, ui_->DateTimePickerControleHeure,
                                       ui_->DateTimePickerDebutPeriode, ui_->DateTimePickerFinPeriode,
                                       ui_->DateTimePickerHeureFinControle}) {
        // This signal also comes when AfficheDates sets a value. DateChoisie tells the two apart
        // by affichage_, so code that fills a picker has to set that flag first.
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this, picker] { DateChoisie(*picker); });
        // The filter reports the loss of focus, on which QuitteDate checks the order of the dates.
        picker->installEventFilter(this);
    }
    QRadioButton* lieux[] = {ui_->RadioButtonBureau, ui_->RadioButtonEntreprise, ui_->RadioButtonAire, ui_->RadioButtonAutreLieu};
    // The loop index is the place type itself, so the array has to keep the order office, company,
    // area, other place.
    for (int type = 0; type < 4; ++type)
        connect(lieux[type], &QRadioButton::clicked, this, [this, type] { RadioTypeLieuClick(type); });
    connect(ui_->SpeedButtonLieuAire, &QToolButton::clicked, this, [this] { OuvreListe("TFormLieuAire", this); });
    connect(ui_->SpeedButtonLieuCommune, &QToolButton::clicked, this, [this] { OuvreListe("TFormLieuCommune", nullptr); });
    connect(ui_->SpeedButtonLieuVoie, &QToolButton::clicked, this, [this] { OuvreListe("TFormLieuVoie", nullptr); });
    // The display edit copies the combo box at each change, so it already holds the right text
    // when reading starts and the two widgets change places.
    connect(ui_->ComboBoxTypeVoie, &QComboBox::currentTextChanged, ui_->EditTypeVoie, &QLineEdit::setText);
    // activated comes only from a choice by the user, not from setCurrentIndex. That lets
    // AfficheControleurs and RadioControleursClick move the row without copying a controller into
    // the control.
    connect(ui_->BoldComboBoxControleur, &QComboBox::activated, this, [this](int index) { ControleurChoisi(index); });
    // The connection belongs to this very group object. AfficheControleurs may replace the group
    // and then has to connect the new one itself.
    connect(ui_->RadioGroupControleurs, &TLocalizerRadioGroup::Click, this, [this] { RadioControleursClick(); });
    connect(ui_->zemPageControl, &QTabWidget::currentChanged, this, [this] { PageChange(); });
    ConnecteRapports();
}

// ---- the company-control preparation page ----

void TFormControle::CreePageEntreprise() {
    // The page gets the same handle_ as the rest of the form, so it works on the same control; the
    // layout without margins makes it fill the tab.
    entreprise_ = MakeChild<TFormControleEntreprise>(handle_, ui_->TabSheet7);
    auto* disposition = new QVBoxLayout(ui_->TabSheet7);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(entreprise_);
    entreprise_->OnOuvreControle = [this](TControle& controle) {
        IFenetrePrincipale* fenetre = GetFenetrePrincipale();
        // The main window decides whether a control is open; without one the module is asked
        // instead. When a control is open already, the callback leaves everything as it is.
        const bool ouvert = fenetre != nullptr ? fenetre->ControleOuvert() : Module().GetControleOuvert() != nullptr;
        if (ouvert) return;
        // The state moves to "reading, open" before the new control is completed, the same order
        // as Ouvre follows.
        UpdateEtatControles(true, true);
        CompleteNouveauControle(controle);
    };
}

void TFormControle::OuvreListe(const char* classe, QWidget* owner) { karvelon::MontreModal(classe, owner); }

void TFormControle::Loaded() {
    ui_->zemPageControl->setCurrentWidget(ui_->TabSheetDetail);
    nouveauControle_ = false;
    // Until a control is loaded, the place type of the session is the one shown. It is also the
    // type BitBtnCreerClick gives to a new entry.
    AfficheTypeLieu(GetSession().GetLieuType());
    ui_->BoldComboBoxFuseauHoraire->hide();
    ui_->LabelFuseauHoraire->hide();
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    UpdateEtatControles(true, fenetre != nullptr && fenetre->ControleOuvert());
}

void TFormControle::FormCreate() {
    // The settings come first. The lines after them handle the number, the version and the end
    // time, and two of those settings, the size and the obligation of the number, concern the edit
    // itself.
    AppliqueReglages();
    const TConfigPays& cp = ConfigPays();
    ui_->zemPageControl->setTabVisible(ui_->zemPageControl->indexOf(ui_->TabSheetResume), false);
    ui_->LabelVersion->setVisible(cp.CP_PaysSet);
    ui_->BoldEditVersion->setVisible(cp.CP_PaysSet);
    ui_->LabelHeureFinControle->setVisible(cp.CP_HeureFinControle);
    ui_->DateTimePickerHeureFinControle->setVisible(cp.CP_HeureFinControle);
    // A size of zero or less means no limit from the settings, and the edit keeps the length it
    // has.
    if (cp.CP_TailleNumeroControle > 0) ui_->BoldEditNumeroBDC->SetMaxLength(cp.CP_TailleNumeroControle);
    ui_->LabelEtoile->setVisible(cp.CP_NumeroControleObligatoire);
    // The number is typed in upper case except where CP_PaysSet is on. The filter belongs to the
    // edit as its child, so it goes with it.
    if (!cp.CP_PaysSet) ui_->BoldEditNumeroBDC->installEventFilter(MakeChild<TMajuscules>(ui_->BoldEditNumeroBDC));
}

// The country settings, in their order.
void TFormControle::AppliqueReglages() {
    const TConfigPays& cp = ConfigPays();
    const auto montre = [](std::initializer_list<QWidget*> champs, bool visible) {
        for (QWidget* champ : champs) champ->setVisible(visible);
    };
    // A retired button is disabled as well as hidden, so that nothing can reach it; montre only
    // changes the visibility and can be reversed.
    const auto retire = [](std::initializer_list<QWidget*> champs) {
        for (QWidget* champ : champs) {
            champ->setEnabled(false);
            champ->hide();
        }
    };
    montre({ui_->LabelPrenom, ui_->BoldEditControleurPrenom}, !cp.CP_HideControllerFirstName);
    montre({ui_->LabelConducteurPrincipal, ui_->PanelConducteurPrincipal, ui_->BoldComboBoxConducteurPrincipal},
           cp.CP_ChoixConducteurPrincipal);
    ui_->BoldCheckBoxFIMO->setVisible(cp.CP_FIMO);
    ui_->BoldCheckBoxFCOS->setVisible(cp.CP_FCOS);
    if (cp.CP_TypeLieu_0_2) {
        retire({ui_->RadioButtonEntreprise, ui_->RadioButtonAutreLieu});
        // With the company and the other place gone, the two buttons left move together to heights
        // 20 and 47, so that no gap remains between them.
        ui_->RadioButtonBureau->move(ui_->RadioButtonBureau->x(), 20);
        ui_->RadioButtonAire->move(ui_->RadioButtonAire->x(), 47);
    }
    // Both settings can be on together: the first leaves office and area, this one takes the area
    // too, and only the office remains.
    if (cp.CP_InterdireControleSurRoute) retire({ui_->RadioButtonAire, ui_->RadioButtonAutreLieu});
    if (cp.CP_HideCiviliteOnFormSession) montre({ui_->LabelCivilite, ui_->BoldEditControleurCivilite}, false);
    montre({ui_->LabelFonction, ui_->BoldEditControleurFonction}, !cp.CP_HideFonctionOnFormControle);
    const bool edition1 = GetModeApplication() == 1;
    if (edition1) ui_->BoldComboBoxControleur->setItemDelegate(MakeChild<TComboItemDelegate>(ui_->BoldComboBoxControleur));
    ui_->BoldCheckBoxTransportDocument->setVisible(edition1);
    // The recap table stands under the counters, above the number and the version.
    ui_->PanelRecapInfractions->setVisible(cp.CP_FormControle_TableauRecapInfractions);
    // The registration's label until a control says whether it is a road control.
    ui_->LabelImmatriculation->setVisible(cp.CP_ImmatDansControle);
    // The two labels name the same edit, and the setting shows exactly one of them.
    // MontreImmatriculation later hides both when the control is not a road control.
    ui_->LabelIdentification->setVisible(!cp.CP_ImmatDansControle);
}

void TFormControle::showEvent(QShowEvent* event) {
    TFormAncetre::showEvent(event);
    FormShow();
}

void TFormControle::FormShow() {
    ui_->BoldCheckBoxMarchandisesDangereuses->setVisible(ConfigPays().CP_MarchandisesDangereusesDansControle);
    // Layout, rights and export buttons are brought up to date at each showing, since the rights
    // and the open control may have changed while the form was hidden.
    Dispose();
    UpdateRights();
    export_->MajBoutonsExport();
}

void TFormControle::resizeEvent(QResizeEvent* event) {
    TFormAncetre::resizeEvent(event);
    Dispose();
}

// The pages lay themselves out; the grid of stored controls follows the form's width, the right
// column stacks from the bottom.
void TFormControle::Dispose() {
    ui_->zemBoldSortingGridControleRef->setFixedWidth(width() < 1000 ? 233 : 400);
    // The buttons are placed from the bottom upwards, each taking its height and a gap of 4. In a
    // panel 600 high with buttons of 30, the first stands at 566 and the second at 532. The order
    // of the list is thus the order from the bottom.
    int bas = ui_->PanelBoutons->height();
    for (QPushButton* bouton : {ui_->BitBtnAnnuler, ui_->BitBtnValider, ui_->BitBtnBulletin, ui_->BitBtnMDCT,
                                ui_->BitBtnResume, ui_->BitBtnTableauResume}) {
        bas -= bouton->height() + 4;
        bouton->move(bouton->x(), bas);
        // The images button takes no row of its own: it stands to the right of "Résumé", at the
        // same height.
        if (bouton == ui_->BitBtnResume) ui_->BitBtnImages->move(bouton->x() + bouton->width() + 4, bas);
    }
}

void TFormControle::closeEvent(QCloseEvent* event) {
    // Applies when the control space is active while the form shows no control: the space is
    // saved, then deactivated, in that order so that nothing pending is dropped. With a control
    // shown, closing the form leaves the space active.
    if (ControleCourant() == nullptr && GetDataModulePersistanceGlobal() != nullptr && Module().Controle().IsActive()) {
        Module().SaveControle();
        Module().Controle().Deactivate();
    }
    TFormAncetre::closeEvent(event);
}

// ---- states ----

void TFormControle::UpdateEtatControles(bool consultation, bool ouvert) {
    // Set before anything else, because the handlers of dates, observations and controllers test
    // consultation_ to know whether they may write.
    consultation_ = consultation;
    const TConfigPays& cp = ConfigPays();
    TEntreeEtatControles e;
    e.Consultation = consultation;
    e.Ouvert = ouvert;
    e.ListeVide = ListeVide();
    e.NumeroVerrouille = cp.CP_NumeroControleVerrouille;
    e.ModeDroits = cp.CP_ActiveDirectory;
    if (IFenetrePrincipale* fenetre = GetFenetrePrincipale()) e.NiveauUtilisateur = fenetre->Utilisateur().Niveau;
    e.Edition1 = GetModeApplication() == 1;
    // These two inputs come from the widgets, not from the control, so the states follow what is
    // selected or ticked on screen at the time of the call.
    e.ControleurChoisi = ui_->RadioGroupControleurs->ItemIndex() >= 0;
    e.Location = ui_->BoldCheckBoxLocation->isChecked();
    // Without a control the defaults stay: no current control, type 0, no passenger company.
    // EtatControles then leaves the company tab unset.
    if (TControle* controle = ControleCourant()) {
        e.ControleCourant = true;
        e.LieuType = controle->GetLieuType();
        e.EntrepriseVoyageurs = controle->GetrEntreprise() != nullptr && controle->GetrEntreprise()->GetTypeActivite() == 1;
    }
    // The result is kept as well as applied, because AfficheControleurs needs it later to give a
    // rebuilt group the right enabled state.
    etat_ = EtatControles(e);
    AppliqueEtat(etat_);
}

void TFormControle::AppliqueEtat(const TEtatControles& s) {
    // The editing flag is shared by the whole program, not only by this form. The destructor
    // clears it when the form goes while still editing.
    GestionGlobal().SetEnEdition(s.EnEdition);
    using TEtat = std::pair<QPushButton*, bool>;
    for (auto [bouton, actif] : {TEtat{ui_->BitBtnCreer, s.Creer}, TEtat{ui_->BitBtnSupprimer, s.Supprimer},
                                 TEtat{ui_->BitBtnModifier, s.Modifier}, TEtat{ui_->BitBtnValider, s.Valider},
                                 TEtat{ui_->BitBtnAnnuler, s.Annuler}, TEtat{ui_->BitBtnOuvrir, s.Ouvrir},
                                 TEtat{ui_->BitBtnArchiver, s.Archiver}, TEtat{ui_->BitBtnCloturer, s.Cloturer},
                                 TEtat{ui_->BitBtnMDCT, s.MDCT}, TEtat{ui_->BitBtnBulletin, s.Bulletin},
                                 TEtat{ui_->BitBtnResume, s.Resume}, TEtat{ui_->BitBtnImages, s.Images},
                                 TEtat{ui_->BitBtnTableauResume, s.TableauResume}})
        bouton->setEnabled(actif);
    ui_->zemBoldSortingGridControleRef->setEnabled(s.GrilleActive);
    ui_->zemBoldSortingGridControleRef->setVisible(s.GrilleVisible);
    ui_->BoldComboBoxControleur->setVisible(s.ComboControleurVisible);
    ui_->RadioGroupControleurs->SetEnabled(s.GroupeControleursActif);
    for (QWidget* champ : std::initializer_list<QWidget*>{
             ui_->BoldComboBoxConducteurPrincipal, ui_->DateTimePickerControleDate, ui_->DateTimePickerControleHeure,
             ui_->DateTimePickerDebutPeriode, ui_->DateTimePickerFinPeriode, ui_->DateTimePickerHeureFinControle,
             ui_->BoldEditImmatriculation})
        SetControlReadOnly(champ, s.DescriptionLectureSeule);
    // Every picker found on the detail page also gets its own read-only switch, beyond the
    // treatment SetControlReadOnly gave to the named ones; a picker added to that page is covered
    // without a change here.
    for (TZemDateTimePicker* picker : ui_->TabSheetDetail->findChildren<TZemDateTimePicker*>())
        picker->setReadOnly(s.DescriptionLectureSeule);
    SetControlReadOnly(ui_->BoldEditVersion, s.VersionLectureSeule);
    SetControlReadOnly(ui_->BoldEditNumeroBDC, s.NumeroLectureSeule);
    // The text is copied before the visibility changes below, so the display edit shows the
    // current road type as soon as it replaces the combo box.
    ui_->EditTypeVoie->setText(ui_->ComboBoxTypeVoie->currentText());
    SetControlReadOnly(ui_->EditTypeVoie, s.EditTypeVoieLectureSeule);
    ui_->ComboBoxTypeVoie->setVisible(s.ComboTypeVoieVisible);
    ui_->EditTypeVoie->setVisible(s.EditTypeVoieVisible);
    SetControlReadOnly(ui_->BoldComboBoxFuseauHoraire, s.ChampsLectureSeule);
    SetChampsLectureSeule(s);
    // An unset value means that no control is loaded, and the tab keeps the visibility it had.
    if (s.OngletEntrepriseVisible)
        ui_->zemPageControl->setTabVisible(ui_->zemPageControl->indexOf(ui_->TabSheet7), *s.OngletEntrepriseVisible);
}

void TFormControle::UpdateRights() {
    TEntreeDroits e;
    e.ModeDroits = ConfigPays().CP_ActiveDirectory;
    e.Droits = DroitsUtilisateur();
    e.ControleCourant = ControleCourant() != nullptr;
    e.LangueBGR = GetLocalizerExt() == "BGR";
    e.Edition2 = GetModeApplication() == 2;
    // Rights decide what is visible, states decide what is enabled, and the two are applied apart.
    // A button can therefore be shown but disabled, and neither method undoes the other.
    const TVisibiliteDroits v = VisibiliteDroits(e);
    ui_->BitBtnCreer->setVisible(v.Creer);
    ui_->BitBtnSupprimer->setVisible(v.Supprimer);
    ui_->BitBtnModifier->setVisible(v.Modifier);
    // The report buttons are handled by a separate method, which gets the mode and the printing
    // right instead of the computed structure.
    AppliqueBoutonsRapports(e.ModeDroits, e.Droits[DroitImpression]);
    entreprise_->SetDroitSources(v.Lecture);
}

void TFormControle::EffaceTriGrille() { ui_->zemBoldSortingGridControleRef->SetValueOrderCol(-1); }

// ---- showing the control ----

TControle* TFormControle::RefreshEntete() {
    // An inactive control space means nothing is loaded. The nullptr returned makes the callers
    // stop, so BitBtnCreerClick has to activate the space before calling this.
    if (GetDataModulePersistanceGlobal() == nullptr || !Module().Controle().IsActive()) return nullptr;
    TControle& controle = GetControle();
    // The handle is set only when the object differs, which spares the bound widgets a refresh
    // when the same control is shown again.
    if (handle_->Value() != &controle) handle_->SetValue(&controle);
    controle.SetVersion(GetNumeroControleFichier());
    // The type comes first: it shows the panel that belongs to it. AfficheLieu then selects the
    // matching elements in the lists.
    AfficheTypeLieu(controle.GetLieuType());
    AfficheLieu(controle);
    return &controle;
}

void TFormControle::RefreshAffichage() {
    TControle* controle = RefreshEntete();
    if (controle == nullptr) return;
    // Both recap updates run before the display, so that the table and the counters that
    // UpdateVisibiliteChamps refreshes use the new figures.
    UpdateRecapInfraction(controle, nullptr, Module().Reference());
    UpdateRecapInfractionFlagNotOk(controle, Module().Reference());
    UpdateVisibiliteChamps();
}

void TFormControle::UpdateVisibiliteChamps() {
    TControle* controle = ControleCourant();
    if (controle == nullptr) return;
    const TConfigPays& cp = ConfigPays();
    // The visibility of the fields follows the stored place type, while the heading below asks the
    // control for its own calculated answer.
    const bool route = EstRoute(controle->GetLieuType());
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->LabelConducteurPrincipal, ui_->PanelConducteurPrincipal,
                                                     ui_->BoldComboBoxConducteurPrincipal})
        w->setVisible(route && cp.CP_ChoixConducteurPrincipal);
    MontreImmatriculation(route);
    const TFormLocalisationConst& textes = GetTextesFormes();
    ui_->LabelEntete->setText(ToQString(controle->GetCalc_TypeDeControle_isRoute() ? textes.GetSControleSurRoute()
                                                                                     : textes.GetSControleEnEntrepri()));
    AfficheBulletin();
    // The control holds only the ID of its time zone. The loop stops at the first match, and an ID
    // that is not in the list leaves the current element where it was.
    for (TModelObject* objet : fuseaux_.Objects())
        if (static_cast<TFuseaux*>(objet)->GetID() == controle->GetIDFuseauHoraire()) {
            fuseaux_.SetCurrentElement(objet);
            break;
        }
    AfficheControleurs(*controle);
    AfficheCompteurs(*controle);
    AfficheDates();
    // The company page is refreshed only when the module holds a company control; otherwise it
    // keeps what it shows.
    if (Module().ControleEntreprise() != nullptr) entreprise_->Rafraichit();
}

void TFormControle::MontreImmatriculation(bool route) {
    const bool immat = ConfigPays().CP_ImmatDansControle;
    ui_->BoldEditImmatriculation->setVisible(route);
    ui_->LabelImmatriculation->setVisible(route && immat);
    ui_->LabelIdentification->setVisible(route && !immat);
    // A road control has no end of period on the form. This is why AvertissementDate compares the
    // start with the control date in that case.
    ui_->LabelFinPeriode->setVisible(!route);
    ui_->DateTimePickerFinPeriode->setVisible(!route);
    ui_->LabelHeureFinControle->setVisible(ConfigPays().CP_HeureFinControle);
}

void TFormControle::AfficheDates() {
    TControle* controle = ControleCourant();
    // Setting a picker emits the signal that leads to DateChoisie. The flag makes that method
    // return, so showing a value does not write it back, cut down to a day or a time.
    affichage_ = true;
    const auto montre = [](TZemDateTimePicker* picker, TDateTime valeur) { picker->SetValue(valeur); };
    montre(ui_->DateTimePickerControleDate, controle != nullptr ? controle->GetControleDate() : 0);
    // Date and time pickers both show ControleDate, which holds the day and the time of day in one
    // number.
    montre(ui_->DateTimePickerControleHeure, controle != nullptr ? controle->GetControleDate() : 0);
    montre(ui_->DateTimePickerDebutPeriode, controle != nullptr ? controle->GetDebutPeriodeControle() : 0);
    montre(ui_->DateTimePickerFinPeriode, controle != nullptr ? controle->GetFinPeriodeControle() : 0);
    montre(ui_->DateTimePickerHeureFinControle, controle != nullptr ? controle->GetHeureFinControle() : 0);
    affichage_ = false;
}

void TFormControle::DateChoisie(TZemDateTimePicker& picker) {
    TControle* controle = ControleCourant();
    // Three cases write nothing: a value set by AfficheDates, no control to write to, and reading.
    if (affichage_ || controle == nullptr || consultation_) return;
    const TDateTime valeur = picker.Value();
    // isHidden asks whether the picker itself was hidden, so it still counts as showing when its
    // page is not the current one. The last branch takes whatever picker is left, the end time; a
    // new picker connected in Connecte would land there unless it gets a branch.
    if (&picker == ui_->DateTimePickerControleDate)
        controle->SetControleDate(NouvelleDateControle(controle->GetControleDate(), valeur,
                                                       !ui_->DateTimePickerControleHeure->isHidden()));
    else if (&picker == ui_->DateTimePickerControleHeure)
        controle->SetControleDate(NouvelleHeureControle(controle->GetControleDate(), valeur));
    else if (&picker == ui_->DateTimePickerDebutPeriode)
        controle->SetDebutPeriodeControle(JourSeul(valeur));
    else if (&picker == ui_->DateTimePickerFinPeriode)
        controle->SetFinPeriodeControle(JourSeul(valeur));
    else
        controle->SetHeureFinControle(HeureSeule(valeur));
}

void TFormControle::AfficheTypeLieu(int type) {
    QRadioButton* boutons[] = {ui_->RadioButtonBureau, ui_->RadioButtonEntreprise, ui_->RadioButtonAire,
                               ui_->RadioButtonAutreLieu};
    // setChecked does not emit clicked, so RadioTypeLieuClick does not run and ChoisitTypeLieu is
    // called directly below. A type outside 0 to 3 checks no button but is still kept in
    // typeLieu_.
    if (type >= 0 && type <= 3) boutons[type]->setChecked(true);
    typeLieu_ = type;
    ChoisitTypeLieu();
}

void TFormControle::ChoisitTypeLieu() {
    // Panels are numbered from 1: type 2, the area, is panel 3 and type 3, the other place, is
    // panel 4. BitBtnModifierClick uses these numbers to choose the field that gets the focus.
    panneauLieu_ = typeLieu_ + 1;
    ui_->RadioGroupTypeLieu->SetItemIndex(typeLieu_);
    ui_->PanelAire->setVisible(typeLieu_ == 2);
    ui_->PanelAutreLieu->setVisible(typeLieu_ == 3);
    TControle* controle = ControleCourant();
    if (typeLieu_ == 3 && controle != nullptr) {
        const TLieuAire* aire = GetSession().GetrLieuAire();
        // A control without a road type takes the one of the session's area, if there is one; a
        // type already stored is kept.
        if (controle->GetLieuTypeVoie().empty() && aire != nullptr) controle->SetLieuTypeVoie(aire->GetVoieType());
        // findText gives -1 for a type that is not among the items. The combo box is then left
        // without a selection, and the display edit becomes empty.
        ui_->ComboBoxTypeVoie->setCurrentIndex(ui_->ComboBoxTypeVoie->findText(ToQString(controle->GetLieuTypeVoie())));
        ui_->EditTypeVoie->setText(ui_->ComboBoxTypeVoie->currentText());
    }
    if (controle != nullptr) UpdateVisibiliteChamps();
}

void TFormControle::RadioTypeLieuClick(int type) {
    // A click changes only the form's own type. The control receives it at the next page change or
    // when the user validates, which is why typeLieu_ and GetLieuType can differ for a while.
    typeLieu_ = type;
    ChoisitTypeLieu();
}

void TFormControle::PageChange() {
    TControle* controle = ControleCourant();
    // Leaving a page is where a changed place type goes into the control. The comparison avoids a
    // write, and with it a change to save, when nothing differs.
    if (controle != nullptr && controle->GetLieuType() != typeLieu_) {
        controle->SetLieuType(typeLieu_);
        UpdateVisibiliteChamps();
    }
    UpdateRights();
    if (ui_->zemPageControl->currentWidget() == ui_->TabSheet2) export_->MajBoutonsExport();
}

void TFormControle::AfficheLieu(const TControle& controle) {
    if (controle.GetLieuType() == 2) SelectListItemByText(aires_, controle.GetLieuAire_Intitule());
    if (controle.GetLieuType() != 3) return;
    // A control stored before the department names were mended finds its department all the same.
    const std::string code = controle.GetLieuDepartement_Code() + "  ";
    SelectListItemByText(departements_, code + controle.GetLieuDepartement_Intitule());
    // A negative index means the stored name was not found, and the search is tried again with the
    // current name of that department.
    if (departements_.CurrentIndex() < 0)
        SelectListItemByText(departements_, code + NomDepartementActuel(controle.GetLieuDepartement_Intitule()));
    // This has to follow the department, whose current element supplies the communes. The text
    // sought is the name followed by the postal code in brackets, such as "Lyon (69001)".
    SelectListItemByText(communes_, controle.GetLieuCommune_Intitule() + " (" + controle.GetLieuCommune_CodePostal() + ")");
    SelectListItemByText(voies_, controle.GetLieuVoie());
    ui_->ComboBoxTypeVoie->setCurrentIndex(ui_->ComboBoxTypeVoie->findText(ToQString(controle.GetLieuTypeVoie())));
    ui_->EditTypeVoie->setText(ui_->ComboBoxTypeVoie->currentText());
}

// ---- controllers ----

void TFormControle::AfficheControleurs(TControle& controle) {
    const int nb = GestionGlobal().GetNbControleurs();
    TLocalizerRadioGroup& groupe = *ui_->RadioGroupControleurs;
    // With a single controller there is nothing to choose between, so the group is hidden.
    groupe.setVisible(nb > 1);
    QStringList items;
    const TMultiControleurInfoList& infos = controle.GetrMultiControleurInfo();
    // The loop stops at the shorter of the two, the number set for the program or the entries the
    // control holds, so it never reads past the list.
    for (int i = 0; i < nb && i < infos.Count(); ++i) items << ToQString(infos[i]->GetIntitule());
    if (groupe.Items().size() == items.size()) {
        groupe.SetItems(items);  // replaced in place
    } else {
        // The buttons of a group are built once: a new group takes the place of the old one.
        const int index = groupe.ItemIndex();
        // The new group takes over name, title, place in the layout, selection, visibility, state
        // and connection. A property added to the group elsewhere has to be copied here too, or it
        // is lost when the number of controllers changes.
        auto* neuf = new TLocalizerRadioGroup(groupe.parentWidget());
        neuf->setObjectName(groupe.objectName());
        neuf->setTitle(groupe.title());
        // The layout's item of the old group is given back, and freed here.
        const std::unique_ptr<QLayoutItem> ancien(groupe.parentWidget()->layout()->replaceWidget(&groupe, neuf));
        neuf->SetItems(items);
        neuf->SetColumns(static_cast<int>(items.size()));
        neuf->ConstruireBoutons();
        // The selection is kept if its row still exists: row 2 is dropped to -1 when only two
        // items are left.
        neuf->SetItemIndex(index < items.size() ? index : -1);
        neuf->setVisible(nb > 1);
        // The last computed state is applied, since a new group would otherwise ignore whether the
        // form is reading or editing.
        neuf->SetEnabled(etat_.GroupeControleursActif);
        connect(neuf, &TLocalizerRadioGroup::Click, this, [this] { RadioControleursClick(); });
        // From here on, the form's pointer means the new group, while the local reference still
        // means the old one. The lines below therefore clean up the old group.
        ui_->RadioGroupControleurs = neuf;
        groupe.setObjectName(QString());
        groupe.hide();
        // deleteLater waits for the event loop, so code still running on the old group can finish
        // before it is destroyed.
        groupe.deleteLater();
    }
    // Rebuilt when a controller was added, removed or renamed; a rename keeps the selected row.
    QStringList textes{ToQString(GetTextesFormes().GetSAucun())};
    // "Aucun" takes row 0, so controller i stands in row i + 1. ControleurChoisi subtracts one
    // again to find it.
    for (int i = 0; i < controleurs_.Count(); ++i) textes << ToQString(controleurs_.DisplayText(i));
    QComboBox& combo = *ui_->BoldComboBoxControleur;
    QStringList affiches;
    for (int i = 0; i < combo.count(); ++i) affiches << combo.itemText(i);
    // An unchanged list is left alone, which keeps the selected row and an open drop-down as they
    // are.
    if (affiches == textes) return;
    // An equal number of rows is taken as a rename, and the row stays. Another number moves the
    // selection to row 0, because the old row may now belong to someone else.
    const int index = affiches.size() == textes.size() ? combo.currentIndex() : 0;
    combo.clear();
    combo.addItems(textes);
    combo.setCurrentIndex(index);
}

void TFormControle::RadioControleursClick() {
    const int index = ui_->RadioGroupControleurs->ItemIndex();
    // The combo box appears only while editing and with a button of the group selected, the same
    // rule as ComboControleurVisible.
    ui_->BoldComboBoxControleur->setVisible(!consultation_ && index >= 0);
    if (index < 0) return;
    const QString intitule = ui_->RadioGroupControleurs->Items().value(index);
    const int trouve = ui_->BoldComboBoxControleur->findText(intitule);
    // A name that is no longer among the controllers shows row 0, "Aucun".
    ui_->BoldComboBoxControleur->setCurrentIndex(trouve >= 0 ? trouve : 0);
}

void TFormControle::ControleurChoisi(int index) {
    TControle* controle = ControleCourant();
    // Row 0 and rows beyond the list give a null controller, which is handed on to
    // CopieControleurDansControle; only a real controller becomes the current element.
    auto* controleur = index >= 1 && index <= controleurs_.Count() ? dynamic_cast<TControleur*>(controleurs_.At(index - 1))
                                                                  : nullptr;
    if (controleur != nullptr) controleurs_.SetCurrentElement(controleur);
    if (controle == nullptr) return;
    CopieControleurDansControle(*controle, controleur, GestionGlobal().GetNbControleurs(),
                                ui_->RadioGroupControleurs->ItemIndex());
    // The names on the group's buttons come from the control, so the display is refreshed after
    // the copy.
    RefreshAffichage();
}

// ---- bulletin ----

void TFormControle::AfficheBulletin() {
    const TControle* controle = ControleCourant();
    if (controle == nullptr) return;
    ui_->RadioGroupTypeLocation->SetItemIndex(controle->GetLocationType());
    ui_->RadioGroupTypeTransport->SetItemIndex(controle->GetTransportType());
    ui_->RadioGroupTransportPersonnes->SetItemIndex(controle->GetOccasionnelRegulier());
    ui_->RadioGroupTachygraphe->SetItemIndex(controle->GetTypeTachygraphe());
    QStringList lignes;
    // The stored text uses CR LF, while the memo counts and returns lines ended by LF. Splitting
    // and joining again gives both sides the same form, so the comparison below is meaningful.
    for (const std::string& ligne : LignesObservations(controle->GetObservationBulletinControle())) lignes << ToQString(ligne);
    const QString texte = lignes.join('\n');
    // An equal text is not set again, as setPlainText would move the caret to the start and clear
    // the undo history while the user is typing.
    if (ui_->MemoObservations->toPlainText() == texte) return;
    affichage_ = true;  // a stored text is shown whole
    ui_->MemoObservations->setPlainText(texte);
    affichage_ = false;
}

// A paste cut to what the memo holds: the end of the text it brought goes.
void TFormControle::LimiteObservations() {
    QPlainTextEdit& memo = *ui_->MemoObservations;
    const int longueur = static_cast<int>(memo.toPlainText().size());
    const int avant = longueurObservations_;
    // The length is noted on every change, even when nothing is cut, so the next call knows how
    // much was added.
    longueurObservations_ = longueur;
    // A text set by the form is left whole, and a text that got shorter is never cut, even when it
    // is still over the limit; otherwise a long stored text could not be edited down.
    if (affichage_ || longueur <= kLongueurObservations || longueur <= avant) return;
    QTextCursor curseur = memo.textCursor();
    // The caret stands at the end of the inserted text, so the cut goes leftwards from it. From
    // 390, a paste of 30 gives 420: min(20, 30) removes 20. From a stored 450, a paste of 10 gives
    // 460: min(60, 10) removes only the 10 that were added.
    curseur.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor,
                         std::min(longueur - kLongueurObservations, longueur - avant));
    curseur.removeSelectedText();
}

void TFormControle::EcritObservations() {
    TControle* controle = ControleCourant();
    if (controle == nullptr || consultation_) return;
    std::vector<std::string> lignes;
    for (const QString& ligne : ui_->MemoObservations->toPlainText().split('\n')) lignes.push_back(ligne.toStdString());
    const std::string texte = TexteObservations(lignes);
    // The text is written only when it differs, so that leaving the memo without a change does not
    // mark the control as changed.
    if (texte != controle->GetObservationBulletinControle()) controle->SetObservationBulletinControle(texte);
}

void TFormControle::EcritChampsNonLies() { EcritObservations(); }

bool TFormControle::ToucheMemo(QKeyEvent& touche) {
    QPlainTextEdit& memo = *ui_->MemoObservations;
    const QTextCursor curseur = memo.textCursor();
    TToucheMemo type = TToucheMemo::Autre;
    // Both Enter keys count as one. Backspace has its own type, printable text is a character, and
    // the rest, such as arrows and Delete, counts as a move and is accepted.
    if (touche.key() == Qt::Key_Return || touche.key() == Qt::Key_Enter) type = TToucheMemo::Entree;
    else if (touche.key() == Qt::Key_Backspace) type = TToucheMemo::Retour;
    else if (!touche.text().isEmpty() && touche.text().at(0).isPrint()) type = TToucheMemo::Caractere;
    // The block number is the caret's line from 0. A block's length includes its end mark, hence
    // the subtraction: an empty line has length 1 and counts as 0 characters.
    const TReponseTouche reponse =
        ToucheObservations(curseur.blockNumber(), curseur.block().length() - 1, static_cast<int>(memo.toPlainText().size()),
                           type, ConfigPays().CP_FicheControleObservationsLimite80CharParLigne);
    ui_->LabelLigneObservations->setText(QString::number(curseur.blockNumber()));
    // The return value goes back to Qt from eventFilter: false lets the memo handle the key
    // itself, true keeps the key from it.
    if (reponse == TReponseTouche::Accepte) return false;
    if (reponse == TReponseTouche::RetourLigne) memo.insertPlainText(QStringLiteral("\n"));
    return true;
}

// ---- dates left ----

bool TFormControle::QuitteDate(QObject* cible) {
    TControle* controle = ControleCourant();
    // The message below takes the focus and can cause another loss of focus. avertissement_ stops
    // that from opening a second message on top of the first.
    if (avertissement_ || controle == nullptr || consultation_) return false;
    // The control date is the assumed case, the two period pickers replace it, and anything else,
    // such as the time pickers, is left without a check.
    TDateQuittee quittee = TDateQuittee::DateControle;
    if (cible == ui_->DateTimePickerDebutPeriode) quittee = TDateQuittee::DebutPeriode;
    else if (cible == ui_->DateTimePickerFinPeriode) quittee = TDateQuittee::FinPeriode;
    else if (cible != ui_->DateTimePickerControleDate) return false;
    const std::optional<std::string> texte =
        AvertissementDate(quittee, controle->GetCalc_TypeDeControle_isRoute(), controle->GetControleDate(),
                          controle->GetDebutPeriodeControle(), controle->GetFinPeriodeControle());
    if (!texte) return false;
    avertissement_ = true;
    ZemShowMessage(ToQString(GetTextesFormes().Texte(*texte)));
    // The focus goes back to the picker that was left while the flag is still set, so this move
    // does not start another check. The value itself is not changed.
    static_cast<QWidget*>(cible)->setFocus();
    avertissement_ = false;
    return true;
}

bool TFormControle::eventFilter(QObject* cible, QEvent* event) {
    if (cible == ui_->MemoObservations) {
        if (event->type() == QEvent::KeyPress) return ToucheMemo(*static_cast<QKeyEvent*>(event));
        // Leaving the memo is the usual moment at which its text goes into the control. The event
        // itself is not swallowed, so the memo still handles its loss of focus.
        if (event->type() == QEvent::FocusOut) EcritObservations();
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto raison = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup, such as the picker's calendar, is not
        // leaving the field, so these reasons do not bring up a warning.
        if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason) QuitteDate(cible);
    }
    return TFormAncetre::eventFilter(cible, event);
}

void TFormControle::SetChampsLectureSeule(const TEtatControles& s) {
    const bool lecture = s.ChampsLectureSeule;
    // Without the setting, the controller's name stays read-only even while editing.
    SetControlReadOnly(ui_->BoldEditControleurNom, ConfigPays().CP_AllowModifControllerName ? lecture : true);
    for (QWidget* champ : std::initializer_list<QWidget*>{
             ui_->BoldCheckBoxMarchandisesDangereuses, ui_->BoldComboBoxLieuAire, ui_->BoldComboBoxLieuDepartement,
             ui_->BoldComboBoxLieuCommune, ui_->BoldComboBoxLieuVoie, ui_->RadioButtonBureau, ui_->RadioButtonEntreprise,
             ui_->RadioButtonAire, ui_->RadioButtonAutreLieu, ui_->BoldMemoLieuDescription, ui_->BoldCheckBoxAVide,
             ui_->BoldCheckBoxLocation, ui_->BoldCheckBoxCT3Mois, ui_->BoldCheckBoxPesee,
             ui_->BoldCheckBoxTransportExceptionnel, ui_->BoldCheckBoxFIMO, ui_->BoldCheckBoxFCOS,
             ui_->RadioGroupTypeTransport, ui_->RadioGroupTachygraphe, ui_->MemoObservations, ui_->BoldMemoNotes})
        SetControlReadOnly(champ, lecture);
    // The grid itself stays read-only; its colour alone shows whether the form is being edited.
    ui_->zemBoldGridRecapInfraction->SetColor(ToQColor(lecture ? kCouleurLectureSeule : clWhite));
    // These three have rules of their own, depending on the edition, the company or the "Location"
    // tick, and are therefore kept out of the loop above.
    SetControlReadOnly(ui_->BoldCheckBoxTransportDocument, s.TransportDocumentLectureSeule);
    SetControlReadOnly(ui_->RadioGroupTransportPersonnes, s.TransportPersonnesLectureSeule);
    ui_->RadioGroupTypeLocation->SetEnabled(s.TypeLocationActif);
}

// ---- the life of a control ----

void TFormControle::BitBtnCreerClick() {
    // Comes first, so that what is created below falls within what AnnuleModeles can take back.
    PoseAnnulationModeles();
    nouveauControle_ = true;
    // Noted before CreeControleRef, so that OublieNouveauControle can put the counter back when
    // the creation is cancelled.
    compteurAvantCreation_ = GetPoste().GetLastNumeroBDC();
    TControleRef& entree = CreeControleRef();
    // The new entry is remembered separately from the list's current element, because a cancel has
    // to find this very entry even if the selection has moved.
    entreeCreee_.SetValue(&entree);
    entree.SetDateHeureControle(MaintenantGlobal());
    entree.SetLieuType(GetSession().GetLieuType());
    if (IListeControles* liste = Liste()) liste->Liste().SetCurrentElement(&entree);
    // RefreshEntete gives nothing while the space is inactive, so the activation must come before
    // it.
    if (!Module().Controle().IsActive()) Module().Controle().Activate();
    TControle* controle = RefreshEntete();
    if (controle == nullptr) return;
    controle->SetCreationVersion(GetFileVersion());
    controle->SetCreationDate(MaintenantGlobal());
    SaisieDonneesControle(*controle);
    // Editing, but not yet open: a new control is opened only once it has been validated, by
    // BitBtnValiderClick.
    UpdateEtatControles(false, false);
    UpdateVisibiliteChamps();
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    // With the rights mode on, the logged-in user is the controller. This comes after the data
    // dialog and so replaces a name entered there; first name and title are cleared because only
    // one name is known.
    if (ConfigPays().CP_ActiveDirectory && fenetre != nullptr) {
        controle->SetControleur_Nom(fenetre->Utilisateur().Nom);
        controle->SetControleur_Prenom("");
        controle->SetControleur_Civilite("");
    }
}

void TFormControle::BitBtnOuvrirClick() {
    // Lives until the end of the method, which covers the whole loading, failures included.
    const TSablier sablier;
    IListeControles* liste = Liste();
    auto* entree = liste != nullptr ? dynamic_cast<TControleRef*>(liste->Liste().CurrentElement()) : nullptr;
    if (entree == nullptr) return;
    // The file of the entry is selected before Ouvre runs, since the loading works on the selected
    // control rather than on a parameter.
    liste->SelectionneFichier(entree->GetFileName());
    try {
        Ouvre();
    } catch (const std::exception& erreur) {
        ZemShowMessage(ToQString(std::string(erreur.what()) + " (Context: 0)"));
    }
    // Runs after a failed opening as well, so the export buttons match what the main window really
    // has open.
    export_->MajBoutonsExport();
}

void TFormControle::Ouvre() {
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    const std::string exe = fenetre != nullptr ? fenetre->RepertoireExecutable() : std::string();
    if (ConfigPays().CP_EtatLectureImagesDisque)
        UpdateStatutImagesDisqueControle(TDossiersImages(GetRepertoireTravail(), exe), ControleCourant());
    // The states are set before the control is loaded. OpenControle then fills the fields of a
    // form that is already reading.
    UpdateEtatControles(true, true);
    OpenControle();
    TControle* controle = ControleCourant();
    if (controle == nullptr) return;
    // Where the user goes next depends on the place type. A road control, type 2 or 3, moves to
    // another menu entry, the drivers in express mode or else the company; types 0 and 1 stay here
    // on the company page.
    if (controle->GetLieuType() > 1) {
        if (fenetre != nullptr)
            fenetre->MetEnAttente(fenetre->ModeExpress() ? TActionMenu::ConducteurEdition : TActionMenu::Entreprise);
    } else {
        ui_->zemPageControl->setCurrentWidget(ui_->TabSheet7);
    }
}

void TFormControle::OpenControle() {
    TControle* controle = RefreshEntete();
    if (controle == nullptr) return;
    // The control is completed between the two refreshes: the first puts it into the handle, the
    // second shows the completed data.
    CompleteNouveauControle(*controle);
    RefreshAffichage();
}

void TFormControle::CloseControle() { FermeControleCourant(); }

void TFormControle::BitBtnModifierClick() {
    // Has to come before the fields become editable, so that BitBtnAnnulerClick can take back
    // every change made from here on.
    PoseAnnulationModeles();
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    UpdateEtatControles(false, fenetre != nullptr && fenetre->ControleOuvert());
    // The focus goes to the first useful field of the page in view. On the place page this depends
    // on the panel: 3 is the area and 4 the other place, while panels 1 and 2 move no focus.
    QWidget* page = ui_->zemPageControl->currentWidget();
    if (page == ui_->TabSheetDetail) ui_->DateTimePickerControleDate->setFocus();
    else if (page == ui_->TabSheetLieu && panneauLieu_ == 3) ui_->BoldComboBoxLieuAire->setFocus();
    else if (page == ui_->TabSheetLieu && panneauLieu_ == 4) ui_->BoldComboBoxLieuDepartement->setFocus();
    else if (page == ui_->TabSheet1) ui_->BoldCheckBoxLocation->setFocus();
    else if (page == ui_->TabSheet2) ui_->BoldMemoNotes->setFocus();
}

void TFormControle::BitBtnValiderClick() {
    // Clicking a button may leave a field whose text is not yet in the model, so pending entries
    // are written before anything is checked.
    EcritSaisies();
    if (ConfigPays().CP_NumeroControleObligatoire && ui_->BoldEditNumeroBDC->text().isEmpty()) {
        ZemShowMessage(ToQString(GetTextesFormes().GetNoControlObligatoire()));
        ui_->BoldEditNumeroBDC->setFocus();
        // Returns before any state has changed: the form stays in editing and nothing is saved.
        return;
    }
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    UpdateEtatControles(true, fenetre != nullptr && fenetre->ControleOuvert());
    TControle* controle = ControleCourant();
    if (controle != nullptr) {
        // The type chosen may not have reached the control yet, as PageChange writes it only when
        // the user moves to another page.
        controle->SetLieuType(typeLieu_);
        const TModelObject& objet = *controle;
        // Looks through the unsaved changes of this one control. A changed start, end or control
        // date marks the period as changed; the search goes by member name and must come before
        // the save, while the changes are still pending.
        for (const TModelDirtyObject& modifie : Module().Controle().DirtyObjects()) {
            if (modifie.Object != &objet) continue;
            for (int membre : modifie.Members) {
                const std::string nom = objet.ClassInfo().Member(membre).Name();
                if (nom == "DebutPeriodeControle" || nom == "FinPeriodeControle" || nom == "ControleDate")
                    controle->SetPeriodeChanged(true);
            }
        }
    }
    // Written before the save, so that the save stores it.
    if (controle != nullptr && typeLieu_ == 3) controle->SetLieuTypeVoie(ui_->ComboBoxTypeVoie->currentText().toStdString());
    ValideReferentielSeul();
    ValideModeles();
    // A control just created is opened after it has been saved, as if the user had pressed Ouvrir.
    // The flag is cleared only afterwards.
    if (nouveauControle_) BitBtnOuvrirClick();
    nouveauControle_ = false;
    UpdateVisibiliteChamps();
}

void TFormControle::BitBtnAnnulerClick() {
    IListeControles* liste = Liste();
    auto* entree = liste != nullptr ? dynamic_cast<TControleRef*>(liste->Liste().CurrentElement()) : nullptr;
    if (nouveauControle_) {
        // The file name is read now, because undoing the creation may remove the entry that holds
        // it.
        const std::string fichier = entree != nullptr ? entree->GetFileName() : std::string();
        // The space is saved and deactivated before its file is deleted, and the handle is emptied
        // so that no widget still points at the control that goes.
        Module().SaveControle();
        Module().Controle().Deactivate();
        handle_->SetValue(nullptr);
        if (!fichier.empty()) {
            std::error_code erreur;
            // The error code makes a file that is missing or cannot be deleted no obstacle to the
            // rest of the cancel.
            std::filesystem::remove(Module().RepertoireControle() / fichier, erreur);
        }
    }
    AnnuleModeles();
    // After the undo: a page change may have written the cancelled place type into the control.
    if (!nouveauControle_ && ControleCourant() != nullptr) AfficheTypeLieu(ControleCourant()->GetLieuType());
    // Follows the undo on purpose: the entry is deleted here only if the undo has left it in
    // place.
    if (nouveauControle_) OublieNouveauControle();
    nouveauControle_ = false;
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    // The buttons are recomputed last, when the list and the current control have reached their
    // final state.
    UpdateEtatControles(true, fenetre != nullptr && fenetre->ControleOuvert());
}

// A dialog validated during the creation (the control data) saved both spaces, which ends their
// undo: the new entry and the number it took go all the same.
void TFormControle::OublieNouveauControle() {
    // Two cases need no deletion: the handle is already empty, or the undo has marked the entry as
    // deleted.
    if (TModelObject* entree = entreeCreee_.Value(); entree != nullptr && !entree->IsDeleted())
        Module().Reference().Delete(*entree);
    entreeCreee_.SetValue(nullptr);
    // Gives the number back, so the next control created can take it and no gap is left in the
    // numbering.
    GetPoste().SetLastNumeroBDC(compteurAvantCreation_);
}

void TFormControle::BitBtnCloturerClick() {
    ClotureControle();
    // The company page keeps its own display, so it is emptied separately once the control is
    // closed.
    entreprise_->Vide();
    UpdateEtatControles(true, false);
    ui_->zemPageControl->setCurrentIndex(0);
    // Comes after the closing, so that both export buttons go out together with the control.
    export_->MajBoutonsExport();
}

void TFormControle::BitBtnSupprimerClick() {
    UpdateEtatControles(true, false);
    IListeControles* liste = Liste();
    if (auto* entree = liste != nullptr ? dynamic_cast<TControleRef*>(liste->Liste().CurrentElement()) : nullptr)
        SupprimeControle(*entree, ConfigPays().CP_LogSuppressionControles);
    // Computed a second time because the deletion may have emptied the list, which disables
    // Supprimer, Ouvrir and Archiver.
    UpdateEtatControles(true, false);
}

void TFormControle::BitBtnArchiverClick() {
    if (GetDataModulePersistanceGlobal() != nullptr) LanceSauvegarde(Module().GetControleXMLFileName());
}

void TFormControle::LanceSauvegarde(const std::string& fichierControle) {
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    const std::string exe = fenetre != nullptr ? fenetre->RepertoireExecutable() : GetRepertoireExe();
    // Declared before the call, so the input is blocked for the whole wait and released when the
    // method returns, even through an exception.
    const TSaisieBloquee bloquee;
    // The qualified name calls the free function, as the method has the same name and would
    // otherwise hide it. The pump keeps the windows painted while the call waits; it takes no user
    // input, so no other action can start meanwhile.
    karvelon::LanceSauvegarde(exe, GetExeBaseName(), fichierControle,
                              [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

// ---- the "Decoup Debug" walk ----

int TFormControle::NombreControles() {
    IListeControles* liste = Liste();
    return liste != nullptr ? liste->Liste().Count() : 0;
}

std::string TFormControle::OuvreControle(int index) {
    IListeControles* liste = Liste();
    // The walk relies on its caller here: the index must lie below NombreControles(), and a count
    // above zero also proves that there is a list.
    auto* entree = dynamic_cast<TControleRef*>(liste->Liste().At(index));
    const std::string nom = entree->GetFileName();
    liste->SelectionneFichier(nom);
    OpenControle();
    return nom;
}

int TFormControle::NombreConducteurs() {
    TControle* controle = ControleCourant();
    return controle != nullptr ? controle->GetrConducteur().Count() : 0;
}

std::string TFormControle::ChargeConducteur(int index) {
    // A control must be open and the index below NombreConducteurs(); neither is tested here.
    TConducteur& conducteur = *ControleCourant()->GetrConducteur()[index];
    // The readers are made at the first driver and used again for the following ones.
    if (!analyse_) analyse_ = std::make_unique<TAnalyse>();
    conducteur.Remplissage(&analyse_->analyse);
    return conducteur.AsString();
}

void TFormControle::Decoupe(int index, TModuleDecoupage module) {
    (void)module;  // the cutting takes no module number
    TControle& controle = *ControleCourant();
    TConducteur& conducteur = *controle.GetrConducteur()[index];
    // The regulation is a global setting that has to be in place before the calculation. It is
    // chosen from the driver's own regulation and the start of the control period, so it is set
    // anew for each driver.
    SetReglementationEnVigueur(ReglementationApplicable(conducteur.GetReglementation(), controle.GetDebutPeriodeControle()));
    // The range runs from day 0 to 1 January 3000, wide enough to take in all real activities of
    // the driver.
    conducteur.GetrLinkZemBold().InfractionSource().CalculDecoupage(0, EncodeDate(3000, 1, 1));
}

std::vector<TReposDecoupe> TFormControle::Repos(int index) {
    std::vector<TReposDecoupe> repos;
    TConducteur& conducteur = *ControleCourant()->GetrConducteur()[index];
    TzemLectureManager& manager = conducteur.GetrLinkZemBold().LectureManager();
    // A driver with nothing read has no event list, and the answer is an empty list of rests.
    // Otherwise the first list alone is read.
    if (manager.GetEventListCount() == 0) return repos;
    const TEventList& liste = manager.GetEventList(0);
    for (int i = 0; i < liste.GetCount(); ++i) {
        const auto* activite = dynamic_cast<const TEventActivite*>(liste.GetItem(i));
        if (activite == nullptr) continue;
        const std::uint8_t type = activite->GetReposType();
        // Only activities marked as daily or weekly rest are kept; the mark comes from the
        // cutting, so Decoupe has to run before this.
        if (type != kReposTypeJournalier && type != kReposTypeHebdomadaire) continue;
        const TDateTime fin = activite->GetendDateLocal();
        // The start is worked out from the end and the length of the whole block: an end at
        // 45010.25 with a length of 0.5 gives a start at 45009.75. The first value is true for a
        // weekly rest.
        repos.push_back({type == kReposTypeHebdomadaire, fin - activite->GetDureeBloc(), fin});
    }
    return repos;
}

void TFormControle::FermeControle() {
    CloseControle();
    // The regulation flag follows the loaded control again, as the main window keeps it.
    const TControle* controle = ControleCourant();
    // With a control still loaded, the regulation of the workstation and the start of its period
    // decide. Without one, the flag falls back on IsModeMiseAuPoint, so the value Decoupe set for
    // the last driver does not linger.
    SetReglementationEnVigueur(controle != nullptr ? ReglementationApplicable(GetReglementationPoste(),
                                                                              controle->GetDebutPeriodeControle())
                                                   : IsModeMiseAuPoint());
}

}  // namespace karvelon
