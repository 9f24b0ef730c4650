#pragma once
// Small time and points routines shared by the calculation modules.
#include <cstdint>
#include <string>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// True for driving and other work; for availability when DispoDansS is set and the day is not a
// crew day or DDDansService is set; false otherwise.
bool IsActiviteDansService(TActivite Activite, bool Equipage, bool DispoDansS, bool DDDansService);

int MinInteger(int A, int B);
TDateTime MinDate(TDateTime A, TDateTime B);           // A when A < B, else B
TDateTime MaxDateTolerance(TDateTime A, TDateTime B);  // A when later than B by 1 ms or more

// Hours (at least two digits), ":", minutes on two digits, from the duration rounded to the
// minute: 07:05, 123:40.
std::string DureeToHHMM(TDateTime Duree);
// The same with the hours as they come ("0:45", "4:30").
std::string DureeHNN(TDateTime Duree);

// Points of an excess (genres 1 to 4) or of a shortfall (genres 5 and 6); 0 for other genres.
int CalculNbPoint(int Genre, TDateTime Valeur, TDateTime Norme);

// Reference period of a daily rest: 30 h for a crew, 24 h otherwise.
TDateTime DureePeriodeReference(bool Equipage);

// Monday 00:00 of the week of Date.
TDateTime LundiDeLaSemaine(TDateTime Date);
// The nearest date on or before (Avant) / on or after (Apres) Date falling on the ISO day of
// week JourIso (1 Monday .. 7 Sunday); the time of day is kept.
TDateTime JourSemaineAvant(TDateTime Date, int JourIso);
TDateTime JourSemaineApres(TDateTime Date, int JourIso);
// Date when Garder is set; else the Monday on or before Reference.
TDateTime ChoixDebutSemaine(bool Garder, TDateTime Reference, TDateTime Date);

// Genre 0 drops the seconds and milliseconds, 1 the milliseconds; any other leaves Date as is.
TDateTime TronqueDate(int Genre, TDateTime Date);

// Duree in minutes, rounded to the nearest integer (halves to even), sign kept.
std::int64_t MinutesDe(TDateTime Duree);
// N minutes as a span, summed one minute at a time (negative N subtracts).
TDateTime MinutesEnDuree(std::int64_t N);

// Date moved by N months, the day clamped to the last day of the target month, time kept.
TDateTime IncMonth(TDateTime Date, int N);
// Compares two spans rounded to the minute: -1, 0, 1.
int CompareMinutes(TDateTime A, TDateTime B);

constexpr TDateTime Heures(int h, int m = 0) { return (h * 60 + m) / 1440.0; }
constexpr TDateTime k20Minutes = 20 * kOneMinute;
constexpr TDateTime k30Minutes = 30 * kOneMinute;

// Instants and durations compared with CompareDateTime's millisecond tolerance.
inline bool Avant(TDateTime a, TDateTime b) { return CompareDateTime(a, b) < 0; }
inline bool AuMoins(TDateTime a, TDateTime b) { return CompareDateTime(a, b) >= 0; }
inline bool Depasse(TDateTime a, TDateTime b) { return CompareDateTime(a, b) > 0; }

}  // namespace karvelon
