#pragma once
// What the window of the USB interface tool does, without the window: the handlers of its
// buttons, the texts and parts it shows, the band limits and the disc picture, and its settings
// under "Software\ZEM\Lumo7". The window forwards its events here and shows View().
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "scanner-tools/w6cfg/ObjetW6Usb.h"
#include "scanner-tools/w6cfg/W6Picture.h"
#include "scanner-tools/w6cfg/W6Record.h"

namespace karvelon::w6cfg {

inline constexpr const char* kSettingsKey = "Software\\ZEM\\Lumo7";

// What the tool needs of the user interface and the system; tests install fakes.
struct W6CfgHooks {
    std::function<void(const std::string&)> message;          // tell the user
    std::function<void()> refresh;                             // show the view during long work
    std::function<void()> pump;                                // let the user interface run once
    std::function<void(std::chrono::milliseconds)> wait;       // pause, the user interface running
    std::function<void()> beep;
    std::function<DateTimeParts()> now;                        // local date and time
};

enum class TestPanel { Hidden, Ok, Fault };
enum class Focus { None, Ouvrir, Tester };

// The texts and the visible parts of the window.
struct W6CfgView {
    std::string index = "?";  // after "EZUSB-"
    std::string description = "?";
    std::string vid = "?";
    std::string pid = "?";
    std::string version = "?";
    std::string eeprom = "?";
    std::string date = "?";

    bool scannerTab = false;  // tab "Lumo7 USB"
    bool step1 = false;
    bool step1Scanner = false;  // a programmed interface's second step "1"
    bool step2 = false;
    bool question = false;
    bool step3 = false;
    bool step4 = false;

    TestPanel panel = TestPanel::Hidden;
    std::string panelText;
    std::string errorLine;
    std::string step3Version = "?";
    std::string step3Date = "?";
    std::string step3Record = "?";

    std::string theoreticalDuration;
    std::string readingDuration;
    std::string firstDiffering;
    bool stateTimer = false;  // "Lire Etat" pressed every second
    bool strip = false;       // the activity strip of a finished hand reading is drawn

    Focus focus = Focus::None;
};

class TW6CfgLogic {
public:
    // Reads the settings: Tempo and the limits when the key exists, else the default limits.
    explicit TW6CfgLogic(W6CfgHooks hooks = {});

    // The hooks in use; the window and tests may replace them at any time.
    W6CfgHooks& Hooks() { return hooks_; }
    const W6CfgView& View() const { return view_; }
    // The focus the last handler asked for, once.
    Focus TakeFocus();
    TObjetW6Usb& Objet() { return objet_; }
    const TObjetW6Usb& Objet() const { return objet_; }
    const BandLimits& Limits() const { return limits_; }
    const W6Picture& Picture() const { return picture_; }

    void Ouvrir();
    void Fermer();  // ignored while the loop-back test runs

    // Runs the loop-back test again and again until "Oui" or "Non" (or the window closes).
    void TesterInterface();
    bool TestRunning() const { return testRunning_; }
    void Oui();
    void Non();
    void Programmer();
    void OkEtape4();

    // Reads the disc: one zone when full, else the two bands. Objet().tempo and noClock are used.
    void LireDisque(bool full);
    // The raw reading file; false (with a message, nothing changed) when it can't be written or read.
    bool SauverImage(const std::filesystem::path& file);
    bool ChargerImage(const std::filesystem::path& file);
    void InitZoneUtile();
    // Moves a marker when the row lies in its room and repaints; false when refused.
    bool DeplacerMarqueur(Marker marker, int row);
    // Paints the pattern of "Duty.bin" (in folder, any case) over the activity band.
    void PeindreDuty(const std::filesystem::path& folder);

    void LectureManuelle();
    void LireEtat();
    void DefinirZero();
    void Finir();
    void RetourOrigine();

    // Closing the window: ends the loop-back test, closes the interface, writes the settings.
    void Fermeture();

private:
    void ResetDisplay();
    void ShowInterface();
    void ShowRecord();
    void Repaint();
    void LoadSettings();
    void SaveSettings();
    void Message(const std::string& text);
    DateTimeParts Now() const;

    W6CfgHooks hooks_;
    TObjetW6Usb objet_;
    W6CfgView view_;
    BandLimits limits_;
    W6Picture picture_;

    bool testRunning_ = false;
    bool answered_ = false;
    bool confirmed_ = false;
    int programVersion_ = 0;
    DateTimeParts productionDate_;
};

}  // namespace karvelon::w6cfg
