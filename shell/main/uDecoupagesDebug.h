#pragma once
// The hidden "Decoup Debug" command: the day cutting run again over every stored control, and the
// daily and weekly rests it finds written to DECOUPAGE.CSV in the working folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/forms/uDecoupages.h"

namespace karvelon {

// The run: the lines of the file (each control's "name;", each driver's "name;driver;", and with
// Exportation one line per rest: "name;driver;RJ;" or "RH;", start date and time, end date and
// time, then the duration as hours:minutes). progression is told the entries done and the total.
std::vector<std::string> RecalculDecoupages(IControlesDecoupage& controles, const TOptionsDecoupage& options,
                                            const std::function<void(int fait, int total)>& progression = {});

// Writes the lines to DECOUPAGE.CSV in folder (a temporary file renamed into place).
void EcritDecoupages(const std::filesystem::path& dossier, const std::vector<std::string>& lignes);

}  // namespace karvelon
