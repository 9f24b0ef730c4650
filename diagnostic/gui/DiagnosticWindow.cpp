/*
 * Shows the state of DiagnosticCore in a Qt window and passes the user's actions back to it. The
 * constructor builds the widgets, starts two timers and registers Refresh as the core's change
 * callback. From then on data goes one way: buttons, menus and edits call the core, the core
 * changes its state and calls OnChanged, and Refresh copies that state into the widgets. One timer
 * drives the device watch and the core's steps at an interval the core chooses; the other serves
 * the hub check at a fixed pace. The core must outlive the window.
 */
#include "diagnostic/gui/DiagnosticWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/TickCount.h"

namespace karvelon::diagnostic {

namespace {

constexpr int kMinimumWidth = 737;
constexpr int kMinimumHeight = 540;
constexpr int kHubInterval = 2000;

// The texts, the object names below and the indicators in the state share one index, so a new
// light needs an entry at the same place in each.
const char* const kIndicatorTexts[kIndicatorCount] = {"Insertion carte", "Lecture carte", "Insertion RUXFlash",
                                                      "Lecture RUXFlash"};
const char* const kIndicatorNames[kIndicatorCount] = {"cardInsertion", "cardReading", "keyInsertion",
                                                      "keyReading"};
// Indexed by an indicator's value from 0 to 2: grey, green, red.
const char* const kIndicatorColours[] = {"#c0c0c0", "#00c000", "#ff0000"};
// The languages the tool's language files give; French is the language it is built in.
const char* const kLanguages[] = {"Français"};

// The label has no parent yet; the layout it is added to gives it one, and with it an owner.
QLabel* StatusLabel(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setStyleSheet("color: #c00000; font-weight: bold;");
    return label;
}

bool OpenWithDesktop(const std::filesystem::path& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

}  // namespace

DiagnosticWindow::DiagnosticWindow(DiagnosticCore& core, TDeviceChange* watch, DeviceDialogs& dialogs,
                                   std::filesystem::path programFolder, QWidget* parent)
    : QMainWindow(parent), core_(core), watch_(watch), dialogs_(dialogs), programFolder_(std::move(programFolder)) {
    // Kept in a replaceable member, so a caller can put another way of opening documents in its
    // place; ShowHelp goes through it.
    openDocument = OpenWithDesktop;
    QApplication::setApplicationDisplayName(kApplicationTitle);
    setWindowTitle(kWindowTitle);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    MakeMenus();
    auto* central = new QWidget;
    auto* layout = new QGridLayout(central);
    layout->addWidget(MakeDevices(), 0, 0, 1, 2);
    layout->addWidget(MakeStatus(), 1, 0);
    layout->addWidget(MakeTests(), 1, 1);
    layout->addWidget(MakeProgramming(), 2, 0);
    layout->addWidget(MakeSteps(), 2, 1);
    layout->addWidget(MakeButtons(), 3, 0, 1, 2);
    setCentralWidget(central);

    timer_ = new QTimer(this);
    // Single shot: TimerStep starts it again once its work is done. Steps therefore cannot
    // overlap, even if one of them waits in a message box that runs its own event loop.
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { TimerStep(); });
    timer_->start(static_cast<int>(kTimerInterval));
    hubTimer_ = new QTimer(this);
    connect(hubTimer_, &QTimer::timeout, this, [this] { HubTimerStep(); });
    hubTimer_->start(kHubInterval);
    // Set only after every widget exists, because Refresh touches them all. The direct call that
    // follows shows the state the core already has.
    core_.OnChanged = [this] { Refresh(); };
    Refresh();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The callback holds a pointer to this window, so it must be cleared while the core still exists;
// otherwise the next change would call into a destroyed object.
DiagnosticWindow::~DiagnosticWindow() { core_.OnChanged = nullptr; }

// The menu owns the new entry. The inner lambda drops the checked flag that triggered() carries,
// so actions need no parameter. The object name lets an entry be found without relying on its
// visible text.
QAction* DiagnosticWindow::Action(QMenu* menu, const QString& text, const QString& name,
                                  const std::function<void()>& action) {
    QAction* item = menu->addAction(text);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, [action] { action(); });
    return item;
}

void DiagnosticWindow::MakeMenus() {
    QMenu* file = menuBar()->addMenu("Fichier");
    Action(file, "&Actualiser", "refreshAction", [this] { core_.RequestRescan(); })->setShortcut(Qt::Key_F5);
    Action(file, "&Quitter", "quitAction", [this] { close(); });
    QMenu* test = menuBar()->addMenu("Test");
    // Start and cancel are kept in members because ShowTests switches them on and off with the
    // state.
    startAction_ = Action(test, "&Lancer le test", "startAction", [this] { core_.RunTest(); });
    startAction_->setShortcut(Qt::Key_F12);
    cancelAction_ = Action(test, "&Annuler le test", "cancelAction", [this] { core_.CancelTest(); });
    cancelAction_->setShortcut(Qt::Key_F11);
    QMenu* tools = menuBar()->addMenu("Outils");
    Action(tools, "&Nettoyer le système", "cleanAction", [this] { core_.Clean(); });
    Action(tools, "Débrancher le lecteur de cartes", "ejectAction", [this] { core_.EjectReaders(); });
    Action(tools, "&Supprimer les fichiers des pilotes", "deleteDriversAction", [this] { core_.DeleteDriverFiles(); });
    QMenu* languages = tools->addMenu("Langue");
    languages->setObjectName("languageMenu");
    // An action group is exclusive by default, so checking one language clears the others. The
    // first entry starts out checked.
    auto* group = new QActionGroup(this);
    for (const char* language : kLanguages) {
        QAction* item = Action(languages, language, QString("language_") + language, [this] { ChangeLanguage(); });
        item->setCheckable(true);
        item->setChecked(item == languages->actions().first());
        group->addAction(item);
    }
    QAction* help = Action(tools, "&Aide", "helpAction", [this] { ShowHelp(); });
    help->setShortcut(Qt::Key_F1);
    help->setEnabled(false);
}

QWidget* DiagnosticWindow::MakeDevices() {
    auto* box = new QWidget;
    auto* layout = new QGridLayout(box);
    layout->addWidget(new QLabel("Liste des périphériques RUX-Reader connectés"), 0, 0);
    present_ = new QListWidget;
    present_->setObjectName("presentList");
    // Without this policy the list would not emit customContextMenuRequested, and PresentMenu
    // would not run.
    present_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(present_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) { PresentMenu(at); });
    layout->addWidget(present_, 1, 0);
    layout->addWidget(new QLabel("Liste des périphériques RUX-Reader absents"), 2, 0);
    absent_ = new QListWidget;
    absent_->setObjectName("absentList");
    layout->addWidget(absent_, 3, 0);
    layout->addWidget(new QLabel("Ports COM présents"), 0, 1);
    ports_ = new QListWidget;
    ports_->setObjectName("portList");
    layout->addWidget(ports_, 1, 1);
    layout->addWidget(new QLabel("Ports COM inutilisés :"), 2, 1);
    unused_ = new QLineEdit;
    unused_->setObjectName("unusedPorts");
    unused_->setReadOnly(true);
    layout->addWidget(unused_, 3, 1, Qt::AlignTop);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);
    return box;
}

