#pragma once
// "Saisie d'une infraction ...": one infringement of the control edited by hand. The type is
// picked in three cascading lists (regulation group, sub-group, type) or by its NATINF, with a
// keyword search over the type titles; the form copies the type's texts, gravity, EU code and
// norm, builds the statement, checks the period, computes the duration and the Belgian fine. An
// existing infringement gets back on Cancel the values it had when the form opened.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/core/zemListHandle.h"
#include "model/framework/zemModelHandles.h"
#include "shell/forms/uFormAncetre.h"
#include "tacho/model/zemDates.h"

namespace Ui {
class TFormSaisieInfraction;
}  // namespace Ui

namespace karvelon {

class TConducteur;
class TInfraction;
class TInfractionGroupe;
class TInfractionSousGroupe;
class TInfractionType;
class TModelSpace;

class TFormSaisieInfraction final : public TFormAncetre {
    Q_OBJECT
public:
    explicit TFormSaisieInfraction(QWidget* owner = nullptr);
    ~TFormSaisieInfraction() override;

    Ui::TFormSaisieInfraction& ui() { return *ui_; }
    // The infringement edited; set before Initialise.
    TModelReferenceHandle& BoldReferenceHandle1() { return infraction_; }
    // existante: an existing infringement (the type's values are not copied into it); groupe: -1,
    // or the group code to select when the infringement's NATINF names no type; conducteurs: the
    // drivers of the choice panel, shown with avecChoixConducteur.
    void Initialise(bool existante, TModelListHandle* conducteurs, int groupe, bool avecChoixConducteur);
    // Closed by "OK".
    bool Accepte() const { return accepte_; }
    // The driver chosen in the choice panel; nullptr.
    TConducteur* ConducteurChoisi() const;

    TInfractionGroupe* GroupeCourant() const;
    TInfractionSousGroupe* SousGroupeCourant() const;
    TInfractionType* TypeCourant() const;
    // The three lists select the type's group, sub-group and type.
    void SelectionneType(const TInfractionType& type);

    void MajDepuisType();
    void MajConstat();
    void CalculeMontant();
    // Enables "OK" when the end is not before the start (and with recalcule writes the duration);
    // otherwise the message and "OK" disabled.
    void ControlePeriode(bool recalcule);
    // The search edit's text as a NATINF (any case), else the keyword search with it.
    void RechercheParNatinf();
    void BitBtnOkClick();
    void BitBtnAnnulerClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Leaving a field runs its steps; Enter runs "Rechercher" from the search edit, else "OK".
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    struct TValeursInitiales;

    TInfraction* Infraction() const;
    void LieChamps();
    void RemplitGroupes();
    void GroupeChange();
    void SousGroupeChange();
    void TypeChange();
    void Quitte(QObject* champ);
    void ChoixEntrepriseChange();
    void Termine();

    std::unique_ptr<Ui::TFormSaisieInfraction> ui_;
    const TModelSpace& reference_;
    TModelReferenceHandle infraction_;
    std::vector<TInfractionGroupe*> groupes_;
    std::vector<TInfractionSousGroupe*> sousGroupes_;
    std::vector<TInfractionType*> types_;
    TModelListHandle* conducteurs_ = nullptr;
    bool existante_ = false;
    std::string constatInitial_;
    std::unique_ptr<TValeursInitiales> initiales_;
    bool accepte_ = false;
    bool termine_ = false;
};

}  // namespace karvelon
