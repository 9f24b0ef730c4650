#pragma once
// The rules of the company form that need no widget: what the settings and the edition show at
// creation, the key filters, the condensed name, the identifier and licence checks, the checks of
// "Valider", the country rules, the register's conventions and the rights.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvelon {

struct TConfigPays;
struct TDonneesEntrepriseGreco;
class TEntreprise;
class TPays;

// The pages of the form's page control, in tab order.
enum TPageEntreprise : int { peIdentite = 0, peLicence = 1, peContacts = 2, peCartesLues = 3, peInfractions = 4 };

// ---- creation by settings and edition ----

struct TCreationEntreprise {
    // Required-field stars.
    bool EtoileSiren = false;
    bool EtoileNomComplet = false;
    bool EtoileNomCondense = false;
    bool EtoilesResponsable = false;  // first name and name
    bool EtoileFonctionResponsable = false;
    bool EtoilesAttestataire = false;
    bool EtoileTelephone = false;
    bool Transport = true;  // the activity type and operating mode groups, their label and stars
    bool PageCartesLues = false;
    bool PageInfractions = false;
    bool Civilite = true;  // the title choices (hidden: names move left)
    std::string MasqueSiren;  // empty: no mask
    int LongueurSiren = 0;    // 0: the mask's
    bool Nic = true;
    int LongueurNic = 9;
    std::string MasqueLicenceInt;  // empty: no mask
    int LongueurLicenceInt = 15;
    // Edition 1: the transport panel lower, no copy fields, the region group shown.
    int DecalageTransport = 0;
    bool CopiesLicence = true;
    bool GroupeRegion = false;
    int HauteurLicence = 143;
    int HautLicenceCom = 154;
    bool Greco = false;  // the register buttons and labels
    bool CodeNatinf = false;  // the infringement grid's code column shows "natinf"
    bool operator==(const TCreationEntreprise&) const = default;
};
inline constexpr const char* kMasqueSiren = "999999999;1;_";
inline constexpr const char* kMasqueLicenceInt = "9999\\-99\\-9999999;0;_";

TCreationEntreprise CreationEntreprise(const TConfigPays& config, int edition);

// ---- keys ----

enum class TGroupeTouches {
    General,                // upper except with CP_PaysSet
    Adresse1,               // upper
    NomCondense,            // forbidden characters refused; upper except with CP_PaysSet
    Siren,                  // digits only with CP_Siren15Chiffres; upper
    NomContact,             // digits refused with CP_EntrepriseContactResponsablePasDeChiffres; upper
    TelephoneResponsable,   // digits only with ..TelephoneSeulementChiffres; upper
    TelephoneAttestataire,  // digits only with CP_EntrepriseContactAttestataireTelephoneObligatoire; upper
};
struct TFiltreTouche {
    bool Refusee = false;
    bool Majuscule = false;  // the character is turned to upper case
    bool operator==(const TFiltreTouche&) const = default;
};
// What becomes of a typed character; a backspace (8) always passes unchanged. Edition 2 never
// changes case.
TFiltreTouche FiltreTouche(TGroupeTouches groupe, char32_t touche, const TConfigPays& config, int edition);
// The group of a field, by object name; General for a field not listed.
TGroupeTouches GroupeTouches(std::string_view champ);

// ---- condensed name ----

inline constexpr std::string_view kCaracteresInterdits = "<>\\:\"?*|^";
struct TNomCondense {
    std::string Texte;
    bool CaracteresRetires = false;
};
TNomCondense NomCondenseDepuisRaisonSociale(std::string_view raisonSociale);

// ---- identifiers ----

// In editions 1 and 2 the SIREN always counts as valid.
bool SirenValide(std::string_view siren, int edition);
// The SIREN followed by the NIC, as a SIRET.
bool NicValide(std::string_view siren, std::string_view nic);
// Whether leaving the field reports: edition 0, invalid, not blank and not yet reported.
bool SignaleSiren(std::string_view siren, int edition, bool dejaSignale);
bool SignaleNic(std::string_view siren, std::string_view nic, int edition, bool dejaSignale);

// ---- licences ----

struct TVerificationLicence {
    int Resultat = 0;     // 0 accepted, 1 wrong (the focus returns), 2 expired
    std::string Message;  // the label of the message; empty with 0
};
// Whether a licence number is checked: edition 0 and the country exactly the French text.
bool LicenceVerifiee(int edition, std::string_view pays, std::string_view texteFrance);
// The number's digits (separators dropped): year, region, serial number.
TVerificationLicence VerifieLicence(std::string_view numero, int anneeCourante);
const std::vector<int>& RegionsLicence();

// ---- "Valider" ----

struct TVerificationEntreprise {
    int Numero = 0;
    std::string Message;  // label name
    int Page = peIdentite;
    std::string Champ;  // object name of the field focused
};
// The fourteen checks in order.
const std::vector<TVerificationEntreprise>& VerificationsEntreprise();
// The first check the company fails; none when all pass.
std::optional<TVerificationEntreprise> PremiereErreur(const TEntreprise& entreprise, const TConfigPays& config,
                                                      int edition);

// ---- country ----

// The text written into Pays: "F - France" in edition 0, the title elsewhere.
std::string TextePays(std::string_view codeAlpha, std::string_view intitule, int edition);
bool TvaVisible(std::string_view paysId);
// The Pays_ID after synchronisation: the code of the first country whose title equals the text
// without regard to case, else the identifier as it is.
std::string IdentifiantPaysSynchronise(std::string_view pays, std::string_view paysId,
                                       const std::vector<const TPays*>& liste);
// The code the list selects: the identifier, "NAV" when empty.
std::string CodePaysSelectionne(std::string_view paysId);

// ---- register ----

// The register's reply for an unknown company carries "Raison sociale " + the SIREN.
bool GrecoNonTrouve(const TDonneesEntrepriseGreco& donnees);
// Whether the overwrite question is asked: any of name, country, address line, postal code or town.
bool EntrepriseRenseignee(const TEntreprise& entreprise);
// The licence type sent: interior 6 / 8, community 5 / 7 (goods / passengers).
int TypeLicenceGreco(bool interieure, int typeActivite);
// The text of a register label: the fallback while the date is not after 30 December 1899 or the
// text is empty.
inline constexpr const char* kJamaisGreco = "Données jamais récupérées depuis Greco";
std::string TexteGreco(double date, std::string_view texte);

// ---- rights ----

// "Modifier", "Créer" and "Supprimer" (and the infringement buttons): visible with right 2, only
// with CP_ActiveDirectory; none when the setting is off.
std::optional<bool> BoutonsFichesVisibles(bool activeDirectory, bool droitFiches);

}  // namespace karvelon
