#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/lecture/AffichageTraces.h"
#include "scanner-console/lecture/ImageDisque.h"
#include "scanner-console/lecture/QxLect.h"
#include "scanner-console/testing/CardPortsLog.h"
#include "scanner-console/testing/ConsoleScript.h"
#include "scanner-tools/lumo7/Lumo7Dll.h"
#include "scanner-tools/testing/DiscPainter.h"
#include "scanner-tools/testing/Lumo7Bench.h"

namespace karvelon::testing {
namespace {

const std::string kLine24 = "Saisie automatique en cours, appuyez sur <ECHAP> pour interrompre.";
const std::string kError24 = "Le disque n'a peut-être pas été lu correctement.";
const std::string kError25 = "Vérifiez la cohérence des informations.               Appuyez sur une touche.";

// A disc with a band: driving, work and availability, without noise.
DiscPainter BandedDisc() {
    // Noise 0 keeps the greys at exactly 40 and 200, on which the calibration test's levels 9 and
    // 41 depend.
    DiscPainter painter(DiscLayout::UsbDefaults(), DiscLevels{40, 200, 0, 1});
    painter.Period(300, 420, DiscClass::Driving);
    painter.Period(420, 480, DiscClass::Work);
    painter.Period(900, 1000, DiscClass::Availability);
    return painter;
}

// The display stages and image calls, in order.
class StageLog : public lecture::IAffichageTraces, public lecture::IImagesDisque {
public:
    // One object implements both interfaces and fills one list, so a test sees the order between
    // display calls and image calls.
    std::vector<std::string> calls;
    bool imageChosen = false;

    void Montre(lecture::TEtapeAffichage etape, const lecture::TTablesLecture&) override {
        calls.push_back("show " + std::to_string(static_cast<int>(etape)));
    }
    void Ferme() override { calls.push_back("close"); }
    bool Choisit() override {
        calls.push_back("choose");
        return imageChosen;
    }
    bool Charge(lecture::TTablesLecture& tables) override {
        calls.push_back("load");
        // Empty histograms give the calibration no grey level to find, so a run that loads this
        // image and calibrates ends in the error report.
        tables.Histogrammes.fill(lecture::THistogramme{});
        return true;
    }
    bool Stocke(const lecture::TTablesLecture&, bool, const std::string&) override {
        calls.push_back("store");
        return true;
    }
};

class QxLect : public ::testing::Test {
protected:
    Lumo7Bench bench;
    ConsoleScript screen;
    CardPortsLog ports;
    StageLog stages;
    // Copied at the end of Run, because the program object is local to it; empty when the run did
    // no calibration.
    std::optional<lecture::TSeuilCommun> threshold;

    void SetUp() override { bench.BindHere(); }

    // Runs the program with the command tail, its data folder the bench's; the exit code.
    int Run(const std::string& tail, bool display = true, const std::string& os = "") {
        lecture::TContexte context{screen, ports, display, bench.Path() + "qxlect7", os, &stages, &stages};
        lecture::TQxLect program(context);
        const int code = program.Execute(console::LitItems(console::SplitCommandLine(tail + " V=" + bench.Path())));
        threshold = program.Seuil();
        return code;
    }

