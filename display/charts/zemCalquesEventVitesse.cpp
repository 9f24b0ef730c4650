/*
 * Loads speed records from an event query, turns them into pixel steps and paints them against
 * time or against travelled distance, with reticles and a zoom rectangle on top. RefreshCalque
 * fills vitesses_, and the paint, reticle and export methods read that list, so it must run again
 * after a change of mode or of query. Each curve paint builds one TAxes with the scales and sends
 * its steps through TraceMarche to the shared traceur_. The mouse handlers change no records: they
 * store dates, not pixels, and Paint converts these back to x, so marks keep their place in time
 * when the scale moves.
 */
#include "display/charts/zemCalquesEventVitesse.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QtGui/QPainter>

#include "display/core/zemChartsFormat.h"
#include "display/charts/zemConteneurs.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemLocalizer.h"
#include "tacho/model/zemEventFilters.h"
#include "tacho/model/zemUtils.h"
#include "tacho/model/zemVitesseIndex.h"

namespace karvelon {

namespace {

// Dates count in days, so a second is 1/86400 of the unit and a minute 1/1440.
constexpr double kUneSeconde = 1.0 / 86400;
constexpr double kMinute = 1.0 / 1440;
const QColor kJauneReticule(255, 255, 0);
const QColor kGrisVitesse(128, 128, 128);

TDateTime Seconde(const TEventVitesse& v, int s) { return v.GetstartDateLocal() + s * kUneSeconde; }
// Adding fractions of a day leaves tiny errors; snapping to the whole second lets dates reached by
// different sums compare as equal.
TDateTime ArrondiSecondeVitesse(TDateTime date) { return DelphiRound(date * 86400) / 86400.0; }

}  // namespace

// ---- data ----

void TzemCalqueEventVitesse::RefreshCalque() {
    Invalidate();
    if (ShowActiviteIncertaine) ChargeBoutons();
    TzemEventQuery* query = GetzemEventQuery();
    // Without a query the records of the former load stay in the list; Paint and ExportVitesses
    // test the query themselves.
    if (query == nullptr) return;
    vitesses_.Clear();
    const TDateTime loin = EncodeDate(1900, 1, 1), tard = EncodeDate(2100, 1, 1);
    // Distance mode needs the whole recording, because DistanceMax is its total length and the
    // scale is a fraction of it. DistanceMax is not updated in time mode.
    if (mode == calqueEventVitesseModeDistance) {
        SelectEvenements<TEventVitesse>(*query, vitesses_, loin, tard);
        DistanceMax = 0;
        for (int i = 0; i < vitesses_.GetCount(); ++i)
            DistanceMax += static_cast<const TEventVitesse*>(vitesses_.GetItem(i))->Distance;
    } else if (!HasFenetre()) {
        return;
    } else if (IsPlageStandard()) {
        SelectEvenements<TEventVitesse>(*query, vitesses_, Debut(), Fin());
    } else {
        // On a non-standard scale XRecordTemps places records by their rank from the end of the
        // list, so a list cut to the visible period would shift them all.
        SelectEvenements<TEventVitesse>(*query, vitesses_, loin, tard);
    }
}

bool TzemCalqueEventVitesse::IsPlageStandard() const {
    return HasFenetre() && zemConteneur()->GetzemPlage()->GetEchelleStandard();
}

const IZemLocalizer* TzemCalqueEventVitesse::Localizer() const {
    return HasFenetre() ? zemConteneur()->GetzemPlage()->zemLocalizer : nullptr;
}

std::string TzemCalqueEventVitesse::Mot(std::string (IZemLocalizer::*mot)() const, const char* defaut) const {
    const IZemLocalizer* l = Localizer();
    return l != nullptr ? (l->*mot)() : std::string(defaut);
}

void TzemCalqueEventVitesse::ChargeBoutons() {
    // Emptying both lists before the tests removes the old buttons when the layer goes to distance
    // mode or to a non-standard scale.
    boutons_.Clear();
    activitesIncertaines_.Clear();
    TzemEventQuery* query = GetzemEventQuery();
    if (query == nullptr || mode != calqueEventVitesseModeTemps || !IsPlageStandard()) return;
    query->SelectEvents(TEventClass::Of<TEventActivite>(), activitesIncertaines_, Debut(), Fin(),
                        std::make_shared<TZemEventFilterAcceptPeriod>(false, Debut(), Fin()));
    for (int i = 0; i < activitesIncertaines_.GetCount(); ++i) {
        auto* a = dynamic_cast<TEventActivite*>(activitesIncertaines_.GetItem(i));
        if (a == nullptr || a->GetTypeActivite() != atConduite || !a->IsIncertaine()) continue;
        TZemEventButton& bouton = boutons_.Add();
        bouton.Events().Add(a);
        // The zone is a strip two pixels high near the bottom, in control pixels. It is computed
        // once per load, so a new scale or size needs another RefreshCalque to move it.
        const int x = EcranX(DateToX(a->GetstartDateLocal()));
        bouton.Zone = QRect(x, Height() - 3, EcranX(DateToX(a->GetendDateLocal())) - x, 2);
    }
}

std::string TzemCalqueEventVitesse::TexteHintBouton(const TZemEventButton& bouton) const {
    const IZemLocalizer* l = Localizer();
    if (l == nullptr || bouton.Events().GetCount() == 0) return {};
    const TEventZEM* a = bouton.Events().GetItem(0);
    return l->Lang_Du() + " " + DateTimeToStrCharts(a->GetstartDateLocal()) + " " + l->Lang_Au() + " " +
           DateTimeToStrCharts(a->GetendDateLocal()) + "\n" + LocalizerValue(l->Lang_EventFaultTypeString(), "4");
}

// Mode 0 hides the reticles, but the pinned ones stay in reticules_ and the zoom rectangle keeps
// its own flags, which DoCalqueDblClick resets itself.
void TzemCalqueEventVitesse::ClearSelection() {
    modeReticule_ = 0;
    Invalidate();
}

// Appends to list without emptying it. When dd and df are both positive the records of that period
// are queried afresh; otherwise the loaded ones are used, with the reticle range as bounds.
void TzemCalqueEventVitesse::ExportVitesses(std::vector<std::string>& list, TDateTime dd, TDateTime df) {
    TEventList choisies(false);
    const TEventList* records = &vitesses_;
    const bool periode = dd > 0 && df > 0;
    if (periode && GetzemEventQuery() != nullptr) {
        SelectEvenements<TEventVitesse>(*GetzemEventQuery(), choisies, dd, df);
        records = &choisies;
    }
    const TDateTime bas = periode ? dd : ReticuleMin(), haut = periode ? df : ReticuleMax();
    for (int i = 0; i < records->GetCount(); ++i) {
        const auto* v = dynamic_cast<const TEventVitesse*>(records->GetItem(i));
        if (v == nullptr) continue;
        for (int s = 0; s < v->GetNbSecondes(); ++s) {
            // Reticle dates set from the mouse are rounded the same way by XToDateSeconde, so a
            // second lying exactly on a bound compares as equal and is kept.
            const TDateTime t = ArrondiSecondeVitesse(Seconde(*v, s));
            // Single seconds are filtered in range mode (2) alone; in the other modes every second
            // of the chosen records is written.
            if (modeReticule_ == 2 && (CompareDateTime(t, bas) < 0 || CompareDateTime(t, haut) > 0)) continue;
            // Distances may hold fewer entries than the record has seconds; the missing ones are
            // exported as 0 metres.
            const double metres = static_cast<size_t>(s) < v->Distances.size() ? v->Distances[s] : 0;
            list.push_back(DateToStrCharts(t) + " " + ZemTimeToStr(t) + ";" + std::to_string(v->GetVitesse(s)) + ";" +
                           FormatFloatCharts("####.000", metres));
        }
    }
}

// ---- conversions ----

int TzemCalqueEventVitesse::TAxes::Hauteur(int v) const {
    // speedmin and speedmax both start at 0, so the span is zero until they are set. With a height
    // of 300 pixels and a span of 150, a speed of 90 gives 180.
    if (ecart == 0) return 0;
    return ArrondiPixel(static_cast<double>(hauteur) / ecart * v);
}

int TzemCalqueEventVitesse::TAxes::DateToX(TDateTime date) const {
    if (amplitude == 0) return 0;
    return ArrondiPixel((date - debut) / amplitude * largeur);
}

TzemCalqueEventVitesse::TAxes& TzemCalqueEventVitesse::TAxes::Complete() {
    // The table must agree with the layer's own YVitesse, which goes through EcranY; this holds as
    // long as EcranY moves one pixel up per unit of height.
    for (int v = 0; v < static_cast<int>(y.size()); ++v) y[static_cast<std::size_t>(v)] = base - Hauteur(v);
    return *this;
}

TzemCalqueEventVitesse::TAxes TzemCalqueEventVitesse::AxesSimples() const {
    // The values follow the field order of TAxes, so a field added or moved there must be matched
    // here. The y table stays all zero, so YVitesse must not be used on this result before
    // Complete.
    return {Debut(), Amplitude(), RWidth(), RHeight(), speedmax - speedmin,
            GetMargeGauche(), Width() - GetMargeDroite(), EcranY(0)};
}

TzemCalqueEventVitesse::TAxes TzemCalqueEventVitesse::Axes() const { return AxesSimples().Complete(); }

// A single conversion needs no table, so this and DateToXVitesse start from AxesSimples and skip
// the 256 roundings of Complete.
int TzemCalqueEventVitesse::HauteurVitesse(int v) const { return AxesSimples().Hauteur(v); }

int TzemCalqueEventVitesse::DateToXVitesse(TDateTime date) const { return AxesSimples().DateToX(date); }

int TzemCalqueEventVitesse::DistanceToX(double distance) const {
    // Amplitude is here the visible fraction of the whole distance. With DistanceMax 400 and an
    // amplitude of 0.25, 100 km fill the width, so 50 km over 800 pixels give 400.
    const double etendue = Amplitude() * DistanceMax;
    if (etendue == 0) return 0;
    return ArrondiPixel(RWidth() * distance / etendue);
}

// Reverse of XDate, rounded to the second. An x in the margins is not clamped and gives a date
// outside the visible period. With one day over 800 pixels, neighbouring pixels lie 108 seconds
// apart.
TDateTime TzemCalqueEventVitesse::XToDateSeconde(int x) const {
    const int largeur = Width() - GetMargeGauche() - GetMargeDroite();
    const double part = largeur == 0 ? 0 : Amplitude() * (x - GetMargeGauche()) / largeur;
    return ArrondiSecondeVitesse(Debut() + part);
}

// ---- painting ----

void TzemCalqueEventVitesse::TraceMarche(TTraceurMarches& traceur, const TAxes& axes, int x1, int y1, int x2,
                                         int y2, std::uint16_t couleur, bool clip) const {
    bool verticale = true;
    if (clip) {
        // Expects x1 <= x2. A step that starts left of the chart is cut at the edge and loses its
        // vertical, because the change of speed took place out of sight: with the edge at 40, a
        // step from 10 to 90 is drawn from 40 to 90.
        if (x2 < axes.gauche || x1 > axes.droite) return;
        if (x1 < axes.gauche) {
            x1 = axes.gauche;
            verticale = false;
        }
        x2 = std::min(x2, axes.droite);
    }
    traceur.Marche(x1, y1, x2, y2, couleur, verticale);
}

void TzemCalqueEventVitesse::PaintLigneRepere(QPainter& painter) const {
    const int y = YVitesse(ligneRepere);
    if (!ZoomSeconde && !AvecReticule) {
        LigneHorizontale(painter, kGrisVitesse, HauteurVitesse(ligneRepere), Qt::SolidLine);
        return;
    }
    if (modeReticule_ == 2) {
        const int x1 = XDate(ReticuleMin()), x2 = XDate(ReticuleMax());
        // The band has to be painted before the curves or it would cover them. It has the same
        // grey as the plain reference line, hence the white line in this mode.
        painter.fillRect(QRect(QPoint(x1, GetMargeHaut() + 7), QPoint(x2, EcranY(0) + 1)), kGrisVitesse);
    }
    LigneHorizontale(painter, Qt::white, HauteurVitesse(ligneRepere), Qt::SolidLine);
    if (const IZemLocalizer* l = Localizer()) {
        painter.setPen(Qt::black);
        const QString texte = ToQString(std::to_string(ligneRepere) + l->Lang_KmsPH());
        // drawText expects the baseline, so the ascent is added to put the top of the text just
        // under the line.
        painter.drawText(EcranX(1), y + 1 + painter.fontMetrics().ascent(), texte);
    }
}

std::pair<int, int> TzemCalqueEventVitesse::XRecordTemps(const TAxes& axes, int index, TDebutConnu& suivant) const {
    const int n = vitesses_.GetCount();
    const auto* v = static_cast<const TEventVitesse*>(vitesses_.GetItem(index));
    // Inside a block a record extends to the start of the next one, which leaves no gap between
    // steps. The last record of a block has no such neighbour and ends after its own number of
    // seconds.
    const bool finRun = v->FinBloc || index == n - 1;
    if (suivant.Standard) {
        const TDateTime debut = v->GetstartDateLocal();
        // The end of one record is the start of the next, so its x is converted once and kept with
        // the index it belongs to; any other index falls back to a fresh conversion.
        const int xs = suivant.Index == index ? suivant.X : axes.XDate(debut);
        if (finRun) return {xs, axes.XDate(debut + v->GetNbSecondes() * kUneSeconde)};
        suivant.Index = index + 1;
        suivant.X = axes.XDate(vitesses_.GetItem(index + 1)->GetstartDateLocal());
        return {xs, suivant.X};
    }
    // One record per minute of a 1440-minute axis ending with the last record.
    const TzemPlage* plage = zemConteneur()->GetzemPlage();
    // Scroll offset in minutes. With 2000 records, no offset and an amplitude of 1, index 1999
    // runs from 1439/1440 of the width to the right edge, and index 560 starts at the left edge.
    // The container is not tested here; Paint has done so.
    const double o = (plage->GetPositionAffectee() - plage->GetPositionMin()) * 1440;
    auto x = [&](int i) { return GetMargeGauche() + ArrondiPixel(RWidth() * (i - n + 1440 - o) / (Amplitude() * 1440)); };
    return {x(index), x(index + 1)};
}

QRect TzemCalqueEventVitesse::Zone() const { return QRect(0, 0, Width(), Height()); }

void TzemCalqueEventVitesse::PaintTemps(QPainter& painter) {
    TTraceurMarches& traceur = traceur_;
    traceur.SetZone(Zone());
    const TAxes axes = Axes();
    // couleurs, montre, valeurs and precedent share one order: maximum, minimum, mean. The first
    // colour also serves for the seconds.
    const std::uint16_t couleurs[] = {traceur.Couleur(QColor(255, 0, 0)), traceur.Couleur(QColor(0, 128, 0)),
                                      traceur.Couleur(QColor(0, 0, 255))};
    const bool montre[] = {showVMax, showVMin, showVAvg};
    int precedent[] = {axes.base, axes.base, axes.base};
    TSecondeTracee derniere;
    TDebutConnu suivant{IsPlageStandard()};
    // Minus infinity lets the first record pass the PorteeAvant test in VitesseAvant, since
    // nothing stands before it.
    TDateTime porteeAvant = -std::numeric_limits<double>::infinity();  // of the records before i
    const int n = vitesses_.GetCount();
    traceur.Reserve(static_cast<std::size_t>(n) * (ZoomSeconde ? 4 : 3));
    for (int i = 0; i < n; ++i) {
        const auto* v = ClassCast<TEventVitesse>(vitesses_.GetItem(i));
        if (v == nullptr) continue;
        const auto [xs, xe] = XRecordTemps(axes, i, suivant);
        const int valeurs[] = {v->VitesseMax, v->VitesseMin, v->VitesseMoyenne};
        for (int c = 0; c < 3; ++c) {
            // A new block starts from the base line instead of joining the level at which the
            // former block ended.
            if (v->DebutBloc || i == 0) precedent[c] = axes.base;
            if (!montre[c]) continue;
            // The step needs the level of the former record, so precedent may be updated only
            // after this call. At the end of a block an extra step of zero width brings the curve
            // back to the base.
            TraceMarche(traceur, axes, xs, precedent[c], xe, axes.YVitesse(valeurs[c]), couleurs[c], true);
            precedent[c] = axes.YVitesse(valeurs[c]);
            if (v->FinBloc || i == n - 1)
                TraceMarche(traceur, axes, xe, precedent[c], xe, axes.base, couleurs[c], true);
        }
        if (!ZoomSeconde) continue;
        // On a non-standard scale xs comes from the rank of the record, while the seconds are
        // placed by date, so their starting x is computed separately.
        PaintSecondes(traceur, axes, i, suivant.Standard ? xs : axes.XDate(v->GetstartDateLocal()), couleurs[0],
                      porteeAvant, derniere);
        // A record holds no instant from a quarter second before the end of its last second on.
        porteeAvant = std::max(porteeAvant, v->GetstartDateLocal() + (v->NbSecondes - 0.25) * kUneSeconde);
    }
    traceur.Dessine(painter);
}

// The speed of the last second drawn: its record holds it unless one before that record in the
// list does, which only one reaching that second can.
std::int32_t TzemCalqueEventVitesse::VitesseAvant(const TSecondeTracee& derniere) const {
    const auto* record = ClassCast<TEventVitesse>(vitesses_.GetItem(derniere.Index));
    if (record != nullptr && derniere.PorteeAvant < derniere.Date) {
        const std::int32_t seconde =
            SecondeOf(record->GetstartDateLocal(), record->GetendDateLocal(), record->NbSecondes, derniere.Date);
        if (seconde >= 0) return TVitesseSeconde{record, seconde}.Vitesse();
    }
    // General case: the whole list is asked for the date. A negative answer means no speed there;
    // PaintSecondes then uses 0.
    return vitesses_.GetVitesseAt(derniere.Date);
}

void TzemCalqueEventVitesse::PaintSecondes(TTraceurMarches& traceur, const TAxes& axes, int index, int xDebut,
                                           std::uint16_t rouge, TDateTime porteeAvant,
                                           TSecondeTracee& derniere) const {
    // The unchecked cast relies on PaintTemps, which has already tested the type of this record.
    const auto& v = static_cast<const TEventVitesse&>(*vitesses_.GetItem(index));
    const int n = v.GetNbSecondes();
    // derniere is left as it was, so an empty record does not break the link between its
    // neighbours.
    if (n == 0) return;
    const TDateTime debut = v.GetstartDateLocal();
    const auto seconde = [debut](int s) { return debut + s * kUneSeconde; };
    int x = xDebut, y = axes.YVitesse(v.GetVitesse(0));
    // Joins two records only if this one starts exactly one second after the last one drawn, as
    // 10:01:00 after 10:00:59; otherwise a gap remains. A Date of -1 means that no second has been
    // drawn yet.
    if (derniere.Date >= 0 && SameDateTime(debut - kUneSeconde, derniere.Date)) {
        const std::int32_t avant = VitesseAvant(derniere);
        TraceMarche(traceur, axes, derniere.X, axes.YVitesse(std::max(avant, 0)), x, y, rouge, true);
    }
    const int xFin = n == 1 ? x : axes.XDate(seconde(n - 1));
    // The seconds of a record wholly off the chart draw nothing.
    if (xFin >= axes.gauche && x <= axes.droite) {
        for (int t = 1; t < n; ++t) {
            const int xt = axes.XDate(seconde(t)), yt = axes.YVitesse(v.GetVitesse(t));
            TraceMarche(traceur, axes, x, y, xt, yt, rouge, true);
            x = xt;
            y = yt;
        }
    }
    // Stored even if the record was off the chart, so that a visible successor can still be joined
    // at the left edge. xFin is used because x does not advance when the loop is skipped.
    derniere = {seconde(n - 1), index, porteeAvant, xFin};
}

void TzemCalqueEventVitesse::PaintDistance(QPainter& painter) {
    TTraceurMarches& traceur = traceur_;
    traceur.SetZone(Zone());
    const TAxes axes = Axes();
    const std::uint16_t couleurs[] = {traceur.Couleur(QColor(255, 0, 0)), traceur.Couleur(QColor(0, 128, 0)),
                                      traceur.Couleur(QColor(0, 0, 255))};
    const bool montre[] = {showVMax, showVMin, showVAvg};
    int precedent[] = {axes.base, axes.base, axes.base};
    // Distance at the left edge. The axis maps 0 to DistanceMax onto the dates 1 to 2: with
    // Debut() at 1.25 and 400 km in all, the chart starts at 100 km.
    const double o = (Debut() - 1) * DistanceMax;
    double cumul = 0;
    const int n = vitesses_.GetCount();
    traceur.Reserve(static_cast<std::size_t>(n) * 3);
    for (int i = 0; i < n; ++i) {
        const auto* v = ClassCast<TEventVitesse>(vitesses_.GetItem(i));
        if (v == nullptr) continue;
        // Both ends come from the running total, so the end of one record and the start of the
        // next round to the same pixel. Records off the chart must be added too, or the later ones
        // would shift.
        const int xs = DistanceToX(cumul - o) + axes.gauche;
        const int xe = DistanceToX(cumul + v->Distance - o) + axes.gauche;
        cumul += v->Distance;
        const int valeurs[] = {v->VitesseMax, v->VitesseMin, v->VitesseMoyenne};
        for (int c = 0; c < 3; ++c) {
            if (!montre[c]) continue;
            TraceMarche(traceur, axes, xs, precedent[c], xe, axes.YVitesse(valeurs[c]), couleurs[c], true);
            precedent[c] = axes.YVitesse(valeurs[c]);
            // Blocks are ignored against distance: the curve returns to the base after the last
            // record alone.
            if (i == n - 1) TraceMarche(traceur, axes, xe, precedent[c], xe, axes.base, couleurs[c], true);
        }
    }
    traceur.Dessine(painter);
}

void TzemCalqueEventVitesse::PaintSelection(QPainter& painter) const {
    if (!selectionEnCours_ && !selectionFaite_) return;
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The drag may go left or up, so the corners are put in order before drawing.
    painter.drawRect(QRect(QPoint(XDate(debutSelection_), yDebutSelection_), QPoint(XDate(finSelection_), yFinSelection_))
                         .normalized());
}

void TzemCalqueEventVitesse::Paint(QPainter& painter) {
    TzemCalqueEvent::Paint(painter);
    if (GetzemEventQuery() == nullptr || !HasFenetre()) return;
    if (ShowActiviteIncertaine) {
        painter.setPen(kGrisVitesse);
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < boutons_.GetCount(); ++i) painter.drawRect(boutons_.GetItem(i).Zone);
    }
    // The order sets what covers what: reference line and range band below, then the curves, the
    // zoom rectangle and the reticles on top.
    PaintLigneRepere(painter);
    if (mode == calqueEventVitesseModeTemps) PaintTemps(painter);
    else if (DistanceMax != 0) PaintDistance(painter);
    PaintSelection(painter);
    PaintReticules(painter);
}

