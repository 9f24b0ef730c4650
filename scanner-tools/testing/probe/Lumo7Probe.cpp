// Test-only program: loads the scanner library from its own folder through the binding, runs the
// commands given and prints one line each, then unloads.
//   lumo7probe [tse] <interface> <command>...
//   commands: file, vidpid, eeprom, set-eeprom=<32 hexadecimal digits>
// Exit code: 0, or 1 when the load or open failed, 2 for a bad command line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "scanner-tools/lumo7/Lumo7Dll.h"

namespace {

using namespace karvelon;

bool ParseRecord(const std::string& hex, uint8_t* record) {
    if (hex.size() != 32)
        return false;
    for (std::size_t i = 0; i < 16; ++i) {
        try {
            std::size_t used = 0;
            record[i] = static_cast<uint8_t>(std::stoul(hex.substr(2 * i, 2), &used, 16));
            if (used != 2)
                return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

bool RunCommand(const std::string& command) {
    if (command == "file") {
        std::printf("file %s\n", Lumo7DllFile().filename().c_str());
    } else if (command == "vidpid") {
        int32_t vendor = 0, product = 0, version = 0;
        const int32_t result = lumo7GetVidPid(&vendor, &product, &version);
        std::printf("vidpid %d %04X %04X %04X\n", result, vendor, product, version);
    } else if (command == "eeprom") {
        uint8_t record[16] = {};
        const int32_t result = lumo7GetEEPROM(record);
        std::printf("eeprom %d", result);
        for (uint8_t byte : record)
            std::printf(" %02X", byte);
        std::printf("\n");
    } else if (command.rfind("set-eeprom=", 0) == 0) {
        uint8_t record[16];
        if (!ParseRecord(command.substr(11), record))
            return false;
        std::printf("set-eeprom %d\n", lumo7SetEEPROM(record));
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    const bool tse = !words.empty() && words.front() == "tse";
    if (tse)
        words.erase(words.begin());
    if (words.empty())
        return 2;
    int interfaceNumber = 0;
    try {
        interfaceNumber = std::stoi(words.front());
    } catch (const std::exception&) {
        return 2;
    }
    const int32_t opened = tse ? LoadLumo7DllTse(interfaceNumber) : LoadLumo7Dll(interfaceNumber);
    std::printf("load %d\n", opened);
    if (opened != 0) {
        UnloadLumo7Dll();
        return 1;
    }
    int exitCode = 0;
    for (std::size_t i = 1; i < words.size(); ++i)
        if (!RunCommand(words[i]))
            exitCode = 2;
    UnloadLumo7Dll();
    return exitCode;
}
