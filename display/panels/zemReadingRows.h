#pragma once
// The rows of the reading lists (events and faults, records, detected anomalies), built from an
// event list without any widget: each row holds the fields "DHBegin", "DHEnd" (local instants),
// "DHDuree", "TXT1" and "TXT2".
#include <cstdint>
#include <string>
#include <vector>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class IZemLocalizer;
class TEventList;
class TEventZEM;
class TEventZEMListe;

struct TReadingRow {
    TDateTime DHBegin = 0;
    TDateTime DHEnd = 0;
    std::string DHDuree;
    std::string TXT1;
    std::string TXT2;
};
using TReadingRows = std::vector<TReadingRow>;

// The period of the lists (local instants); no filter while either bound is 0.
struct TReadingPeriode {
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
};

// Which of the three lists a panel shows.
enum TAffichageListe : std::uint8_t { alEventFault = 0, alList = 1, alAll = 2 };

// True when [start, end] meets the period, ends included, or when the period is open.
bool DansPeriode(TDateTime start, TDateTime end, const TReadingPeriode& periode);
// "hh:mm" of end - start; minutes rounded half to even (can read 60); "" for 00:00.
std::string DureeHHMM(TDateTime start, TDateTime end);

// ---- events, faults and warnings ----
struct TEventFaultOptions {
    TTypeProprietaire TypeProprietaire = tpInconnu;
    bool Events = true;
    bool Faults = true;
    bool Warnings = false;
    bool ReposPlusDe7HNonEntoureDeLieu = false;
    bool ReposMoinsDe3HCarteNonInseree = false;
};
TReadingRows BuildEventFaultRows(const TEventList& events, const TEventFaultOptions& options,
                                 const TReadingPeriode& periode, const IZemLocalizer& localizer);

// ---- records (vehicles used, cards used, places, ...) ----
struct TListOptions {
    bool VehicleUsed = true;
    bool CarteUtilise = true;
    bool Place = true;
    bool SpecificCondition = true;
    bool OverSpeeding = true;
    bool CompanyLock = true;
    bool VuCalibration = true;
    bool Controle = true;
    bool CompanyActivityRecord = true;
    bool CompanyLockUnlock = true;
    bool CompanyDownload = true;
};
bool ListeActivee(const TEventZEMListe& event, const TListOptions& options);
TReadingRows BuildListRows(const TEventList& events, const TListOptions& options,
                           const TReadingPeriode& periode, const IZemLocalizer& localizer);
// The kind of a record ("TXT1"), from the localizer's list of record kinds; "??????" for another.
std::string LibelleTypeListe(const TEventZEM& event, const IZemLocalizer& localizer);
// The text of a record ("TXT2"); "" for another kind of event.
std::string LibelleEvenementListe(const TEventZEMListe& event, const IZemLocalizer& localizer);

// ---- detected anomalies ----
struct TAnomalyOptions {
    TTypeProprietaire TypeProprietaire = tpInconnu;
    double SeuilVitesse = 0;             // 0 or less: no speed detection
    std::int32_t UniteAcceleration = -1;  // 0: km/h per second; another: m/s²
    bool withCoupuresCourant = false;
    bool withSessionsTermineesIncorrectement = false;
    bool withAnomalieGenerateurImpulsion = false;
};
// The threshold handed to the speed detection (m/s²).
double SeuilDetection(const TAnomalyOptions& options);
// True when a detection that ran found an anomaly, before the period filter.
bool BuildAnomalyRows(const TEventList& eventList, const TEventList& readingEvents,
                      const TAnomalyOptions& options, const TReadingPeriode& periode,
                      const IZemLocalizer& localizer, TReadingRows& rows);

}  // namespace karvelon
