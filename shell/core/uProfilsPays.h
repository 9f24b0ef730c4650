#pragma once
// The presets of the country profiles: each profile's assignments, in the order they are made.
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace karvelon {

// One assignment of a preset: the setting's name and its value, of the setting's kind.
struct TAffectationPays {
    std::string_view Nom;
    std::variant<bool, std::int32_t, std::string_view, double> Valeur;
};

struct TProfilPays {
    std::string_view Code;
    std::span<const TAffectationPays> Affectations;
};

// The profiles in the order their codes are compared.
std::span<const TProfilPays> ProfilsPays();

}  // namespace karvelon