// All the labels are created here and stay in the layout; ShowStatus decides which are visible.
// Hidden ones take up no room, so the visible ones close up.
QWidget* DiagnosticWindow::MakeStatus() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    notProgrammed_ = StatusLabel("RUX-Reader non programmé !", "notProgrammedLabel");
    clean_ = StatusLabel("Veuillez nettoyer le système !", "cleanLabel");
    ok_ = StatusLabel("RUX-Reader Ok", "okLabel");
    // Replaces the red that StatusLabel gives, as this is the one good message among them.
    ok_->setStyleSheet("color: #008000; font-weight: bold;");
    more_ = StatusLabel("Attention : plus de 3 composants connectés !", "moreLabel");
    less_ = StatusLabel("Attention : moins de 3 composants connectés !", "lessLabel");
    action_ = new QLabel;
    action_->setObjectName("actionLabel");
    for (QLabel* label : {notProgrammed_, clean_, ok_, more_, less_, action_})
        layout->addWidget(label);
    layout->addStretch();
    return box;
}

QWidget* DiagnosticWindow::MakeTests() {
    auto* box = new QGroupBox("Tests de Lecture");
    auto* layout = new QGridLayout(box);
    for (int i = 0; i < kIndicatorCount; ++i) {
        auto* light = new QLabel;
        light->setObjectName(kIndicatorNames[i]);
        light->setFixedSize(16, 16);
        // Kept by index so that ShowTests can colour the light matching each value in the state.
        indicators_[static_cast<std::size_t>(i)] = light;
        layout->addWidget(light, i, 0);
        layout->addWidget(new QLabel(kIndicatorTexts[i]), i, 1);
    }
    progress_ = new QProgressBar;
    progress_->setObjectName("testProgress");
    progress_->setRange(0, 100);
    layout->addWidget(progress_, kIndicatorCount, 0, 1, 2);
    // The two buttons have a row each, but ShowTests shows one at a time, so they seem to change
    // places.
    start_ = Button("&Lancer le test", "startButton", [this] { core_.RunTest(); });
    cancel_ = Button("&Annuler le test", "cancelButton", [this] { core_.CancelTest(); });
    layout->addWidget(start_, kIndicatorCount + 1, 0, 1, 2);
    layout->addWidget(cancel_, kIndicatorCount + 2, 0, 1, 2);
    return box;
}

