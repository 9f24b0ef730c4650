#pragma once
// Sources of readings and the source manager.
//
// A source delivers the raw data of one reading; the file source (uZemSource1B) and the
// manual-entry source (zemSourceSaisieManuelle) descend from TzemSource. The source manager
// groups the sources of a form and relays their new-data events.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TsourceSpecificInfo;
class T1BStruct;
class TzemSource1bFile;

// ---- components and removal notices ----

enum TOperation : std::uint8_t { opInsert, opRemove };

// A non-visual component: a name, and removal notices between components that refer to each
// other without owning. When a component is destroyed, every component registered with it
// receives Notification(it, opRemove) and forgets it.
class TzemComponent {
public:
    TzemComponent() = default;
    virtual ~TzemComponent();
    TzemComponent(const TzemComponent&) = delete;
    TzemComponent& operator=(const TzemComponent&) = delete;

    // Both components are told when the other is destroyed.
    void FreeNotification(TzemComponent* component);
    void RemoveFreeNotification(TzemComponent* component);

    std::string Name;

protected:
    virtual void Notification(TzemComponent* component, TOperation operation);

private:
    std::set<TzemComponent*> notified_;
};

// ---- sources ----

enum TzemSourceEventType : std::uint8_t {
    dsetConnecting,
    dsetConnected,
    dsetDisconnecting,
    dsetDisconnected,
    dsNewdata,
};

// The eight capability flags of a source; only the first one is ever tested.
enum TzemSourceCapability : std::uint8_t {
    scSignalEvents,
    scCapability1,
    scCapability2,
    scCapability3,
    scCapability4,
    scCapability5,
    scCapability6,
    scCapability7,
};
using TzemSourceCapabilities = TByteSet<TzemSourceCapability>;
constexpr TzemSourceCapabilities kAllSourceCapabilities = TzemSourceCapabilities::FromByte(0xFF);

class TzemSource;
using TzemSourceEventHandler = std::function<void(TzemSource& src, TzemSourceEventType evType)>;

// What ReadData writes into: a read/write stream, or (file source only) a decoded structure.
struct TzemReadTarget {
    std::iostream* Stream = nullptr;
    T1BStruct* Structure = nullptr;
};

class TzemSource : public TzemComponent {
public:
    virtual TzemSourceCapabilities GetCapabilities() const = 0;
    virtual bool IsReady() const { return false; }
    virtual TDateTime GetPeriodBegin() const = 0;
    virtual TDateTime GetPeriodEnd() const = 0;
    virtual std::string GetIdentifiant() const = 0;
    virtual std::string GetDetail() const = 0;
    virtual std::string GetLibelle() const = 0;
    virtual bool IsAvailable() const { return false; }
    // Writes the source's data into the target; true when data was written. Forcer asks for
    // the data to be built anew; sourceInfo is the reading's source-specific information (may
    // be nullptr); DateSaisie is the caller's entry date, handed to the entry form.
    virtual bool ReadData(bool Forcer, TzemReadTarget target, TDateTime PeriodBegin,
                          TDateTime PeriodEnd, TsourceSpecificInfo* sourceInfo,
                          TDateTime& DateSaisie) = 0;
    // Appends the base64 text of the raw data to text.
    virtual void GetDataBase64(std::string& text) = 0;

    // True when the first capability flag is set.
    bool CanSignalEvents() const { return GetCapabilities().Contains(scSignalEvents); }

    TzemSourceEventHandler onEvent;
    bool DoNotSignInfo = false;  // stored only
    bool VerificationSignature = false;
};

// ---- source manager ----

class TzemSourceManager;

// One link of a manager.
class TzemLienSource {
public:
    TzemSource* Getsource() const { return source_; }
    // A source that cannot signal events first clears eventDriven; nullptr leaves it.
    void Setsource(TzemSource* value);
    bool GeteventDriven() const { return eventDriven_; }
    void SeteventDriven(bool value) { eventDriven_ = value; }

    std::int32_t pollingInterval = 0;  // stored only

private:
    TzemSource* source_ = nullptr;  // not owned
    bool eventDriven_ = false;
};

using TDataAvailableEvent = std::function<void(TzemSource& source)>;

class TzemSourceManager : public TzemComponent {
public:
    // The links, in link order; the manager owns the links, not their sources.
    std::vector<std::unique_ptr<TzemLienSource>>& sources() { return sources_; }
    const std::vector<std::unique_ptr<TzemLienSource>>& sources() const { return sources_; }
    TzemLienSource& AddLien();

    // The source of the first link that is a 1B file source; nullptr when none.
    TzemSource1bFile* FindSource1bFile() const;

    // After the links are set: the onEvent of each event-driven link's source is replaced by
    // the manager's handler; other links are not touched.
    void Loaded();
    // dsNewdata reaches onDataAvailable; every other event type is ignored.
    void SourceEvent(TzemSource& src, TzemSourceEventType evType);

    TDataAvailableEvent onDataAvailable;

private:
    std::vector<std::unique_ptr<TzemLienSource>> sources_;
};

}  // namespace karvelon
