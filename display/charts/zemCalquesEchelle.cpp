/*
 * Works out the ticks of a time axis or a distance axis and paints them. On each painting the time
 * layer picks a step type from the pixels available per hour, walks aligned dates across the
 * window, drops overlapping labels and draws what is left; the distance layer gets its step and
 * ticks from a single call. Ticks stay in chart coordinates until the drawing helpers convert them
 * with EcranX. Dates are day counts with the time as the fraction, so steps are fractions of a
 * day. The event buttons at the end are independent of the axes.
 */
#include "display/charts/zemCalquesEchelle.h"

#include <cmath>

#include <QtGui/QPainter>

#include "display/core/zemChartsFormat.h"
#include "display/charts/zemConteneurs.h"
#include "display/controls/zemQtSupport.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

constexpr double kSeconde = 1.0 / 86400;
constexpr int kMaxGraduations = 100000;  // a walk never runs away on a huge window

// Brings a date back to the nearest whole second. Steps such as 5.0 / 1440 have no exact binary
// form, so without this the error would build up along a walk and the tests for minute 0 or second
// 0 could miss.
TDateTime ArrondiSeconde(TDateTime date) { return std::round(date / kSeconde) * kSeconde; }

struct THeure {
    int an = 0, mois = 0, jour = 0, heure = 0, minute = 0, seconde = 0, ms = 0;
    explicit THeure(TDateTime date) {
        DecodeDate(date, an, mois, jour);
        DecodeTime(date, heure, minute, seconde, ms);
    }
};

std::string Libelle(const char* format, TDateTime date) {
    return FormatDateCharts(format, date);
}

TGraduation Graduation(int x, TGraduationKind kind, bool haute, std::string libelle = {}) {
    return TGraduation{x, kind, haute, std::move(libelle)};
}

// Kind and label of a tick at date t (already reversed for a relative scale).
TGraduation GraduationDe(TDateTime t, int type, int x) {
    const THeure h(t);
    // The kind depends on whether t falls on a round unit for the step: with type 6, 08:00 is
    // large and labelled while 08:15, 08:30 and 08:45 are small and bare.
    switch (type) {
        case 1:
            return h.mois == 1 ? Graduation(x, gkGrande, false, Libelle("yyyy", t))
                               : Graduation(x, gkPetite, false, Libelle("mm", t));
        case 2:
            return h.jour == 1 ? Graduation(x, gkGrande, false, Libelle("mmm", t))
                               : Graduation(x, gkPetite, false, Libelle("dd", t));
        case 3:
            return h.heure == 0 ? Graduation(x, gkGrande, false, Libelle("ddd dd/mm", t))
                                : Graduation(x, gkPetite, false);
        case 4: return Graduation(x, gkPetite, false, Libelle("hh", t));
        case 5:
        case 6:
            return h.minute == 0 ? Graduation(x, gkGrande, false, Libelle("hh", t)) : Graduation(x, gkPetite, false);
        case 7:
        case 8: {
            const bool haute = type == 8;
            // The test on 30 has to come before the one on 15, since multiples of 30 are multiples
            // of 15 too.
            if (h.minute % 30 == 0) return Graduation(x, gkGrande, haute, Libelle("hh:nn", t));
            if (h.minute % 15 == 0) return Graduation(x, gkPetite, haute);
            return Graduation(x, gkMini, haute);
        }
        case 9:
            return h.seconde == 0 ? Graduation(x, gkGrande, true, Libelle("hh:nn", t)) : Graduation(x, gkGrande, true);
        default:
            return h.seconde % 30 == 0 ? Graduation(x, gkGrande, true, Libelle("hh:nn:ss", t))
                                       : Graduation(x, gkGrande, true);
    }
}

}  // namespace

// Counts how many thresholds the pixels per hour exceed. 1200 pixels for one day give p = 50,
// which passes 0.8, 3, 13, 25 and 40, hence type 6; the same width for a week gives about 7.1,
// hence type 3. The thresholds must stay in ascending order and their number must match the types
// of GraduationSuivante.
int ChoixGraduation(int rwidth, double amplitude) {
    if (amplitude <= 0) return 1;
    const double p = rwidth / amplitude / 24;
    static constexpr double kSeuils[] = {0.8, 3, 13, 25, 40, 70, 200, 2400, 4800};
    int type = 1;
    for (double seuil : kSeuils) {
        if (p > seuil) ++type;
    }
    return type;
}

// Rounds down to the step after taking off one second, so that a window starting exactly on a step
// still gets its tick there. With type 4, 08:00:00 becomes 07:59:59, then 07:00, and the first
// step of the walk lands on 08:00. The tests accumulate: type 1 resets the day, the hour and the
// minute.
TDateTime PremiereGraduation(TDateTime debut, int type) {
    THeure h(debut - kSeconde);
    if (type == 1) h.jour = 1;
    if (type <= 2) h.heure = 0;
    if (type <= 4) h.minute = 0;
    if (type == 5) h.minute = h.minute / 30 * 30;
    if (type == 6) h.minute = h.minute / 15 * 15;
    if (type == 7) h.minute = h.minute / 5 * 5;
    return EncodeDateTime(h.an, h.mois, h.jour, h.heure, h.minute, 0, 0);
}

