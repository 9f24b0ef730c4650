/*
 * Runs the manual entry window for a driver's activities, filled by hand, from a disc scanner run
 * or beside disc images. The constructor builds the widgets and loads the stored settings before
 * connecting the signals. After that, a change of date, offset, page or grid goes through
 * MajLecture, which rewrites the shared reading zemLecture from the visible page, refreshes the
 * chart and decides whether Valider is enabled. Scanner runs load their result table into the grid
 * and hold the window open through enLecture_ until they end. ShowModal waits in a local event
 * loop for Fermee, and Execute turns the modal result into the image's Resultat.
 */
#include "acquisition/disc/gui/uFormSaisieManuelle.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QFont>
#include <QtGui/QTextCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "acquisition/disc/Lumo7Externe.h"
#include "acquisition/disc/gui/uFormAffichageImageDisque.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemConteneurs.h"
#include "display/controls/ZemDateTimePicker.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "display/entry/zemActiviteResumes.h"
#include "display/entry/zemActiviteScrollBoxs.h"
#include "display/panels/zemActivitePanels.h"
#include "model/reference/uPosteSession.h"
#include "platform/IniFile.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uRegistreTorva.h"
#include "tacho/download/zemFileName1B.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLectureManager.h"

namespace karvelon {

namespace {

// Compared with QString::size(), so it counts UTF-16 units and not bytes: an accented letter such
// as é counts once.
constexpr int kMaxCommentaire = 255;
// A third modal result beside mrOk and mrCancel. The queue button passes it to Termine and Execute
// turns it into kRenvoyeEnQueue.
constexpr int kMettreEnQueue = 3;
const char* const kSectionLumo7 = "LUMO7";
const char* const kCleFiltre = "Filtre";

QPushButton* Bouton(QWidget* parent, QBoxLayout& layout, const char* texte) {
    auto* bouton = MakeChild<QPushButton>(QString::fromUtf8(texte), parent);
    layout.addWidget(bouton);
    return bouton;
}

// The buttons take the ids 0 and 1 in the order given, and neither is checked at first. The
// QButtonGroup is a child of the box because ChoixRadio and SetChoixRadio look it up there with
// findChild.
QGroupBox* GroupeRadio(QWidget* parent, const char* titre, const char* premier, const char* second) {
    auto* groupe = MakeChild<QGroupBox>(QString::fromUtf8(titre), parent);
    auto* layout = MakeChild<QVBoxLayout>(groupe);
    auto* boutons = MakeChild<QButtonGroup>(groupe);
    int id = 0;
    for (const char* texte : {premier, second}) {
        auto* radio = MakeChild<QRadioButton>(QString::fromUtf8(texte), groupe);
        layout->addWidget(radio);
        boutons->addButton(radio, id++);
    }
    return groupe;
}

// "HH:MM" with hours below 24 and minutes below 60.
bool LitHeureMinute(const std::string& texte, TDateTime& heure) {
    // The length test comes first so that the indexes below stay in range; "7:30" fails here
    // because it has four characters.
    if (texte.size() != 5 || texte[2] != ':') return false;
    for (std::size_t i : {0u, 1u, 3u, 4u})
        if (!std::isdigit(static_cast<unsigned char>(texte[i]))) return false;
    // Both parts are known to be two digits by now, so stoi cannot throw. "23:59" gives 23 and 59
    // and passes, "24:00" is refused, and a refusal leaves heure untouched.
    const int h = std::stoi(texte.substr(0, 2));
    const int m = std::stoi(texte.substr(3, 2));
    if (h > 23 || m > 59) return false;
    heure = EncodeTime(h, m, 0);
    return true;
}

std::string RepertoireTravail() { return GetRepertoireTravail(); }

}  // namespace

// One instance for the whole process, so the offset typed in one form is still there when the next
// one is built.
TServicesSaisieManuelle& ServicesSaisieManuelle() {
    static TServicesSaisieManuelle services;
    return services;
}

// ---- creation ----

TFormSaisieManuelle::TFormSaisieManuelle(QWidget* owner)
    : TFormAncetre(owner),
      contexteVehicule_(std::make_unique<TContexteVehicule>()),
      zemLecture(std::make_unique<TzemLecture>()) {
    // Makes the widget a window of its own even when it has an owner.
    setWindowFlag(Qt::Dialog);
    setWindowTitle(") > 0");
    // While this is true, changes of date and offset do not rebuild the reading, and
    // ActionValiderUpdate leaves out the conflict check.
    enCreation_ = true;
    zemLecture->SetSourceType("__");
    Construit();
    const TServicesSaisieManuelle& services = ServicesSaisieManuelle();
    // The signal is not connected yet, so showing 0 for a scanner request does not overwrite the
    // remembered DecalageHeures.
    SpinEditDecalageGMT->setValue(services.DemandeScanner ? 0 : services.DecalageHeures);
    // The workstation setting is read only once the data module exists, and a failure to read it
    // does not stop the form from opening.
    try {
        const bool utc = GetDataModulePersistanceGlobal() != nullptr && GetPoste().GetEnableDecalage() == 1;
        zemActiviteScrollBox->SetModeUTC(utc);
        zemActiviteResume->Model().ModeUTC = utc;
    } catch (const std::exception&) {
    }
    // The width is kept and the height becomes eight tenths of the usable screen: 1000 pixels
    // available give 800.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(width(), screen->availableGeometry().height() * 8 / 10);
    DateTimePicker->SetValue(DateOf(NowLocalDateTime()));
    MaskEdit1->setText("00:00");
    LangueReglage = LangueReglageDepuis(GetLocalizerExt());
    BitBtn1->setVisible(IsModeMiseAuPoint());
    fichierQXLECT_ = std::make_unique<platform::IniFile>(std::filesystem::path(RepertoireTravail()) / "QXLECT.INI");
    // The line must be loaded before RadiosDepuisLigne, which sets both radio groups from it.
    LoadLigneParametres();
    RadiosDepuisLigne();
    images_ = std::make_unique<TSaisieManuelleImages>(*this);
    selection_ = std::make_unique<TzemSelectionActiviteEvent>();
    zemEventQuery.SetFZemSelectionActivite(selection_.get());
    zemActiviteScrollBox->SetZemSelectionActivite(selection_.get());
    selection_->OnChange = [this](TzemSelectionActiviteEvent&) { SelectionChange(); };
    // The list is filled before ConnecteEvenements, so adding the first item does not call
    // FiltreChange.
    InitialiseFiltre();
    ConnecteEvenements();
    ContexteAInitialiser = true;
    // Until the first showEvent, MemoChange ignores text changes, so comments loaded by the caller
    // beforehand do not count as edits.
    premierAffichage_ = true;
    enCreation_ = false;
}

// Child widgets are deleted by the base destructor, after this class's own members. The links from
// the widgets and the query to the selection are therefore cut here, as are the callbacks that
// capture this, and the chart layers go while their container and queries still exist.
TFormSaisieManuelle::~TFormSaisieManuelle() {
    formImagesDisque_.reset();
    if (selection_) selection_->OnChange = nullptr;
    zemEventQuery.SetFZemSelectionActivite(nullptr);
    zemActiviteScrollBox->SetZemSelectionActivite(nullptr);
    zemActiviteScrollBox->OnChange = nullptr;
    zemActiviteResume->OnChange = nullptr;
    calqueSaisie_.reset();
    calqueExistantes_.reset();
    calqueEchelle_.reset();
}

// Blocks are added from top to bottom, and the pages alone get a stretch factor, so they take the
// extra height. The pages must exist before the buttons, because ActionValiderUpdate uses a
// non-null BitBtnValider as its sign that PageControl can be used.
void TFormSaisieManuelle::Construit() {
    auto* layout = MakeChild<QVBoxLayout>(this);
    layout->addWidget(ConstruitGraphique());
    layout->addWidget(ConstruitEntete());
    layout->addWidget(ConstruitScanner());
    layout->addWidget(ConstruitPages(), 1);
    layout->addWidget(ConstruitBoutons());
}

QWidget* TFormSaisieManuelle::ConstruitGraphique() {
    Conteneur = MakeChild<TzemConteneur>(this);
    Conteneur->setMinimumHeight(110);
    zemPlage.SetAmplitudeMove(amJour);
    zemPlage.SetCorrectionPosition(false);
    zemPlage.SetAmplitude(1);
    Conteneur->SetzemPlage(&zemPlage);
    zemEventBase.Setlecture(zemLecture.get());
    zemEventQuery.SetzemEventBase(&zemEventBase);
    // Existing activities have their own event base and query, so they appear on the same chart as
    // the entry without being mixed into zemLecture.
    zemEventQueryExistantes.SetzemEventBase(&zemEventBaseActiviteesExistantes);
    calqueEchelle_ = std::make_unique<TzemCalqueEchelleTemps>();
    calqueEchelle_->SetParent(Conteneur);
    calqueExistantes_ = std::make_unique<TzemCalqueEventActivite>();
    calqueExistantes_->ModeLectureSeule = true;
    calqueExistantes_->SetReadOnly(true);
    calqueExistantes_->SetParent(Conteneur);
    calqueExistantes_->SetzemEventQuery(&zemEventQueryExistantes);
    calqueSaisie_ = std::make_unique<TzemCalqueEventActivite>();
    calqueSaisie_->SetParent(Conteneur);
    calqueSaisie_->SetzemEventQuery(&zemEventQuery);
    // Moving the chart moves the date field, whose handler sets the chart position in turn.
    // Comparing the days on both sides ends that exchange.
    zemPlage.OnPositionChange = [this](TzemPlage&, TDateTime position) {
        if (DateOf(DateTimePicker->Value()) != DateOf(position)) DateTimePicker->SetValue(DateOf(position));
    };
    return Conteneur;
}

QWidget* TFormSaisieManuelle::ConstruitEntete() {
    auto* entete = MakeChild<QWidget>(this);
    auto* layout = MakeChild<QHBoxLayout>(entete);
    DateTimePicker = MakeChild<TZemJvDateTimePicker>(entete);
    DateTimePicker->SetNoDateText(QString::fromUtf8("Saisir date !"));
    layout->addWidget(DateTimePicker);
    SpinEditDecalageGMT = MakeChild<QSpinBox>(entete);
    SpinEditDecalageGMT->setRange(-12, 12);
    layout->addWidget(SpinEditDecalageGMT);
    LabelHeureDebut = MakeChild<QLabel>(QString::fromUtf8("Heure de début"), entete);
    layout->addWidget(LabelHeureDebut);
    MaskEdit1 = MakeChild<QLineEdit>(entete);
    // Positions left blank are dropped from text(), so an unfinished time has fewer than five
    // characters and LitHeureMinute refuses it.
    MaskEdit1->setInputMask("90:00;_");
    MaskEdit1->installEventFilter(this);
    layout->addWidget(MaskEdit1);
    ZemActiviteDisplayCTDR_Kms1 = MakeChild<TZemActiviteDisplayCTDR_Kms>(entete);
    layout->addWidget(ZemActiviteDisplayCTDR_Kms1, 1);
    return entete;
}

QWidget* TFormSaisieManuelle::ConstruitScanner() {
    auto* zone = MakeChild<QWidget>(this);
    auto* layout = MakeChild<QHBoxLayout>(zone);
    Panel1 = MakeChild<QFrame>(zone);
    auto* panel = MakeChild<QHBoxLayout>(Panel1);
    ComboBoxFiltreDisque = MakeChild<QComboBox>(Panel1);
    ComboBoxFiltreDisque->setToolTipDuration(-1);
    panel->addWidget(MakeChild<QLabel>(QString::fromUtf8("Filtre symboles disque"), Panel1));
    panel->addWidget(ComboBoxFiltreDisque);
    RadioGroupLargeurDispo = GroupeRadio(Panel1, "Largeur de la dispo :", "Normale", "Etroite");
    RadioGroupUtilisationDuDisque = GroupeRadio(Panel1, "Utilisation du disque :", "Un conducteur, un tachygraphe",
                                                "Plusieurs conducteurs ou tachygraphes");
    panel->addWidget(RadioGroupLargeurDispo);
    panel->addWidget(RadioGroupUtilisationDuDisque);
    layout->addWidget(Panel1);
    BitBtnLectureAuto = Bouton(zone, *layout, "Auto");
    BitBtnLectureSemi = Bouton(zone, *layout, "Semi");
    BitBtnLecteurReglage = Bouton(zone, *layout, "Reglage");
    BitBtn1 = Bouton(zone, *layout, "D");
    LabelLecture = MakeChild<QLabel>(zone);
    QFont police = LabelLecture->font();
    police.setPointSize(police.pointSize() * 2);
    LabelLecture->setFont(police);
    LabelLecture->hide();
    layout->addWidget(LabelLecture);
    BitBtn2 = Bouton(zone, *layout, "Abandon");
    BitBtn2->hide();
    menuTables_ = MakeChild<QMenu>(this);
    return zone;
}

// The other methods recognise a page by its widget through currentWidget or indexOf, not by a
// fixed index, so the tabs can be reordered without touching them.
QWidget* TFormSaisieManuelle::ConstruitPages() {
    PageControl = MakeChild<QTabWidget>(this);
    TabSheetSegments = MakeChild<QWidget>(PageControl);
    zemActiviteScrollBox = MakeChild<TzemActiviteScrollBox>(TabSheetSegments);
    MakeChild<QVBoxLayout>(TabSheetSegments)->addWidget(zemActiviteScrollBox);
    PageControl->addTab(TabSheetSegments, "Segments");
    TabSheetResume = MakeChild<QWidget>(PageControl);
    zemActiviteResume = MakeChild<TzemActiviteResume>(TabSheetResume);
    auto* resume = MakeChild<QVBoxLayout>(TabSheetResume);
    resume->addWidget(zemActiviteResume);
    resume->addStretch(1);
    PageControl->addTab(TabSheetResume, QString::fromUtf8("Résumé"));
    TabSheetCommentaires = MakeChild<QWidget>(PageControl);
    auto* commentaires = MakeChild<QVBoxLayout>(TabSheetCommentaires);
    MemoCommentDriver = MakeChild<QPlainTextEdit>(TabSheetCommentaires);
    MemoCommentController = MakeChild<QPlainTextEdit>(TabSheetCommentaires);
    commentaires->addWidget(MakeChild<QLabel>(QString::fromUtf8("Commentaire du conducteur"), TabSheetCommentaires));
    commentaires->addWidget(MemoCommentDriver);
    commentaires->addWidget(MakeChild<QLabel>(QString::fromUtf8("Commentaire du contrôleur"), TabSheetCommentaires));
    commentaires->addWidget(MemoCommentController);
    PageControl->addTab(TabSheetCommentaires, "Commentaires");
    return PageControl;
}

// Two buttons start hidden: OuvreImagesDisque shows the image button, and showEvent shows the
// queue button when ModeFileImages is set.
QWidget* TFormSaisieManuelle::ConstruitBoutons() {
    auto* zone = MakeChild<QWidget>(this);
    auto* layout = MakeChild<QHBoxLayout>(zone);
    btnPlateViews = Bouton(zone, *layout, "Disk images");
    btnPlateViews->hide();
    layout->addStretch(1);
    btnAddQueue = Bouton(zone, *layout, "Mettre en queue");
    btnAddQueue->hide();
    BitBtnValider = Bouton(zone, *layout, "Valider");
    BitBtnAnnuler = Bouton(zone, *layout, "Annuler");
    return zone;
}

// Called near the end of the constructor, so that the starting values set there do not run these
// handlers on a half-built form.
void TFormSaisieManuelle::ConnecteEvenements() {
    connect(BitBtnLectureAuto, &QPushButton::clicked, this, [this] { BitBtnLectureAutoClick(); });
    connect(BitBtnLectureSemi, &QPushButton::clicked, this, [this] { BitBtnLectureSemiClick(); });
    connect(BitBtnLecteurReglage, &QPushButton::clicked, this, [this] { BitBtnLecteurReglageClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { MenuTables(); });
    // Raises a flag and nothing more; the click is handled while the run is in progress, through
    // the TraiteMessages callback set by LanceLecture.
    connect(BitBtn2, &QPushButton::clicked, this, [] { GetLumo7Externe().AbandonLecture = true; });
    connect(BitBtnValider, &QPushButton::clicked, this, [this] { Termine(mrOk); });
    connect(BitBtnAnnuler, &QPushButton::clicked, this, [this] { Termine(mrCancel); });
    connect(btnAddQueue, &QPushButton::clicked, this, [this] { Termine(kMettreEnQueue); });
    // If the image window was closed it is created again, otherwise the existing one is brought to
    // the front.
    connect(btnPlateViews, &QPushButton::clicked, this, [this] {
        if (!formImagesDisque_) return OuvreImagesDisque();
        formImagesDisque_->show();
        formImagesDisque_->raise();
        formImagesDisque_->activateWindow();
    });
    connect(DateTimePicker, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!enCreation_) DateTimePickerChange();
    });
    // The value is remembered for later forms even during creation; only the recalculation is held
    // back by enCreation_.
    connect(SpinEditDecalageGMT, &QSpinBox::valueChanged, this, [this](int valeur) {
        ServicesSaisieManuelle().DecalageHeures = valeur;
        if (!enCreation_) MajLecture();
    });
    // The visible page is the source of the reading, so a change of page must rebuild it.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { MajLecture(); });
    connect(ComboBoxFiltreDisque, &QComboBox::currentIndexChanged, this, [this] { FiltreChange(); });
    connect(MemoCommentDriver, &QPlainTextEdit::textChanged, this, [this] { MemoChange(*MemoCommentDriver); });
    connect(MemoCommentController, &QPlainTextEdit::textChanged, this,
            [this] { MemoChange(*MemoCommentController); });
    zemActiviteScrollBox->OnChange = [this] { MajLecture(); };
    zemActiviteResume->OnChange = [this] { MajLecture(); };
}

