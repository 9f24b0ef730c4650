/*
 * Plays both sides of a console program's test: the test queues keys and reads back the cell grid,
 * while the program under test polls for those keys and takes them. Each queued key carries a poll
 * count that KeyPressed uses up before showing it, and ReadKey takes the key whatever count is
 * left. The clock moves by its own readings, so a run gives the same times again.
 */
#include "scanner-console/testing/ConsoleScript.h"

#include <stdexcept>

namespace karvelon::testing {

void ConsoleScript::Push(console::TTouche touche, int pollsBefore) { keys_.push_back({touche, pollsBefore}); }

void ConsoleScript::PushText(const std::string& text) {
    for (char32_t c : console::DecodeUtf8(text))
        Push(console::ToucheCaractere(static_cast<int>(c)));
}

void ConsoleScript::PushWaited(console::TTouche touche) { Push(touche, std::numeric_limits<int>::max()); }

bool ConsoleScript::KeyPressed() {
    if (OnPoll)
        OnPoll();
    if (keys_.empty())
        return false;
    if (keys_.front().pollsBefore > 0) {
        --keys_.front().pollsBefore;
        return false;
    }
    return true;
}

console::TTouche ConsoleScript::ReadKey() {
    if (OnRead)
        OnRead();
    if (keys_.empty())
        throw std::runtime_error("the program waits for a key the test did not give");
    ++keyReads_;
    const console::TTouche key = keys_.front().key;
    keys_.pop_front();
    return key;
}

std::string ConsoleScript::Line(int line) const {
    std::string text = Ligne(line);
    // On a blank line find_last_not_of gives npos, npos + 1 wraps to 0 and the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> ConsoleScript::Screen() const {
    std::vector<std::string> lines;
    for (int line = 1; line <= console::kLignes; ++line)
        lines.push_back(Line(line));
    return lines;
}

std::string ConsoleScript::Text(int column, int line, int length) const {
    std::string text;
    for (int c = column; c < column + length; ++c)
        text += console::EncodeUtf8(Cellule(c, line).Caractere);
    return text;
}

console::THeureDos HorlogeScript::GetTime() {
    // With a step of 3, readings 0 to 2 give 0 hundredths and reading 3 gives 1.
    const long long hundredths = readings_++ / step_;
    const long long seconds = hundredths / 100;
    return console::THeureDos{static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                              static_cast<int>(seconds % 60), static_cast<int>(hundredths % 100)};
}

}  // namespace karvelon::testing
