/*
 * Turns the window's events into calls on objet_ and records their outcome in view_, which the
 * window then shows. Programming runs through Ouvrir, TesterInterface with Oui, Programmer and
 * OkEtape4, and the step flags in the view lead the user along it. The loop-back test lets the
 * user interface run from inside its loop, so handlers can be entered while it is active;
 * testRunning_ and answered_ exist for that. Readings, loaded files and moved limits all end in
 * Repaint, which draws the current heights with the current limits.
 */
#include "scanner-tools/w6cfg/W6CfgLogic.h"

#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "platform/SettingsStore.h"

namespace karvelon::w6cfg {

namespace fs = std::filesystem;

namespace {

constexpr int kProgrammedVersion = 256;
constexpr long long kTheoreticalSteps = 1740;
constexpr const char* kDutyFile = "Duty.bin";

DateTimeParts SystemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// At most count bytes from the start of the file; nothing when it can't be read.
std::string ReadHead(const fs::path& file, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // A short file puts the stream in a failed state, but gcount still tells how much arrived; it
    // is 0 when the file didn't open.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

TW6CfgLogic::TW6CfgLogic(W6CfgHooks hooks) : hooks_(std::move(hooks)) {
    // Settings come before the painting because the limits are drawn into the picture.
    LoadSettings();
    Repaint();
}

void TW6CfgLogic::Message(const std::string& text) {
    // Hooks are optional, and calling an empty std::function throws, hence the test before each
    // use.
    if (hooks_.message)
        hooks_.message(text);
}

DateTimeParts TW6CfgLogic::Now() const { return hooks_.now ? hooks_.now() : SystemNow(); }

Focus TW6CfgLogic::TakeFocus() { return std::exchange(view_.focus, Focus::None); }

// Resets only what belongs to the interface. The reading texts, the state timer, the strip and the
// requested focus are left alone.
void TW6CfgLogic::ResetDisplay() {
    view_.index = view_.description = view_.vid = view_.pid = view_.version = view_.eeprom = view_.date = "?";
    view_.step3Version = view_.step3Date = view_.step3Record = "?";
    view_.scannerTab = view_.step1 = view_.step1Scanner = view_.step2 = view_.question = false;
    view_.step3 = view_.step4 = false;
    view_.panel = TestPanel::Hidden;
    view_.panelText.clear();
    view_.errorLine.clear();
}

void TW6CfgLogic::ShowRecord() {
    view_.eeprom = RecordText(objet_.EEPROM());
    view_.date = ProductionDateText(objet_.EEPROM());
}

void TW6CfgLogic::ShowInterface() {
    // A programmed and a blank interface both get the test steps, but the scanner parts appear for
    // a programmed one only. A product that is neither gets no step at all.
    const bool programmed = objet_.Programmee();
    view_.scannerTab = view_.step1Scanner = programmed;
    view_.step1 = view_.step2 = programmed || objet_.Vierge();
    view_.description = programmed ? "Interface Lumo7 USB programmée" : "Interface Lumo7 USB vierge";
    view_.index = std::to_string(objet_.Index());
    view_.vid = HexDigits(static_cast<unsigned>(objet_.Vendor()), 4);
    view_.pid = HexDigits(static_cast<unsigned>(objet_.Product()), 4);
    view_.version = HexDigits(static_cast<unsigned>(objet_.Version()), 4);
    view_.step3Version = VersionText(objet_.Version());
    ShowRecord();
}

void TW6CfgLogic::Ouvrir() {
    // This press may arrive from the pump inside the loop-back test, which is still using the
    // interface.
    if (testRunning_)
        return;
    ResetDisplay();
    const TObjetW6Usb::OpenResult result = objet_.Ouvrir();
    // This concerns an interface that was passed over, so the message can appear even though a
    // later number was opened.
    if (result.closeFailed)
        Message("Close pas Ok !");
    // Stays on show when nothing was found; ShowInterface replaces it with the real number.
    view_.index = "!";
    if (!result.found) {
        view_.description = "Driver pas ouvert !";
        return;
    }
    ShowInterface();
    view_.focus = Focus::Tester;
}

void TW6CfgLogic::Fermer() {
    if (testRunning_)
        return;
    if (!objet_.Fermer())
        Message("Close pas Ok !");
    ResetDisplay();
    view_.focus = Focus::Ouvrir;
}

// The loop ends only when Oui, Non or Fermeture sets answered_, and they can run only from the
// hooks called inside it. At least one hook must therefore let the user interface deliver events,
// or the test goes on forever.
void TW6CfgLogic::TesterInterface() {
    if (testRunning_)
        return;
    testRunning_ = true;
    answered_ = false;
    view_.question = true;
    // The answer is looked at between passes, so a pass that has begun runs through all its steps.
    while (!answered_) {
        const TObjetW6Usb::LoopbackResult result = objet_.TestBouclage(hooks_.wait);
        // Each pass overwrites the outcome of the one before, so a fault that comes and goes is
        // visible for the length of a pass. A wrong echo in step 3 alone gives mask 0x08.
        view_.errorLine = result.lampsFailed ? "EteindreLeds pas Ok !" : "";
        view_.panel = result.mask == 0 ? TestPanel::Ok : TestPanel::Fault;
        view_.panelText = result.mask == 0 ? "Bouclages internes OK." : HexDigits(static_cast<unsigned>(result.mask), 2);
        if (hooks_.refresh)
            hooks_.refresh();
        if (hooks_.pump)
            hooks_.pump();
    }
    testRunning_ = false;
}

void TW6CfgLogic::Oui() {
    answered_ = true;
    confirmed_ = true;
    view_.question = false;
    if (objet_.Vierge())
        view_.step3 = true;
    // Date and version are fixed at the confirmation, not at the programming, so the record
    // carries the values the user has been shown.
    productionDate_ = Now();
    view_.step3Date = DateTimeText(productionDate_);
    programVersion_ = kProgrammedVersion;
    view_.step3Version = VersionText(programVersion_);
}

void TW6CfgLogic::Non() {
    answered_ = true;
    confirmed_ = false;
    view_.question = view_.step3 = view_.step4 = false;
}

void TW6CfgLogic::Programmer() {
    if (testRunning_)
        return;
    // The text on display is the one converted and written, so what the user sees and what the
    // interface receives can't differ. A text that can't be converted stops here, before anything
    // is written.
    view_.step3Record = ProgrammedRecordText(confirmed_, programVersion_, productionDate_);
    Record record;
    try {
        record = RecordFromText(view_.step3Record);
    } catch (const ERecordConversion& error) {
        Message(error.what());
        return;
    }
    if (objet_.Programmer(record) != 0) {
        Message("SetEEPROM pas Ok !");
        return;
    }
    if (hooks_.beep)
        hooks_.beep();
    // Shows the record that objet_ took over when the write succeeded; the interface isn't read
    // again.
    ShowRecord();
    view_.step4 = true;
}

void TW6CfgLogic::OkEtape4() {
    Fermer();
    // Must follow Fermer, whose reset hides every step.
    view_.step3 = true;
}

void TW6CfgLogic::LireDisque(bool full) {
    if (full)
        objet_.ZonesFull();
    else
        objet_.ZonesBands(limits_);
    // tempo is in tenths of a millisecond, hence the division by 10: the default 20 gives 20 *
    // 1740 / 10 = 3480 ms.
    view_.theoreticalDuration =
        "Durée théorique : " + std::to_string(static_cast<long long>(objet_.tempo) * kTheoreticalSteps / 10) + " ms";
    const bool read = objet_.LireDisque();
    // After a failed read the duration is 0, while the counter text and the picture below still
    // come from the last reading that was unpacked.
    view_.readingDuration = "Durée lecture   : " + std::to_string(read ? objet_.DureeLecture() : 0) + " ms";
    view_.firstDiffering = "Premier compteur différent : " + std::to_string(objet_.PremiereMinuteDifferente());
    Repaint();
}

bool TW6CfgLogic::SauverImage(const fs::path& file) {
    try {
        platform::WriteFileAtomic(file, objet_.RawFileBytes());
    } catch (const std::exception& error) {
        Message("Impossible d'écrire " + file.string() + " : " + error.what());
        return false;
    }
    return true;
}

bool TW6CfgLogic::ChargerImage(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // This string carries the outcome: LoadRawFile fills it when it refuses, so its return value
    // isn't needed, and an empty one means the file was taken.
    std::string reason;
    if (error)
        reason = "fichier illisible !";
    else if (size != kRawFileBytes)
        reason = "Taille incorrecte : " + std::to_string(size) + " octets au lieu de " + std::to_string(kRawFileBytes) + " !";
    else {
        try {
            objet_.LoadRawFile(platform::ReadFileBounded(file, kRawFileBytes), &reason);
        } catch (const std::exception& failure) {
            reason = failure.what();
        }
    }
    if (!reason.empty()) {
        Message("Fichier " + file.string() + " refusé : " + reason);
        return false;
    }
    // The zones now come from the file, but limits_ are unchanged: the markers stay where the user
    // put them.
    view_.firstDiffering = "Premier compteur différent : " + std::to_string(objet_.PremiereMinuteDifferente());
    Repaint();
    return true;
}

// The limits serve both the picture and the zones of the next band reading. The heights don't
// depend on them, so drawing again is enough.
void TW6CfgLogic::InitZoneUtile() {
    limits_ = BandLimits();
    Repaint();
}

bool TW6CfgLogic::DeplacerMarqueur(Marker marker, int row) {
    if (!MoveMarker(limits_, marker, row))
        return false;
    Repaint();
    return true;
}

void TW6CfgLogic::PeindreDuty(const fs::path& folder) {
    const auto file = platform::FindNoCase(folder, kDutyFile);
    if (!file) {
        Message(std::string("Fichier ") + kDutyFile + " introuvable !");
        return;
    }
    // One byte for each minute and each row of the band: rows 120 to 200 ask for 80 * 1440 =
    // 115200 bytes. actHaut must not lie below actBas, as the unsigned cast would turn a negative
    // difference into a huge count.
    const auto bytes = static_cast<std::size_t>(limits_.actHaut - limits_.actBas) * kMinutes;
    picture_.PaintDuty(ReadHead(*file, bytes), limits_);
}

void TW6CfgLogic::LectureManuelle() {
    objet_.DebutLectureManuelle();
    view_.stateTimer = true;
}

void TW6CfgLogic::LireEtat() { objet_.LireEtat(); }

void TW6CfgLogic::DefinirZero() { objet_.DefinirZero(); }

void TW6CfgLogic::Finir() {
    // The timer is stopped first, so that no periodic state query follows the end of the hand
    // reading.
    view_.stateTimer = false;
    objet_.FinirLectureManuelle();
    view_.strip = true;
}

void TW6CfgLogic::RetourOrigine() { objet_.RetourOrigine(); }

void TW6CfgLogic::Fermeture() {
    answered_ = true;  // a running loop-back test ends
    view_.stateTimer = false;
    // Goes to objet_ directly because this class's own Fermer does nothing while the test runs,
    // and the window may be closed from inside that loop.
    objet_.Fermer();
    SaveSettings();
}

void TW6CfgLogic::Repaint() { picture_.Repaint(objet_.HeightsOfReading(), limits_); }

void TW6CfgLogic::LoadSettings() {
    platform::SettingsStore store;
    BandLimits limits;
    if (!store.OpenKey(kSettingsKey, false)) {
        InitZoneUtile();
        return;
    }
    // A value that is absent or out of range leaves the default in place: a stored Tempo of 70000
    // keeps 20. The range is tested before the cast to int, so nothing is cut off unnoticed.
    auto read = [&](const char* name, int& value, int low, int high) {
        const auto stored = store.ReadInteger(name);
        if (stored && *stored >= low && *stored <= high)
            value = static_cast<int>(*stored);
    };
    read("Tempo", objet_.tempo, 0, 65535);
    // Each limit is first checked alone, and the set is judged as a whole below, since a stored
    // value may not agree with a default that stands in for an absent one.
    read("ActHaut", limits.actHaut, 0, kPictureRows - 1);
    read("ActBas", limits.actBas, 0, kPictureRows - 1);
    read("KmHaut", limits.kmHaut, 0, kPictureRows - 1);
    read("KmBas", limits.kmBas, 0, kPictureRows - 1);
    // Limits whose markers would cross or leave the picture give way to the defaults.
    limits_ = LimitsValid(limits) ? limits : BandLimits();
}

void TW6CfgLogic::SaveSettings() {
    // This runs while the window closes; a store that can't be written ends in a message and
    // doesn't stop the closing.
    try {
        platform::SettingsStore store;
        store.OpenKey(kSettingsKey, true);
        store.WriteInteger("Tempo", objet_.tempo);
        store.WriteInteger("ActHaut", limits_.actHaut);
        store.WriteInteger("ActBas", limits_.actBas);
        store.WriteInteger("KmHaut", limits_.kmHaut);
        store.WriteInteger("KmBas", limits_.kmBas);
        // The quotation marks are part of the stored value.
        store.WriteString("Interface", "\"usb\"");
    } catch (const platform::ESettingsError& error) {
        Message(error.what());
    }
}

}  // namespace karvelon::w6cfg
