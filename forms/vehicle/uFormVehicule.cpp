/*
 * Builds the vehicle page set once, then reloads it whenever another vehicle becomes current in
 * the list. Bound edits follow the list's current handle by themselves, while the radio buttons,
 * SIREN mask, country lists and lock labels are unbound and are written by VehiculeChange. Pages
 * that show readings or charts register a refresh function, and only the visible page's function
 * runs, either on a vehicle change or when its tab is chosen. Three flags steer this: affiche_
 * marks the first showing as done, propage_ allows the choice to be published as the global
 * current vehicle, and selectionEnCours_ suspends that publishing while the selection is set from
 * code.
 */
#include "forms/vehicle/uFormVehicule.h"

#include "ui_uFormVehicule.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldGrid.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemModelLookups.h"
#include "forms/driver/core/uReglesConducteur.h"
#include "forms/record/core/uFicheControlable.h"
#include "forms/common/uReglagesBlockGraph.h"
#include "forms/vehicle/core/uEditionVehicule.h"
#include "forms/vehicle/uEvenementsVehicule.h"
#include "forms/vehicle/uExportActivites.h"
#include "forms/vehicle/uOngletLectures.h"
#include "forms/vehicle/uOngletGraphiquesVehicule.h"
#include "forms/vehicle/uOngletVitesses.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemInfosVehicule.h"

