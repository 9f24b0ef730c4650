/*
 * Turns an event list into the text rows of the reading lists: events and faults with their
 * warnings, records, and detected anomalies. Each builder walks its list by index, sorts out the
 * entries by dynamic_cast, drops those outside the options or the period, composes two localized
 * texts and hands them to RowOf, which adds the local dates and the duration. Rows keep the order
 * in which the entries were read. No state is kept between calls: the period, the options and the
 * localizer come in as arguments, and the rows hold their own strings.
 */
#include "display/panels/zemReadingRows.h"

#include <cmath>
#include <cstdio>

#include "display/core/zemLocalizer.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemNations.h"

namespace karvelon {

namespace {

// The number is cut to one byte before the lookup, so 256 would be looked up as 0.
std::string Nation(std::int32_t nation) {
    return NationToAlpha(static_cast<std::uint8_t>(nation), 3, '_');
}

// The format settings are read again at each call, not kept from an earlier one.
std::string DateCourte(TDateTime date) {
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    return FormatDateTimeZem(settings.ShortDateFormat, date, settings);
}

// Strips spaces at both ends and keeps inner ones: " AB 12 " has first = 1 and last = 5, so 5
// characters are kept, "AB 12". A blank text must leave early, since substr would throw with npos
// as its start.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The dates come from the same two getters that EventDansPeriode reads, so a row shows the very
// instants it was filtered on.
TReadingRow RowOf(const TEventZEM& event, std::string txt1, std::string txt2) {
    TReadingRow row;
    row.DHBegin = event.GetstartDateLocal();
    row.DHEnd = event.GetendDateLocal();
    row.DHDuree = DureeHHMM(row.DHBegin, row.DHEnd);
    row.TXT1 = std::move(txt1);
    row.TXT2 = std::move(txt2);
    return row;
}

bool EventDansPeriode(const TEventZEM& event, const TReadingPeriode& periode) {
    return DansPeriode(event.GetstartDateLocal(), event.GetendDateLocal(), periode);
}

std::string LibelleVehicule(const TID1BVehicule* id, const IZemLocalizer& loc) {
    // The null test comes first, so IsInvalid is called on an existing object; a null and an
    // invalid identification read the same.
    return id == nullptr || id->IsInvalid() ? loc.Lang_PasDeVehicule() : id->GetLibelle();
}

std::string LibelleCarte(const TID1BConducteur* id, const IZemLocalizer& loc) {
    return id == nullptr || id->IsInvalid() ? loc.Lang_PasDeCarte() : id->GetLibelle();
}

// "( De a A b : b-a Km )" of two odometers.
std::string Parcours(std::int32_t debut, std::int32_t fin, const IZemLocalizer& loc) {
    // The distance is signed and goes through std::to_string, while the two odometers go through
    // NumeroToStr: 1200 and 1250 end in ": 50" and the unit.
    return "( " + loc.Lang_De() + " " + NumeroToStr(debut, loc) + " " + loc.Lang_A() + " " +
           NumeroToStr(fin, loc) + " : " + std::to_string(fin - debut) + " " + loc.Lang_Kms() + " )";
}

// ---- upper list ----

void AddWarnings(const TEventList& events, const TEventFaultOptions& options,
                 const TReadingPeriode& periode, const IZemLocalizer& loc, TReadingRows& rows) {
    // Both detections are handed this one list, and the loop reads whatever it holds after them.
    // The list ends with the function, so the rows must take copies of the texts and dates, not
    // pointers to its entries.
    TEventList warnings;
    if (options.ReposPlusDe7HNonEntoureDeLieu) events.DetectMissingPlaceRecords(&warnings, 0);
    if (options.ReposMoinsDe3HCarteNonInseree) events.DetectReposSansCarte(&warnings);
    for (int i = 0; i < warnings.GetCount(); ++i) {
        const auto* entry = dynamic_cast<const TEventEventFaultAncetre*>(warnings.GetItem(i));
        if (entry == nullptr || !EventDansPeriode(*entry, periode)) continue;
        // Category 2 labels a warning; BuildEventFaultRows uses 0 for an event and 1 for a fault.
        rows.push_back(RowOf(*entry, loc.GetLibelleCategory(2),
                             loc.GetLibelleEventFaultType(entry->EventFaultType)));
    }
}

// The detail after the type's text; false when the event is neither an event nor a fault.
bool DetailEventFault(const TEventEventFaultAncetre& event, const IZemLocalizer& loc,
                      std::string& detail) {
    // An entry of a card names the vehicle it happened in; an entry of the unit names the card in
    // the driver slot at its beginning, after the bare number of its record purpose.
    if (const auto* card = dynamic_cast<const TEventCardEventFaultCustom*>(&event)) {
        detail = " - " + LibelleVehicule(card->GetEventVehicleRegistration(), loc);
        return true;
    }
    if (const auto* vu = dynamic_cast<const TEventVuEventFaultCustom*>(&event)) {
        detail = " (" + std::to_string(vu->EventFaultRecordPurpose) + ") - " +
                 LibelleCarte(vu->CardNumberDriverSlotBegin.get(), loc);
        return true;
    }
    return false;
}

// Asked before IsEvent: the answer picks both the option that lets the entry through and its
// category label.
bool IsFault(const TEventZEM& event) {
    return dynamic_cast<const TEventVuFault*>(&event) != nullptr ||
           dynamic_cast<const TEventCardFault*>(&event) != nullptr;
}

bool IsEvent(const TEventZEM& event) {
    return dynamic_cast<const TEventVuEvent*>(&event) != nullptr ||
           dynamic_cast<const TEventCardEvent*>(&event) != nullptr;
}

// ---- lower list ----

std::string TexteCalibration(const TEventVuCalibration& e, const IZemLocalizer& loc) {
    return loc.GetLibelleCalibrationPurpose(e.calibrationPurpose) + " - " + e.workshopName + " - " +
           loc.Lang_Odometre() + " (" + loc.Lang_Av() + ":" + NumeroToStr(e.oldOdometerValue, loc) +
           " - " + loc.Lang_Ap() + ":" + NumeroToStr(e.newOdometerValue, loc) + ")";
}

std::string TexteVehicleUsed(const TEventVehicleUsed& e, const IZemLocalizer& loc) {
    const TID1BVehicule* id = e.GetID1Bvehicule();
    return (id == nullptr ? std::string("???") : id->GetLibelle()) + " - " +
           Parcours(e.odometerBegin, e.odometerEnd, loc);
}

std::string TextePlace(const TEventPlaceRecord& e, const IZemLocalizer& loc) {
    // The country is a number held as text. Starting from 0 keeps the value defined when sscanf
    // reads no digits: "13" gives 13, an empty text gives 0.
    int pays = 0;
    std::sscanf(e.country.c_str(), "%d", &pays);
    std::string text = loc.GetLibellePays(static_cast<std::uint8_t>(pays));
    // Region 0 stands for no region and leaves its part out of the text.
    if (e.regionCode != 0) text += " - " + loc.GetLibelleRegion(static_cast<std::uint8_t>(e.regionCode));
    return text + " - " + NumeroToStr(e.OdometerValue, loc) + " " + loc.Lang_Kms() + " - " +
           loc.GetLibelleEntryType(e.entryType);
}

std::string TexteOverSpeeding(const TEventOverSpeeding& e, const IZemLocalizer& loc) {
    return LibelleCarte(e.GetID1B(), loc) + " - " + loc.Lang_Vitesse() + " (" + loc.Lang_Moy() +
           " : " + std::to_string(e.AverageSpeedValue) + ", " + loc.Lang_Max() + ": " +
           std::to_string(e.MaxSpeedValue) + ")";
}

std::string TexteCompanyLock(const TEventCompanyLock& e) {
    return e.companyName + " - (" + Nation(e.cardIssuingMemberState) + e.companyCardNumber + ")";
}

std::string TexteCarteUtilisee(const TeventVuCardIWRecord& e, const IZemLocalizer& loc) {
    const TID1BConducteur* id = e.GetID1BConducteur();
    // With an identification the name comes from its label and full number; without one it comes
    // from the names held in the record itself.
    std::string text = id != nullptr
                           ? id->GetLibelle() + " (" + id->GetIdentifiantComplet() + ") - "
                           : e.holderSurname + " " + e.holderFirstNames;
    text += " " + Parcours(e.vehicleOdometerValueAtInsertion, e.vehicleOdometerValueAtWithdrawal, loc);
    // Slot 0 is the driver's, 1 the co-driver's; another number is shown as unknown rather than
    // dropped.
    const std::string slot = e.cardSlotNumber == 0   ? loc.Lang_SlotConducteur()
                             : e.cardSlotNumber == 1 ? loc.Lang_SlotConvoyeur()
                                                     : loc.Lang_SlotInconnu();
    return text + " (" + slot + ")";
}

// "(DL: Carte:nnnn Tachy ) " when a card or the unit was downloaded.
std::string GroupeDechargement(const TEventZEMActivityRecordCustom& e, bool numeroCarte,
                               const IZemLocalizer& loc) {
    // Leaving with "" avoids an empty pair of parentheses. The other groups do the same, and each
    // one ends with a space, so TexteActivityRecord can chain them without separators.
    if (!e.CardDownloading && !e.VuDownloading) return {};
    std::string text = "(" + loc.Lang_DL() + ": ";
    if (e.CardDownloading)
        text += numeroCarte ? loc.Lang_Carte() + ":" + Nation(e.CardIssuingMemberState) + e.CardNumber + " "
                            : loc.Lang_Carte() + " ";
    if (e.VuDownloading) text += loc.Lang_Tachy() + " ";
    return text + ") ";
}

// With both flags set the text holds the two words in one pair of parentheses, display before
// printing.
std::string GroupeAffichage(bool display, bool printing, const IZemLocalizer& loc) {
    if (!display && !printing) return {};
    std::string text = "( ";
    if (display) text += loc.Lang_Affichage() + " ";
    if (printing) text += loc.Lang_Impression() + " ";
    return text + ") ";
}

// A record may carry a lock-in and a lock-out together; both words then stand in the same group.
std::string GroupeVerrouillage(const TEventZEMCompanyActivityRecord& e, const IZemLocalizer& loc) {
    if (!e.VuLockIn && !e.VuLockOut) return {};
    std::string text = "(" + loc.Lang_Lock() + ": ";
    if (e.VuLockIn) text += loc.Lang_Verrouillage() + " ";
    if (e.VuLockOut) text += loc.Lang_Deverrouillage() + " ";
    return text + ") ";
}

// The bounds of a plausible download date. An unsigned 32-bit count of seconds from 1970 runs out
// on 2106-02-07, and a zero count falls exactly on the lower bound, which the strict comparisons
// below reject.
const TDateTime k1970 = EncodeDate(1970, 1, 1);
const TDateTime k2106 = EncodeDate(2106, 2, 7);

std::string PeriodeDechargement(const TEventZEMActivityRecordCustom& e, bool bornee) {
    // With bornee both dates must lie strictly between the bounds. Without it the beginning alone
    // decides, and the end is then printed whatever its value.
    const bool shown = bornee ? e.DownloadPeriodBegin > k1970 && e.DownloadPeriodEnd > k1970 &&
                                    e.DownloadPeriodBegin < k2106 && e.DownloadPeriodEnd < k2106
                              : e.DownloadPeriodBegin > k1970;
    return shown ? DateCourte(e.DownloadPeriodBegin) + " " + DateCourte(e.DownloadPeriodEnd) : "";
}

std::string VehiculeControle(const TEventZEMActivityCardRecord& e, const IZemLocalizer& loc) {
    return loc.Lang_Vehicule() + ":" + Nation(e.VehicleRegistrationNation) +
           Trim(e.VehicleRegistrationNumber) + " ";
}

// Builds the text of the three activity records from the same groups. The unit's control record
// starts with the card number, so it passes false to GroupeDechargement, which would otherwise
// write that number a second time. Another kind gives "".
std::string TexteActivityRecord(const TEventZEMListe& event, const IZemLocalizer& loc) {
    if (const auto* c = dynamic_cast<const TEventZEMControlActivityRecord*>(&event))
        return VehiculeControle(*c, loc) + GroupeDechargement(*c, true, loc) +
               GroupeAffichage(c->Display, c->Printing, loc) + PeriodeDechargement(*c, false);
    if (const auto* c = dynamic_cast<const TEventZEMCompanyActivityRecord*>(&event))
        return VehiculeControle(*c, loc) + GroupeDechargement(*c, true, loc) +
               GroupeVerrouillage(*c, loc) + PeriodeDechargement(*c, false);
    if (const auto* c = dynamic_cast<const TEventZEMVuControlActivityRecord*>(&event))
        return loc.Lang_Carte() + ":" + Nation(c->CardIssuingMemberState) + c->CardNumber + " " +
               GroupeDechargement(*c, false, loc) + GroupeAffichage(c->Display, c->Printing, loc) +
               PeriodeDechargement(*c, true);
    return {};
}

}  // namespace

// The four cases are: the event covers the period's start, lies inside it, covers it whole, or
// covers its end. With a period of 10 to 20, an event from 5 to 10 passes by the first case since
// the ends count, and one from 21 to 25 fails all four.
bool DansPeriode(TDateTime start, TDateTime end, const TReadingPeriode& periode) {
    const TDateTime s = periode.StartDate;
    const TDateTime e = periode.EndDate;
    if (s == 0 || e == 0) return true;
    return (start <= s && end >= s) || (start >= s && end <= e) || (start <= s && end >= e) ||
           (start <= e && end >= e);
}

std::string DureeHHMM(TDateTime start, TDateTime end) {
    // Whole milliseconds first, so that an hour stored as days does not read 00:60.
    const double heures = std::nearbyint((end - start) * 86400000.0) / 3600000.0;
    // modf splits the hours: 0.0625 day is 5400000 ms, or 1.5 hours, which gives 1 and 0.5, then
    // 30 minutes and "01:30".
    double entieres = 0;
    const double reste = std::modf(heures, &entieres);
    // The rounded minutes are not carried into the hours: 1 h 59 min 40 s leaves 59.67 minutes,
    // rounded to 60, and reads "01:60".
    const auto minutes = static_cast<long>(std::nearbyint(reste * 60));
    const auto h = static_cast<long>(entieres);
    // Tested after the rounding, so a span of 20 seconds gives "" just as an empty one does.
    if (h == 0 && minutes == 0) return {};
    char text[32];
    // Hours are not wrapped into days, and two digits are a minimum: 26 hours read "26:00", 100
    // hours "100:00".
    std::snprintf(text, sizeof text, "%02ld:%02ld", h, minutes);
    return text;
}

TReadingRows BuildEventFaultRows(const TEventList& events, const TEventFaultOptions& options,
                                 const TReadingPeriode& periode, const IZemLocalizer& localizer) {
    TReadingRows rows;
    // Warnings exist for a driver's list only and are added first, ahead of the events and faults.
    // They do not depend on the Events and Faults options.
    if (options.TypeProprietaire == tpConducteur && options.Warnings)
        AddWarnings(events, options, periode, localizer, rows);
    for (int i = 0; i < events.GetCount(); ++i) {
        const auto* event = dynamic_cast<const TEventEventFaultAncetre*>(events.GetItem(i));
        if (event == nullptr) continue;
        const bool fault = IsFault(*event);
        // Reads as: a fault needs Faults, anything else needs Events and must be a known event
        // class. An entry that is neither is left out whatever the options say.
        if (!(fault ? options.Faults : options.Events && IsEvent(*event))) continue;
        std::string detail;
        if (!DetailEventFault(*event, localizer, detail) || !EventDansPeriode(*event, periode)) continue;
        rows.push_back(RowOf(*event, localizer.GetLibelleCategory(fault ? 1 : 0),
                             localizer.GetLibelleEventFaultTypeComplet(event->EventFaultType) + detail));
    }
    return rows;
}

// The first class that matches decides, and a kind not named here is refused, so a new kind of
// record must be added here before BuildListRows can list it.
bool ListeActivee(const TEventZEMListe& event, const TListOptions& o) {
    if (dynamic_cast<const TEventVehicleUsed*>(&event)) return o.VehicleUsed;
    if (dynamic_cast<const TeventVuCardIWRecord*>(&event)) return o.CarteUtilise;
    if (dynamic_cast<const TEventPlaceRecord*>(&event)) return o.Place;
    if (dynamic_cast<const TEventSpecificCondition*>(&event)) return o.SpecificCondition;
    if (dynamic_cast<const TEventOverSpeeding*>(&event)) return o.OverSpeeding;
    if (dynamic_cast<const TEventCompanyLock*>(&event)) return o.CompanyLock;
    if (dynamic_cast<const TEventVuCalibration*>(&event)) return o.VuCalibration;
    if (dynamic_cast<const TEventZEMVuControlActivityRecord*>(&event)) return o.Controle;
    // The control record of a card has no option and is listed each time; Controle governs the
    // unit's control record tested just above.
    if (dynamic_cast<const TEventZEMControlActivityRecord*>(&event)) return true;
    // Three options can let a company record in, and one is enough. With CompanyDownload alone, a
    // record that holds just a lock-in is refused, while one with a unit download is kept.
    if (const auto* c = dynamic_cast<const TEventZEMCompanyActivityRecord*>(&event))
        return o.CompanyActivityRecord || (o.CompanyLockUnlock && (c->VuLockIn || c->VuLockOut)) ||
               (o.CompanyDownload && (c->CardDownloading || c->VuDownloading));
    return false;
}

// Each class maps to a key of the localizer's list of record kinds. The keys are looked up there
// as text, so changing one here means changing that list too.
std::string LibelleTypeListe(const TEventZEM& event, const IZemLocalizer& localizer) {
    const char* key = nullptr;
    if (dynamic_cast<const TEventVehicleUsed*>(&event)) key = "0";
    else if (dynamic_cast<const TEventPlaceRecord*>(&event)) key = "1";
    else if (dynamic_cast<const TEventSpecificCondition*>(&event)) key = "2";
    else if (dynamic_cast<const TEventOverSpeeding*>(&event)) key = "3";
    else if (dynamic_cast<const TEventCompanyLock*>(&event)) key = "4";
    else if (dynamic_cast<const TeventVuCardIWRecord*>(&event)) key = "5";
    else if (dynamic_cast<const TEventVuCalibration*>(&event)) key = "6";
    else if (dynamic_cast<const TEventZEMControlActivityRecord*>(&event)) key = "7";
    else if (dynamic_cast<const TEventZEMCompanyActivityRecord*>(&event)) key = "8";
    else if (dynamic_cast<const TEventZEMVuControlActivityRecord*>(&event)) key = "9";
    if (key == nullptr) return "??????";
    return LocalizerValue(localizer.Lang_TypeZEMListe(), key);
}

// The last line takes what the casts above did not match; TexteActivityRecord itself answers ""
// for a kind it does not know.
std::string LibelleEvenementListe(const TEventZEMListe& event, const IZemLocalizer& loc) {
    if (const auto* e = dynamic_cast<const TEventVuCalibration*>(&event)) return TexteCalibration(*e, loc);
    if (const auto* e = dynamic_cast<const TEventVehicleUsed*>(&event)) return TexteVehicleUsed(*e, loc);
    if (const auto* e = dynamic_cast<const TEventPlaceRecord*>(&event)) return TextePlace(*e, loc);
    if (const auto* e = dynamic_cast<const TEventSpecificCondition*>(&event))
        return loc.GetLibelleSpecificConditionType(e->specificConditionType);
    if (const auto* e = dynamic_cast<const TEventOverSpeeding*>(&event)) return TexteOverSpeeding(*e, loc);
    if (const auto* e = dynamic_cast<const TEventCompanyLock*>(&event)) return TexteCompanyLock(*e);
    if (const auto* e = dynamic_cast<const TeventVuCardIWRecord*>(&event)) return TexteCarteUtilisee(*e, loc);
    return TexteActivityRecord(event, loc);
}

TReadingRows BuildListRows(const TEventList& events, const TListOptions& options,
                           const TReadingPeriode& periode, const IZemLocalizer& localizer) {
    TReadingRows rows;
    for (int i = 0; i < events.GetCount(); ++i) {
        const auto* event = dynamic_cast<const TEventZEMListe*>(events.GetItem(i));
        // The null test must stay first, as the two others dereference the event. The texts are
        // composed only for entries that pass all three.
        if (event == nullptr || !ListeActivee(*event, options) || !EventDansPeriode(*event, periode))
            continue;
        rows.push_back(RowOf(*event, LibelleTypeListe(*event, localizer),
                             LibelleEvenementListe(*event, localizer)));
    }
    return rows;
}

// Unit 0 gives km/h per second, turned into m/s² by 1000/3600: 9 becomes 2.5. The threshold is a
// double, so no fraction is lost in the division.
double SeuilDetection(const TAnomalyOptions& options) {
    return options.UniteAcceleration == 0 ? options.SeuilVitesse * 1000 / 3600 : options.SeuilVitesse;
}

// Appends to the caller's rows without clearing them, so a caller that wants a fresh list must
// pass an empty one.
bool BuildAnomalyRows(const TEventList& eventList, const TEventList& readingEvents,
                      const TAnomalyOptions& options, const TReadingPeriode& periode,
                      const IZemLocalizer& localizer, TReadingRows& rows) {
    bool found = false;
    auto add = [&](const TEventList& anomalies, bool vitesse) {
        // Counted before the period filter: three anomalies that all fall outside the period still
        // make the result true, with no row added.
        found = found || anomalies.GetCount() > 0;
        for (int i = 0; i < anomalies.GetCount(); ++i) {
            const auto* a = dynamic_cast<const TEventAnomaliesDetectees*>(anomalies.GetItem(i));
            if (a == nullptr || !EventDansPeriode(*a, periode)) continue;
            std::string alarme;
            std::string seuil;
            localizer.GetLibelleAlarme(a->TypeAnomalie, alarme);
            // The threshold text is asked for after a speed detection only; otherwise "TXT2" stays
            // empty. The last argument is true for units other than 0.
            if (vitesse)
                localizer.GetTexteSeuilAlarme(a->TypeAnomalie, a->DescriptionAnomalie, seuil,
                                              options.UniteAcceleration != 0);
            rows.push_back(RowOf(*a, alarme, seuil));
        }
    };
    // Speed is checked for a vehicle only, and a threshold of 0 or less switches the detection
    // off.
    if (options.TypeProprietaire == tpVehicule && options.SeuilVitesse > 0) {
        TEventList anomalies;
        eventList.DetectVitesseAnomalies(&readingEvents, &anomalies, SeuilDetection(options),
                                         options.UniteAcceleration);
        add(anomalies, true);
    }
    // With none of the three options set, the second detection is not run at all.
    const bool any = options.withCoupuresCourant || options.withSessionsTermineesIncorrectement ||
                     options.withAnomalieGenerateurImpulsion;
    if ((options.TypeProprietaire == tpVehicule || options.TypeProprietaire == tpConducteur) && any) {
        // A list apart from the speed one, so that each batch reaches add with its own flag and no
        // anomaly is added twice.
        TEventList anomalies;
        eventList.DetectEventFaultAnomalies(options.TypeProprietaire, &readingEvents,
                                            options.withAnomalieGenerateurImpulsion,
                                            options.withSessionsTermineesIncorrectement,
                                            options.withCoupuresCourant, &anomalies);
        add(anomalies, false);
    }
    return found;
}

}  // namespace karvelon
