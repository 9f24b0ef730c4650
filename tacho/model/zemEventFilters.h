#pragma once
// Event filters: small immutable, reference-counted objects that decide event by event whether
// a search wants it. accept returns 0 for an accepted event, any other value for a rejected one.
#include <cstdint>
#include <memory>
#include <vector>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TEventZEM;

class IZemEventFilter {
public:
    virtual ~IZemEventFilter() = default;
    virtual std::int32_t accept(const TEventZEM& event) const = 0;
};
using TZemEventFilterRef = std::shared_ptr<const IZemEventFilter>;

constexpr std::int32_t kFilterAccepte = 0;
constexpr std::int32_t kFilterRejete = 1;

// Abstract base of the filters; no state of its own.
class TZemEventFilter : public IZemEventFilter {
protected:
    static std::int32_t Result(bool accepted) { return accepted ? kFilterAccepte : kFilterRejete; }
};

class TZemEventFilterAcceptAll : public TZemEventFilter {
public:
    std::int32_t accept(const TEventZEM&) const override { return kFilterAccepte; }
};

// Accepted when every non-null filter accepts (asked in order, up to the first rejection).
class TZemEventFilterAnd : public TZemEventFilter {
public:
    explicit TZemEventFilterAnd(std::vector<TZemEventFilterRef> filters) : filters_(std::move(filters)) {}
    std::int32_t accept(const TEventZEM& event) const override;

private:
    std::vector<TZemEventFilterRef> filters_;
};

// Accepted when the inner filter rejects (a null inner filter accepts everything).
class TZemEventFilterNot : public TZemEventFilter {
public:
    explicit TZemEventFilterNot(TZemEventFilterRef filter) : filter_(std::move(filter)) {}
    std::int32_t accept(const TEventZEM& event) const override;

private:
    TZemEventFilterRef filter_;
};

class TZemEventFilterAcceptID : public TZemEventFilter {
public:
    explicit TZemEventFilterAcceptID(std::int32_t id) : id_(id) {}
    std::int32_t accept(const TEventZEM& event) const override;

private:
    std::int32_t id_;
};

// Events overlapping the period: in UTC with the 1 ms tolerance (touching events are rejected),
// else in local time with plain comparisons.
class TZemEventFilterAcceptPeriod : public TZemEventFilter {
public:
    TZemEventFilterAcceptPeriod(bool isGMT, TDateTime start, TDateTime end)
        : start_(start), end_(end), isGMT_(isGMT) {}
    std::int32_t accept(const TEventZEM& event) const override;

private:
    TDateTime start_;
    TDateTime end_;
    bool isGMT_;
};

// Events lying inside the UTC period (bounds included).
class TZemEventFilterAcceptInsidePeriod : public TZemEventFilter {
public:
    TZemEventFilterAcceptInsidePeriod(TDateTime start, TDateTime end) : start_(start), end_(end) {}
    std::int32_t accept(const TEventZEM& event) const override;

private:
    TDateTime start_;
    TDateTime end_;
};

// Activities of one kind; any other event raises std::bad_cast.
class TZemEventFilterAcceptActiviteType : public TZemEventFilter {
public:
    explicit TZemEventFilterAcceptActiviteType(TActiviteType type) : type_(type) {}
    std::int32_t accept(const TEventZEM& event) const override;

private:
    TActiviteType type_;
};

class TZemEventFilterAcceptEventVitesse : public TZemEventFilter {
public:
    std::int32_t accept(const TEventZEM& event) const override;
};

class TZemEventFilterAcceptPlaceRecord : public TZemEventFilter {
public:
    std::int32_t accept(const TEventZEM& event) const override;
};

// Activities not backed by an inserted card.
class TZemEventFilterAcceptActiviteIncertaine : public TZemEventFilter {
public:
    std::int32_t accept(const TEventZEM& event) const override;
};

class TZemEventFilterAcceptCompanyLock : public TZemEventFilter {
public:
    std::int32_t accept(const TEventZEM& event) const override;
};

class TZemEventFilterAcceptVuCalibration : public TZemEventFilter {
public:
    std::int32_t accept(const TEventZEM& event) const override;
};

// Activities and card insertion records of a slot (-1 for all) or of any slot; other events.
class TZemEventFilterAcceptSlotNumber : public TZemEventFilter {
public:
    explicit TZemEventFilterAcceptSlotNumber(std::int32_t slot) : slot_(slot) {}
    std::int32_t accept(const TEventZEM& event) const override;

private:
    std::int32_t slot_;
};

// Activities of the raw versions (Brutes) or of the current versions.
class TZemEventFilterAcceptDonneesBrutes : public TZemEventFilter {
public:
    explicit TZemEventFilterAcceptDonneesBrutes(bool brutes) : brutes_(brutes) {}
    std::int32_t accept(const TEventZEM& event) const override;

private:
    bool brutes_;
};

// Shorthands for the filters the event list builds.
TZemEventFilterRef FiltreSlot(std::int32_t slot);
TZemEventFilterRef FiltreVersion(bool brutes);  // accepts raw activities, else current ones
TZemEventFilterRef FiltreEt(TZemEventFilterRef a, TZemEventFilterRef b);

}  // namespace karvelon
