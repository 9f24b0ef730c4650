#pragma once
// One holder as the business model keeps it: a card reading in a reading manager, seen through an
// event base and an event query, with an infringement source on that query.
#include <string>
#include <utility>
#include <vector>

#include "engine/frame/uZemModuleCalcul.h"
#include "engine/frame/zemInfractionSources.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::testing {

class SourceHolder {
public:
    // Local time is off while the holder lives.
    SourceHolder();
    SourceHolder(const SourceHolder&) = delete;
    SourceHolder& operator=(const SourceHolder&) = delete;

    // A card activity (slot -1) of the reading.
    TEventActivite* Add(TActiviteType type, TDateTime start, TDateTime duree, bool crew = false);
    // Activities following one another from start; the start of the next one.
    TDateTime Sequence(TDateTime start,
                       const std::vector<std::pair<TActiviteType, TDateTime>>& acts);
    // Sorts and links the reading, merges it in the manager and attaches base and query.
    void Ready();
    // Merges the reading's activities as they are (a reading filled and prepared elsewhere).
    void Attach();
    // Writes the activities into the card (WriteActivityDays), fills the reading from the card
    // through the analysis (the 1B file source reading a stream; the last activity ends where it
    // ends) and merges it (Attach). False when the analysis gives no reading.
    bool FromCard(CardFileContent card, const std::vector<TDonneesActivite>& activities);
    // Activity of the merged list at the index.
    TEventActivite& Merged(int index);
    // Stores each cut that the source reports on its activity, as the business model does.
    void StoreCuts();

    DateSettingsGuard dates;
    TzemLecture lecture;
    TzemLectureManager manager;
    TzemEventBase base;
    TzemEventQuery query;
    TzemInfractionSource source;
    std::vector<std::pair<TEventActivite*, std::string>> cuts;  // by StoreCuts
};

// A driver card with the typical identification and nothing else recorded (no events, faults,
// vehicles, places, specific conditions or days).
CardFileContent EmptyDriverCard();

// Writes the activities (following one another, whole minutes, crew when Equipier is set) into
// the driver card as its activity days; the day of the first one is rest before it. Returns the
// end of the last one, which the card only holds as its start: the end to give FromCard.
// The analysis drops the rest a card holds before its first other activity: the reading starts
// with the first driving, work or availability.
TDateTime WriteActivityDays(CardFileContent& card, const std::vector<TDonneesActivite>& activities);

}  // namespace karvelon::testing
