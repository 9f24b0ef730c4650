#pragma once
// Infringement reference files (".REF"): the infringement types of the reference model with their
// gravities, groups, sub-groups and some dictionary entries, as Windows-1252 text, one record per
// line (ended by CR, LF or both). A line is trimmed (blanks and control characters); an empty one
// is skipped. Its first character is the record type, its second a separator that is not read,
// the rest the body:
//
//   ";"  comment
//   "D"  key;value               dictionary entry of the session's dictionary
//   "G"  code;label              gravity of that code (created when missing) takes the label
//   "R"  code;label              the same for a group
//   "S"  code;label;group code   the same for a sub-group, linked to the group of that code
//   "I"  reference;key=value     one field of the infringement type of that RefTech (created when
//                                missing, with NATINF and RefTech the reference): keys in any case
//                                nomreduit, libelle, constat, codeinfractioninterne, gravite,
//                                sousgroupe, codereglementation, codenational, codeeurope, montant
//   "Z"  class name              empties one of the infringement classes InfractionType,
//                                InfractionGravite, InfractionGroupe, InfractionSousGroupe,
//                                InfractionListe; another class is left alone
//
// Records act at once, in file order: a record uses what earlier ones created. An unknown record
// type or "I" key is shown to the user (notifier) and the next line is read; an "I" value that
// does not convert leaves its field as it is. A "G", "R" or "S" code that is not an integer stops
// the reading (EConvertError); what came before stays applied.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/reference/uPersistanceReference.h"

namespace karvelon {

class TLecteurReferenceInfraction {
public:
    // Works on the reference space of the persistence, which outlives the reader.
    explicit TLecteurReferenceInfraction(IPersistanceReference& persistance) : persistance_(&persistance) {}

    // Every line of the text (UTF-8) in order.
    void LitTexte(std::string_view texte);
    void LitLigne(std::string_view ligne);

private:
    TModelSpace& Space() const { return persistance_->Reference(); }
    void Dictionnaire(std::string_view corps);
    template <class T>
    void Liste(std::string_view corps);
    void SousGroupe(std::string_view corps);
    void Type(std::string_view corps);
    void Vide(std::string_view corps);

    IPersistanceReference* persistance_;
};

inline constexpr std::size_t kTailleMaxReferenceInfraction = 32u << 20;

// Reads the file (Windows-1252; its name in any case) into the reference space: false when it does
// not exist. std::runtime_error when it can't be read or is larger than the bound, EConvertError
// as the reader.
bool LitFichierReferenceInfraction(IPersistanceReference& persistance, const std::filesystem::path& file);

}  // namespace karvelon
