/*
 * Keeps keys and typed values in one INI file per scope: a key is a section, a value an entry
 * whose text starts with a tag for its kind. File contents aren't cached between calls: reads load
 * the file afresh, and changes go through UpdateStore, which locks, reloads, runs a callback and
 * saves only when that returns true. A SettingsStore holds just its scope and the normalised
 * current key, so OpenKey must set a non-empty key before values can be read or written. The scope
 * paths are shared by the whole process behind a mutex.
 */
#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"

namespace karvelon::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTextTag = "sz:";
constexpr const char* kIntegerTag = "int:";

std::mutex gPathsMutex;
// Indexed by the value of SettingsScope (User 0, Machine 1); an empty path means the default
// location. Guarded by gPathsMutex.
fs::path gPaths[2];

fs::path DefaultPath(SettingsScope scope) {
    if (scope == SettingsScope::Machine)
        return "/etc/karvelon/registry.ini";
    // A relative XDG_CONFIG_HOME is passed over, since it would make the store depend on the
    // working directory.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
        return fs::path(config) / "karvelon" / "registry.ini";
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/tmp") / ".config" / "karvelon" / "registry.ini";
}

// Holds an exclusive lock on the store's lock file for the life of the object.
class StoreLock {
public:
    explicit StoreLock(const fs::path& file) {
        if (!MakeFolders(file.parent_path()))
            throw ESettingsError("cannot create the settings folder " + file.parent_path().string());
        // The lock sits on a file of its own because saving replaces the store: a lock on the
        // replaced file would not hold off a program that opens the new one.
        const fs::path lockFile = file.string() + ".lock";
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and holding
        // the lock on.
        fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            throw ESettingsError("cannot lock the settings store " + lockFile.string());
    }
    ~StoreLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int fd_ = -1;
};

// True for strict descendants only. "Software\Zem\TORVA" is under "Software\Zem" because its
// character 12 is a separator; "Software\Zemox" is not, and neither is "Software\Zem" itself.
bool IsUnder(const std::string& key, const std::string& parent) {
    return key.size() > parent.size() && key[parent.size()] == '\\' &&
           SameNameNoCase(key.substr(0, parent.size()), parent);
}

std::optional<std::string> Tagged(const IniFile& ini, const std::string& key, const std::string& name,
                                  const std::string& tag) {
    // Checked first because the "" default below could not tell a missing value from an empty one.
    if (!ini.ValueExists(key, name))
        return std::nullopt;
    const std::string raw = ini.ReadString(key, name, "");
    // The tag keeps the kinds apart: "sz:12" read as text gives "12", read as an integer gives
    // nothing.
    if (raw.compare(0, tag.size(), tag) != 0)
        return std::nullopt;
    return raw.substr(tag.size());
}

}  // namespace

fs::path SettingsStorePath(SettingsScope scope) {
    std::lock_guard lock(gPathsMutex);
    const fs::path& set = gPaths[static_cast<int>(scope)];
    return set.empty() ? DefaultPath(scope) : set;
}

void SetSettingsStorePath(SettingsScope scope, const fs::path& file) {
    std::lock_guard lock(gPathsMutex);
    gPaths[static_cast<int>(scope)] = file;
}

