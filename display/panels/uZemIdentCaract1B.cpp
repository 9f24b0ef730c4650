/*
 * Shows who or what a reading belongs to and its technical details, for a card or for a vehicle,
 * in two halves stacked in a splitter. The constructor builds a card panel and a vehicle panel in
 * each half and registers every value field under a name; the refresh methods later fill the
 * fields by that name. A reading and a localizer must both be present before anything is filled.
 * The kind of the reading's source decides which fields are filled, while the owner kind set by
 * the caller decides which signature grid is used, so it should be set before the reading.
 */
#include "display/panels/uZemIdentCaract1B.h"

#include <cmath>

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "display/core/zemLocalizer.h"
#include "display/panels/zemIdentTexts.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemNations.h"

namespace karvelon {

namespace {

// Item data role that carries a signature line's error flag from FillSignatureGrid to the
// delegate, which picks the text colour from it. It lies above Qt::UserRole to stay clear of Qt's
// own roles.
constexpr int kErreurRole = Qt::UserRole + 1;
const char* const kMasqueDate = "!99/99/9999;1;_";
const char* const kMasqueHeure = "!90:00;1;_";
const char* const kMasqueCarte = "!00000000000000-0-0;0;_";

// Walks the list from its end, so the result is the last calibration in list order; dates are not
// compared. Returns null when there is none, which the vehicle refresh methods have to handle. The
// pointer refers to an entry of the list and is valid only as long as that entry.
const TEventVuCalibration* DerniereCalibration(const TEventList& events) {
    for (int i = events.GetCount() - 1; i >= 0; --i)
        if (const auto* c = dynamic_cast<const TEventVuCalibration*>(events.GetItem(i))) return c;
    return nullptr;
}

void SetPlainLabel(QLabel& label, const std::string& text) {
    // By default a QLabel guesses whether its text is rich text. Forcing plain text shows a value
    // containing markup characters as it is.
    label.setTextFormat(Qt::PlainText);
    label.setText(ToQString(text));
}

// Column 0 takes six tenths of the signature grid's width, column 1 the rest (of the width left
// beside a scroll bar).
void LargeursSignature(QTableWidget& grid) {
    // The viewport excludes the scroll bar and the frame, so the two columns fill the visible room
    // exactly.
    const int largeur = grid.viewport()->width();
    const int col0 = static_cast<int>(std::lround(largeur * 0.6));
    grid.setColumnWidth(0, col0);
    // Takes the remainder instead of rounding a second share, so the widths add up: for 101
    // pixels, 60.6 rounds to 61 and column 1 gets 40.
    grid.setColumnWidth(1, largeur - col0);
}

// Keeps the columns' shares when the room shown changes (the grid laid out again, a scroll bar).
class TSuiviLargeursSignature final : public QObject {
public:
    // The grid is the parent, so Qt deletes this object along with it and the reference is not
    // left without its grid.
    explicit TSuiviLargeursSignature(QTableWidget& grid) : QObject(&grid), grid_(grid) {}

protected:
    // Returns false so that the viewport still receives the event. Its new size is already in
    // force when the event arrives, so the widths can be computed at once.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) LargeursSignature(grid_);
        return false;
    }

private:
    QTableWidget& grid_;
};

}  // namespace

// ---- TzemMaskEditDateTime ----