QWidget* DiagnosticWindow::MakeProgramming() {
    programming_ = new QGroupBox("Programmation");
    programming_->setObjectName("programmingGroup");
    auto* layout = new QGridLayout(programming_);
    hub_ = Button("Hub USB", "hubButton", [this] { core_.HubButton(); });
    hub_->setToolTip("Cliquez sur ce bouton pour programmer les hubs NEC vierges.");
    layout->addWidget(hub_, 0, 0, 1, 2);
    automatic_ = new QCheckBox("Programmation automatique");
    automatic_->setObjectName("automaticCheck");
    // toggled also fires when ShowSteps sets the box from the state. The value then sent back is
    // the one the core already holds.
    connect(automatic_, &QCheckBox::toggled, this, [this](bool on) { core_.SetAutomatic(on); });
    layout->addWidget(automatic_, 1, 0, 1, 2);
    layout->addWidget(new QLabel("Numéro de série PL2303X :"), 2, 0);
    serial_ = new QLineEdit;
    serial_->setObjectName("serialEdit");
    // textEdited reports only the user's typing, not setText, so a serial written by ShowSteps is
    // not sent back to the core as if it had been typed.
    connect(serial_, &QLineEdit::textEdited, this, [this](const QString& text) { core_.SetSerial(text.toStdString()); });
    layout->addWidget(serial_, 2, 1);
    confirm_ = new QCheckBox("Confirmer les actions");
    confirm_->setObjectName("confirmCheck");
    connect(confirm_, &QCheckBox::toggled, this, [this](bool on) { core_.SetConfirm(on); });
    layout->addWidget(confirm_, 3, 0, 1, 2);
    return programming_;
}

QWidget* DiagnosticWindow::MakeSteps() {
    steps_ = new QWidget;
    steps_->setObjectName("steps");
    auto* layout = new QVBoxLayout(steps_);
    for (int i = 0; i < kStepCount; ++i) {
        auto* label = new QLabel(kStepTexts[i]);
        // Object names count from 1 while the array counts from 0: stepLabels_[0] is named step1.
        label->setObjectName(QString("step%1").arg(i + 1));
        label->setAutoFillBackground(true);
        stepLabels_[static_cast<std::size_t>(i)] = label;
        layout->addWidget(label);
    }
    return steps_;
}

QWidget* DiagnosticWindow::MakeButtons() {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    // Clean and eject are kept because ShowStatus hides them when they do not apply. Refresh is
    // always on offer, so no pointer to it is stored.
    cleanButton_ = Button("&Nettoyer le système", "cleanButton", [this] { core_.Clean(); });
    layout->addWidget(cleanButton_);
    layout->addWidget(Button("&Actualiser", "refreshButton", [this] { core_.RequestRescan(); }));
    ejectButton_ = Button("Débrancher le lecteur de cartes", "ejectButton", [this] { core_.EjectReaders(); });
    layout->addWidget(ejectButton_);
    layout->addStretch();
    return box;
}

// Counterpart of Action for push buttons: the lambda drops the flag that clicked() carries, and
// the layout the button is added to later gives it its parent.
QPushButton* DiagnosticWindow::Button(const QString& text, const QString& name, const std::function<void()>& action) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, [action] { action(); });
    return button;
}

// Scans each time the window is shown, so the lists are not left as they were when it was hidden.
void DiagnosticWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    core_.RequestRescan();
}

// The watch goes first, so that a device change it reports is known to the core before Tick. The
// interval is read after Tick, so a new pace chosen there applies to the very next wait. The watch
// is optional and may be null.
void DiagnosticWindow::TimerStep() {
    if (watch_ != nullptr)
        watch_->Step(platform::TickCount());
    core_.Tick();
    timer_->start(static_cast<int>(core_.State().interval));
}

void DiagnosticWindow::HubTimerStep() { core_.HubTimer(); }

// Copies the whole state each time instead of tracking what changed. It can run at any change, so
// the Show methods avoid disturbing widgets whose content is already right.
void DiagnosticWindow::Refresh() {
    const DiagnosticState& state = core_.State();
    ShowLists(state);
    ShowStatus(state);
    ShowTests(state);
    ShowSteps(state);
}

void DiagnosticWindow::ShowLists(const DiagnosticState& state) {
    const auto fill = [](QListWidget* list, const std::vector<std::string>& texts) {
        QStringList items;
        for (const std::string& text : texts)
            items << QString::fromStdString(text);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        // Rebuilding a list loses its selection and scroll position, so it is done only when the
        // texts or their order differ. A list showing A and B stays as it is for A, B and is
        // refilled for B, A or for A alone.
        if (shown != items) {
            list->clear();
            list->addItems(items);
        }
    };
    fill(present_, state.present);
    fill(absent_, state.absent);
    fill(ports_, state.presentPorts);
    unused_->setText(QString::fromStdString(state.unusedPorts));
}

