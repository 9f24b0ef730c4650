/*
 * Draws one disc thumbnail and turns mouse input on it into callbacks. Affiche stores the state
 * and the two texts, then asks for a repaint, and paintEvent takes the circle's colour from the
 * stored state. The owner reacts through the three std::function members, each tested when the
 * event arrives, so they may be set late or left empty.
 */
#include "acquisition/disc/gui/uFrameImageDisqueSynthese.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include "display/controls/zemQtSupport.h"

namespace karvelon {

namespace {

QLabel* Label(QWidget* parent, int top) {
    auto* label = MakeChild<QLabel>(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(8, top, TFrameImageDisqueSynthese::kCote - 16, 18);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks on the labels are the frame's
    return label;
}

}  // namespace

TFrameImageDisqueSynthese::TFrameImageDisqueSynthese(QWidget* parent, int numero) : QFrame(parent), numero_(numero) {
    setObjectName(QStringLiteral("FrameDisque%1").arg(numero));
    setFixedSize(kCote, kCote);
    LabelDate = Label(this, 26);
    LabelDate->setObjectName("LabelDate");
    LabelHeureDebut = Label(this, 46);
    LabelHeureDebut->setObjectName("LabelHeureDebut");
    PopupMenu = MakeChild<QMenu>(this);
    connect(PopupMenu->addAction("Afficher images disque"), &QAction::triggered, this, [this] {
        if (OnAfficherImages) OnAfficherImages();
    });
    // The thumbnail starts hidden and Affiche does not show it; making it visible is up to the
    // owner.
    hide();
}

QColor TFrameImageDisqueSynthese::CouleurDisque(TEtatVignette etat) {
    switch (etat) {
        case TEtatVignette::Cochee: return Qt::blue;
        case TEtatVignette::Lue: return QColor(192, 192, 192);
        case TEtatVignette::Normale: break;
    }
    return Qt::white;
}

void TFrameImageDisqueSynthese::Affiche(const std::string& date, const std::string& heure, TEtatVignette etat) {
    etat_ = etat;
    LabelDate->setText(ToQString(date));
    LabelHeureDebut->setText(ToQString(heure));
    // White text keeps the labels readable on the blue disc of a ticked thumbnail; the other
    // states use the frame's own palette.
    const QColor texte = etat == TEtatVignette::Cochee ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    for (QLabel* label : {LabelDate, LabelHeureDebut}) {
        QPalette couleurs = label->palette();
        couleurs.setColor(QPalette::WindowText, texte);
        label->setPalette(couleurs);
    }
    update();
}

void TFrameImageDisqueSynthese::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(CouleurDisque(etat_));
    // With kCote at 90 the circle runs from 1.5 to 88.5, so its one-pixel outline stays inside the
    // widget.
    painter.drawEllipse(QRectF(1.5, 1.5, kCote - 3, kCote - 3));
}

// Qt delivers a press before a double click, so OnClic has already run once when OnDoubleClic is
// called.
void TFrameImageDisqueSynthese::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnClic) OnClic();
    else if (event->button() == Qt::RightButton) PopupMenu->popup(event->globalPosition().toPoint());
}

void TFrameImageDisqueSynthese::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && OnDoubleClic) OnDoubleClic();
}

}  // namespace karvelon
