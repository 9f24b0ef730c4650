#pragma once
// The rows of the USB download key's file list, apart from the widget.
#include <array>
#include <string>
#include <vector>

#include "acquisition/sources/uZemSource1B.h"

namespace karvelon::acquisition {

// The label of a source or item type (1 "Carte conducteur" ... 106 "RUXFlash (Carte)"; "???").
std::string LibelleTypeSource(int type);
// "dd/mm/yyyy hh:nn", or "N/A" for 0.
std::string DateOuNA(TDateTime date);

// "Sel", "Type", "Decharge le", "Du", "au".
using TLigneFichierCle = std::array<std::string, 5>;
TLigneFichierCle EnteteFichiersCle();
// One row per item of the session ("X" in "Sel" when the item is new).
std::vector<TLigneFichierCle> LignesFichiersCle(const TSessionLecture1B& session);

}  // namespace karvelon::acquisition
