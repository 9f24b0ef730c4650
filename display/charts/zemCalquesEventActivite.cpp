/*
 * Draws activities as bars over a time window and records the mouse zones that go with them.
 * RefreshCalque loads the list from the query and asks for a repaint; painting then turns each
 * list index into a clipped bar through BarreDe, from which the fill, marks, labels and icons are
 * placed. The zones are rebuilt by PaintActivites, so they match the last painting only. The full
 * layer adds reference lines per type, while the one-day cell skips the detailed bars and paints
 * plain blocks with a month outline. Neighbours in the list matter, since a bar may end where the
 * next activity starts.
 */
#include "display/charts/zemCalquesEventActivite.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QPainter>

#include "display/charts/zemConteneurs.h"
#include "display/controls/zemQtSupport.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace karvelon {

namespace {

constexpr double kFinBlocMax = 1000.0 / 24;  // a rest block of 1000 h or more gets no label
// Rest blocks shorter than 15 minutes get no label.
constexpr double kBlocMin = 15.0 / 1440;
const QColor kGris(128, 128, 128);
const QColor kBoutonFace(240, 240, 240);

// The type is passed apart from the activity because DessineBarre asks for the colour of both the
// current and the original type.
bool IsReposLime(const TEventActivite& a, TActiviteType type) {
    return type == atRepos && a.EtatCarte == 2 && a.ActiviteConnue;
}

QColor CouleurType(const TEventActivite& a, TActiviteType type) {
    return IsReposLime(a, type) ? QColor(0, 255, 0) : ToQColor(ActiviteTypeToColor(type));
}

QColor CouleurCondition(std::uint8_t condition, const QColor& barre) {
    switch (condition) {
        case 1: return QColor(128, 0, 128);
        case 2: return QColor(0, 128, 0);
        case 3: return QColor(128, 0, 0);
        case 4: return barre;
        // An invalid colour means no line; TraitSousBarre tests for it.
        default: return QColor();
    }
}

}  // namespace

// ---- data ----

void TzemCalqueEventActiviteAncetre::RefreshCalque() {
    // Loading comes first so that the repaint works on the new list.
    ChargeActivites();
    Invalidate();
}

// Both lists are emptied before the test, so a layer without query or window shows nothing and
// keeps no zone of activities that are gone.
void TzemCalqueEventActiviteAncetre::ChargeActivites() {
    activites_.Clear();
    zones_.Clear();
    if (GetzemEventQuery() == nullptr || !HasFenetre()) return;
    GetzemEventQuery()->SelectEvents(TEventClass::Of<TEventActivite>(), activites_, Debut(), Fin(), nullptr);
}

void TzemCalqueEventActiviteAncetre::SetNoHeightChange(bool value) {
    noHeightChange_ = value;
    // A full reload happens even when the value has not changed.
    RefreshCalque();
}

TzemSelectionActiviteEvent* TzemCalqueEventActiviteAncetre::zemSelectionActivite() const {
    return GetzemEventQuery() != nullptr ? GetzemEventQuery()->GetSelectionActivite() : nullptr;
}

// Out-of-range indexes give nullptr, which lets callers ask for index - 1 and index + 1 without
// testing the ends of the list. An event of another class gives nullptr too.
TEventActivite* TzemCalqueEventActiviteAncetre::Activite(int index) const {
    if (index < 0 || index >= activites_.GetCount()) return nullptr;
    return dynamic_cast<TEventActivite*>(activites_.GetItem(index));
}

// ActiviteTypeToHauteur gives a share of the chart height, scaled here to pixels.
int TzemCalqueEventActiviteAncetre::HauteurBarre(TActiviteType type, TDateTime duree) const {
    return ArrondiPixel(RHeight() * ActiviteTypeToHauteur(type, noHeightChange_, duree));
}

