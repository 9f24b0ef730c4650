#pragma once
// Whether a given program is running.
#include <string>
#include <vector>

namespace karvelon {

// True when a running process bears one of the names, compared without case and with a trailing
// ".exe" ignored on both sides. A process's names are the file name of its program and its
// command name (platform::RunningProcessNames). False for an empty list.
bool IsAppliActive(const std::vector<std::string>& noms);

}  // namespace karvelon
