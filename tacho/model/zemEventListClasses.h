#pragma once
// The events of a list other than the activities that the preparation of the activities reads,
// gathered by class in one walk, each class in list order: the steps that read one class walk it
// alone. The preparation neither adds nor removes such events; a sort may change their order.
#include <vector>

#include "tacho/model/zemEvents.h"

namespace karvelon {

struct TEvenementsParClasse {
    explicit TEvenementsParClasse(const std::vector<TEventZEM*>& items) {
        for (TEventZEM* event : items) {
            if (event == nullptr || event->IsActivite()) continue;
            // Classes apart from each other: an event is of one of them at most.
            if (auto* v = ClassCast<TEventVitesse>(event))
                vitesses.push_back(v);
            else if (const auto* p = ClassCast<TEventPlaceRecord>(event))
                places.push_back(p);
            else if (const auto* u = ClassCast<TEventVehicleUsed>(event))
                vehicules.push_back(u);
            else if (const auto* s = ClassCast<TeventVuCardIWRecord>(event))
                sessions.push_back(s);
            else if (const auto* k = ClassCast<TEventKilometrage>(event))
                dernierKilometrage = k;
            else if (const auto* c = ClassCast<TEventSpecificCondition>(event))
                conditions.push_back(c);
            else if (const auto* ec = ClassCast<TEventCardEvent>(event))
                evenementsCarte.push_back(ec);
            else if (const auto* ev = ClassCast<TEventVuEvent>(event))
                evenementsVu.push_back(ev);
        }
    }

    std::vector<TEventVitesse*> vitesses;
    std::vector<const TEventPlaceRecord*> places;
    std::vector<const TEventVehicleUsed*> vehicules;
    std::vector<const TeventVuCardIWRecord*> sessions;
    const TEventKilometrage* dernierKilometrage = nullptr;  // the last one
    std::vector<const TEventSpecificCondition*> conditions;
    std::vector<const TEventCardEvent*> evenementsCarte;
    std::vector<const TEventVuEvent*> evenementsVu;
};

}  // namespace karvelon
