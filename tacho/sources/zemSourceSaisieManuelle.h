#pragma once
// Manual-entry source: activities typed in by hand or read by the disc scanner, delivered as an
// XML source document.
#include <cstdint>
#include <functional>
#include <string>

#include "tacho/model/zemLectureManager.h"
#include "tacho/sources/zemSources.h"

namespace karvelon {

class TEventList;
class TzemDemandeImageDisque;  // disc-image request of the entry form (opaque here)

// What the entry form receives and gives back besides the events.
struct TDataAnnexeSaisieManuelle {
    bool IsResume = false;  // a summary rather than a detailed day
    std::string CommentDriver;
    std::string CommentController;
    TzemDemandeImageDisque* DemandeImageDisque = nullptr;  // disc-image mode only (not owned)
};

class TzemSourceSaisieManuelle;

// Asks the application for the entered events: EventList (not handed over; nullptr when the
// entry is cancelled), the entry day in DateSaisie and the annex.
using TOnStartExecute =
    std::function<void(TzemSourceSaisieManuelle& Sender, TDateTime& DateSaisie,
                       TEventList*& EventList, TDataAnnexeSaisieManuelle& DataAnnexeSaisieManuelle)>;
using TOnEndExecute = std::function<void(TzemSourceSaisieManuelle& Sender)>;

class TzemSourceSaisieManuelle : public TzemSource, private IZemLectureManagerObserver {
public:
    TzemSourceSaisieManuelle();
    ~TzemSourceSaisieManuelle() override;

    TzemSourceCapabilities GetCapabilities() const override { return {}; }
    bool IsReady() const override { return false; }
    TDateTime GetPeriodBegin() const override { return 0; }
    TDateTime GetPeriodEnd() const override { return 0; }
    std::string GetIdentifiant() const override { return {}; }
    std::string GetDetail() const override { return {}; }
    std::string GetLibelle() const override { return "Saisie manuelle"; }
    bool IsAvailable() const override { return true; }

    // Forcer false: the last document written goes to the stream as it stands, and the result
    // is false. Forcer true: the events are obtained (the external list, else OnStartExecute);
    // when there are some, the document is built, written and kept, and the result is true.
    // OnEndExecute follows either way, unless building raised.
    bool ReadData(bool Forcer, TzemReadTarget target, TDateTime PeriodBegin, TDateTime PeriodEnd,
                  TsourceSpecificInfo* sourceInfo, TDateTime& DateSaisie) override;
    // The base64 text of the last document written.
    void GetDataBase64(std::string& text) override;

    const std::string& GetLastDocument() const { return lastDocument_; }

    // The XML source document of the events; now is the instant written as its date.
    static std::string BuildDocument(const TEventList& events, bool IsResume, TDateTime now);

    // The holder's existing readings for the entry form (not owned; cleared when destroyed).
    TzemLectureManager* GetactiviteesExistantes() const { return activiteesExistantes_; }
    void SetactiviteesExistantes(TzemLectureManager* value);

    std::string RootFileName;  // stored only
    std::int32_t FileCount = 0;  // stored only
    TOnStartExecute OnStartExecute;
    TOnEndExecute OnEndExecute;
    // When set, the events written without OnStartExecute (not owned; an owning list, which
    // gains one vehicle used at each forced read).
    TEventList* EventListExterne = nullptr;
    std::uint8_t VehicleNationExterne = 0;
    std::string VehicleNumberExterne;
    bool ModeLumo7 = false;    // the entry comes from the disc scanner
    std::string ModeLumo7Str;  // the caller's entry mode ("DI", "DI2", "4A", "4S", ...)
    // The present moment, local time (the document's date).
    std::function<TDateTime()> Horloge;

private:
    TEventList* ObtainEventList(TsourceSpecificInfo* sourceInfo, TDateTime& DateSaisie,
                                TDataAnnexeSaisieManuelle& annexe);
    void AddExternalVehicle(TEventList& list) const;
    void MergedListsChanging(TzemLectureManager&) override {}
    void LectureManagerDestroying(TzemLectureManager& manager) override;

    std::string lastDocument_;
    TzemLectureManager* activiteesExistantes_ = nullptr;
};

}  // namespace karvelon
