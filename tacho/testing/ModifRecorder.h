#pragma once
// Hand modifications as the event query hands them on, recorded for the tests of the views that
// ask for them (charts, editors), and the merged activity a test names by its start.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemEvents.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::testing {

// One modification the query handed on, as its handler saw it.
struct TModifVue {
    TTypeModif type;
    TDateTime debutActivite;
    std::string valeur;  // the value as text (dates as script times)
    bool enModification;  // inside the query's BeginModif / EndModif
    bool operator==(const TModifVue&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TModifVue& m) {
    return out << "{" << int(m.type) << " " << FormatScriptTime(m.debutActivite) << " " << m.valeur
               << (m.enModification ? " [bracketed]" : "") << "}";
}

// Installs handlers on the query that record every modification without applying it.
inline void EnregistreModifs(TzemEventQuery& query, std::vector<TModifVue>& modifs) {
    auto ajoute = [&query, &modifs](TTypeModif t, TEventActivite* a, std::string valeur) {
        modifs.push_back({t, a != nullptr ? a->GetstartDateLocal() : 0, std::move(valeur), query.IsModifying()});
    };
    query.OnAddModifString = [ajoute](TTypeModif t, TEventActivite* a, const std::string& v) { ajoute(t, a, v); };
    query.OnAddModifBoolean = [ajoute](TTypeModif t, TEventActivite* a, bool v) { ajoute(t, a, v ? "1" : "0"); };
    query.OnAddModifInteger = [ajoute](TTypeModif t, TEventActivite* a, std::int32_t v) {
        ajoute(t, a, std::to_string(v));
    };
    query.OnAddModifDateTime = [ajoute](TTypeModif t, TEventActivite* a, TDateTime v) {
        ajoute(t, a, FormatScriptTime(v));
    };
}

// The activity of the list that starts (local time) at the script time; nullptr when none.
inline TEventActivite* ActiviteALHeure(const TEventList& list, const std::string& start) {
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* a = dynamic_cast<TEventActivite*>(list.GetItem(i));
        if (a != nullptr && a->GetstartDateLocal() == ScriptTime(start)) return a;
    }
    return nullptr;
}

}  // namespace karvelon::testing