TzemMaskEditDateTime::TzemMaskEditDateTime(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

// Keeps the mask as designed next to the one adapted to the current format settings. The field is
// emptied, so a mask has to be set before the text, as AddRow does when it creates the field.
void TzemMaskEditDateTime::SetDesignedMask(const std::string& mask) {
    designed_ = mask;
    mask_ = MasqueEffectif(mask, CurrentZemFormatSettings());
    clear();
}

// ---- TSignatureDelegate ----

void TSignatureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // Rows alternate between two greys, the even ones lighter. The whole cell is painted here
    // without looking at the selection state, so a selected row looks like the others.
    const QColor fond = index.row() % 2 == 0 ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xA0, 0xA0, 0xA0);
    // The view uses one painter for many cells; save and restore keep this cell's font and pen
    // from leaking into the next one.
    painter->save();
    painter->fillRect(option.rect, fond);
    QFont font = option.font;
    QColor couleur = Qt::black;
    if (index.column() == 1) {
        font.setBold(true);
        // Red marks an error and green the rest. An item without the flag gives an invalid
        // variant, which reads as false and is therefore drawn green.
        couleur = index.data(kErreurRole).toBool() ? QColor(Qt::red) : QColor(0, 0x80, 0);
    }
    painter->setFont(font);
    painter->setPen(couleur);
    // Moves the text one pixel in from the left and top. Single-line drawing treats line breaks as
    // spaces, which suits the 15-pixel rows.
    painter->drawText(option.rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

// ---- TzemIdentCaract1B ----

TzemIdentCaract1B::TzemIdentCaract1B(QWidget* parent)
    : TCustomVisualContainer(parent),
      splitter_(MakeChild<QSplitter>(Qt::Vertical, this)),
      panel1_(MakeChild<QFrame>(splitter_)),
      panel2_(MakeChild<QFrame>(splitter_)),
      card1_(MakePanel(*panel1_)),
      vehicle1_(MakePanel(*panel1_)),
      card2_(MakePanel(*panel2_)),
      vehicle2_(MakePanel(*panel2_)) {
    // The four panels already exist at this point. Members are initialised in the order the class
    // declares them, so the splitter must be declared before the two halves, and the halves before
    // the panels placed in them.
    auto* column = MakeChild<QVBoxLayout>(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(splitter_);

    // The quoted names are the keys the refresh methods use. Renaming one here without renaming it
    // there leaves the field empty, because Set ignores a name it does not find.
    AddRow(*card1_, "Type de carte", {"TypeCarte", "PaysCarte"});
    AddRow(*card1_, "Numéro", {"Numero"}, kMasqueCarte);
    AddRow(*card1_, "Délivrée par", {"DelivreePar"});
    AddRow(*card1_, "Délivrée le", {"DelivreeLe"}, kMasqueDate);
    AddRow(*card1_, "Validité", {"ValiditeDebut", "ValiditeFin"}, kMasqueDate);
    AddRow(*card1_, "Prénom", {"Prenom"});
    AddRow(*card1_, "Nom", {"Nom"});
    AddRow(*card1_, "Date de naissance", {"DateNaissance"}, kMasqueDate);
    AddRow(*card1_, "Nom atelier", {"NomAtelier"});
    AddRow(*card1_, "Adresse atelier", {"AdresseAtelier"});
    AddRow(*card1_, "Début", {"ActiviteDebut"}, kMasqueDate);
    // An empty caption puts the time on its own row, under the date it belongs to.
    AddRow(*card1_, "", {"ActiviteDebutHeure"}, kMasqueHeure);
    AddRow(*card1_, "Fin", {"ActiviteFin"}, kMasqueDate);
    AddRow(*card1_, "", {"ActiviteFinHeure"}, kMasqueHeure);
    AddRow(*card1_, "Date dernier déchargement", {"DernierDechargement"}, kMasqueDate);
    AddRow(*card1_, "Permis", {"Permis", "PaysPermis"});
    AddRow(*card1_, "Délivré par", {"PermisDelivrePar"});
    AddRow(*card1_, "Langue", {"Langue"});
    resumeCarte_ = MakeChild<QLabel>(card1_);
    archiveCarte_ = MakeChild<QPushButton>(QStringLiteral("Afficher les données brutes"), card1_);
    // The cast relies on MakePanel, which gives each of these panels a QGridLayout.
    auto* grid = static_cast<QGridLayout*>(card1_->layout());
    // rowCount() is the first free row. Once the caption is placed there the count has grown by
    // one, so the summary goes to rowCount() - 1, beside the caption, and the button to the next
    // new row.
    grid->addWidget(MakeChild<QLabel>(QStringLiteral("Vérification des signatures"), card1_), grid->rowCount(), 0);
    grid->addWidget(resumeCarte_, grid->rowCount() - 1, 1);
    grid->addWidget(archiveCarte_, grid->rowCount(), 1);

    odometres_ = MakeChild<QListWidget>(vehicle1_);
    checkOdometres_ = MakeChild<QLabel>(vehicle1_);
    grid = static_cast<QGridLayout*>(vehicle1_->layout());
    // Row 0 is used explicitly. An empty grid layout already counts one row, so AddRow starts at
    // row 1 and does not overlap the odometer list.
    grid->addWidget(MakeChild<QLabel>(QStringLiteral("Vérification des kilométrages"), vehicle1_), 0, 0);
    grid->addWidget(odometres_, 0, 1);
    grid->addWidget(checkOdometres_, 0, 2);
    AddRow(*vehicle1_, "Immatriculation", {"Immatriculation"});
    AddRow(*vehicle1_, "N° de série du vehicule", {"VIN"});
    AddRow(*vehicle1_, "Index kilométrique", {"IndexKm"});
    AddRow(*vehicle1_, "Dernier étalonnage", {"DernierEtalonnage"}, kMasqueDate);
    AddRow(*vehicle1_, "Prochain étalonnage", {"ProchainEtalonnage"}, kMasqueDate);
    AddRow(*vehicle1_, "Atelier Nom", {"AtelierNom"});
    AddRow(*vehicle1_, "Adresse", {"AtelierAdresse"});
    AddRow(*vehicle1_, "Numéro de carte", {"AtelierCarte"});
    resumeVehicule_ = MakeChild<QLabel>(vehicle1_);
    grid->addWidget(MakeChild<QLabel>(QStringLiteral("Vérification des signatures"), vehicle1_), grid->rowCount(), 0);
    grid->addWidget(resumeVehicule_, grid->rowCount() - 1, 1);
    // Placed before the button is added, so the grid comes under the summary and the button under
    // the grid.
    grilleVehicule_ = MakeSignatureGrid(*vehicle1_);
    archiveVehicule_ = MakeChild<QPushButton>(QStringLiteral("Afficher les données brutes"), vehicle1_);
    grid->addWidget(archiveVehicule_, grid->rowCount(), 1);

    AddRow(*card2_, "Numéro de série", {"NumeroSerie"});
    AddRow(*card2_, "Numéro d'agrément", {"NumeroAgrement"});
    // Three values fill columns 1 to 3. The first is kept blank by RefreshCarteCaract and only
    // holds its place.
    AddRow(*card2_, "Fabricant", {"FabricantVide", "Embedder", "IcIdentifier"});
    AddRow(*card2_, "Version de la structure", {"VersionStructure"});
    AddRow(*card2_, "Référence puce", {"IcSerie", "IcReference"});
    AddRow(*card2_, "Type", {"ControleType"});
    AddRow(*card2_, "Date", {"ControleDate"});
    AddRow(*card2_, "Carte", {"ControleCartePays", "ControleCarte"});
    AddRow(*card2_, "Véhicule", {"ControleVehiculePays", "ControleVehicule"});
    AddRow(*card2_, "Période", {"ControlePeriodeDebut", "ControlePeriodeFin"}, kMasqueDate);
    grid = static_cast<QGridLayout*>(card2_->layout());
    grid->addWidget(MakeChild<QLabel>(QStringLiteral("Vérification des signatures"), card2_), grid->rowCount(), 0);
    // For a card the grid is in the lower half while its one-line summary is in the upper half;
    // for a vehicle both are in the upper panel.
    grilleCarte_ = MakeSignatureGrid(*card2_);

    AddRow(*vehicle2_, "Fabricant de l'UEV", {"VuFabricant"});
    AddRow(*vehicle2_, "N° de pièce de l'UEV", {"VuPiece"});
    AddRow(*vehicle2_, "N° d'homologation de l'UEV", {"VuHomologation"});
    AddRow(*vehicle2_, "N° de série de l'UEV", {"VuSerie"});
    AddRow(*vehicle2_, "Date fabrication de l'UEV", {"VuDateFabrication"});
    AddRow(*vehicle2_, "Version du logiciel", {"VuVersionLogiciel"});
    AddRow(*vehicle2_, "Date installation du logiciel", {"VuDateInstallation"});
    AddRow(*vehicle2_, "N° de série capteur de mouv.", {"CapteurSerie"});
    AddRow(*vehicle2_, "N° d'homologation capteur mouv.", {"CapteurHomologation"});
    AddRow(*vehicle2_, "Date de premier couplage ", {"CapteurCouplage"});
    AddRow(*vehicle2_, "Dimension des pneumatiques", {"Pneumatiques"});
    AddRow(*vehicle2_, "Constante W", {"ConstanteW"});
    AddRow(*vehicle2_, "Constante K", {"ConstanteK"});
    AddRow(*vehicle2_, "Constante L", {"ConstanteL"});
    AddRow(*vehicle2_, "Vitesse autorisée", {"VitesseAutorisee"});
    AddRow(*vehicle2_, "Date déchargement", {"DateDechargement"}, kMasqueDate);
    chronoSvc_ = MakeChild<QPushButton>(QStringLiteral("Inter.Chronoservices"), vehicle2_);
    etatIndetermine_ = MakeChild<QLabel>(QStringLiteral("Etat indéterminé"), vehicle2_);
    grid = static_cast<QGridLayout*>(vehicle2_->layout());
    grid->addWidget(chronoSvc_, grid->rowCount(), 0);
    grid->addWidget(etatIndetermine_, grid->rowCount() - 1, 1);

    // Both buttons lead to the same RawDataRequested, whichever kind of reading is shown.
    for (QPushButton* b : {archiveCarte_, archiveVehicule_}) {
        b->hide();
        connect(b, &QPushButton::clicked, this, &TzemIdentCaract1B::RawDataRequested);
    }
    chronoSvc_->hide();
    etatIndetermine_->hide();
    // No panel is visible until an owner kind is set or a refresh shows the one it fills.
    for (QFrame* p : {card1_, card2_, vehicle1_, vehicle2_}) p->hide();
    ApplyLayout();
}

// Called twice for each half: the first call creates the half's layout, the second finds it and
// adds its panel below. A hidden panel takes no room in the layout, so the visible one gets the
// whole half.
QFrame* TzemIdentCaract1B::MakePanel(QWidget& half) {
    if (half.layout() == nullptr) MakeChild<QVBoxLayout>(&half)->setContentsMargins(2, 2, 2, 2);
    auto* panel = MakeChild<QFrame>(&half);
    auto* grid = MakeChild<QGridLayout>(panel);
    grid->setContentsMargins(4, 4, 4, 4);
    // Column 0 gets no stretch and stays as wide as the captions need.
    for (int column = 1; column <= 3; ++column) grid->setColumnStretch(column, 1);  // the values share the width
    half.layout()->addWidget(panel);
    return panel;
}

// Appends one row: a caption in column 0 and up to three value fields after it, all with the same
// mask. Names must be unique across the four panels, since they share one map and a repeated name
// would replace the earlier field.
void TzemIdentCaract1B::AddRow(QFrame& panel, const char* label, std::initializer_list<const char*> names,
                               const std::string& mask) {
    auto* grid = static_cast<QGridLayout*>(panel.layout());
    const int row = grid->rowCount();
    auto* caption = MakeChild<QLabel>(QString::fromUtf8(label), &panel);
    grid->addWidget(caption, row, 0);
    int column = 1;
    for (const char* name : names) {
        auto* edit = MakeChild<TzemMaskEditDateTime>(&panel);
        edit->SetDesignedMask(mask);
        const bool dernier = column == static_cast<int>(names.size());
        // With one name the field spans 4 - 1 = 3 columns; with two, the first takes column 1 and
        // the second spans 4 - 2 = 2, columns 2 and 3; with three, each takes one.
        grid->addWidget(edit, row, column, 1, dernier ? 4 - column : 1);  // the last value takes the row's rest
        ++column;
        edits_[name] = edit;
        // The fields of a row share one caption, so hiding it through one name hides it for the
        // whole row.
        labels_[name] = caption;
    }
}

// Builds an empty two-column table, label and state, that FillSignatureGrid fills later. Headers,
// grid lines and editing are off because the delegate draws the cells and the content is for
// display only.
QTableWidget* TzemIdentCaract1B::MakeSignatureGrid(QFrame& panel) {
    auto* table = MakeChild<QTableWidget>(0, 2, &panel);
    // A view does not take ownership of its delegate, so the table is made its parent.
    table->setItemDelegate(MakeChild<TSignatureDelegate>(table));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(15);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    // Installed on the viewport and not on the table, because a scroll bar that appears changes
    // the viewport's width while the table keeps its size.
    table->viewport()->installEventFilter(MakeChild<TSuiviLargeursSignature>(*table));
    auto* grid = static_cast<QGridLayout*>(panel.layout());
    grid->addWidget(table, grid->rowCount(), 0, 1, 3);
    return table;
}

// An unknown name and an empty field both give an empty string, so a caller cannot tell them apart
// here.
QString TzemIdentCaract1B::Field(const std::string& name) const {
    const auto* edit = Edit(name);
    return edit != nullptr ? edit->text() : QString();
}

// Searches with find, so a lookup never adds an entry. Returns null for an unknown name.
TzemMaskEditDateTime* TzemIdentCaract1B::Edit(const std::string& name) const {
    const auto found = edits_.find(name);
    return found != edits_.end() ? found->second : nullptr;
}

void TzemIdentCaract1B::Set(const std::string& name, const std::string& text) {
    if (TzemMaskEditDateTime* edit = Edit(name)) edit->setText(ToQString(text));
}

// The card and vehicle methods format their plain dates through here, so they all pass the same
// LabelSSansObjet text to DateOuBlanc.
std::string TzemIdentCaract1B::Date(double date) const {
    return DateOuBlanc(date, LabelSSansObjet().toStdString());
}

// Only a driver or a vehicle has its panels shown here; for any other kind all four are hidden,
// and a card refresh shows them again. Calling this after the refresh would therefore hide a
// company card's data. The values are not refreshed either, but the stored kind decides which
// signature grid the next refresh fills.
void TzemIdentCaract1B::SetTypeProprietaire(TTypeProprietaire kind) {
    typeProprietaire_ = kind;
    card1_->setVisible(kind == tpConducteur);
    card2_->setVisible(kind == tpConducteur);
    vehicle1_->setVisible(kind == tpVehicule);
    vehicle2_->setVisible(kind == tpVehicule);
}

// Changes the layout only. RefreshAffichage fills just the halves on display, so a half that was
// hidden at the last refresh needs another one to get current values.
void TzemIdentCaract1B::SetAffichageIdentCaract1B(TAffichageIdentCaract1B affichage) {
    affichage_ = affichage;
    ApplyLayout();
}

// Shows the upper half, the lower half or both. The splitter handle and the raised frames appear
// only when both are visible, since a single half has nothing to be separated from.
void TzemIdentCaract1B::ApplyLayout() {
    panel1_->setVisible(affichage_ != aicCaract);
    panel2_->setVisible(affichage_ != aicIdent);
    splitter_->setHandleWidth(affichage_ == aicAll ? 3 : 0);
    const auto bevel = affichage_ == aicAll ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame;
    static_cast<QFrame*>(panel1_)->setFrameStyle(bevel);
    static_cast<QFrame*>(panel2_)->setFrameStyle(bevel);
    // The second size is the remainder, so an odd height loses no pixel: 301 gives 150 and 151.
    if (affichage_ == aicAll) splitter_->setSizes({height() / 2, height() - height() / 2});
}

// The split is computed from the current height and has to be redone on each resize. With both
// halves shown this also puts a handle the user has moved back to the middle.
void TzemIdentCaract1B::resizeEvent(QResizeEvent* event) {
    TCustomVisualContainer::resizeEvent(event);
    ApplyLayout();
}

// A null reading is ignored and the previous one stays on display. The pointer is kept without
// ownership and read again at each refresh, so the reading must live until another replaces it or
// the refreshes end.
void TzemIdentCaract1B::SetLecture(const TzemLecture* lecture) {
    if (lecture == nullptr) return;
    lecture_ = lecture;
    RefreshAffichage();
}

// Safe to call early: it returns at once until both a reading and a localizer are there. The
// methods it calls use both without checking, so they should be reached through here only.
void TzemIdentCaract1B::RefreshAffichage() {
    if (lecture_ == nullptr || localizer_ == nullptr) return;
    const TEventVuCalibration* calibration = DerniereCalibration(lecture_->Getevents());
    // The type of the source information tells a card from a vehicle unit. At most one cast is
    // expected to succeed; if neither does, no field changes and only the signatures and the lower
    // buttons are updated.
    const auto* card = dynamic_cast<const TsourceSpecificInfoCarte1B*>(lecture_->GetsourceSpecificInfos());
    const auto* vu = dynamic_cast<const TsourceSpecificInfoTachy*>(lecture_->GetsourceSpecificInfos());
    if (affichage_ != aicCaract && card != nullptr) RefreshCarteIdent(*card);
    if (affichage_ != aicCaract && vu != nullptr) RefreshVehiculeIdent(*vu, calibration);
    if (affichage_ != aicIdent && card != nullptr) RefreshCarteCaract(*card);
    if (affichage_ != aicIdent && vu != nullptr) RefreshVehiculeCaract(*vu, calibration);
    RefreshSignatures();
    chronoSvc_->setVisible(BtnChronoSvcVisible);
    etatIndetermine_->setVisible(BtnChronoSvcVisible);
}

// Shows the card panel of the upper half and hides the vehicle one, whatever owner kind was set.
// That is how cards of owners other than drivers become visible.
void TzemIdentCaract1B::RefreshCarteIdent(const TsourceSpecificInfoCarte1B& c) {
    card1_->show();
    vehicle1_->hide();
    const IZemLocalizer& loc = *localizer_;
    Set("TypeCarte", loc.GetLibelleTypeCarte(c.typeOfTachographCardId));
    Set("PaysCarte", loc.GetLibellePays(c.cardIssuingMemberState));
    Set("Numero", c.cardNumber);
    Set("DelivreePar", c.cardIssuingAuthorityName);
    Set("DelivreeLe", Date(c.cardIssueDate));
    Set("ValiditeDebut", Date(c.cardValidityBegin));
    Set("ValiditeFin", Date(c.cardExpiryDate));
    Set("Prenom", c.holderFirstNames);
    Set("Nom", c.holderSurname);
    Set("DateNaissance", Date(c.cardHolderBirthDate));
    Set("NomAtelier", c.workshopName);
    Set("AdresseAtelier", c.workshopAddress);
    // Converted to local time once, before the date and the hour go to separate fields, so both
    // describe the same instant. At one hour ahead of GMT, 23:30 becomes 00:30 and the date moves
    // to the next day.
    const TDateTime debut = DateGMTToLocal(lecture_->GetactivityStartDate());
    const TDateTime fin = DateGMTToLocal(lecture_->GetactivityEndDate());
    Set("ActiviteDebut", Date(debut));
    Set("ActiviteDebutHeure", HeureOuBlanc(debut));
    Set("ActiviteFin", Date(fin));
    Set("ActiviteFinHeure", HeureOuBlanc(fin));
    Set("DernierDechargement", Date(c.LastCardDownload));
    Set("Permis", c.drivingLicenceNumber);
    Set("PaysPermis", loc.GetLibellePays(c.drivingLicenceIssuingNation));
    Set("PermisDelivrePar", c.drivingLicenceIssuingAuthority);
    Set("Langue", loc.GetLibellePreferredLanguage(c.cardHolderPreferredLanguage));
    // Card type "02" shows the workshop rows and hides the holder's birth date, licence and
    // language; other types do the opposite. Both groups are set at each refresh, so a reading of
    // another type brings the hidden rows back.
    const bool atelier = c.typeOfTachographCardId == "02";
    for (const char* name : {"NomAtelier", "AdresseAtelier"}) {
        // The index operator would insert a null pointer for an unknown name, so the names in
        // these two lists must be among those the constructor registered.
        edits_[name]->setVisible(atelier);
        labels_[name]->setVisible(atelier);
    }
    for (const char* name : {"DateNaissance", "Permis", "PaysPermis", "PermisDelivrePar", "Langue"}) {
        edits_[name]->setVisible(!atelier);
        labels_[name]->setVisible(!atelier);
    }
}

void TzemIdentCaract1B::RefreshVehiculeIdent(const TsourceSpecificInfoTachy& vu,
                                             const TEventVuCalibration* calibration) {
    vehicle1_->show();
    card1_->hide();
    const TOdometres odometres = LireOdometres(lecture_->Getevents(), LabelSEnCours().toStdString());
    // Cleared first because a refresh can be repeated; otherwise the lines would pile up.
    odometres_->clear();
    for (const std::string& ligne : odometres.Lignes) odometres_->addItem(ToQString(ligne));
    SetPlainLabel(*checkOdometres_, odometres.Erreur ? "Erreur" : "OK");
    checkOdometres_->setStyleSheet(odometres.Erreur ? "color: red" : "color: green");
    // The nation's letters come directly before the registration number, in a single field.
    Set("Immatriculation", NationToAlpha(vu.vehicleRegistrationNation, 3, '_') + vu.vehicleRegistrationNumber);
    Set("VIN", vu.vehicleIdentificationNumber);
    Set("IndexKm", std::to_string(odometres.Index));
    // Without a calibration these fields are set to empty instead of being skipped, so nothing
    // from the previous reading stays visible.
    Set("DernierEtalonnage", calibration ? Date(calibration->GetstartDateLocal()) : "");
    Set("ProchainEtalonnage", calibration ? Date(calibration->nextCalibrationTime) : "");
    Set("AtelierNom", calibration ? calibration->workshopName : "");
    Set("AtelierAdresse", calibration ? calibration->workshopAddress : "");
    Set("AtelierCarte", calibration ? calibration->workshopCardNumber : "");
}

// Counterpart of RefreshCarteIdent for the lower half: chip and approval details first, then the
// last control recorded on the card.
void TzemIdentCaract1B::RefreshCarteCaract(const TsourceSpecificInfoCarte1B& c) {
    card2_->show();
    vehicle2_->hide();
    const IZemLocalizer& loc = *localizer_;
    Set("NumeroSerie", c.cardExtendedSerialNumber);
    Set("NumeroAgrement", c.cardApprovalNumber);
    Set("FabricantVide", "");
    Set("Embedder", c.embedderIcAssemblerID);
    Set("IcIdentifier", std::to_string(c.icIdentifier));
    Set("VersionStructure", std::to_string(c.cardStructureVersion));
    Set("IcSerie", c.icSerialNumber);
    Set("IcReference", c.icManufacturingReferences);
    Set("ControleType", TexteTypeControle(c.controlType, loc));
    // Date and time go together into this one field, unlike the activity bounds, which have a
    // field for each.
    Set("ControleDate", DateHeureOuBlanc(c.controlTime));
    Set("ControleCartePays", loc.GetLibellePays(c.controlCardIssuingMemberState));
    Set("ControleCarte", c.controlCardNumber);
    Set("ControleVehiculePays", loc.GetLibellePays(c.controlVehicleRegistrationNation));
    Set("ControleVehicule", c.controlVehicleRegistrationNumber);
    Set("ControlePeriodeDebut", Date(c.controlDownloadPeriodBegin));
    Set("ControlePeriodeFin", Date(c.controlDownloadPeriodEnd));
}

// The unit and sensor values come from the source information, the vehicle constants from the last
// calibration. The latter are emptied when there is none, as in the upper half.
void TzemIdentCaract1B::RefreshVehiculeCaract(const TsourceSpecificInfoTachy& vu,
                                              const TEventVuCalibration* calibration) {
    Set("VuFabricant", vu.vuManufacturerName);
    Set("VuPiece", vu.vuPartNumber);
    Set("VuHomologation", vu.vuApprovalNumber);
    Set("VuSerie", vu.vuSerialNumber);
    Set("VuDateFabrication", vu.vuManufacturingDate);
    Set("VuVersionLogiciel", TexteVersionLogiciel(vu.vuSoftwareVersion));
    Set("VuDateInstallation", vu.vuSoftInstallationDate);
    Set("CapteurSerie", vu.sensorSerialNumber);
    Set("CapteurHomologation", vu.sensorApprovalNumber);
    Set("CapteurCouplage", vu.sensorPairingDateFirst);
    Set("Pneumatiques", calibration ? calibration->lTyreSize : "");
    Set("ConstanteW", calibration ? std::to_string(calibration->wVehicleCharacteristicConstant) : "");
    Set("ConstanteK", calibration ? std::to_string(calibration->kConstantOfRecordingEquipment) : "");
    // Dividing by 8.0 and not by 8 keeps the fraction even for a whole number: 24500 gives 3062.5,
    // shown with two decimals.
    Set("ConstanteL", calibration ? FormatFloatZem("0.00", calibration->lTyreCircumference / 8.0,
                                                   CurrentZemFormatSettings())
                                  : "");
    Set("VitesseAutorisee", calibration ? std::to_string(calibration->authorisedSpeed) : "");
    Set("DateDechargement", Date(vu.downloadingTime));
}

// Chooses by the owner kind set by the caller, not by the source type that selects the fields.
// Driver, company and control cards share the card grid; for any other kind neither grid is
// touched.
void TzemIdentCaract1B::RefreshSignatures() {
    if (typeProprietaire_ == tpVehicule)
        FillSignatureGrid(*grilleVehicule_, *resumeVehicule_);
    else if (typeProprietaire_ == tpConducteur || typeProprietaire_ == tpEntreprise ||
             typeProprietaire_ == tpControleur)
        FillSignatureGrid(*grilleCarte_, *resumeCarte_);
}

void TzemIdentCaract1B::FillSignatureGrid(QTableWidget& grid, QLabel& summary) {
    const auto lignes = LignesSignature(lecture_->SignatureTXT, *localizer_);
    // Sized before the items are set, because the table accepts items only in existing rows. A
    // smaller count also drops the rows left from the previous reading.
    grid.setRowCount(static_cast<int>(lignes.size()));
    LargeursSignature(grid);
    for (int row = 0; row < grid.rowCount(); ++row) {
        const TSignatureLigne& ligne = lignes[static_cast<std::size_t>(row)];
        // Held by unique_ptr until the table takes them, so an exception in between leaks neither
        // item.
        auto libelle = std::make_unique<QTableWidgetItem>(ToQString(ligne.Libelle));
        auto etat = std::make_unique<QTableWidgetItem>(ToQString(ligne.Etat));
        etat->setData(kErreurRole, ligne.Erreur);
        QFont gras = grid.font();  // the state is drawn in bold
        gras.setBold(true);
        etat->setFont(gras);
        grid.setItem(row, 0, libelle.release());  // the grid takes them
        grid.setItem(row, 1, etat.release());
        grid.setRowHeight(row, 15);
    }
    // The label's present text is passed in too, so the new summary can depend on the one shown
    // before.
    SetPlainLabel(summary, ResumeSignature(lecture_->SignatureTXT, *localizer_, summary.text().toStdString()));
}

}  // namespace karvelon
