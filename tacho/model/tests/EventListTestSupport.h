#pragma once
// Small builders shared by the event-list, anomaly and reading tests.
#include <cstdint>
#include <memory>
#include <vector>

#include "tacho/model/zemEventList.h"

namespace karvelon::testing {

// 2026-03-02 + day days, at the given time (UTC).
inline TDateTime At(int h, int mi = 0, int s = 0, int day = 0) {
    return EncodeDateTime(2026, 3, 2, 0, 0) + day + EncodeTime(h, mi, s);
}

inline std::unique_ptr<TEventActivite> Activite(TActiviteType type, TDateTime start, TDateTime end,
                                                std::uint8_t etatCarte = 1, std::int32_t slot = -1) {
    return std::make_unique<TEventActivite>(type, start, etatCarte, atInconnu, false, end - start, slot,
                                            "", "");
}

// Appends activities end to end from start: each entry is a kind and a duration in minutes.
struct Segment {
    TActiviteType type;
    int minutes;
    std::uint8_t etatCarte = 1;
};

inline std::vector<TEventActivite*> AddSuite(TEventList& list, TDateTime start,
                                             const std::vector<Segment>& segments) {
    std::vector<TEventActivite*> added;
    for (const Segment& s : segments) {
        const TDateTime end = start + s.minutes / 1440.0;
        added.push_back(list.Add(Activite(s.type, start, end, s.etatCarte)));
        start = end;
    }
    return added;
}

inline std::unique_ptr<TEventVitesse> Vitesses(TDateTime start, const std::vector<std::uint8_t>& speeds) {
    return std::make_unique<TEventVitesse>(speeds, static_cast<std::int32_t>(speeds.size()), start);
}

}  // namespace karvelon::testing
