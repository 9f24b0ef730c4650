#pragma once
// Whether a given program is running.
#include <string>
#include <vector>

namespace karvelon {

// True when a running process bears one of the names, compared without case and with a trailing
// ".exe" ignored on both sides. A process's name is the file name of its program when it can be
// read, else that of its first argument, else "Erreur". False for an empty list.
bool IsAppliActive(const std::vector<std::string>& noms);

}  // namespace karvelon
