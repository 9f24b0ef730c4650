#pragma once
// The elements of the tree of stored controls: year groups holding month groups holding the
// control files, each element ticked or not.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace karvelon {

class TElement {
public:
    virtual ~TElement() = default;
    virtual std::string GetText() const { return "TElement"; }
    virtual void SetChecked(bool checked) { Checked = checked; }

    bool Checked = false;
};

// An owning list of elements.
using TElementList = std::vector<std::unique_ptr<TElement>>;

// A year (Kind 0, Key the year) or a month (Kind 1, Key 1 to 12) and its children.
class TGroupeControle final : public TElement {
public:
    enum : std::uint8_t { Annee = 0, Mois = 1 };

    TGroupeControle(std::uint8_t kind, int key) : Kind(kind), Key(key) {}
    // A year as "yyyy"; a month as the short name of the format settings (the locale's, French
    // without regional settings).
    std::string GetText() const override;
    // The whole subtree follows.
    void SetChecked(bool checked) override;

    std::uint8_t Kind;
    int Key;
    TElementList Children;
};

// A stored control file, by its name without folder.
class TElementControle final : public TElement {
public:
    explicit TElementControle(std::string nom) : Nom(std::move(nom)) {}
    std::string GetText() const override { return Nom; }

    std::string Nom;
};

// The control leaves of the group's subtree.
int CompteControles(const TGroupeControle& groupe);
// The last group of the list with that key; a new one of that kind appended when none.
TGroupeControle& TrouveOuAjouteGroupe(TElementList& liste, std::uint8_t kind, int key);
// Groups by key, leaves by name (byte order, so case counts), ascending; the list alone, not the
// children.
void TrieElements(TElementList& liste);
// The ticked leaves under the groups, in tree order.
std::vector<const TElementControle*> ControlesCoches(const TElementList& liste);

}  // namespace karvelon
