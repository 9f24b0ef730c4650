#pragma once
// Writing infringement reference files (".REF"): one record a line, its kind, ";" and its body,
// lines ended by CR LF. The lines are bytes as the file holds them (Windows-1252).
#include <string>
#include <string_view>
#include <vector>

namespace karvelon {

class TEcrivainReference {
public:
    // A line as it stands (copied from a header or internal-infringements file).
    void Ligne(std::string_view ligne) { lignes_.emplace_back(ligne); }
    // A record: kind, ";" and body.
    void Enregistrement(char genre, std::string_view corps);
    // One attribute of an infringement type: "I;" + reference + ";" + key + "=" + value.
    void Attribut(std::string_view reference, std::string_view cle, std::string_view valeur);

    const std::vector<std::string>& Lignes() const { return lignes_; }
    // The file's bytes: every line followed by CR LF.
    std::string Texte() const;

private:
    std::vector<std::string> lignes_;
};

}  // namespace karvelon