namespace karvelon {

namespace {

// Gives nullptr as long as the persistence module does not exist, so callers test the result
// before they use a reference list.
TModelSpace* EspaceReference() {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    return module != nullptr ? &module->Reference() : nullptr;
}


// A member name the object does not have gives the same empty string as a member without text, so
// callers cannot tell the two apart.
std::string TexteMembre(const TModelObject& objet, const char* membre) {
    const TModelMember* m = objet.FindMemberByName(membre);
    return m != nullptr ? objet.MemberText(m->Index()) : std::string();
}

// Counterpart of TexteMembre: a name the object does not have is ignored and nothing is written.
void EcritMembre(TModelObject& objet, const char* membre, const std::string& texte) {
    if (const TModelMember* m = objet.FindMemberByName(membre))
        objet.SetMemberText(m->Index(), texte);
}

}  // namespace

TFormVehicule::TFormVehicule(QWidget* owner)
    : TFormAncetreListeDetail(owner, "Véhicules"), ui_(std::make_unique<Ui::TFormVehicule>()) {
    setWindowTitle(QStringLiteral("Véhicules"));
    ui_->setupUi(&Detail());
    Detail().show();

    // The list is sorted by registration. No control is given as root here, which is why
    // Controle() has a second source to fall back on.
    BoldListHandle().SetOrder(OrderByText<TVehicule>([](const TVehicule& v) { return v.GetImmatriculation(); }));
    BoldListHandle().SetRoot(nullptr, "rVehicule");
    Grille().AddColumn(QStringLiteral("Immatriculation"), "", 200);

    // LieListes comes before LieIdentite because the make combo copies its items from marques_,
    // which LieListes fills.
    LieListes();
    LieIdentite();
    LieControles();
    ConstruitRadios();
    LieEdition();
    LieRapports();
    // The event sources are created before the three pages, which receive a reference to them, and
    // the destructor releases them after those pages.
    evenements_ = std::make_unique<TEvenementsVehicule>();
    // The vehicle is looked up when the export is asked for, so the export concerns the one
    // current at that moment; without a current vehicle nothing is exported.
    evenements_->Query.OnActiviteExport = [this](TzemEventQuery&, TEventList& selection) {
        if (const TVehicule* vehicule = GetVehicule())
            ExporteActivitesConducteur(this, *vehicule, selection);
    };
    ongletLectures_ = std::make_unique<TOngletLecturesVehicule>(*this, *evenements_);
    ongletVitesses_ = std::make_unique<TOngletVitesses>(*ui_->TabSheetDiagramme, *evenements_);
    EnregistreRafraichissement(*ui_->TabSheetDiagramme, [this](bool) { ongletVitesses_->Rafraichit(); });
    ongletGraphiques_ = std::make_unique<TOngletGraphiquesVehicule>(*this, *ui_->TabSheetGraphiques, *evenements_);
    EnregistreRafraichissement(*ui_->TabSheetGraphiques, [this](bool) { ongletGraphiques_->Rafraichit(); });
    // Finds controls by object name, so it has to come after the steps that create and name them.
    AppliqueDisposition();
    // The dangerous-goods page starts hidden.
    PageControl().setTabVisible(pvMarchandise, false);
    AjouteBoutonsOnglet(PageControl(), 350);
    // Connected only after the page has been hidden and the buttons added, so tab changes caused
    // by that set-up do not reach PageChange.
    connect(&PageControl(), &QTabWidget::currentChanged, this, [this](int index) { PageChange(index); });
    connect(ui_->BoldCheckBoxMarchandiseDangereuse, &QCheckBox::toggled, this, [this] { VisibiliteMarchandise(); });
    // With a current element the whole form is reloaded. When there is none, only the tabs that
    // need a vehicle are updated.
    suiviVehicule_ = std::make_unique<TSuiviListeCourante>(BoldListHandle(), [this](bool courant) {
        if (courant)
            VehiculeChange();
        else
            VisibiliteOnglets();
    });
    // Fills the form with the vehicle that is already current. affiche_ and propage_ are still
    // false, so this first pass neither applies the chart settings nor touches the global
    // selection.
    VehiculeChange();
}

TFormVehicule::~TFormVehicule() {
    // Has to come first: the tracker's callback runs VehiculeChange, which uses the event sources
    // and pages released below.
    DetacheSuivis();
    // The views leave the sources before these go.
    ongletLectures_.reset();
    ongletVitesses_.reset();
    ongletGraphiques_.reset();
    evenements_.reset();
    // The ancestor's handles, freed after this part, still notify the bound controls.
    for (QObject* enfant : findChildren<QObject*>())
        enfant->disconnect(this);
}

QTabWidget& TFormVehicule::PageControl() const { return *ui_->zemPageControl; }

// The result is nullptr when nothing is current and also when the current element is not a
// TVehicule.
TVehicule* TFormVehicule::GetVehicule() const {
    return dynamic_cast<TVehicule*>(const_cast<TFormVehicule*>(this)->BoldListHandle().CurrentElement());
}

// Uses find rather than the map's index operator, which would add a null button for an unknown
// tag.
QAbstractButton* TFormVehicule::BoutonRadio(int tag) const {
    const auto it = radios_.find(tag);
    return it != radios_.end() ? it->second : nullptr;
}

// A list rooted on a control answers with that control. With no root, or a root of another type,
// the globally open control is used, and that one may be null too.
TControle* TFormVehicule::Controle() const {
    TModelReferenceHandle* racine = const_cast<TFormVehicule*>(this)->BoldListHandle().Root();
    if (racine != nullptr)
        if (auto* controle = dynamic_cast<TControle*>(racine->Value()))
            return controle;
    return GetControleCourant();
}

// ---- creation ----

void TFormVehicule::LieListes() {
    // Without the reference space the method stops here and the country and generic category
    // combos stay unbound.
    TModelSpace* reference = EspaceReference();
    if (reference == nullptr)
        return;
    const auto tri = OrderByText<TPays>([](const TPays& p) { return p.GetTri(); });
    // pays_ and kPairesPays run in parallel: index i picks the list, the combo's object name and
    // the text and code members, and it is also what PaysChoisi receives. Reordering one means
    // reordering the other.
    for (std::size_t i = 0; i < pays_.size(); ++i) {
        pays_[i].SetOrder(tri);
        pays_[i].SetClass(*reference, TPays::StaticClassInfo());
        auto* combo = findChild<TzemBoldComboBox*>(QString::fromUtf8(kPairesPays[i].Combo));
        combo->SetBoldListHandle(&pays_[i]);
        // The combo shows the country list's own current element, not a vehicle member, so
        // RepareEtAffichePays has to move that element for each vehicle.
        combo->SetBoldHandle(&pays_[i].CurrentHandle());
        // The combo takes no action of its own on a choice; writing to the vehicle is left to the
        // handler set below.
        combo->SelectChangeAction = TBoldComboSelectChangeAction::bdcsNone;
        combo->OnSelectChanged = [this, i](TzemBoldComboBox&) { PaysChoisi(static_cast<int>(i)); };
    }
    marques_.SetOrder(OrderByText<TMarque>([](const TMarque& m) { return m.GetIntitule(); }));
    marques_.SetClass(*reference, TMarque::StaticClassInfo());
    categoriesGeneriques_.SetExpression("Intitule");
    // Limits the generic list to its group "TV"; entries of other groups never reach the category
    // combo.
    categoriesGeneriques_.SetFilter(FilterBy<TListeGenerique>([](const TListeGenerique& l) { return l.GetGroupe() == "TV"; }));
    categoriesGeneriques_.SetClass(*reference, TListeGenerique::StaticClassInfo());
    ui_->BoldComboBoxCategorieGenerique->SetBoldListHandle(&categoriesGeneriques_);
    ui_->BoldComboBoxCategorieGenerique->SetBoldHandle(&categoriesGeneriques_.CurrentHandle());
    ui_->BoldComboBoxCategorieGenerique->SelectChangeAction = TBoldComboSelectChangeAction::bdcsNone;
    ui_->BoldComboBoxCategorieGenerique->OnSelectChanged = [this](TzemBoldComboBox&) { CategorieGeneriqueChoisie(); };
}

// Controls are bound to the list's current handle rather than to a vehicle, so they follow a
// change of vehicle without being bound again.
void TFormVehicule::LieIdentite() {
    TModelReferenceHandle& courant = BoldListHandle().CurrentHandle();
    const auto lie = [&courant](auto* widget, const char* membre) {
        widget->SetBoldHandle(&courant);
        widget->SetExpression(membre);
    };
    // The third value is the longest text accepted, and 0 leaves the edit's length as it is. 17 is
    // the length of a VIN; the makes get the same limit.
    for (auto [edit, membre, longueur] :
         {std::tuple{ui_->BoldEditImmatriculation, "Immatriculation", 0}, std::tuple{ui_->BoldEditVIN, "VIN", 17},
          std::tuple{ui_->BoldEditMarque, "Marque", 17},
          std::tuple{ui_->BoldEditRaisonSociale, "ProprietaireRaisonSociale", 0},
          std::tuple{ui_->BoldEditProvenance, "provenance", 0}, std::tuple{ui_->BoldEditDestination, "destination", 0},
          std::tuple{ui_->BoldEditRemorque1Immatriculation, "Remorque1Immatriculation", 0},
          std::tuple{ui_->BoldEditRemorque2Immatriculation, "Remorque2Immatriculation", 0},
          std::tuple{ui_->BoldEditRemorque3Immatriculation, "Remorque3Immatriculation", 0},
          std::tuple{ui_->BoldEditRemorque1VIN, "Remorque1VIN", 17}, std::tuple{ui_->BoldEditRemorque2VIN, "Remorque2VIN", 17},
          std::tuple{ui_->BoldEditRemorque3VIN, "Remorque3VIN", 17},
          std::tuple{ui_->BoldEditRemorque1Marque, "Remorque1Marque", 17},
          std::tuple{ui_->BoldEditRemorque2Marque, "Remorque2Marque", 17},
          std::tuple{ui_->BoldEditRemorque3Marque, "Remorque3Marque", 17}}) {
        lie(edit, membre);
        if (longueur > 0)
            edit->SetMaxLength(longueur);
    }
    // Registrations, VINs and makes are typed in upper case.
    for (TLocalizerBoldEdit* edit :
         {ui_->BoldEditImmatriculation, ui_->BoldEditVIN, ui_->BoldEditMarque, ui_->BoldEditRemorque1Immatriculation,
          ui_->BoldEditRemorque2Immatriculation, ui_->BoldEditRemorque3Immatriculation, ui_->BoldEditRemorque1VIN,
          ui_->BoldEditRemorque2VIN, ui_->BoldEditRemorque3VIN, ui_->BoldEditRemorque1Marque, ui_->BoldEditRemorque2Marque,
          ui_->BoldEditRemorque3Marque})
        MetEnMajuscules(*edit);
    lie(ui_->MemoNbPersonnes, "NbPersonnesOuNatureMarchandise");
    lie(ui_->BoldComboBoxCategorieVehicule, "CategorieVehicule");
    ui_->BoldComboBoxCategorieVehicule->SetItems(ItemsCategorieVehicule());
    lie(ui_->BoldComboBoxPTAC, "CategoriePoids");
    // Provisional list for an empty category. AppliqueListePTAC replaces it once a vehicle and an
    // active control are available.
    ui_->BoldComboBoxPTAC->SetItems(ItemsPTAC(""));
    lie(ui_->BoldComboBoxPoidsTotal, "PoidsEnsemble");
    ui_->BoldComboBoxPoidsTotal->SetItems(ItemsPoidsTotal());
    lie(ui_->BoldComboBoxSilhouette, "Silhouette");
    ui_->BoldComboBoxSilhouette->SetItems(ItemsSilhouette());
    // The combo and BoldEditMarque are bound to the same member, so both show the make. The items
    // are plain texts copied from marques_, with "-" placed first.
    lie(ui_->BoldComboBoxMarque, "Marque");
    std::vector<std::string> marques = {"-"};
    for (TModelObject* objet : marques_.Objects())
        marques.push_back(dynamic_cast<TMarque&>(*objet).GetIntitule());
    ui_->BoldComboBoxMarque->SetItems(marques);
    lie(ui_->BoldCheckBoxMarchandiseDangereuse, "MarchandiseDangereuse");
    for (auto [picker, membre] : {std::pair{ui_->DateTimePickerMiseEnCirculation, "DatePremiereMiseEnCirculation_Value"},
                                  std::pair{ui_->DateTimePickerRemorque1, "DateControleRemorque1_Value"},
                                  std::pair{ui_->DateTimePickerRemorque2, "DateControleRemorque2_Value"},
                                  std::pair{ui_->DateTimePickerRemorque3, "DateControleRemorque3_Value"},
                                  std::pair{ui_->DateTimePickerProchainControle, "DateProchaineControleTechnique_Value"}})
        picker->BindBoldDate(&courant, membre);
    // Item order is part of the stored coding. VehiculeChange uses TypeRemorque directly as an
    // index, so 0 is "semi-remorque(s)", but subtracts one from the other two, so activity 1 is
    // "Marchandises" and 2 is "Voyageurs".
    ui_->RadioGroupTypeRemorque->SetItems({QStringLiteral("semi-remorque(s)"), QStringLiteral("remorque(s)")});
    ui_->RadioGroupTypeActivite->SetItems({QStringLiteral("Marchandises"), QStringLiteral("Voyageurs")});
    ui_->RadioGroupModeFonctionnement->SetItems({QStringLiteral("Compte d'autrui"), QStringLiteral("Compte propre")});
    for (TLocalizerRadioGroup* groupe :
         {ui_->RadioGroupTypeRemorque, ui_->RadioGroupTypeActivite, ui_->RadioGroupModeFonctionnement}) {
        groupe->SetColumns(2);
        groupe->ConstruireBoutons();
    }
}

void TFormVehicule::LieControles() {
    TModelReferenceHandle& courant = BoldListHandle().CurrentHandle();
    const auto lie = [&courant](TLocalizerBoldEdit* edit, std::string membre, int longueur) {
        edit->SetBoldHandle(&courant);
        edit->SetExpression(std::move(membre));
        if (longueur > 0)
            edit->SetMaxLength(longueur);
    };
    lie(ui_->BoldEditTicketTracteur, "CTNumeroTicketControleTracteur", 7);
    lie(ui_->BoldEditTicketRemorque, "CTNumeroTicketControleRemorquePrincipale", 7);
    lie(ui_->BoldEditQuantite, "MDQuantite", 0);
    // Edit and member share the number: BoldEditCodeONU3 is bound to MDCodeONU3. The names in the
    // form have to keep this pattern.
    for (int i = 1; i <= 7; ++i)
        lie(findChild<TLocalizerBoldEdit*>(QStringLiteral("BoldEditCodeONU%1").arg(i)), "MDCodeONU" + std::to_string(i), 0);
    // Three parties times five fields give fifteen edits, paired by name: BoldEditExpediteurNom is
    // bound to MDExpediteurNom. Renaming one side breaks the pair.
    for (const char* partie : {"Expediteur", "Chargement", "Destinataire"})
        for (const char* champ : {"Nom", "Adresse1", "Adresse2", "CPostal", "Ville"})
            lie(findChild<TLocalizerBoldEdit*>(QStringLiteral("BoldEdit%1%2").arg(partie, champ)),
                std::string("MD") + partie + champ, 0);
    ui_->BoldCheckBoxMarginal->SetBoldHandle(&courant);
    ui_->BoldCheckBoxMarginal->SetExpression("MDApplicationMarginal");
    // MDModeTransport is used as the item index, counted from zero: 0 selects "Citerne Fixe" and 6
    // selects "Colis". Inserting an item in the middle would change what stored values mean.
    ui_->RadioGroup1->SetItems({QStringLiteral("Citerne Fixe"), QStringLiteral("Citerne demontable"),
                                QStringLiteral("Conteneur citerne"), QStringLiteral("Conteneur"),
                                QStringLiteral("Vehicule batterie"), QStringLiteral("En vrac"), QStringLiteral("Colis")});
    ui_->RadioGroup1->SetColumns(4);
    ui_->RadioGroup1->ConstruireBoutons();
}

void TFormVehicule::ConstruitRadios() {
    // The boxes stand in the same order as FamillesRadio(), since index f is used for both. A
    // fifth family would need a fifth box here.
    const std::array<QGroupBox*, 4> boites = {ui_->GroupBoxControleTechnique, ui_->GroupBoxDocuments,
                                              ui_->GroupBoxCirculation, ui_->GroupBoxEquipement};
    for (std::size_t f = 0; f < FamillesRadio().size(); ++f) {
        const TFamilleRadio& famille = FamillesRadio()[f];
        auto* grille = MakeChild<QGridLayout>(boites[f]);
        for (std::size_t c = 0; c < famille.Colonnes.size(); ++c)
            grille->addWidget(MakeChild<QLabel>(ToQString(famille.Colonnes[c]), boites[f]), 0, static_cast<int>(c) + 1);
        for (std::size_t l = 0; l < famille.Lignes.size(); ++l) {
            const int ligne = static_cast<int>(l);
            auto* libelle = MakeChild<QLabel>(ToQString(famille.Lignes[l].Libelle), boites[f]);
            libelle->setObjectName(ToQString("Label" + famille.Lignes[l].Attribut));
            grille->addWidget(libelle, ligne + 1, 0);
            // One exclusive group per row.
            auto* rangee = MakeChild<QButtonGroup>(boites[f]);
            for (std::size_t c = 0; c < famille.Codes.size(); ++c) {
                // The tag combines family, line and column in one number. It names the button, is
                // its id in the group and its key in radios_, and ChargeRadios computes it again
                // to find the button.
                const int tag = TagRadio(famille, ligne, static_cast<int>(c));
                auto* bouton = MakeChild<QRadioButton>(boites[f]);
                bouton->setObjectName(QStringLiteral("RadioButton%1").arg(tag));
                rangee->addButton(bouton, tag);
                grille->addWidget(bouton, ligne + 1, static_cast<int>(c) + 1);
                radios_[tag] = bouton;
            }
        }
    }
}

void TFormVehicule::AppliqueDisposition() {
    const TContexteDisposition contexte{ConfigPays(), GetModeApplication()};
    for (const TLigneDisposition& ligne : LignesDisposition()) {
        // Flag lines are not applied to a control in this loop; flags such as
        // kCategorieListeGenerique are queried by name further down.
        if (ligne.Effet == TEffetDisposition::Drapeau)
            continue;
        for (const std::string& nom : ligne.Controles) {
            QWidget* widget = findChild<QWidget*>(QString::fromStdString(nom));
            if (widget == nullptr)
                continue;
            // The state is asked for by control name, not taken from this line, so a control
            // listed on several lines gets the same answer each time.
            const TEtatDisposition etat = EtatDisposition(contexte, nom);
            widget->setVisible(etat.Visible);
            // The others' enabling is the editing states' (the annex button, the radio groups).
            if (ligne.Effet == TEffetDisposition::VisibleActif)
                widget->setEnabled(etat.Actif);
        }
    }
    // The two category combos exclude each other: exactly one is set visible, depending on this
    // flag.
    const bool generique = EtatDisposition(contexte, kCategorieListeGenerique).Visible;
    ui_->BoldComboBoxCategorieVehicule->setVisible(!generique);
    ui_->BoldComboBoxCategorieGenerique->setVisible(generique);
    // The narrow width is twice the size hint less 25, so a hint of 100 gives 175 pixels.
    // QWIDGETSIZE_MAX lifts the limit when the flag is off.
    ui_->BoldEditImmatriculation->setMaximumWidth(EtatDisposition(contexte, kImmatriculationEtroite).Visible
                                                      ? ui_->BoldEditImmatriculation->sizeHint().width() * 2 - 25
                                                      : QWIDGETSIZE_MAX);
    if (EtatDisposition(contexte, kMiseEnCirculationRemontee).Visible) {
        // "Mise en circulation" takes the PTAC row.
        auto* grille = ui_->LayoutIdentite;
        // Both widgets leave their cells before being added to row 3, so running this method again
        // simply puts them back in the same place.
        grille->removeWidget(ui_->LabelMiseEnCirculation);
        grille->removeWidget(ui_->DateTimePickerMiseEnCirculation);
        grille->addWidget(ui_->LabelMiseEnCirculation, 3, 0);
        grille->addWidget(ui_->DateTimePickerMiseEnCirculation, 3, 1);
    }
    ui_->GroupBoxControleTechnique->setMinimumHeight(HauteurControleTechnique(GetModeApplication()));
    // Supprimer takes Modifier's place when Modifier is hidden.
    if (BitBtnModifier().isHidden())
        BitBtnSupprimer().move(BitBtnModifier().pos());
}

// ---- showing ----

void TFormVehicule::showEvent(QShowEvent* event) {
    // What follows the affiche_ test runs on the first showing only; later show events stop after
    // the ancestor's part.
    TFormAncetreListeDetail::showEvent(event);
    if (affiche_)
        return;
    TVehicule* global = GestionGlobal().GetVehiculeCourant();
    TModelListHandle& liste = BoldListHandle();
    // Keeps VehiculeChange from publishing this initial choice while the list is aligned with the
    // global vehicle, or with its first row when that vehicle is absent.
    selectionEnCours_ = true;
    if (global != nullptr && liste.IndexOf(global) >= 0)
        liste.SetCurrentElement(global);
    else if (liste.Count() > 0)
        liste.SetCurrentIndex(0);
    selectionEnCours_ = false;
    // The global vehicle is filled in only when there was none. One that is missing from this list
    // is left as it is, although the form then shows the first row.
    if (global == nullptr)
        GestionGlobal().SetVehiculeCourant(GetVehicule());
    // Comes before the speed page is served, because the marker passed to that page is read from
    // the chart settings.
    ongletGraphiques_->AppliqueParametres();
    ongletVitesses_->SetRepere(ongletGraphiques_->Reglages().Repere());
    // From here on, a vehicle chosen in the list becomes the global current vehicle.
    propage_ = true;
    AppliqueListePTAC();
    affiche_ = true;
    CalculeDistancesControle(Controle());
    // Queued, so the layout is applied once more after this event has been handled, not in the
    // middle of the showing.
    QMetaObject::invokeMethod(this, [this] { AppliqueDisposition(); }, Qt::QueuedConnection);
    // The index is normally already the recorded one, so the refusal test is skipped and the call
    // serves to set the buttons and load the visible page.
    PageChange(PageControl().currentIndex());
}

void TFormVehicule::ApresAffichage() {
    UpdateRights();
    SetAvecBoutonsOnglet(PageControl().currentIndex() != pvIdentite);
}

void TFormVehicule::closeEvent(QCloseEvent* event) {
    TFormAncetreListeDetail::closeEvent(event);
    // Stops following the list before the chart settings are stored, so later list changes no
    // longer reload a closed form.
    DetacheSuivis();
    ongletGraphiques_->EnregistreParametres();
}

// Runs on closing and again from the destructor, so detaching twice has to remain harmless.
void TFormVehicule::DetacheSuivis() {
    if (suiviVehicule_)
        suiviVehicule_->Detache();
}

// List and label both depend on the category: for some it counts persons instead of weight, so
// they have to change together. Without a vehicle or an active control the previous list stays.
void TFormVehicule::AppliqueListePTAC() {
    const TVehicule* vehicule = GetVehicule();
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    if (vehicule == nullptr || module == nullptr || !module->Controle().IsActive())
        return;
    const std::string categorie = vehicule->GetCategorieVehicule();
    ui_->BoldComboBoxPTAC->SetItems(ItemsPTAC(categorie));
    const TFormLocalisationConst& textes = GetTextesFormes();
    ui_->LabelPTAC->setText(ToQString(PTACEnPersonnes(categorie) ? textes.GetSNombreDePersonnes()
                                                                  : textes.GetSCategoriePoidsPTA()));
}

// ---- vehicle change ----

void TFormVehicule::VehiculeChange() {
    TVehicule* vehicule = GetVehicule();
    // Comes before the null test, because the tabs also have to be hidden when no vehicle is left.
    VisibiliteOnglets();
    if (vehicule == nullptr) {
        evenements_->Delie();
        return;
    }
    // The readings are filled before the event sources are bound to the vehicle and before
    // AfficheLectures looks at them.
    ChargeLectures(*vehicule);
    // Before the first showing this is skipped, as showEvent applies the settings itself.
    if (affiche_)
        ongletGraphiques_->AppliqueParametres();
    evenements_->Lie(*vehicule);
    ongletGraphiques_->VehiculeChange(vehicule);
    // Stored values start at 1 and items at 0, so 1 selects the first item and 0 becomes -1, which
    // is no item.
    ui_->RadioGroupTypeActivite->SetItemIndex(vehicule->GetTypeActivite() - 1);
    ui_->RadioGroupModeFonctionnement->SetItemIndex(vehicule->GetModeFonctionnement() - 1);
    RepareEtAffichePays(*vehicule);
    AfficheCategorieGenerique(*vehicule);
    TControle* controle = Controle();
    // The control takes over the vehicle's registration only if it has none of its own; one
    // already entered is kept, and an empty registration is not copied.
    if (controle != nullptr && controle->GetImmatriculation().empty() && !vehicule->GetImmatriculation().empty())
        controle->SetImmatriculation(vehicule->GetImmatriculation());
    ChargeRadios();
    ui_->RadioGroup1->SetItemIndex(vehicule->GetMDModeTransport());
    ui_->RadioGroupTypeRemorque->SetItemIndex(vehicule->GetTypeRemorque());
    ui_->MaskEditNumeroSiren->setText(ToQString(vehicule->GetProprietaireSIREN()));
    // Publishes the vehicle only after the first showing, and not when the selection came from
    // code, which would send the choice back to where it started.
    if (propage_ && !selectionEnCours_)
        GestionGlobal().SetVehiculeCourant(vehicule);
    AfficheLectures(*vehicule);
    VisibiliteMarchandise();
    AppliqueEtatsEdition(EstEnConsultation());
    // Only the visible page is refreshed here. The others catch up when PageChange brings them
    // forward.
    RafraichitOngletActif(true);
}

void TFormVehicule::ChargeLectures(TVehicule& vehicule) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on leaving the method, even if loading throws.
    const auto curseur = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    RemplitLectures(vehicule);
}

