/*
 * Runs the console probe program in a tmux session, sends it keys and compares the screen it
 * draws. The probe's greeting is awaited before the first key, and each key's answer before the
 * next. The second line of the screen carries a running number and a code, C for a character and E
 * for an extended key. Both tests are skipped without tmux.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "scanner-console/testing/TmuxSession.h"

namespace karvelon::testing {
namespace {

TEST(TerminalConsole, ReadsKeysWithTheirExtendedCodes) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    TmuxSession session(folder.Path(), {CONSOLE_PROBE_PROGRAM}, {"LANG=C.UTF-8"});
    ASSERT_TRUE(session.WaitFor("Touches lues é")) << ::testing::PrintToString(session.Screen());
    struct Case {
        std::string key;  // as tmux names it
        std::string code;
    };
    const Case cases[] = {
        {"a", "C97"},       {"Enter", "C13"},   {"Escape", "C27"},   {"BSpace", "C8"},    {"Tab", "C9"},
        {"é", "C233"},      {"Up", "E72"},      {"Down", "E80"},     {"Left", "E75"},     {"Right", "E77"},
        {"Home", "E71"},    {"End", "E79"},     {"PPage", "E73"},    {"NPage", "E81"},    {"IC", "E82"},
        {"DC", "E83"},      {"F1", "E59"},      {"F5", "E63"},       {"F10", "E68"},      {"F11", "E133"},
        {"F12", "E134"},    {"C-Left", "E115"}, {"C-Right", "E116"},
    };
    int count = 0;
    for (const Case& c : cases) {
        session.SendKeys({c.key});
        // The number goes on over the whole table: Up is the seventh key, so its line is "7 E72".
        const std::string expected = std::to_string(++count) + " " + c.code;
        // Waiting here also keeps an Escape from being joined with the next key's bytes into one
        // sequence.
        ASSERT_TRUE(session.WaitFor(expected)) << c.key << ": " << session.Screen()[1];
        EXPECT_EQ(session.Screen()[1], expected);
    }
    session.SendKeys({"q"});
    EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalConsole, HandsTheTerminalOverAndTakesItBack) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is not installed";
    TempFolder folder;
    TmuxSession session(folder.Path(), {CONSOLE_PROBE_PROGRAM}, {"LANG=C.UTF-8"});
    ASSERT_TRUE(session.WaitFor("Touches lues é"));
    session.SendKeys({"s"});  // a line is written outside the console meanwhile
    ASSERT_TRUE(session.WaitFor("1 C115")) << ::testing::PrintToString(session.Screen());
    // A second key shows that input still works after the terminal came back; x is character 120.
    session.SendKeys({"x"});
    ASSERT_TRUE(session.WaitFor("2 C120"));
    const std::vector<std::string> screen = session.Screen();
    EXPECT_EQ(screen[0], "Touches lues é");
    EXPECT_EQ(screen[1], "2 C120");
    for (std::size_t line = 2; line < screen.size(); ++line)
        EXPECT_EQ(screen[line], "") << line;  // the console drawn again whole
    session.SendKeys({"q"});
    EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace karvelon::testing
