/*
 * Makes a folder with a random name, reads and writes files in it, and deletes it at the end. The
 * constructor sets path_ with a closing slash, which lets File join names by plain concatenation.
 * A failed write throws, whereas a failed read gives an empty string.
 */
#include "platform/testing/TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace karvelon::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder = fs::temp_directory_path() /
                                ("karvelon-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::error_code error;
        // False without an error when the name is taken, which leads to another try. Only a folder
        // made here is accepted, which matters because the destructor deletes it whole.
        if (fs::create_directory(folder, error)) {
            path_ = folder.string() + "/";
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    // The overload with an error code does not throw for a failed removal, as a destructor needs.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::WriteFile(const std::string& name, std::string_view bytes) const {
    const fs::path file = File(name);
    fs::create_directories(file.parent_path());
    // Opening empties an existing file, so a second write replaces the first.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

std::string TempFolder::WriteFile(const std::string& name,
                                  std::span<const std::uint8_t> bytes) const {
    return WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempFolder::ReadFile(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace karvelon::testing
