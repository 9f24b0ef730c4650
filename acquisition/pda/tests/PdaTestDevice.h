#pragma once
// A handheld device built in a temporary folder: its registry file, its control folders and an
// outside folder that hostile links point to.
#include <filesystem>
#include <string>

#include "platform/testing/TempFolder.h"

namespace karvelon::acquisition::test {

constexpr const char* kTorvaMobileKey = "Software\\Apps\\ZEM-Merovant TORVA Mobile";
constexpr const char* kInstallDir = "\\Program Files\\TORVA Mobile";
constexpr const char* kControlFolder = "pda/Program Files/TORVA Mobile/Controle/";

// A description with the given attributes (written as they are: name="value" ...).
inline std::string Description(const std::string& attributes) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TConteneurParametresTORVA " + attributes + "/>\n";
}

class PdaTestDevice {
public:
    std::string Root() const { return base.File("pda"); }

    // The registry file, written whole at once, so a watch never reads half of it.
    void WriteRegistry(const std::string& key = kTorvaMobileKey, const std::string& installDir = kInstallDir) const {
        base.WriteFile("registry.tmp", "[" + key + "]\nInstallDir=" + installDir + "\n");
        std::filesystem::create_directories(Root());
        std::filesystem::rename(base.File("registry.tmp"), base.File("pda/REGISTRY.INI"));
    }
    // A control folder with its description and one file.
    void WriteControl(const std::string& folder, const std::string& attributes,
                      const std::string& file = "c_driver.ddd", const std::string& content = "card") const {
        base.WriteFile(kControlFolder + folder + "/CONTROLE.XML", Description(attributes));
        base.WriteFile(kControlFolder + folder + "/" + file, content);
    }
    bool ControlExists(const std::string& folder) const {
        return std::filesystem::exists(base.File(kControlFolder + folder));
    }
    std::string ReadControlFile(const std::string& folder, const std::string& file) const {
        return base.ReadFile(kControlFolder + folder + "/" + file);
    }
    void Remove() const { std::filesystem::remove_all(Root()); }

    karvelon::testing::TempFolder base;
};

}  // namespace karvelon::acquisition::test
