// Test-only program: the terminal console showing what it is given. Line 1 holds a title in
// yellow on blue; line 2 the number of keys read and the last one, "C" or "E" and its code;
// "s" hands the terminal over to a line written outside the console for a moment; "q" ends.
// Exit code 3 when there is no terminal.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "scanner-console/common/curses/ConsoleCurses.h"

int main() {
    using namespace karvelon::console;
    const auto console = CreeConsoleCurses();
    if (!console)
        return 3;
    console->TextColor(kJaune);
    console->TextBackground(kBleu);
    console->Write("Touches lues é");
    console->TextColor(kGrisClair);
    console->TextBackground(kNoir);
    for (int lues = 1;; ++lues) {
        const TTouche touche = console->ReadKey();
        if (touche.EstCaractere('q'))
            return 0;
        if (touche.EstCaractere('s')) {
            console->Suspend();
            std::printf("\nhors de la console\n");
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            console->Resume();
        }
        console->GotoXY(1, 2);
        console->Write(std::to_string(lues) + (touche.Etendue ? " E" : " C") + std::to_string(touche.Code));
        console->ClrEol();
    }
}
