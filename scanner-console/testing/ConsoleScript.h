#pragma once
// Test-only console: the 80 x 25 cells kept in memory, keys taken from a queue, beeps counted and
// pauses added up without waiting.
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "scanner-console/common/Console.h"
#include "scanner-console/common/Horloge.h"

namespace karvelon::testing {

class ConsoleScript : public console::TConsoleCellules {
public:
    // Queues a key; KeyPressed answers false for the given number of calls before showing it.
    void Push(console::TTouche touche, int pollsBefore = 0);
    void PushChar(char c, int pollsBefore = 0) { Push(console::ToucheCaractere(static_cast<unsigned char>(c)), pollsBefore); }
    void PushText(const std::string& text);
    // Queues a key that only a wait takes: KeyPressed never shows it.
    void PushWaited(console::TTouche touche);
    // Called at each KeyPressed, before it answers (the screen as a polling program shows it).
    std::function<void()> OnPoll;
    // Called at each ReadKey, before it takes the key (the screen a waiting program shows).
    std::function<void()> OnRead;
    std::size_t KeysLeft() const { return keys_.size(); }

    bool KeyPressed() override;
    // The next queued key; std::runtime_error when none is left (a program waiting for a key
    // the test did not give).
    console::TTouche ReadKey() override;
    void Beep() override { ++beeps_; }
    void Delay(int millisecondes) override { delays_.push_back(millisecondes); }

    int Beeps() const { return beeps_; }
    const std::vector<int>& Delays() const { return delays_; }
    int KeyReads() const { return keyReads_; }
    // The whole screen, one line of 80 characters each, without trailing blanks.
    std::vector<std::string> Screen() const;
    // A screen line without its trailing blanks.
    std::string Line(int line) const;
    // The text of a line from a column, for a number of characters.
    std::string Text(int column, int line, int length) const;

private:
    struct Queued {
        console::TTouche key;
        int pollsBefore;
    };
    std::deque<Queued> keys_;
    int beeps_ = 0;
    int keyReads_ = 0;
    std::vector<int> delays_;
};

// Test-only clock: the hundredths move on by one every `step` readings.
class HorlogeScript : public console::IHorloge {
public:
    explicit HorlogeScript(long long step) : step_(step) {}
    console::THeureDos GetTime() override;
    long long Readings() const { return readings_; }

private:
    long long step_;
    long long readings_ = 0;
};

}  // namespace karvelon::testing
