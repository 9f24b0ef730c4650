/*
 * Checks how a command tail, the program's path and the display flag become the settings of a
 * reading. The tests go through Settings, which splits the tail and reads its items as the program
 * does, and then compare the fields of the result. No scanner or console is involved; only the
 * test of the ini file touches the disk, with one temporary folder for the program and one for the
 * data.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TempFolder.h"
#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/lecture/Reglages.h"

namespace karvelon::testing {
namespace {

using lecture::TReglagesLecture;

TReglagesLecture Settings(const std::string& tail, bool display = true,
                          const std::string& program = "/opt/qx/qxlect7") {
    return lecture::LitReglages(console::LitItems(console::SplitCommandLine(tail)), program, display);
}

// M is read digit by digit. In M=2443 the thousands 2 give timing 19, the hundreds 4 a band width
// of 4, the tens 4 the four-pixel kilometre mode and the units 3 a 4S trace. Tens above 5 set E to
// the digit less 5, so M=1270 gives 2 and M=999 gives 4. An explicit E= wins on either side of M=.
TEST(LectureStart, TheModeNumberAndTheLetters) {
    struct Case {
        std::string tail;
        int timing;
        int bandWidth;
        int e;
        bool fourKm;
        int units;
    };
    const Case cases[] = {
        {"", 20, 3, 0, false, 0},
        {"M=1270", 18, 2, 2, false, 0},
        {"M=1240", 18, 2, 0, true, 0},
        {"M=1270 E=1", 18, 2, 1, false, 0},  // the 7 is dropped by the tens test
        {"E=1 M=1270", 18, 2, 1, false, 0},
        {"M=1200", 18, 2, 0, false, 0},
        {"M=999", 20, 3, 4, false, 9},       // hundreds 9: default width
        {"M=3152", 20, 1, 0, false, 2},
        {"M=2443", 19, 4, 0, true, 3},
        {"M=1550", 18, 3, 0, false, 0},      // 50 is not above 50
        {"M=1251 E=3", 18, 2, 3, false, 1},
        {"M=-1270", 20, 3, 0, false, 0},     // a negative number's digits select nothing
        {"M=x1270", 20, 3, 0, false, 0},
    };
    for (const Case& c : cases) {
        const TReglagesLecture r = Settings(c.tail);
        EXPECT_EQ(r.Mode.TempsLiaison, c.timing) << c.tail;
        EXPECT_EQ(r.Mode.LargeurMinBande, c.bandWidth) << c.tail;
        EXPECT_EQ(r.Parametres.E, c.e) << c.tail;
        EXPECT_EQ(r.Mode.QuatrePixelsKm, c.fourKm) << c.tail;
        EXPECT_EQ(r.Mode.Unites, c.units) << c.tail;
        EXPECT_EQ(r.Avec4S(), c.units != 0) << c.tail;
    }
}

TEST(LectureStart, DefaultsWithoutArguments) {
    const TReglagesLecture r = Settings("");
    EXPECT_EQ(r.Parametres.C, 'R');
    EXPECT_FALSE(r.Parametres.SansHorloge);
    EXPECT_EQ(r.Parametres.A, 1.7);
    EXPECT_EQ(r.Parametres.U, '_');
    EXPECT_FALSE(r.Parametres.F);
    EXPECT_EQ(r.Liaison, console::TLiaison::Bibliotheque);
    EXPECT_EQ(r.Interface, 0);
    EXPECT_EQ(r.Etapes, lecture::TEtapes{});
    EXPECT_EQ(r.DossierDonnees, "");  // the program is not named with the mark
    EXPECT_EQ(r.DossierProgramme, "/opt/qx/");
    EXPECT_EQ(r.Options.ActivitePrioritaire, ' ');
    EXPECT_EQ(r.Options.SeuilR, 'N');
}

TEST(LectureStart, LampColourVIsKeptAsRAndAsksForTheClocklessMode) {
    // V is not stored as a colour: the field keeps its default R and only the clockless flag
    // records the request.
    const TReglagesLecture r = Settings("C=V");
    EXPECT_EQ(r.Parametres.C, 'R');
    EXPECT_TRUE(r.Parametres.SansHorloge);
    EXPECT_FALSE(Settings("C=B").Parametres.SansHorloge);
}

TEST(LectureStart, LinkAndInterfaceNumber) {
    struct Case {
        std::string tail;
        console::TLiaison link;
        int number;
    };
    for (const Case& c : {Case{"O=3", console::TLiaison::Bibliotheque, 3}, Case{"L=U O=3", console::TLiaison::Usb, 100},
                          Case{"L=I O=2", console::TLiaison::Bibliotheque, 2},
                          Case{"L=P O=1", console::TLiaison::Carte, 1}}) {
        const TReglagesLecture r = Settings(c.tail);
        EXPECT_EQ(r.Liaison, c.link) << c.tail;
        EXPECT_EQ(r.Interface, c.number) << c.tail;
    }
}

TEST(LectureStart, StageFlagsOfG) {
    struct Case {
        std::string tail;
        bool display;
        lecture::TEtapes stages;
    };
    // Letters count in either case, and those without a stage, such as G, are ignored. A second G=
    // replaces the first instead of adding to it: G=K G=S leaves only the thresholding stage.
    const Case cases[] = {
        {"G=IKA", true, {lecture::kEtapeLecture | lecture::kEtapeKm | lecture::kEtapePasses, false, false, false}},
        {"G=gsd", true, {lecture::kEtapeSeuillage, true, false, false}},
        {"G=LE", true, {0, false, true, true}},
        {"G=G", true, {}},
        {"G=ISKADLEG", false, {}},  // the build without display knows none of them
        {"G=K G=S", true, {lecture::kEtapeSeuillage, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Settings(c.tail, c.display).Etapes, c.stages) << c.tail << " display " << c.display;
    EXPECT_TRUE(Settings("G=K").Etapes.TracesCompletes());
    EXPECT_FALSE(Settings("G=K", false).Etapes.TracesCompletes());
}

TEST(LectureStart, DataFolderFromTheProgramNameOrV) {
    EXPECT_EQ(Settings("", true, "/opt/qx/QXRLECT7.EXE").DossierDonnees, "/opt/qx/");
    EXPECT_EQ(Settings("", true, "/opt/qx/qxlectsd").DossierDonnees, "");
    // V= wins even where the program's name would select its own folder.
    EXPECT_EQ(Settings("V=/data/discs/", true, "/opt/qx/QXRLECT7.EXE").DossierDonnees, "/data/discs/");
}

TEST(LectureStart, QxLectIniIsReadBesideTheProgramNotInTheDataFolder) {
    TempFolder program;
    TempFolder data;
    // The two files disagree on purpose, so reading the wrong one would show as T and N. Values
    // are cut to their first letter in upper case: c becomes C and oui becomes O.
    program.WriteFile("qxlect.ini", "[lumo7]\r\nActivitePrioritaire=c\r\nSeuilR=oui\r\n");
    data.WriteFile("QXLECT.INI", "[LUMO7]\r\nActivitePrioritaire=T\r\nSeuilR=N\r\n");
    const TReglagesLecture r = Settings("V=" + data.Path(), true, program.Path() + "qxlect7");
    EXPECT_EQ(r.Options.ActivitePrioritaire, 'C');
    EXPECT_EQ(r.Options.SeuilR, 'O');
    EXPECT_EQ(r.DossierDonnees, data.Path());
}

}  // namespace
}  // namespace karvelon::testing
