/*
 * Checks how the external scanner programs are prepared, started and waited for. The first tests
 * follow the parameters from a set's file, through the fields cut from its first line, to the text
 * of items handed to the program. The ScannerFolder tests then start a test child that obeys a
 * script and records its arguments and output, which are read back after the run. The script has
 * to be written before the program is started.
 */
#include "acquisition/disc/Lumo7Externe.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "acquisition/disc/EnregistreDisque.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestChild.h"

namespace karvelon::test_Lumo7Externe {
namespace {

using testing::ChildArguments;
using testing::ChildReport;
using testing::TempFolder;
using testing::TestChildProgram;

const std::string kDefaultLine(kLigneParametresDefaut);

// The default line with the columns from first (1-based) replaced by text.
std::string LineWith(std::size_t first, const std::string& text) {
    // The text overwrites as many characters as it has, so the later columns keep their place.
    // With first 57 and 1270, the first 56 characters are kept, and the line resumes at offset 60.
    return kDefaultLine.substr(0, first - 1) + text + kDefaultLine.substr(first - 1 + text.size());
}

// A text of blanks only shrinks to one blank, not to nothing, while blanks after the first other
// character stay.
TEST(TrimLeadingBlanks, KeepsTheLastCharacter) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"  0", "0"}, {"0.95", "0.95"}, {" a b", "a b"}, {"   ", " "}, {" ", " "}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TrimLeadingBlanks(c.in), c.out) << '"' << c.in << '"';
}

// H is the start in minutes, 7:30 being 450. A start of 0.0 gives 3000, above the last minute
// 1439, so a disc that starts at midnight cannot be told from one without a start. M goes through
// a number, so 12a0 or a missing field gives 0; the other fields stay text, and 1.2 keeps its
// trailing blank. U appears twice: first from the line, last from the filter argument.
TEST(ParametresLecture, BuildsTheItemsFromTheParameterLine) {
    const TDateTime half_past_seven = EncodeTime(7, 30, 0);
    const struct {
        const char* name;
        std::string line;
        TDateTime start;
        const char* filter;
        const char* items;
    } cases[] = {
        {"default line", kDefaultLine, half_past_seven, "_",
         " M=1200 K=0.95 A=1.70 P=0 S=0 T=0.75 D=0.40 U=_ H=450 O=0 L=U C=R X=40 Y=35 Z=20 Q= U=_"},
        {"midnight asks for the start", kDefaultLine, 0.0, "K",
         " M=1200 K=0.95 A=1.70 P=0 S=0 T=0.75 D=0.40 U=_ H=3000 O=0 L=U C=R X=40 Y=35 Z=20 Q= U=K"},
        {"a blank field is one blank", LineWith(13, "   "), half_past_seven, "_",
         " M=1200 K=0.95 A=1.70 P=  S=0 T=0.75 D=0.40 U=_ H=450 O=0 L=U C=R X=40 Y=35 Z=20 Q= U=_"},
        {"a line of 40 characters", kDefaultLine.substr(0, 40), half_past_seven, "_",
         " M=0 K=0.95 A=1.70 P=0 S=0 T= D= U= H=450 O= L= C= X=40 Y=35 Z=20 Q= U=_"},
        {"an empty filter", LineWith(50, "V"), EncodeTime(23, 59, 0), "",
         " M=1200 K=0.95 A=1.70 P=0 S=0 T=0.75 D=0.40 U=V H=1439 O=0 L=U C=R X=40 Y=35 Z=20 Q= U="},
        {"values as the line holds them", LineWith(57, " 270 1.2 "), EncodeTime(0, 1, 0), "_",
         " M=270 K=0.95 A=1.70 P=0 S=0 T=1.2  D=0.40 U=_ H=1 O=0 L=U C=R X=40 Y=35 Z=20 Q= U=_"},
        {"an unreadable mode number", LineWith(57, "12a0"), half_past_seven, "_",
         " M=0 K=0.95 A=1.70 P=0 S=0 T=0.75 D=0.40 U=_ H=450 O=0 L=U C=R X=40 Y=35 Z=20 Q= U=_"},
        {"an empty line", "", half_past_seven, "_", " M=0 K= A= P= S= T= D= U= H=450 O= L= C= X= Y= Z= Q= U=_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParametresLecture(LitLigneParametres(c.line), MinuteDebutDisque(c.start), c.filter), c.items)
            << c.name;
}

TEST(LitLigneParametres, ConvertsEightBitText) {
    // Column 75 is the last of the line and holds L; its single byte becomes two in UTF-8.
    EXPECT_EQ(LitLigneParametres(LineWith(75, "\xE9")).L, "\xC3\xA9");
    EXPECT_EQ(LitLigneParametres(kDefaultLine).Reserve, "   ");
}

// The name always has eight characters before the extension: a number from 10 up takes the place
// of the E. An empty, negative or unreadable number falls back to 7, while a leading zero or blank
// is accepted.
TEST(NomFichierJeuParametres, NamesTheFileOfTheSet) {
    const struct {
        const char* number;
        const char* file;
    } cases[] = {
        {"", "QXPARLE7.MEM"},  {"x", "QXPARLE7.MEM"},  {"-1", "QXPARLE7.MEM"}, {"1a", "QXPARLE7.MEM"},
        {"0", "QXPARLE0.MEM"}, {"7", "QXPARLE7.MEM"},  {"09", "QXPARLE9.MEM"}, {" 5", "QXPARLE5.MEM"},
        {"10", "QXPARL10.MEM"}, {"99", "QXPARL99.MEM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NomFichierJeuParametres(c.number), c.file) << '"' << c.number << '"';
}

TEST(DelaiAttente, CountsDays) {
    using Days = std::chrono::duration<std::int64_t, std::ratio<86400>>;
    // Both values come to 150 days per unit: 30 × 150 = 4500.
    EXPECT_EQ(DelaiAttente(30), Days(4500));
    EXPECT_EQ(DelaiAttente(300), Days(45000));
}

TEST(LoadParametresLecture, ReadsTheFirstLineOnly) {
    TempFolder folder;
    // The two lines differ in M, 1270 against 1200 in the default line, which shows which of them
    // was read.
    folder.WriteFile("qxparle7.mem", LineWith(57, "1270") + "\r\n" + kDefaultLine + "\r\n");
    TLumo7Externe lumo7;
    EXPECT_TRUE(lumo7.LoadJeuParametres("", folder.Path()));  // any case
    EXPECT_EQ(lumo7.JeuParametresLecture.M, "1270");
    EXPECT_EQ(lumo7.JeuParametresLecture.L, "U");
    // A set without a file returns false and must leave the fields already loaded untouched.
    EXPECT_FALSE(lumo7.LoadJeuParametres("3", folder.Path()));
    EXPECT_FALSE(lumo7.LoadParametresLecture(folder.Path()));
    EXPECT_EQ(lumo7.JeuParametresLecture.M, "1270");  // kept
    // An empty file is not a missing one: the load succeeds and blanks the fields.
    folder.WriteFile("QXPARL12.MEM", "");
    EXPECT_TRUE(lumo7.LoadJeuParametres("12", folder.Path()));
    EXPECT_EQ(lumo7.JeuParametresLecture.M, "");
}

// A folder of scanner programs: copies of the test child under the programs' names.
class ScannerFolder : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"QXLECTSD.EXE", "qxsemisd", "QxDiag7.exe"})
            std::filesystem::copy_file(TestChildProgram(), folder.File(name));
    }
    // The child reads this file from its own folder, so each call replaces the instructions for
    // the next run.
    void Script(const std::string& lines) { folder.WriteFile("CHILD.TXT", lines); }
    // A run that never took place and a run without arguments both give an empty list.
    std::vector<std::string> Arguments() const {
        return ChildArguments(folder.Path()).value_or(std::vector<std::string>{});
    }

    TempFolder folder;
    TLumo7Externe lumo7;
};