void DiagnosticWindow::ShowStatus(const DiagnosticState& state) {
    notProgrammed_->setVisible(state.notProgrammed);
    clean_->setVisible(state.cleanNeeded);
    ok_->setVisible(state.readerOk);
    more_->setVisible(state.moreThan3);
    less_->setVisible(state.lessThan3);
    action_->setText(QString::fromStdString(state.action));
    // Tied to the same flag as the label asking for a cleanup, so the request and its button
    // appear together.
    cleanButton_->setVisible(state.cleanNeeded);
    ejectButton_->setVisible(state.ejectVisible);
    hub_->setEnabled(state.hubEnabled);
}

void DiagnosticWindow::ShowTests(const DiagnosticState& state) {
    for (int i = 0; i < kIndicatorCount; ++i) {
        QLabel* light = indicators_[static_cast<std::size_t>(i)];
        const int value = state.indicators[static_cast<std::size_t>(i)];
        // The property keeps the value as it came, while the colour index is clamped to the table:
        // 5 would show red and -1 grey.
        light->setProperty("state", value);
        light->setStyleSheet(QString("background-color: %1; border: 1px solid #606060;")
                                 .arg(kIndicatorColours[std::clamp(value, 0, 2)]));
    }
    progress_->setValue(state.progress);
    progress_->setVisible(state.progressVisible);
    // Start is the exact opposite of cancel, so one of the two is always on offer. The menu
    // entries stay visible and are only disabled.
    start_->setVisible(!state.cancelVisible);
    cancel_->setVisible(state.cancelVisible);
    start_->setEnabled(state.testEnabled && !state.testRunning);
    startAction_->setEnabled(state.testEnabled && !state.testRunning);
    cancelAction_->setEnabled(state.testRunning);
}

void DiagnosticWindow::ShowSteps(const DiagnosticState& state) {
    programming_->setVisible(state.programming);
    steps_->setVisible(state.programming);
    for (int i = 0; i < kStepCount; ++i) {
        // Yellow marks a highlighted step; any other colour value is drawn grey. The property
        // repeats this as a plain flag, so it can be read without parsing the style sheet.
        const bool yellow = state.steps[static_cast<std::size_t>(i)] == StepColour::Yellow;
        QLabel* label = stepLabels_[static_cast<std::size_t>(i)];
        label->setProperty("highlighted", yellow);
        label->setStyleSheet(yellow ? "background-color: #ffff00;" : "background-color: #c0c0c0;");
    }
    // The comparison also ends a possible loop: if setting the box makes the core report a change,
    // the nested Refresh finds box and state equal and does nothing more here.
    if (automatic_->isChecked() != state.automatic)
        automatic_->setChecked(state.automatic);
    if (confirm_->isChecked() != state.confirm)
        confirm_->setChecked(state.confirm);
    // setText moves the cursor to the end, so writing an unchanged serial would disturb someone
    // typing in the middle of the field.
    if (serial_->text().toStdString() != state.serial)
        serial_->setText(QString::fromStdString(state.serial));
}

void DiagnosticWindow::PresentMenu(const QPoint& at) {
    QListWidgetItem* item = present_->itemAt(at);
    // A click below the last entry gives -1, and the menu still opens, so EjectPresent has to cope
    // with that index.
    const int index = item ? present_->row(item) : -1;
    QMenu menu(this);
    QAction* eject = menu.addAction("Ejecter");
    // The position is relative to the viewport, not to the list's frame, so the viewport does the
    // mapping. exec returns null when the menu is dismissed, which never equals eject.
    if (menu.exec(present_->viewport()->mapToGlobal(at)) == eject)
        core_.EjectPresent(index);
}

void DiagnosticWindow::ChangeLanguage() { QApplication::setApplicationDisplayName(kLanguageChangedTitle); }

// The language number is part of the file name: with language_ at 1 the path ends in
// Help/DiagHelp1.htm.
std::filesystem::path DiagnosticWindow::HelpFile() const {
    return programFolder_ / "Help" / ("DiagHelp" + std::to_string(language_) + ".htm");
}

void DiagnosticWindow::ShowHelp() {
    const std::filesystem::path file = HelpFile();
    std::error_code error;
    // The overload with an error code does not throw, so a missing folder or an unreadable path
    // ends in the same message as a missing file. A folder of that name is turned down too.
    if (!std::filesystem::is_regular_file(file, error)) {
        dialogs_.Inform("Le fichier d'aide (" + file.string() + ") est introuvable !", DialogKind::Warning);
        return;
    }
    openDocument(file);
}

}  // namespace karvelon::diagnostic
