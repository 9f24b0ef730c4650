/*
 * Decides how the company form is laid out for a given edition and country configuration, which
 * keys its fields accept and whether its contents pass validation. Validation rests on one ordered
 * table of rules, from which both the published list of checks and the first failure are taken,
 * while the warnings for single fields share the same number tests. The SIREN, NIC and licence
 * checks are tied to edition 0. The remaining functions turn country and register data into texts,
 * codes and visibility choices. Nothing is kept between calls except constant tables built on
 * first use.
 */
#include "forms/company/core/uReglesEntreprise.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "model/control/BusinessClassesControle.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uRegistreEntreprises.h"
#include "shell/core/uTextesUtils.h"

namespace karvelon {

namespace {

// An empty text counts as blank, because all_of is true on an empty range. The lambda takes
// unsigned char since isspace is undefined for negative values, which accented bytes would give
// with a signed char.
bool Blanc(std::string_view texte) {
    return std::all_of(texte.begin(), texte.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool EgalSansCasse(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal takes no end for the second
    // range and would read past it if b were shorter. Case is folded byte by byte, not by Unicode
    // character.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

}  // namespace

// Starts from the structure's defaults and overwrites what the configuration or the edition
// changes, so a field not assigned on some path keeps its default.
TCreationEntreprise CreationEntreprise(const TConfigPays& config, int edition) {
    TCreationEntreprise c;
    c.EtoileSiren = config.CP_SirenObligatoire;
    c.EtoileNomComplet = config.CP_EntrepriseNomCompletObligatoire;
    c.EtoileNomCondense = config.CP_EntrepriseNomCondenseObligatoire;
    c.EtoilesResponsable = config.CP_EntrepriseContactResponsableObligatoire;
    c.EtoileFonctionResponsable = config.CP_EntrepriseContactResponsableFonctionObligatoire;
    c.EtoilesAttestataire = config.CP_EntrepriseContactAttestataireObligatoire;
    c.EtoileTelephone = config.CP_EntrepriseContactResponsableTelephoneObligatoire;
    c.Transport = !config.CP_ActivityTypeForEachVehicle;
    c.PageCartesLues = config.CP_ArchivageCarteEntreprise;
    c.PageInfractions = config.CP_EntrepriseTabInfractionVisible && config.CP_ConducteurEntreprise;
    c.Civilite = !config.CP_HideCiviliteOnFormSession;
    // Length and mask exclude each other: editions 1 and 2, or the 15-digit setting, take a plain
    // length of 15 and no mask. Otherwise the mask applies unless the number is left unrestricted,
    // in which case neither is set.
    if (edition == 1 || edition == 2 || config.CP_Siren15Chiffres)
        c.LongueurSiren = 15;
    else if (!config.CP_NumeroSirenNonBride)
        c.MasqueSiren = kMasqueSiren;
    c.Nic = edition == 0;
    c.LongueurNic = config.CP_NumeroSirenNonBride ? 255 : 9;
    if (config.CP_FiltrerNumeroLicenceInterieure)
        c.MasqueLicenceInt = kMasqueLicenceInt;
    // Edition 1 shows the region group and drops the licence copies, so positions and heights move
    // with them; these values belong together and should be changed as a set.
    if (edition == 1) {
        c.DecalageTransport = 32;
        c.CopiesLicence = false;
        c.GroupeRegion = true;
        c.HauteurLicence = 93;
        c.HautLicenceCom = 104;
    }
    c.Greco = config.CP_UseGrecoChronoservices;
    c.CodeNatinf = config.CP_PaysSet;
    return c;
}

// Looks a field up by its exact object name; a field missing from the table falls into General,
// which never refuses a key. A new field that needs filtering must therefore be added here as well
// as handled in FiltreTouche.
TGroupeTouches GroupeTouches(std::string_view champ) {
    static const std::vector<std::pair<std::string_view, TGroupeTouches>> groupes = {
        {"BoldEditAdresse1", TGroupeTouches::Adresse1},
        {"BoldEditNomCondense", TGroupeTouches::NomCondense},
        {"MaskEditNumeroSiren", TGroupeTouches::Siren},
        {"BoldEditDirigeantPrenom", TGroupeTouches::NomContact},
        {"BoldEditDirigeantNom", TGroupeTouches::NomContact},
        {"BoldEditContactPrenom", TGroupeTouches::NomContact},
        {"BoldEditContactNom", TGroupeTouches::NomContact},
        {"BoldEditDirigeantTelephone", TGroupeTouches::TelephoneResponsable},
        {"BoldEditContactTelephone", TGroupeTouches::TelephoneAttestataire}};
    for (const auto& [nom, groupe] : groupes)
        if (nom == champ)
            return groupe;
    return TGroupeTouches::General;
}

TFiltreTouche FiltreTouche(TGroupeTouches groupe, char32_t touche, const TConfigPays& config, int edition) {
    // Character 8 is the backspace. It leaves before the filters, since the digits-only groups
    // would otherwise refuse it and the user could not correct an entry.
    if (touche == 8)
        return {};
    const bool chiffre = touche >= U'0' && touche <= U'9';
    bool refusee = false;
    bool majuscule = true;
    switch (groupe) {
        case TGroupeTouches::General:
            majuscule = !config.CP_PaysSet;
            break;
        case TGroupeTouches::Adresse1:
            break;
        case TGroupeTouches::NomCondense:
            // The bound of 128 must come before the cast: a wider character cut down to one byte
            // could pass for a forbidden one, as U+012F would become 0x2F, the slash.
            refusee = touche == U'/' || (touche < 128 && kCaracteresInterdits.find(static_cast<char>(touche)) !=
                                                             std::string_view::npos);
            majuscule = !config.CP_PaysSet;
            break;
        case TGroupeTouches::Siren:
            refusee = config.CP_Siren15Chiffres && !chiffre;
            break;
        case TGroupeTouches::NomContact:
            refusee = config.CP_EntrepriseContactResponsablePasDeChiffres && chiffre;
            break;
        case TGroupeTouches::TelephoneResponsable:
            refusee = config.CP_EntrepriseContactResponsableTelephoneSeulementChiffres && !chiffre;
            break;
        case TGroupeTouches::TelephoneAttestataire:
            refusee = config.CP_EntrepriseContactAttestataireTelephoneObligatoire && !chiffre;
            break;
    }
    // A refused key never asks for capitals. For an accepted one, edition 2 turns capitals off
    // whatever the group decided.
    if (refusee)
        return {true, false};
    return {false, majuscule && edition != 2};
}

// Copies the name without its forbidden characters and records whether any was dropped, so the
// caller can tell a shortened name from an unchanged one. The order of the remaining characters is
// kept.
TNomCondense NomCondenseDepuisRaisonSociale(std::string_view raisonSociale) {
    TNomCondense nom;
    for (const char c : raisonSociale) {
        if (kCaracteresInterdits.find(c) != std::string_view::npos)
            nom.CaracteresRetires = true;
        else
            nom.Texte += c;
    }
    return nom;
}

bool SirenValide(std::string_view siren, int edition) { return edition != 0 || SirenSiretValide(siren); }

// The two parts are joined before the test, so the NIC is judged together with its SIREN: 9 digits
// and 5 digits form one 14-digit SIRET, and a correct NIC fails beside a wrong SIREN.
bool NicValide(std::string_view siren, std::string_view nic) {
    return SirenSiretValide(std::string(siren) + std::string(nic));
}

// Warns at most once as long as the caller passes back that it has already warned; a blank number
// is not reported here, since its absence is the concern of the mandatory-field rule.
bool SignaleSiren(std::string_view siren, int edition, bool dejaSignale) {
    return edition == 0 && !dejaSignale && !Blanc(siren) && !SirenSiretValide(siren);
}

bool SignaleNic(std::string_view siren, std::string_view nic, int edition, bool dejaSignale) {
    return edition == 0 && !dejaSignale && !Blanc(siren) && !NicValide(siren, nic);
}

bool LicenceVerifiee(int edition, std::string_view pays, std::string_view texteFrance) {
    return edition == 0 && pays == texteFrance;
}

const std::vector<int>& RegionsLicence() {
    static const std::vector<int> regions = {1,  2,  3,  4,  11, 21, 22, 23, 24, 25, 26, 31, 41,
                                             42, 43, 52, 53, 54, 72, 73, 74, 82, 83, 91, 93, 94};
    return regions;
}

// Separators and mask blanks are removed first, then the digits are cut by position: 4 for the
// year, 2 for the region, 7 for the series. "2021-11-0001234" gives 2021, 11 and 1234. A number
// left empty after the removal passes with the default result, so an untouched mask is no error.
TVerificationLicence VerifieLicence(std::string_view numero, int anneeCourante) {
    std::string chiffres;
    for (const char c : numero)
        if (c != '-' && c != ' ' && c != '_')
            chiffres += c;
    if (chiffres.empty())
        return {};
    const auto nombre = [&](std::size_t debut, std::size_t longueur) -> std::optional<int> {
        // A part cut short by the number's end is read as far as it goes; an empty one is no number.
        if (chiffres.size() <= debut)
            return std::nullopt;
        const std::string_view partie = std::string_view(chiffres).substr(debut, longueur);
        if (!std::all_of(partie.begin(), partie.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            return std::nullopt;
        // The digit test above and the part's length of at most 7 keep stoi from throwing, either
        // on a stray letter or on overflow.
        return std::stoi(std::string(partie));
    };
    const std::optional<int> annee = nombre(0, 4);
    const std::optional<int> region = nombre(4, 2);
    const std::optional<int> serie = nombre(6, 7);
    if (!annee || !region || !serie)
        return {1, "LabelSErreurDansLeForma"};
    // The sixth year back is still accepted: with 2025 as the current year, 2019 passes and 2018
    // is refused. The year is tested before the region, so a number wrong in both reports the
    // year.
    if (*annee < anneeCourante - 6)
        return {2, "LabelSErreurDansLAnnee"};
    const std::vector<int>& regions = RegionsLicence();
    if (std::find(regions.begin(), regions.end(), *region) == regions.end())
        return {1, "LabelSErreurDansLeNumer"};
    return {};
}

namespace {

// Ties what the user is shown on failure to the test that detects it. Echoue returns true when the
// rule is broken, not when it holds.
struct TRegleValider {
    TVerificationEntreprise Verification;
    std::function<bool(const TEntreprise&, const TConfigPays&, int edition)> Echoue;
};

// The order is the order of reporting, since PremiereErreur stops at the first broken rule:
// identity page first, then contacts. Rules for mandatory fields look at the configuration,
// whereas 7 and 8 look at the edition and let a blank number through, so an optional SIREN or NIC
// can stay empty.
const std::vector<TRegleValider>& ReglesValider() {
    using E = const TEntreprise&;
    using C = const TConfigPays&;
    static const std::vector<TRegleValider> regles = {
        {{1, "LabelSNumeroSirenObligatoire", peIdentite, "MaskEditNumeroSiren"},
         [](E e, C c, int) { return c.CP_SirenObligatoire && e.GetNumeroSIREN().empty(); }},
        {{2, "LabelSRaisonSocialeOblig", peIdentite, "BoldEditRaisonSociale"},
         [](E e, C c, int) { return c.CP_EntrepriseNomCompletObligatoire && e.GetRaisonSociale().empty(); }},
        {{3, "LabelSNomCondenseObligatoire", peIdentite, "BoldEditNomCondense"},
         [](E e, C c, int) { return c.CP_EntrepriseNomCondenseObligatoire && e.GetNomCondense().empty(); }},
        {{4, "LabelSPaysObligatoire", peIdentite, "BoldComboBoxPays"}, [](E e, C, int) { return e.GetPays().empty(); }},
        {{5, "LabelSTypeDActiviteObli", peIdentite, "RadioGroupTypeActivite"},
         [](E e, C c, int) { return !c.CP_ActivityTypeForEachVehicle && e.GetTypeActivite() == -1; }},
        {{6, "LabelSModeDeFonctionneme", peIdentite, "RadioGroupModeFonctionnement"},
         [](E e, C c, int) { return !c.CP_ActivityTypeForEachVehicle && e.GetModeFonctionnement() == -1; }},
        {{7, "LabelSSIRENIncorrect", peIdentite, "MaskEditNumeroSiren"},
         [](E e, C, int ed) { return ed == 0 && !Blanc(e.GetNumeroSIREN()) && !SirenSiretValide(e.GetNumeroSIREN()); }},
        {{8, "LabelSNICIncorrect", peIdentite, "MaskEditNumeroNic"},
         [](E e, C, int ed) {
             return ed == 0 && !Blanc(e.GetnumeroNic()) && !NicValide(e.GetNumeroSIREN(), e.GetnumeroNic());
         }},
        {{9, "LabelSPrenomResponsableObligatoire", peContacts, "BoldEditDirigeantPrenom"},
         [](E e, C c, int) { return c.CP_EntrepriseContactResponsableObligatoire && e.GetDirigeantPrenom().empty(); }},
        {{10, "LabelSNomResponsableObligatoire", peContacts, "BoldEditDirigeantNom"},
         [](E e, C c, int) { return c.CP_EntrepriseContactResponsableObligatoire && e.GetDirigeantNom().empty(); }},
        {{11, "LabelSTelephoneResponsableObligatoire", peContacts, "BoldEditDirigeantTelephone"},
         [](E e, C c, int) {
             return c.CP_EntrepriseContactResponsableTelephoneObligatoire && e.GetDirigeantTelephone().empty();
         }},
        {{12, "LabelSFonctionResponsableObligatoire", peContacts, "BoldEditDirigeantFonction"},
         [](E e, C c, int) {
             return c.CP_EntrepriseContactResponsableFonctionObligatoire && e.GetDirigeantFonction().empty();
         }},
        {{13, "LabelSPrenomAttestataireObligatoire", peContacts, "BoldEditContactPrenom"},
         [](E e, C c, int) { return c.CP_EntrepriseContactAttestataireObligatoire && e.GetContactPrenom().empty(); }},
        {{14, "LabelSNomAttestataireObligatoire", peContacts, "BoldEditContactNom"},
         [](E e, C c, int) { return c.CP_EntrepriseContactAttestataireObligatoire && e.GetContactNom().empty(); }},
    };
    return regles;
}

}  // namespace

const std::vector<TVerificationEntreprise>& VerificationsEntreprise() {
    // Derived once from the rule table instead of being written out a second time, so the list
    // cannot drift from the checks that PremiereErreur runs.
    static const std::vector<TVerificationEntreprise> verifications = [] {
        std::vector<TVerificationEntreprise> v;
        for (const TRegleValider& regle : ReglesValider())
            v.push_back(regle.Verification);
        return v;
    }();
    return verifications;
}

std::optional<TVerificationEntreprise> PremiereErreur(const TEntreprise& entreprise, const TConfigPays& config,
                                                      int edition) {
    for (const TRegleValider& regle : ReglesValider())
        if (regle.Echoue(entreprise, config, edition))
            return regle.Verification;
    return std::nullopt;
}

// Edition 0 puts the code before the title, as in "F - France"; the other editions show the title
// alone.
std::string TextePays(std::string_view codeAlpha, std::string_view intitule, int edition) {
    if (edition != 0)
        return std::string(intitule);
    return std::string(codeAlpha) + " - " + std::string(intitule);
}

bool TvaVisible(std::string_view paysId) { return paysId != "F"; }

// Finds the code of the first country whose title matches the typed text regardless of case.
// Without a match the identifier passed in is returned, so an unknown text does not erase the
// current one.
std::string IdentifiantPaysSynchronise(std::string_view pays, std::string_view paysId,
                                       const std::vector<const TPays*>& liste) {
    for (const TPays* p : liste)
        if (EgalSansCasse(p->GetIntitule(), pays))
            return p->GetCodeAlpha();
    return std::string(paysId);
}

std::string CodePaysSelectionne(std::string_view paysId) { return paysId.empty() ? "NAV" : std::string(paysId); }

// Recognises a company that was not found by its placeholder name: for SIREN 123456789 the name
// would read "Raison sociale 123456789". The comparison is exact, so any other spelling counts as
// found.
bool GrecoNonTrouve(const TDonneesEntrepriseGreco& donnees) {
    return donnees.raisonSociale == "Raison sociale " + donnees.siren;
}

// One filled field among name, pays, first address line, postal code and town is enough; the SIREN
// is not looked at, so a company holding only its number counts as not filled in.
bool EntrepriseRenseignee(const TEntreprise& e) {
    return !e.GetRaisonSociale().empty() || !e.GetPays().empty() || !e.GetAdresseLigne1().empty() ||
           !e.GetAdresseCPostal().empty() || !e.GetAdresseVille().empty();
}

// Only activity 1 counts as voyageurs; 0 and the unset -1 both take the other code, giving 6 for
// an interior licence and 5 otherwise.
int TypeLicenceGreco(bool interieure, int typeActivite) {
    const bool voyageurs = typeActivite == 1;
    if (interieure)
        return voyageurs ? 8 : 6;
    return voyageurs ? 7 : 5;
}

std::string TexteGreco(double date, std::string_view texte) {
    // 30 December 1899 is day 0.
    if (date <= 0 || texte.empty())
        return kJamaisGreco;
    return std::string(texte);
}

// Three outcomes: nullopt means that rights do not apply and the caller gets no decision, while
// true or false reflects the right. The caller must test for a value before reading it, as nullopt
// is not the same as hidden.
std::optional<bool> BoutonsFichesVisibles(bool activeDirectory, bool droitFiches) {
    if (!activeDirectory)
        return std::nullopt;
    return droitFiches;
}

}  // namespace karvelon
