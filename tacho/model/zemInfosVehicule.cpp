/*
 * Works out distances from the speed records in a vehicle's merged events and passes them to the
 * drivers who were at the wheel. For each vehicle, driving activities and speed records are walked
 * side by side, the metres of the seconds inside a period become its kilometres, and the result
 * goes to the driver found through the card number in the activity's context. The events are
 * changed in place in the managers' lists, so those managers must outlive the call. Two lookups
 * over the same merged list find the latest company lock and the latest next calibration.
 */
#include "tacho/model/zemInfosVehicule.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemID1B.h"

namespace karvelon {

namespace {

// Same length as kCardNumberKeyLength, so the last two of the 16 characters, the replacement and
// renewal indexes, don't count: numbers ending in 00 and 01 after the same 14 characters are one
// driver.
constexpr std::size_t kCardNumberKey = 14;

// Gives a pointer into the manager, not a copy; nullptr stands for both a missing manager and one
// without lists, so callers need a single test.
const TEventList* MergedList(const TzemLectureManager* manager) {
    if (manager == nullptr || manager->GetEventListCount() == 0) return nullptr;
    return &manager->GetEventList(0);
}

// The event of the class with the greatest key; the later one in list order on equal keys.
template <class E, class Key>
E* LatestBy(const TzemLectureManager* vehicule, Key key) {
    const TEventList* list = MergedList(vehicule);
    if (list == nullptr) return nullptr;
    E* best = nullptr;
    for (int i = 0; i < list->GetCount(); ++i) {
        auto* event = dynamic_cast<E*>(list->GetItem(i));
        // The null test on best comes first, so key is not called without an event; >= rather than
        // > lets the later of two equal keys win.
        if (event != nullptr && (best == nullptr || key(*event) >= key(*best))) best = event;
    }
    return best;
}

// What the speed records say of a period: the metres of their seconds inside it, and how many.
struct TMesureVitesse {
    double Metres = 0;
    std::size_t Secondes = 0;
};

// Adds the seconds of the record inside [start, end[.
void Mesure(const TEventVitesse& record, TDateTime start, TDateTime end, TMesureVitesse& mesure) {
    // The smaller of the announced count and the stored distances is used: 60 announced with 45
    // stored reads 45, and a negative count reads none.
    const auto seconds = std::min<std::size_t>(static_cast<std::size_t>(std::max(record.NbSecondes, 0)),
                                               record.Distances.size());
    for (std::size_t i = 0; i < seconds; ++i) {
        const TDateTime t = record.GetstartDateGMT() + static_cast<double>(i) * kOneSecond;
        // The start is included and the end is not, so a second falling exactly where one period
        // ends and the next begins counts for the next one only.
        if (CompareDateTime(t, start) >= 0 && CompareDateTime(t, end) < 0) {
            mesure.Metres += record.Distances[i];
            ++mesure.Secondes;
        }
    }
}

// Each search needs its own TFindEvent, as the two advance independently. The speed cursor is not
// reset between activities, which relies on the list giving both kinds in ascending order of
// start.
void CalcVehicleDistances(const TEventList& list, const std::vector<TConducteurInfos>& conducteurs) {
    TFindEvent findSpeed;
    TFindEvent findDriving;
    auto* record = list.FindFirstOf<TEventVitesse>(findSpeed);
    for (auto* activite = list.FindFirstOf<TEventActivite>(
             findDriving, std::make_shared<TZemEventFilterAcceptActiviteType>(atConduite));
         activite != nullptr; activite = list.FindNextOf<TEventActivite>(findDriving)) {
        const TDateTime start = activite->GetstartDateGMT();
        const TDateTime end = activite->GetendDateGMT();
        TMesureVitesse mesure;
        activite->SetKms(0);
        activite->SetAvecKms(false);
        while (record != nullptr && CompareDateTime(record->GetstartDateGMT(), start) < 0)
            record = list.FindNextOf<TEventVitesse>(findSpeed);
        if (record != nullptr && CompareDateTime(record->GetendDateGMT(), start) > 0 &&
            CompareDateTime(record->GetstartDateGMT(), end) < 0) {
            // Records read here are left behind the cursor, so their seconds are not counted again
            // for a later activity.
            while (record != nullptr && CompareDateTime(record->GetendDateGMT(), end) <= 0) {
                Mesure(*record, start, end, mesure);
                record = list.FindNextOf<TEventVitesse>(findSpeed);
            }
        }
        // Adding 0.5 before cutting rounds half up: 1499 m gives 1 km, 1500 m gives 2 km.
        activite->SetKms(static_cast<std::int32_t>(std::trunc(mesure.Metres / 1000 + 0.5)));
        activite->SetAvecKms(true);
        // Without a speed inside it the unit measured nothing: the driver keeps his card's distance.
        if (mesure.Secondes > 0) CopyDistanceToDriverActivite(*activite, conducteurs);
    }
}

}  // namespace

TEventCompanyLock* GetLastCompanyLock(const TzemLectureManager* vehicule) {
    return LatestBy<TEventCompanyLock>(vehicule, [](const TEventCompanyLock& e) { return e.GetstartDateGMT(); });
}

TEventVuCalibration* GetNextCalibration(const TzemLectureManager* vehicule) {
    return LatestBy<TEventVuCalibration>(vehicule,
                                         [](const TEventVuCalibration& e) { return e.nextCalibrationTime; });
}

void CalcDistanceFromSpeed(const std::vector<TConducteurInfos>& conducteurs,
                           const std::vector<TzemLectureManager*>& vehicules) {
    // A null manager or one without lists is skipped, and the other vehicles are still computed.
    for (const TzemLectureManager* vehicule : vehicules)
        if (const TEventList* list = MergedList(vehicule)) CalcVehicleDistances(*list, conducteurs);
}

void CopyDistanceToDriverActivite(const TEventActivite& activite,
                                  const std::vector<TConducteurInfos>& conducteurs) {
    if (conducteurs.empty() || !activite.GetContext()) return;
    const TSubContext* sub = activite.GetContext()->FindSubContext(TID1BClass::Of<TID1BConducteur>(), {});
    const auto* identity = sub != nullptr ? dynamic_cast<const TID1BConducteur*>(sub->GetIdentity()) : nullptr;
    if (identity == nullptr) return;
    // substr shortens only what is longer than 14 characters, so a shorter number is compared
    // whole.
    const std::string key = identity->CardNumberConducteur().substr(0, kCardNumberKey);
    const auto driver = std::find_if(conducteurs.begin(), conducteurs.end(), [&](const TConducteurInfos& c) {
        return c.DCNumero.substr(0, kCardNumberKey) == key;
    });
    // Only the first matching driver is tried; if he has no activity with the same period, nothing
    // is copied.
    if (driver == conducteurs.end()) return;
    if (TEventActivite* own = FindVehicleDrivingActivite(activite, *driver)) {
        own->SetAvecKms(activite.GetAvecKms());
        own->SetKms(activite.GetKms());
    }
}

TEventActivite* FindVehicleDrivingActivite(const TEventActivite& activite, const TConducteurInfos& conducteur) {
    const TEventList* list = MergedList(conducteur.Manager);
    if (list == nullptr) return nullptr;
    TFindEvent find;
    for (auto* own = list->FindFirstOf<TEventActivite>(find, std::make_shared<TZemEventFilterAcceptActiviteType>(atConduite));
         own != nullptr; own = list->FindNextOf<TEventActivite>(find))
        if (CompareActivitePeriod(*own, activite) == 0) return own;
    return nullptr;
}

int CompareActivitePeriod(const TEventActivite& a, const TEventActivite& b) {
    // Equality is exact, with no tolerance. The -1 says only "different" and gives no order, so
    // this can't serve as a sort comparison.
    return a.GetstartDateGMT() == b.GetstartDateGMT() && a.GetendDateGMT() == b.GetendDateGMT() ? 0 : -1;
}

}  // namespace karvelon
