#pragma once
// What a caller of the folder chooser ("TFormChoixChemin", made through the registry) asks of it:
// the folder it opens on, the folder chosen, and whether it ended by "Valider".
#include <string>

namespace karvelon {

inline constexpr const char* kFormChoixChemin = "TFormChoixChemin";

class IFormeChoixChemin {
public:
    virtual ~IFormeChoixChemin() = default;
    virtual void SetDossier(const std::string& dossier) = 0;
    // The chosen folder with one trailing "/"; empty when none is selected.
    virtual std::string GetDossier() const = 0;
    virtual bool Valide() const = 0;
};

}  // namespace karvelon