// ---- reticles ----

QRect TzemCalqueEventVitesse::BoiteReticule(int x, int number) const {
    // Near the right edge the box goes to the left of its line: in a control 800 wide, x 720 is
    // past 700, so the box starts at 631.
    const int gauche = x > Width() - 100 ? x - 89 : x;
    // From number 1 on the box is taller, to hold the row with the difference from the reference
    // reticle.
    const QSize taille = ZoomSeconde ? QSize(90, 52) : number < 1 ? QSize(92, 80) : QSize(92, 96);
    return QRect(QPoint(gauche, GetMargeHaut() + 7), taille);
}

std::string TzemCalqueEventVitesse::TexteDistance(double metres) const {
    const std::string m = Mot(&IZemLocalizer::Lang_m, "m");
    // Exactly 1000 stays in metres; 1500 is shown as 1.5 in kilometres.
    if (metres > 1000) return FormatFloatCharts("0.00", metres / 1000) + " " + Mot(&IZemLocalizer::Lang_Km, "Km");
    return FormatFloatCharts(metres > 100 ? "0.0" : "0.00", metres) + " " + m;
}

// Counts minutes back from date 2, the end of the axis, with one record per minute: with 2000
// records, date 1.5 lies 720 minutes back and gives 1279. The result can fall outside the list on
// either side, so callers must test it.
int TzemCalqueEventVitesse::IndexTemps(TDateTime date) const {
    const double o = 2 - date;
    return vitesses_.GetCount() - static_cast<int>(std::trunc(o * 1440)) - 1;
}

