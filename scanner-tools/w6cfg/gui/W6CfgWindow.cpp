/*
 * Shows the state held in logic_ and passes the user's actions on to it. A click on a button made
 * by Button copies the inputs into logic_, runs the action and then redraws the widgets from
 * logic_.View(). The logic reaches back through hooks for messages, redraws, event pumping, waits
 * and beeps. The picture view reads the same logic_ for its grey bytes and marker limits, and
 * turns mouse drags into marker moves. Refresh and ShowInputs use widgets of both tabs, so the
 * constructor builds the tabs before calling either.
 */
#include "scanner-tools/w6cfg/gui/W6CfgWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <initializer_list>
#include <utility>

namespace karvelon::w6cfg {

namespace {

// A marker answers on five rows, its own and two on each side.
constexpr int kMarkerGrip = 2;  // rows on either side of a marker that pick it up
constexpr int kStateTimerMs = 1000;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QColor MarkerColour(Marker marker) {
    return marker == Marker::ActHaut || marker == Marker::ActBas ? QColor(Qt::red) : QColor(Qt::blue);
}

// The mask keeps the index within the four colours whatever the argument.
QColor ClassColour(int activityClass) {
    static const QColor kColours[4] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(0, 0, 255), QColor(255, 0, 0)};
    return kColours[activityClass & 3];
}

// A child widget known by name.
template <typename T>
T* Named(QWidget* parent, const char* name) {
    T* widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

// Rows of the grid: a caption, then a label known by name.
struct Captioned {
    QString caption;
    QLabel** label;
    const char* name;
};
QGridLayout* CaptionedGrid(QWidget* parent, std::initializer_list<Captioned> rows) {
    auto* grid = new QGridLayout();
    int row = 0;
    for (const Captioned& captioned : rows) {
        grid->addWidget(new QLabel(captioned.caption, parent), row, 0);
        *captioned.label = Named<QLabel>(parent, captioned.name);
        grid->addWidget(*captioned.label, row++, 1);
    }
    return grid;
}

// Widgets known by name, side by side.
template <typename T>
QHBoxLayout* NamedRow(QWidget* parent, std::initializer_list<std::pair<T**, const char*>> widgets,
                      QHBoxLayout* row = nullptr) {
    if (row == nullptr)
        row = new QHBoxLayout();
    for (const auto& [widget, name] : widgets) {
        *widget = Named<T>(parent, name);
        row->addWidget(*widget);
    }
    row->addStretch();
    return row;
}

// Waits for the pause while the window keeps running.
void PumpFor(std::chrono::milliseconds pause) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(pause.count()), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

W6PictureView::W6PictureView(TW6CfgLogic& logic, QWidget* parent)
    : QWidget(parent), logic_(logic), image_(kMinutes, kPictureRows, QImage::Format_Indexed8) {
    // Colour i is grey level i, so the picture's bytes can be used directly as Indexed8 pixels.
    QList<QRgb> greys;
    for (int i = 0; i < 256; ++i)
        greys.append(qRgb(i, i, i));
    image_.setColorTable(greys);
    setFixedSize(kMinutes, kPictureRows);
    // Without tracking, Qt reports moves only while a button is held, and the pointer readout
    // would not follow a free mouse.
    setMouseTracking(true);
    setObjectName("picture");
    Refresh();
}

// Copies row by row through scanLine, as QImage sets the start of each line itself. The copy in
// image_ is what paintEvent draws, so a change of the logic's picture shows only after this call.
void W6PictureView::Refresh() {
    const std::vector<std::uint8_t>& bytes = logic_.Picture().Bytes();
    for (int row = 0; row < kPictureRows; ++row)
        std::copy_n(&bytes[static_cast<std::size_t>(row) * kMinutes], kMinutes, image_.scanLine(row));
    update();
}

void W6PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The image goes first because it covers the whole widget; the marker lines and the dotted
    // drag line are drawn over it. The widget has the picture's fixed size, so widget coordinates
    // are minutes and rows.
    painter.drawImage(0, 0, image_);
    for (Marker marker : kMarkers) {
        painter.setPen(QPen(MarkerColour(marker), 1));
        const int row = MarkerRow(LimitOf(logic_.Limits(), marker));
        painter.drawLine(0, row, kMinutes - 1, row);
    }
    if (dragged_) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawLine(0, dragRow_, kMinutes - 1, dragRow_);
    }
}

