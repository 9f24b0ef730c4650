#pragma once
// The editing rules of the vehicle form without widgets: what an edit or a consultation makes
// read-only and enabled, the radio clicks' writes, the owner's SIREN entry, the checks of
// "Valider" and the commands the user's rights show.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/driver/core/uEtatsConducteur.h"
#include "shell/core/uDroitsUtilisateur.h"

namespace karvelon {

struct TConfigPays;

// ---- editing states ----

struct TContexteEditionVehicule {
    bool Consultation = true;
    bool AvecVehicule = false;        // a vehicle is selected
    bool CreationAutomatique = false;  // the selected vehicle was made from a vehicle-unit file
    int LieuType = 0;                  // of the selected vehicle's control
    int NombreLectures = 0;            // the selected vehicle's readings
};

struct TEtatsEditionVehicule {
    bool GrilleActive = true;
    bool DonneesLectureSeule = true;  // every data control of the three record pages
    bool ImmatriculationLectureSeule = true;
    bool ChoixActifs = false;  // the annex button, the check groups and every radio button
    bool SupprimerSourceActif = false;
    bool CreerActif = true;
    bool operator==(const TEtatsEditionVehicule&) const = default;
};

TEtatsEditionVehicule EtatsEditionVehicule(const TContexteEditionVehicule& contexte);
// A roadside control (an area or another place) holds one vehicle: "Créer" adds none to it.
bool CreationVehiculeRefusee(int lieuType, std::size_t nombreVehicules);

// ---- radio clicks ----

// The members a click writes, in order, and whether the buttons are reloaded after: a row's code
// into its member; row 0 of a dangerous-goods group into the summary and every row of the group.
struct TEcritureRadio {
    std::vector<std::pair<std::string, std::string>> Ecritures;  // member, code
    bool Recharge = false;
};
TEcritureRadio EcritureRadio(int tag);
// The value a radio group stores: the item index, + 1 where 0 means "not given".
int ValeurGroupeRadio(int itemIndex, bool zeroNonRenseigne);

// ---- countries ----

// The seven country combos: the combo's name, its text member and its code member.
struct TPairePays {
    const char* Combo;
    const char* Texte;
    const char* Code;
};
inline constexpr std::array<TPairePays, 7> kPairesPays = {{
    {"BoldComboBoxPays", "Pays", "Pays_ID"},
    {"BoldComboBoxRemorque1Pays", "Remorque1Pays", "Remorque1Pays_ID"},
    {"BoldComboBoxRemorque2Pays", "Remorque2Pays", "Remorque2Pays_ID"},
    {"BoldComboBoxRemorque3Pays", "Remorque3Pays", "Remorque3Pays_ID"},
    {"BoldComboBoxExpediteurPays", "MDExpediteurPays", "MDExpediteurPays_ID"},
    {"BoldComboBoxChargementPays", "MDChargementPays", "MDChargementPays_ID"},
    {"BoldComboBoxDestinatairePays", "mDDestinatairePays", "MDDestinatairePays_ID"},
}};

struct TPaysChoisi {
    std::string Code;
    std::string Texte;
};
// What a country choice writes: nothing when the code is the stored one; else the code and, in
// edition 0, code + " - " + title, in the others the title.
std::optional<TPaysChoisi> PaysChoisiVehicule(std::string_view codeStocke, std::string_view codeAlpha,
                                              std::string_view intitule, int edition);

// ---- owner's SIREN ----

struct TSaisieSiren {
    std::string Masque;  // empty: none
    int Longueur = 9;
};
inline constexpr const char* kMasqueSirenProprietaire = "999999999;1;_";
TSaisieSiren SaisieSirenProprietaire(const TConfigPays& config, int edition);
// Edition 0 without CP_NumeroSirenNonBride: a SIREN not blank once trimmed and failing the check.
bool SirenProprietaireRefuse(std::string_view siren, int edition, bool nonBride);

// ---- "Valider" ----

struct TSaisieVehicule {
    std::string Immatriculation;
    std::string Pays;
    std::string Categorie;
    std::string Poids;
    std::string Silhouette;
    std::string VIN;
    int TypeActivite = 0;
    int ModeFonctionnement = 0;
    std::string Siren;
};

struct TVerificationVehicule {
    int Numero = 0;
    std::string Message;  // label name
    int Page = 0;
    std::string Champ;  // object name of the field focused
    bool operator==(const TVerificationVehicule&) const = default;
};
// The nine checks in order.
const std::vector<TVerificationVehicule>& VerificationsVehicule();
std::optional<TVerificationVehicule> PremiereErreurVehicule(const TSaisieVehicule& saisie, const TConfigPays& config,
                                                            int edition);

// ---- rights ----

// The commands the rights show (also those of the readings and report pages).
inline constexpr std::array<const char*, 3> kCommandesFiches = {"BitBtnModifier", "BitBtnCreer", "BitBtnSupprimer"};
inline constexpr const char* kCommandeLireVU = "BitBtnLireVU";
inline constexpr std::array<const char*, 4> kCommandesImpression = {"BitBtnKilometrages", "BitBtnActivites",
                                                                     "BitBtnImprimerEvenements", "BitBtnImprimerListe"};

struct TDroitsVehicule {
    std::vector<TEtatControle> Visibles;  // Propriete Visible
    bool BoutonsOngletPermis = true;
    bool InfractionManuellePermise = true;
};
// Everything shown and allowed when CP_ActiveDirectory is off.
TDroitsVehicule DroitsVehicule(bool activeDirectory, const TDroitsUtilisateur& droits);

}  // namespace karvelon
