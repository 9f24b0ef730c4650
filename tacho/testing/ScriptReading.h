#pragma once
// What the tests of the views (charts, editors) stand on: a driver card reading written as an event
// script, merged by a manager and seen through a base and a query with its selection; the hand
// modifications the query hands on, recorded; the merged activity a test names by its start.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/model/zemSelectionActivite2.h"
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

// The reading and what sees it, in the order they must be made and freed (UTC dates meanwhile).
struct TScriptReading {
    // Reads the script into a card reading, merges it for the holder kind and links the base, the
    // query and the selection.
    void ChargeLecture(const char* script, TTypeProprietaire proprietaire = tpConducteur) {
        GetDateSettings().EnableLocalTime = false;
        lecture->SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoCarte1B>());
        ParseEvents(script, lecture->Getevents());
        lecture->Getevents().Sort();
        lecture->Getevents().LinkActivites(-1);
        manager.SetTypeProprietaire(proprietaire);
        manager.AddLecture(lecture.get(), true);
        manager.Rebuild(false);
        base.SetlectureManager(&manager);
        query->SetzemEventBase(&base);
        query->SetFZemSelectionActivite(&selection);
    }

    DateSettingsGuard dates;
    std::unique_ptr<TzemLecture> lecture = std::make_unique<TzemLecture>();
    TzemLectureManager manager;
    TzemEventBase base;
    std::unique_ptr<TzemEventQuery> query = std::make_unique<TzemEventQuery>();
    TzemSelectionActiviteEvent selection;
};

}  // namespace karvelon::testing
