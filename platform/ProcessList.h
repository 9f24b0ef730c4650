#pragma once
// The programs running on the workstation, by name.
#include <filesystem>
#include <string>
#include <vector>

namespace karvelon::platform {

// For each process of the proc tree: its command name (comm, cut by the kernel to 15 characters)
// and, when it differs and can be read, the file name of its executable. Processes that end
// while the tree is read are passed over; an unreadable tree gives nothing.
std::vector<std::string> RunningProcessNames(const std::filesystem::path& procRoot = "/proc");

}  // namespace karvelon::platform
