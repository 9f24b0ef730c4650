/*
 * Finds, checks and starts outside programs. A folder lookup goes from ProgrammeDuRepertoire to
 * FichierDuRepertoire, which resolves the case of the name and then tests the result with Existe;
 * a PATH lookup makes its own walk over the folders and shares that test. Failed lookups come back
 * as an empty optional, so a caller tests the result before building the ProcessStart for
 * DemarreDetache.
 */
#include "shell/core/uProcessus.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/ProcessList.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

// The error_code overload turns a missing or unreachable path into false, where the other overload
// would throw.
bool Existe(const fs::path& chemin) {
    std::error_code erreur;
    return fs::is_regular_file(chemin, erreur);
}

std::string SansExe(std::string name) {
    // The length test comes first because size() - 4 would wrap round on a shorter name and make
    // substr throw. One suffix is dropped: "Viewer.EXE" gives "Viewer", "a.exe.exe" gives "a.exe".
    if (name.size() >= 4 && platform::SameNameNoCase(name.substr(name.size() - 4), ".exe")) name.resize(name.size() - 4);
    return name;
}

}  // namespace

bool IsAppliActive(const std::vector<std::string>& noms) {
    if (noms.empty()) return false;
    std::vector<std::string> cherches;
    // The wanted names are stripped once here, before the loop strips each running name.
    std::transform(noms.begin(), noms.end(), std::back_inserter(cherches), SansExe);
    for (const std::string& process : platform::RunningProcessNames()) {
        const std::string nom = SansExe(process);
        for (const std::string& cherche : cherches)
            if (platform::SameNameNoCase(nom, cherche)) return true;
    }
    return false;
}

std::optional<fs::path> FichierDuRepertoire(const fs::path& repertoire, const std::string& nom) {
    if (nom.empty())
        return std::nullopt;
    const fs::path chemin = platform::ResolveNoCase(repertoire / nom);
    if (!Existe(chemin))
        return std::nullopt;
    return chemin;
}

std::optional<fs::path> ProgrammeDuRepertoire(const fs::path& repertoire, const std::string& nom) {
    // The name as given wins; ".exe" is appended only when that finds no regular file.
    if (auto chemin = FichierDuRepertoire(repertoire, nom))
        return chemin;
    return FichierDuRepertoire(repertoire, nom + ".exe");
}

std::optional<fs::path> ProgrammeSurPath(const std::string& nom) {
    if (nom.empty())
        return std::nullopt;
    if (nom.find('/') != std::string::npos)
        return Existe(nom) ? std::optional<fs::path>(nom) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::istringstream dossiers(path != nullptr ? path : "");
    for (std::string dossier; std::getline(dossiers, dossier, ':');) {
        if (!fs::path(dossier).is_absolute())
            continue;  // an empty or relative entry is the working folder, never searched
        const fs::path chemin = fs::path(dossier) / nom;
        // A file without execute permission doesn't end the search: a later folder may hold one
        // that can be run.
        if (Existe(chemin) && ::access(chemin.c_str(), X_OK) == 0)
            return chemin;
    }
    return std::nullopt;
}

bool DemarreDetache(const platform::ProcessStart& start) {
    // The process object left behind collects the program's end in the background.
    return platform::Process::Start(start) != nullptr;
}

}  // namespace karvelon
