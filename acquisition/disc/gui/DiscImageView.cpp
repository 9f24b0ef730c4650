/*
 * Draws the scanned disc with its 24-hour ring and turns mouse gestures into callbacks. The
 * geometry goes back to Disque(), the rectangle of the front image, and to centre_, so drawing and
 * hit-testing agree at a given size, zoom and centre. A press on the ring records the minute and
 * any limit near it, moves add up the sweep, and the release decides between click, moved limit
 * and new activity. Gestures never alter segments_: the callback's receiver has to send a new text
 * through setActivities before the ring shows the change.
 */
#include "acquisition/disc/gui/DiscImageView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QMenu>

#include "display/controls/zemQtSupport.h"
#include "tacho/model/zemActivites.h"

namespace karvelon {

namespace {

constexpr int kMinutesJour = 1440;
constexpr double kTourComplet = 2 * std::numbers::pi;
// Gestures other than recentring count only between these two radii, both taken from the same
// smaller side.
constexpr double kRayonExterieur = 0.45;  // of the disc's smaller side
constexpr double kRayonInterieur = 0.28;
constexpr double kToleranceLimite = 6;  // pixels along the ring
constexpr double kSeuilGeste = 4;       // pixels before a press becomes a drag

// The minute within [0, 1440).
double Tour(double minute) {
    // fmod keeps the sign of its argument, so -30 stays -30 and needs a day added to become 1410.
    const double m = std::fmod(minute, kMinutesJour);
    return m < 0 ? m + kMinutesJour : m;
}

// The shortest way from a to b round the clock, in [-720, 720).
double Ecart(double a, double b) { return Tour(b - a + kMinutesJour / 2.0) - kMinutesJour / 2.0; }

// The modulo comes after the rounding because 1439.6 rounds to 1440, which must read as minute 0.
int MinuteEntiere(double minute) { return static_cast<int>(std::lround(Tour(minute))) % kMinutesJour; }

// The start belongs to the segment and the end does not, so of two adjoining segments just one
// holds their common minute. An end before the start runs over midnight: 1320 to 30 holds 1400 and
// 10, but not 30. Equal limits hold nothing; a whole day has to be 0 to 1440.
bool Contient(const TSegmentVue& segment, double minute) {
    if (segment.Debut < segment.Fin) return segment.Debut <= minute && minute < segment.Fin;
    if (segment.Fin < segment.Debut) return minute >= segment.Debut || minute < segment.Fin;
    return false;
}

// A letter the activity table doesn't know still gets drawn, in light grey.
QColor CouleurLettre(char lettre) {
    const TActiviteType type = LettreToActiviteType(std::string(1, lettre));
    return type == atInconnu ? QColor(Qt::lightGray) : ToQColor(ActiviteTypeToColor(type));
}

// The image fitted in the zone, or zoomed in percent of its own size, centred.
QRectF PlaceImage(const QImage& image, const QRectF& zone, int zoom) {
    // Without an image the ring still needs a place, so the largest centred square of the zone
    // stands in for it. A 400 by 300 zone gives a 300 square starting at x 50.
    if (image.isNull() || zone.isEmpty()) {
        const double cote = std::min(zone.width(), zone.height());
        return {zone.center().x() - cote / 2, zone.center().y() - cote / 2, cote, cote};
    }
    QSizeF taille = image.size();
    // A zoom above 0 ignores the zone, so the result may be larger than the zone and start at
    // negative coordinates.
    if (zoom > 0) taille *= zoom / 100.0;
    else taille.scale(zone.size(), Qt::KeepAspectRatio);
    return {zone.center().x() - taille.width() / 2, zone.center().y() - taille.height() / 2, taille.width(),
            taille.height()};
}

}  // namespace

IDiscImageView::~IDiscImageView() = default;

// Reads tolerantly: spaces round a part are trimmed, only the first character of the letter part
// counts, and parts after the fourth are ignored. A start after the end is kept as it is, since it
// means a segment over midnight.
std::vector<TSegmentVue> LitSegments(const QString& text) {
    std::vector<TSegmentVue> segments;
    for (const QString& item : text.split(';', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(',');
        if (parts.size() < 4 || parts[0].trimmed().isEmpty()) continue;
        bool ok[3] = {};
        TSegmentVue segment{parts[0].trimmed().at(0).toLatin1(), parts[1].trimmed().toInt(&ok[0]),
                            parts[2].trimmed().toInt(&ok[1]), parts[3].trimmed().toInt(&ok[2])};
        // A bad minute drops the item, while bad kilometres merely become 0, since the ring can be
        // drawn without them.
        if (!ok[0] || !ok[1]) continue;
        segment.Debut = std::clamp(segment.Debut, 0, kMinutesJour);
        segment.Fin = std::clamp(segment.Fin, 0, kMinutesJour);
        if (!ok[2]) segment.Km = 0;
        segments.push_back(segment);
    }
    return segments;
}

// Each item ends with a semicolon, the last one too; LitSegments skips the empty part this leaves,
// so the text can be read back.
QString EcritSegments(const std::vector<TSegmentVue>& segments) {
    QString text;
    for (const TSegmentVue& s : segments)
        text += QStringLiteral("%1,%2,%3,%4;").arg(QChar::fromLatin1(s.Lettre)).arg(s.Debut).arg(s.Fin).arg(s.Km);
    return text;
}

DiscImageView::DiscImageView(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(false);
    setMinimumSize(200, 150);
    setObjectName("DiscImageView");
}

DiscImageView::~DiscImageView() = default;

// An empty path or a file Qt can't read leaves a null image. The zones depend on whether the back
// image is null, so loading can also move and resize the ring. Segments, zooms and centre stay as
// they were.
void DiscImageView::LoadImages(const QString& front, const QString& back, const QString& brandCode) {
    front_ = front.isEmpty() ? QImage() : QImage(front);
    back_ = back.isEmpty() ? QImage() : QImage(back);
    brand_ = brandCode;
    update();
}

QString DiscImageView::Query(int code, const QString&) { return code == kQuerySegments ? activities() : QString(); }

void DiscImageView::setFrontZoom(int zoom) {
    frontZoom_ = std::max(zoom, 0);
    update();
}

void DiscImageView::setBackZoom(int zoom) {
    backZoom_ = std::max(zoom, 0);
    update();
}

void DiscImageView::setSelectedIndex(int index) {
    selected_ = index >= 0 && index < static_cast<int>(segments_.size()) ? index : -1;
    update();
}

void DiscImageView::setActivities(const QString& text) {
    segments_ = LitSegments(text);
    // The selection is kept by index, not by content, and falls to none without an event when the
    // new list is too short.
    if (selected_ >= static_cast<int>(segments_.size())) selected_ = -1;
    update();
}

// ---- geometry ----

QRectF DiscImageView::ZoneFront() const {
    const QRectF tout = rect();
    // With a back image the front takes the left two thirds: of 400 pixels about 267, leaving 133
    // to the back.
    return back_.isNull() ? tout : QRectF(0, 0, tout.width() * 2 / 3, tout.height());
}

QRectF DiscImageView::ZoneBack() const {
    const QRectF front = ZoneFront();
    return {front.right(), 0, width() - front.width(), static_cast<double>(height())};
}

QRectF DiscImageView::Disque() const { return PlaceImage(front_, ZoneFront(), frontZoom_); }

QPointF DiscImageView::Centre() const {
    // Since centre_ is a fraction of the disc's rectangle, a chosen centre stays on the same spot
    // of the image when the widget is resized or zoomed.
    const QRectF disque = Disque();
    return {disque.left() + centre_.x() * disque.width(), disque.top() + centre_.y() * disque.height()};
}

double DiscImageView::RayonExterieur() const {
    const QRectF disque = Disque();
    return kRayonExterieur * std::min(disque.width(), disque.height());
}

double DiscImageView::RayonInterieur() const {
    const QRectF disque = Disque();
    return kRayonInterieur * std::min(disque.width(), disque.height());
}

QPointF DiscImageView::PointMinute(double minute) const {
    // Minute 0 is at the top and minutes run clockwise. Widget y grows downwards, hence the minus
    // before the cosine: minute 360 gives sine 1 and cosine 0, a point straight to the right.
    const double angle = minute / kMinutesJour * kTourComplet;
    const double rayon = (RayonInterieur() + RayonExterieur()) / 2;
    return Centre() + QPointF(rayon * std::sin(angle), -rayon * std::cos(angle));
}

double DiscImageView::MinuteAuPoint(QPointF point) const {
    const QPointF d = point - Centre();
    // The inverse of PointMinute: with x as first argument and -y as second, atan2 is 0 at the top
    // and grows clockwise. The left half comes out negative, so a point straight to the left gives
    // -360, which Tour turns into 1080.
    return Tour(std::atan2(d.x(), -d.y()) / kTourComplet * kMinutesJour);
}

bool DiscImageView::SurAnneau(QPointF point) const {
    const QPointF d = point - Centre();
    const double distance = std::hypot(d.x(), d.y());
    return distance >= RayonInterieur() && distance <= RayonExterieur();
}

// Where segments overlap, the first in the list wins.
int DiscImageView::SegmentAuPoint(QPointF point) const {
    if (!SurAnneau(point)) return -1;
    const double minute = MinuteAuPoint(point);
    for (std::size_t i = 0; i < segments_.size(); ++i)
        if (Contient(segments_[i], minute)) return static_cast<int>(i);
    return -1;
}

// The limit nearest the point within a few pixels; starts win over ends at the same minute.
DiscImageView::Limite DiscImageView::LimiteAuPoint(QPointF point) const {
    Limite trouvee;
    if (!SurAnneau(point)) return trouvee;
    const double minute = MinuteAuPoint(point);
    const double rayon = (RayonInterieur() + RayonExterieur()) / 2;
    // Turns the pixel tolerance into minutes on the middle circle. With a disc of 400 pixels the
    // radius is 146, the circle about 917 pixels long, and 6 pixels make about 9.4 minutes.
    double meilleur = rayon > 0 ? kToleranceLimite / (kTourComplet * rayon) * kMinutesJour : 0;
    for (const bool debut : {true, false}) {
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            const double ecart = std::abs(Ecart(minute, debut ? segments_[i].Debut : segments_[i].Fin));
            // The strict comparison leaves a tie to the limit found first, which is why starts are
            // scanned before ends. Equality counts only while nothing is found, to let in a limit
            // exactly at the tolerance.
            if (ecart < meilleur || (ecart == meilleur && trouvee.Index < 0)) {
                meilleur = ecart;
                trouvee = {static_cast<int>(i), debut};
            }
        }
    }
    return trouvee;
}

// ---- gestures ----

void DiscImageView::Recentre(QPointF point) {
    const QRectF disque = Disque();
    // An empty rectangle would mean dividing by zero below; nothing moves then and no event is
    // raised.
    if (disque.isEmpty()) return;
    centre_ = {std::clamp((point.x() - disque.left()) / disque.width(), 0.0, 1.0),
               std::clamp((point.y() - disque.top()) / disque.height(), 0.0, 1.0)};
    update();
    if (OnManualCenter) OnManualCenter();
}

void DiscImageView::mousePressEvent(QMouseEvent* event) {
    // Any press drops an unfinished gesture, so a right click during a drag cancels it.
    geste_ = Geste::Aucun;
    if (event->button() != Qt::LeftButton) return;
    if (event->modifiers() & Qt::ControlModifier) {
        Recentre(event->position());
        return;
    }
    if (!SurAnneau(event->position())) return;
    geste_ = Geste::Clic;
    appui_ = event->position();
    // The limit is fixed at the press, since by the time the drag is recognised the pointer may
    // have left its tolerance.
    limite_ = LimiteAuPoint(appui_);
    minuteAppui_ = MinuteAuPoint(appui_);
    minuteCourante_ = minuteAppui_;
    course_ = 0;
}

void DiscImageView::mouseMoveEvent(QMouseEvent* event) {
    if (geste_ == Geste::Aucun) return;
    const double minute = MinuteAuPoint(event->position());
    // Adding up short steps keeps the direction past midnight and beyond half a turn, which the
    // two end points alone can't tell. From 1400 through 1420, 1435 and 10 to 40 the steps are 20,
    // 15, 15 and 30, a sweep of 80. A single step has to stay under half a turn to be read the
    // right way.
    course_ += Ecart(minuteCourante_, minute);
    minuteCourante_ = minute;
    // Once a drag has begun it stays one, even if the pointer returns to where it was pressed.
    if (geste_ == Geste::Clic && (event->position() - appui_).manhattanLength() > kSeuilGeste)
        geste_ = limite_.Index >= 0 ? Geste::Limite : Geste::Trace;
    update();
}

void DiscImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (geste_ == Geste::Aucun || event->button() != Qt::LeftButton) return;
    // Takes in the release position first, as the last move event may have stopped short of it;
    // this step can still turn a click into a drag.
    mouseMoveEvent(event);
    FinitGeste(event->position());
}

