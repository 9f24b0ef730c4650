#include "shell/core/uProcessus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/FileNames.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

std::string SansExe(std::string name) {
    if (name.size() >= 4 && platform::SameNameNoCase(name.substr(name.size() - 4), ".exe")) name.resize(name.size() - 4);
    return name;
}

std::string NomDeBase(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name of the process of that /proc folder.
std::string NomProcessus(const fs::path& folder) {
    std::error_code error;
    std::string program = fs::read_symlink(folder / "exe", error).string();
    if (!error && !program.empty()) {
        constexpr std::string_view kEfface = " (deleted)";
        if (program.ends_with(kEfface)) program.resize(program.size() - kEfface.size());
        return NomDeBase(program);
    }
    std::ifstream in(folder / "cmdline", std::ios::binary);
    std::string first;
    if (in && std::getline(in, first, '\0') && !first.empty()) return NomDeBase(first);
    return "Erreur";
}

bool EstNumerique(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool IsAppliActive(const std::vector<std::string>& noms) {
    if (noms.empty()) return false;
    std::vector<std::string> cherches;
    std::transform(noms.begin(), noms.end(), std::back_inserter(cherches), SansExe);
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        if (!EstNumerique(it->path().filename().string())) continue;
        const std::string nom = SansExe(NomProcessus(it->path()));
        for (const std::string& cherche : cherches)
            if (platform::SameNameNoCase(nom, cherche)) return true;
    }
    return false;
}

}  // namespace karvelon