void TFormVehicule::RepareEtAffichePays(TVehicule& vehicule) {
    for (std::size_t i = 0; i < pays_.size(); ++i) {
        const TPairePays& paire = kPairesPays[i];
        const std::string texte = TexteMembre(vehicule, paire.Texte);
        // Completes a vehicle that has a country name but no code: the name is looked up in the
        // list and its alpha code written to the model, so displaying a vehicle can modify it. An
        // existing code is never replaced, and an unknown name leaves the code empty.
        if (!texte.empty() && TexteMembre(vehicule, paire.Code).empty())
            if (const TPays* pays = FindPaysByIntitule(pays_[i], texte))
                EcritMembre(vehicule, paire.Code, pays->GetCodeAlpha());
        // The code is read again rather than reused, so one written just above is selected at
        // once.
        SelectPaysByCode(pays_[i], TexteMembre(vehicule, paire.Code));
    }
}

void TFormVehicule::AfficheCategorieGenerique(const TVehicule& vehicule) {
    // isVisibleTo does not depend on the form itself being on screen, so the test also works
    // during construction, before the first showing.
    if (!ui_->BoldComboBoxCategorieGenerique->isVisibleTo(this))
        return;
    // With the generic list, the vehicle's category member holds the entry's SystemeID, which is
    // what the search compares.
    categoriesGeneriques_.SetCurrentElement(
        FindListElementByMember(categoriesGeneriques_, "SystemeID", vehicule.GetCategorieVehicule()));
}

