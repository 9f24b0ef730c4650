#pragma once
// The trees that show a company control (one for the drivers, one for the vehicles), as the data
// objects see them: nodes that carry one object of the control, or a text, with or without a check
// box. The form gives its tree control through ITreeSink; TArbreMemoire keeps a tree in memory.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace karvelon {

class TControlableEntreprise;
class TFichier1B;
class TPeriodeAutreControlable;
class TPeriodeAutreControlableList;
class TPeriodeSansActivite;
class TPeriodeSansActiviteList;

// The text of a node: Cle tells it from its siblings.
struct TTreeText {
    std::string Caption;
    std::string Cle;
    std::uint8_t ImageIndex = 0;
};

// The object a node shows (none for the root and for text nodes).
using TTreeObject = std::variant<std::monostate, TControlableEntreprise*, TFichier1B*, TPeriodeAutreControlableList*,
                                 TPeriodeSansActiviteList*, TPeriodeAutreControlable*, TPeriodeSansActivite*>;

class ITreeSink {
public:
    using TNode = int;
    static constexpr TNode kRoot = 0;

    virtual ~ITreeSink() = default;
    virtual std::vector<TNode> Children(TNode parent) const = 0;
    virtual TTreeObject ObjectOf(TNode node) const = 0;
    // The text of a text node; nullptr for other nodes.
    virtual TTreeText* TextOf(TNode node) = 0;
    virtual TNode AddObject(TNode parent, TTreeObject object, bool checkBox) = 0;
    virtual TNode AddText(TNode parent, TTreeText text) = 0;
    // Nothing for a node without check box.
    virtual void SetChecked(TNode node, bool checked) = 0;
    virtual void DeleteChildren(TNode node) = 0;
};

// A tree kept in memory.
class TArbreMemoire : public ITreeSink {
public:
    TArbreMemoire();

    std::vector<TNode> Children(TNode parent) const override;
    TTreeObject ObjectOf(TNode node) const override;
    TTreeText* TextOf(TNode node) override;
    TNode AddObject(TNode parent, TTreeObject object, bool checkBox) override;
    TNode AddText(TNode parent, TTreeText text) override;
    void SetChecked(TNode node, bool checked) override;
    void DeleteChildren(TNode node) override;

    bool HasCheckBox(TNode node) const;
    bool IsChecked(TNode node) const;
    // Number of nodes below the root.
    int NodeCount() const;
    // One line per node, indented by depth: the text caption with its key and image, or the
    // object's kind and ID; then "[x]" or "[ ]" for a check box.
    std::string Dump() const;

private:
    struct Noeud {
        TNode Parent = -1;
        std::vector<TNode> Enfants;
        TTreeObject Objet;
        std::unique_ptr<TTreeText> Texte;
        bool CheckBox = false;
        bool Coche = false;
        bool Supprime = false;
    };

    Noeud& At(TNode node);
    const Noeud& At(TNode node) const;
    TNode Add(TNode parent, Noeud noeud);
    void Supprime(TNode node);
    void Dump(TNode node, int depth, std::string& text) const;

    std::vector<Noeud> noeuds_;
};

}  // namespace karvelon
