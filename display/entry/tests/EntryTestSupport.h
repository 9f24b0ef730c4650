/*
 * Reduces an event list to what a test wants to compare, either short activity texts or the events
 * of one class, in list order and without changing the list.
 */
#pragma once
// Short texts of entered events for table comparisons.
#include <string>
#include <vector>

#include "display/entry/zemActiviteUtils.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"

namespace karvelon::testing {

// "C 06:00-10:30" per activity (local times), in list order.
inline std::vector<std::string> ActivitesLocales(const TEventList& list) {
    std::vector<std::string> result;
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* a = dynamic_cast<const TEventActivite*>(list.GetItem(i));
        // Events of other classes are skipped, so an index in the result is not an index in the
        // list.
        if (!a) continue;
        result.push_back(ActiviteTypeToLettre(a->GetTypeActivite()) + " " +
                         TempsVersHeureTexte(a->GetstartDateLocal()) + "-" +
                         TempsVersHeureTexte(a->GetendDateLocal()));
    }
    return result;
}

template <class E>
std::vector<const E*> EventsOf(const TEventList& list) {
    // The pointers come from the list and own nothing; a class derived from E matches too.
    std::vector<const E*> result;
    for (int i = 0; i < list.GetCount(); ++i)
        if (const auto* e = dynamic_cast<const E*>(list.GetItem(i))) result.push_back(e);
    return result;
}

}  // namespace karvelon::testing
