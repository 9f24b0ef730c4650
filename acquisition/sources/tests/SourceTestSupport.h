#pragma once
// Shared pieces of the source tests: an event recorder, a hand-controlled volume list, generated
// tachograph files.
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "acquisition/sources/VolumeMonitor.h"
#include "acquisition/sources/uZemSources.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::acquisition::test {

namespace kt = karvelon::testing;

struct RecordedEvent {
    TZem_SourceEventType type;
    std::uint32_t sessionID;
    std::int32_t index;
    bool operator==(const RecordedEvent&) const = default;
};

// Records every event of a source; Answer, when set, runs inside the event like an owner.
class EventRecorder {
public:
    explicit EventRecorder(TZem_Source& source) {
        source.OnEvent = [this](TZem_Source&, TZem_SourceEventType type, std::uint32_t id,
                                std::int32_t index) {
            events.push_back({type, id, index});
            if (Answer) Answer(type, id, index);
        };
    }
    std::vector<TZem_SourceEventType> Types() const {
        std::vector<TZem_SourceEventType> types;
        for (const auto& e : events) types.push_back(e.type);
        return types;
    }
    // The types recorded since the last call.
    std::vector<TZem_SourceEventType> TakeTypes() {
        auto types = Types();
        events.clear();
        return types;
    }

    std::vector<RecordedEvent> events;
    std::function<void(TZem_SourceEventType, std::uint32_t, std::int32_t)> Answer;
};

// Volumes plugged and pulled by the test.
class FakeVolumeMonitor : public VolumeMonitor {
public:
    explicit FakeVolumeMonitor(std::vector<TVolume>& volumes) : volumes_(volumes) {}

protected:
    std::vector<TVolume> ListVolumes() override { return volumes_; }

private:
    std::vector<TVolume>& volumes_;
};

// Sets the pass phrase of zipped files for one test and restores the previous one.
class PassPhraseGuard {
public:
    explicit PassPhraseGuard(const std::string& phrase) : saved_(GetZip1BPassPhrase()) {
        SetZip1BPassPhrase(phrase);
    }
    ~PassPhraseGuard() { SetZip1BPassPhrase(saved_); }
    PassPhraseGuard(const PassPhraseGuard&) = delete;
    PassPhraseGuard& operator=(const PassPhraseGuard&) = delete;

private:
    std::string saved_;
};

inline std::string AsText(const kt::ByteVector& bytes) { return {bytes.begin(), bytes.end()}; }

inline kt::ByteVector DriverCardFile(const std::string& cardNumber = "1000000123456700",
                                     const std::string& surname = "DUPONT") {
    auto content = kt::TypicalCardContent(kt::CardKind::Driver);
    content.cardNumber = cardNumber;
    content.surname = surname;
    return kt::MakeCardFile(content).Build();
}

inline kt::ByteVector VuFile(TDateTime downloadDate) {
    return kt::MakeVuTransfer(kt::TypicalVuContent(downloadDate)).Build();
}

}  // namespace karvelon::acquisition::test