// ---- the main window's sequence ----

void TFormSaisieManuelle::SetModeLumo7(bool value) {
    // showEvent and EtatLecture read this flag to decide whether the scanner buttons appear, so
    // set it before showing the form.
    modeLumo7_ = value;
    MaskEdit1->setVisible(value);
    LabelHeureDebut->setVisible(value);
    Panel1->setVisible(value);
    if (!value) return;
    VideGrille();
    // IsResume answers from ModeScanAuto in this mode and not from the visible page, so the Résumé
    // page has no part in it.
    PageControl->setTabVisible(PageControl->indexOf(TabSheetResume), false);
}

// Both pages receive the same lists, since either of them can be the source of the reading.
void TFormSaisieManuelle::SetListesVehicules(const QStringList& immats, const QStringList& pays) {
    zemActiviteScrollBox->SetListesVehicules(immats, pays);
    zemActiviteResume->SetListesVehicules(immats, pays);
}

void TFormSaisieManuelle::SetListesPays(const QStringList& codes, const QStringList& intitules) {
    zemActiviteScrollBox->SetListesPays(codes, intitules);
    zemActiviteResume->SetListesPays(codes, intitules);
}

// The manager is kept as a plain pointer and consulted again at later updates, so it must outlive
// its use here. With null, ActionValiderUpdate skips the conflict check.
void TFormSaisieManuelle::SetActiviteesExistantes(TzemLectureManager* manager) {
    activiteesExistantes_ = manager;
    zemEventBaseActiviteesExistantes.SetlectureManager(manager);
    zemEventQueryExistantes.NotifyViews(nullptr);
    ActionValiderUpdate();
}

