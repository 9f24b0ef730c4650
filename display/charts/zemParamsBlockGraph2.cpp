/*
 * Builds the check box and speed panels and converts their state to and from short texts. A
 * registry maps class names to factories; TzemParamsGraph makes its panel through it in
 * CreePanneau, hands over captions and click handler, and later passes changed settings on through
 * MiseAJour. Changes by the user and by a text both reach the handler through Clique. The controls
 * exist only after CreeControles; until then MiseAJour and SetSelected do nothing and the panels
 * read as not selected.
 */
#include "display/charts/zemParamsBlockGraph2.h"

#include <charconv>
#include <map>
#include <random>

#include <QtCore/QEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include "display/charts/zemCalques.h"
#include "display/controls/zemQtSupport.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

constexpr int kLargeurBouton = 22;
constexpr int kLargeurSpin = 50;
// Used when the text of a speed panel ends before its digits; a new panel starts at 90 instead.
constexpr int kVitesseAbsente = 80;

std::map<std::string, TParamsGraphPanelFactory>& Registre() {
    // A static inside a function exists from its first use, so a static initialiser elsewhere can
    // already register a class.
    static std::map<std::string, TParamsGraphPanelFactory> registre;
    return registre;
}

template <class Panel>
void Enregistre(const char* name) {
    Registre().emplace(name, [](QWidget* parent) -> TzemParamsGraphPanel* { return MakeChild<Panel>(parent); });
}

// The two panel classes (and their base name) known from the start.
bool EnregistreClassesStandard() {
    Enregistre<TzemParamsGraphPanelStandard>("TzemParamsGraphPanelStandard");
    Enregistre<TzemParamsGraphPanelVitesse>("TzemParamsGraphPanelVitesse");
    return true;
}

std::map<std::string, TParamsGraphPanelFactory>& RegistreInitialise() {
    // Registers the standard classes once, before the first lookup or outside registration.
    // EnregistreClassesStandard has to keep to Registre(), because calling back here would
    // re-enter the initialisation of init while it runs.
    static const bool init = EnregistreClassesStandard();
    (void)init;
    return Registre();
}

// Forwards a label's mouse release as a click.
class TClicLabel : public QObject {
public:
    // The label is the parent of its filter, so deleting the label deletes both.
    TClicLabel(QLabel* label, TParamsGraphClick onClick) : QObject(label), onClick_(std::move(onClick)) {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && onClick_) onClick_(watched);
        return false;
    }

private:
    TParamsGraphClick onClick_;
};

QString NomLabel() {
    static std::mt19937 generateur{std::random_device{}()};
    std::uniform_int_distribution<int> tirage(0, 99999999);
    return QStringLiteral("Label") + QString::number(tirage(generateur));
}

}  // namespace

int ParamEntier(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars refuses a leading plus, so it is skipped by hand. The whole text must then be
    // used up: "+90" and "090" give 90, while an empty text, "9x" or a number too large for int
    // raises EConvertError.
    if (first != last && *first == '+') ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        throw EConvertError("'" + text + "' n'est pas une valeur entière correcte");
    return value;
}

// ---- panels ----

TzemParamsGraphPanel::TzemParamsGraphPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    resize(150, 22);
}

TzemParamsGraphPanelStandard::TzemParamsGraphPanelStandard(QWidget* parent) : TzemParamsGraphPanel(parent) {}

void TzemParamsGraphPanelStandard::CreeControles(const std::string& caption, bool enabled,
                                                 const std::string& captionAnnexe, TParamsGraphClick onClick) {
    (void)captionAnnexe;
    onClick_ = std::move(onClick);
    checkBox_ = MakeChild<QCheckBox>(this);
    checkBox_->setGeometry(0, 5, 13, 13);
    checkBox_->setEnabled(enabled);
    SetWidgetTag(checkBox_, -1);
    label_ = MakeChild<QLabel>(ToQString(caption), this);
    label_->setObjectName(NomLabel());
    label_->setTextFormat(Qt::PlainText);
    label_->move(16, 5);
    label_->adjustSize();
    // toggled also fires when code changes the state, so SetSelected and SetParam reach the
    // handler too.
    QObject::connect(checkBox_, &QCheckBox::toggled, this, [this] { Clique(checkBox_); });
    MakeChild<TClicLabel>(label_, [this](QObject* sender) { Clique(sender); });
    // The label starts at 16, so one 60 pixels wide makes the panel 77 wide. The speed panel
    // places its own controls from this width.
    resize(label_->width() + 17, height());
}

