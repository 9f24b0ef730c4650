/*
 * Implements what chart layers share: the link to their container, the conversion between dates
 * and pixels, basic drawing, clickable zones and the tie to an event query. A layer holds no
 * geometry of its own; size, margins and time window are read from the container on each call,
 * with fallback values when there is none. Chart coordinates start at the left margin and rise
 * from the bottom one, and EcranX and EcranY turn them into control coordinates for painting.
 * Setters store their value, then tell the container to repaint or to update its hint or cursor. A
 * query calls back through the view interface, which leads to RefreshCalque.
 */
#include "display/charts/zemCalques.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QBitmap>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include "display/charts/zemConteneurs.h"

// The resources of a static library register only when asked to (outside any namespace).
static void InitChartResources() { Q_INIT_RESOURCE(charts); }

namespace karvelon {

QImage ChartImage(const char* name) {
    // A static local is initialised once, so the resources are registered on the first call,
    // before any image path is opened.
    static const bool registered = (InitChartResources(), true);
    (void)registered;
    return QImage(QStringLiteral(":/charts/") + QString::fromLatin1(name) + QStringLiteral(".xpm"));
}

EZEMCalqueCreate::EZEMCalqueCreate()
    : EZEMException("Impossible de créer un TCalque en dehors d'un TzemConteneur !!!") {}

// Normalising gives a rectangle drawn backwards a positive width and height, which the comparisons
// in ZoneAt rely on.
TZoneMouse::TZoneMouse(QRect zone, std::int32_t idActivite, std::uint8_t poignee)
    : Zone(zone.normalized()), IdActivite(idActivite), Poignee(poignee) {}

void TZoneMouseList::Add(const QRect& zone, std::int32_t idActivite, std::uint8_t poignee) {
    // Zones are allocated one by one, so a pointer from ZoneAt survives later additions and
    // reordering, until Clear.
    zones_.push_back(std::make_unique<TZoneMouse>(zone, idActivite, poignee));
}

const TZoneMouse* TZoneMouseList::ZoneAt(int x, int y) const {
    for (const auto& zone : zones_) {
        const QRect& r = zone->Zone;
        // QRect's right() is inclusive: x < left + width.
        if (r.left() <= x && x < r.left() + r.width() && r.top() <= y && y < r.top() + r.height())
            return zone.get();
    }
    return nullptr;
}

// Taking an element out at i and putting it in front leaves those after i in place, so the loop
// skips none. With bars A and D and handles B and C, the list A B C D becomes B A C D, then C B A
// D. ZoneAt returns the first hit, so a handle then wins over the bar beneath it.
void TZoneMouseList::PrioritePoignees() {
    for (size_t i = 0; i < zones_.size(); ++i) {
        if (zones_[i]->Poignee == 0) continue;
        auto zone = std::move(zones_[i]);
        zones_.erase(zones_.begin() + static_cast<std::ptrdiff_t>(i));
        zones_.insert(zones_.begin(), std::move(zone));
    }
}

void SelectEvenementsBase(const TzemEventQuery& query, TEventClass eventClass, TEventList& dest,
                          TDateTime debutLocal, TDateTime finLocal, const TZemEventFilterRef& filter) {
    const TzemEventBase* base = query.GetzemEventBase();
    const TEventList* list = base != nullptr ? base->GetEventList() : nullptr;
    // Without a base or a list, dest is left as it was.
    if (list == nullptr) return;
    // Callers work in local time, while the list is searched in GMT, hence the conversion of both
    // bounds.
    list->CopyPeriodEvents(eventClass, dest, DateLocalToGMT(debutLocal), DateLocalToGMT(finLocal), filter);
}

int ArrondiPixel(double value) {
    // The bound lies below the largest 32-bit int, 2147483647, so the cast cannot overflow. NaN
    // and infinities also give 0.
    if (!std::isfinite(value) || std::fabs(value) > 2.0e9) return 0;
    return static_cast<int>(DelphiRound(value));
}

// With a one-day amplitude over 800 pixels, a date 0.25 day after debut gives x = 200; a date
// before debut gives a negative x. The cap at 1000 days keeps a very distant date far to the right
// (800000 here), where ArrondiPixel might otherwise refuse the value and return 0, the left edge.
// A zero amplitude also gives 0 instead of a division by zero.
int DateToXFenetre(TDateTime date, TDateTime debut, double amplitude, int rwidth) {
    if (date - debut > 1000) date = debut + 1000;
    if (amplitude == 0) return 0;
    return ArrondiPixel((date - debut) / amplitude * rwidth);
}

// ---- TzemCalque ----

TzemCalque::~TzemCalque() {
    // The container does not own its layers, so a layer must unlink itself before it goes or the
    // container would keep a dangling pointer.
    if (conteneur_ != nullptr) conteneur_->Delie(*this);
}

void TzemCalque::SetParent(QWidget* parent) {
    auto* conteneur = dynamic_cast<TzemConteneur*>(parent);
    // Checked before anything is unlinked, so when this throws the present link is untouched. The
    // link itself is changed through the container's Delie and Lie.
    if (parent != nullptr && conteneur == nullptr) throw EZEMCalqueCreate();
    if (conteneur == conteneur_) return;
    if (conteneur_ != nullptr) conteneur_->Delie(*this);
    if (conteneur != nullptr) conteneur->Lie(*this);
}

void TzemCalque::SetReadOnly(bool value) {
    readOnly_ = value;
    Invalidate();
}

void TzemCalque::SetVisible(bool value) {
    if (value == visible_) return;
    visible_ = value;
    Invalidate();
}

int TzemCalque::Width() const { return conteneur_ != nullptr ? conteneur_->width() : 0; }
int TzemCalque::Height() const { return conteneur_ != nullptr ? conteneur_->height() : 0; }

// Repaints the container as a whole, since layers are painted over one another. Qt's update() only
// schedules the paint, so several calls in a row may end in one.
void TzemCalque::Invalidate() const {
    if (conteneur_ != nullptr) conteneur_->update();
}

void TzemCalque::Paint(QPainter& painter) { (void)painter; }

QPoint TzemCalque::CursorPos() const {
    return conteneur_ != nullptr ? conteneur_->LastMousePos() : QPoint();
}

// The text is kept even without a container; AppliqueBulle lets the container take up the change.
void TzemCalque::SetHint(const std::string& value) {
    hint_ = value;
    if (conteneur_ != nullptr) conteneur_->AppliqueBulle();
}

void TzemCalque::SetShowHint(bool value) {
    showHint_ = value;
    if (conteneur_ != nullptr) conteneur_->AppliqueBulle();
}

void TzemCalque::SetCurseur(Qt::CursorShape value) {
    curseur_ = value;
    if (conteneur_ != nullptr) conteneur_->AppliqueCurseur(value);
}

// ---- TzemCalqueCustom ----

int TzemCalqueCustom::GetMargeHaut() const { return zemConteneur() ? zemConteneur()->Marge().Haut : 10; }
int TzemCalqueCustom::GetMargeBas() const { return zemConteneur() ? zemConteneur()->Marge().Bas : 5; }
int TzemCalqueCustom::GetMargeGauche() const { return zemConteneur() ? zemConteneur()->Marge().Gauche : 20; }
int TzemCalqueCustom::GetMargeDroite() const { return zemConteneur() ? zemConteneur()->Marge().Droite : 20; }
void TzemCalqueCustom::SetMargeHaut(int v) { if (zemConteneur()) zemConteneur()->SetMarge(&TMarge::Haut, v); }
void TzemCalqueCustom::SetMargeBas(int v) { if (zemConteneur()) zemConteneur()->SetMarge(&TMarge::Bas, v); }
void TzemCalqueCustom::SetMargeGauche(int v) { if (zemConteneur()) zemConteneur()->SetMarge(&TMarge::Gauche, v); }
void TzemCalqueCustom::SetMargeDroite(int v) { if (zemConteneur()) zemConteneur()->SetMarge(&TMarge::Droite, v); }

// The test to make before GetzemPlage() is dereferenced; Debut and Amplitude fall back to 0
// through it.
bool TzemCalqueCustom::HasFenetre() const {
    return zemConteneur() != nullptr && zemConteneur()->GetzemPlage() != nullptr;
}

TDateTime TzemCalqueCustom::Debut() const {
    if (!HasFenetre()) return 0;
    return zemConteneur()->GetzemPlage()->GetDebut() + zemConteneur()->GetDecalage();
}

double TzemCalqueCustom::Amplitude() const { return HasFenetre() ? zemConteneur()->GetAmplitude() : 0; }

// Reverse of DateToX, without its rounding. x is a chart coordinate, so a control x must pass
// through GraphX first. With one day over 800 pixels, x = 200 is Debut() plus 0.25, six hours
// later. x is not limited to the window, and a zero width gives Debut() instead of a division by
// zero.
TDateTime TzemCalqueCustom::XToDate(int x) const {
    return RWidth() == 0 ? Debut() : Debut() + Amplitude() * x / RWidth();
}

// A length and not a date: Debut() is left out, so w pixels mean the same duration anywhere on the
// axis.
double TzemCalqueCustom::XToDuree(int w) const { return RWidth() == 0 ? 0 : Amplitude() * w / RWidth(); }

void TzemCalqueCustom::LigneHorizontale(QPainter& painter, const QColor& colour, int h,
                                        Qt::PenStyle style) const {
    // The pen stays set on the painter afterwards, so code that draws next must choose its own.
    painter.setPen(QPen(colour, 1, style));
    painter.drawLine(EcranX(0), EcranY(h), EcranX(RWidth()), EcranY(h));
}

void TzemCalqueCustom::SegmentHorizontal(QPainter& painter, const QColor& colour, int h, int x1,
                                         int x2) const {
    painter.setPen(QPen(colour, 1, Qt::SolidLine));
    painter.drawLine(EcranX(x1), EcranY(h), EcranX(x2), EcranY(h));
}

void TzemCalqueCustom::DessineBitmap(QPainter& painter, int x, int h, const char* name, QPoint key,
                                     bool inChart, bool keyFromPixel) const {
    const QImage image = ChartImage(name);
    if (image.isNull()) return;
    // White is also the fallback when the key pixel lies outside the image.
    const QColor transparent = keyFromPixel && image.valid(key) ? image.pixelColor(key) : QColor(Qt::white);
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    // The point is the top left corner of the image in both cases, so in chart coordinates h is
    // its upper edge and the image hangs down from there.
    const QPoint at = inChart ? QPoint(EcranX(x), EcranY(h)) : QPoint(x, h);
    painter.drawPixmap(at, pixmap);
}

// ---- TzemCalqueEvent ----

TzemCalqueEvent::~TzemCalqueEvent() {
    // Leaves the query so that it does not call back a destroyed view.
    if (query_ != nullptr) query_->UnregisterView(this);
}

void TzemCalqueEvent::SetzemEventQuery(TzemEventQuery* value) {
    // Setting the same query again neither registers the view twice nor refreshes it.
    if (value == query_) return;
    // The old query is left before query_ is overwritten, because its pointer is needed for that.
    // The refresh comes last, when the layer already reads from the new query, or from none.
    if (query_ != nullptr) query_->UnregisterView(this);
    query_ = value;
    if (query_ != nullptr) query_->RegisterView(this);
    RefreshCalque();
}

// Reflects the container's visibility; the layer's own visible flag plays no part.
bool TzemCalqueEvent::IsViewShowing() const {
    return zemConteneur() != nullptr && zemConteneur()->IsVisible();
}

void TzemCalqueEvent::QueryDestroying(TzemEventQuery& query) {
    if (&query != query_) return;
    // The pointer is cleared before the refresh, so that RefreshCalque finds no query instead of
    // reading from one being destroyed. Notice from any query other than the current one is
    // ignored.
    query_ = nullptr;
    RefreshCalque();
}

void TzemCalqueEvent::MouseMovePosition(TShiftState shift, int x, int y) {
    // The handler receives x and y in control coordinates; the margin is taken off only for the
    // date. With a left margin of 20, x = 120 is dated at chart position 100.
    if (OnMouseMovePosition) OnMouseMovePosition(*this, shift, x, y, XToDate(GraphX(x)));
}

}  // namespace karvelon
