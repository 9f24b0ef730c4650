#pragma once
// Odometer context shared by the activities of one card session, and the kilometre points from
// which the card-reading distance spread interpolates.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tacho/model/zemClassRef.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TID1B;
using TID1BClass = TClassRef<TID1B>;

// Auxiliary record of a context; kept for its creator, read by nobody.
struct TRuxooRecord {
    std::array<std::int32_t, 3> Identifiants{-1, -1, -1};
    std::int32_t Valeur = 0;
    TDateTime Date = 0;
};

// One odometer value of a sub-context.
struct TKilometrage {
    std::int32_t Valeur = 0;  // km
    TDateTime Date = 0;       // UTC
    bool Estime = false;      // interpolated rather than read from a record
};

// Part of a context that concerns one identity (not owned: identities belong to the identity
// list of the event list).
class TSubContext {
public:
    explicit TSubContext(TID1B* identity);
    virtual ~TSubContext();
    TSubContext(const TSubContext&) = delete;
    TSubContext& operator=(const TSubContext&) = delete;

    TID1B* GetIdentity() const { return identity_; }
    virtual std::unique_ptr<TSubContext> Clone() const = 0;

protected:
    // A sub-context made for a copy of an identity keeps that copy alive.
    void AdoptIdentity(std::unique_ptr<TID1B> copy);

private:
    TID1B* identity_;
    std::unique_ptr<TID1B> adopted_;
};
using TSubContextClass = TClassRef<TSubContext>;

// Odometer values known for one identity, kept in ascending order of date.
class TSubContextKilometrage : public TSubContext {
public:
    explicit TSubContextKilometrage(TID1B* identity) : TSubContext(identity) {}

    // Nothing when a value with exactly the same date exists; otherwise inserted in date order.
    void AddKilometrage(std::int32_t valeur, bool estime, TDateTime date);
    void AddFrom(const TSubContextKilometrage& other);
    // A sub-context for a copy of the identity, without values.
    std::unique_ptr<TSubContext> Clone() const override;

    const TKilometrage* GetEarliestKilometrage() const;  // nullptr when empty
    const TKilometrage* GetLatestKilometrage() const;    // nullptr when empty
    const std::vector<TKilometrage>& GetKilometrages() const { return values_; }

private:
    std::vector<TKilometrage> values_;
};

// Reference-counted context of the activities of one session (held as std::shared_ptr).
class IEventContext {
public:
    virtual ~IEventContext() = default;
    // Appends a sub-context; the context owns it from now on.
    virtual void Add(std::unique_ptr<TSubContext> subContext) = 0;
    // The first sub-context of the sub-context class (any when nil) whose identity is of the
    // identity class; nullptr when none.
    virtual TSubContext* FindSubContext(TID1BClass identityClass,
                                        TSubContextClass subContextClass) const = 0;
    virtual TRuxooRecord* GetRuxooRecord() const = 0;  // nullptr when the context has none
};

class TEventContext : public IEventContext {
public:
    TEventContext() = default;
    explicit TEventContext(std::unique_ptr<TSubContext> subContext);
    // An empty context that carries an auxiliary record.
    static std::shared_ptr<TEventContext> CreateWithRecord();

    void Add(std::unique_ptr<TSubContext> subContext) override;
    TSubContext* FindSubContext(TID1BClass identityClass,
                                TSubContextClass subContextClass) const override;
    TRuxooRecord* GetRuxooRecord() const override { return record_.get(); }

    int GetCount() const { return static_cast<int>(subContexts_.size()); }
    TSubContext* GetItem(int index) const;  // EListError outside the list

private:
    std::vector<std::unique_ptr<TSubContext>> subContexts_;
    std::unique_ptr<TRuxooRecord> record_;
};

// One odometer reading with its date rounded to the minute.
struct TPointKilometre {
    TPointKilometre(std::int32_t valeur, std::string source, bool estDebut, TDateTime date);

    TDateTime Date;
    std::int32_t Valeur;
    bool EstDebut;       // at the begin of a vehicle use or of a daily work period
    std::string Source;  // "VU" vehicle used, "PR" place record

    // "YYYYMMDDHHNN_" + value: two points with the same key are one reading.
    std::string GetKey() const;
    // The fields of the key: year, month, day, hour, minute, value.
    std::array<std::int32_t, 6> GetKeyFields() const;
};

// Kilometre points without two of the same minute and value.
class TPointKilometrageList {
public:
    // False (the point is dropped) when a point of the same key is already there.
    bool Add(const TPointKilometre& point);
    void Sort();  // ascending date (plain comparison)
    int GetCount() const { return static_cast<int>(points_.size()); }
    const TPointKilometre& GetItem(int index) const;  // EListError outside the list

private:
    std::vector<TPointKilometre> points_;
    std::vector<std::array<std::int32_t, 6>> keys_;  // the points' key fields, sorted
};

}  // namespace karvelon