// Months differ in length, so type 1 goes through the month index instead of adding days. The
// first two entries of kPas are placeholders that keep the index equal to the type.
TDateTime GraduationSuivante(TDateTime date, int type) {
    static constexpr double kPas[] = {0, 0, 1, 1.0 / 24, 1.0 / 24, 30.0 / 1440, 15.0 / 1440, 5.0 / 1440,
                                      1.0 / 1440, 30 * kSeconde, 15 * kSeconde};
    if (type == 1) return DebutMoisIndex(MoisIndex(date) + 1);
    return ArrondiSeconde(date + kPas[std::clamp(type, 2, 10)]);
}

std::vector<TGraduation> GraduationsTemps(TDateTime debut, double amplitude, int rwidth, int type,
                                          bool standard) {
    std::vector<TGraduation> graduations;
    // Written as !(amplitude > 0) so that NaN is refused along with zero and negative values. A
    // start outside the accepted range also gives an empty result.
    if (!(amplitude > 0) || !std::isfinite(debut) || debut < 1 || debut > 2958465) return graduations;
    const TDateTime fin = debut + amplitude;
    TDateTime t = PremiereGraduation(debut, type);
    for (int i = 0; i < kMaxGraduations; ++i) {
        t = GraduationSuivante(t, type);
        if (t > fin) break;
        // Only the kind and label use the reversed date; the position below still comes from t. On
        // a reversed scale t = 1.25 reads as 1.75, that is 18:00, the 18 hours left before 2.
        const TDateTime cle = standard ? t : 3 - t;
        graduations.push_back(GraduationDe(cle, type, DateToXFenetre(t, debut, amplitude, rwidth)));
    }
    return graduations;
}

// Needs ticks in ascending x and a textWidth measured in the font used for painting. With labels
// 20 pixels wide at x = 10, 30 and 54, the first ends at 20, the second would start at 20 and is
// dropped, and the third starts at 44 and stays.
void RetireLibellesChevauchants(std::vector<TGraduation>& graduations, const TTextWidth& textWidth) {
    constexpr int kEcart = 2;  // pixels between two labels
    bool premier = true;
    int finPrecedent = 0;
    for (TGraduation& g : graduations) {
        if (g.libelle.empty()) continue;
        const int largeur = textWidth(g.libelle);
        const int debut = g.x - largeur / 2;
        // The first label has nothing before it, so it may start left of 0. A dropped label leaves
        // finPrecedent alone, because the next one is compared with the last label kept.
        if (!premier && debut < finPrecedent + kEcart) {
            g.libelle.clear();
            continue;
        }
        premier = false;
        finPrecedent = debut + largeur;
    }
}

TGraduationsDistance GraduationsDistance(TDateTime positionAffectee, double amplitude,
                                         double distanceTotale, TEchelleDistancePrecision precision,
                                         int rwidth, const TTextWidth& textWidth) {
    TGraduationsDistance result;
    result.DistanceDebut = (positionAffectee - 1) * distanceTotale;
    result.DistanceFin = (positionAffectee - 1 + amplitude) * distanceTotale;
    const double d = result.DistanceFin - result.DistanceDebut;
    if (d == 0) return result;
    const double e = rwidth / d;
    // A zero width would otherwise lead to a division by zero when the automatic step is computed.
    if (e == 0) return result;
    switch (precision) {
        case epdKm: result.Pas = 1; break;
        case epdKm10: result.Pas = 10; break;
        case epdKm100: result.Pas = 100; break;
        default: {
            // The automatic step is the smallest listed one that leaves room for the sample text.
            // At 2 pixels per unit, a 40-pixel text needs l = 20, so the step is 100. Above 100, l
            // itself is used.
            const double l = textWidth("  1000  ") / e;
            result.Pas = l;
            for (double pas : {0.01, 0.1, 1.0, 10.0, 100.0}) {
                if (l <= pas) {
                    result.Pas = pas;
                    break;
                }
            }
        }
    }
    if (!(result.Pas > 0)) return result;
    // Bounds of the window as distance left to the end. With a total of 200, position 1.25 and
    // amplitude 0.5, the window runs from 50 to 150 and so do bas and haut; the tick for bas lies
    // at the right edge and the one for haut at the left.
    const double bas = distanceTotale - result.DistanceFin;
    const double haut = distanceTotale - result.DistanceDebut;
    // Multiplying i by the step avoids summing up rounding errors. Multiples below bas use up
    // turns without giving a tick, so i may run further than the tick limit.
    for (int i = 0; i < kMaxGraduations * 10; ++i) {
        const double h = i * result.Pas;
        if (h >= distanceTotale || result.Graduations.size() >= kMaxGraduations) break;
        if (h < bas || h > haut) continue;
        std::string libelle = result.Pas < 1 ? FormatFloatZem("0.0", h, CurrentZemFormatSettings())
                                             : std::to_string(DelphiRound(h));
        result.Graduations.push_back(
            Graduation(ArrondiPixel(rwidth - e * (h - bas)), gkGrande, false, std::move(libelle)));
    }
    return result;
}

