#pragma once
// A card source over the fake PC/SC table, with an owner that answers like the source tray and a
// pump that plays the user-interface thread and its timer.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/pcsc/testing/FakePCSC.h"
#include "acquisition/pcsc/testing/FakeTachoCard.h"
#include "acquisition/pcsc/uZemSource1BCard.h"
#include "acquisition/sources/UiDispatcher.h"
#include "tacho/download/testing/TestCertificates.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"

namespace karvelon::acquisition::test {

namespace kt = karvelon::testing;

inline const char* const kReader = "Lecteur 0";

// A session's stream decoded as the main window decodes a card stream, with the signatures
// checked against the test chain; nullptr when the analysis fails.
inline std::unique_ptr<TzemLecture> DecodeSessionStream(const TByteStream& stream) {
    kt::TTestCertificateChain::Get().InstallAsTestRoot();
    std::istringstream bytes(std::string(stream.begin(), stream.end()));
    TzemSource1bFile file;
    file.TypeSourceBinaire = tsbStream;
    file.BinaryStream = &bytes;
    file.binaryFileName = "C_CARTE.C1B";
    file.VerificationSignature = true;
    auto lecture = std::make_unique<TzemLecture>();
    TzemAnalyse analyse;
    TDateTime date = 0;
    if (!analyse.FillLecture(file, *lecture, date, 0, false)) return nullptr;
    return lecture;
}

// One event as the owner saw it, with the session's current EF and progress value.
struct SeenEvent {
    TZem_SourceEventType type;
    std::uint32_t sessionID;
    int currentEF;
    int value;
};

class CardBench {
public:
    explicit CardBench(std::vector<std::string> readers = {kReader}) {
        for (const std::string& reader : readers) pcsc.AddReader(reader);
    }
    ~CardBench() { source.reset(); }

    // Makes the source (after the readers and cards the test wants at start).
    TZem_Source1BCard& Open(bool onlyRuxReader = false) {
        source = std::make_unique<TZem_Source1BCard>(onlyRuxReader, pcsc.Api());
        source->SetDispatcher(&ui);
        source->OnEvent = [this](TZem_Source& src, TZem_SourceEventType type, std::uint32_t id,
                                 std::int32_t) { Seen(src, type, id); };
        source->OnLog = [this](TZem_Source&, const std::string& line) {
            const std::lock_guard lock(logMutex);
            log.push_back(line);
        };
        return *source;
    }

    // A card of the kind, made from content, inserted into the reader.
    std::shared_ptr<kt::FakeTachoCard> Insert(const kt::CardFileBuilder& file,
                                              const std::string& reader = kReader) {
        auto card = std::make_shared<kt::FakeTachoCard>(file);
        pcsc.InsertCard(reader, card);
        return card;
    }

    // A card of the file, changed by tweak, inserted into the reader.
    std::shared_ptr<kt::FakeTachoCard> Insert(const kt::CardFileBuilder& file,
                                              const std::function<void(kt::FakeTachoCard&)>& tweak) {
        auto card = std::make_shared<kt::FakeTachoCard>(file);
        tweak(*card);
        pcsc.InsertCard(kReader, card);
        return card;
    }

    // One turn of the user-interface thread: the source's timer step (ticks a second apart, so
    // every turn polls the readers) and the hand-overs queued meanwhile.
    void Turn() {
        tick += 1000;
        if (source) source->TimerStep(tick);
        ui.WaitAndProcess(5);
    }
    // Turns until done() or about 10 s.
    bool PumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) Turn();
        return done();
    }
    bool PumpUntilEvent(TZem_SourceEventType type) {
        return PumpUntil([&] { return Has(type); });
    }
    bool Has(TZem_SourceEventType type) const {
        for (const SeenEvent& e : events) {
            if (e.type == type) return true;
        }
        return false;
    }
    // The event types with each run of dsetCustom squeezed into one.
    std::vector<int> Squeezed() const {
        std::vector<int> types;
        for (const SeenEvent& e : events) {
            if (e.type == dsetCustom && !types.empty() && types.back() == dsetCustom) continue;
            types.push_back(e.type);
        }
        return types;
    }
    bool Logged(const std::string& line) {
        const std::lock_guard lock(logMutex);
        for (const std::string& l : log) {
            if (l == line) return true;
        }
        return false;
    }

    kt::FakePCSC pcsc;
    QueuedUiDispatcher ui;
    std::unique_ptr<TZem_Source1BCard> source;
    std::vector<SeenEvent> events;
    std::mutex logMutex;
    std::vector<std::string> log;
    TByteStream data;
    // The request given at dsetIdentified; unset: the tray's list for the card type.
    std::function<std::string(int cardType)> request;
    std::uint32_t tick = 0;

private:
    void Seen(TZem_Source& src, TZem_SourceEventType type, std::uint32_t id) {
        auto& card = static_cast<TZem_Source1BCard&>(src);
        std::string text;
        int value = 0;
        card.GetSessionError(id, text, value);
        events.push_back({type, id, card.GetCurrentEF(id), value});
        if (type == dsetIdentified) {
            const int kind = card.GetDataType(id, 0);
            const std::string list =
                request ? request(kind)
                        : (kind >= 1 && kind <= 4
                               ? kt::TrayList(static_cast<kt::CardKind>(kind))
                               : std::string());
            card.SetSessionRequest(id, list, 0);
        }
        if (type == dsetDataAvailable) {
            data.clear();
            card.ReadSessionData(id, data, 0);
        }
    }
};

}  // namespace karvelon::acquisition::test