void TzemParamsGraphPanelStandard::MiseAJour(const std::string& caption, bool enabled,
                                             const std::string& captionAnnexe, bool visible) {
    (void)captionAnnexe;
    if (checkBox_ == nullptr) return;
    label_->setText(ToQString(caption));
    label_->adjustSize();
    checkBox_->setEnabled(enabled);
    checkBox_->setVisible(visible);
    label_->setVisible(visible);
}

bool TzemParamsGraphPanelStandard::IsSelected() const {
    // A disabled box counts as not selected even when it is checked. isEnabledTo(this) looks no
    // further up than the panel, so disabling the whole strip does not change the choice.
    return checkBox_ != nullptr && checkBox_->isChecked() && checkBox_->isEnabledTo(this);
}

void TzemParamsGraphPanelStandard::SetSelected(bool value) {
    if (checkBox_ != nullptr) checkBox_->setChecked(value);
}

std::string TzemParamsGraphPanelStandard::GetParam() const { return IsSelected() ? "O" : "N"; }

void TzemParamsGraphPanelStandard::SetParam(const std::string& text) { SetSelected(!text.empty() && text[0] == 'O'); }

void TzemParamsGraphPanelStandard::Clique(QObject* sender) const {
    if (onClick_) onClick_(sender);
}

TzemParamsGraphPanelVitesse::TzemParamsGraphPanelVitesse(QWidget* parent) : TzemParamsGraphPanelStandard(parent) {}

void TzemParamsGraphPanelVitesse::CreeControles(const std::string& caption, bool enabled,
                                                const std::string& captionAnnexe, TParamsGraphClick onClick) {
    TzemParamsGraphPanelStandard::CreeControles(caption, enabled, captionAnnexe, onClick);
    // The standard controls have just set this width. With base 77 the buttons start at 81, 103
    // and 125 and end at 147, and the second caption begins at 151.
    const int base = width();
    // This order fixes which button belongs to characters 1 to 3 of the panel's text.
    static const char* const glyphes[3] = {"MAXSPEED", "MINSPEED", "MOYSPEED"};
    for (int i = 0; i < 3; ++i) {
        QToolButton* bouton = MakeChild<QToolButton>(this);
        bouton->setGeometry(base + 4 + i * kLargeurBouton, 0, kLargeurBouton, kLargeurBouton);
        bouton->setCheckable(true);
        bouton->setAutoRaise(true);
        bouton->setIcon(QPixmap::fromImage(ChartImage(glyphes[i])));
        bouton->setEnabled(enabled);
        // clicked, unlike toggled, does not fire for setChecked, so SetParam has to raise the
        // click itself.
        QObject::connect(bouton, &QToolButton::clicked, this, [this, bouton] { Clique(bouton); });
        boutons_[i] = bouton;
    }
    labelAnnexe_ = MakeChild<QLabel>(ToQString(captionAnnexe), this);
    labelAnnexe_->setTextFormat(Qt::PlainText);
    labelAnnexe_->move(base + 74, 5);
    labelAnnexe_->adjustSize();
    spinEdit_ = MakeChild<QSpinBox>(this);
    spinEdit_->setRange(0, 200);
    spinEdit_->setValue(90);
    spinEdit_->setGeometry(labelAnnexe_->x() + labelAnnexe_->width() + 4, 1, kLargeurSpin, 20);
    spinEdit_->setEnabled(enabled);
    // Connected after the range and first value are set, so that these do not call the handler.
    QObject::connect(spinEdit_, &QSpinBox::valueChanged, this, [this] { Clique(spinEdit_); });
    resize(spinEdit_->x() + kLargeurSpin + 4, height());
}

void TzemParamsGraphPanelVitesse::MiseAJour(const std::string& caption, bool enabled,
                                            const std::string& captionAnnexe, bool visible) {
    TzemParamsGraphPanelStandard::MiseAJour(caption, enabled, captionAnnexe, visible);
    if (spinEdit_ == nullptr) return;
    labelAnnexe_->setText(ToQString(captionAnnexe));
    labelAnnexe_->adjustSize();
    labelAnnexe_->setVisible(visible);
    for (QToolButton* bouton : boutons_) {
        bouton->setEnabled(enabled);
        bouton->setVisible(visible);
    }
    spinEdit_->setEnabled(enabled);
    spinEdit_->setVisible(visible);
}

