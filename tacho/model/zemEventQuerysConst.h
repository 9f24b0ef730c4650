#pragma once
// Options of an event query and the kinds of hand modification of an activity.
#include <cstdint>
#include <initializer_list>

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
class TzemEventQueryOptions {
public:
    constexpr TzemEventQueryOptions() = default;
    constexpr TzemEventQueryOptions(std::initializer_list<TzemEventQueryOption> options) {
        for (TzemEventQueryOption option : options) Include(option);
    }
    static constexpr TzemEventQueryOptions FromWord(std::uint16_t bits) {
        TzemEventQueryOptions set;
        set.bits_ = bits;
        return set;
    }
    constexpr std::uint16_t ToWord() const { return bits_; }
    constexpr bool Contains(TzemEventQueryOption option) const { return (bits_ & Bit(option)) != 0; }
    constexpr TzemEventQueryOptions& Include(TzemEventQueryOption option) {
        bits_ = static_cast<std::uint16_t>(bits_ | Bit(option));
        return *this;
    }
    constexpr TzemEventQueryOptions& Exclude(TzemEventQueryOption option) {
        bits_ = static_cast<std::uint16_t>(bits_ & ~Bit(option));
        return *this;
    }
    friend constexpr bool operator==(TzemEventQueryOptions, TzemEventQueryOptions) = default;

private:
    static constexpr std::uint16_t Bit(TzemEventQueryOption option) {
        return static_cast<std::uint16_t>(1u << option);
    }
    std::uint16_t bits_ = 0;
};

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
