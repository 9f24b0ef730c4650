#pragma once
// The logic of the dialog that asks the name of a saved report's file.
#include <string>

namespace karvelon {

class TChoixNomFichierLogique {
public:
    enum TVerdict { Accepte, NomVide, FichierExiste };

    std::string Prefixe;
    std::string Suffixe;
    std::string Repertoire;

    // The name as typed, without the characters a file name can't hold ("/" is kept).
    static std::string NettoieSaisie(const std::string& saisie);
    // Clears the results, then sets them when the name is accepted. The existence test is exact.
    TVerdict Valide(const std::string& nom);
    const std::string& CheminComplet() const { return cheminComplet_; }
    const std::string& CheminSansSuffixe() const { return cheminSansSuffixe_; }

private:
    std::string cheminComplet_;
    std::string cheminSansSuffixe_;
};

}  // namespace karvelon
