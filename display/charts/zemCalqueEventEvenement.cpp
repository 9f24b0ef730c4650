/*
 * Collects the chart window's events, faults, place records and workshop adjustments, turns them
 * into small buttons, then paints these and answers the mouse over them. ChargeBoutons is the hub:
 * RefreshCalque runs it, and Paint runs it again when there is a window. It refills three event
 * lists, rebuilds four button lists from them and has PlaceBoutons set the Zones. Drawing an icon
 * then widens its button's Zone, so BoutonAt, used by the mouse code and by the magnifier, depends
 * on the last paint. Hint texts are built from the events a button holds, through the localizer of
 * the container's plage.
 */
#include "display/charts/zemCalqueEventEvenement.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QBitmap>

#include "display/core/zemChartsFormat.h"
#include "display/charts/zemConteneurs.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemLocalizer.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemID1B.h"

namespace karvelon {

namespace {

// TypeEvenement returns this for a workshop adjustment without reading an EventFaultType; here it
// serves as a key into kIcones.
constexpr std::int32_t kTypeAjustement = 1000;

struct TIcone {
    std::int32_t type;
    const char* nom;
};

// The names start with the type in hexadecimal, so 10 gives "A_" and 49 (0x31) gives "31_". The
// adjustment entry keeps its decimal 1000. Types 16 to 47 are not listed, because NomIcone answers
// for them before it searches this table.
constexpr TIcone kIcones[] = {
    {1, "1_CARTE_ERRONEE"},     {2, "2_CARTE_CONFLIT"},       {3, "3_CHEVAUCH_TEMPO"},
    {4, "4_CARTE_CONDUITE_SANS"}, {5, "5_CARTE_INSERTENROUTE"}, {6, "6_CLOTURE_INCORRECTE"},
    {7, "7_DEPASS_VIT"},        {8, "8_COUP_ALIM"},           {9, "9_DATA_MVT_ERR"},
    {10, "A_CONFLIT_CAPTVITESSE"}, {49, "31_DEFAILL_INTUV"},   {50, "32_IMPRIM_DEFECT"},
    {51, "33_AFFICH_DEFECT"},   {52, "34_ERR_TELECH"},        {53, "35_CAPT_DEFECT"},
    {64, "40_CARTE_DEFECT"},    {kTypeAjustement, "1000_AJUST_HEURE"},
};

// Gives -1 for an event that is neither an adjustment nor an event or fault; NomIcone has no name
// for it, so no icon is looked up.
std::int32_t TypeEvenement(const TEventZEM* event) {
    if (dynamic_cast<const TEventTimeAdjustmentByWorkshop*>(event) != nullptr) return kTypeAjustement;
    const auto* e = dynamic_cast<const TEventEventFaultAncetre*>(event);
    return e != nullptr ? e->EventFaultType : -1;
}

// An image with the colour of one of its pixels (or white) as transparent colour.
QPixmap Transparente(const QImage& image, QPoint cle) {
    // MaskInColor makes the pixels that match the colour transparent. A key outside the image,
    // such as {-1, -1}, selects white.
    QPixmap pixmap = QPixmap::fromImage(image);
    const QColor transparent = image.valid(cle) ? image.pixelColor(cle) : QColor(Qt::white);
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    return pixmap;
}

bool IsFaute(const TEventZEM* e) {
    return dynamic_cast<const TEventVuFault*>(e) != nullptr || dynamic_cast<const TEventCardFault*>(e) != nullptr;
}

// A place record is told by one moment: the start date for the two begin types, the end date for
// any other entry type. Other events show both ends of their period.
std::string Quand(const TEventZEM& e, const IZemLocalizer& l) {
    if (const auto* lieu = dynamic_cast<const TEventPlaceRecord*>(&e)) {
        const bool debut = lieu->entryType == etdBegin || lieu->entryType == etdManualBegin;
        return DateTimeToStrCharts(debut ? e.GetstartDateLocal() : e.GetendDateLocal());
    }
    return l.Lang_Du() + " " + DateTimeToStrCharts(e.GetstartDateLocal()) + " " + l.Lang_Au() + " " +
           DateTimeToStrCharts(e.GetendDateLocal());
}

// The result may be empty, as for an adjustment. TexteEvenements still writes the line break after
// it, so the middle line of the hint is then blank.
std::string Categorie(const TEventZEM& e, const IZemLocalizer& l) {
    if (const auto* lieu = dynamic_cast<const TEventPlaceRecord*>(&e)) {
        const bool debut = lieu->entryType == etdBegin || lieu->entryType == etdManualBegin;
        return l.GetLibelleEntryType(debut ? 0 : 1);
    }
    if (dynamic_cast<const TEventTimeAdjustmentByWorkshop*>(&e) != nullptr) return {};
    if (dynamic_cast<const TEventEventFaultAncetre*>(&e) == nullptr) return {};
    return l.GetLibelleCategory(IsFaute(&e) ? 1 : 0);
}

// A missing identity and one with an empty label read the same to the user: both give the absent
// text.
std::string Identite(const TID1B* id, const std::string& absent) {
    if (id == nullptr) return absent;
    const std::string texte = id->GetLibelle();
    return texte.empty() ? absent : texte;
}

std::string Detail(const TEventZEM& e, const IZemLocalizer& l) {
    if (dynamic_cast<const TEventTimeAdjustmentByWorkshop*>(&e) != nullptr) return l.Lang_ReglageHeureEnAtelier();
    if (const auto* lieu = dynamic_cast<const TEventPlaceRecord*>(&e))
        return LocalizerValue(l.Lang_Pays(), lieu->country) + " - " + std::to_string(lieu->OdometerValue) + l.Lang_Kms();
    const auto* ef = dynamic_cast<const TEventEventFaultAncetre*>(&e);
    if (ef == nullptr) return {};
    std::string texte = l.GetLibelleEventFaultTypeComplet(ef->EventFaultType);
    // A card's record is completed with the vehicle it happened in, a vehicle unit's record with
    // the card in the driver slot at the beginning. An event of neither kind keeps the bare type
    // label.
    if (const auto* carte = dynamic_cast<const TEventCardEventFaultCustom*>(&e))
        texte += " - " + Identite(carte->GetEventVehicleRegistration(), l.Lang_PasDeVehicule());
    else if (const auto* vu = dynamic_cast<const TEventVuEventFaultCustom*>(&e))
        texte += " - " + Identite(vu->CardNumberDriverSlotBegin.get(), l.Lang_PasDeCarte());
    return texte;
}

}  // namespace

TzemCalqueEventEvenement::TzemCalqueEventEvenement() { SetShowHint(true); }

const IZemLocalizer* TzemCalqueEventEvenement::Localizer() const {
    return HasFenetre() ? zemConteneur()->GetzemPlage()->zemLocalizer : nullptr;
}

std::string TzemCalqueEventEvenement::NomIcone(std::int32_t type) {
    // This whole range, 0x10 to 0x2F, shares one icon and must be tested before the table, which
    // has no entry for it.
    if (type >= 16 && type <= 47) return "10_ATTEINTE_SEC";
    for (const TIcone& icone : kIcones)
        if (icone.type == type) return icone.nom;
    return {};
}

std::string TzemCalqueEventEvenement::TexteEvenements(const TEventList& events, const IZemLocalizer* localizer) {
    if (localizer == nullptr) return {};
    std::string texte;
    for (int i = 0; i < events.GetCount(); ++i) {
        const TEventZEM& e = *events.GetItem(i);
        // The separator goes before an event, not after it, so the text never ends in blank lines.
        // Two events give 3 + 1 + 3 = 7 lines.
        if (i > 0) texte += "\n\n";
        texte += Quand(e, *localizer) + "\n" + Categorie(e, *localizer) + "\n" + Detail(e, *localizer);
    }
    return texte;
}

// ---- buttons ----

void TzemCalqueEventEvenement::RefreshCalque() {
    // The buttons are rebuilt at once rather than left to the next paint, so the public button
    // lists already match the query when this returns.
    ChargeBoutons();
    Invalidate();
}

void TzemCalqueEventEvenement::ChargeBoutons() {
    // With a query and a window the events are selected afresh; the lists are cleared first
    // because the selection appends. Without a query they are emptied, as nothing backs their
    // events any more. With a query but no window they keep their content.
    if (GetzemEventQuery() != nullptr && HasFenetre()) {
        evenements_.Clear();
        lieux_.Clear();
        ajustements_.Clear();
        TzemEventQuery& query = *GetzemEventQuery();
        SelectEvenements<TEventEventFaultAncetre>(query, evenements_, Debut(), Fin());
        SelectEvenements<TEventPlaceRecord>(query, lieux_, Debut(), Fin());
        SelectEvenements<TEventTimeAdjustmentByWorkshop>(query, ajustements_, Debut(), Fin());
    } else if (GetzemEventQuery() == nullptr) {
        evenements_.Clear();
        lieux_.Clear();
        ajustements_.Clear();
    }
    // The buttons are made anew on each call, so a pointer obtained from BoutonAt must not be kept
    // across a reload.
    for (TZemEventButtonList* liste : {&boutonsEvenements_, &boutonsDebutLieu_, &boutonsFinLieu_, &boutonsAjustements_})
        liste->Clear();
    GroupeEvenements();
    for (int i = 0; i < lieux_.GetCount(); ++i) {
        const auto* lieu = dynamic_cast<const TEventPlaceRecord*>(lieux_.GetItem(i));
        if (lieu == nullptr) continue;
        const bool debut = lieu->entryType == etdBegin || lieu->entryType == etdManualBegin;
        const bool fin = lieu->entryType == etdEnd || lieu->entryType == etdManualEnd;
        // Each place record gets its own button, without grouping. A record whose type is neither
        // a begin nor an end gets none.
        if (debut || fin) (debut ? boutonsDebutLieu_ : boutonsFinLieu_).Add().Events().Add(lieux_.GetItem(i));
    }
    for (int i = 0; i < ajustements_.GetCount(); ++i) boutonsAjustements_.Add().Events().Add(ajustements_.GetItem(i));
    // Comes last because a button's position is taken from its GetDateDebut, so the buttons must
    // already hold their events.
    PlaceBoutons();
}

// Groups events that start within 8 pixels of the first one in a button. With one day over 960
// pixels, 8 pixels are 12 minutes: an event at 10:00 opens a button, one at 10:10 joins it, one at
// 10:15 opens the next. Joining does not move the limit, so a long run of close events still
// splits. The list is expected in order of start date; an earlier event arriving late would simply
// join the current button.
void TzemCalqueEventEvenement::GroupeEvenements() {
    const double d8 = XToDuree(8);
    TZemEventButton* courant = nullptr;
    TDateTime limite = 0;
    for (int i = 0; i < evenements_.GetCount(); ++i) {
        TEventZEM* e = evenements_.GetItem(i);
        if (courant == nullptr || e->GetstartDateLocal() > limite) {
            courant = &boutonsEvenements_.Add();
            limite = e->GetstartDateLocal() + d8;
        }
        courant->Events().Add(e);
    }
}

// Events and adjustments sit in the 12 pixels above the chart's base line, places at the top of
// the control. The shift of -7 puts an end mark to the left of its date: for a date at control x
// 120, a begin zone starts at 120 and an end zone at 113.
void TzemCalqueEventEvenement::PlaceBoutons() {
    const int base = EcranY(0);
    auto place = [this](TZemEventButtonList& liste, int dx, int largeur, int y) {
        for (int i = 0; i < liste.GetCount(); ++i) {
            TZemEventButton& b = liste.GetItem(i);
            b.Zone = QRect(EcranX(DateToX(b.GetDateDebut())) + dx, y, largeur, 12);
        }
    };
    place(boutonsEvenements_, 0, 8, base - 12);
    place(boutonsDebutLieu_, 0, 7, 2);
    place(boutonsFinLieu_, -7, 7, 2);
    place(boutonsAjustements_, 0, 8, base - 12);
}

const TZemEventButton* TzemCalqueEventEvenement::BoutonAt(int x, int y) const {
    // The order of the lists is the priority where buttons overlap: events first, then
    // adjustments, then places.
    for (const TZemEventButtonList* liste : {&boutonsEvenements_, &boutonsAjustements_, &boutonsDebutLieu_, &boutonsFinLieu_}) {
        for (int i = 0; i < liste->GetCount(); ++i) {
            const QRect& z = liste->GetItem(i).Zone;
            // Both edges count, so a zone with left 120 and width 8 answers for x from 120 to 128.
            if (z.left() <= x && x <= z.left() + z.width() && z.top() <= y && y <= z.top() + z.height())
                return &liste->GetItem(i);
        }
    }
    return nullptr;
}

// ---- painting ----

void TzemCalqueEventEvenement::DessineEvenement(QPainter& painter, TZemEventButton& bouton) const {
    const int base = EcranY(0);
    const int x = bouton.Zone.left();
    // The first event stands for the whole group; the icons of the others are not drawn.
    const std::string nom = bouton.Events().GetCount() > 0 ? NomIcone(TypeEvenement(bouton.Events().GetItem(0))) : "";
    const QImage image = nom.empty() ? QImage() : ChartImage(nom.c_str());
    if (!image.isNull()) {
        // A QRect built from two corners includes both, so this clears 18 by 10 pixels behind the
        // icon.
        painter.fillRect(QRect(QPoint(x, base - 10), QPoint(x + 17, base - 1)), Qt::white);
        painter.drawPixmap(x + 1, base - 8, Transparente(image, {0, 3}));
        // Widens the zone from 8 to the drawn icon, so that the mouse finds the button over the
        // whole picture. It lasts until the next ChargeBoutons.
        bouton.Zone.setWidth(16);
        return;
    }
    const QRect& z = bouton.Zone;
    painter.fillRect(QRect(z.left(), base - z.height(), z.width(), z.height()), Qt::white);
    const int top = base - z.height();
    // Without an image a red bar is drawn instead. For a zone at x 120 and 8 wide, the middle is
    // 120 + 4 - 1 = 123, so the bar takes columns 123 and 124.
    const int milieu = x + z.width() / 2 - 1;
    painter.fillRect(QRect(milieu, top + 2, 2, 6), Qt::red);
    painter.fillRect(QRect(milieu, top + 8, 2, 3), Qt::red);
}

void TzemCalqueEventEvenement::DessineLoupe(QPainter& painter, const TZemEventButton& bouton) const {
    if (bouton.Events().GetCount() == 0) return;
    const std::string nom = NomIcone(TypeEvenement(bouton.Events().GetItem(0)));
    const QImage image = nom.empty() ? QImage() : ChartImage(nom.c_str());
    if (image.isNull()) return;
    const QSize taille = image.size() * 3;
    // This is the bottom right corner of the magnified icon, which therefore grows up and to the
    // left and leaves the button visible. With the zone at x 120 and the base at y 200 the corner
    // is (117, 198).
    const QPoint coin(bouton.Zone.left() - 3, EcranY(0) - 2);
    painter.drawPixmap(QRect(coin - QPoint(taille.width(), taille.height()), taille), Transparente(image, {0, 3}));
}

void TzemCalqueEventEvenement::Paint(QPainter& painter) {
    TzemCalqueEvent::Paint(painter);
    if (!HasFenetre()) return;
    // Grouping and positions depend on the window, the margins and the width, which may have
    // changed since the last refresh.
    ChargeBoutons();
    for (int i = 0; i < boutonsEvenements_.GetCount(); ++i) DessineEvenement(painter, boutonsEvenements_.GetItem(i));
    const QImage debut = ChartImage("BMP_PLACESTART"), fin = ChartImage("BMP_PLACEEND");
    for (int i = 0; i < boutonsDebutLieu_.GetCount(); ++i)
        painter.drawPixmap(boutonsDebutLieu_.GetItem(i).Zone.left(), 5, Transparente(debut, {-1, -1}));
    for (int i = 0; i < boutonsFinLieu_.GetCount(); ++i)
        painter.drawPixmap(boutonsFinLieu_.GetItem(i).Zone.left(), 5, Transparente(fin, {-1, -1}));
    // Selection takes events that overlap the window, so an adjustment may start before it; one
    // whose zone begins left of the control is skipped.
    for (int i = 0; i < boutonsAjustements_.GetCount(); ++i)
        if (boutonsAjustements_.GetItem(i).Zone.left() >= 0) DessineEvenement(painter, boutonsAjustements_.GetItem(i));
    // Comes after the drawing so that the magnified icon lies on top of this layer's marks and
    // BoutonAt sees the widened zones.
    const QPoint souris = CursorPos();
    if (const TZemEventButton* b = BoutonAt(souris.x(), souris.y()); b != nullptr && GetShowHint()) DessineLoupe(painter, *b);
}

// ---- mouse ----

void TzemCalqueEventEvenement::DoCalqueMouseMove(TShiftState, int x, int y) {
    const TZemEventButton* bouton = BoutonAt(x, y);
    if (bouton != nullptr) {
        // The text is set before hints are switched on, so the bubble does not come up with the
        // previous button's text.
        SetHint(TexteEvenements(bouton->Events(), Localizer()));
        SetShowHint(true);
    } else {
        SetShowHint(false);
    }
    // Paint draws the magnified icon from the last mouse position, so a move has to ask for a
    // repaint to make it appear or vanish.
    Invalidate();
}

}  // namespace karvelon
