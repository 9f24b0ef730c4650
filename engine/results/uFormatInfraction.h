#pragma once
// The text of one infringement, made from the template of its type: tags between ampersands
// ("&DDEBUT&", "&NBCOND&" ...) stand for the infringement's values.
#include <cstdint>
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon {

// The values of an infringement that a template can name; dates in local time.
struct TInfractionValeurs {
    TDateTime DebutLocal = 0;
    TDateTime FinLocal = 0;
    std::string Duree;
    TDateTime DebutReposLocal = 0;
    TDateTime FinReposLocal = 0;
    std::int32_t NombreConduite = 0;
    std::string Commentaire;
    std::string Gravite;
};

// The text the tag stands for (tag with its two ampersands, any case); "!BALISE INCONNU!" for a
// tag that names no value.
std::string ValeurBalise(const std::string& balise, const TInfractionValeurs& infraction);

// The template with each tag replaced by its value, from left to right. After a tag, at most
// 5000 characters of the text that follows are kept. The scan goes on after each inserted value,
// so an ampersand in a value is never read as a tag; a lone ampersand stays.
std::string FormatInfraction(const std::string& modele, const TInfractionValeurs& infraction);

}  // namespace karvelon