void TFormVehicule::ChargeRadios() {
    const TVehicule* vehicule = GetVehicule();
    if (vehicule == nullptr)
        return;
    // Stays set until the last button is loaded, so the programmed checks are not taken for the
    // user's choices.
    chargementRadios_ = true;
    for (const TFamilleRadio& famille : FamillesRadio())
        for (std::size_t l = 0; l < famille.Lignes.size(); ++l) {
            // Turns the stored code into a column. With three codes and a result of 1, button 1 is
            // checked and 0 and 2 are cleared; a result that matches no column leaves the whole
            // row blank.
            const int colonne = ColonneCochee(famille, TexteMembre(*vehicule, famille.Lignes[l].Attribut.c_str()));
            for (std::size_t c = 0; c < famille.Codes.size(); ++c) {
                // at() throws for a missing tag, so ConstruitRadios must have created the buttons
                // from the same families beforehand.
                QAbstractButton* bouton = radios_.at(TagRadio(famille, static_cast<int>(l), static_cast<int>(c)));
                // An exclusive group never unchecks its last button by itself.
                QButtonGroup* rangee = bouton->group();
                rangee->setExclusive(false);
                bouton->setChecked(static_cast<int>(c) == colonne);
                rangee->setExclusive(true);
            }
        }
    chargementRadios_ = false;
}

