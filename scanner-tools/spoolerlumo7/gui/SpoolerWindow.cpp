/*
 * Shows the port switch's state and turns clicks, window activation and closing into calls on it.
 * After a toggle, AfterCommand redraws the labels from the switch and carries out a close that had
 * to wait. The switch's pump hook processes Qt events while a command runs, so the handlers here
 * can be entered again before the first call has returned; they rely on Busy() and on flags set
 * ahead of the blocking calls.
 */
#include "scanner-tools/spoolerlumo7/gui/SpoolerWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

#include <functional>
#include <utility>

namespace karvelon::spooler {

namespace {

// The drawing functions below use fixed coordinates that suit a side of 64, so a new size means
// new coordinates too.
constexpr int kPicture = 64;

void CheckMark(QPainter& painter) {
    painter.setPen(QPen(QColor(0, 160, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(38, 50);
    tick.lineTo(46, 58);
    tick.lineTo(60, 40);
    painter.drawPath(tick);
}

// A white square picture drawn by draw.
QPixmap Picture(const std::function<void(QPainter&)>& draw) {
    QPixmap picture(kPicture, kPicture);
    // A new QPixmap has undefined content, so it is filled before anything is drawn.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

// The fixed picture: a parallel-port plug.
void DrawPort(QPainter& painter) {
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.setBrush(QColor(200, 200, 210));
    painter.drawPolygon(QPolygon({{4, 20}, {60, 20}, {54, 44}, {10, 44}}));
    painter.setBrush(Qt::black);
    // The upper row has centres at x = 12 to 54, the lower one at 15 to 50, both inside the
    // slanted sides of the plug.
    for (int pin = 0; pin < 7; ++pin)
        painter.drawEllipse(QPoint(12 + 7 * pin, 28), 2, 2);
    for (int pin = 0; pin < 6; ++pin)
        painter.drawEllipse(QPoint(15 + 7 * pin, 36), 2, 2);
}

// Drawn back to front: the body, from y = 22, covers the lower end of the paper, and the printed
// sheet then covers part of the body.
void DrawPrinter(QPainter& painter) {
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    painter.drawRect(18, 6, 28, 18);  // paper
    painter.setBrush(QColor(90, 90, 110));
    painter.drawRoundedRect(6, 22, 52, 24, 4, 4);
    painter.setBrush(Qt::white);
    painter.drawRect(16, 40, 32, 16);  // printed sheet
    CheckMark(painter);
}

void DrawScanner(QPainter& painter) {
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(235, 235, 235));
    painter.drawEllipse(QPoint(30, 30), 26, 26);  // the disc
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPoint(30, 30), 16, 16);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPoint(30, 30), 3, 3);
    painter.setPen(QPen(QColor(200, 0, 0), 3));
    painter.drawLine(30, 30, 30, 6);  // the sensor line
    CheckMark(painter);
}

}  // namespace

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends press, release, double click, release. Reading and clearing the flag in one step
    // swallows just the last release, and the next click counts again.
    if (std::exchange(doubleClickRelease_, false))
        return;
    emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Set before the signal, because the slot may run a command that pumps events, and the closing
    // release can arrive during that wait.
    doubleClickRelease_ = true;
    emit doubleClicked();
}

SpoolerWindow::SpoolerWindow(const std::filesystem::path& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      switch_(programFolder) {
    setWindowTitle("  Spooler");
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    // The hooks capture this, which is sound because switch_ is a member and ends with the window.
    switch_.Hooks().message = [this](const std::string& text) { ShowMessage(text); };
    switch_.Hooks().pump = [] { QCoreApplication::processEvents(); };

    auto* layout = new QGridLayout(this);
    auto* port = new QLabel(this);
    port->setPixmap(Picture(DrawPort));
    printer_ = new ClickLabel(this);
    printer_->setObjectName("printervalide");
    printer_->setPixmap(Picture(DrawPrinter));
    printer_->setToolTip("Cliquez pour autoriser la lecture LUMO7");
    scanner_ = new ClickLabel(this);
    scanner_->setObjectName("lumo7valide");
    scanner_->setPixmap(Picture(DrawScanner));
    scanner_->setToolTip("Cliquez pour pouvoir utiliser l'imprimante");
    commandLine_ = new QLabel(this);
    commandLine_->setObjectName("commandLine");
    commandLine_->setMinimumWidth(220);
    returnCode_ = new ClickLabel(this);
    returnCode_->setObjectName("returnCode");
    layout->addWidget(port, 0, 0, 2, 1);
    layout->addWidget(printer_, 0, 1, 2, 1);
    layout->addWidget(scanner_, 0, 1, 2, 1);  // in the same place
    layout->addWidget(commandLine_, 0, 2);
    layout->addWidget(returnCode_, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a single, fixed border

    // The second press of a quick pair arrives as a double click, so both signals lead to the same
    // toggle.
    for (ClickLabel* picture : {printer_, scanner_}) {
        connect(picture, &ClickLabel::clicked, this, &SpoolerWindow::ToggleBatch);
        connect(picture, &ClickLabel::doubleClicked, this, &SpoolerWindow::ToggleBatch);
    }
    connect(returnCode_, &ClickLabel::clicked, this, &SpoolerWindow::ToggleService);
    Refresh();
}

void SpoolerWindow::Refresh() {
    // Both pictures share one grid cell, so exactly one may be visible.
    printer_->setVisible(switch_.CurrentMode() == Mode::Printer);
    scanner_->setVisible(switch_.CurrentMode() == Mode::Scanner);
    commandLine_->setText(QString::fromStdString(switch_.CommandLine()));
    returnCode_->setText(QString::fromStdString(switch_.ReturnCode()));
}

void SpoolerWindow::ToggleBatch() {
    switch_.ToggleBatch();
    AfterCommand();
}

void SpoolerWindow::ToggleService() {
    switch_.ToggleService();
    AfterCommand();
}

void SpoolerWindow::AfterCommand() {
    Refresh();
    // A toggle dropped during a command also gets here, and Busy() then leaves the close to the
    // outer call. The zero timer lets the current event handler return before the window closes.
    if (closeWhenIdle_ && !switch_.Busy())
        QTimer::singleShot(0, this, &QWidget::close);
}

void SpoolerWindow::ShowMessage(const std::string& text) {
    // Set before the box opens, because the window loses activation inside the blocking call.
    inOwnMessage_ = true;
    QMessageBox::warning(this, "Spooler Lumo7", QString::fromStdString(text));
    inOwnMessage_ = false;
}

// Every activation toggles, but coming back from the program's own message.
void SpoolerWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        // Recorded on leaving, since inOwnMessage_ may already be false again when the window
        // regains activation.
        awayInOwnMessage_ = inOwnMessage_;
        return;
    }
    if (std::exchange(awayInOwnMessage_, false))
        return;
    // The first activation after show() counts too: it runs the stop batch, and coming back from
    // another window then runs the start batch.
    ToggleBatch();
}

void SpoolerWindow::closeEvent(QCloseEvent* event) {
    if (switch_.Busy()) {
        // The command running ends first; the window closes right after it.
        closeWhenIdle_ = true;
        event->ignore();
        return;
    }
    // Waits for the start batch, so the printer has been handed the port, or the attempt has
    // ended, before the close is accepted.
    switch_.Closing();
    Refresh();
    event->accept();
}

}  // namespace karvelon::spooler
