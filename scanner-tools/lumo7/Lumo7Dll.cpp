/*
 * Binds the scanner library at run time and forwards calls to it. A loader finds the file in the
 * library folder, opens it, looks up the entries by name and then opens the interface; the
 * wrappers at the end go through the resulting table. All of this shares one process-wide Binding,
 * which has no lock, so loading, unloading and calls from several threads need outside ordering.
 * Without a loaded library the wrappers return -1.
 */
#include "scanner-tools/lumo7/Lumo7Dll.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <system_error>

#include "platform/FileNames.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

// The entries in binding order; the first 19 have wrappers.
enum Entry : std::size_t {
    // These values index both kEntryNames and Binding::entries, so the order must match the names
    // exactly. kGotoOriginePositif is 18; positions 19 to 28 have names but no constant here,
    // which is why the count is set by hand.
    kOpen, kClose, kGetVidPid, kGetEEPROM, kSetEEPROM, kEcrirePort, kLirePort, kInitLpt, kLptStandby,
    kSetNoClock, kSetQX7, kLireDisque, kDebutLectureManuelle, kEtatLectureManuelle, kFinirLectureManuelle,
    kMoteurNegatifN, kMoteurPositifN, kLireCCD, kGotoOriginePositif, kEntryCount = 29
};

constexpr std::array<std::string_view, kEntryCount> kEntryNames = {
    "lumo7Open", "lumo7Close", "lumo7GetVidPid", "lumo7GetEEPROM", "lumo7SetEEPROM", "lumo7EcrirePort",
    "lumo7LirePort", "lumo7InitLpt", "lumo7LptStandby", "lumo7SetNoClock", "lumo7SetQX7", "lumo7LireDisque",
    "lumo7DebutLectureManuelle", "lumo7EtatLectureManuelle", "lumo7FinirLectureManuelle",
    "lumo7MoteurNegatifN", "lumo7MoteurPositifN", "lumo7LireCCD", "lumo7GotoOriginePositif",
    "lumo7GetVersionNum", "lumo7LireDisqueToFile", "lumo7MoteurNegatif", "lumo7MoteurPositif",
    "lumo7GetTouches", "lumo7AllumeLed", "lumo7GetPosition", "lumo7SetPosition", "lumo7GotoPosition",
    "lumo7GotoOrigineNegatif"};

// A non-null handle is what counts as loaded; entries and file are filled and cleared along with
// it, while folder outlives an unload.
struct Binding {
    void* handle = nullptr;
    std::array<void*, kEntryCount> entries{};
    fs::path file;
    std::string error;
    fs::path folder;  // empty: the program's own folder
};

Binding& TheBinding() {
    static Binding binding;
    return binding;
}

template <typename Function, typename... Args>
int32_t CallEntry(Entry entry, Args... args) {
    // A null entry means either no library or a library without that name, and both give -1. The
    // cast is unchecked: Function must be the type that belongs to this entry.
    void* bound = TheBinding().entries[entry];
    if (bound == nullptr)
        return -1;
    return reinterpret_cast<Function*>(bound)(args...);
}

fs::path ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

// Loads the first of the names found in the library folder; false (with the reason) when none loads.
bool LoadFirst(std::initializer_list<const char*> names) {
    Binding& binding = TheBinding();
    const fs::path folder = Lumo7DllFolder();
    // This reason stands when no file matches. A failed dlopen replaces it, and the last failure
    // is kept if a later name is not found either.
    binding.error = "no scanner library in " + folder.string();
    if (folder.empty() || !folder.is_absolute())
        return false;
    for (const char* name : names) {
        const auto file = platform::FindNoCase(folder, name);
        if (!file)
            continue;
        // Clears any older error, so that the reason read below belongs to this dlopen.
        dlerror();
        // RTLD_NOW makes unresolved functions fail here, where the next name can still be tried,
        // rather than at a later call.
        void* handle = dlopen(file->c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            binding.error = reason != nullptr ? reason : "cannot load " + file->string();
            continue;
        }
        binding.handle = handle;
        binding.file = *file;
        binding.error.clear();
        // A missing name leaves a null entry and does not fail the load; Lumo7EntryBound tells
        // which ones are there.
        for (std::size_t i = 0; i < kEntryCount; ++i)
            binding.entries[i] = dlsym(handle, std::string(kEntryNames[i]).c_str());
        return true;
    }
    return false;
}

}  // namespace

int32_t LoadLumo7Dll(int32_t n) {
    // A library already loaded by either loader is kept: n is ignored and the interface is not
    // opened again.
    if (Lumo7DllLoaded())
        return 0;
    if (!LoadFirst({kLumo7DllName}))
        return -1;
    return lumo7Open(n);
}

int32_t LoadLumo7DllTse(int32_t n) {
    if (Lumo7DllLoaded())
        return 0;
    // The first name that loads wins; the second is a fallback for when the first is absent or
    // fails to load.
    if (!LoadFirst({kLumo7DllTseName, kLumo7DllName}))
        return -1;
    const int32_t result = lumo7Open(n);
    // Without this unload the handle would stay set, and the next call would return 0 as if the
    // interface were open.
    if (result != 0)
        UnloadLumo7Dll();
    return result;
}