    void Disc(const DiscPainter& painter, const std::string& more = "") const {
        bench.Scenario("disc = " + bench.WriteDisc(painter) + "\n" + more);
    }
};

TEST_F(QxLect, TheLibraryCallsOfARun) {
    // Each pair is a gap to skip and a count of pixels to read, from pixel 0: 67,1 reads pixel 67,
    // the next two pairs read 72 and 77, and 53,1 reads sensor 1 at 131. The 23 pairs of 2,1 then
    // lead in steps of 3 to sensor 24 at 200.
    std::string usbZones = "67,1 4,1 4,1 53,1";
    for (int i = 0; i < 23; ++i)
        usbZones += " 2,1";
    struct Case {
        std::string tail;
        std::string port2;
        std::vector<std::string> calls;
    };
    // Zones times 1440 columns give the buffer size: 27 x 1440 = 38880, and with the four 4S
    // pixels that M=1201 adds, 31 x 1440 = 44640. The value read from port 2 decides what is
    // written there: 0x01 gives 0x0D and 0xF2 gives 0x0C, so bit 0 is kept while bit 1 and the
    // high four bits are dropped.
    const Case cases[] = {
        {"L=U C=V M=1201 F", "0x01",
         {"lumo7Open(100) = 0", "lumo7InitLpt(18) = 0", "lumo7LptStandby() = 0", "lumo7SetNoClock(1) = 0",
          "lumo7SetQX7(1) = 0", "lumo7LirePort(2) = 0 value=0x01", "lumo7EcrirePort(2, 0x0D) = 0",
          "lumo7EcrirePort(0, 0x3F) = 0",
          "lumo7LireDisque(31, [" + usbZones + " 60,1 4,1 4,1 4,1], 160, 44640) = 0", "lumo7EcrirePort(0, 0x3F) = 0",
          "lumo7EcrirePort(2, 0x0D) = 0", "lumo7SetQX7(0) = 0", "lumo7SetNoClock(0) = 0", "lumo7Close() = 0"}},
        {"L=I O=3 F", "0xF2",
         {"lumo7Open(3) = 0", "lumo7InitLpt(20) = 0", "lumo7LptStandby() = 0", "lumo7SetQX7(1) = 0",
          "lumo7LirePort(2) = 0 value=0xF2", "lumo7EcrirePort(2, 0x0C) = 0", "lumo7EcrirePort(0, 0x3F) = 0",
          "lumo7LireDisque(27, [" + usbZones + "], 160, 38880) = 0", "lumo7EcrirePort(0, 0x3F) = 0",
          "lumo7EcrirePort(2, 0x0C) = 0", "lumo7SetQX7(0) = 0", "lumo7SetNoClock(0) = 0", "lumo7Close() = 0"}},
    };
    for (const Case& c : cases) {
        bench.ClearCalls();
        Disc(BandedDisc(), "port2 = " + c.port2);
        EXPECT_EQ(Run(c.tail), lecture::kSortieNormale) << c.tail;
        EXPECT_EQ(bench.Calls(), c.calls) << c.tail;
        EXPECT_FALSE(Lumo7DllLoaded());
    }
    EXPECT_FALSE(threshold.has_value());  // F: no calibration
    EXPECT_FALSE(std::filesystem::exists(bench.Folder().File("QXMEM.DBF")));
    EXPECT_EQ(screen.Beeps(), 0);
}

// Greys fall into levels of five numbered from 1: 40 / 5 + 1 = 9 and 200 / 5 + 1 = 41. Their sum
// 50 divided by 1.7 is 29.4, rounded to 29, and 145 equals 29 x 5.
TEST_F(QxLect, ADiscWithABandCalibratesWithoutError) {
    Disc(BandedDisc());
    EXPECT_EQ(Run("L=U"), lecture::kSortieNormale);
    ASSERT_TRUE(threshold.has_value());
    // Dark 40 (level 9) and bright 200 (level 41): round(50 / 1.7) = 29.
    EXPECT_EQ(*threshold, (lecture::TSeuilCommun{41, 9, 29, 41, 9, 29, 145, false}));
    EXPECT_EQ(screen.Beeps(), 0);
    EXPECT_EQ(screen.Line(24), kLine24);
}

// The calibration fails the same way in each case; only the report varies. Q keeps the beeps but
// drops both text lines and the wait for a key, and a run without display is silent.
TEST_F(QxLect, ErrorReportOfAnUnreadableDisc) {
    struct Case {
        std::string tail;
        bool display;
        int beeps;
        std::string line24;
        std::string line25;
        int keyReads;
    };
    const Case cases[] = {
        {"L=U", true, 3, kError24, kError25, 1},
        {"L=U Q", true, 3, "", "", 0},
        {"L=U", false, 0, "", "", 0},
    };
    for (const Case& c : cases) {
        screen = ConsoleScript();
        screen.PushWaited(console::ToucheCaractere('x'));
        bench.Scenario("");  // no disc: every grey is 0
        EXPECT_EQ(Run(c.tail, c.display), lecture::kErreurLecture) << c.tail;
        EXPECT_EQ(screen.Beeps(), c.beeps) << c.tail;
        EXPECT_EQ(screen.Line(24), c.line24) << c.tail;
        EXPECT_EQ(screen.Line(25), c.line25) << c.tail;
        EXPECT_EQ(screen.KeyReads(), c.keyReads) << c.tail;
        ASSERT_TRUE(threshold.has_value());
        EXPECT_TRUE(threshold->Erreur);
        // (38 + 10) / 1.7 = 28.2, rounded to 28.
        EXPECT_EQ(threshold->Milieu, 28);  // B 38 and D 10 without any bright level
    }
    screen = ConsoleScript();
    screen.PushWaited(console::ToucheCaractere('x'));
    Run("L=U");
    // Two delays for each of the three beeps, growing with the beep's number n as 70n and 40n.
    EXPECT_EQ(screen.Delays(), (std::vector<int>{70, 40, 140, 80, 210, 120}));
}

// Three failures share one exit code and differ in whether lumo7LireDisque was reached: a failing
// call is still logged once, while a missing library or an oversized plan stops the run before it.
TEST_F(QxLect, NoReadingEndsInError2) {
    struct Case {
        std::string what;
        std::string tail;
        bool library;
        std::string scenario;
        bool read;  // lumo7LireDisque called
    };
    const Case cases[] = {
        {"the library's read fails", "L=U Q", true, "fail = lumo7LireDisque\n", true},
        {"no library in the program's folder", "L=U Q", false, "", false},
        {"a plan of more than 80 zones", "L=U Q X=100000", true, "", false},
    };
    for (const Case& c : cases) {
        // The library files are given when a bench is built, so each case builds its own and binds
        // it in place of the fixture's. The calls must then be counted on this one.
        Lumo7Bench other{c.library ? std::vector<std::string>{"LUMO7DLL.DLL"} : std::vector<std::string>{}};
        other.BindHere();
        other.Scenario("disc = " + other.WriteDisc(BandedDisc()) + "\n" + c.scenario);
        EXPECT_EQ(Run(c.tail), lecture::kErreurLecture) << c.what;
        EXPECT_EQ(other.CallsOf("lumo7LireDisque").size(), c.read ? 1u : 0u) << c.what;
    }
}

TEST_F(QxLect, TheCardLinkWritesItsPortsAndReadsNothing) {
    // Answers the key wait of the first run's error report; the second run has Q and needs no key.
    screen.PushWaited(console::ToucheCaractere(' '));
    Disc(BandedDisc());
    EXPECT_EQ(Run("L=P O=1"), lecture::kErreurLecture);
    EXPECT_EQ(ports.writes, (std::vector<std::pair<int, int>>{
                                {0x307, 0x90}, {0x305, 0x8C}, {0x306, 0x08}, {0x306, 0xF7}, {0x305, 0xFF}}));
    EXPECT_TRUE(bench.Calls().empty());
    ports.writes.clear();
    EXPECT_EQ(Run("L=P O=2000000000 Q"), lecture::kErreurLecture);  // port numbers wrap
    EXPECT_EQ(ports.writes.size(), 5u);
}

TEST_F(QxLect, BannerOnLines24And25) {
    struct Case {
        std::string tail;
        bool display;
        std::string line25;
    };
    const Case cases[] = {
        {"L=U F", true, "LUMO-SEPT P/I/U.Z9  0100M 0D   0  Disques Automatiques"},
        {"L=U F U=V P=5 H=3000 M=1203", true, "LUMO-SEPT P/I/U.Z9  5100M 3D3000  Disques Universels V"},
        {"L=I O=2 F U= P=-12", true, "LUMO-SEPT P/I/U.Z9-122M 0D   0  Disques Universels"},
        {"L=U F Q", true, ""},
        {"L=U F", false, ""},
    };
    for (const Case& c : cases) {
        screen = ConsoleScript();
        // The dashes show that a banner replaces the whole line, leaving none behind its shorter
        // text, and that a run without banner leaves the line untouched.
        screen.GotoXY(1, 25);
        screen.Write(std::string(79, '-'));
        bench.Scenario("");
        EXPECT_EQ(Run(c.tail, c.display), lecture::kSortieNormale) << c.tail;
        const bool shown = !c.line25.empty();
        EXPECT_EQ(screen.Line(24), shown ? kLine24 : "") << c.tail;
        EXPECT_EQ(screen.Line(25), shown ? c.line25 : std::string(79, '-')) << c.tail;
        if (shown) {
            EXPECT_EQ(screen.WhereY(), 24);
        }
    }
}

// With L in G an image is offered first. Once one is chosen and loaded the scanner is not read; if
// none is chosen, the run falls back to a reading. The display is closed at the end even when
// nothing was shown.
TEST_F(QxLect, DisplayStagesAndStoredImages) {
    struct Case {
        std::string tail;
        bool display;
        bool imageChosen;
        std::vector<std::string> calls;
        std::size_t reads;
    };
    const Case cases[] = {
        {"L=U F", true, false, {"close"}, 1},
        {"L=U F G=IK", true, false, {"show 0", "show 5", "close"}, 1},
        {"L=U F G=IK", false, false, {"close"}, 1},
        {"L=U F G=E", true, false, {"store", "close"}, 1},
        {"L=U F G=L", true, false, {"choose", "close"}, 1},
        {"L=U F G=L", true, true, {"choose", "load", "close"}, 0},
        // The error report closes the display; the last stage opens it again.
        {"L=U Q G=KL", true, true, {"choose", "load", "close", "show 5", "close"}, 0},
    };
    for (const Case& c : cases) {
        stages.calls.clear();
        stages.imageChosen = c.imageChosen;
        bench.ClearCalls();
        Disc(BandedDisc());
        Run(c.tail, c.display);
        EXPECT_EQ(stages.calls, c.calls) << c.tail;
        EXPECT_EQ(bench.CallsOf("lumo7LireDisque").size(), c.reads) << c.tail;
    }
}

TEST_F(QxLect, TheGapBeforeEvenSensorsFollowsTheSystemOnTheILink) {
    Disc(BandedDisc());
    Run("L=I F", true, "Windows_NT");
    ASSERT_EQ(bench.CallsOf("lumo7LireDisque").size(), 1u);
    EXPECT_NE(bench.CallsOf("lumo7LireDisque").front().find("53,1 4,1 2,1 4,1"), std::string::npos);
}

// The cases depend on their order, since the second loads the D1.zem that the first has stored.
// The waited space is taken only after a loaded image's parameter text, so one key left means that
// text was not reached. A failed store ends the run before the table is written, while a one-bit
// image that can't be created does not stop it.
TEST_F(QxLect, StoredImagesEndTheRunOnErrors) {
    struct Case {
        std::string what;
        std::string tail;
        std::string keys;
        int code;
        bool table;
        std::size_t keysLeft;  // the key for an image's parameter text
    };
    bench.Folder().WriteFile("SHORT.zem", std::string(1000, '\0'));
    const Case cases[] = {
        {"stored, then analysed", "L=U G=E", "D1\r", lecture::kSortieNormale, true, 1},
        {"loaded again", "L=U G=L", "D1\rN", lecture::kSortieNormale, true, 0},
        {"a short image", "L=U G=L", "SHORT\rN", lecture::kErreurImage, false, 1},
        {"an image that can't be written", "L=U G=E", "none/D1\r", lecture::kErreurDisque, false, 1},
        {"a one-bit image that can't be created", "L=U I=" + bench.Path() + "none/disc.img", "", lecture::kSortieNormale,
         true, 1},
    };
    for (const Case& c : cases) {
        // A table left by an earlier case would otherwise satisfy the check below.
        std::filesystem::remove(bench.Folder().File("QXMEM.DBF"));
        screen = ConsoleScript();
        screen.PushText(c.keys);
        screen.PushWaited(console::ToucheCaractere(' '));  // after the parameter text of an image
        Disc(BandedDisc());
        // Real image files are needed here, so the program is built by hand with TImagesZem
        // instead of the stage log that Run passes.
        lecture::TImagesZem images(screen, bench.Path());
        lecture::TContexte context{screen, ports, true, bench.Path() + "qxlect7", "", &stages, &images};
        lecture::TQxLect program(context);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(program.Execute(console::LitItems(console::SplitCommandLine(c.tail + " V=" + bench.Path()))), c.code)
            << c.what;
        EXPECT_EQ(std::filesystem::exists(bench.Folder().File("QXMEM.DBF")), c.table) << c.what;
        EXPECT_EQ(screen.KeysLeft(), c.keysLeft);
    }
    EXPECT_EQ(bench.Folder().ReadFile("D1.zem").size(), 1763u * 24u);
}

TEST_F(QxLect, TheTraceFileIsWrittenAtEachStage) {
    // Borrowed: the display owns the window through the unique_ptr that the factory returns. The
    // pointer stays null until the display first asks for a window.
    lecture::TFenetrePgm* window = nullptr;
    lecture::TAffichageTraces display(screen, [this, &window](const std::string& folder) {
        auto pgm = std::make_unique<lecture::TFenetrePgm>(screen, folder + "QXTRACE.PGM", lecture::kLargeurFenetre,
                                                          lecture::kHauteurFenetre);
        window = pgm.get();
        return pgm;
    });
    // Reading, thresholding, two passes, classes, writing; and the error report: the sensors of
    // the painted disc are not where the plan with full-resolution traces reads them.
    for (int key = 0; key < 7; ++key)
        screen.PushWaited(console::ToucheCaractere('x'));
    Disc(BandedDisc());
    lecture::TContexte context{screen, ports, true, bench.Path() + "qxlect7", "", &display, &stages};
    lecture::TQxLect program(context);
    EXPECT_EQ(program.Execute(console::LitItems(console::SplitCommandLine("L=U G=ISKA V=" + bench.Path()))),
              lecture::kErreurLecture);
    EXPECT_EQ(screen.KeysLeft(), 0u);
    ASSERT_NE(window, nullptr);
    // Opened; the reading drawn and cleared; closed by the report and opened again; each later
    // stage drawn and cleared.
    EXPECT_EQ(window->Ecritures(), 1 + 2 + 1 + 2 * 5);
    EXPECT_EQ(bench.Folder().ReadFile("QXTRACE.PGM").substr(0, 15), "P5\n640 320\n255\n");
}

}  // namespace
}  // namespace karvelon::testing
