#pragma once
// The edition of the program, chosen by the executable's name, and the product's titles.
//
// Editions: 0 standard, 1 Bulgarian ("TORVA-B"), 2 Swiss ("VUVUREDE"); "KARVELON" takes the
// edition stored in the user's settings ("ModeApplication"). Nothing is cached: each call reads
// the name (and the store) again.
#include <cstdint>
#include <string>

namespace karvelon {

class TZemFormatSettings;

// The program's name as started (argv[0]): the start-up hands it over, so a link named TORVA-B
// selects the Bulgarian edition. Until then, the file name of the running executable.
void SetNomProgramme(const std::string& argv0);
// The program's file name without folder and without a real extension (a final "." followed by
// one to three letters or digits): "Karvelon" stays whole, "X.exe" gives "X".
std::string GetExeBaseName();
// The folder of the running executable (/proc/self/exe), with a trailing "/".
std::string GetRepertoireExe();

std::uint8_t GetModeApplication();
// The edition stored in the user's settings ("ModeApplication"); 0 when missing or unreadable.
std::uint8_t GetModeApplicationEnregistre();

// The build's version "a.b.c.d". Tests may set another (empty: the build's again).
std::string GetFileVersion();
void SetFileVersion(const std::string& version);
// "a.b.c.d" as a + "." + b on two digits at least + "-" + d ("3.5.0.12" gives "3.05-12"); missing
// or unreadable numbers count as 0.
std::string FormateVersionTexte(const std::string& version);
std::string GetVersionTexte();

// "T.O.R.V.A." for the editions 0 and 1, "Rux-Swiss" for 2, empty otherwise.
std::string GetNomProduit();
std::string NomProduitEdition(std::uint8_t edition);
// Product name + " (V" + version text + ")", with " - " and the regulation versions when asked;
// empty for an edition without a product name.
std::string GetTitreApplication(bool avecVersionsReglementation);
// "OTR1: 22/25.06.13 / OTR2: 8/26.06.13", the two names from the shell's texts.
std::string GetTexteVersionsReglementation();

// The format cut before its last blank; unchanged without one.
std::string CoupeAvantDernierBlanc(const std::string& format);
// The edition's effects at start, before any form exists. In the edition 1 the short and long
// date formats are cut before their last blank and the result is false: the format settings stop
// following the system's regional changes. Otherwise nothing changes and the result is true.
bool AppliqueEditionAuDemarrage(TZemFormatSettings& formats, std::string& formatDateLong);

}  // namespace karvelon
