/*
 * Runs the company-control page: a list of source folders, a driver tree and a vehicle tree, and
 * the analysis and import runs that work on them. Both trees are views of models that preparation_
 * fills and changes; this code passes it ticks, double clicks and run requests, and it calls back
 * to show its progress. The control is read from the shared handle each time it is needed.
 * Analysis and import both start through DebutTraitement, and occupe_ keeps a second run or a tick
 * from getting in while one is going on.
 */
#include "forms/control/uFormControleEntreprise.h"

#include "ui_uFormControleEntreprise.h"

#include <filesystem>

#include <QtCore/QEventLoop>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>

#include "acquisition/disc/gui/uFormAffichageImageDisque.h"
#include "acquisition/disc/uGestionImagesDisque.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "forms/control/core/uComposantsAnalyse.h"
#include "forms/control/core/uPreparationEntreprise.h"
#include "forms/control/uModeleArbreEntreprise.h"
#include "model/company-control/uClassesEntreprise.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uImportControle.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uDialoguesLecture.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uFormeChoixChemin.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uListesTextes.h"
#include "display/controls/zemSablier.h"

namespace karvelon {

namespace {

// Any result other than Yes, such as the box being closed, counts as a refusal.
bool Confirme(const std::string& texte) {
    return ZemMessageDlg(ToQString(texte), TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                         ToQString(GetLocalizerExt())) == mrYes;
}

// Gives an empty string when there is no main window, so the page can also be built without one.
std::string RepertoireExecutable() {
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    return fenetre != nullptr ? fenetre->RepertoireExecutable() : std::string();
}

}  // namespace

// The page's own analyser and file source, given to the company-control space.
struct TFormControleEntreprise::TComposants : TComposantsAnalyse {};

// The order matters: the widgets come first, then the two tree models, because preparation_
// receives references to the models. The persistence module must already exist, since it is
// dereferenced here without a test.
TFormControleEntreprise::TFormControleEntreprise(TModelReferenceHandle* handle, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TFormControleEntreprise>()), handle_(handle),
      composants_(std::make_unique<TComposants>()) {
    ui_->setupUi(this);
    conducteurs_ = MakeChild<TModeleArbreEntreprise>(QStringLiteral("Conducteur"), this);
    vehicules_ = MakeChild<TModeleArbreEntreprise>(QStringLiteral("Véhicule"), this);
    PrepareArbre(*ui_->VirtualStringTreeConducteur, *conducteurs_);
    PrepareArbre(*ui_->VirtualStringTreeVehicule, *vehicules_);

    const TConfigPays& cp = ConfigPays();
    TEnvironnementPreparation env;
    env.PaysSet = cp.CP_PaysSet;
    env.EtatLectureImagesDisque = cp.CP_EtatLectureImagesDisque;
    env.Travail = GetRepertoireTravail();
    env.Executable = RepertoireExecutable();
    // These are plain pointers into composants_, which the page owns, so they are valid only as
    // long as the page lives.
    env.Analyseur = &composants_->analyse;
    env.Source = &composants_->source;
    env.Progression = [this](const std::string& texte) { AfficheProgression(texte); };
    env.Avancement = [this](int position, int maximum) {
        // The maximum goes first because QProgressBar ignores a value outside its range: with a
        // maximum still at 100, a position of 150 out of 200 would not be shown.
        ui_->ProgressBarImport->setMaximum(maximum);
        ui_->ProgressBarImport->setValue(position);
    };
    env.Traduit = [](const std::string& cle) { return ValeurDeCle(GetTextesFormes().Liste("ListBoxCTRLEntreprise"), cle); };
    preparation_ = std::make_unique<TPreparationEntreprise>(*GetDataModulePersistanceGlobal(), *conducteurs_, *vehicules_,
                                                            std::move(env));

    sources_.SetRoot(handle_, "rSourceControleEntreprise");
    TzemBoldGrid& grille = *ui_->GridSources;
    grille.SetBoldHandle(&sources_);
    grille.AddColumn(QStringLiteral("Répertoire"), "repertoire", 400);
    grille.AddColumn(QStringLiteral("Sous-répertoires"), "recursif", 120);
    // With the Delete key off in the grid, a source is removed through SupprimeSource, which asks
    // for confirmation.
    grille.SetAllowKeyDelete(false);
    ui_->ProgressBarImport->hide();

    menu_ = new QMenu(this);
    menu_->addAction(QStringLiteral("Changer l'état"), this, [this] { ChangeEtat(); });
    menu_->addAction(QString())->setVisible(false);

    connect(ui_->BitBtnAnalyse, &QPushButton::clicked, this, [this] { BitBtnAnalyseClick(); });
    connect(ui_->BitBtnImportation, &QPushButton::clicked, this, [this] { BitBtnImportationClick(); });
    connect(ui_->BitBtnRepertoire, &QToolButton::clicked, this, [this] { BitBtnRepertoireClick(); });
    connect(ui_->BitBtnInserer, &QToolButton::clicked, this, [this] { InsereSource(); });
    connect(ui_->BitBtnSupprimerSource, &QToolButton::clicked, this, [this] { SupprimeSource(); });
    installEventFilter(this);
    // A key press goes to the focused child, not to the page, so each child needs the filter for
    // the shortcuts to work. Only the children that exist at this point get it; a widget added
    // later must install it itself.
    for (QWidget* enfant : findChildren<QWidget*>()) enfant->installEventFilter(this);

    // In the SET profile the sources are the control's disc folder: no "Supports" tab.
    QTabWidget& pages = *ui_->PageControlEntreprise;
    pages.setTabVisible(pages.indexOf(ui_->TabSheetSupports), !cp.CP_PaysSet);
    // The page opened first must be a visible one, so it follows the same setting as the hidden
    // tab above.
    pages.setCurrentWidget(cp.CP_PaysSet ? ui_->TabSheetConducteurs : ui_->TabSheetSupports);
}

// The body runs before the members are destroyed, so the space lets go of the analyser, the file
// source and the callbacks while they still exist. Nothing is done when the module or its
// company-control space is already gone.
TFormControleEntreprise::~TFormControleEntreprise() {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    auto* espace = module != nullptr ? dynamic_cast<TControleEntreprise*>(module->ControleEntreprise()) : nullptr;
    if (espace != nullptr) {  // the space outlives the page
        espace->Analyseur = nullptr;
        espace->SourceFichier = nullptr;
        espace->OnProgress = {};
        espace->OnLibelle = {};
    }
}

void TFormControleEntreprise::PrepareArbre(QTreeView& arbre, TModeleArbreEntreprise& modele) {
    arbre.setModel(&modele);
    arbre.header()->setStretchLastSection(false);
    for (auto [colonne, largeur] : {std::pair{0, 430}, std::pair{1, 120}, std::pair{2, 120}})
        arbre.header()->resizeSection(colonne, largeur);
    arbre.setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambdas keep references to the tree and its model, so both must live as long as the
    // page; they do, being its children.
    modele.OnCoche = [this, &modele](ITreeSink::TNode noeud, bool coche) { Coche(modele, noeud, coche); };
    connect(&arbre, &QTreeView::doubleClicked, this, [this, &arbre](const QModelIndex& index) { DoubleClic(arbre, index); });
    connect(&arbre, &QWidget::customContextMenuRequested, this,
            [this, &arbre](const QPoint& position) { MenuContextuel(arbre, position); });
}

// Gives nullptr without a handle, with an empty handle, or when the handle holds an object of
// another type.
TControle* TFormControleEntreprise::Controle() const {
    return handle_ != nullptr ? dynamic_cast<TControle*>(handle_->Value()) : nullptr;
}

// Picks the import object in order: the one set in import_, then the global one, then one of the
// page's own, made at the first need and kept for later calls.
TImportControle& TFormControleEntreprise::Import() {
    if (import_ != nullptr) return *import_;
    if (TImportControle* global = GetImportControle()) return *global;
    if (!importPropre_) importPropre_ = std::make_unique<TImportControle>();
    return *importPropre_;
}

TModeleArbreEntreprise& TFormControleEntreprise::ModeleDe(const QTreeView& arbre) const {
    return &arbre == ui_->VirtualStringTreeConducteur ? *conducteurs_ : *vehicules_;
}

QTreeView& TFormControleEntreprise::ArbreDe(const ITreeSink& modele) const {
    return &modele == conducteurs_ ? *ui_->VirtualStringTreeConducteur : *ui_->VirtualStringTreeVehicule;
}

// ---- what the control form asks ----

void TFormControleEntreprise::Rafraichit() {
    preparation_->VideArbres();
    preparation_->RemplitArbres();
}

void TFormControleEntreprise::Vide() {
    preparation_->VideArbres();
    // This also gives back the buttons that a failed analysis left disabled. During a run it
    // cannot let a second one start, because DebutTraitement tests occupe_ too.
    Boutons(true);
    ui_->LabelProgression->clear();
}

// Rights act on visibility, runs on the enabled state, so neither undoes the other. Raccourci
// tests both, which makes a missing right block the shortcuts as well.
void TFormControleEntreprise::SetDroitSources(bool droit) {
    for (QWidget* bouton : std::initializer_list<QWidget*>{ui_->BitBtnAnalyse, ui_->BitBtnImportation, ui_->BitBtnInserer,
                                                          ui_->BitBtnSupprimerSource, ui_->BitBtnRepertoire})
        bouton->setVisible(droit);
}

void TFormControleEntreprise::AfficheProgression(const std::string& texte) {
    ui_->LabelProgression->setText(ToQString(texte));
    // A run holds the main thread, so the label is repainted only if events are processed here.
    // User input is left in the queue, but timers and other events are still delivered in the
    // middle of the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- analysis and import ----

void TFormControleEntreprise::Boutons(bool actifs) {
    ui_->BitBtnAnalyse->setEnabled(actifs);
    ui_->BitBtnImportation->setEnabled(actifs);
}

// The control a run starts on, with both buttons disabled; nullptr when none may start (no
// control, no company-control space, or a run going on).
TControle* TFormControleEntreprise::DebutTraitement() {
    TControle* controle = Controle();
    if (occupe_ || controle == nullptr || preparation_->Espace() == nullptr) return nullptr;
    Boutons(false);
    // The caller must clear this flag on each way out, exceptions included; otherwise no later run
    // starts and each tick is undone.
    occupe_ = true;
    return controle;
}

void TFormControleEntreprise::BitBtnAnalyseClick() {
    TControle* controle = DebutTraitement();
    if (controle == nullptr) return;
    try {
        // Its scope is the try block, so it is destroyed before the handler runs and is no longer
        // active when the error message is shown.
        const TSablier sablier;
        preparation_->Analyse(*controle);
    } catch (const std::exception& erreur) {
        occupe_ = false;
        ui_->LabelProgression->setText(ToQString(GetTextesFormes().GetSTermine()));
        ZemShowException(erreur);
        return;  // both buttons stay disabled
    }
    occupe_ = false;
    Boutons(true);
    ui_->LabelProgression->setText(ToQString(GetTextesFormes().GetSTermine()));
}

void TFormControleEntreprise::BitBtnImportationClick() {
    TControle* controle = DebutTraitement();
    if (controle == nullptr) return;
    try {
        // The control is opened before anything is imported into it. The call sits inside the try,
        // so an exception from it is shown and the buttons and the bar are still restored below.
        if (OnOuvreControle) OnOuvreControle(*controle);
        ui_->ProgressBarImport->setValue(0);
        ui_->ProgressBarImport->show();
        const TSablier sablier;
        preparation_->Importe(*controle, Import());
    } catch (const std::exception& erreur) {
        // Unlike the analysis, a failed import goes on to the common ending, so the buttons come
        // back and it can be tried again.
        ZemShowException(erreur);
    }
    occupe_ = false;
    ui_->ProgressBarImport->hide();
    ui_->ProgressBarImport->setValue(0);
    Boutons(true);
}

// ---- the trees ----

void TFormControleEntreprise::Coche(TModeleArbreEntreprise& modele, ITreeSink::TNode noeud, bool coche) {
    if (occupe_) {  // the tick waits for no run: it is undone
        modele.SetChecked(noeud, !coche);
        return;
    }
    const TSablier sablier;
    preparation_->Coche(modele, noeud, coche);
    // Both trees are repainted, not just the ticked one, since preparation_ works on the two
    // together.
    conducteurs_->Repeint();
    vehicules_->Repeint();
}

// The node's object decides the action: a disc file opens its images, another file opens its
// reading, and a period selects its counterparts in the other tree. Any other object is ignored.
void TFormControleEntreprise::DoubleClic(QTreeView& arbre, const QModelIndex& index) {
    TModeleArbreEntreprise& modele = ModeleDe(arbre);
    const ITreeSink::TNode noeud = modele.NodeOf(index);
    const TTreeObject objet = modele.ObjectOf(noeud);
    if (auto* const* fichier = std::get_if<TFichier1B*>(&objet)) {
        if ((*fichier)->IsDisque()) {
            const auto images = ImagesDuDisque((*fichier)->FileName);
            std::error_code erreur;
            // The error_code overload returns false instead of throwing on an unreadable path, so
            // a disc without a front image simply opens nothing.
            if (!images || !std::filesystem::exists(images->Front, erreur)) return;
            auto forme = TFormAffichageImageDisque::CreateImage(this, (*fichier)->FileName);
            forme->setWindowTitle(ToQString(TitreImagesDisque((*fichier)->StartPeriode)));
            forme->ShowImages();
            return;
        }
        // A file not read yet is analysed on demand. Lecture is tested afterwards because the
        // analysis may leave it empty, and then no window opens.
        if (!(*fichier)->Lu) (*fichier)->Analyse(&composants_->analyse, &composants_->source);
        if ((*fichier)->Lecture) TDialoguesImportFormes(this).AffichageCarteEntreprise(*(*fichier)->Lecture, true);
        return;
    }
    if (!std::holds_alternative<TPeriodeAutreControlable*>(objet)) return;
    const std::vector<ITreeSink::TNode> noeuds = preparation_->AutrePartie(modele, noeud);
    if (noeuds.empty()) {
        const TFormLocalisationConst& textes = GetTextesFormes();
        // The message names what the other tree lacks: a period double-clicked among the drivers
        // reports a missing vehicle, and one among the vehicles a missing driver.
        ZemShowMessage(ToQString(&modele == conducteurs_ ? textes.GetSVehiculeInexistant()
                                                         : textes.GetSConducteurInexistant()));
        return;
    }
    // The cast holds because the constructor gave preparation_ two models of this very type.
    auto& autre = static_cast<TModeleArbreEntreprise&>(preparation_->AutreArbre(modele));
    QTreeView& vue = ArbreDe(autre);
    vue.clearSelection();
    for (ITreeSink::TNode n : noeuds)
        vue.selectionModel()->select(autre.IndexOf(n), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    vue.setCurrentIndex(autre.IndexOf(noeuds.front()));
    // This relies on each tree sitting directly in its tab page: setCurrentWidget needs the page
    // itself, not a container inside it.
    ui_->PageControlEntreprise->setCurrentWidget(vue.parentWidget());
}

void TFormControleEntreprise::MenuContextuel(QTreeView& arbre, const QPoint& position) {
    const QModelIndex index = arbre.indexAt(position);
    if (!std::holds_alternative<TPeriodeAutreControlable*>(ModeleDe(arbre).ObjectOf(ModeleDe(arbre).NodeOf(index)))) return;
    // ChangeEtat works on the current row, not on the mouse position, so the clicked row must
    // become current before the menu opens.
    arbre.setCurrentIndex(index);
    menu_->popup(arbre.viewport()->mapToGlobal(position));
}

void TFormControleEntreprise::ChangeEtat() {
    // The menu action carries no tree, so the visible tab tells which one is meant; any tab but
    // the vehicles' means the drivers' tree.
    QTreeView& arbre = ui_->PageControlEntreprise->currentWidget() == ui_->TabSheetVehicules
                           ? *ui_->VirtualStringTreeVehicule
                           : *ui_->VirtualStringTreeConducteur;
    TModeleArbreEntreprise& modele = ModeleDe(arbre);
    const TTreeObject objet = modele.ObjectOf(modele.NodeOf(arbre.currentIndex()));
    auto* const* periode = std::get_if<TPeriodeAutreControlable*>(&objet);
    if (periode == nullptr) return;
    (*periode)->ToggleIgnore();
    modele.Repeint();
}

// ---- sources ----

void TFormControleEntreprise::BitBtnRepertoireClick() {
    std::unique_ptr<TFormAncetre> forme(CreeForme(kFormChoixChemin, this));
    auto* choix = dynamic_cast<IFormeChoixChemin*>(forme.get());
    // Covers both a form that could not be made and one of another type, as dynamic_cast gives
    // null for a null pointer. choix points into forme, which keeps the ownership.
    if (choix == nullptr) return;
    choix->SetDossier(ui_->EditRepertoire->text().toStdString());
    MontreModal(*forme);
    // A cancelled dialog or an empty choice leaves the edit as it was.
    if (choix->Valide() && !choix->GetDossier().empty())
        ui_->EditRepertoire->setText(ToQString(RepertoireSupport(choix->GetDossier())));
}

void TFormControleEntreprise::InsereSource() {
    auto* source = dynamic_cast<TSourceCTRLEntreprise*>(sources_.AddNew());
    if (source == nullptr) return;
    source->SetRepertoire(ui_->EditRepertoire->text().toStdString());
    source->SetRecursif(ui_->CheckBoxRecursif->isChecked());
    // The new source becomes the current one, so SupprimeSource would act on it next.
    sources_.SetCurrentElement(source);
}

void TFormControleEntreprise::SupprimeSource() {
    TModelObject* source = sources_.CurrentElement();
    // The null test comes first, so no question is asked when no source is selected.
    if (source == nullptr || !Confirme(GetTextesFormes().GetValidationSuppressionSource())) return;
    source->Delete();
}

// Alt+U, Alt+G and Alt+B of the SET profile, on the sources' sub-page, press their button only
// when it is shown and enabled.
bool TFormControleEntreprise::Raccourci(int touche) {
    if (!ConfigPays().CP_ShortcutsSET || ui_->PageControlEntreprise->currentWidget() != ui_->TabSheetSupports) return false;
    QAbstractButton* bouton = touche == Qt::Key_U   ? static_cast<QAbstractButton*>(ui_->BitBtnInserer)
                              : touche == Qt::Key_G ? ui_->BitBtnSupprimerSource
                              : touche == Qt::Key_B ? ui_->BitBtnRepertoire
                                                    : nullptr;
    if (bouton == nullptr) return false;
    if (bouton->isVisible() && bouton->isEnabled()) bouton->click();
    // The key counts as handled even when its button is hidden or disabled, so it does not go on
    // to the focused widget.
    return true;
}

bool TFormControleEntreprise::eventFilter(QObject* cible, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(event);
        // The comparison is exact: Alt+U passes, Alt+Shift+U does not. Returning true stops the
        // event before it reaches the child; other keys take their normal way.
        if (touche->modifiers() == Qt::AltModifier && Raccourci(touche->key())) return true;
    }
    return QWidget::eventFilter(cible, event);
}

}  // namespace karvelon