void TFormVehicule::AfficheLectures(TVehicule& vehicule) {
    TzemLectureManager* manager = ManagerLectures(vehicule);
    // Without a reading manager the labels are still rewritten, from a null lock and a null
    // calibration, so the previous vehicle's texts do not remain.
    const TTexteVerrouillage verrou = TexteVerrouillage(manager != nullptr ? GetLastCompanyLock(manager) : nullptr);
    ui_->LabelVerrouSociete->setText(ToQString(verrou.Societe));
    ui_->LabelVerrouAdresse->setText(ToQString(verrou.Adresse));
    ui_->LabelProchainEtalonnage->setText(
        ToQString(TexteProchainEtalonnage(manager != nullptr ? GetNextCalibration(manager) : nullptr)));
}

void TFormVehicule::VisibiliteOnglets() {
    const bool avecVehicule = GetVehicule() != nullptr;
    for (int page : {pvActivites, pvGraphiques, pvDiagramme})
        PageControl().setTabVisible(page, avecVehicule);
    // This page needs a vehicle and also a country setting that does not hide it. The
    // dangerous-goods page has its own rule in VisibiliteMarchandise.
    PageControl().setTabVisible(pvControleTechnique,
                                avecVehicule && !ConfigPays().CP_FormVehicule_MasquerControleTechnique);
}

