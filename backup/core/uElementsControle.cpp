/*
 * Builds, sorts and reads a tree of year groups, month groups and control leaves. A tick set on a
 * group goes down its whole subtree, while ControlesCoches reads the ticks of the leaves alone.
 * The lists own their elements, so pointers and references handed out last as long as the element
 * stays in the tree.
 */
#include "backup/core/uElementsControle.h"

#include <algorithm>

#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace {

// The month's short name in the current format settings.
std::string NomCourtMois(int mois) {
    // Clamped to keep the index within the twelve months: 0 gives the first name, 13 the last.
    return CurrentZemFormatSettings().ShortMonthNames[static_cast<std::size_t>(std::clamp(mois, 1, 12) - 1)];
}

std::string Annee(int annee) {
    std::string texte = std::to_string(annee);
    // 987 becomes "0987"; a negative year is left as it is.
    if (annee >= 0 && texte.size() < 4)
        texte.insert(0, 4 - texte.size(), '0');
    return texte;
}

}  // namespace

// Qualified because the enumerator Annee hides the function of that name inside the class.
std::string TGroupeControle::GetText() const { return Kind == Annee ? karvelon::Annee(Key) : NomCourtMois(Key); }

void TGroupeControle::SetChecked(bool checked) {
    TElement::SetChecked(checked);
    for (const auto& enfant : Children)
        enfant->SetChecked(checked);
}

int CompteControles(const TGroupeControle& groupe) {
    int nombre = 0;
    for (const auto& enfant : groupe.Children) {
        if (const auto* sousGroupe = dynamic_cast<const TGroupeControle*>(enfant.get()))
            nombre += CompteControles(*sousGroupe);
        else if (dynamic_cast<const TElementControle*>(enfant.get()) != nullptr)
            ++nombre;
    }
    return nombre;
}

TGroupeControle& TrouveOuAjouteGroupe(TElementList& liste, std::uint8_t kind, int key) {
    for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
        auto* groupe = dynamic_cast<TGroupeControle*>(it->get());
        // The key alone is compared, not the kind, so a list must hold groups of one kind.
        if (groupe != nullptr && groupe->Key == key)
            return *groupe;
    }
    auto groupe = std::make_unique<TGroupeControle>(kind, key);
    // Taken before the move; the group stays at its heap address when the list grows.
    TGroupeControle& ajoute = *groupe;
    liste.push_back(std::move(groupe));
    return ajoute;
}

void TrieElements(TElementList& liste) {
    // Stable, so the leaves of one file, equal by name, keep their order.
    std::stable_sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) {
        const auto* groupeA = dynamic_cast<const TGroupeControle*>(a.get());
        const auto* groupeB = dynamic_cast<const TGroupeControle*>(b.get());
        if (groupeA != nullptr && groupeB != nullptr)
            return groupeA->Key < groupeB->Key;
        const auto* controleA = dynamic_cast<const TElementControle*>(a.get());
        const auto* controleB = dynamic_cast<const TElementControle*>(b.get());
        if (controleA != nullptr && controleB != nullptr)
            return controleA->Nom < controleB->Nom;
        return groupeA != nullptr && groupeB == nullptr;  // never mixed in one list: groups first
    });
}

std::vector<const TElementControle*> ControlesCoches(const TElementList& liste) {
    std::vector<const TElementControle*> coches;
    for (const auto& element : liste) {
        if (const auto* groupe = dynamic_cast<const TGroupeControle*>(element.get())) {
            // The group's own tick is not consulted: a leaf unticked under a ticked year is left
            // out.
            const auto dessous = ControlesCoches(groupe->Children);
            coches.insert(coches.end(), dessous.begin(), dessous.end());
        } else if (const auto* controle = dynamic_cast<const TElementControle*>(element.get());
                   controle != nullptr && controle->Checked) {
            coches.push_back(controle);
        }
    }
    return coches;
}

}  // namespace karvelon
