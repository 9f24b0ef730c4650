#pragma once
// The folder a fuzz seed program writes its corpus into: its one argument, created. Empty after a
// usage message when the argument is missing.
#include <cstdio>
#include <filesystem>

namespace karvelon::testing {

inline std::filesystem::path SeedFolder(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return {};
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace karvelon::testing