void TFormVehicule::VisibiliteMarchandise() {
    // The ticked box alone is not enough: without a current vehicle the page stays hidden.
    const bool coche = ui_->BoldCheckBoxMarchandiseDangereuse->isChecked() && GetVehicule() != nullptr;
    PageControl().setTabVisible(pvMarchandise, coche);
    PageControl().setTabEnabled(pvMarchandise, coche);
}

// ---- selection ----

void TFormVehicule::SelectionneVehicule(TVehicule& vehicule) {
    // The flag does two jobs: it stops a call that comes back while the list is moving, and it
    // tells VehiculeChange not to publish the vehicle again.
    if (selectionEnCours_)
        return;
    selectionEnCours_ = true;
    BoldListHandle().SetCurrentElement(&vehicule);
    selectionEnCours_ = false;
}

void TFormVehicule::RafraichitOngletActif(bool recharge) {
    // Pages are looked up by widget, not by index. A page that registered nothing is simply not
    // refreshed.
    const auto it = rafraichissements_.find(PageControl().currentWidget());
    if (it != rafraichissements_.end() && it->second)
        it->second(recharge);
}

void TFormVehicule::EnregistreRafraichissement(QWidget& onglet, std::function<void(bool)> rafraichit) {
    // A second registration for the same page replaces the first.
    rafraichissements_[&onglet] = std::move(rafraichit);
}

