#pragma once
// Options of an event query and the kinds of hand modification of an activity.
#include <cstdint>

#include "tacho/model/zemBitSet.h"

namespace karvelon {

// Display and entry options read by the views (the query itself does not act on them).
enum TzemEventQueryOption : std::uint8_t {
    eqoAvecSaisieDecoupage = 0,
    eqoAvecSaisieLieuReposHebdo = 1,
    eqoAvecCodeJournees = 2,
    eqoAvecHorsChamps = 3,
    eqoAvecTrajetPrive = 4,
    eqoSpecifCoupureSuisse = 5,
    eqoAvecReposEquipage = 6,
    eqoTransoHorsChampsEnDispo = 7,
    eqoTransoHorsChampsEnTravail = 8,
};

// Set of query options stored in 16 bits, option N being bit N.
using TzemEventQueryOptions = TBitSet<TzemEventQueryOption, std::uint16_t>;

// Kind of hand modification, with the value the views send for it.
enum TTypeModif : std::uint8_t {
    tmReposType = 0,           // text "XM" (no rest kind), "JM" (daily) or "HM" (weekly)
    tmReposLieu = 1,           // integer 0, 1 or 2: weekly-rest place mark
    tmTypeActivite = 2,        // text: the activity type's letter
    tmTypeHorsChamps = 3,      // integer 0 to 4: specific-condition mark
    tmDHDebut = 4,             // date-time: new start, local time
    tmDuree = 5,               // date-time: new end, local time
    tmReposEquipage = 6,       // Boolean: crew rest
    tmEquipage = 7,            // Boolean: crew driving
    tmReposModifManuelle = 8,  // Boolean (true): rest modified by hand
    tmInconnu = 9,
};

}  // namespace karvelon
