#pragma once
// "Recherche de types d'infractions": the infringement types whose title holds a keyword; "OK"
// gives the chosen type's NATINF, without a type it acts as Cancel.
#include <memory>
#include <string>
#include <vector>

#include "shell/forms/uFormAncetre.h"

namespace Ui {
class TFormRechecheInfractionType;
}  // namespace Ui

namespace karvelon {

class TInfractionType;
class TModelSpace;

class TFormRechecheInfractionType final : public TFormAncetre {
    Q_OBJECT
public:
    TFormRechecheInfractionType(QWidget* owner, const TModelSpace& reference);
    ~TFormRechecheInfractionType() override;

    // Empties the result, shows the keyword and lists the types whose libelle holds it (any case).
    void SetMotCle(const std::string& motCle);
    const std::vector<TInfractionType*>& Types() const { return types_; }
    TInfractionType* TypeCourant() const;
    // The chosen NATINF; empty unless closed by "OK".
    const std::string& Resultat() const { return resultat_; }
    bool Accepte() const { return accepte_; }

    void BitBtnOkClick();
    void BitBtnAnnulerClick();

private:
    void AfficheLibelle();

    std::unique_ptr<Ui::TFormRechecheInfractionType> ui_;
    const TModelSpace& reference_;
    std::vector<TInfractionType*> types_;
    std::string resultat_;
    bool accepte_ = false;
};

}  // namespace karvelon
