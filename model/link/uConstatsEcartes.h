#pragma once
// The findings of an infringement search that no infringement type with a national code took,
// grouped by internal code, so that the officer is told what the search left out.
#include <cstdint>
#include <string>

namespace karvelon {

struct TConstatEcarte {
    std::int32_t Code = 0;  // the engine's internal infringement code
    std::string Intitule;   // what it is: its family's label, else the short name of a type of it
    int Nombre = 0;         // findings of that code left out
};

}  // namespace karvelon
