// A whole driver-card session through pcscd and vpcd's virtual readers, with the system's PC/SC
// library: a pcscd of the test's own, a virtual card client serving the generated card.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "acquisition/pcsc/testing/PrivatePcscd.h"
#include "acquisition/pcsc/testing/VpcdCard.h"
#include "acquisition/pcsc/tests/CardTestSupport.h"

namespace karvelon::acquisition::test {
namespace {

// The process's PC/SC client talks to the test's own pcscd only; the library reads the socket
// name once, so it is set before any test runs.
const std::string kClientSocket = kt::PrivatePcscd::SetClientSocket();

class PcscdSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        api_ = LoadSCardApiFrom(kSystemSCardLibrary);
        if (api_->Loaded) pcscd_ = std::make_unique<kt::PrivatePcscd>();
    }
    static void TearDownTestSuite() {
        pcscd_.reset();
        api_.reset();
    }
    void SetUp() override {
        if (!api_->Loaded) GTEST_SKIP() << kSystemSCardLibrary << " is not installed";
        if (!pcscd_->Started()) GTEST_SKIP() << "pcscd cannot start: " << pcscd_->Reason();
    }

    // Runs the user-interface thread until done() or the time-out.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            tick_ += 1000;  // every turn polls the readers
            source_->TimerStep(tick_);
            ui_.WaitAndProcess(10);
        }
        return done();
    }
    bool Seen(TZem_SourceEventType type) const {
        return std::find(types_.begin(), types_.end(), type) != types_.end();
    }

    static std::shared_ptr<const TSCardApi> api_;
    static std::unique_ptr<kt::PrivatePcscd> pcscd_;
    QueuedUiDispatcher ui_;
    std::unique_ptr<TZem_Source1BCard> source_;
    std::vector<TZem_SourceEventType> types_;
    std::uint32_t tick_ = 0;
};

std::shared_ptr<const TSCardApi> PcscdSession::api_;
std::unique_ptr<kt::PrivatePcscd> PcscdSession::pcscd_;

TEST_F(PcscdSession, ADriverCardIsReadThroughTheServiceAndDecodes) {
    const kt::CardFileBuilder file = kt::MakeCardFile(kt::SignedCardContent(kt::CardKind::Driver));
    const auto card = std::make_shared<kt::FakeTachoCard>(file);
    source_ = std::make_unique<TZem_Source1BCard>(false, api_);
    source_->SetDispatcher(&ui_);
    // Both virtual readers are watched (a machine's own readers may be listed beside them).
    for (const char* virtualReader : {kt::PrivatePcscd::kReader0, kt::PrivatePcscd::kReader1}) {
        EXPECT_TRUE(source_->Watch().IsSelected(virtualReader)) << virtualReader;
    }
    TByteStream data;
    std::string reader;
    source_->OnEvent = [&](TZem_Source& src, TZem_SourceEventType type, std::uint32_t id,
                           std::int32_t) {
        if (types_.empty() || type != dsetCustom || types_.back() != dsetCustom) {
            types_.push_back(type);
        }
        if (type == dsetConnecting) reader = src.GetNomFichier(id);
        if (type == dsetIdentified) {
            src.SetSessionRequest(id, kt::TrayList(kt::CardKind::Driver), 0);
        }
        if (type == dsetDataAvailable) src.ReadSessionData(id, data, 0);
    };

    auto inserted = std::make_unique<kt::VpcdCard>(card, pcscd_->Port());
    ASSERT_TRUE(inserted->Connected()) << pcscd_->Output();
    ASSERT_TRUE(PumpUntil([&] { return Seen(dsetDisconnecting); })) << pcscd_->Output();
    EXPECT_EQ(reader, kt::PrivatePcscd::kReader0);
    // The card is still in the reader: the session stays open until it leaves.
    EXPECT_EQ(source_->Sessions().Count(), 1);
    inserted->Remove();
    ASSERT_TRUE(PumpUntil([&] { return Seen(dsetDisconnected); }));

    const std::vector<TZem_SourceEventType> lifecycle = {
        dsetConnecting, dsetIdentified, dsetPeriodAvailable, dsetDataAvailable,
        dsetDisconnecting, dsetDisconnected};
    std::vector<TZem_SourceEventType> main;
    for (const auto type : types_) {
        if (std::find(lifecycle.begin(), lifecycle.end(), type) != lifecycle.end()) {
            main.push_back(type);
        }
    }
    EXPECT_EQ(main, lifecycle);
    EXPECT_TRUE(Seen(dsetHashFile));
    EXPECT_TRUE(Seen(dsetSignFile));
    EXPECT_FALSE(Seen(dsetError));

    EXPECT_EQ(data, kt::ExpectedSessionStream(file, kt::TrayList(kt::CardKind::Driver)));
    const auto lecture = DecodeSessionStream(data);
    ASSERT_NE(lecture, nullptr);
    for (const char* ef : {"0501", "0520", "0504", "0522"}) {
        EXPECT_NE(lecture->SignatureTXT.find("F_" + std::string(ef) + "_CT"), std::string::npos)
            << lecture->SignatureTXT;
    }

    const auto updates = card->Updates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].fid, 0x050E);
    EXPECT_EQ(updates[0].bytes, card->Content(0x050E));
    const auto now = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count());
    const std::uint32_t written = static_cast<std::uint32_t>(
        updates[0].bytes[0] << 24 | updates[0].bytes[1] << 16 | updates[0].bytes[2] << 8 |
        updates[0].bytes[3]);
    EXPECT_LE(written, now);
    EXPECT_GE(written + 60, now);
    source_.reset();
}

}  // namespace
}  // namespace karvelon::acquisition::test
