/*
 * Covers the source manager, its links and the analysis that refers to it. A link ties one source
 * to the manager, and its event-driven flag decides whether Loaded installs the manager's handler
 * on that source; from then on a new data event travels from the source through the manager to
 * onDataAvailable. The flag has to be set after the source and before Loaded, because linking a
 * source that cannot signal events clears it.
 */
#include "tacho/sources/zemSources.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemSourceSaisieManuelle.h"

namespace karvelon::test_zemSources {
namespace {

class SourceManager : public ::testing::Test {
protected:
    TzemSourceManager manager;
    TzemSource1bFile file;
    TzemSourceSaisieManuelle manuelle;
    // The sources passed on to the listener, in order of arrival; it stays empty until a test
    // calls Listen.
    std::vector<TzemSource*> relayed;

    void Listen() {
        manager.onDataAvailable = [this](TzemSource& source) { relayed.push_back(&source); };
    }
};

TEST_F(SourceManager, CapabilitiesDecideWhoCanSignalEvents) {
    EXPECT_TRUE(file.CanSignalEvents());
    // A file source has all eight capability bits set and a manual one has none; the ability to
    // signal events follows from them.
    EXPECT_EQ(file.GetCapabilities().ToByte(), 0xFF);
    EXPECT_FALSE(manuelle.CanSignalEvents());
    EXPECT_EQ(manuelle.GetCapabilities().ToByte(), 0x00);
}

TEST_F(SourceManager, LinkingASilentSourceClearsEventDrivenOnlyOnce) {
    TzemLienSource& lien = manager.AddLien();
    lien.SeteventDriven(true);
    lien.Setsource(&manuelle);
    EXPECT_FALSE(lien.GeteventDriven());
    // The flag is corrected at the moment of linking only, so setting it afterwards holds even for
    // a silent source.
    lien.SeteventDriven(true);
    EXPECT_TRUE(lien.GeteventDriven());
    // Unlinking leaves the flag as it is, and so does linking a source that can signal events.
    lien.Setsource(nullptr);
    EXPECT_TRUE(lien.GeteventDriven());
    lien.Setsource(&file);
    EXPECT_TRUE(lien.GeteventDriven());
}

TEST_F(SourceManager, LoadedHooksOnlyEventDrivenLinksAndRelaysNewData) {
    Listen();
    TzemLienSource& toManuelle = manager.AddLien();
    toManuelle.Setsource(&manuelle);
    toManuelle.SeteventDriven(true);  // set after the source: kept
    TzemLienSource& toFile = manager.AddLien();
    toFile.Setsource(&file);          // not event-driven
    int ownHandler = 0;
    file.onEvent = [&ownHandler](TzemSource&, TzemSourceEventType) { ++ownHandler; };
    manager.Loaded();

    // The manual source had no handler, so this one comes from Loaded. The test calls it directly
    // to play the part of the source.
    ASSERT_TRUE(manuelle.onEvent);
    // A connection event reaches the manager but is not relayed.
    manuelle.onEvent(manuelle, dsetConnected);
    EXPECT_TRUE(relayed.empty());
    manuelle.onEvent(manuelle, dsNewdata);
    ASSERT_EQ(relayed.size(), 1U);
    EXPECT_EQ(relayed[0], &manuelle);

    // The link of the file is not event-driven, so Loaded left its handler in place: the event is
    // counted there and the listener sees nothing new.
    file.onEvent(file, dsNewdata);
    EXPECT_EQ(ownHandler, 1);
    EXPECT_EQ(relayed.size(), 1U);
}

TEST_F(SourceManager, OtherEventTypesNeverReachTheListener) {
    Listen();
    for (const TzemSourceEventType type : {dsetConnecting, dsetConnected, dsetDisconnecting, dsetDisconnected})
        manager.SourceEvent(file, type);
    EXPECT_TRUE(relayed.empty());
    manager.onDataAvailable = nullptr;
    manager.SourceEvent(file, dsNewdata);  // no listener: nothing
}

TEST_F(SourceManager, FindSource1bFileTakesTheFirstFileLink) {
    EXPECT_EQ(manager.FindSource1bFile(), nullptr);
    manager.AddLien().Setsource(&manuelle);
    // The search has to pass over links of another source type and links without a source.
    manager.AddLien();  // empty link
    EXPECT_EQ(manager.FindSource1bFile(), nullptr);
    TzemSource1bFile second;
    manager.AddLien().Setsource(&file);
    manager.AddLien().Setsource(&second);
    // Both files are linked; the order in which the links were added decides.
    EXPECT_EQ(manager.FindSource1bFile(), &file);
}

TEST(SourceComponents, AnalysisForgetsItsManagerWhenItGoes) {
    TzemAnalyse analyse;
    auto manager = std::make_unique<TzemSourceManager>();
    analyse.SetzemSourceManager(manager.get());
    EXPECT_EQ(analyse.GetzemSourceManager(), manager.get());
    // The analysis outlives its manager here, and the manager's destruction has to clear the
    // reference.
    manager.reset();
    EXPECT_EQ(analyse.GetzemSourceManager(), nullptr);
}

TEST(SourceComponents, AManagerOutlivingItsAnalysisIsLeftClean) {
    TzemSourceManager manager;
    TzemSourceManager other;
    {
        TzemAnalyse analyse;
        analyse.SetzemSourceManager(&manager);
        // Changing managers has to end the tie with the first one as well, since both are
        // destroyed after the analysis.
        analyse.SetzemSourceManager(&other);
        EXPECT_EQ(analyse.GetzemSourceManager(), &other);
    }  // the managers no longer refer to the destroyed analysis
}

}  // namespace
}  // namespace karvelon::test_zemSources
