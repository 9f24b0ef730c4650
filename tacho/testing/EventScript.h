#pragma once
// Event lists written as text, for table tests: a parser that fills an owning event list from
// one line per event, and a canonical dump of a list in the same notation.
//
// A line:   <class> <start> <end> <kind> <card> <slot> [fields...]     (# starts a comment)
//   class   Activite, PlaceRecord, VehicleUsed, VuCardIWRecord, SpecificCondition, CardEvent,
//           VuEvent, Vitesse, Kilometrage
//   times   UTC, "HH:MM[:SS[.mmm]]" on the base day, "D/HH:MM..." D days after it (D may be
//           negative); "-" for the end: no duration
//   kind    C driving, R rest, T work, D availability, I unknown; "-" for other classes
//   card    0 unknown, 1 inserted, 2 withdrawn; "-" for other classes
//   slot    activity slot, card slot of a VuCardIWRecord; "-" elsewhere
//   fields  Activite: id=N orig=K crew kms=N avec md=N mf=N hc=N dec=<minutes>|<seconds>s
//                     brut=N encore ctx=N (activities naming the same N share one context)
//           PlaceRecord: odo=N type=begin|end|mbegin|mend|vbegin|vend
//           VehicleUsed: odo=A..B (B "-": still in use) vrn=REG
//           VuCardIWRecord: odo=A..B (B "-": card still inserted) card=NUMBER
//           SpecificCondition: type=N order=N;  CardEvent, VuEvent: type=N
//           Vitesse: v=S1,S2,... (one speed per second; the end column is ignored) debut fin
//           Kilometrage: odo=N
// A line "base YYYY-MM-DD" sets the base day of the following lines (2026-03-02 at first).
//
// The dump writes every event in list order in this notation (fields only when they differ
// from a fresh event; an activity's id only when it is not the minute of its start), then one
// line per odometer context, numbered in order of first use:
//   Contexte N <identity> <km>@<time>[~] ... [| <identity> ...]   (~: estimated value)
// where the identity is V:<registration>, C:<card number> or "-".
#include <stdexcept>
#include <string>

#include "tacho/model/zemEventList.h"

namespace karvelon::testing {

TDateTime DefaultScriptBase();  // 2026-03-02 00:00 UTC

// A script time relative to the base day; std::invalid_argument when malformed.
TDateTime ScriptTime(const std::string& text, TDateTime base = DefaultScriptBase());
// The canonical text of an instant relative to the base day (milliseconds rounded).
std::string FormatScriptTime(TDateTime time, TDateTime base = DefaultScriptBase());

// Appends the events of the script to an owning list; std::invalid_argument naming the line
// at the first malformed one (the events of the earlier lines stay in the list).
void ParseEvents(const std::string& script, TEventList& list);

std::string DumpEvents(const TEventList& list, TDateTime base = DefaultScriptBase());

}  // namespace karvelon::testing