void DiscImageView::FinitGeste(QPointF point) {
    // The gesture is cleared before any callback runs, so a handler that calls back into the view
    // or opens a dialog finds none in progress.
    const Geste geste = std::exchange(geste_, Geste::Aucun);
    update();
    if (geste == Geste::Clic) {
        // A click on a bare part of the ring gives -1, which clears the selection and is reported
        // like any other change.
        const int index = SegmentAuPoint(point);
        if (index == selected_) return;
        selected_ = index;
        if (OnSelectionChange) OnSelectionChange(index);
    } else if (geste == Geste::Limite) {
        int minute = MinuteEntiere(minuteCourante_);
        // Midnight is 0 for a start but 1440 for an end; an end of 0 would lie before its own
        // start.
        if (!limite_.Debut && minute == 0) minute = kMinutesJour;
        if (OnSegmentSizeChange) OnSegmentSizeChange(limite_.Index, limite_.Debut, minute);
    } else if (geste == Geste::Trace) {
        int debut = MinuteEntiere(minuteAppui_);
        int fin = MinuteEntiere(minuteAppui_ + course_);
        // A drag from 600 back to 500 has a sweep of -100 and is reported as 500 to 600. One that
        // comes back to its first minute, even after a full turn, has equal limits and inserts
        // nothing.
        if (course_ < 0) std::swap(debut, fin);
        if (debut != fin && OnActivityInsertion) OnActivityInsertion(debut, fin);
    }
}

void DiscImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends another release after the double click; with no gesture set, it does nothing.
    geste_ = Geste::Aucun;
    if (event->button() != Qt::LeftButton) return;
    const int index = SegmentAuPoint(event->position());
    if (index >= 0 && OnSegmentDivide) OnSegmentDivide(index);
}

std::unique_ptr<QMenu> DiscImageView::MenuContextuel(QPointF point) {
    auto menu = std::make_unique<QMenu>(this);
    const int index = SegmentAuPoint(point);
    if (index >= 0) {
        // The actions keep the index found when the menu was built, so segments should not be
        // replaced between building the menu and choosing from it.
        connect(menu->addAction("Diviser le segment"), &QAction::triggered, this, [this, index] {
            if (OnSegmentDivide) OnSegmentDivide(index);
        });
        const std::pair<const char*, char> types[] = {
            {"Conduite", 'C'}, {"Travail", 'T'}, {"Disponibilité", 'D'}, {"Repos", 'R'}};
        for (const auto& [texte, lettre] : types) {
            connect(menu->addAction(texte), &QAction::triggered, this, [this, index, lettre = lettre] {
                if (OnActivityTypeChange) OnActivityTypeChange(index, lettre);
            });
        }
        menu->addSeparator();
    }
    connect(menu->addAction("Centrer le disque ici"), &QAction::triggered, this, [this, point] { Recentre(point); });
    return menu;
}

