/*
 * Runs the tool's logic without a window, with hooks in place of the user and a scripted scanner
 * library behind it. A test sets a scenario, builds a TW6CfgLogic, calls the methods that the
 * buttons would call and then reads the resulting state from View, the message list and the beep
 * count. Settings pass from one logic object to the next through the settings store, and readings
 * through raw files. The loop-back tests differ in that the method under test waits for an answer,
 * which has to be given from within its own pump hook.
 */
#include "scanner-tools/w6cfg/W6CfgLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner-tools/testing/DiscPainter.h"
#include "scanner-tools/w6cfg/tests/W6Fixture.h"

namespace karvelon::w6cfg {
namespace {

using Names = std::vector<std::string>;

// The hooks refer to this fixture's messages_ and beeps_, so each logic object built with them
// must be gone before the fixture is.
class W6CfgLogic : public W6Fixture {
protected:
    W6CfgHooks Hooks() {
        W6CfgHooks hooks;
        hooks.message = [this](const std::string& text) { messages_.push_back(text); };
        hooks.beep = [this] { ++beeps_; };
        // A fixed clock makes the programmed record and its date texts the same in every run.
        hooks.now = [] { return DateTimeParts{2024, 2, 3, 9, 5, 7}; };
        return hooks;
    }

    void WriteSettings(const std::vector<std::pair<const char*, int>>& values) const {
        platform::SettingsStore store;
        // With true the key is created when it is missing, as it is after the deletion in the test
        // below.
        store.OpenKey("Software\\ZEM\\Lumo7", true);
        for (const auto& [name, value] : values)
            store.WriteInteger(name, value);
    }

