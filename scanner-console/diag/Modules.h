#pragma once
// The programs the test program starts: their names, where they are found (with the menu's mark)
// and their file dates, packed as DOS date-times, with the age limit of the modules.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace karvelon::diag {

// The module names of a program path: "QXLECTSD.EXE" and "QXSEMISD.EXE" when the path's file
// name, upper-cased and with a "." appended, holds "SD.", else "QXLECT7.EXE" and "QXSEMI7.EXE".
struct TNomsModules {
    std::string Lecture;
    std::string Semi;
};
TNomsModules NomsModules(std::string_view cheminProgramme);

inline constexpr const char* kGraphique1 = "QXGRAPH1.EXE";
inline constexpr const char* kGraphique2 = "QXGRAPH2.EXE";

// A date-time packed as DOS packs it: (year - 1980) << 25 | month << 21 | day << 16 | hour << 11 |
// minute << 5 | second / 2.
std::uint32_t PackTime(int annee, int mois, int jour, int heure, int minute, int seconde);
// A file time in local time, packed.
std::uint32_t PackTime(std::time_t temps);
// Modules older than 23 December 1993, 0:00:00, are not fully compatible.
inline constexpr std::uint32_t kDateModuleMinimale = (1993u - 1980u) << 25 | 12u << 21 | 23u << 16;

// A located module: the path started, the mark (" " current folder, "." its parent, "+" the
// program's folder; " " and the bare name when none has it) and its packed file date.
struct TModule {
    std::string Nom;
    std::filesystem::path Chemin;
    char Marque = ' ';
    std::optional<std::uint32_t> Date;

    bool Trouve() const { return Date.has_value(); }
    bool TropAncien() const { return Date && *Date < kDateModuleMinimale; }
};

// Looks for the module in the current folder, then its parent, then the program's folder; each
// time the name in any case, with or without its ".EXE".
TModule LocaliseModule(const std::string& nom, const std::filesystem::path& dossierCourant,
                       const std::filesystem::path& dossierProgramme);

// The date shown: "dd/mm/yy", or "  /  /    " when the module was not found.
std::string TexteDate(const TModule& module);

}  // namespace karvelon::diag
