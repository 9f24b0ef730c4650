/*
 * Nodes live in one growing vector, and a node number is an index into it; children are held as
 * lists of such numbers. Deleting only marks a node, so the other numbers stay stable and a
 * deleted one is not handed out again. Lookups by number go through At, which refuses unknown and
 * deleted nodes. Dump walks the child lists depth first to write the tree as text.
 */
#include "model/company-control/uArbreEntreprise.h"

#include "model/company-control/uClassesEntreprise.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

// The root must exist before any Add: it takes index 0, the value of kRoot.
TArbreMemoire::TArbreMemoire() { noeuds_.emplace_back(); }

TArbreMemoire::Noeud& TArbreMemoire::At(TNode node) {
    // The range tests come before the indexing, which would otherwise read outside the vector; a
    // deleted number throws just like one never given.
    if (node < 0 || node >= static_cast<TNode>(noeuds_.size()) || noeuds_[static_cast<std::size_t>(node)].Supprime)
        throw EListError("Noeud d'arbre inconnu : " + std::to_string(node));
    return noeuds_[static_cast<std::size_t>(node)];
}

const TArbreMemoire::Noeud& TArbreMemoire::At(TNode node) const { return const_cast<TArbreMemoire*>(this)->At(node); }

std::vector<ITreeSink::TNode> TArbreMemoire::Children(TNode parent) const { return At(parent).Enfants; }

TTreeObject TArbreMemoire::ObjectOf(TNode node) const { return At(node).Objet; }

TTreeText* TArbreMemoire::TextOf(TNode node) { return At(node).Texte.get(); }

ITreeSink::TNode TArbreMemoire::Add(TNode parent, Noeud noeud) {
    // Checks the parent before anything changes: an unknown parent throws and leaves the tree as
    // it was.
    At(parent);
    noeud.Parent = parent;
    // The size before the push is the new index: with the root and two nodes, size 3 gives node 3.
    const auto node = static_cast<TNode>(noeuds_.size());
    noeuds_.push_back(std::move(noeud));
    // Indexed only after the push, since push_back may move the nodes and break any earlier
    // reference.
    noeuds_[static_cast<std::size_t>(parent)].Enfants.push_back(node);
    return node;
}

ITreeSink::TNode TArbreMemoire::AddObject(TNode parent, TTreeObject object, bool checkBox) {
    Noeud noeud;
    noeud.Objet = object;
    noeud.CheckBox = checkBox;
    return Add(parent, std::move(noeud));
}

ITreeSink::TNode TArbreMemoire::AddText(TNode parent, TTreeText text) {
    Noeud noeud;
    // Held by pointer, so the address TextOf returns stays valid when the vector grows.
    noeud.Texte = std::make_unique<TTreeText>(std::move(text));
    return Add(parent, std::move(noeud));
}

void TArbreMemoire::SetChecked(TNode node, bool checked) {
    Noeud& noeud = At(node);
    if (noeud.CheckBox) noeud.Coche = checked;
}

void TArbreMemoire::Supprime(TNode node) {
    Noeud& noeud = At(node);
    // Marks the whole subtree; no node is added meanwhile, so the reference stays valid through
    // the recursion.
    for (const TNode enfant : noeud.Enfants) Supprime(enfant);
    noeud.Enfants.clear();
    noeud.Supprime = true;
}

void TArbreMemoire::DeleteChildren(TNode node) {
    const std::vector<TNode> enfants = At(node).Enfants;
    for (const TNode enfant : enfants) Supprime(enfant);
    At(node).Enfants.clear();
}

bool TArbreMemoire::HasCheckBox(TNode node) const { return At(node).CheckBox; }

bool TArbreMemoire::IsChecked(TNode node) const { return At(node).Coche; }

int TArbreMemoire::NodeCount() const {
    int count = 0;
    // Starts at 1 to leave out the root.
    for (std::size_t i = 1; i < noeuds_.size(); ++i) count += noeuds_[i].Supprime ? 0 : 1;
    return count;
}

namespace {

struct NomObjet {
    std::string operator()(std::monostate) const { return "?"; }
    std::string operator()(const TControlableEntreprise* o) const { return "Controlable " + std::to_string(o->ID()); }
    std::string operator()(const TFichier1B* o) const { return o->ClassName() + " " + std::to_string(o->ID()); }
    std::string operator()(const TPeriodeAutreControlableList* o) const {
        return "Autres " + std::to_string(o->OwnerObject()->ID());
    }
    std::string operator()(const TPeriodeSansActiviteList* o) const {
        return "SansActivite " + std::to_string(o->OwnerObject()->ID());
    }
    std::string operator()(const TPeriodeAutreControlable* o) const { return "Periode " + std::to_string(o->ID()); }
    std::string operator()(const TPeriodeSansActivite* o) const { return "Repos " + std::to_string(o->ID()); }
};

}  // namespace

void TArbreMemoire::Dump(TNode node, int depth, std::string& text) const {
    const Noeud& noeud = At(node);
    text += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    if (noeud.Texte) {
        text += noeud.Texte->Cle + " \"" + noeud.Texte->Caption + "\" (" + std::to_string(noeud.Texte->ImageIndex) + ")";
    } else {
        text += std::visit(NomObjet{}, noeud.Objet);
    }
    if (noeud.CheckBox) text += noeud.Coche ? " [x]" : " [ ]";
    text += "\n";
    for (const TNode enfant : noeud.Enfants) Dump(enfant, depth + 1, text);
}

std::string TArbreMemoire::Dump() const {
    std::string text;
    for (const TNode enfant : At(kRoot).Enfants) Dump(enfant, 0, text);
    return text;
}

}  // namespace karvelon
