#pragma once
// The list/detail form of one reference table, built from its line of the table: the grid of the
// objects in their order, one page of bound editors, the required checks of "Valider" and the
// focus after Créer and Modifier. The members of the family derive from it and add their rules.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/reference/uMembresReference.h"
#include "shell/forms/uFormAncetreListeDetail.h"

class QFormLayout;
class QTabWidget;
class QToolButton;

namespace karvelon {

class TModelSpace;

class TFormReferenceListe : public TFormAncetreListeDetail {
    Q_OBJECT

public:
    // owner: the calling form (none from another reference form); titre: the language code, the
    // caption of the delete question; reference: the space whose instances are listed.
    TFormReferenceListe(QWidget* owner, std::string titre, TModelSpace& reference, const TMembreReference& membre,
                        bool trie = true);
    ~TFormReferenceListe() override;

    const TMembreReference& Membre() const { return membre_; }
    TModelSpace& Reference() const { return reference_; }
    // The editor of a member of the table; nullptr when it has none.
    QWidget* Editeur(std::string_view membre) const;
    // The button beside a member's editor; nullptr when it has none.
    QToolButton* Bouton(std::string_view membre) const;
    QTabWidget& Pages() { return *pages_; }
    // The field layout of the first page, for the members' own rows.
    QFormLayout& Champs() { return *champs_; }

    bool SetModeConsultation(bool consultation) override;
    // The required fields in order: the first empty one is named in a message and focused.
    bool SaisieValide() override;
    void BitBtnCreerClick() override;
    void BitBtnModifierClick() override;
    void BitBtnValiderClick() override;

protected:
    // The field focused after Créer and after Modifier.
    virtual QWidget* PremierChampCreation() const { return Editeur(membre_.PremierChamp); }
    virtual QWidget* PremierChampModification() const { return PremierChampCreation(); }
    // Shows the label, editor and star of a member (and its button unless the table hides it).
    void MontreChamp(std::string_view membre, bool visible);
    void Focalise(QWidget* editeur);

private:
    struct TChampConstruit {
        const TChampReference* Champ = nullptr;
        QWidget* Label = nullptr;
        QWidget* Editeur = nullptr;
        QToolButton* Bouton = nullptr;
        QWidget* Etoile = nullptr;
    };
    const TChampConstruit* Construit(std::string_view membre) const;
    void AjouteChamp(const TChampReference& champ);
    QWidget* CreeEditeur(const TChampReference& champ);
    TModelListHandle& ListeChoix(const TChampReference& champ);
    // Whether the member holds nothing on the current object.
    bool EstVide(const std::string& membre) const;

    const TMembreReference& membre_;
    TModelSpace& reference_;
    QTabWidget* pages_;
    QFormLayout* champs_;
    std::vector<TChampConstruit> construits_;
    std::vector<std::unique_ptr<TModelListHandle>> listesChoix_;
};

}  // namespace karvelon
