#pragma once
// What the download-key tests share: a source that records the thread's reports, and a thread
// on a pseudo-terminal pair with a simulated key, driven from the test's own thread.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "acquisition/serial/uRuxFlashThread.h"
#include "acquisition/testing/FakeDownloadKey.h"
#include "acquisition/testing/RecordingSerialPort.h"
#include "platform/testing/PtyPair.h"

namespace karvelon::acquisition::testing {

struct Report {
    TZem_SourceEventType event;
    std::string text;
    int value;
    bool operator==(const Report&) const = default;
};

// Receives the reports of a thread directly on the reporting thread.
class SourceEnregistreuse : public TZem_Source1b {
public:
    SourceEnregistreuse() { SyncMethod = ssmNone; }

    int GetFormatCode() const override { return 0; }
    void ReadSessionData(std::uint32_t, TByteStream&, std::int32_t) override {}
    std::string GetSessionName(std::uint32_t, std::int32_t) override { return {}; }
    void DispatchEvent(TThreadLecture1B* sender, TZem_SourceEventType event) override {
        TByteStream data;
        if (event == dsetDataAvailable) sender->SaveToStream(data);
        const std::lock_guard lock(mutex_);
        reports_.push_back({event, sender->StatusText, sender->StatusValue});
        if (event == dsetDataAvailable) data_.push_back(std::move(data));
    }

    std::vector<Report> Reports() const {
        const std::lock_guard lock(mutex_);
        return reports_;
    }
    // The dsetCustom reports whose text is one of texts.
    std::vector<Report> Custom(const std::string& text) const {
        std::vector<Report> found;
        for (const Report& r : Reports()) {
            if (r.event == dsetCustom && r.text == text) found.push_back(r);
        }
        return found;
    }
    // The events reported, in order, without the progress reports.
    std::vector<TZem_SourceEventType> Events() const {
        std::vector<TZem_SourceEventType> events;
        for (const Report& r : Reports()) {
            if (r.event != dsetCustom) events.push_back(r.event);
        }
        return events;
    }
    // What the thread saved at each dsetDataAvailable.
    std::vector<TByteStream> Data() const {
        const std::lock_guard lock(mutex_);
        return data_;
    }
    void Clear() {
        const std::lock_guard lock(mutex_);
        reports_.clear();
        data_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Report> reports_;
    std::vector<TByteStream> data_;
};

// Time-outs for exchanges that a test makes fail on purpose: short, yet far above what a
// loaded machine takes to answer over a pseudo-terminal.
inline void DelaisDeTest(TDelaisRuxFlash& delais) {
    for (int i = 0; i < kNombreDelaisRuxFlash; ++i) delais.Set(static_cast<TDelaiRuxFlash>(i), 500);
    delais.Set(TDelaiRuxFlash::TIMEOUT_GETBLOC_SMMULT, 100);
}

// A thread whose protocol the test drives itself, the key simulated on the other side.
class CleSurPty : public ::testing::Test {
protected:
    void SetUp() override {
        DelaisDeTest(thread.Delais);
        thread.PauseChangementVitesse = 10;
        key.Start();
        thread.OuvrePort();
    }

    karvelon::testing::PtyPair line;
    karvelon::testing::FakeDownloadKey key{line};
    karvelon::testing::SerialPortLog log;
    SourceEnregistreuse source;
    TRuxFlashThread thread{&source, 1, line.PortName(), 9600, -1, std::size_t{1} << 20, true,
                           log.Factory()};
};

}  // namespace karvelon::acquisition::testing