// The guard stops the picker's signal from running the handler, which is then called directly. It
// therefore runs even if the picker already showed this day, a case in which Qt emits no signal.
void TFormSaisieManuelle::SetDateSaisie(TDateTime date) {
    zemPlage.SetPositionAffectee(DateOf(date));
    enCreation_ = true;
    DateTimePicker->SetValue(DateOf(date));
    enCreation_ = false;
    DateTimePickerChange();
}

TDateTime TFormSaisieManuelle::GetDateSaisie() const { return DateOf(DateTimePicker->Value()); }

// An empty list leaves the context open for Init to fill, while a list with events closes it. Call
// this before Init, or Init decides on the earlier state.
void TFormSaisieManuelle::zemActiviteScrollBox_LoadFromEventList(const TEventList& list) {
    ContexteAInitialiser = list.GetCount() == 0;
    zemActiviteScrollBox->LoadFromEventList(list);
}

void TFormSaisieManuelle::Init(const TInfosLastLectureW6OuM* infos, const std::string& modeSource) {
    if (modeLumo7_) {
        // The source mode is compared in upper case, so "4a" and "4A" both select ModeScanAuto and
        // other values clear it.
        std::string mode = modeSource;
        std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return std::toupper(c); });
        ModeScanAuto = mode == "4A";
    }
    // When events were loaded, or no previous reading is known, the grid keeps the vehicle context
    // it has.
    if (!ContexteAInitialiser || infos == nullptr) return;
    TContexteVehicule& contexte = *contexteVehicule_;
    contexte.SetImmatriculation(infos->Immatriculation);
    // The country must fit in one byte, and a value outside 0 to 255 becomes 255: 17 stays 17,
    // while -1 and 300 both give 255.
    contexte.SetPays(infos->Pays < 0 || infos->Pays > 255 ? 255 : static_cast<std::uint8_t>(infos->Pays));
    // Start and end both take the last known odometer value, so the default context begins with a
    // distance of zero.
    contexte.SetKmDebut(infos->Kilometrage);
    contexte.SetKmFin(infos->Kilometrage);
    contexte.SetLieuDebut(infos->LieuDebut);
    contexte.SetLieuFin(infos->LieuFin);
    contexte.SetAucuneInfo(false);
    TzemSaisieModel& model = zemActiviteScrollBox->Model();
    // The model takes ownership of what it is given, so it gets a copy and the form keeps
    // contexteVehicule_.
    auto copie = std::make_unique<TContexteVehicule>();
    copie->Assign(contexte);
    // A single line without an event is a blank entry line and takes the context as its default. A
    // model without lines stores it for when it is empty. In other cases the copy is simply
    // dropped.
    if (model.GetCount() == 1 && model.GetLigne(0).Evenement == nullptr)
        model.ContexteDefaut = std::move(copie);
    else if (model.GetCount() == 0)
        model.ContexteVehiculeDefaultSiVide = std::move(copie);
}

