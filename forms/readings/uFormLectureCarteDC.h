#pragma once
// "Lecture des données d'une carte de conducteur": a driver or workshop card's reading, assigned
// to a new driver or to one of the control's.
#include <memory>

#include "forms/readings/uFormLectureResultat.h"

namespace Ui {
class TFormLectureCarteDC;
}  // namespace Ui

namespace karvelon {

class TFormLectureCarteDC final : public TFormLectureResultatDe<IFormeLectureCarteDC> {
    Q_OBJECT
public:
    explicit TFormLectureCarteDC(QWidget* owner = nullptr);
    ~TFormLectureCarteDC() override;

    Ui::TFormLectureCarteDC& ui() { return *ui_; }

    void SetConducteurs(TModelListHandle& liste, bool trouve) override { SetListe(liste, trouve); }
    bool AffecterAuConducteur() const override { return AffecteALaListe(); }
    TConducteur* ConducteurChoisi() const override;

protected:
    // Six days before the last: the week ends on it.
    TDateTime SemaineFin(TDateTime dernierJour) const override { return dernierJour - 6; }
    // The caption names the card's kind.
    void Affichage() override;

private:
    std::unique_ptr<Ui::TFormLectureCarteDC> ui_;
};

}  // namespace karvelon