int32_t UnloadLumo7Dll() {
    Binding& binding = TheBinding();
    if (binding.handle == nullptr)
        return -1;
    // The close goes through the entry table, so it must come before dlclose and the clearing. The
    // entries are then nulled because their addresses point into a library that may no longer be
    // mapped.
    const int32_t result = lumo7Close();
    dlclose(binding.handle);
    binding.handle = nullptr;
    binding.entries.fill(nullptr);
    binding.file.clear();
    return result;
}

bool Lumo7DllLoaded() { return TheBinding().handle != nullptr; }

fs::path Lumo7DllFile() { return TheBinding().file; }

// The reference is to the shared string, which a later load attempt changes; copy it to keep a
// reason.
const std::string& Lumo7DllLoadError() { return TheBinding().error; }

bool Lumo7EntryBound(std::string_view name) {
    const auto found = std::find(kEntryNames.begin(), kEntryNames.end(), name);
    // The position in the name list is the table index, so names without a wrapper can be asked
    // about too. An unknown name gives false.
    return found != kEntryNames.end() && TheBinding().entries[found - kEntryNames.begin()] != nullptr;
}

void SetLumo7DllFolder(const fs::path& folder) { TheBinding().folder = folder; }

fs::path Lumo7DllFolder() {
    const fs::path& folder = TheBinding().folder;
    // A relative folder is resolved against the working directory at each call, so changing
    // directory before loading changes where the search goes.
    return folder.empty() ? ProgramFolder() : fs::absolute(folder);
}

int32_t lumo7Open(int32_t iface) { return CallEntry<lumo7Open_t>(kOpen, iface); }
int32_t lumo7Close() { return CallEntry<lumo7Close_t>(kClose); }
// When the entry is not bound, -1 comes back and the three outputs are left unwritten; the other
// wrappers with output pointers behave the same.
int32_t lumo7GetVidPid(int32_t* vendor, int32_t* product, int32_t* version) {
    return CallEntry<lumo7GetVidPid_t>(kGetVidPid, vendor, product, version);
}
int32_t lumo7GetEEPROM(uint8_t* record16) { return CallEntry<lumo7GetEEPROM_t>(kGetEEPROM, record16); }
int32_t lumo7SetEEPROM(const uint8_t* record16) { return CallEntry<lumo7SetEEPROM_t>(kSetEEPROM, record16); }
int32_t lumo7EcrirePort(int32_t port, uint8_t value) {
    return CallEntry<lumo7EcrirePort_t>(kEcrirePort, port, value);
}
int32_t lumo7LirePort(int32_t port, int32_t* value) { return CallEntry<lumo7LirePort_t>(kLirePort, port, value); }
int32_t lumo7InitLpt(int32_t stepDelay) { return CallEntry<lumo7InitLpt_t>(kInitLpt, stepDelay); }
int32_t lumo7LptStandby() { return CallEntry<lumo7LptStandby_t>(kLptStandby); }
int32_t lumo7SetNoClock(uint8_t on) { return CallEntry<lumo7SetNoClock_t>(kSetNoClock, on); }
int32_t lumo7SetQX7(uint8_t on) { return CallEntry<lumo7SetQX7_t>(kSetQX7, on); }
// highIndex is the last index of pairs, not its length: two zones take four integers, so it is 3.
int32_t lumo7LireDisque(int32_t zoneCount, const int32_t* pairs, int32_t highIndex, uint8_t* buffer,
                        int32_t bufferBytes) {
    return CallEntry<lumo7LireDisque_t>(kLireDisque, zoneCount, pairs, highIndex, buffer, bufferBytes);
}
int32_t lumo7DebutLectureManuelle(int16_t offset) {
    return CallEntry<lumo7DebutLectureManuelle_t>(kDebutLectureManuelle, offset);
}
int32_t lumo7EtatLectureManuelle(uint8_t* keys, uint16_t* minutes) {
    return CallEntry<lumo7EtatLectureManuelle_t>(kEtatLectureManuelle, keys, minutes);
}
// No size is passed, so the caller must provide all 360 bytes: 1440 minutes at 4 a byte.
int32_t lumo7FinirLectureManuelle(uint8_t* day360) {
    return CallEntry<lumo7FinirLectureManuelle_t>(kFinirLectureManuelle, day360);
}
int32_t lumo7MoteurNegatifN(int32_t steps, int32_t stepDelay) {
    return CallEntry<lumo7MoteurNegatifN_t>(kMoteurNegatifN, steps, stepDelay);
}
int32_t lumo7MoteurPositifN(int32_t steps, int32_t stepDelay) {
    return CallEntry<lumo7MoteurPositifN_t>(kMoteurPositifN, steps, stepDelay);
}
int32_t lumo7LireCCD(int32_t zoneCount, const int32_t* pairs, int32_t highIndex, uint8_t* buffer,
                     int32_t bufferBytes) {
    return CallEntry<lumo7LireCCD_t>(kLireCCD, zoneCount, pairs, highIndex, buffer, bufferBytes);
}
int32_t lumo7GotoOriginePositif(int32_t stepDelay) {
    return CallEntry<lumo7GotoOriginePositif_t>(kGotoOriginePositif, stepDelay);
}

}  // namespace karvelon