bool TFormSaisieManuelle::IsResume() const {
    return modeLumo7_ ? ModeScanAuto : PageControl->currentWidget() == TabSheetResume;
}

std::string TFormSaisieManuelle::CommentDriver() const { return MemoCommentDriver->toPlainText().toStdString(); }

std::string TFormSaisieManuelle::CommentController() const {
    return MemoCommentController->toPlainText().toStdString();
}

// Before the first display this leaves CommentairesModifies false. Afterwards a changed text goes
// through MemoChange like typing, including the length limit.
void TFormSaisieManuelle::SetComments(const std::string& driver, const std::string& controller) {
    MemoCommentDriver->setPlainText(ToQString(driver));
    MemoCommentController->setPlainText(ToQString(controller));
}

// Both fields are reset so that the form can be run again: ferme_ lets FermeFormulaire save once
// more, and mrNone lets closeEvent detect that no button was used. When Montre is set, it replaces
// the event loop and its return value is the result.
int TFormSaisieManuelle::ShowModal() {
    modalResult_ = mrNone;
    ferme_ = false;
    if (Montre) return Montre(*this);
    setWindowModality(Qt::ApplicationModal);
    QEventLoop boucle;
    // closeEvent emits Fermee after the settings are saved and the images closed, so that work is
    // finished when the loop returns.
    connect(this, &TFormSaisieManuelle::Fermee, &boucle, &QEventLoop::quit);
    show();
    boucle.exec();
    return modalResult_;
}