// Finds the span of a bar, then clips it to the window. In ceamaDuree mode the bar stops at the
// activity's own end; otherwise it runs to the start of the next one, so no gap shows between
// them. S and E keep their unclipped dates, which LibelleRepos relies on.
std::optional<TBarreActivite> TzemCalqueEventActiviteAncetre::BarreDe(int index, bool etendre) const {
    const TEventActivite* a = Activite(index);
    if (a == nullptr) return std::nullopt;
    TBarreActivite b;
    b.S = a->GetstartDateLocal();
    if (ModeAffichage == ceamaDuree) {
        b.E = a->GetendDateLocal();
    } else if (const TEventActivite* next = Activite(index + 1)) {
        b.E = next->GetstartDateLocal();
    } else {
        // The last activity has no successor and runs to the window's end. The extra 0.01 day puts
        // its end past the right edge, by 10 pixels when a day takes 1000, so that it counts as
        // cut and gets no end marks. The hit test does without it.
        b.E = Fin() + (etendre ? 0.01 : 0);
    }
    // Strict on both sides: a bar that only touches an edge of the window is left out.
    if (!(Debut() < b.E && Fin() > b.S)) return std::nullopt;
    b.x1 = DateToX(b.S);
    b.x2 = DateToX(b.E);
    // The cut flags must be read before x1 and x2 are clamped. With a width of 150, a bar from -30
    // to 200 becomes 0 to 150 with both flags set.
    b.coupeGauche = b.x1 < 0;
    if (b.coupeGauche) b.x1 = 0;
    b.coupeDroite = b.x2 > RWidth();
    if (b.coupeDroite) b.x2 = RWidth();
    b.h = HauteurBarre(a->GetTypeActivite(), a->duration);
    return b;
}

std::optional<TBarreActivite> TzemCalqueEventActiviteAncetre::Barre(int index) const { return BarreDe(index, true); }

// Searches by date and height instead of using the recorded zones, so it works before any
// painting. It finds nothing during a drag or below the base line.
TEventActivite* TzemCalqueEventActiviteAncetre::ActiviteAt(int x, int h) const {
    if (ModeGlisser != 0 || h < 0 || !HasFenetre()) return nullptr;
    const TDateTime date = XToDate(x);
    for (int i = 0; i < activites_.GetCount(); ++i) {
        TEventActivite* a = Activite(i);
        const std::optional<TBarreActivite> b = BarreDe(i, false);
        if (a == nullptr || !b) continue;
        const double hauteur = RHeight() * ActiviteTypeToHauteur(a->GetTypeActivite(), noHeightChange_, b->E - b->S);
        // The borders are excluded, so the exact instant between two bars belongs to neither.
        if (h <= hauteur && b->S < date && b->E > date) return a;
    }
    return nullptr;
}

TEventActivite* TzemCalqueEventActiviteAncetre::ActiviteSousCurseur() const {
    const QPoint pos = CursorPos();
    return ActiviteAt(GraphX(pos.x()), GraphY(pos.y()));
}

// ---- painting ----

void TzemCalqueEventActiviteAncetre::Paint(QPainter& painter) {
    TzemCalqueEvent::Paint(painter);
    if (!HasFenetre()) return;
    // Only the base line is common to the derived layers; each one then paints its activities in
    // its own way.
    LigneHorizontale(painter, kGris, 0, Qt::SolidLine);
}

// Two passes: all bars first, then the selection frames, so that a neighbour's bar can't cover a
// frame.
void TzemCalqueEventActiviteAncetre::PaintActivites(QPainter& painter) {
    zones_.Clear();
    if (!HasFenetre()) return;
    try {
        for (int i = 0; i < activites_.GetCount(); ++i) DessineActivite(painter, i);
        const TzemSelectionActiviteEvent* selection = zemSelectionActivite();
        if (selection != nullptr && selection->GetCount() > 0) {
            // Handles act on one activity, so they appear only for a single selection in a layer
            // that can be edited.
            const bool poignees = selection->GetCount() == 1 && !GetReadOnly();
            for (int i = 0; i < activites_.GetCount(); ++i) {
                if (selection->IsSelected(Activite(i))) DessineSelection(painter, i, poignees);
            }
        }
    } catch (const std::exception&) {
        // the layer shows what was drawn
    }
    // Runs once the bars and handles have all been added, and also after an exception stopped the
    // drawing.
    zones_.PrioritePoignees();
}

