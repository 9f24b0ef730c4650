#pragma once
// "Lecture des données d'un VU": a vehicle unit's reading, assigned to a new vehicle or to one of
// the control's, its activities shown slot by slot.
#include <memory>

#include "forms/readings/uFormLectureResultat.h"

namespace Ui {
class TFormLectureVU;
}  // namespace Ui

namespace karvelon {

class TFormLectureVU final : public TFormLectureResultatDe<IFormeLectureVU> {
    Q_OBJECT
public:
    explicit TFormLectureVU(QWidget* owner = nullptr);
    ~TFormLectureVU() override;

    Ui::TFormLectureVU& ui() { return *ui_; }

    void SetVehicules(TModelListHandle& liste, bool trouve) override { SetListe(liste, trouve); }
    bool AffecterAuVehicule() const override { return AffecteALaListe(); }
    TVehicule* VehiculeChoisi() const override;

protected:
    TDateTime SemaineFin(TDateTime dernierJour) const override { return dernierJour; }
    // On activation the list choice is enabled only with a list of vehicles.
    void changeEvent(QEvent* event) override;

private:
    void SlotChange();

    std::unique_ptr<Ui::TFormLectureVU> ui_;
};

}  // namespace karvelon