int TFormSaisieManuelle::Execute(TImageDiskData& image) {
    ModeFileImages = true;
    // The address is kept and read again when the image window is reopened, so the image must live
    // as long as the form can use it.
    imageDisque_ = &image;
    // Queued, so the images are opened from ShowModal's event loop, once the form itself is
    // visible.
    QMetaObject::invokeMethod(this, [this] { DebutModeImages(); }, Qt::QueuedConnection);
    const int resultat = ShowModal();
    // A result other than these three leaves Resultat as the caller set it.
    if (resultat == mrOk) image.Resultat = TImageDiskData::kLu;
    else if (resultat == mrCancel) image.Resultat = TImageDiskData::kAnnule;
    else if (resultat == kMettreEnQueue) image.Resultat = TImageDiskData::kRenvoyeEnQueue;
    return resultat;
}

void TFormSaisieManuelle::Termine(int resultat) {
    // Set before close(), because closeEvent turns a result still at mrNone into mrCancel.
    modalResult_ = resultat;
    close();
}

// ---- showing and closing ----

void TFormSaisieManuelle::showEvent(QShowEvent* event) {
    TFormAncetre::showEvent(event);
    for (QPushButton* bouton : {BitBtnLectureAuto, BitBtnLectureSemi, BitBtnLecteurReglage})
        bouton->setVisible(modeLumo7_ && !enLecture_);
    btnAddQueue->setVisible(ModeFileImages);
    SelectionneFiltre();
    // Only the first display clears the flag; hiding and showing the form again keeps the user's
    // edits marked.
    if (premierAffichage_) CommentairesModifies = false;
    premierAffichage_ = false;
    ActionValiderUpdate();
}

void TFormSaisieManuelle::closeEvent(QCloseEvent* event) {
    // TraiteMessages can deliver a close while LanceLecture is still on the stack, so the window
    // refuses to close until the run has returned.
    if (enLecture_) {
        event->ignore();
        return;
    }
    // Closing from the window frame chooses no result, and counts as a cancel.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    FermeFormulaire();
    TFormAncetre::closeEvent(event);
    emit Fermee();
}

void TFormSaisieManuelle::FermeFormulaire() {
    // Keeps a second close from saving again; ShowModal resets the flag for the next run.
    if (ferme_) return;
    ferme_ = true;
    if (modeLumo7_) SaveLigneParametres();
    if (fichierQXLECT_) {
        fichierQXLECT_->WriteString(kSectionLumo7, kCleFiltre, LettreFiltre());
        // A folder that cannot be written loses the filter choice but does not keep the form from
        // closing.
        try {
            fichierQXLECT_->Save();
        } catch (const std::exception&) {
        }
    }
    FermeImagesDisque();
    images_->VideContextesDisque();
}

void TFormSaisieManuelle::keyPressEvent(QKeyEvent* event) {
    // During a reading Escape goes to the base class instead of ending the form with a cancel.
    if (event->key() == Qt::Key_Escape && !enLecture_) return Termine(mrCancel);
    TFormAncetre::keyPressEvent(event);
}

bool TFormSaisieManuelle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MaskEdit1 && event->type() == QEvent::KeyPress) {
        const int cle = static_cast<QKeyEvent*>(event)->key();
        // Swallows both deletion keys, so with the keyboard the digits are normally replaced by
        // typing over them.
        if (cle == Qt::Key_Delete || cle == Qt::Key_Backspace) return true;
    }
    if (watched == MaskEdit1 && event->type() == QEvent::KeyRelease) {
        TDateTime heure = 0;
        // Checked after each key release: typing 2 over the first digit of "09:00" gives "29:00",
        // which is refused and goes back to "00:00".
        if (!LitHeureMinute(MaskEdit1->text().toStdString(), heure)) MaskEdit1->setText("00:00");
    }
    return TFormAncetre::eventFilter(watched, event);
}

// ---- parameter line and filter ----

void TFormSaisieManuelle::LoadLigneParametres() {
    ligneParametres_ = LitLigneParametresFichier(std::filesystem::path(RepertoireTravail()) / "QXPARLE7.MEM");
}

void TFormSaisieManuelle::SaveLigneParametres() {
    std::string ligne = EcritChoix(ligneParametres_, kColonneLargeurDispo, kLargeurEtroite,
                                   ChoixRadio(*RadioGroupLargeurDispo));
    // The second choice is written into the result of the first, so one line carries both. It also
    // replaces the copy in memory, which later saves start from.
    ligne = EcritChoix(ligne, kColonneUtilisationDisque, kPlusieursConducteurs,
                       ChoixRadio(*RadioGroupUtilisationDuDisque));
    ligneParametres_ = ligne;
    EcritLigneFichier(std::filesystem::path(RepertoireTravail()) / "QXPARLE7.MEM", ligne);
}

