#pragma once
// Reference objects identified by their SystemeID. A seeded object is created only when no object
// of its class carries its identifier, so the user's own objects and changes survive from run to
// run.
//
// Seed items are written "key=Name=value;Name=value;...": the key is the identifier, each pair
// names a member of the class (any case) and gives its value as text, converted by the member
// (zemModelText.h: "01" is 1, "Y" true, "3,75" 3.75 days, "4:30" 0.1875 day).
#include <functional>
#include <string>
#include <string_view>

#include "model/framework/zemModel.h"

namespace karvelon {

// An item split at its first "=": the key, and the pairs after it (their first 255 characters).
// An item without "=" is all key.
struct TItemSysteme {
    std::string Cle;
    std::string Texte;
};
TItemSysteme DecoupeItemSysteme(std::string_view item);

// Gives the object each pair "Name=value" of the text (pairs separated by ";", a pair split at its
// first "="); with a name in seulement, only the pairs of exactly that name. A pair without "=" or
// with an empty name is skipped. EModelError for a name the class lacks, EConvertError for a value
// the member cannot take.
void AffecteAttributsSysteme(TModelObject& object, std::string_view texte, std::string_view seulement = {});

class TzemGestionSystemeIDMain {
public:
    // Works on the space (the reference space), which outlives it.
    explicit TzemGestionSystemeIDMain(TModelSpace& space) : space_(&space) {}

    TModelSpace& Space() const { return *space_; }

    // Fired by CreateSystemeIDs: the seeding.
    std::function<void(TzemGestionSystemeIDMain& sender)> OnCreateSystemeID;
    void CreateSystemeIDs();

    // Class names are model names ("Pays"), any case; identifiers are compared exactly.
    // EModelError for a class the model lacks or that has no SystemeID.
    bool ExistsSystemeID(std::string_view className, const std::string& id) const;
    // The first object of the class with that identifier; nullptr.
    TModelObject* FindSystemeID(std::string_view className, const std::string& id) const;
    // When no object has the identifier: a new object with it, whose named member takes the value.
    void CreateIfMissing(std::string_view className, const std::string& id, std::string_view value,
                         std::string_view attributeName);
    // CreateIfMissing with the identifier as the value.
    void CreateSimple(std::string_view className, const std::string& id, std::string_view attributeName);
    // When no object has the identifier: a new object with it and every pair of the text. An
    // existing object is left as it is.
    void CreateWithAttributes(std::string_view className, const std::string& id, std::string_view text);
    // A new object as CreateWithAttributes when none has the identifier; else the existing one
    // takes the pair named exactly attributeName, or every pair when attributeName is empty.
    void UpdateWithAttributes(std::string_view className, const std::string& id, std::string_view attributeName,
                              std::string_view text);
    // Deletes the first object with the identifier, if any.
    void DeleteSystemeID(std::string_view className, const std::string& id);

private:
    TModelObject& CreateWithId(std::string_view className, const std::string& id);

    TModelSpace* space_;
};

}  // namespace karvelon