TEST_F(ScannerFolder, AutomaticReadingGetsTheParametersAsOneArgument) {
    folder.WriteFile("QXPARLE7.MEM", kDefaultLine + "\n");
    std::vector<TPeriodeExport> periods(1);
    periods[0].TypeActivite = 'C';
    // The period runs from minute 360 to minute 510, that is from 6:00 to 8:30.
    periods[0].Debut = 360;
    periods[0].Fin = 510;
    SaveActivitesDBF(folder.File("FIXTURE.DBF"), periods);
    // The child makes QXMEM.DBF by copying the fixture, as a scanner program would leave its
    // result in the folder.
    Script("copy FIXTURE.DBF QXMEM.DBF\nexit 0\n");
    EXPECT_TRUE(lumo7.RunModuleLumo7('A', "fr", "_", folder.Path(), EncodeTime(7, 30, 0)));
    const std::string items =
        " M=1200 K=0.95 A=1.70 P=0 S=0 T=0.75 D=0.40 U=_ H=450 O=0 L=U C=R X=40 Y=35 Z=20 Q= U=_";
    // The items contain blanks but must arrive as one argument, not split at each blank.
    EXPECT_EQ(Arguments(), std::vector<std::string>{items});
    std::map<std::string, std::string> report = ChildReport(folder.Path());
    // The temporary folder may be reached through a symbolic link, so its canonical path is
    // compared with the one the child reports.
    EXPECT_EQ(std::filesystem::path(report["folder"]), std::filesystem::canonical(folder.Path()));
    EXPECT_EQ(report["stdout"], "null");  // hidden
    // The single period saved is read back as three.
    EXPECT_EQ(LoadActivitesDBF(folder.File("QXMEM.DBF")).size(), 3u);
}