    Names messages_;
    int beeps_ = 0;
};

TEST_F(W6CfgLogic, SettingsAreReadAtTheStartWhenTheKeyExists) {
    struct Case {
        std::vector<std::pair<const char*, int>> values;  // empty: no key
        int tempo;
        BandLimits limits;
    };
    // A missing value takes its default. A tempo of -3 is replaced by 20. Limits are judged
    // together: ActHaut at 120 falls below the default ActBas of 130, so all four go back to the
    // defaults, while the valid tempo of 25 beside it is kept.
    const Case cases[] = {
        {{}, 20, BandLimits{}},
        {{{"Tempo", 35}, {"ActHaut", 200}, {"ActBas", 150}, {"KmHaut", 120}, {"KmBas", 40}}, 35, {200, 150, 120, 40}},
        {{{"KmBas", 50}}, 20, {170, 130, 100, 50}},
        {{{"Tempo", 25}, {"ActHaut", 120}}, 25, BandLimits{}},  // crossed markers: the defaults
        {{{"Tempo", -3}, {"KmBas", 5000}}, 20, BandLimits{}},
    };
    for (const Case& c : cases) {
        // Removes what the previous case wrote; otherwise the first value list without a given
        // name would find an old one.
        platform::SettingsStore().DeleteKey("Software\\ZEM\\Lumo7");
        if (!c.values.empty())
            WriteSettings(c.values);
        TW6CfgLogic logic(Hooks());
        EXPECT_EQ(logic.Objet().tempo, c.tempo);
        EXPECT_EQ(logic.Limits(), c.limits);
    }
}

TEST_F(W6CfgLogic, ClosingWritesTheSettings) {
    {
        TW6CfgLogic logic(Hooks());
        logic.Objet().tempo = 42;
        // Markers are moved by picture row: row 260 is height 299 - 260 = 39.
        ASSERT_TRUE(logic.DeplacerMarqueur(Marker::KmBas, 260));
        logic.Fermeture();
    }
    platform::SettingsStore store;
    // Another case and other slashes than the tool writes: the store must find the same key and
    // value names all the same.
    ASSERT_TRUE(store.OpenKey("software/zem/LUMO7", false));
    EXPECT_EQ(store.ReadInteger("tempo"), 42);
    EXPECT_EQ(store.ReadInteger("ActHaut"), 170);
    EXPECT_EQ(store.ReadInteger("ActBas"), 130);
    EXPECT_EQ(store.ReadInteger("KmHaut"), 100);
    EXPECT_EQ(store.ReadInteger("KmBas"), 39);
    EXPECT_EQ(store.ReadString("Interface"), "\"usb\"");
    // A second object started from the store alone must pick up the two changed values.
    TW6CfgLogic next(Hooks());
    EXPECT_EQ(next.Objet().tempo, 42);
    EXPECT_EQ(next.Limits().kmBas, 39);
}

TEST_F(W6CfgLogic, OpeningShowsTheInterfaceFound) {
    bench_.Folder().WriteFile("eeprom.bin", std::string("\xC0\x47\x05\x04\xEE\x00\x01\x00\x24\x02\x03\x09\x05\x07\x00\x00", 16));
    struct Case {
        const char* scenario;
        const char* index;
        const char* description;
        const char* pid;
        bool tab;
        bool steps;
    };
    // Both known products allow the steps, but the scanner tab needs the programmed one. The
    // unknown product 1234 is described as blank like EE03, yet gets neither the tab nor the
    // steps.
    const Case cases[] = {
        {"vendor = 0x0547", "0", "Interface Lumo7 USB vierge", "EE03", false, true},
        {"eeprom = eeprom.bin\nopen-fail = 100", "1", "Interface Lumo7 USB programmée", "EE05", true, true},
        {"product = 0x1234", "0", "Interface Lumo7 USB vierge", "1234", false, false},
        {"open-fail = all", "!", "Driver pas ouvert !", "?", false, false},
    };
    for (const Case& c : cases) {
        Scenario(c.scenario);
        TW6CfgLogic logic(Hooks());
        logic.Ouvrir();
        const W6CfgView& view = logic.View();
        EXPECT_EQ(view.index, c.index) << c.scenario;
        EXPECT_EQ(view.description, c.description) << c.scenario;
        EXPECT_EQ(view.pid, c.pid) << c.scenario;
        EXPECT_EQ(view.scannerTab, c.tab) << c.scenario;
        EXPECT_EQ(view.step1Scanner, c.tab) << c.scenario;
        EXPECT_EQ(view.step1, c.steps) << c.scenario;
        EXPECT_EQ(view.step2, c.steps) << c.scenario;
        EXPECT_FALSE(view.step3);
        logic.Fermer();
        EXPECT_EQ(logic.View().index, "?");
        EXPECT_EQ(logic.View().description, "?");
        EXPECT_EQ(logic.TakeFocus(), Focus::Ouvrir);
        // Taking the focus request also clears it, so a window that refreshes again does not move
        // the focus a second time.
        EXPECT_EQ(logic.TakeFocus(), Focus::None);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(W6CfgLogic, AForeignInterfaceThatWillNotCloseIsReported) {
    Scenario("vendor = 0x1234\nfail = lumo7Close");
    TW6CfgLogic logic(Hooks());
    logic.Ouvrir();
    EXPECT_EQ(logic.View().description, "Driver pas ouvert !");
    // One message in all, and the search still ends as not opened.
    EXPECT_EQ(messages_, Names{"Close pas Ok !"});
}

// A blank board on the test plate, opened, with the loop-back test answered by the pump.
class W6CfgLoopBack : public W6CfgLogic {
protected:
    void SetUp() override {
        Scenario("plate = yes\neeprom = eeprom.bin");
        W6CfgHooks hooks = Hooks();
        // Keeps the panel text of each refresh, so seen_ shows what the user would have seen while
        // the test ran.
        hooks.refresh = [this] { seen_.push_back(logic_->View().panelText); };
        // Runs while TesterInterface waits. Fermer and Ouvrir are called on every turn to show
        // that they change nothing during the test. The answer is held back until two refreshes
        // were seen, so answer_ must be set before the test starts: calling an empty function
        // would throw.
        hooks.pump = [this] {
            logic_->Fermer();  // ignored while the test runs
            logic_->Ouvrir();  // likewise
            if (seen_.size() == 2)
                answer_();
        };
        // The hooks use logic_, which is null until the constructor has returned, so they work
        // only for calls made after this line.
        logic_ = std::make_unique<TW6CfgLogic>(hooks);
        logic_->Ouvrir();
    }

    std::unique_ptr<TW6CfgLogic> logic_;
    std::function<void()> answer_;
    Names seen_;
};

// Follows a blank board through the whole procedure: test, confirmation, programming, closing and
// opening again as a programmed one.
TEST_F(W6CfgLoopBack, YesThenProgrammingWritesTheRecord) {
    answer_ = [this] { logic_->Oui(); };
    logic_->TesterInterface();
    EXPECT_EQ(seen_, (Names{"Bouclages internes OK.", "Bouclages internes OK."}));
    // A reference to the live view, so the checks after Programmer, OkEtape4 and Ouvrir see each
    // new state through it.
    const W6CfgView& view = logic_->View();
    EXPECT_FALSE(logic_->TestRunning());
    EXPECT_TRUE(Lumo7DllLoaded());
    EXPECT_EQ(view.panel, TestPanel::Ok);
    EXPECT_FALSE(view.question);
    EXPECT_TRUE(view.step3);
    EXPECT_EQ(view.step3Version, "1.0");
    EXPECT_EQ(view.step3Date, "03/02/2024 09:05:07");

    logic_->Programmer();
    EXPECT_EQ(view.step3Record, "C0 47 05 04 EE 00 01 00 24 02 03 09 05 07 00 00");
    EXPECT_EQ(bench_.Folder().ReadFile("eeprom.bin"),
              std::string("\xC0\x47\x05\x04\xEE\x00\x01\x00\x24\x02\x03\x09\x05\x07\x00\x00", 16));
    EXPECT_EQ(view.eeprom, "C0 47 05 04 EE 00 01 00 24 02 03 09 05 07 00 00");
    EXPECT_EQ(view.date, "03/02/2024, 09:05:07");
    EXPECT_TRUE(view.step4);
    EXPECT_EQ(beeps_, 1);

    logic_->OkEtape4();
    // Accepting step 4 closes the interface, and the opening that follows finds the product
    // changed to EE05.
    EXPECT_FALSE(Lumo7DllLoaded());
    EXPECT_TRUE(view.step3);
    EXPECT_FALSE(view.step4);
    logic_->Ouvrir();
    EXPECT_EQ(view.pid, "EE05");
    EXPECT_TRUE(view.scannerTab);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(W6CfgLoopBack, NoHidesTheProgrammingAndAFaultShowsItsBits) {
    Scenario("plate = yes\nloopback-faults = 3 6");
    // SetUp already opened the interface on another scenario, so it is closed and opened again
    // under the new one.
    logic_->Fermer();
    logic_->Ouvrir();
    answer_ = [this] { logic_->Non(); };
    logic_->TesterInterface();
    // Bits 3 and 6 make 0x48, shown in hexadecimal without a prefix.
    EXPECT_EQ(seen_, (Names{"48", "48"}));
    EXPECT_EQ(logic_->View().panel, TestPanel::Fault);
    EXPECT_FALSE(logic_->View().question);
    EXPECT_FALSE(logic_->View().step3);
    EXPECT_FALSE(logic_->View().step4);
    // The logic does not refuse to program without a confirmation; the record then begins with 00
    // where a confirmed one has C0.
    logic_->Programmer();  // not confirmed: "00" first
    EXPECT_EQ(logic_->View().step3Record.substr(0, 3), "00 ");
}

TEST_F(W6CfgLoopBack, ClosingTheWindowEndsTheTest) {
    // Unlike Fermer, which is ignored here, closing the window must end the waiting test and then
    // release the interface, or TesterInterface would not return.
    answer_ = [this] { logic_->Fermeture(); };
    logic_->TesterInterface();
    EXPECT_FALSE(logic_->TestRunning());
    EXPECT_FALSE(Lumo7DllLoaded());
}

// A refused write is reported once, and neither the beep nor step 4, the signs of success, may
// follow.
TEST_F(W6CfgLogic, AProgrammingTheInterfaceRefusesIsReported) {
    Scenario("fail = lumo7SetEEPROM");
    TW6CfgLogic logic(Hooks());
    logic.Ouvrir();
    logic.Programmer();
    EXPECT_EQ(messages_, Names{"SetEEPROM pas Ok !"});
    EXPECT_FALSE(logic.View().step4);
    EXPECT_EQ(beeps_, 0);
}

TEST_F(W6CfgLogic, ReadingTexts) {
    struct Case {
        const char* scenario;
        int tempo;
        bool full;
        const char* theoretical;
        bool read;
    };
    // The theoretical time is 174 ms for each unit of tempo: 20 gives 3480 and 7 gives 1218. It is
    // shown even when the reading fails.
    const Case cases[] = {
        {"", 20, true, "Durée théorique : 3480 ms", true},
        {"", 7, false, "Durée théorique : 1218 ms", true},
        {"fail = lumo7InitLpt", 20, true, "Durée théorique : 3480 ms", false},
    };
    for (const Case& c : cases) {
        Scenario(c.scenario);
        TW6CfgLogic logic(Hooks());
        logic.Ouvrir();
        logic.Objet().tempo = c.tempo;
        logic.LireDisque(c.full);
        EXPECT_EQ(logic.View().theoreticalDuration, c.theoretical);
        // The measured time varies from run to run, so only the beginning of the text is compared;
        // a failed reading must show exactly 0 ms.
        EXPECT_EQ(logic.View().readingDuration.rfind("Durée lecture   : ", 0), 0u);
        if (!c.read) {
            EXPECT_EQ(logic.View().readingDuration, "Durée lecture   : 0 ms");
        }
        // The zones follow the choice of full or banded reading, even where the reading itself
        // failed.
        EXPECT_EQ(logic.Objet().ZoneCount(), c.full ? 1 : 2);
        logic.Fermer();
    }
}

TEST_F(W6CfgLogic, ARawFileOfAnotherSizeIsRefusedAndNothingChanges) {
    testing::DiscPainter painter;
    painter.Period(0, 1440, testing::DiscClass::Driving);
    bench_.WriteDisc(painter);
    Scenario("disc = disc.pgm");
    TW6CfgLogic logic(Hooks());
    logic.Ouvrir();
    logic.LireDisque(true);
    // A copy of the bytes, compared later with the picture of a second logic object.
    const std::vector<std::uint8_t> picture = logic.Picture().Bytes();
    ASSERT_TRUE(logic.SauverImage(bench_.Folder().File("day.buf")));
    const std::string saved = bench_.Folder().ReadFile("day.buf");
    ASSERT_EQ(saved.size(), 367521u);
    bench_.Folder().WriteFile("short.buf", saved.substr(0, 1000));

    TW6CfgLogic other(Hooks());
    EXPECT_FALSE(other.ChargerImage(bench_.Folder().File("short.buf")));
    EXPECT_FALSE(other.ChargerImage(bench_.Folder().File("missing.buf")));
    // The file that is too short and the missing one give a message each.
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_NE(messages_[0].find("Taille incorrecte : 1000 octets au lieu de 367521 !"), std::string::npos);
    // The new object does not show the saved disc before the whole file is loaded, so the match
    // further down must come from that file.
    EXPECT_NE(other.Picture().Bytes(), picture);
    EXPECT_TRUE(other.ChargerImage(bench_.Folder().File("day.buf")));
    EXPECT_EQ(other.Picture().Bytes(), picture);
    // The folder does not exist, so the file cannot be created and saving returns false.
    EXPECT_FALSE(logic.SauverImage(bench_.Folder().File("no-folder/day.buf")));
}

TEST_F(W6CfgLogic, TheDutyPatternIsFoundInAnyCaseAndReadNoFurtherThanTheBand) {
    TW6CfgLogic logic(Hooks());
    logic.PeindreDuty(bench_.Folder().Path());
    EXPECT_EQ(messages_, Names{"Fichier Duty.bin introuvable !"});
    // 2000 values are more than the 1440 minutes of a day, and the name is in capitals.
    bench_.Folder().WriteFile("DUTY.BIN", std::string(2000, static_cast<char>(100)));
    logic.PeindreDuty(bench_.Folder().Path());
    // The picture is a negative: 255 - 100 = 155 at height 150, inside the default band of 130 to
    // 170. Height 170 is its exclusive top and stays at 255.
    EXPECT_EQ(logic.Picture().Value(299 - 150, 700), 155);
    EXPECT_EQ(logic.Picture().Value(299 - 170, 700), 255);
}

TEST_F(W6CfgLogic, HandReadingRunsTheStateTimer) {
    Scenario("hand = 0x04 800\nhand = 0x08 20");
    TW6CfgLogic logic(Hooks());
    logic.Ouvrir();
    logic.Objet().offset = 128;
    logic.LectureManuelle();
    // The timer runs although the offset of 128 was refused and no hand reading was begun in the
    // library.
    EXPECT_TRUE(logic.View().stateTimer);
    EXPECT_TRUE(bench_.CallsOf("lumo7DebutLectureManuelle").empty());
    logic.Objet().offset = 0;
    logic.DefinirZero();
    // Position 800 is more than half a day, so it counts as 800 - 1440.
    EXPECT_EQ(logic.Objet().offset, -640);
    logic.LireEtat();
    logic.Finir();
    // Finir stops the timer and makes the activity strip available to the window.
    EXPECT_FALSE(logic.View().stateTimer);
    EXPECT_TRUE(logic.View().strip);
}

}  // namespace
}  // namespace karvelon::w6cfg
