/*
 * Keeps the entries in a plain vector that is searched from front to back. Writing and reading
 * share that one search, so a key has at most one entry and the entries stay in order of first
 * insertion. The typed reads look the key up and leave the conversion to the variant.
 */
#include "engine/frame/uzemDictionnaireDonnee.h"

#include "tacho/model/zemExceptions.h"

namespace karvelon {

int TZemDictionnaireDonnee::SetValue(const std::string& Key, const TVariant& Value) {
    const int index = IndexOf(Key);
    if (index >= 0) {
        // The entry keeps its position, so an index obtained earlier stays right.
        entries_[static_cast<std::size_t>(index)].Value = Value;
        return 0;
    }
    entries_.push_back(TIDValue{Key, Value});
    return 1;
}

void TZemDictionnaireDonnee::GetValue(const std::string& Key, TVariant& Value) const {
    if (const TVariant* found = Trouve(Key)) Value = *found;
}

int TZemDictionnaireDonnee::IndexOf(const std::string& Key) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Key == Key) return static_cast<int>(i);
    return -1;
}

void TZemDictionnaireDonnee::Clear() { entries_.clear(); }

const TIDValue& TZemDictionnaireDonnee::Items(int index) const {
    if (index < 0 || index >= Count()) throw EListError("Index de dictionnaire hors limites");
    return entries_[static_cast<std::size_t>(index)];
}

// The pointer leads into the vector: a later SetValue or Clear can invalidate it, so callers use
// it at once.
const TVariant* TZemDictionnaireDonnee::Trouve(const std::string& Key) const {
    const int index = IndexOf(Key);
    return index < 0 ? nullptr : &entries_[static_cast<std::size_t>(index)].Value;
}

// Defaut replaces a missing key only; a stored value goes through the conversion whatever it
// holds.
double TZemDictionnaireDonnee::LitReel(const std::string& Key, double Defaut) const {
    const TVariant* value = Trouve(Key);
    return value != nullptr ? value->AsFloat() : Defaut;
}

std::int64_t TZemDictionnaireDonnee::LitEntier(const std::string& Key, std::int64_t Defaut) const {
    const TVariant* value = Trouve(Key);
    return value != nullptr ? value->AsInteger() : Defaut;
}

bool TZemDictionnaireDonnee::LitBooleen(const std::string& Key, bool Defaut) const {
    const TVariant* value = Trouve(Key);
    return value != nullptr ? value->AsBoolean() : Defaut;
}

std::string TZemDictionnaireDonnee::LitTexte(const std::string& Key,
                                             const std::string& Defaut) const {
    const TVariant* value = Trouve(Key);
    return value != nullptr ? value->AsString() : Defaut;
}

}  // namespace karvelon