void TzemCalqueEventActiviteAncetre::DessineBarre(QPainter& painter, const TEventActivite& a,
                                                  const TBarreActivite& b) {
    const QColor c = CouleurType(a, a.GetTypeActivite());
    // QRect includes its bottom right point, hence the - 1: a bar ending at x2 and the next one
    // starting there share no column.
    const QRect rect(QPoint(EcranX(b.x1), EcranY(b.h)), QPoint(EcranX(b.x2) - 1, EcranY(0) - 1));
    if (b.h > 0 && b.x2 > b.x1) {
        painter.setPen(QPen(c, 1));
        painter.setBrush(QBrush(c, a.IsIncertaine() ? Qt::DiagCrossPattern : Qt::SolidPattern));
        // With a 1-pixel pen drawRect covers one more column and row than the rectangle, so it is
        // shrunk to stay inside the bar.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // Kind 0 stands for the bar itself; the handles use 1 to 3 with the same ID.
    zones_.Add(QRect(QPoint(EcranX(b.x1), EcranY(b.h)), QPoint(EcranX(b.x2) - 1, EcranY(0) - 1)), a.ID, 0);
    // A stripe 2 pixels high near the base shows the original type. Colours are compared, not
    // types, so types sharing a colour give no stripe.
    const QColor c2 = CouleurType(a, a.TypeActiviteOrigine);
    if (c2 != c && b.x2 > b.x1) painter.fillRect(QRect(EcranX(b.x1), EcranY(4), b.x2 - b.x1, 2), c2);
}

// Two neighbours of the same type would look like one long bar. White notches 5 pixels long at
// half height, on both sides of their border, tell them apart; a bar 40 high gets them at 20 and
// 21.
void TzemCalqueEventActiviteAncetre::DessineEncoches(QPainter& painter, int index, const TBarreActivite& b) const {
    const TEventActivite* a = Activite(index);
    const int h = ArrondiPixel(b.h / 2.0);
    const TEventActivite* prev = Activite(index - 1);
    const TEventActivite* next = Activite(index + 1);
    for (int dh : {0, 1}) {
        if (prev != nullptr && prev->GetTypeActivite() == a->GetTypeActivite())
            SegmentHorizontal(painter, Qt::white, h + dh, b.x1, b.x1 + 5);
        if (next != nullptr && next->GetTypeActivite() == a->GetTypeActivite())
            SegmentHorizontal(painter, Qt::white, h + dh, b.x2 - 5, b.x2);
    }
}

// Draws a line two pixels thick under the base line. Crew driving comes first, so its blue hides
// any specific condition on the same activity.
void TzemCalqueEventActiviteAncetre::TraitSousBarre(QPainter& painter, const TEventActivite& a,
                                                    const TBarreActivite& b) const {
    QColor couleur = a.GetTypeActivite() == atConduite && a.Equipage
                         ? QColor(0, 0, 255)
                         : CouleurCondition(a.GetTypeHorsChamps(), CouleurType(a, a.GetTypeActivite()));
    if (!couleur.isValid()) return;
    SegmentHorizontal(painter, couleur, -2, b.x1, b.x2);
    SegmentHorizontal(painter, couleur, -3, b.x1, b.x2);
}

// The size follows the height h, up to 8 points: h = 10 gives 8, while h = 4 is too small and
// writes nothing. The text sits just above h, against the right end, and is left out unless it
// fits between x1 and x2 with more than 4 pixels to spare. The font and pen stay set on the
// painter, so later text must choose its own.
void TzemCalqueEventActiviteAncetre::TexteDuree(QPainter& painter, int h, int x1, int x2,
                                                const std::string& text) const {
    const int taille = std::min(8, ArrondiPixel(h * 1.1));
    if (taille <= 5) return;
    QFont font = painter.font();
    font.setPointSize(taille);
    const QFontMetrics metrics(font);
    const QString texte = ToQString(text);
    const int largeur = metrics.horizontalAdvance(texte);
    if (largeur + 4 >= x2 - x1) return;
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int top = EcranY(h) - metrics.height() + 1;
    painter.drawText(QRect(EcranX(x2) - largeur - 3, top, largeur, metrics.height()), Qt::AlignLeft, texte);
}

bool TzemCalqueEventActiviteAncetre::IsDonneesBrutes() const {
    const TzemEventBase* base = GetzemEventQuery() ? GetzemEventQuery()->GetzemEventBase() : nullptr;
    // Without a query or an event base the data counts as not raw.
    return base != nullptr && base->DonneesBrutes;
}

// A rest block can span several activities, and only the one that ends it carries the label. Raw
// data has its own block length and end flag, and the two must come from the same source. A block
// of exactly 15 minutes is labelled, one of exactly 1000 hours is not.
std::optional<std::string> TzemCalqueEventActiviteAncetre::TexteRepos(const TEventActivite& a,
                                                                      const TBarreActivite& b) const {
    const bool brut = IsDonneesBrutes();
    const TDateTime bloc = brut ? a.GetDureeBlocBrut() : a.GetDureeBloc();
    const bool fin = brut ? a.IsFinReposBrut() : a.IsFinRepos();
    if (a.GetTypeActivite() != atRepos || !fin || b.coupeDroite || noHeightChange_ || bloc < kBlocMin ||
        bloc >= kFinBlocMax)
        return std::nullopt;
    return DureeToStr(1, "h", bloc);
}

void TzemCalqueEventActiviteAncetre::LibelleRepos(QPainter& painter, const TEventActivite& a,
                                                  const TBarreActivite& b) const {
    const std::optional<std::string> texte = TexteRepos(a, b);
    if (!texte) return;
    const TDateTime bloc = IsDonneesBrutes() ? a.GetDureeBlocBrut() : a.GetDureeBloc();
    // The text may spread over the whole block, not just its last bar: for an 11-hour block ending
    // with a 1-hour activity, the room is 11 hours wide, less what lies left of the window.
    const int x1 = std::max(0, DateToX(b.E - bloc));
    TexteDuree(painter, ArrondiPixel(RHeight() * ActiviteTypeToHauteur(atRepos, false, bloc)), x1, b.x2, *texte);
}

// Icons are placed leftwards from x, the end of the rest. Type 2 shows the icon common to the
// non-zero types plus its own on the left.
void TzemCalqueEventActiviteAncetre::IconesRepos(QPainter& painter, const TEventActivite& a, int x) const {
    const int rh = RHeight();
    if (a.GetReposType() != 0) {
        DessineBitmap(painter, x - 13, rh - 2, "BMP_REPOSJ", {0, 3}, true, true);
        if (a.GetReposEquipage()) DessineBitmap(painter, x - 12, rh - 5, "BMP_REPOSDOUBLE", {0, 0}, true, true);
    }
    if (a.GetReposType() == 2) DessineBitmap(painter, x - 21, rh - 2, "BMP_REPOSH", {3, 0}, true, true);
    if (GetzemEventQuery() != nullptr && GetzemEventQuery()->GetOptions().Contains(eqoAvecSaisieLieuReposHebdo)) {
        if (a.GetReposLieu() == 1) DessineBitmap(painter, x - 21, rh - 10, "BMP_DOMICILE", {1, 1}, true, true);
        if (a.GetReposLieu() == 2) DessineBitmap(painter, x - 21, rh - 10, "BMP_DEPLACEMENT", {1, 1}, true, true);
    }
    if (a.GetReposModifManuelle()) {
        // Moves the manual-change icon next to those present: it lands at x - 20 without a rest
        // type, x - 30 for type 1 and x - 38 for type 2.
        const int dx = a.GetReposType() == 1 ? 8 : a.GetReposType() == 2 ? 0 : 18;
        DessineBitmap(painter, x - 38 + dx, rh - 2, "BMP_REPOSMODIFMANUELLE", {2, 0}, true, true);
    }
}

void TzemCalqueEventActiviteAncetre::LigneCoupure(QPainter& painter, int x, int h) const {
    painter.setPen(QPen(kBoutonFace, 1, Qt::DotLine));
    painter.drawLine(EcranX(x), EcranY(-1), EcranX(x), EcranY(h));
}

std::string TzemCalqueEventActiviteAncetre::TexteContexte(const TEventActivite& a) {
    if (a.GetContext() == nullptr) return {};
    for (const TID1BClass identity : {TID1BClass::Of<TID1BVehicule>(), TID1BClass::Of<TID1BConducteur>()}) {
        const TSubContext* sub = a.GetContext()->FindSubContext(identity, {});
        // A vehicle sub-context without identity is passed over and the driver is tried.
        if (sub != nullptr && sub->GetIdentity() != nullptr) return sub->GetIdentity()->GetLibelle();
    }
    return {};
}

int TzemCalqueEventActiviteAncetre::TailleContexte() const {
    // A margin of 20 pixels gives 12 points. Setting TailleTexteContexte to 0 keeps the icon and
    // drops its text.
    return TailleTexteContexte != -1 ? TailleTexteContexte : ArrondiPixel(0.6 * GetMargeHaut());
}

void TzemCalqueEventActiviteAncetre::IconeContexte(QPainter& painter, int x, const std::string& text,
                                                   bool insertion) const {
    const int at = EcranX(x);
    if (insertion) DessineBitmap(painter, at - 3, 0, "BMP_INSERTION", {}, false, false);
    else DessineBitmap(painter, at + 1, 0, "BMP_STARTCONTEXT", {}, false, false);
    const int taille = TailleContexte();
    // Returning before save() keeps the save and restore calls paired.
    if (text.empty() || taille <= 0) return;
    painter.save();
    QFont font = painter.font();
    font.setPointSize(taille);
    const QFontMetrics metrics(font);
    const QString texte = ToQString(text);
    const QRect zone(at + (insertion ? 4 : 8), 0, metrics.horizontalAdvance(texte), metrics.height());
    painter.setFont(font);
    painter.fillRect(zone, kBoutonFace);
    painter.setPen(Qt::black);
    painter.drawText(zone, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texte);
    painter.restore();
}

// Marks belong to the real ends of an activity, so an end cut by the window gets none.
void TzemCalqueEventActiviteAncetre::Marques(QPainter& painter, const TEventActivite& a,
                                             const TBarreActivite& b) const {
    if (!b.coupeGauche && (a.MarqueDebut == 1 || a.MarqueDebut == 2))
        IconeContexte(painter, b.x1, TexteContexte(a), a.MarqueDebut == 1);
    if (b.coupeDroite) return;
    if (a.CarteEncoreInseree) {
        const int x = EcranX(b.x2);
        painter.setPen(QPen(Qt::blue, 1));
        painter.setBrush(Qt::blue);
        painter.drawPolyline(QPolygon({QPoint(x - 3, 3), QPoint(x + 3, 3), QPoint(x, 0), QPoint(x, 6), QPoint(x + 3, 3)}));
        // The arrow of a card still inserted replaces the end mark, so MarqueFin is not looked at.
        return;
    }
    if (a.MarqueFin == 1) DessineBitmap(painter, EcranX(b.x2) - 3, 0, "BMP_EXTRACTION", {}, false, false);
    if (a.MarqueFin == 2) DessineBitmap(painter, EcranX(b.x2) - 8, 0, "BMP_ENDCONTEXT", {}, false, false);
}

// The bar goes first because the notches and the cut lines are drawn over it. The rest icons need
// the visible end of the bar, hence the test on coupeDroite.
void TzemCalqueEventActiviteAncetre::DessineActivite(QPainter& painter, int index) {
    const TEventActivite* a = Activite(index);
    const std::optional<TBarreActivite> b = Barre(index);
    if (a == nullptr || !b) return;
    DessineBarre(painter, *a, *b);
    DessineEncoches(painter, index, *b);
    TraitSousBarre(painter, *a, *b);
    if (a->GetTypeActivite() == atRepos) {
        LibelleRepos(painter, *a, *b);
        if (!b->coupeDroite) IconesRepos(painter, *a, b->x2);
    }
    if (b->coupeGauche) LigneCoupure(painter, 0, b->h);
    if (b->coupeDroite) LigneCoupure(painter, RWidth(), b->h);
    Marques(painter, *a, *b);
}

// Two nested rectangles make a frame 2 pixels thick, and each handle is both painted and recorded
// as a zone.
void TzemCalqueEventActiviteAncetre::DessineSelection(QPainter& painter, int index, bool poignees) {
    const TEventActivite* a = Activite(index);
    const std::optional<TBarreActivite> b = Barre(index);
    if (a == nullptr || !b) return;
    const int gauche = EcranX(b->x1), droite = EcranX(b->x2), haut = EcranY(b->h), bas = EcranY(1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRect(QPoint(gauche, haut), QPoint(droite - 1, bas)));
    painter.drawRect(QRect(QPoint(gauche + 1, haut + 1), QPoint(droite - 2, bas - 1)));
    if (!poignees) return;
    const int milieu = (haut + bas) / 2;
    auto poignee = [&](int x, int y, std::uint8_t kind) {
        const QRect carre(x - 2, y - 2, 5, 5);
        painter.fillRect(carre, Qt::black);
        zones_.Add(carre, a->ID, kind);
    };
    // A cut end lies outside the window, so it has no handle; the top handle is there in both
    // cases.
    if (!b->coupeGauche) poignee(gauche, milieu, 1);
    if (!b->coupeDroite) poignee(droite, milieu, 2);
    poignee((gauche + droite) / 2, haut, 3);
}

// ---- full layer ----

void TzemCalqueEventActivite::LigneType(QPainter& painter, TActiviteType type) const {
    // Duration 0 is passed because the line stands for a type, not for an activity.
    LigneHorizontale(painter, ToQColor(ActiviteTypeToColor(type)), HauteurBarre(type, 0), Qt::DotLine);
}

void TzemCalqueEventActivite::Paint(QPainter& painter) {
    TzemCalqueEventActiviteAncetre::Paint(painter);
    if (!HasFenetre()) return;
    // Colours are combined with what is already painted by a bitwise OR. The mode stays on for the
    // lines and bars that follow, and black then leaves the pixels as they are.
    if (ModeLectureSeule) painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    // The reference lines come before the bars, which are painted over them.
    if (VisibleLine_Conduite) LigneType(painter, atConduite);
    if (VisibleLine_Travail) LigneType(painter, atTravail);
    if (VisibleLine_Dispo) LigneType(painter, atDispo);
    if (VisibleLine_Repos) LigneType(painter, atRepos);
    PaintActivites(painter);
}

// ---- one-day cell ----

TzemCalqueEventActiviteUnJour::TLimites TzemCalqueEventActiviteUnJour::LimitesMois(TDateTime debut) {
    // In a grid with one week per row, the cells above and below are 7 days away. A smaller day
    // number than the week before means the month changed: 5 March follows 26 or 27 February, so
    // the top edge is drawn. For 28 March the cell below is 4 April, so the bottom edge is drawn;
    // the 15th gets neither.
    auto jour = [](TDateTime d) {
        int y = 0, m = 0, j = 0;
        DecodeDate(d, y, m, j);
        return j;
    };
    TLimites l;
    l.gauche = jour(debut) == 1;
    l.droite = jour(debut + 1) == 1;
    l.haut = jour(debut) < jour(debut - 7);
    l.bas = jour(debut + 7) < jour(debut);
    return l;
}

// Certain activities other than rest are red and uncertain driving is grey; the others are
// skipped. Blocks take the full height and each activity's own end, whatever ModeAffichage says,
// and are not clipped as in BarreDe.
void TzemCalqueEventActiviteUnJour::DessineJour(QPainter& painter) const {
    for (int i = 0; i < Activites().GetCount(); ++i) {
        const TEventActivite* a = Activite(i);
        if (a == nullptr) continue;
        const bool certain = !a->IsIncertaine();
        if (!((a->GetTypeActivite() != atRepos && certain) || (a->GetTypeActivite() == atConduite && !certain)))
            continue;
        const QColor c = certain ? QColor(255, 0, 0) : kGris;
        const int x1 = DateToX(a->GetstartDateLocal()), x2 = DateToX(a->GetendDateLocal());
        painter.fillRect(QRect(QPoint(EcranX(x1), EcranY(RHeight())), QPoint(EcranX(x2) - 1, EcranY(0) - 1)), c);
    }
}

// PaintActivites is not called here, so this layer records no mouse zones.
void TzemCalqueEventActiviteUnJour::Paint(QPainter& painter) {
    TzemCalqueEventActiviteAncetre::Paint(painter);
    if (!HasFenetre()) return;
    LigneHorizontale(painter, QColor(255, 0, 0), RHeight(), Qt::DotLine);
    DessineJour(painter);
    const TLimites l = LimitesMois(Debut());
    // The outline follows the edges of the control, not of the chart, and is painted last so that
    // no block covers it.
    const int w = Width(), h = Height();
    if (l.gauche) painter.fillRect(0, 0, 2, h, Qt::black);
    if (l.droite) painter.fillRect(w - 2, 0, 2, h, Qt::black);
    if (l.haut) painter.fillRect(0, 0, w, 2, Qt::black);
    if (l.bas) painter.fillRect(0, h - 2, w, 2, Qt::black);
}

}  // namespace karvelon
