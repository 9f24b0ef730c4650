#pragma once
// The vehicle mileage reports without the model: the uses of the vehicle (its card sessions or
// the uses entered by hand by the drivers) with their odometer values, the jumps between them and
// the driving without card in each gap, and the report rows of the model made from them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/vehicle/core/uRapportActiviteVehicule.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TEventList;
class TModelSpace;

// A card insertion record of the vehicle unit.
struct TSessionCarte {
    TDateTime DebutGMT = 0;
    TDateTime FinGMT = 0;
    TDateTime DebutLocal = 0;
    TDateTime FinLocal = 0;
    std::int32_t KmsInsertion = 0;
    std::int32_t KmsRetrait = 0;
    std::string Nom;
    std::string Prenoms;
};

// The card insertion records of a slot's list that overlap [debut, fin) (local), by start.
std::vector<TSessionCarte> SessionsCarte(const TEventList& evenements, TDateTime debut, TDateTime fin);

// A use of a vehicle entered by hand: the vehicle's label and its oldest and newest odometer values.
struct TUsageManuel {
    std::string Vehicule;
    TDateTime DebutGMT = 0;
    std::int32_t KmsDebut = 0;
    TDateTime FinGMT = 0;
    std::int32_t KmsFin = 0;
    bool AvecKms = false;  // the context holds odometer values
};

// The uses entered by hand that a driver's slot-0 activities overlapping [debut, fin) (local) give,
// in list order: one per odometer context with a vehicle, an activity sharing the previous one's
// context passed over.
std::vector<TUsageManuel> UsagesManuels(const TEventList& evenements, TDateTime debut, TDateTime fin);

// The drivers' vehicles entered by hand added to the list, each line once.
void AjouteVehiculesManuels(std::vector<std::string>& liste, const std::vector<TUsageManuel>& usages);

struct TUsageKilometrage {
    TDateTime DebutGMT = 0;
    TDateTime FinGMT = 0;
    std::int32_t KmsDebut = 0;
    std::int32_t KmsFin = 0;
    std::string Intitule;
    std::int32_t IDLigne = 0;  // its group: the jump row of the same number
};

struct TEcartKilometrage {
    std::int32_t Ecart = 0;
    TDateTime ConduiteSC = 0;
    std::int32_t NbConduiteSC = 0;
    std::int32_t IDLigne = 0;
    bool Total = false;
    TDateTime DebutGMT = 0;  // the anomaly report's gap
    TDateTime FinGMT = 0;
};

struct TRapportKilometrage {
    std::vector<TUsageKilometrage> Usages;
    std::vector<TEcartKilometrage> Ecarts;
    std::int32_t SommeEcarts = 0;
    TDateTime TotalConduiteSC = 0;
    std::int32_t TotalNbConduiteSC = 0;
};

// The source "Véhicule courant": the sessions in order of start, a jump wherever the insertion
// odometer differs from the previous withdrawal, its uncertain driving overlapping the gap. The
// mileage report's uses and total row; the anomaly report's jumps with their gaps only.
TRapportKilometrage KilometrageSessions(std::vector<TSessionCarte> sessions, const std::vector<TActiviteVehicule>& activites,
                                        bool anomalies);

// A driver and his uses entered by hand.
struct TConducteurManuel {
    std::string Nom;
    std::string Prenom;
    std::vector<TUsageManuel> Usages;
};

// The source "Saisie manuelle du véhicule": the uses of the chosen vehicle by start, a jump wherever
// one starts at another value than the previous one ended; the jump sum of absolute values. None
// without a chosen vehicle or without drivers.
std::optional<TRapportKilometrage> KilometrageManuel(const std::vector<TConducteurManuel>& conducteurs,
                                                     const std::string& vehicule, bool anomalies);

// Replaces every mileage row of the space by the report's, each use linked to the jump row of its group.
void CreeLignesKilometrage(TModelSpace& espace, const TRapportKilometrage& rapport, const std::string& total);
void SupprimeLignesKilometrage(TModelSpace& espace);

}  // namespace karvelon
