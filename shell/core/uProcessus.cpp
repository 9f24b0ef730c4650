#include "shell/core/uProcessus.h"

#include <algorithm>
#include <iterator>

#include "platform/FileNames.h"
#include "platform/ProcessList.h"

namespace karvelon {

namespace {

std::string SansExe(std::string name) {
    if (name.size() >= 4 && platform::SameNameNoCase(name.substr(name.size() - 4), ".exe")) name.resize(name.size() - 4);
    return name;
}

}  // namespace

bool IsAppliActive(const std::vector<std::string>& noms) {
    if (noms.empty()) return false;
    std::vector<std::string> cherches;
    std::transform(noms.begin(), noms.end(), std::back_inserter(cherches), SansExe);
    for (const std::string& process : platform::RunningProcessNames()) {
        const std::string nom = SansExe(process);
        for (const std::string& cherche : cherches)
            if (platform::SameNameNoCase(nom, cherche)) return true;
    }
    return false;
}

}  // namespace karvelon
