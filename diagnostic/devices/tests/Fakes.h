/*
 * Lets the device tests run without real dialogs, drivers or port store. Tests fill the public
 * fields before a call and read the records afterwards. State lives in the objects themselves,
 * apart from the programmer's look into /proc, which ties it to Linux.
 */
#pragma once
// Fakes of the device side's interfaces: a port-number store, scripted dialogs, a recording
// remover, an in-memory driver-file tree and a recording bridge programmer.
#include <unistd.h>

#include <cctype>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "diagnostic/devices/DeviceCleanup.h"
#include "diagnostic/devices/DeviceDialogs.h"
#include "diagnostic/devices/SerialBridge.h"
#include "diagnostic/devices/SerialPorts.h"

namespace karvelon::diagnostic {

class FakePortStore : public PortNumberStore {
public:
    // Set to nullopt, it plays a store that can't be opened; another size plays a damaged one.
    std::optional<std::vector<std::uint8_t>> bitmap = std::vector<std::uint8_t>(kPortBitmapBytes, 0);
    bool writable = true;

    // Needs a bitmap and a number from 1 to 256. Number 12 gives index 11: byte 1, bit 3.
    void Reserve(int number) { (*bitmap)[static_cast<std::size_t>(number - 1) / 8] |= 1u << ((number - 1) % 8); }
    bool Reserved(int number) const {
        return ((*bitmap)[static_cast<std::size_t>(number - 1) / 8] >> ((number - 1) % 8)) & 1;
    }
    std::optional<std::vector<std::uint8_t>> Read() override { return bitmap; }
    // The span owns nothing, so its bytes are copied. The size is taken as it comes, and a refused
    // write leaves the old bitmap.
    bool Write(std::span<const std::uint8_t> bytes) override {
        if (writable)
            bitmap = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        return writable;
    }
};

// Answers questions from a script (Cancel once it runs out) and records every text shown.
class FakeDialogs : public DeviceDialogs {
public:
    std::deque<DialogAnswer> answers;
    std::vector<std::string> shown;      // every text, questions and messages, in order
    std::vector<DialogKind> kinds;       // their kinds (Confirmation for the button dialogs)

    bool AskYesNo(const std::string& text, DialogKind kind) override {
        Show(text, kind);
        // Anything but Yes is a refusal, including the Cancel given when the script has run out.
        return Next() == DialogAnswer::Yes;
    }
    DialogAnswer AskYesNoCancel(const std::string& text) override {
        Show(text, DialogKind::Confirmation);
        return Next();
    }
    DialogAnswer AskYesNoOkYesToAll(const std::string& text) override {
        Show(text, DialogKind::Confirmation);
        return Next();
    }
    // Recorded only; takes no answer from the script.
    void Inform(const std::string& text, DialogKind kind) override { Show(text, kind); }

private:
    // Both lists grow together, so equal positions belong to the same dialog unless a test clears
    // just one.
    void Show(const std::string& text, DialogKind kind) {
        shown.push_back(text);
        kinds.push_back(kind);
    }
    DialogAnswer Next() {
        if (answers.empty())
            return DialogAnswer::Cancel;
        const DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Reports success for each device; a refused removal can't be played with it.
class RecordingRemover : public DeviceRemover {
public:
    std::vector<std::string> removed;  // instances
    bool Remove(const TDeviceEnumDevice& device) override {
        removed.push_back(device.instance);
        return true;
    }
};

// Files by Windows name; names compared without regard to case, as on Windows.
class FakeDriverFiles : public DriverFiles {
public:
    WindowsVersion version = WindowsVersion::Nt5OrLater;
    std::map<std::string, std::string> files;  // upper-cased name -> text
    // Names as passed in, including those of files that were not there.
    std::vector<std::string> deleteAttempts;

    void Add(const std::string& name, const std::string& text = "") { files[Upper(name)] = text; }
    bool Has(const std::string& name) const { return files.contains(Upper(name)); }

    WindowsVersion Version() const override { return version; }
    std::string WindowsFolder() const override { return "C:\\WINDOWS"; }
    std::string SystemFolder() const override { return "C:\\WINDOWS\\system32"; }
    std::vector<std::string> FindFiles(const std::string& pattern) const override {
        // For "C:\WINDOWS\inf\*.inf" the folder is "C:\WINDOWS\INF\" and the ending ".INF". Text
        // between the last backslash and the star is ignored.
        const std::string folder = Upper(pattern.substr(0, pattern.rfind('\\') + 1));
        const std::string extension = Upper(pattern.substr(pattern.rfind('*') + 1));
        std::vector<std::string> found;
        for (const auto& [name, text] : files) {
            // A further backslash after the folder means a subfolder, which is not searched. Names
            // come back upper-cased and in the map's order.
            if (name.starts_with(folder) && name.ends_with(extension) &&
                name.find('\\', folder.size()) == std::string::npos)
                found.push_back(name);
        }
        return found;
    }
    std::optional<std::string> ReadText(const std::string& file) const override {
        const auto found = files.find(Upper(file));
        // A file added without text gives an empty string; nullopt means there is no such file.
        return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool DeleteFile(const std::string& file) override {
        deleteAttempts.push_back(file);
        return files.erase(Upper(file)) > 0;
    }

private:
    static std::string Upper(std::string text) {
        // toupper is undefined for negative values, so each char is made unsigned first.
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

// Records each call with the file its descriptor had open.
class RecordingProgrammer : public BridgeProgrammer {
public:
    struct Call {
        std::string file;
        std::uint32_t code = 0;
        std::vector<std::uint8_t> input;
    };
    std::vector<Call> calls;
    int result = 0;

    int Control(int fd, std::uint32_t code, std::span<const std::uint8_t> input) override {
        char target[512] = {};
        // The path is looked up during the call, because the caller may close the descriptor
        // afterwards and its number can be reused.
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        // readlink adds no terminator, so the returned size sets the length; a failure gives an
        // empty file name, and a longer path is cut at 511 bytes.
        const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
        calls.push_back({size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string(), code,
                         std::vector<std::uint8_t>(input.begin(), input.end())});
        return result;
    }
};

}  // namespace karvelon::diagnostic