std::string TzemParamsGraphPanelVitesse::GetParam() const {
    std::string text = TzemParamsGraphPanelStandard::GetParam();
    for (const QToolButton* bouton : boutons_) text += bouton != nullptr && bouton->isChecked() ? 'O' : 'N';
    const int vitesse = spinEdit_ != nullptr ? spinEdit_->value() : 0;
    std::string chiffres = std::to_string(vitesse);
    // A speed of 8 becomes "008", which keeps the text at seven characters; the range up to 200
    // needs no fourth digit.
    if (chiffres.size() < 3) chiffres.insert(0, 3 - chiffres.size(), '0');
    return text + chiffres;
}

void TzemParamsGraphPanelVitesse::SetParam(const std::string& text) {
    // If the check box changes, the handler runs here while buttons and speed still hold their old
    // values. The closing Clique(this) lets it see the complete state.
    TzemParamsGraphPanelStandard::SetParam(text);
    if (spinEdit_ == nullptr) return;
    for (size_t i = 0; i < 3; ++i) boutons_[i]->setChecked(text.size() > i + 1 && text[i + 1] == 'O');
    // "OONN090" gives a checked box, the first button and a speed of 90; "O" alone leaves the
    // buttons off and the speed at 80. Invalid digits raise EConvertError before the speed is set
    // and the closing click is raised.
    const int vitesse = text.size() > 4 ? ParamEntier(text.substr(4, 3)) : kVitesseAbsente;
    spinEdit_->setValue(vitesse);
    Clique(this);
}

// ---- registry ----

void RegisterParamsGraphPanelClass(const std::string& className, TParamsGraphPanelFactory factory) {
    // Unlike emplace in Enregistre, this replaces an entry of the same name, a standard one
    // included.
    RegistreInitialise()[className] = std::move(factory);
}

TzemParamsGraphPanel* CreateParamsGraphPanel(const std::string& className, QWidget* parent) {
    const auto& registre = RegistreInitialise();
    const auto found = registre.find(className);
    if (found == registre.end() || !found->second) throw EClassNotFound("Classe " + className + " non trouvée");
    return found->second(parent);
}

// ---- items ----

void TzemParamsGraph::SetCaptionCheckbox(const std::string& value) {
    captionCheckbox_ = value;
    MiseAJourPanneau();
}

void TzemParamsGraph::SetCaptionGraph(const std::string& value) {
    captionGraph_ = value;
    MiseAJourPanneau();
}

void TzemParamsGraph::SetEnabled(bool value) {
    enabled_ = value;
    MiseAJourPanneau();
}

void TzemParamsGraph::SetCaptionAnnexe(const std::string& value) {
    captionAnnexe_ = value;
    MiseAJourPanneau();
}

void TzemParamsGraph::SetVisible(bool value) {
    visible_ = value;
    MiseAJourPanneau();
}

TzemParamsGraphPanel* TzemParamsGraph::CreePanneau(QWidget* owner, TParamsGraphClick onClick) {
    // An existing panel is returned as it is, with its first handler; the new onClick is dropped.
    if (panneau_ != nullptr) return panneau_;
    panneau_ = CreateParamsGraphPanel(ClassParams, owner);
    panneau_->TypeGraph = TypeGraph;
    panneau_->CreeControles(captionCheckbox_, enabled_, captionAnnexe_, std::move(onClick));
    return panneau_;
}

void TzemParamsGraph::LiberePanneau() {
    // The strip owns the panel through Qt; taking it back frees it now.
    std::unique_ptr<TzemParamsGraphPanel> panneau(panneau_.data());
    // With the link cleared, the next CreePanneau makes a new panel.
    panneau_ = nullptr;
}

void TzemParamsGraph::MiseAJourPanneau() {
    if (panneau_ != nullptr) panneau_->MiseAJour(captionCheckbox_, enabled_, captionAnnexe_, visible_);
}

TzemParamsGraph& TzemParamsGraphs::Add() {
    // Each item has its own allocation, so references returned earlier stay valid when the
    // collection grows.
    items_.push_back(std::make_unique<TzemParamsGraph>());
    return *items_.back();
}

TzemParamsGraph* TzemParamsGraphs::Find(TTypeGraph type) const {
    // When two items share a type, the first one added is found.
    for (const auto& item : items_)
        if (item->TypeGraph == type) return item.get();
    return nullptr;
}

}  // namespace karvelon