void W6PictureView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int row = event->position().toPoint().y();
    // Neighbouring markers can be two rows apart, where their grips overlap; the upper one then
    // wins because kMarkers runs from top to bottom.
    for (Marker marker : kMarkers) {
        if (std::abs(MarkerRow(LimitOf(logic_.Limits(), marker)) - row) <= kMarkerGrip) {
            dragged_ = marker;
            // Starting at the marker's own row rather than the mouse's means that a click without
            // movement hands back the row the marker already has.
            dragRow_ = MarkerRow(LimitOf(logic_.Limits(), marker));
            update();
            return;
        }
    }
}

void W6PictureView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (dragged_) {
        // A row outside the room is ignored, not clamped, so the dotted line stays at the last row
        // accepted. With the default limits ActBas can be dragged over rows 131 to 197.
        if (MarkerRoom(logic_.Limits(), *dragged_).Contains(at.y()))
            dragRow_ = at.y();
        update();
    }
    // During a drag Qt keeps sending moves from outside the widget; the test holds those back, so
    // minute and row in the signal are valid picture coordinates.
    if (rect().contains(at))
        emit pointerMoved(at.x(), at.y());
}

void W6PictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragged_ || event->button() != Qt::LeftButton)
        return;
    const Marker marker = *dragged_;
    // The drag ends before the logic is called, so a repaint caused by the move no longer shows
    // the dotted line. The marker is copied beforehand because reset empties dragged_.
    dragged_.reset();
    logic_.DeplacerMarqueur(marker, dragRow_);
    Refresh();
    emit limitsChanged();
}

// ---------------------------------------------------------------------------------------------

W6CfgWindow::W6CfgWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Configuration Lumo7 USB");
    setMinimumWidth(500);
    resize(820, 600);
    InstallHooks();
    // Returns an empty name when the user cancels, which SaveRaw and LoadRaw take as "do nothing".
    chooseFile = [this](bool save) {
        const QString filter = "Buffer image Lumo 7 (*.buf)";
        return save ? QFileDialog::getSaveFileName(this, QString(), QString(), filter)
                    : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
    };
    stateTimer_ = new QTimer(this);
    stateTimer_->setObjectName("stateTimer");
    stateTimer_->setInterval(kStateTimerMs);
    // The timer is only prepared here; Refresh starts and stops it according to the view. Each
    // tick reads the state and shows it in the edits.
    connect(stateTimer_, &QTimer::timeout, this, [this] {
        logic_.LireEtat();
        ShowInputs();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeTopRow());
    tabs_ = new QTabWidget(this);
    // The order of the tabs matters: Refresh hides and shows the scanner tab by its index, 1.
    tabs_->addTab(MakeInterfaceTab(), "Inteface USB");
    tabs_->addTab(MakeScannerTab(), "Lumo7 USB");
    layout->addWidget(tabs_);
    // Fills the edits from the logic, so that the first ReadInputs finds the current values there
    // and not empty texts.
    ShowInputs();
    Refresh();
}

W6CfgWindow::~W6CfgWindow() = default;

// The message hook blocks its caller until the box is closed. The pump and wait hooks let events
// through while the logic is still inside a call, which is how a click can reach it in the middle
// of a longer operation.
void W6CfgWindow::InstallHooks() {
    W6CfgHooks& hooks = logic_.Hooks();
    hooks.message = [this](const std::string& text) {
        QMessageBox::information(this, windowTitle(), Text(text));
    };
    hooks.refresh = [this] { Refresh(); };
    hooks.pump = [] { QCoreApplication::processEvents(); };
    hooks.wait = PumpFor;
    hooks.beep = [] { QApplication::beep(); };
}

// The caption doubles as the object name, so changing it also changes the name the button is found
// by. Adding the button to a layout later gives it the parent that layout belongs to.
QPushButton* W6CfgWindow::Button(const QString& text, const std::function<void()>& action) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(text);
    connect(button, &QPushButton::clicked, this, [this, action] {
        // The inputs are read first so that the action works with what the user has just typed,
        // and the redraw comes last so that it shows the action's result.
        ReadInputs();
        action();
        Refresh();
    });
    return button;
}

QWidget* W6CfgWindow::MakeTopRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    ouvrir_ = Button("Ouvrir", [this] { logic_.Ouvrir(); });
    layout->addWidget(ouvrir_);
    layout->addWidget(Button("Fermer", [this] { logic_.Fermer(); }));
    layout->addWidget(Button("Quitter", [this] { close(); }));
    layout->addSpacing(20);
    layout->addWidget(new QLabel("EZUSB-", row));
    index_ = Named<QLineEdit>(row, "index");
    index_->setReadOnly(true);
    index_->setMaximumWidth(40);
    layout->addWidget(index_);
    layout->addStretch();
    return row;
}