void TFormSaisieManuelle::RadiosDepuisLigne() {
    SetChoixRadio(*RadioGroupLargeurDispo, ChoixDepuisLigne(ligneParametres_, kColonneLargeurDispo, kLargeurEtroite));
    SetChoixRadio(*RadioGroupUtilisationDuDisque,
                  ChoixDepuisLigne(ligneParametres_, kColonneUtilisationDisque, kPlusieursConducteurs));
}

// Gives the id 0 or 1 set by GroupeRadio, or -1 when no button is checked.
int TFormSaisieManuelle::ChoixRadio(QGroupBox& groupe) {
    const auto* boutons = groupe.findChild<QButtonGroup*>();
    return boutons != nullptr ? boutons->checkedId() : -1;
}

void TFormSaisieManuelle::SetChoixRadio(QGroupBox& groupe, int choix) {
    auto* boutons = groupe.findChild<QButtonGroup*>();
    if (boutons == nullptr) return;
    // An exclusive group does not let its checked button be unchecked. Lifting the rule for the
    // loop lets a choice matching neither id, such as -1, clear both buttons.
    boutons->setExclusive(false);
    for (QAbstractButton* bouton : boutons->buttons()) bouton->setChecked(boutons->id(bouton) == choix);
    boutons->setExclusive(true);
}

// Items follow the order of LettresFiltreDisque and begin with their letter. SelectionneFiltre and
// FiltreChange rely on the order, LettreFiltre on the first character, so both must be kept.
void TFormSaisieManuelle::InitialiseFiltre() {
    for (char lettre : LettresFiltreDisque())
        ComboBoxFiltreDisque->addItem(ToQString(std::string(1, lettre) + " " + HoraireSymbole(lettre)));
}

void TFormSaisieManuelle::SelectionneFiltre() {
    // The first item stays selected when the stored letter is not in the list. An empty stored
    // value is looked up as '_', and the third letter of the list gives index 2.
    ComboBoxFiltreDisque->setCurrentIndex(0);
    const std::string filtre = FiltreIni();
    const std::vector<char>& lettres = LettresFiltreDisque();
    const auto trouve = std::find(lettres.begin(), lettres.end(), filtre.empty() ? '_' : filtre.front());
    if (trouve != lettres.end()) ComboBoxFiltreDisque->setCurrentIndex(static_cast<int>(trouve - lettres.begin()));
}

void TFormSaisieManuelle::FiltreChange() {
    const int index = ComboBoxFiltreDisque->currentIndex();
    const std::vector<char>& lettres = LettresFiltreDisque();
    // The index is -1 when nothing is selected, so it is checked before use and '_' stands in.
    const char lettre = index >= 0 && index < static_cast<int>(lettres.size()) ? lettres[index] : '_';
    ComboBoxFiltreDisque->setToolTip(ToQString(HintSymbole(lettre)));
}

std::string TFormSaisieManuelle::LettreFiltre() const {
    const std::string texte = ComboBoxFiltreDisque->currentText().toStdString();
    return texte.empty() ? "_" : texte.substr(0, 1);
}

// Gives the stored letter, which can differ from the one shown in the list: the shown letter is
// written back in FermeFormulaire.
std::string TFormSaisieManuelle::FiltreIni() const {
    return fichierQXLECT_ ? fichierQXLECT_->ReadString(kSectionLumo7, kCleFiltre, "_") : "_";
}

// ---- scanner runs ----

bool TFormSaisieManuelle::HeureDebut(TDateTime& heure) {
    // On a bad time the user gets a message and the caller must stop before it clears the grid.
    if (LitHeureMinute(MaskEdit1->text().toStdString(), heure)) return true;
    ZemShowMessage(QString::fromUtf8("Erreur dans la saisie de l'heure de début d'activité"));
    return false;
}

void TFormSaisieManuelle::EtatLecture(bool actif, const std::string& caption) {
    // Set first, because ActionValiderUpdate at the end reads it to keep Valider disabled during a
    // run.
    enLecture_ = actif;
    for (QPushButton* bouton : {BitBtnLectureAuto, BitBtnLectureSemi, BitBtnLecteurReglage})
        bouton->setVisible(!actif && modeLumo7_);
    LabelLecture->setText(ToQString(caption));
    LabelLecture->setVisible(actif);
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtnAnnuler, DateTimePicker, MaskEdit1, Panel1, BitBtn1,
                                                      btnAddQueue, PageControl})
        w->setEnabled(!actif);
    BitBtn2->setVisible(actif);
    ActionValiderUpdate();
}

// Returns with the form still in its reading state, on success as on failure. The caller must end
// with EtatLecture(false, ""), which lets it load the result table while input is still blocked.
bool TFormSaisieManuelle::LanceLecture(char mode, const std::string& caption, const std::string& filtre,
                                       TDateTime heure) {
    EtatLecture(true, caption);
    TLumo7Externe& lumo7 = GetLumo7Externe();
    // Keeps the window alive during the run: each call handles pending events for about 50 ms at
    // most, which is how the Abandon click gets through.
    lumo7.TraiteMessages = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); };
    bool reussi = false;
    try {
        reussi = lumo7.RunModuleLumo7(mode, LangueReglage, filtre, RepertoireTravail(), heure);
    } catch (const std::exception&) {
        reussi = false;
    }
    // The scanner object is reached through a global accessor, so the callback is removed once the
    // run is over.
    lumo7.TraiteMessages = nullptr;
    return reussi;
}

