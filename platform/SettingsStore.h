#pragma once
// The settings store that stands in for the Windows registry: keys such as
// "Software\ZEM\TORVA" holding named text and integer values, in a user scope
// ($XDG_CONFIG_HOME/karvelon/registry.ini) and a machine scope (/etc/karvelon/registry.ini).
// Key paths take "\" or "/", a leading separator or none, and compare without case. Every write
// re-reads the file under an exclusive lock and replaces it atomically, so programs writing at
// once never lose each other's values.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace karvelon::platform {

enum class SettingsScope { User, Machine };

class ESettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file of a scope; tests point the scopes at temporary files (an empty path restores the
// default location).
std::filesystem::path SettingsStorePath(SettingsScope scope);
void SetSettingsStorePath(SettingsScope scope, const std::filesystem::path& file);

// "\Software/Zem\TORVA\" and "Software\ZEM\TORVA" give "Software\Zem\TORVA" (one spelling,
// separators "\", no leading or trailing one).
std::string NormaliseSettingsKey(const std::string& key);

class SettingsStore {
public:
    explicit SettingsStore(SettingsScope scope = SettingsScope::User);

    SettingsScope Scope() const { return scope_; }
    // Makes key the current key. Without canCreate, false when the key does not exist (nothing is
    // created); with it, the key is created when missing (ESettingsError when the store can't be
    // written).
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey() { current_.clear(); }
    const std::string& CurrentKey() const { return current_; }
    bool KeyExists(const std::string& key) const;
    // Removes the key with all its sub-keys and values; false when it did not exist.
    bool DeleteKey(const std::string& key);
    // Names of the direct sub-keys of the current key.
    std::vector<std::string> GetKeyNames() const;

    // Values of the current key. Reads give nothing when the value is absent or of the other kind.
    bool ValueExists(const std::string& name) const;
    std::optional<std::string> ReadString(const std::string& name) const;
    std::optional<std::int64_t> ReadInteger(const std::string& name) const;
    std::vector<std::string> GetValueNames() const;
    // Writes raise ESettingsError when no key is open or the store can't be written.
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, std::int64_t value);
    bool DeleteValue(const std::string& name);

private:
    SettingsScope scope_;
    std::string current_;
};

}  // namespace karvelon::platform