int TzemCalqueEventVitesse::IndexDistance(TDateTime date, double& metres) const {
    const double o = 2 - date;
    // Off the axis metres is left unchanged. On it, metres is the distance back from the end: with
    // 400 km in all, date 1.75 gives 100000, and the loop adds up records from the last one until
    // that length is reached.
    if (o < 0 || o > 1) return -1;
    metres = o * DistanceMax * 1000;
    double somme = 0;
    for (int i = vitesses_.GetCount() - 1; i >= 0; --i) {
        somme += static_cast<const TEventVitesse*>(vitesses_.GetItem(i))->Distance * 1000;
        if (somme >= metres) return i;
    }
    return -1;
}

std::vector<TTexteReticule> TzemCalqueEventVitesse::TextesReticule(int number, TDateTime dref, TDateTime date) const {
    const std::string kmh = Mot(&IZemLocalizer::Lang_KmsPH, "Km/h");
    std::vector<TTexteReticule> textes;
    if (ZoomSeconde) {
        textes.push_back({8, TimeToStrCharts(date)});
        // Negative results of both lookups mean that nothing is recorded at this date, and dashes
        // replace the figure.
        const std::int32_t vitesse = vitesses_.GetVitesseAt(date);
        textes.push_back({24, vitesse >= 0 ? std::to_string(vitesse) + " " + kmh : "--- " + kmh});
        const double d = vitesses_.GetDistanceAt(date);
        const std::string mps = Mot(&IZemLocalizer::Lang_mPS, "m/s");
        std::string texte = d < 0         ? "---" + Mot(&IZemLocalizer::Lang_m, "m")
                            : d <= 1000  ? FormatFloatCharts("0.000", d) + " " + mps
                            : d > 10000  ? FormatFloatCharts("0.000", d / 1000) + " " + Mot(&IZemLocalizer::Lang_Km, "Km")
                                         : FormatFloatCharts("0.00", d) + " " + mps;
        textes.push_back({40, texte});
        return textes;
    }
    const bool temps = mode == calqueEventVitesseModeTemps;
    double l = 0, lref = 0;
    const int n = temps ? IndexTemps(date) : IndexDistance(date, l);
    const int nref = number < 1 ? -1 : temps ? IndexTemps(dref) : IndexDistance(dref, lref);
    // Added before the test on n, so the distance is shown even if no record was found. The range
    // test repeats the one in IndexDistance, outside which l means nothing.
    if (!temps && 2 - date >= 0 && 2 - date <= 1) textes.push_back({8, TexteDistance(l)});
    if (n < 0 || n >= vitesses_.GetCount()) return textes;
    const auto* v = static_cast<const TEventVitesse*>(vitesses_.GetItem(n));
    if (temps) textes.push_back({8, DateToStrCharts(v->GetstartDateLocal()) + " " + FormatDateCharts("hh:nn", v->GetstartDateLocal())});
    textes.push_back({24, Mot(&IZemLocalizer::Lang_Marqueur, "Marqueur") + ":" + std::to_string(number)});
    textes.push_back({40, Mot(&IZemLocalizer::Lang_Min, "Min") + ":" + std::to_string(v->VitesseMin) + " " + kmh});
    textes.push_back({56, Mot(&IZemLocalizer::Lang_Max, "Max") + ":" + std::to_string(v->VitesseMax) + " " + kmh});
    textes.push_back({72, Mot(&IZemLocalizer::Lang_Moy, "Moy") + ":" + std::to_string(v->VitesseMoyenne) + " " + kmh});
    if (number > 0 && nref >= 0 && nref < vitesses_.GetCount()) {
        std::string ecart;
        if (temps) {
            // Compares the starts of the two records, not the reticle dates. A difference of 75
            // minutes is written 01:15; hours are not wrapped at 24.
            const TDateTime d = std::fabs(v->GetstartDateLocal() - vitesses_.GetItem(nref)->GetstartDateLocal());
            const long minutes = DelphiRound(d * 1440);
            const std::string h = std::to_string(minutes / 60), m = std::to_string(minutes % 60);
            ecart = (h.size() < 2 ? "0" + h : h) + ":" + (m.size() < 2 ? "0" + m : m);
        } else {
            ecart = TexteDistance(std::fabs(l - lref));
        }
        textes.push_back({88, Mot(&IZemLocalizer::Lang_Ecart, "Ecart") + ":" + ecart});
    }
    return textes;
}

