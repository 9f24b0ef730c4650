#pragma once
// Outside programs: whether one is running, where one is found, and starting one without waiting.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Process.h"

namespace karvelon {

// True when a running process bears one of the names, compared without case and with a trailing
// ".exe" ignored on both sides. A process's names are the file name of its program and its
// command name (platform::RunningProcessNames). False for an empty list.
bool IsAppliActive(const std::vector<std::string>& noms);

// A regular file of the folder, its name found in any case; nothing when there is none.
std::optional<std::filesystem::path> FichierDuRepertoire(const std::filesystem::path& repertoire,
                                                         const std::string& nom);
// Outside programs of the executable's folder, found in any case with or without ".exe".
std::optional<std::filesystem::path> ProgrammeDuRepertoire(const std::filesystem::path& repertoire,
                                                          const std::string& nom);
// A program name looked up in the absolute folders of PATH (never the working folder); a name with
// a "/" is taken as it is when it exists.
std::optional<std::filesystem::path> ProgrammeSurPath(const std::string& nom);
// Starts a program without waiting; its end is collected in the background. False when it can't start.
bool DemarreDetache(const platform::ProcessStart& start);

}  // namespace karvelon
