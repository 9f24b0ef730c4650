#pragma once
// Two small dialogs other forms ask through the registry: the company-card data at the import of a
// company-card file ("TFormDonneesCarteEntreprise") and the end time of a control for its bulletin
// ("TFormHeureFinControle"). Each is filled before it shows and read after; a confirmed result is
// the detail ancestor's Valide.
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon {

inline constexpr const char* kFormDonneesCarteEntreprise = "TFormDonneesCarteEntreprise";
inline constexpr const char* kFormHeureFinControle = "TFormHeureFinControle";

struct TDonneesCarteEntreprise {
    std::string RaisonSociale;
    std::string NumeroCarte;
    std::string NumeroSerie;  // shown, not edited
};

class IFormeDonneesCarteEntreprise {
public:
    virtual ~IFormeDonneesCarteEntreprise();
    virtual void SetDonneesCarte(const TDonneesCarteEntreprise& donnees) = 0;
    virtual TDonneesCarteEntreprise DonneesCarte() const = 0;
};

class IFormeHeureFinControle {
public:
    virtual ~IFormeHeureFinControle();
    virtual void SetHeureFin(TDateTime heure) = 0;
    // The time of day only, without a date.
    virtual TDateTime GetHeureFin() const = 0;
};

}  // namespace karvelon
