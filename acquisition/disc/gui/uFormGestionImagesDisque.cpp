/*
 * Shows a driver's disc images as thumbnails on one page and a queue of images as a grid on the
 * other. The lists live in gestion_, and the widgets only mirror them: an action changes gestion_,
 * then Rafraichit brings frames, positions, grid and captions into line. Showing or reading an
 * image from a thumbnail is posted to the event loop and checked again when it runs, since the
 * image may be gone by then. Ending the dialog empties the lists first and then the widgets.
 */
#include "acquisition/disc/gui/uFormGestionImagesDisque.h"

#include <algorithm>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QShortcut>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "acquisition/disc/gui/uFrameImageDisqueSynthese.h"
#include "display/controls/zemQtSupport.h"
#include "model/reference/uPosteSession.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

constexpr const char* kAfficherImages = "Afficher images disque";

QString Formate(TDateTime valeur, bool date) {
    // The settings are fetched on each call, so a cell drawn after a format change uses the new
    // format.
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return ToQString(FormatDateTimeZem(date ? settings.ShortDateFormat : settings.LongTimeFormat, valeur, settings));
}

}  // namespace

// ---- the queue's grid ----

TModeleQueue::TModeleQueue(const TGestionImagesDisque& gestion, QObject* parent)
    : QAbstractTableModel(parent), gestion_(gestion) {}

int TModeleQueue::rowCount(const QModelIndex& parent) const {
    // In a table model the cells have no children, so a valid parent has no rows. The count comes
    // straight from gestion_, as the model keeps no copy.
    return parent.isValid() ? 0 : static_cast<int>(gestion_.LignesQueue().size());
}

int TModeleQueue::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant TModeleQueue::data(const QModelIndex& index, int role) const {
    // The row check covers an index made before the queue became shorter.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const TLigneQueue& ligne = gestion_.LignesQueue()[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case cqPrenomNom: return ToQString(ligne.PrenomNom);
        case cqDateDebut: return Formate(ligne.DateDebut, true);
        case cqHeureDebut: return Formate(ligne.HeureDebut, false);
        default: return {};
    }
}

QVariant TModeleQueue::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titres[] = {"Prénom Nom", "Date début", "Heure début"};
    return section >= 0 && section < 3 ? QString::fromUtf8(titres[section]) : QVariant();
}

void TModeleQueue::Recharge() {
    // The rows have already changed in gestion_, so nothing happens between the two calls; the
    // reset only makes the views read again. It also clears the current row, which Rafraichit then
    // sets anew.
    beginResetModel();
    endResetModel();
}

// ---- the form ----

TDossiersImages DossiersImagesProgramme() {
    return {GetRepertoireTravail(), QCoreApplication::applicationDirPath().toStdString()};
}

TFormGestionImagesDisque::TFormGestionImagesDisque(QWidget* owner, TConducteur& conducteur, TDossiersImages dossiers)
    : QDialog(owner), gestion_(conducteur, std::move(dossiers)) {
    setObjectName("FormGestionImagesDisque");
    resize(640, 420);
    auto* layout = MakeChild<QVBoxLayout>(this);
    PageControl = MakeChild<QTabWidget>(this);
    layout->addWidget(PageControl, 1);
    // The order of these two calls gives the driver's page tab index 0 and the queue index 1,
    // which Rafraichit relies on for the captions.
    ConstruitPageConducteur();
    ConstruitPageQueue();
    auto* bas = AddChildLayout<QHBoxLayout>(*layout);
    bas->addStretch(1);
    BitBtnLire = MakeChild<QPushButton>("Lire", this);
    BitBtnFermer = MakeChild<QPushButton>("Fermer", this);
    for (QPushButton* bouton : {BitBtnLire, BitBtnFermer}) {
        bouton->setAutoDefault(false);  // Enter reads, through the form's own shortcut
        bas->addWidget(bouton);
    }
    connect(BitBtnLire, &QPushButton::clicked, this, &TFormGestionImagesDisque::Lire);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::close);
    // Qt has separate codes for the main Return key and the keypad's Enter.
    for (const int touche : {Qt::Key_Return, Qt::Key_Enter})
        connect(MakeChild<QShortcut>(QKeySequence(touche), this), &QShortcut::activated, this,
                &TFormGestionImagesDisque::Lire);

    // The form's handler is looked up at call time, so the owner may set it after construction.
    gestion_.OnLireImage = [this](TImageDiskData& image) {
        if (OnLireImage) OnLireImage(image);
    };
    // Set once both pages exist, because Rafraichit uses the scroll box, the grid and its model.
    gestion_.OnListesChangees = [this] { Rafraichit(); };
    setWindowTitle(ToQString(gestion_.Caption()));
    gestion_.ChargeImagesConducteur();
    gestion_.ChargeQueue();
    Rafraichit();
}

// Keeps a late list change from calling Rafraichit on a form that is being destroyed.
TFormGestionImagesDisque::~TFormGestionImagesDisque() { gestion_.OnListesChangees = nullptr; }