void DiscImageView::contextMenuEvent(QContextMenuEvent* event) {
    // exec returns once the menu is closed, so the local pointer keeps the menu and its actions
    // alive for as long as they are needed.
    const std::unique_ptr<QMenu> menu = MenuContextuel(event->pos());
    menu->exec(event->globalPos());
}

// ---- painting ----

void DiscImageView::DessineSegment(QPainter& painter, double debut, double duree, const QColor& couleur) const {
    const double exterieur = RayonExterieur();
    const double interieur = RayonInterieur();
    const QPointF c = Centre();
    const QRectF grand(c.x() - exterieur, c.y() - exterieur, 2 * exterieur, 2 * exterieur);
    const QRectF petit(c.x() - interieur, c.y() - interieur, 2 * interieur, 2 * interieur);
    // Qt counts angles counter-clockwise from three o'clock; the ring runs clockwise from noon.
    const double depart = 90 - debut / kMinutesJour * 360;
    // Negative is clockwise for Qt, and the sweep is capped at one full turn. A segment from 360
    // lasting 180 minutes starts at 0 degrees and sweeps -45.
    const double balayage = -std::min(duree, double(kMinutesJour)) / kMinutesJour * 360;
    QPainterPath path;
    // Follows the outer arc clockwise, then the inner one back; arcTo adds the straight edge
    // between them and closeSubpath the other.
    path.arcMoveTo(grand, depart);
    path.arcTo(grand, depart, balayage);
    path.arcTo(petit, depart + balayage, -balayage);
    path.closeSubpath();
    painter.fillPath(path, couleur);
}

