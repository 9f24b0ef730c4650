/*
 * Provides stateless helpers for durations, calendar steps and infraction points. Spans and dates
 * are real numbers of days, so results that must be whole minutes go through MinutesDe, which the
 * formatting routines and CompareMinutes share. Week routines rest on the ISO day number, and the
 * points routines climb a scale whose steps grow until a ceiling.
 */
#include "engine/frame/uZemRoutinesCalcul.h"

#include <algorithm>
#include <cstdio>

namespace karvelon {

bool IsActiviteDansService(TActivite Activite, bool Equipage, bool DispoDansS, bool DDDansService) {
    switch (Activite) {
        case aConduite:
        case aTravail:
            return true;
        case aDispo:
            return DispoDansS && (!Equipage || DDDansService);
        default:
            return false;
    }
}

int MinInteger(int A, int B) { return A < B ? A : B; }

TDateTime MinDate(TDateTime A, TDateTime B) { return A < B ? A : B; }

// When A is later by less than 1 ms the result is B, so noise in A does not move the date.
TDateTime MaxDateTolerance(TDateTime A, TDateTime B) { return A - B >= kOneMilliSecond ? A : B; }

std::string DureeToHHMM(TDateTime Duree) {
    // Rounding to whole minutes comes before the split, so 59.6 minutes gives 01:00 and never
    // 00:60.
    const std::int64_t minutes = MinutesDe(Duree);
    char text[48];
    std::snprintf(text, sizeof text, "%.2lld:%.2lld", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    return text;
}

std::string DureeHNN(TDateTime Duree) {
    const std::int64_t minutes = MinutesDe(Duree);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    return text;
}

namespace {

constexpr TDateTime kDemiHeure = 30 * kOneMinute;

// Points grow by Increment x k for the k-th step of Pas beyond Base, from Depart, up to Plafond.
int PointsParPas(TDateTime Valeur, TDateTime Base, TDateTime Pas, std::int64_t Depart,
                 std::int64_t Increment, std::int64_t Plafond) {
    std::int64_t points = Depart;
    // The ceiling also ends the loop, however large the value. For genre 4, an excess of 2 h 30
    // passes the steps at 1 h and 2 h: 7 + 2 + 4 = 13 points.
    for (std::int64_t k = 1; points < Plafond && Valeur > Base + static_cast<double>(k) * Pas; ++k)
        points += Increment * k;
    return static_cast<int>(std::min(points, Plafond));
}

}  // namespace

// Does not decide whether there is an infraction: genres 1 to 6 return their starting points even
// when the norm is respected, so the caller must have checked that first.
int CalculNbPoint(int Genre, TDateTime Valeur, TDateTime Norme) {
    switch (Genre) {
        case 1:
        case 2:
        case 3:  // excess, half-hour steps: 1, 2, 4, 7, 11 ...
            return PointsParPas(Valeur, Norme + kOneMilliSecond, kDemiHeure, 1, 1, 37);
        case 4:  // excess, hour steps: 7, 9, 13, 19, 27 ...
            return PointsParPas(Valeur, Norme + kOneMilliSecond, kOneHour, 7, 2, 79);
        case 5:
        case 6: {  // shortfall, half-hour steps
            // The added millisecond makes an exact half hour count as a full step: 30 minutes
            // short gives 2 points, while 30 minutes of excess in genres 1 to 3 still gives 1.
            const TDateTime d = Norme - Valeur + kOneMilliSecond;
            std::int64_t points = 1;
            for (std::int64_t k = 1; points < 37 && static_cast<double>(k) * kDemiHeure < d; ++k)
                points += k;
            return static_cast<int>(std::min<std::int64_t>(points, 37));
        }
        default:
            return 0;
    }
}

TDateTime DureePeriodeReference(bool Equipage) { return Equipage ? 1.25 : 1.0; }

TDateTime JourSemaineAvant(TDateTime Date, int JourIso) {
    // Adding 7 keeps the left operand of % positive, so the shift is 0 to 6 days. From a Wednesday
    // (3) back to Sunday (7): (3 - 7 + 7) % 7 = 3 days; a date already on the wanted day does not
    // move.
    return Date - (DayOfWeekIso(Date) - JourIso + 7) % 7;
}

TDateTime JourSemaineApres(TDateTime Date, int JourIso) {
    return Date + (JourIso - DayOfWeekIso(Date) + 7) % 7;
}

TDateTime LundiDeLaSemaine(TDateTime Date) {
    const TDateTime day = DateOf(Date);
    return day - (DayOfWeekIso(day) - 1);
}

TDateTime ChoixDebutSemaine(bool Garder, TDateTime Reference, TDateTime Date) {
    return Garder ? Date : LundiDeLaSemaine(Reference);
}

TDateTime TronqueDate(int Genre, TDateTime Date) {
    if (Genre != 0 && Genre != 1) return Date;
    int h = 0, mi = 0, s = 0, ms = 0;
    DecodeTime(Date, h, mi, s, ms);
    return DateOf(Date) + EncodeTime(h, mi, Genre == 0 ? 0 : s, 0);
}

std::int64_t MinutesDe(TDateTime Duree) {
    // Bounded so that absurd inputs cannot overflow the conversion.
    constexpr double kBorne = 1e15;
    return DelphiRound(std::clamp(Duree * 1440.0, -kBorne, kBorne));
}

TDateTime MinutesEnDuree(std::int64_t N) {
    // Beyond some twenty years of minutes the sum is multiplied instead, to stay quick.
    constexpr std::int64_t kSommeMaxi = 10'000'000;
    const std::int64_t n = N < 0 ? -N : N;
    if (n > kSommeMaxi) return static_cast<double>(N) * kOneMinute;
    const TDateTime pas = N < 0 ? -kOneMinute : kOneMinute;
    TDateTime result = 0;
    // Each addition rounds, so the sum can differ in its last bits from N * kOneMinute; swapping
    // one for the other can change exact comparisons.
    for (std::int64_t i = 0; i < n; ++i) result += pas;
    return result;
}

TDateTime IncMonth(TDateTime Date, int N) {
    int y = 0, m = 0, d = 0;
    DecodeDate(Date, y, m, d);
    // Months are counted from zero across years, so a year change needs no special case. 31
    // January 2023 plus 1 gives 24277, hence year 2023, month 2, and the day is clamped to 28.
    const int mois = y * 12 + (m - 1) + N;
    // Division truncates toward zero, so negative totals are shifted by 11 to round down: -1 gives
    // year -1, month 12.
    const int annee = mois >= 0 ? mois / 12 : (mois - 11) / 12;
    const int nouveauMois = mois - annee * 12 + 1;
    const int jour = std::min(d, DaysInMonth(annee, nouveauMois));
    const TDateTime jourCible = EncodeDate(annee, nouveauMois, jour);
    return jourCible + TimeOf(Date);
}

int CompareMinutes(TDateTime A, TDateTime B) {
    // Each side is rounded on its own: 4:30:20 equals 4:30:00, yet 4:30:31 is greater than
    // 4:30:29.
    const std::int64_t a = MinutesDe(A), b = MinutesDe(B);
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace karvelon
