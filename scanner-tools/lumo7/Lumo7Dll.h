#pragma once
// Run-time binding of the scanner interface library: one process-wide handle and one pointer per
// entry, resolved by name. The library file lies in the running program's own folder, found there
// without regard to case and loaded by its absolute path only. Meant for the single thread of the
// scanner programs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "scanner-tools/lumo7/Lumo7Abi.h"

namespace karvelon {

// The library's file names.
inline constexpr const char* kLumo7DllName = "LUMO7DLL.DLL";
inline constexpr const char* kLumo7DllTseName = "LUMO7DLLTSE.DLL";

// Already loaded: 0 without a second open. Else loads "LUMO7DLL.DLL" (-1 when it can't), binds
// every entry found and returns lumo7Open(n), leaving the library loaded whatever the open gives.
int32_t LoadLumo7Dll(int32_t n);
// The semi-automatic programs' load: as LoadLumo7Dll, with "LUMO7DLLTSE.DLL" tried first, and
// the library unloaded again when the open fails.
int32_t LoadLumo7DllTse(int32_t n);
// Not loaded: -1. Else lumo7Close, frees the library, clears the handle and every binding and
// returns Close's result.
int32_t UnloadLumo7Dll();

bool Lumo7DllLoaded();
// The file loaded (empty when none).
std::filesystem::path Lumo7DllFile();
// Why the last load failed (empty after a successful one).
const std::string& Lumo7DllLoadError();
// True when the loaded library exports the entry (any of the 29 names, including the ten that
// no program calls: lumo7GetVersionNum, lumo7LireDisqueToFile, lumo7MoteurNegatif,
// lumo7MoteurPositif, lumo7GetTouches, lumo7AllumeLed, lumo7GetPosition, lumo7SetPosition,
// lumo7GotoPosition, lumo7GotoOrigineNegatif).
bool Lumo7EntryBound(std::string_view name);

// The folder searched for the library: the running program's own folder unless set here (tests
// that load the library into their own process); an empty path restores the program's folder.
void SetLumo7DllFolder(const std::filesystem::path& folder);
std::filesystem::path Lumo7DllFolder();

// One wrapper per entry the programs use: -1 without a call when the entry is not bound.
int32_t lumo7Open(int32_t iface);
int32_t lumo7Close();
int32_t lumo7GetVidPid(int32_t* vendor, int32_t* product, int32_t* version);
int32_t lumo7GetEEPROM(uint8_t* record16);
int32_t lumo7SetEEPROM(const uint8_t* record16);
int32_t lumo7EcrirePort(int32_t port, uint8_t value);
int32_t lumo7LirePort(int32_t port, int32_t* value);
int32_t lumo7InitLpt(int32_t stepDelay);
int32_t lumo7LptStandby();
int32_t lumo7SetNoClock(uint8_t on);
int32_t lumo7SetQX7(uint8_t on);
int32_t lumo7LireDisque(int32_t zoneCount, const int32_t* pairs, int32_t highIndex, uint8_t* buffer,
                        int32_t bufferBytes);
int32_t lumo7DebutLectureManuelle(int16_t offset);
int32_t lumo7EtatLectureManuelle(uint8_t* keys, uint16_t* minutes);
int32_t lumo7FinirLectureManuelle(uint8_t* day360);
int32_t lumo7MoteurNegatifN(int32_t steps, int32_t stepDelay);
int32_t lumo7MoteurPositifN(int32_t steps, int32_t stepDelay);
int32_t lumo7LireCCD(int32_t zoneCount, const int32_t* pairs, int32_t highIndex, uint8_t* buffer,
                     int32_t bufferBytes);
int32_t lumo7GotoOriginePositif(int32_t stepDelay);

}  // namespace karvelon
