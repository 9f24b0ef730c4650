#pragma once
// Test-only writer of what a transport company hands over: driver cards, vehicle-unit transfers
// (plain or packed) and the metadata INIs beside them, from a few lines of description.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "tacho/model/zemDates.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::testing {

struct TitulaireCarte {
    std::string Nom = "DUPONT";
    std::string Prenoms = "JEAN";
    std::string Carte = "1000000123456700";
    std::uint8_t Nation = 0x11;
    std::array<int, 3> Naissance = {1970, 5, 17};  // year, month, day
};

// One day of activity: the changes of slot 0 as (activity, minute) pairs, activity 0 rest,
// 1 availability, 2 work, 3 driving.
struct JourActivite {
    TDateTime Date = 0;  // midnight UTC
    std::vector<std::pair<int, int>> Changements;
    bool SansCarte = false;  // vehicle units: the card slot is empty all day
};

// A vehicle used by a driver, from its first to its last use.
struct VehiculeUtilise {
    std::string Immatriculation = "AB-123-CD";
    std::uint8_t Nation = 0x11;
    TDateTime Debut = 0;
    TDateTime Fin = 0;
};

// A card inserted into a vehicle unit.
struct InsertionCarte {
    TitulaireCarte Titulaire;
    int Slot = 0;
    TDateTime Insertion = 0;
    TDateTime Retrait = 0;
};

ByteVector CarteConducteur(const TitulaireCarte& titulaire, const std::vector<JourActivite>& jours,
                           const std::vector<VehiculeUtilise>& vehicules);
// A transfer downloaded at the given time; each insertion is written on the day it starts.
ByteVector TransfertVehicule(const std::string& immatriculation, TDateTime telechargement,
                             const std::vector<JourActivite>& jours, const std::vector<InsertionCarte>& insertions);

// Days of typical work from the first for count days: rest, driving 06:00-12:00, work 12:00-13:00,
// driving 13:00-17:00, rest.
std::vector<JourActivite> JoursTypiques(TDateTime premier, int count);

std::string DriverMetadata(const TitulaireCarte& titulaire, int id);
std::string VehicleMetadata(const std::string& immatriculation, const std::string& pays, int id);
// A disc's INI: its date and one context per (registration, "hh:mm") pair.
std::string DiskMetadata(const std::string& date, const std::vector<std::pair<std::string, std::string>>& contextes);

}  // namespace karvelon::testing