void TFormSaisieManuelle::ChargeTable(const std::string& fichier) {
    std::vector<TPeriodeDisque> periodes;
    try {
        periodes = LoadActivitesDBF(fichier);
    } catch (const std::exception& e) {
        // After the message the empty list is still loaded, so an unreadable table leaves no rows
        // from a partial read.
        periodes.clear();
        ZemMessageDlg(ToQString(e.what()), TMsgDlgType::mtError, TMsgDlgButtons{mbOK});
    }
    ChargeListeGrille(periodes);
}

void TFormSaisieManuelle::VideGrille() {
    zemActiviteScrollBox->BeginLoad();
    zemActiviteScrollBox->Model().Clear();
    zemActiviteScrollBox->EndLoad();
}

void TFormSaisieManuelle::LectureDisque(char mode, const QPushButton& bouton, const std::string& filtre) {
    // The radio choices are written to the parameter file before the scanner module runs, even if
    // the start time is then refused.
    SaveLigneParametres();
    TDateTime heure = 0;
    if (!HeureDebut(heure)) return;
    // Cleared before the run, so a failed or abandoned reading does not leave the previous disc's
    // rows in the grid.
    VideGrille();
    if (LanceLecture(mode, bouton.text().toStdString(), filtre, heure)) {
        // The name is joined as plain text, so the working folder must end with a separator here,
        // unlike the path joins used for the other files.
        ChargeTable(RepertoireTravail() + "QXMEM.DBF");
        ModeScanAuto = mode == 'A';
    }
    EtatLecture(false, "");
}

void TFormSaisieManuelle::BitBtnLectureAutoClick() { LectureDisque('A', *BitBtnLectureAuto, LettreFiltre()); }

void TFormSaisieManuelle::BitBtnLectureSemiClick() { LectureDisque('S', *BitBtnLectureSemi, FiltreIni()); }

void TFormSaisieManuelle::BitBtnLecteurReglageClick() {
    SaveLigneParametres();
    LanceLecture('D', BitBtnLecteurReglage->text().toStdString(), FiltreIni(), 0);
    // Takes up what the parameter file holds after the settings run, so that the next save starts
    // from it and not from the older copy.
    LoadLigneParametres();
    EtatLecture(false, "");
}

void TFormSaisieManuelle::MenuTables() {
    // Rebuilt at each click, so the menu follows the tables present in the program's folder at
    // that moment.
    menuTables_->clear();
    const QDir dossier(QCoreApplication::applicationDirPath());
    for (const QString& nom : dossier.entryList({"*.DBF", "*.dbf"}, QDir::Files, QDir::Name)) {
        QAction* action = menuTables_->addAction(nom);
        connect(action, &QAction::triggered, this, [this, action] {
            // Menu texts may contain '&' as a shortcut mark, which is not part of the file name.
            Exec1Click(action->text().remove('&').toStdString());
        });
    }
    menuTables_->popup(BitBtn1->mapToGlobal(QPoint(0, BitBtn1->height())));
}

void TFormSaisieManuelle::Exec1Click(const std::string& fichier) {
    TDateTime heure = 0;
    if (!HeureDebut(heure)) return;
    VideGrille();
    // Goes through the same states as a scanner run but loads an existing table, then marks the
    // entry as an automatic reading.
    EtatLecture(true, QString::fromUtf8("Démo").toStdString());
    ChargeTable(fichier);
    ModeScanAuto = true;
    EtatLecture(false, "");
}

// ---- the entry ----

void TFormSaisieManuelle::DateTimePickerChange() {
    const TDateTime jour = DateOf(DateTimePicker->Value());
    // The other half of the exchange with OnPositionChange: when the chart already shows this day,
    // its position is left alone.
    if (DateOf(zemPlage.GetPositionAffectee()) != jour) zemPlage.SetPositionAffectee(jour);
    const TDateTime position = zemPlage.GetPositionAffectee();
    // Both pages get the new day, including the hidden one, so either is ready when the user
    // switches. MajLecture must follow, since it rebuilds the events from them.
    zemActiviteScrollBox->SetDecalageDate(position);
    zemActiviteResume->Model().DecalageDate = position;
    zemActiviteResume->Affiche();
    MajLecture();
    if (ModeImages) {
        DecalageHeureEteImages();
        MajTitreImages();
    }
}

void TFormSaisieManuelle::MajLecture() {
    // Leaves early if the pages have not been built yet.
    if (zemActiviteScrollBox == nullptr || zemActiviteResume == nullptr) return;
    const double decalage = SpinEditDecalageGMT->value();
    if (PageControl->currentWidget() == TabSheetResume) {
        // The selection is emptied before the reading's events are filled again from the summary.
        selection_->Clear();
        zemActiviteResume->SaveToEventList(zemLecture->Getevents(), decalage);
    } else if (PageControl->currentWidget() == TabSheetSegments) {
        // On the comments page neither branch runs, so the reading keeps the activities of the
        // last page that wrote it.
        zemActiviteScrollBox->SaveToLecture(*zemLecture, decalage);
        AfficheTotaux();
    }
    if (zemLecture->GetsourceSpecificInfos() == nullptr)
        zemLecture->SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoSaisieManuelle>());
    // The chart's span is computed from the events just saved, so it must come after the save and
    // before the views are refreshed.
    zemPlage.SetAmplitude(AmplitudeJours(*zemLecture));
    zemEventQuery.NotifyViews(nullptr);
    Conteneur->RefreshCalques();
    ActionValiderUpdate();
    // An open image window is sent the new activities as well, to stay in step with the grid.
    if (formImagesDisque_) EnvoieActivitesImageGrille();
}

