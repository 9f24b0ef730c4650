#pragma once
// Key/value dictionary in which a calculation module keeps its parameters.
#include <cstdint>
#include <string>
#include <vector>

#include "tacho/model/zemVariant.h"

namespace karvelon {

// One entry: the key is compared exactly (case-sensitive).
struct TIDValue {
    std::string Key;
    TVariant Value;
};

class TZemDictionnaireDonnee {
public:
    // Replaces the value of an existing key (result 0) or appends a new entry (result 1).
    int SetValue(const std::string& Key, const TVariant& Value);
    // Copies the key's value into Value; leaves Value untouched when the key is absent.
    void GetValue(const std::string& Key, TVariant& Value) const;
    int IndexOf(const std::string& Key) const;  // -1 when absent
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }
    const TIDValue& Items(int index) const;  // EListError outside 0 .. Count-1

    // Typed reads: the stored value converted by the variant's rule (EConvertError when a text
    // cannot be read as the kind asked), or Defaut when the key is absent.
    double LitReel(const std::string& Key, double Defaut) const;
    std::int64_t LitEntier(const std::string& Key, std::int64_t Defaut) const;
    bool LitBooleen(const std::string& Key, bool Defaut) const;
    std::string LitTexte(const std::string& Key, const std::string& Defaut) const;

private:
    const TVariant* Trouve(const std::string& Key) const;

    std::vector<TIDValue> entries_;
};

}  // namespace karvelon