// Traced on "/Software//Zem/": the leading separator is skipped as out is still empty, the doubled
// one is skipped after the first, and the last is popped at the end, giving "Software\Zem". Case
// is left as typed, and a path of separators alone gives an empty key.
std::string NormaliseSettingsKey(const std::string& key) {
    std::string out;
    for (const char c : key) {
        const char separator = c == '/' ? '\\' : c;
        if (separator == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += separator;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

namespace {

IniFile LoadStore(SettingsScope scope) { return IniFile(SettingsStorePath(scope)); }

// Re-reads the store under its lock, applies change and replaces the file when change says so.
bool UpdateStore(SettingsScope scope, const std::function<bool(IniFile&)>& change) {
    const fs::path file = SettingsStorePath(scope);
    // Flock also excludes a second descriptor of the same process, so a change callback that
    // called UpdateStore on the same scope would wait for ever.
    StoreLock lock(file);
    // Loaded only once the lock is held; loaded earlier, it could miss another program's write and
    // the save would undo it.
    IniFile ini(file);
    if (!change(ini))
        return false;
    try {
        ini.Save();
    } catch (const std::exception& error) {
        throw ESettingsError(std::string("cannot write the settings store: ") + error.what());
    }
    return true;
}

}  // namespace

SettingsStore::SettingsStore(SettingsScope scope) : scope_(scope) {}

bool SettingsStore::KeyExists(const std::string& key) const {
    const std::string wanted = NormaliseSettingsKey(key);
    // The empty key is the root, which exists even when the file has no sections.
    if (wanted.empty())
        return true;
    const IniFile ini = LoadStore(scope_);
    // A key also exists through its descendants: [Software\Zem\TORVA] alone is enough for
    // "Software\Zem".
    for (const std::string& section : ini.ReadSections())
        if (SameNameNoCase(section, wanted) || IsUnder(section, wanted))
            return true;
    return false;
}

bool SettingsStore::OpenKey(const std::string& key, bool canCreate) {
    const std::string wanted = NormaliseSettingsKey(key);
    if (!KeyExists(wanted)) {
        if (!canCreate)
            return false;
        UpdateStore(scope_, [&](IniFile& ini) {
            // Tested again under the lock, as another program may have created the section since
            // KeyExists looked.
            if (ini.SectionExists(wanted))
                return false;
            // An empty section stands for a key without values.
            ini.WriteString(wanted, "x", "");
            ini.DeleteKey(wanted, "x");
            return true;
        });
    }
    // Reached only when the key exists or has been created; after a false return or an exception
    // the key opened before stays current.
    current_ = wanted;
    return true;
}

bool SettingsStore::DeleteKey(const std::string& key) {
    const std::string wanted = NormaliseSettingsKey(key);
    // The root can't be deleted, so an empty path doesn't wipe the store.
    if (wanted.empty())
        return false;
    // The current key is left as it is even when it is among those erased; a later write then
    // creates its section again.
    return UpdateStore(scope_, [&](IniFile& ini) {
        bool found = false;
        for (const std::string& section : ini.ReadSections())
            if (SameNameNoCase(section, wanted) || IsUnder(section, wanted)) {
                ini.EraseSection(section);
                found = true;
            }
        return found;
    });
}

std::vector<std::string> SettingsStore::GetKeyNames() const {
    std::vector<std::string> names;
    const IniFile ini = LoadStore(scope_);
    for (const std::string& section : ini.ReadSections()) {
        if (!current_.empty() && !IsUnder(section, current_))
            continue;
        // With "Software" open, "Software\Zem\TORVA" leaves "Zem\TORVA" and so the child "Zem". A
        // further "Software\ZEM\Other" gives "ZEM", dropped as already known, so the first
        // spelling in the file wins.
        const std::string rest = current_.empty() ? section : section.substr(current_.size() + 1);
        const std::string child = rest.substr(0, rest.find('\\'));
        const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameNameNoCase(n, child); });
        if (!child.empty() && !known)
            names.push_back(child);
    }
    return names;
}

bool SettingsStore::ValueExists(const std::string& name) const {
    return !current_.empty() && LoadStore(scope_).ValueExists(current_, name);
}

std::optional<std::string> SettingsStore::ReadString(const std::string& name) const {
    if (current_.empty())
        return std::nullopt;
    return Tagged(LoadStore(scope_), current_, name, kTextTag);
}

std::optional<std::int64_t> SettingsStore::ReadInteger(const std::string& name) const {
    if (current_.empty())
        return std::nullopt;
    const auto text = Tagged(LoadStore(scope_), current_, name, kIntegerTag);
    std::int64_t value = 0;
    if (!text || text->empty())
        return std::nullopt;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be a number in range: "int:12x" stops before the x and gives nothing, as
    // does a value too large for 64 bits.
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

// Names are listed whatever their tag, so a listed name may still read as nothing.
std::vector<std::string> SettingsStore::GetValueNames() const {
    return current_.empty() ? std::vector<std::string>{} : LoadStore(scope_).ReadSection(current_);
}

void SettingsStore::WriteString(const std::string& name, const std::string& value) {
    if (current_.empty())
        throw ESettingsError("no settings key is open");
    // A line break would end the entry in the file and turn the rest of the text into a line of
    // its own.
    if (value.find_first_of("\r\n") != std::string::npos)
        throw ESettingsError("a setting holds one line of text");
    UpdateStore(scope_, [&](IniFile& ini) {
        // Quoted, so blanks at either end survive.
        ini.WriteString(current_, name, std::string("\"") + kTextTag + value + "\"");
        return true;
    });
}

void SettingsStore::WriteInteger(const std::string& name, std::int64_t value) {
    if (current_.empty())
        throw ESettingsError("no settings key is open");
    UpdateStore(scope_, [&](IniFile& ini) {
        // Replaces a text value of the same name, after which ReadString gives nothing for it.
        ini.WriteString(current_, name, kIntegerTag + std::to_string(value));
        return true;
    });
}

bool SettingsStore::DeleteValue(const std::string& name) {
    if (current_.empty())
        return false;
    return UpdateStore(scope_, [&](IniFile& ini) {
        if (!ini.ValueExists(current_, name))
            return false;
        ini.DeleteKey(current_, name);
        return true;
    });
}

}  // namespace karvelon::platform