// Durations are summed by position: durees[t] belongs to types[t]. Two driving periods of 2 h and
// 1 h 30 give 3 h 30 in durees[0]. An activity of another type adds no time but still adds its
// kilometres when it has them.
void TFormSaisieManuelle::AfficheTotaux() {
    TDateTime durees[4] = {};
    const TActiviteType types[4] = {atConduite, atTravail, atDispo, atRepos};
    int kms = 0;
    const TEventList& events = zemLecture->Getevents();
    for (int i = 0; i < events.GetCount(); ++i) {
        const auto* activite = dynamic_cast<const TEventActivite*>(events.GetItem(i));
        if (activite == nullptr) continue;
        for (int t = 0; t < 4; ++t)
            if (activite->GetTypeActivite() == types[t])
                durees[t] += activite->GetendDateGMT() - activite->GetstartDateGMT();
        if (activite->GetAvecKms()) kms += activite->GetKms();
    }
    ZemActiviteDisplayCTDR_Kms1->SetConduite(durees[0]);
    ZemActiviteDisplayCTDR_Kms1->SetTravail(durees[1]);
    ZemActiviteDisplayCTDR_Kms1->SetDispo(durees[2]);
    ZemActiviteDisplayCTDR_Kms1->SetRepos(durees[3]);
    ZemActiviteDisplayCTDR_Kms1->SetKms(kms);
}

void TFormSaisieManuelle::ActionValiderUpdate() {
    // The button is built last, so until it exists there is nothing to update and PageControl may
    // not be ready.
    if (BitBtnValider == nullptr) return;
    bool valide = false;
    if (PageControl->currentWidget() == TabSheetSegments) valide = zemActiviteScrollBox->IsSaisieValide();
    else if (PageControl->currentWidget() == TabSheetResume) valide = zemActiviteResume->IsSaisieValide();
    else valide = CommentairesModifies;
    TDateTime debut = 0;
    TDateTime fin = 0;
    // The conflict check comes last, once the page is valid, and needs the period that
    // PeriodeControleConflit fills into debut and fin. If that returns false, the page's own
    // verdict stands.
    if (valide && !enCreation_ && activiteesExistantes_ != nullptr && PeriodeControleConflit(*zemLecture, debut, fin))
        valide = activiteesExistantes_->CheckNoConflict(*zemLecture, 0, debut, fin);
    BitBtnValider->setEnabled(valide && !enLecture_);
}

void TFormSaisieManuelle::MemoChange(QPlainTextEdit& memo) {
    if (premierAffichage_) return;
    CommentairesModifies = true;
    if (memo.toPlainText().size() > kMaxCommentaire) {
        ZemShowMessage(ToQString(ServicesSaisieManuelle().TexteMaximum255car));
        // setPlainText emits textChanged and so re-enters this method, but the cut text passes the
        // test. A paste of 260 characters gives one message and leaves 255. The caret is then
        // moved to the end, because replacing the text sends it to the start.
        memo.setPlainText(memo.toPlainText().left(kMaxCommentaire));
        memo.moveCursor(QTextCursor::End);
    }
    ActionValiderUpdate();
}

void TFormSaisieManuelle::SelectionChange() { SelectionChangeImages(); }

// ---- disc images ----

void TFormSaisieManuelle::DebutModeImages() {
    // Set before the images are loaded, so that later date changes also correct the summer-time
    // offset and the image window's title.
    ModeImages = true;
    try {
        OuvreImagesDisque();
        LoadActivitesImages();
        // OuvreImagesDisque reports its own failures and leaves the pointer empty, so the window
        // may be absent here.
        if (formImagesDisque_) {
            formImagesDisque_->Vue().setFrontZoom(0);
            formImagesDisque_->Vue().setBackZoom(0);
        }
    } catch (const std::exception& e) {
        ZemMessageDlg(ToQString(std::string("EXCEPTION HSDI : ") + e.what()), TMsgDlgType::mtError,
                      TMsgDlgButtons{mbOK});
    }
}

void TFormSaisieManuelle::OuvreImagesDisque() {
    FermeImagesDisque();
    if (imageDisque_ == nullptr) return;
    // Shown before the attempt, so the user can try again from the button if the window fails to
    // open or is closed later.
    btnPlateViews->show();
    try {
        formImagesDisque_ = std::make_unique<TFormAffichageImageDisque>(
            this, imageDisque_->BrandCode, imageDisque_->CheminFront,
            FabriqueVueImages ? TFormAffichageImageDisque::TFabriqueVue(FabriqueVueImages)
                              : TFormAffichageImageDisque::TFabriqueVue());
        TFormAffichageImageDisque* forme = formImagesDisque_.get();
        forme->OnFerme = [this, forme] {
            // The request comes from the image window itself, so destroying it is put off until
            // its own code has returned. The comparison keeps a late request from closing a window
            // opened since, and the queued call is dropped if this form is destroyed first.
            QMetaObject::invokeMethod(this, [this, forme] {
                if (formImagesDisque_.get() == forme) FermeImagesDisque();
            }, Qt::QueuedConnection);
        };
        ConnecteImages(*forme);
        MajTitreImages();
        forme->show();
    } catch (const std::exception& e) {
        // Discards a window that failed partway through its setup, so the other methods see no
        // image window.
        formImagesDisque_.reset();
        ZemMessageDlg(ToQString(std::string("EXCEPTION SDI : ") + e.what()), TMsgDlgType::mtError,
                      TMsgDlgButtons{mbOK});
    }
}

void TFormSaisieManuelle::FermeImagesDisque() { formImagesDisque_.reset(); }

void TFormSaisieManuelle::MajTitreImages() {
    if (!formImagesDisque_) return;
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    // The title shows the day being entered, so DateTimePickerChange calls this again when the
    // date changes in image mode.
    formImagesDisque_->setWindowTitle(
        ToQString("Diagramblad - " + FormatDateTimeZem(settings.ShortDateFormat, GetDateSaisie(), settings)));
}

}  // namespace karvelon