// An empty text leaves out the label. The layout is a QVBoxLayout, which MakeInterfaceTab relies
// on when it casts the layout of step 3.
QGroupBox* W6CfgWindow::MakeStep(const QString& title, const QString& text) {
    auto* step = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(step);
    if (!text.isEmpty())
        layout->addWidget(new QLabel(text, step));
    return step;
}

QWidget* W6CfgWindow::MakeInterfaceTab() {
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(CaptionedGrid(tab, {{"VID", &vid_, "VID"},
                                          {"PID", &pid_, "PID"},
                                          {"Version", &version_, "Version"},
                                          {"EEPROM", &eeprom_, "EEPROM"},
                                          {"Date", &date_, "Date"}}));
    description_ = Named<QLabel>(tab, "description");
    layout->addWidget(description_);

    // Both boxes are titled "1"; Refresh shows or hides them by separate flags of the view.
    step1_ = MakeStep("1", "Brancher l'interface Lumo7 Usb sur la plaque de test");
    step1Scanner_ = MakeStep("1", "Brancher l'interface Lumo7 Usb sur le scanner de test et la tester, "
                                  "ou passer à l'onglet \"Lumo7 USB\"");
    step2_ = MakeStep("2", QString());
    tester_ = Button("Tester l'interface", [this] { logic_.TesterInterface(); });
    panel_ = Named<QLabel>(step2_, "panel");
    // Needed for the green or red that Refresh puts in the palette to appear as the label's
    // background.
    panel_->setAutoFillBackground(true);
    panel_->setMinimumWidth(200);
    errorLine_ = Named<QLabel>(step2_, "errorLine");
    question_ = new QWidget(step2_);
    auto* question = new QHBoxLayout(question_);
    question->addWidget(new QLabel("Les 9 LEDs clignotent-elles alternativement ?", question_));
    // "Oui" and "Non" answer the running test: they never wait for it.
    auto* oui = new QPushButton("Oui", question_);
    oui->setObjectName("Oui");
    connect(oui, &QPushButton::clicked, this, [this] { logic_.Oui(); Refresh(); });
    auto* non = new QPushButton("Non", question_);
    non->setObjectName("Non");
    connect(non, &QPushButton::clicked, this, [this] { logic_.Non(); Refresh(); });
    question->addWidget(oui);
    question->addWidget(non);
    for (QWidget* widget : {static_cast<QWidget*>(tester_), static_cast<QWidget*>(panel_),
                            static_cast<QWidget*>(errorLine_), question_})
        step2_->layout()->addWidget(widget);

    step3_ = MakeStep("3", QString());
    // layout() returns a plain QLayout, which has no addLayout, hence the cast.
    static_cast<QVBoxLayout*>(step3_->layout())
        ->addLayout(CaptionedGrid(step3_, {{"N° de Version", &step3Version_, "step3Version"},
                                           {"Date Production", &step3Date_, "step3Date"},
                                           {"EEPROM :", &step3Record_, "step3Record"}}));
    step3_->layout()->addWidget(Button("Programmer l'interface", [this] { logic_.Programmer(); }));
    step4_ = MakeStep("4", "Débrancher l'interface Lumo7 Usb de la plaque de test et du PC");
    step4_->layout()->addWidget(Button("Ok", [this] { logic_.OkEtape4(); }));

    for (QGroupBox* step : {step1_, step1Scanner_, step2_, step3_, step4_})
        layout->addWidget(step);
    layout->addStretch();
    return tab;
}