void TFormGestionImagesDisque::ConstruitPageConducteur() {
    TabSheetDisquesConducteur = MakeChild<QWidget>(PageControl);
    TabSheetDisquesConducteur->setObjectName("TabSheetDisquesConducteur");
    auto* layout = MakeChild<QVBoxLayout>(TabSheetDisquesConducteur);
    ScrollBox = MakeChild<QScrollArea>(TabSheetDisquesConducteur);
    ScrollBox->setObjectName("ScrollBox");
    ScrollBox->setFocusPolicy(Qt::StrongFocus);
    // Dispose sets the content's size itself; a resizable widget would be stretched to the
    // viewport instead.
    ScrollBox->setWidgetResizable(false);
    contenu_ = MakeChild<QWidget>();
    ScrollBox->setWidget(contenu_);  // the scroll box owns its content
    // Lets eventFilter see the scroll box's resizes, which change how many thumbnails fit in a
    // row.
    ScrollBox->installEventFilter(this);
    layout->addWidget(ScrollBox);
    PageControl->addTab(TabSheetDisquesConducteur, QString());
}

void TFormGestionImagesDisque::ConstruitPageQueue() {
    TabSheetDisquesQueue = MakeChild<QWidget>(PageControl);
    TabSheetDisquesQueue->setObjectName("TabSheetDisquesQueue");
    auto* layout = MakeChild<QVBoxLayout>(TabSheetDisquesQueue);
    DBGrid1 = MakeChild<QTableView>(TabSheetDisquesQueue);
    DBGrid1->setObjectName("DBGrid1");
    modele_ = MakeChild<TModeleQueue>(gestion_, this);
    DBGrid1->setModel(modele_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setColumnWidth(cqPrenomNom, 285);
    DBGrid1->setColumnWidth(cqDateDebut, 87);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // The sort is done on the list in gestion_ and not by the view, so grid rows and queue
    // positions keep matching. After it the first row is current again.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int colonne) {
        gestion_.TrieQueuePar(colonne);
        Rafraichit();
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        gestion_.Lecture(TGestionImagesDisque::pgQueue, LigneCourante());
        Rafraichit();
    });
    AfficherImagesDisque = MakeChild<QAction>(kAfficherImages, DBGrid1);
    DBGrid1->addAction(AfficherImagesDisque);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(AfficherImagesDisque, &QAction::triggered, this, [this] {
        // ImageDeLigne may return null, and then nothing is shown.
        if (const TImageDiskData* image = gestion_.ImageDeLigne(LigneCourante())) MontreImages(*image);
    });
    layout->addWidget(DBGrid1);
    PageControl->addTab(TabSheetDisquesQueue, QString());
}

// Without a current cell the index is invalid and the row is -1.
int TFormGestionImagesDisque::LigneCourante() const { return DBGrid1->currentIndex().row(); }

void TFormGestionImagesDisque::Lire() {
    // The page in front decides which list is read. The grid's current row is passed in both
    // cases.
    const bool queue = PageControl->currentWidget() == TabSheetDisquesQueue;
    gestion_.Lecture(queue ? TGestionImagesDisque::pgQueue : TGestionImagesDisque::pgConducteur, LigneCourante());
    Rafraichit();
}

void TFormGestionImagesDisque::MontreImages(const TImageDiskData& image) {
    if (!ImageMontrable(image)) return;
    // The viewer is local and destroyed on return, so ShowImages has to block until the user is
    // done.
    const auto form = TFormAffichageImageDisque::CreateImage(this, image.CheminFront, FabriqueVue);
    // Set after creation, since the viewer's constructor gives it a general title.
    form->setWindowTitle(ToQString(TitreImagesDisque(image.DateDebut)));
    // When MontreImagesDisque is empty, the viewer falls back to its own exec().
    form->Montre = MontreImagesDisque;
    form->ShowImages();
}

void TFormGestionImagesDisque::PosteMontreImages(TImageDiskData* image) {
    // Posted so that the thumbnail's handler has returned before a modal window opens.
    QMetaObject::invokeMethod(
        this,
        [this, image] {
            // The pointer may be stale by the time this runs, so it is looked up in gestion_
            // before it is dereferenced.
            if (gestion_.Contient(image)) MontreImages(*image);
        },
        Qt::QueuedConnection);
}

void TFormGestionImagesDisque::PosteLireImage(TImageDiskData* image) {
    // Reading ends in a refresh that may remove the thumbnail that asked for it, so it must not
    // run inside that thumbnail's handler.
    QMetaObject::invokeMethod(
        this,
        [this, image] {
            // Contient has to come first: it stops the test before Lu is read through a pointer
            // that is no longer valid. Two quick double clicks can post two calls, and the second
            // stops here once the image is marked as read.
            if (!gestion_.Contient(image) || image->Lu) return;  // read meanwhile: never twice
            gestion_.LireImage(*image);
            Rafraichit();
        },
        Qt::QueuedConnection);
}

// ---- thumbnails ----