void DiscImageView::DessineAnneau(QPainter& painter) const {
    const QPointF c = Centre();
    painter.setPen(QPen(QColor(255, 255, 255, 160), 1));
    painter.drawEllipse(c, RayonExterieur(), RayonExterieur());
    painter.drawEllipse(c, RayonInterieur(), RayonInterieur());
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const TSegmentVue& s = segments_[i];
        QColor couleur = CouleurLettre(s.Lettre);
        // Partly transparent colours let the scanned trace show through, and the selected segment
        // is the more opaque.
        couleur.setAlpha(static_cast<int>(i) == selected_ ? 230 : 150);
        // Past midnight a day is added: 1320 to 30 lasts 150 minutes. Equal limits draw nothing,
        // just as Contient finds nothing in them.
        if (s.Fin != s.Debut) DessineSegment(painter, s.Debut, s.Fin > s.Debut ? s.Fin - s.Debut : s.Fin + kMinutesJour - s.Debut, couleur);
    }
    if (geste_ == Geste::Trace) {
        // Drawn backwards, the preview starts at the pointer; that minute may be negative, which
        // the angle calculation takes as it is.
        const double debut = course_ < 0 ? minuteAppui_ + course_ : minuteAppui_;
        DessineSegment(painter, debut, std::abs(course_), QColor(255, 255, 0, 200));
    } else if (geste_ == Geste::Limite) {
        painter.setPen(QPen(Qt::yellow, 3));
        // The mark crosses the ring from 1.25 to 0.75 of the middle radius: with a radius of 146
        // from 182.5 to 109.5, just past the edges at 180 and 112.
        painter.drawLine(PointMinute(minuteCourante_) + (PointMinute(minuteCourante_) - c) * 0.25,
                         PointMinute(minuteCourante_) - (PointMinute(minuteCourante_) - c) * 0.25);
    }
}

void DiscImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(64, 64, 64));
    // Images aren't clipped to their zones, so a zoomed front can run under the back image. The
    // ring comes last to stay on top, and is drawn even without images.
    if (!front_.isNull()) painter.drawImage(Disque(), front_);
    if (!back_.isNull()) painter.drawImage(PlaceImage(back_, ZoneBack(), backZoom_), back_);
    DessineAnneau(painter);
}

}  // namespace karvelon
