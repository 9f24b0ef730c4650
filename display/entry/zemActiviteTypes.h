#pragma once
// Vehicle context of an activity entered by hand: registration, nation, odometers and places.
#include <cstdint>
#include <functional>
#include <string>

namespace karvelon {

class TContexteVehicule {
public:
    bool GetAucuneInfo() const { return aucuneInfo_; }
    std::uint8_t GetPays() const { return pays_; }
    const std::string& GetImmatriculation() const { return immatriculation_; }
    std::int32_t GetKmDebut() const { return kmDebut_; }
    std::int32_t GetKmFin() const { return kmFin_; }
    const std::string& GetLieuDebut() const { return lieuDebut_; }
    const std::string& GetLieuFin() const { return lieuFin_; }

    // Each fires OnChange only when the value differs.
    void SetAucuneInfo(bool value);
    void SetPays(std::uint8_t value);
    void SetImmatriculation(const std::string& value);
    void SetKmDebut(std::int32_t value);
    void SetKmFin(std::int32_t value);
    void SetLieuDebut(const std::string& value);
    void SetLieuFin(const std::string& value);

    std::string GetLibelle() const;
    void AssignVehicule(const TContexteVehicule& other);
    void Assign(const TContexteVehicule& other);
    // '' without information; two lines with one key are one vehicle use.
    std::string GetCleVehicule() const;
    bool EstLieuxRenseignes() const;
    bool EstVehiculeComplet() const;

    std::function<void()> OnChange;
    std::string TextePasDeVehicule;
    std::string TextePasDInformation;

private:
    template <class T>
    void Change(T& field, const T& value);
    void Notifie() const {
        if (OnChange) OnChange();
    }

    bool aucuneInfo_ = true;
    std::uint8_t pays_ = 255;
    std::string immatriculation_;
    std::int32_t kmDebut_ = 0;
    std::int32_t kmFin_ = 0;
    std::string lieuDebut_;
    std::string lieuFin_;
};

// Removes every "&" and "<" from a typed place.
std::string NettoieLieu(const std::string& lieu);

}  // namespace karvelon