std::vector<TTexteReticule> TzemCalqueEventVitesse::TextesPlage() const {
    const std::string kmh = Mot(&IZemLocalizer::Lang_KmsPH, "Km/h");
    const TDateTime debut = ReticuleMin(), fin = ReticuleMax();
    std::int32_t max = 0, min = 0, moy = 0;
    vitesses_.GetVitesseMinMaxMoy(max, min, moy, debut, fin);
    const double acceleration = vitesses_.GetAcceleration(debut, fin);
    // From km/h per second to m/s² the factor is 1000/3600, so 18 becomes 5.
    const std::string texteAcceleration =
        UniteAcceleration == 1
            ? FormatFloatCharts("0.##", acceleration * 1000 / 3600) + " " + Mot(&IZemLocalizer::Lang_mPS2, "m/s²")
            : FormatFloatCharts("0.##", acceleration) + " " + kmh + "/s";
    const double metres = vitesses_.GetDistancePeriod(debut, fin);
    // Rows are 16 pixels apart; the duration sits at dy 16 but 48 pixels to the right, beside the
    // two times.
    return {{8, TimeToStrCharts(debut)},
            {24, TimeToStrCharts(fin)},
            {16, FormatDateCharts("nn:ss", fin - debut), 48},
            {40, Mot(&IZemLocalizer::Lang_Min, "Min") + ":" + std::to_string(min) + " " + kmh},
            {56, Mot(&IZemLocalizer::Lang_Max, "Max") + ":" + std::to_string(max) + " " + kmh},
            {72, Mot(&IZemLocalizer::Lang_Moy, "Moy") + ":" + std::to_string(moy) + " " + kmh},
            {88, TexteDistance(metres)},
            {104, texteAcceleration}};
}

