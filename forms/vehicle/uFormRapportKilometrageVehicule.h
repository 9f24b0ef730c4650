#pragma once
// "Rapport kilométrage véhicule": the mileage report ("&Edition") and the anomaly report ("Edition
// Anomalies") of a vehicle, from its card sessions ("Véhicule courant") or from the uses the drivers
// entered by hand for the vehicle chosen in the list ("Saisie manuelle du véhicule").
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/vehicle/core/uRapportKilometrageVehicule.h"
#include "shell/forms/uFormAncetre.h"

namespace Ui {
class TFormRapportKilometrageVehicule;
}

namespace karvelon {

class TControle;
class TVehicule;

class TFormRapportKilometrageVehicule : public TFormAncetre {
    Q_OBJECT

public:
    enum TSource { VehiculeCourant = 0, SaisieManuelle = 1 };

    explicit TFormRapportKilometrageVehicule(QWidget* owner = nullptr);
    ~TFormRapportKilometrageVehicule() override;

    // The vehicle and the period of the control (its first day to the day after its last).
    void Initialise(TVehicule& vehicule, TControle& controle);

    TSource Source() const;
    // Choosing the manual source adds the drivers' vehicles entered by hand to the list.
    void SetSource(TSource source);
    std::vector<std::string> VehiculesManuels() const;

    void BitBtnEditionClick() { Imprime(false); }
    void BitBtnEditionAnomaliesClick() { Imprime(true); }

private:
    void SourceChange();
    // Each driver's uses entered by hand over the period (his readings loaded first).
    std::vector<TConducteurManuel> ConducteursManuels() const;
    // The rows of the chosen source; the file-name base and the VIN text with them.
    std::optional<TRapportKilometrage> Rapport(bool anomalies, std::string& base, std::string& vin) const;
    void Imprime(bool anomalies);

    std::unique_ptr<Ui::TFormRapportKilometrageVehicule> ui_;
    TVehicule* vehicule_ = nullptr;
    TControle* controle_ = nullptr;
    TDateTime debut_ = 0;
    TDateTime fin_ = 0;
};

}  // namespace karvelon
