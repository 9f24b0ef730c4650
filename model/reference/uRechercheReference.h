#pragma once
// Typed lookups in the reference space, in place of query texts built from the searched value.
#include <cstdint>
#include <string_view>

#include "model/framework/zemModelSpace.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

// The first infringement type, in the space's order, whose NATINF is exactly that text; nullptr.
TInfractionType* FindInfractionTypeByNatinf(const TModelSpace& reference, std::string_view natinf);
// The first country, in the space's order, of that numeric code; nullptr.
TPays* FindPaysByCodeNum(const TModelSpace& reference, std::int32_t code);

}  // namespace karvelon