void TzemCalqueEventVitesse::DessineBoite(QPainter& painter, const QRect& boite,
                                          const std::vector<TTexteReticule>& textes) const {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(kJauneReticule);
    // A one-pixel pen draws a rectangle one pixel larger than its size, so it is shrunk to stay
    // inside boite.
    painter.drawRect(boite.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    const int ascent = painter.fontMetrics().ascent();
    for (const TTexteReticule& t : textes)
        painter.drawText(boite.left() + t.dx, GetMargeHaut() + t.dy + ascent, ToQString(t.texte));
}

void TzemCalqueEventVitesse::DessineReticule(QPainter& painter, int number, TDateTime dref, TDateTime date) const {
    const int x = XDate(date);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(x, GetMargeHaut() + 7, x, EcranY(0));
    DessineBoite(painter, BoiteReticule(x, number), TextesReticule(number, dref, date));
}

void TzemCalqueEventVitesse::PaintReticules(QPainter& painter) const {
    if (!ZoomSeconde && !AvecReticule) return;
    // With AvecReticule a right press clears the pinned reticles, and this test keeps the pressed
    // position itself from being drawn.
    if (modeReticule_ == 1 && dernierBouton_ != mbRight) {
        const int count = static_cast<int>(reticules_.size());
        if (!AvecReticule) {
            // Number -1 stands for a lone reticle: it has no reference, so no difference is shown.
            DessineReticule(painter, -1, 0, ReticuleMin());
            return;
        }
        for (int k = 0; k < count; ++k)
            DessineReticule(painter, k, k > 0 ? reticules_[k - 1].Date : 0, reticules_[k].Date);
        // The current position takes the number and reference of the last pinned reticle. Just
        // after a release both have the same date, so this draws over it.
        DessineReticule(painter, count - 1, count >= 2 ? reticules_[count - 2].Date : 0, ReticuleMin());
    } else if (modeReticule_ == 2) {
        const int x1 = XDate(ReticuleMin()), x2 = XDate(ReticuleMax());
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(x1, GetMargeHaut() + 7, x1, EcranY(0));
        painter.drawLine(x2, GetMargeHaut() + 7, x2, EcranY(0));
        DessineBoite(painter, QRect(QPoint(x2, GetMargeHaut() + 7), QPoint(x2 + 80, GetMargeHaut() + 123)),
                     TextesPlage());
    }
}

// ---- mouse ----

void TzemCalqueEventVitesse::DoCalqueMouseDown(TMouseButton button, TShiftState, int x, int y) {
    dernierBouton_ = button;
    // The first press after a double click is swallowed and ends the ignoring. boutonEnfonce_
    // stays false, so its release does nothing either.
    if (ignorerSouris_) {
        ignorerSouris_ = false;
        return;
    }
    boutonEnfonce_ = true;
    // A zoom handler takes precedence: while one is set, presses start a zoom rectangle and never
    // a reticle.
    if (OnZoomSpeed) {
        debutSelection_ = finSelection_ = XToDateSeconde(x);
        yDebutSelection_ = yFinSelection_ = y;
        selectionEnCours_ = true;
        return;
    }
    if (!ZoomSeconde && !AvecReticule) return;
    // Mode 2 measures a range and needs the right button in per-second mode without AvecReticule;
    // any other press here gives mode 1, a single position.
    modeReticule_ = button == mbRight && ZoomSeconde && !AvecReticule ? 2 : 1;
    reticuleDebut_ = reticuleFin_ = XToDateSeconde(x);
    if (button == mbRight && modeReticule_ == 1 && AvecReticule) reticules_.clear();
    Invalidate();
}

void TzemCalqueEventVitesse::DoCalqueMouseMove(TShiftState, int x, int y) {
    derniereX_ = x;
    derniereY_ = y;
    if (ignorerSouris_) return;
    if (ShowActiviteIncertaine) {
        const TZemEventButton* dessous = nullptr;
        for (int i = 0; i < boutons_.GetCount() && dessous == nullptr; ++i) {
            const QRect& z = boutons_.GetItem(i).Zone;
            // Both edges count as inside, so a button whose two ends fall on the same pixel, with
            // a width of 0, can still be pointed at.
            if (z.left() <= x && x <= z.left() + z.width() && z.top() <= y && y <= z.top() + z.height())
                dessous = &boutons_.GetItem(i);
        }
        if (dessous != nullptr) SetHint(TexteHintBouton(*dessous));
        SetShowHint(dessous != nullptr);
    }
    if (!boutonEnfonce_) return;
    if (OnZoomSpeed) {
        if (!selectionEnCours_) return;
        finSelection_ = XToDateSeconde(x);
        yFinSelection_ = y;
    } else if (ZoomSeconde || AvecReticule) {
        // In mode 1 both ends move together, so minimum and maximum stay equal. In mode 2
        // reticuleDebut_ is the anchor and the other end may pass to its left; ReticuleMin and
        // ReticuleMax sort them.
        if (modeReticule_ == 1) reticuleDebut_ = reticuleFin_ = XToDateSeconde(x);
        else if (modeReticule_ == 2) reticuleFin_ = XToDateSeconde(x);
    }
    Invalidate();
}

void TzemCalqueEventVitesse::DoCalqueMouseUp(TMouseButton, TShiftState, int x, int y) {
    if (!boutonEnfonce_) return;
    if (ignorerSouris_) {
        ignorerSouris_ = false;
        return;
    }
    boutonEnfonce_ = false;
    if (OnZoomSpeed) {
        finSelection_ = XToDateSeconde(x);
        yFinSelection_ = y;
        selectionEnCours_ = false;
        selectionFaite_ = true;
        TDateTime dd = std::min(debutSelection_, finSelection_), df = std::max(debutSelection_, finSelection_);
        // A period of ten minutes or less, a plain click included, becomes ten minutes around its
        // middle: 10:00 to 10:04 gives 9:57 to 10:07.
        if (CompareDateTime(df - dd, 10 * kMinute) <= 0) {
            const TDateTime milieu = (dd + df) / 2;
            dd = milieu - 5 * kMinute;
            df = milieu + 5 * kMinute;
        }
        OnZoomSpeed(GetzemEventQuery(), zemConteneur() ? zemConteneur()->GetzemPlage() : nullptr, dd, df);
        Invalidate();
        return;
    }
    if (!ZoomSeconde && !AvecReticule) return;
    // Only a release that ends a position not set with the right button is pinned.
    if (modeReticule_ == 1 && dernierBouton_ != mbRight && AvecReticule)
        reticules_.push_back({ReticuleMin(), ZoomSeconde, mode});
    Invalidate();
}

void TzemCalqueEventVitesse::DoCalqueDblClick() {
    if (!OnZoomSpeed) return;
    // Set before the handler is called, so mouse moves that arrive while it runs are ignored.
    ignorerSouris_ = true;
    const TDateTime t = XToDate(GraphX(CursorPos().x()));
    // 0.0125 day is 18 minutes, so the period asked for covers 20 minutes, most of them before the
    // point clicked.
    OnZoomSpeed(GetzemEventQuery(), zemConteneur() ? zemConteneur()->GetzemPlage() : nullptr, t - 0.0125, t + 2 * kMinute);
    // The press that belongs to the double click has begun a selection; dropping it here keeps a
    // stray rectangle off the chart.
    selectionEnCours_ = selectionFaite_ = false;
    ClearSelection();
    boutonEnfonce_ = false;
}

}  // namespace karvelon