// ---- pages ----

bool TFormVehicule::PageChangeRefusee() {
    // An edit in progress and the country setting decide together; the message is shown only on a
    // refusal.
    if (!ChangementPageRefuse(GestionGlobal().GetEnEdition(), ConfigPays().CP_AllowTabChangeWhenModification))
        return false;
    const TFormLocalisationConst& textes = GetTextesFormes();
    ZemShowMessage(ToQString(textes.GetSImpossibleDeChange() + "\n" + textes.GetSCliquezSurValider1()));
    return true;
}

void TFormVehicule::PageChange(int index) {
    // The tab has already changed when this is called, so a refusal means going back to the
    // recorded page. An unchanged index is never refused, which lets showEvent use this method to
    // refresh.
    if (index != pageCourante_ && PageChangeRefusee()) {
        // Without the blocker, going back would emit currentChanged and enter this method again.
        const QSignalBlocker bloque(PageControl());
        PageControl().setCurrentIndex(pageCourante_);
        return;
    }
    pageCourante_ = index;
    SetAvecBoutonsOnglet(index != pvIdentite);
    const int largeur = LargeurPanneauVehicule(index);
    for (QPushButton* bouton : {&BitBtnCreer(), &BitBtnSupprimer(), &BitBtnModifier(), &BitBtnValider(), &BitBtnAnnuler()})
        bouton->setMaximumWidth(largeur == 0 ? 0 : largeur);
    // The dangerous-goods page opens at its top left corner each time, not where it was last
    // scrolled.
    if (index == pvMarchandise) {
        ui_->ScrollBoxMarchandise->horizontalScrollBar()->setValue(0);
        ui_->ScrollBoxMarchandise->verticalScrollBar()->setValue(0);
    }
    RafraichitOngletActif(true);
}

void EnregistreFormesVehicule() {
    // Only a factory is registered; no form is created at this point.
    EnregistreForme(kFormVehicule, [](QWidget* owner) -> TFormAncetre* { return new TFormVehicule(owner); });
}

}  // namespace karvelon