QWidget* W6CfgWindow::MakeScannerTab() {
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    auto* reading = new QHBoxLayout();
    reading->addWidget(new QLabel("Tempo", tab));
    tempo_ = Named<QLineEdit>(tab, "tempo");
    reading->addWidget(tempo_);
    reading->addWidget(new QLabel("1/10 ms", tab));
    noClock_ = new QCheckBox("No Clock", tab);
    full_ = new QCheckBox("Full", tab);
    full_->setChecked(true);
    noClock_->setObjectName("No Clock");
    full_->setObjectName("Full");
    reading->addWidget(noClock_);
    reading->addWidget(full_);
    // Shared by the reading button and the Enter key. The "Full" box is looked at when the reading
    // starts, since ReadInputs does not copy it.
    const auto read = [this] { logic_.LireDisque(full_->isChecked()); };
    reading->addWidget(Button("Lire le disque", read));
    reading->addWidget(Button("Sauver l'image", [this] { SaveRaw(); }));
    reading->addWidget(Button("Charger l'image", [this] { LoadRaw(); }));
    reading->addWidget(Button("Init zone utile", [this] { logic_.InitZoneUtile(); }));
    reading->addWidget(Button("Button2", [this] { logic_.PeindreDuty(std::filesystem::current_path()); }));
    reading->addStretch();
    layout->addLayout(reading);

    auto* hand = new QHBoxLayout();
    hand->addWidget(Button("Lecture Man.", [this] { logic_.LectureManuelle(); }));
    // ShowInputs is needed after the call: an offset changed in the logic would otherwise be
    // overwritten by the old text of the zero edit at the next ReadInputs.
    hand->addWidget(Button("Définir zéro", [this] {
        logic_.DefinirZero();
        ShowInputs();
    }));
    hand->addWidget(Button("Lire Etat", [this] {
        logic_.LireEtat();
        ShowInputs();
    }));
    hand->addWidget(Button("Finir", [this] { logic_.Finir(); }));
    hand->addWidget(Button("Retour Origine", [this] { logic_.RetourOrigine(); }));
    layout->addLayout(NamedRow<QLineEdit>(tab, {{&keys_, "keys"}, {&position_, "position"}, {&zero_, "zero"}}, hand));
    // Enter in an edit reads the disc, as the reading button does.
    for (QLineEdit* edit : {tempo_, keys_, position_, zero_}) {
        edit->setMaximumWidth(60);
        // Follows the same order as Button: inputs, action, redraw.
        connect(edit, &QLineEdit::returnPressed, this, [this, read] {
            ReadInputs();
            read();
            Refresh();
        });
    }

    layout->addLayout(NamedRow<QLabel>(
        tab, {{&theoretical_, "theoretical"}, {&duration_, "duration"}, {&firstDiffering_, "firstDiffering"}}));

    // Picture and strip share one canvas and one width, so they scroll together and a minute keeps
    // the same column in both.
    auto* canvas = new QWidget(tab);
    auto* canvasLayout = new QVBoxLayout(canvas);
    canvasLayout->setContentsMargins(0, 0, 0, 0);
    picture_ = new W6PictureView(logic_, canvas);
    connect(picture_, &W6PictureView::pointerMoved, this, &W6CfgWindow::ShowPointer);
    strip_ = QImage(kMinutes, kStripRows, QImage::Format_RGB32);
    strip_.fill(Qt::white);
    stripLabel_ = Named<QLabel>(canvas, "strip");
    stripLabel_->setFixedSize(kMinutes, kStripRows);
    canvasLayout->addWidget(picture_);
    canvasLayout->addWidget(stripLabel_);
    auto* scroll = new QScrollArea(tab);
    // The canvas is handed over once its layout is filled, because QScrollArea does not show a
    // widget whose layout is added afterwards.
    scroll->setWidget(canvas);
    layout->addWidget(scroll, 1);

    layout->addLayout(NamedRow<QLabel>(
        tab, {{&pointerMinute_, "pointerMinute"}, {&pointerTime_, "pointerTime"}, {&pointerValue_, "pointerValue"}}));
    for (QLabel* readout : {pointerMinute_, pointerTime_, pointerValue_})
        readout->setMinimumWidth(80);
    return tab;
}

// A text that does not convert leaves the logic's value alone: "abc" or "-5" as tempo changes
// nothing. The offset may be negative but must fit a short, so "40000" is ignored. The keys and
// position edits are only for display and are not read back.
void W6CfgWindow::ReadInputs() {
    bool ok = false;
    const int tempo = tempo_->text().trimmed().toInt(&ok);
    if (ok && tempo >= 0)
        logic_.Objet().tempo = tempo;
    logic_.Objet().noClock = noClock_->isChecked();
    const short offset = zero_->text().trimmed().toShort(&ok);
    if (ok)
        logic_.Objet().offset = offset;
}

// Replaces the text of all four edits, so an entry that ReadInputs refused gives way to the value
// in force.
void W6CfgWindow::ShowInputs() {
    const TObjetW6Usb& objet = logic_.Objet();
    tempo_->setText(QString::number(objet.tempo));
    keys_->setText(QString::number(objet.Keys()));
    position_->setText(QString::number(objet.Position()));
    zero_->setText(QString::number(objet.offset));
}