// ---- painting ----

void TzemCalqueEchelle::SetMargeEchelle(int value) {
    if (value == margeEchelle_) return;
    margeEchelle_ = value;
    Invalidate();
}

void TzemCalqueEchelle::Axe(QPainter& painter) const {
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawLine(EcranX(0), Y(), EcranX(RWidth()), Y());
}

void TzemCalqueEchelle::GrandeGraduation(QPainter& painter, int x) const {
    // Three adjacent lines make a mark 3 pixels wide. Like the other marks, it uses the pen
    // already set on the painter.
    for (int dx = -1; dx <= 1; ++dx) painter.drawLine(EcranX(x) + dx, Y(), EcranX(x) + dx, Y() + 5);
}

void TzemCalqueEchelle::PetiteGraduation(QPainter& painter, int x) const {
    painter.drawLine(EcranX(x), Y(), EcranX(x), Y() + 4);
}

void TzemCalqueEchelle::MiniGraduation(QPainter& painter, int x) const {
    painter.drawLine(EcranX(x), Y(), EcranX(x), Y() + 3);
}

void TzemCalqueEchelle::GraduationHaute(QPainter& painter, int x) const {
    painter.drawLine(EcranX(x), Y(), EcranX(x), Y() - 2);
}

// Centres the text on the tick with the same halved width as RetireLibellesChevauchants; the two
// must agree or kept labels could overlap.
void TzemCalqueEchelle::LibelleGraduation(QPainter& painter, int x, const std::string& text) const {
    const QString texte = ToQString(text);
    const QFontMetrics metrics = painter.fontMetrics();
    const int largeur = metrics.horizontalAdvance(texte);
    const QRect fond(EcranX(x) - largeur / 2, Y() + 5, largeur, metrics.height());
    painter.fillRect(fond, QColor(240, 240, 240));
    painter.drawText(fond, Qt::AlignCenter, texte);
}

void TzemCalqueEchelle::DessineGraduation(QPainter& painter, const TGraduation& graduation) const {
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    if (graduation.kind == gkGrande) GrandeGraduation(painter, graduation.x);
    if (graduation.kind == gkPetite) PetiteGraduation(painter, graduation.x);
    if (graduation.kind == gkMini) MiniGraduation(painter, graduation.x);
    if (graduation.haute) GraduationHaute(painter, graduation.x);
    // Drawn last, because the label's filled background starts on the last row of a large mark.
    if (!graduation.libelle.empty()) LibelleGraduation(painter, graduation.x, graduation.libelle);
}

void TzemCalqueEchelleTemps::Paint(QPainter& painter) {
    TzemCalqueEchelle::Paint(painter);
    if (!HasFenetre()) return;
    Axe(painter);
    TypeGraduation = ChoixGraduation(RWidth(), Amplitude());
    const bool standard = zemConteneur()->GetzemPlage()->GetEchelleStandard();
    std::vector<TGraduation> graduations = GraduationsTemps(Debut(), Amplitude(), RWidth(), TypeGraduation, standard);
    const QFontMetrics metrics = painter.fontMetrics();
    // The metrics come from the painter's current font, the one LibelleGraduation draws with.
    RetireLibellesChevauchants(graduations, [&metrics](const std::string& text) { return metrics.horizontalAdvance(ToQString(text)); });
    for (const TGraduation& g : graduations) DessineGraduation(painter, g);
}

void TzemCalqueEchelleDistance::Paint(QPainter& painter) {
    TzemCalqueEchelle::Paint(painter);
    if (!HasFenetre()) return;
    Axe(painter);
    const QFontMetrics metrics = painter.fontMetrics();
    // A zero distanceTotale gives no ticks and sets both published distances to 0.
    const TGraduationsDistance graduations = GraduationsDistance(
        zemConteneur()->GetzemPlage()->GetPositionAffectee(), Amplitude(), distanceTotale, precision,
        RWidth(), [&metrics](const std::string& text) { return metrics.horizontalAdvance(ToQString(text)); });
    DistanceDebut = graduations.DistanceDebut;
    DistanceFin = graduations.DistanceFin;
    for (const TGraduation& g : graduations.Graduations) DessineGraduation(painter, g);
}

// ---- event buttons ----

TDateTime TZemEventButton::GetDateDebut() const {
    // Takes the first event in list order, without looking for the earliest.
    return events_.GetCount() == 0 ? 0 : events_.GetItem(0)->GetstartDateLocal();
}

// Each button is allocated on its own, so the returned reference survives later additions; it ends
// with Clear.
TZemEventButton& TZemEventButtonList::Add() {
    buttons_.push_back(std::make_unique<TZemEventButton>());
    return *buttons_.back();
}

void TZemEventButtonList::VideEvenements() {
    for (auto& button : buttons_) button->Events().Clear();
}

}  // namespace karvelon