TFrameImageDisqueSynthese* TFormGestionImagesDisque::NouvelleVignette(const TVignette& vignette) {
    auto* frame = MakeChild<TFrameImageDisqueSynthese>(contenu_, vignette.Numero);
    // The handlers keep the number and not a reference to the thumbnail, whose storage may move or
    // vanish when the lists change. Each click looks it up again.
    const int numero = vignette.Numero;
    frame->OnClic = [this, numero] {
        if (gestion_.BasculeCoche(numero)) Rafraichit();
    };
    frame->OnDoubleClic = [this, numero] {
        const TVignette* v = gestion_.Vignette(numero);
        if (v != nullptr && !v->Image->Lu) PosteLireImage(v->Image);
    };
    frame->OnAfficherImages = [this, numero] {
        if (const TVignette* v = gestion_.Vignette(numero)) PosteMontreImages(v->Image);
    };
    return frame;
}

// One frame per thumbnail of the form's logic: frames of thumbnails gone are dropped, new ones made.
void TFormGestionImagesDisque::SynchroniseVignettes() {
    // The iterator advances by hand because erase already returns the next entry.
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (gestion_.Vignette(it->first) != nullptr) {
            ++it;
            continue;
        }
        // Hidden at once but deleted later: this can run from the frame's own click handler
        // through Rafraichit, and deleting it there would destroy an object still in use.
        it->second->hide();
        it->second->deleteLater();
        it = frames_.erase(it);
    }
    for (const TVignette& vignette : gestion_.Vignettes()) {
        // operator[] inserts a null pointer for a new number, and the reference lets the next line
        // fill that entry. Frames that already existed are updated below as well.
        TFrameImageDisqueSynthese*& frame = frames_[vignette.Numero];
        if (frame == nullptr) frame = NouvelleVignette(vignette);
        frame->Affiche(vignette.TexteDate(), vignette.TexteHeure(), vignette.Etat());
    }
}

std::vector<TFrameImageDisqueSynthese*> TFormGestionImagesDisque::Vignettes() const {
    std::vector<TFrameImageDisqueSynthese*> frames;
    // Follows the order of gestion_, which decides the position on screen. An entry is null when
    // its frame has not been made.
    for (const TVignette& vignette : gestion_.Vignettes()) frames.push_back(Vignette(vignette.Numero));
    return frames;
}

TFrameImageDisqueSynthese* TFormGestionImagesDisque::Vignette(int numero) const {
    const auto it = frames_.find(numero);
    return it == frames_.end() ? nullptr : it->second;
}

void TFormGestionImagesDisque::Dispose() {
    const int parLigne = VignettesParLigne(ScrollBox->width());
    const std::vector<TFrameImageDisqueSynthese*> frames = Vignettes();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The place depends on the index alone, so a null entry would leave a gap instead of
        // shifting the others.
        const TPlaceVignette place = PlaceVignette(static_cast<int>(i), parLigne);
        if (frames[i] == nullptr) continue;
        frames[i]->move(place.Left, place.Top);
        frames[i]->setVisible(place.Visible);
    }
    // Rounds up to whole rows: 7 thumbnails at 3 per row give (7 + 3 - 1) / 3 = 3. The test on
    // parLigne avoids a division by zero when no thumbnail fits.
    const int lignes = parLigne > 0 ? (static_cast<int>(frames.size()) + parLigne - 1) / parLigne : 0;
    contenu_->resize(std::max(parLigne, 0) * kPasVignette, lignes * kPasVignette);
}

void TFormGestionImagesDisque::Rafraichit() {
    // Frames must exist before Dispose can place them, so the order of these two calls matters.
    SynchroniseVignettes();
    Dispose();
    PageControl->setTabText(0, ToQString(gestion_.CaptionPageConducteur()));
    modele_->Recharge();
    // Has to follow Recharge, which clears the current row. Each refresh therefore moves the
    // selection back to the first row, and a non-empty queue has a row ready for the next read.
    if (modele_->rowCount() > 0) DBGrid1->setCurrentIndex(modele_->index(0, 0));
    PageControl->setTabText(1, ToQString(gestion_.CaptionPageQueue()));
}

// ---- form events ----

void TFormGestionImagesDisque::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Whichever page was last in front, a show event returns to the driver's page.
    PageControl->setCurrentWidget(TabSheetDisquesConducteur);
    ScrollBox->setFocus();
}

bool TFormGestionImagesDisque::eventFilter(QObject* watched, QEvent* event) {
    // Only reacts to the resize and does not consume it, so the scroll box still handles the event
    // itself.
    if (watched == ScrollBox && event->type() == QEvent::Resize) Dispose();
    return QDialog::eventFilter(watched, event);
}

void TFormGestionImagesDisque::done(int result) {
    // Accepting, rejecting and closing a visible dialog all pass through done. The lists are
    // emptied first, so the two calls below drop the frames and grid rows that showed them, and a
    // posted call still waiting is meant to find its image gone through Contient.
    gestion_.Vide();
    SynchroniseVignettes();
    modele_->Recharge();
    QDialog::done(result);
}

}  // namespace karvelon