// Goes one way, from the view to the widgets, and leaves the edits for tempo, keys, position and
// zero to ShowInputs. It is also the logic's refresh hook, so it can run in the middle of an
// action.
void W6CfgWindow::Refresh() {
    const W6CfgView& view = logic_.View();
    index_->setText(Text(view.index));
    description_->setText(Text(view.description));
    vid_->setText(Text(view.vid));
    pid_->setText(Text(view.pid));
    version_->setText(Text(view.version));
    eeprom_->setText(Text(view.eeprom));
    date_->setText(Text(view.date));
    tabs_->setTabVisible(1, view.scannerTab);
    step1_->setVisible(view.step1);
    step1Scanner_->setVisible(view.step1Scanner);
    step2_->setVisible(view.step2);
    question_->setVisible(view.question);
    step3_->setVisible(view.step3);
    step4_->setVisible(view.step4);

    panel_->setVisible(view.panel != TestPanel::Hidden);
    QPalette palette = panel_->palette();
    // Every state but Ok is coloured red; for Hidden this has no effect, as the panel is not
    // shown.
    palette.setColor(QPalette::Window, view.panel == TestPanel::Ok ? QColor(0, 255, 0) : QColor(255, 0, 0));
    panel_->setPalette(palette);
    panel_->setText(Text(view.panelText));
    errorLine_->setText(Text(view.errorLine));
    step3Version_->setText(Text(view.step3Version));
    step3Date_->setText(Text(view.step3Date));
    step3Record_->setText(Text(view.step3Record));

    theoretical_->setText(Text(view.theoreticalDuration));
    duration_->setText(Text(view.readingDuration));
    firstDiffering_->setText(Text(view.firstDiffering));
    picture_->Refresh();
    DrawStrip();
    // Starting a running QTimer begins its interval anew, so frequent redraws could keep it from
    // firing; hence the isActive test.
    if (view.stateTimer && !stateTimer_->isActive())
        stateTimer_->start();
    else if (!view.stateTimer)
        stateTimer_->stop();
    // A value other than Ouvrir or Tester leaves the focus where it is.
    const Focus focus = logic_.TakeFocus();
    if (focus == Focus::Ouvrir)
        ouvrir_->setFocus();
    else if (focus == Focus::Tester)
        tester_->setFocus();
}

// Clears the strip first, so a view without a strip shows plain white. Class 0 draws rows 59 to
// 45, class 2 rows 59 to 15 and class 3 the full height. The painter's scope ends before the image
// is converted to a pixmap.
void W6CfgWindow::DrawStrip() {
    strip_.fill(Qt::white);
    if (logic_.View().strip) {
        QPainter painter(&strip_);
        const auto& classes = logic_.Objet().Classes();
        for (int minute = 0; minute < kMinutes; ++minute) {
            const int activityClass = classes[static_cast<std::size_t>(minute)];
            painter.setPen(ClassColour(activityClass));
            painter.drawLine(minute, kStripRows - 1, minute, StripTop(activityClass));
        }
    }
    stripLabel_->setPixmap(QPixmap::fromImage(strip_));
}

// Minute 605 is shown as 10:05. The value comes from the picture's bytes, not the screen, so a
// marker line under the pointer does not alter it.
void W6CfgWindow::ShowPointer(int minute, int row) {
    pointerMinute_->setText(QString::number(minute));
    pointerTime_->setText(QLocale().toString(QTime(minute / 60, minute % 60), QLocale::LongFormat));
    pointerValue_->setText(QString::number(logic_.Picture().Value(row, minute)));
}

void W6CfgWindow::SaveRaw() {
    QString file = chooseFile ? chooseFile(true) : QString();
    if (file.isEmpty())
        return;
    // Only a name without an extension is completed: "disc" becomes "disc.buf", while "disc.raw"
    // stays as typed.
    if (std::filesystem::path(file.toStdString()).extension().empty())
        file += ".buf";
    logic_.SauverImage(file.toStdString());
}

// No redraw is needed here, because the button that calls it refreshes afterwards.
void W6CfgWindow::LoadRaw() {
    const QString file = chooseFile ? chooseFile(false) : QString();
    if (!file.isEmpty())
        logic_.ChargerImage(file.toStdString());
}

void W6CfgWindow::closeEvent(QCloseEvent* event) {
    // The edits are read before Fermeture so that the logic holds the last typed values when it
    // shuts down.
    ReadInputs();
    logic_.Fermeture();
    stateTimer_->stop();
    event->accept();
}

}  // namespace karvelon::w6cfg