TEST_F(ScannerFolder, ExitCodesAndModes) {
    folder.WriteFile("QXPARLE7.MEM", kDefaultLine);
    // Only exit code 0 counts as success. The start of 0.0 passed below gives H=3000, and mode D
    // gets the filter and the language instead of the parameter items.
    const struct {
        char mode;
        const char* script;
        bool result;
        std::vector<std::string> arguments;
    } cases[] = {
        {'S', "exit 0\n", true,
         {" M=1200 K=0.95 A=1.70 P=0 S=0 T=0.75 D=0.40 U=_ H=3000 O=0 L=U C=R X=40 Y=35 Z=20 Q= U=K"}},
        {'A', "exit 3\n", false,
         {" M=1200 K=0.95 A=1.70 P=0 S=0 T=0.75 D=0.40 U=_ H=3000 O=0 L=U C=R X=40 Y=35 Z=20 Q= U=K"}},
        {'D', "exit 2\n", false, {"B K W=en"}},
        {'D', "", true, {"B K W=en"}},
        {'X', "", false, {}},  // no program of that mode
    };
    for (const auto& c : cases) {
        // Without this, the arguments of the previous case would remain, and mode X, which starts
        // nothing, would seem to have run a program.
        std::filesystem::remove(folder.File("ARGS.TXT"));
        Script(c.script);
        EXPECT_EQ(lumo7.RunModuleLumo7(c.mode, "en", "K", folder.Path(), 0.0), c.result) << c.mode << c.script;
        EXPECT_EQ(Arguments(), c.arguments) << c.mode << c.script;
    }
}

TEST_F(ScannerFolder, TheTestProgramIsShown) {
    Script("");
    EXPECT_TRUE(lumo7.RunModuleLumo7('D', "fr", "_", folder.Path(), 0.0));
    EXPECT_EQ(Arguments(), std::vector<std::string>{"B K W=fr"});
    // The child shares the standard output of the test itself, whereas the automatic reading is
    // given a null one.
    EXPECT_EQ(ChildReport(folder.Path())["stdout"], testing::StandardOutputKind());
}

TEST_F(ScannerFolder, AbortKillsTheProgramAtTheNextStep) {
    Script("sleep 60000\n");
    int pumps = 0;
    // Were the flag not cleared at the start, this old request would end the run before
    // TraiteMessages had been called, and pumps would be 0.
    lumo7.AbandonLecture = true;  // cleared when the run starts
    lumo7.TraiteMessages = [&] {
        ++pumps;
        lumo7.AbandonLecture = true;
    };
    // An aborted run returns 1. The child sleeps for a minute, so it has to be killed, not waited
    // for.
    EXPECT_EQ(lumo7.RunProgrammeAndWait(folder.File("QXLECTSD.EXE"), "x", folder.Path(), false, 30), 1);
    EXPECT_EQ(pumps, 1);
    Script("exit 0\n");
    lumo7.TraiteMessages = [&] { ++pumps; };
    // The same object must be usable again after an abort: the flag is cleared and the new run
    // ends normally.
    EXPECT_TRUE(lumo7.RunModuleLumo7('A', "fr", "_", folder.Path(), 0.0));
    EXPECT_FALSE(lumo7.AbandonLecture);
    Script("sleep 60000\n");
    lumo7.TraiteMessages = [&] { lumo7.AbandonLecture = true; };
    EXPECT_FALSE(lumo7.RunModuleLumo7('A', "fr", "_", folder.Path(), 0.0));
}

TEST_F(ScannerFolder, MissingProgramsAndParameterFile) {
    TempFolder empty;
    EXPECT_FALSE(lumo7.RunModuleLumo7('A', "fr", "_", empty.Path(), 0.0));
    // A program that cannot be found gives -1, distinct from the 1 of an aborted run.
    EXPECT_EQ(lumo7.RunProgrammeAndWait(empty.File("QXLECTSD.EXE"), "", empty.Path(), false, 30), -1);
    // Without a parameter file the last set loaded is sent.
    lumo7.JeuParametresLecture = LitLigneParametres(LineWith(57, "1240"));
    Script("");
    EXPECT_TRUE(lumo7.RunModuleLumo7('A', "fr", "_", folder.Path(), 0.0));
    // Stops the test if no argument was recorded, since the next line takes the first one.
    ASSERT_EQ(Arguments().size(), 1u);
    EXPECT_EQ(Arguments()[0].substr(0, 8), " M=1240 ");
}

}  // namespace
}  // namespace karvelon::test_Lumo7Externe
