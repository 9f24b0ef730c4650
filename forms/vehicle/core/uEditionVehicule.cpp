/*
 * Decides what a vehicle form allows and writes, returning plain values for the caller to apply.
 * The current context gives the enabled and read-only states, a radio tag gives the members to
 * write, and the entered data goes through an ordered table of checks. That table feeds both the
 * published list and the search for the first error, so the two cannot drift apart. The only
 * lasting state is two constant tables, each built on first use.
 */
#include "forms/vehicle/core/uEditionVehicule.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "forms/vehicle/core/uReglesVehicule.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uTextesUtils.h"

namespace karvelon {

namespace {

// True for an empty text as well, since all_of holds on an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which accented letters can give as
// plain char.
bool Blanc(std::string_view texte) {
    return std::all_of(texte.begin(), texte.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Returns a view into the caller's text, not a copy, so it is valid only while that text lives. A
// text of spaces comes back empty.
std::string_view Rogne(std::string_view texte) {
    while (!texte.empty() && std::isspace(static_cast<unsigned char>(texte.front())) != 0)
        texte.remove_prefix(1);
    while (!texte.empty() && std::isspace(static_cast<unsigned char>(texte.back())) != 0)
        texte.remove_suffix(1);
    return texte;
}

// A check of "Valider" and its condition.
struct TCheck {
    TVerificationVehicule Verification;
    // True means the check fails. The int is the edition.
    std::function<bool(const TSaisieVehicule&, const TConfigPays&, int)> Echoue;
};

// The order of the table is the order in which errors are reported, so moving an entry changes
// which one the user meets first.
const std::vector<TCheck>& Checks() {
    using S = const TSaisieVehicule&;
    using C = const TConfigPays&;
    // The plate is required whatever the configuration. The country setting works the other way
    // round from the rest: CP_VehiculePaysNonObligatoire lifts the requirement, while the others
    // impose one. For the two radio choices, 0 or less counts as not chosen.
    static const std::vector<TCheck> checks = {
        {{1, "LabelSImmatriculationObli", pvIdentite, "BoldEditImmatriculation"},
         [](S s, C, int) { return s.Immatriculation.empty(); }},
        {{2, "LabelSPaysObligatoire", pvIdentite, "BoldComboBoxPays"},
         [](S s, C c, int) { return s.Pays.empty() && !c.CP_VehiculePaysNonObligatoire; }},
        {{3, "LabelSCategorieVehiculeO", pvIdentite, "BoldComboBoxCategorieVehicule"},
         [](S s, C c, int) { return s.Categorie.empty() && c.CP_FormVehicule_CategorieObligatoire; }},
        {{4, "LabelSPTACOuNombreDePe", pvIdentite, "BoldComboBoxPTAC"},
         [](S s, C c, int) { return s.Poids.empty() && c.CP_FormVehicule_CategoriePoidsObligatoire; }},
        {{5, "LabelSSilhouetteVehicule", pvIdentite, "BoldComboBoxSilhouette"},
         [](S s, C c, int) { return s.Silhouette.empty() && c.CP_FormVehicule_SilhouetteObligatoire; }},
        {{6, "LabelSVinObligatoire", pvIdentite, "BoldEditVIN"},
         [](S s, C c, int) { return s.VIN.empty() && c.CP_FormVehicule_VINObligatoire; }},
        {{7, "LabelSTypeDActiviteObli", pvIdentite, "RadioGroupTypeActivite"},
         [](S s, C c, int) { return s.TypeActivite <= 0 && c.CP_VehiculeTypeActiviteObligatoire; }},
        {{8, "LabelSModeDeFonctionneme", pvIdentite, "RadioGroupModeFonctionnement"},
         [](S s, C c, int) { return s.ModeFonctionnement <= 0 && c.CP_VehiculeTypeTransportObligatoire; }},
        {{9, "LabelSSIRENIncorrect", pvIdentite, "MaskEditNumeroSiren"},
         [](S s, C c, int edition) { return SirenProprietaireRefuse(s.Siren, edition, c.CP_NumeroSirenNonBride); }},
    };
    return checks;
}

}  // namespace

// ---- editing states ----

TEtatsEditionVehicule EtatsEditionVehicule(const TContexteEditionVehicule& contexte) {
    const bool edition = !contexte.Consultation;
    TEtatsEditionVehicule etats;
    etats.GrilleActive = contexte.Consultation;
    etats.DonneesLectureSeule = contexte.Consultation;
    // The plate of an automatically created vehicle stays locked even while the other data is
    // being edited. The flag describes the selected vehicle, so it counts only when there is one.
    etats.ImmatriculationLectureSeule = contexte.Consultation || (contexte.AvecVehicule && contexte.CreationAutomatique);
    etats.ChoixActifs = edition;
    etats.SupprimerSourceActif = edition && contexte.AvecVehicule && contexte.NombreLectures > 0;
    // Creating starts from consultation only. LieuType belongs to the selected vehicle's control,
    // so it is ignored when no vehicle is selected.
    etats.CreerActif = contexte.Consultation && !(contexte.AvecVehicule && contexte.LieuType >= 2);
    return etats;
}

// The first vehicle is accepted: type 2 with 0 vehicles passes, with 1 it is refused.
bool CreationVehiculeRefusee(int lieuType, std::size_t nombreVehicules) {
    return (lieuType == 2 || lieuType == 3) && nombreVehicules > 0;
}

// ---- radio clicks ----

TEcritureRadio EcritureRadio(int tag) {
    TEcritureRadio ecriture;
    const std::optional<TCibleRadio> cible = CibleTag(tag);
    // An unknown tag gives no writes and no reload, so the click has no effect.
    if (!cible)
        return ecriture;
    // Anything but a summary click writes a single pair: tag 2022 is row 5 and writes NAP to
    // MDDocumentsCertificatConducteur alone.
    if (cible->Ligne != 0 || !cible->Famille->AvecResume) {
        ecriture.Ecritures.emplace_back(cible->Attribut, cible->Code);
        return ecriture;
    }
    for (const TFamilleRadio::TLigne& ligne : cible->Famille->Lignes)
        ecriture.Ecritures.emplace_back(ligne.Attribut, cible->Code);
    // The click changed rows whose buttons the user did not touch, so they must be read again to
    // match.
    ecriture.Recharge = true;
    return ecriture;
}

// With zeroNonRenseigne, no selection (-1) becomes 0 and the first item becomes 1; otherwise the
// index is kept, -1 included.
int ValeurGroupeRadio(int itemIndex, bool zeroNonRenseigne) { return zeroNonRenseigne ? itemIndex + 1 : itemIndex; }

// ---- countries ----

std::optional<TPaysChoisi> PaysChoisiVehicule(std::string_view codeStocke, std::string_view codeAlpha,
                                              std::string_view intitule, int edition) {
    // Only the codes are compared, so choosing the stored country again leaves its text as it is,
    // even if the title differs.
    if (codeAlpha == codeStocke)
        return std::nullopt;
    // For example "F - France" in edition 0 and "France" in the others.
    const std::string texte = edition == 0 ? std::string(codeAlpha) + " - " + std::string(intitule) : std::string(intitule);
    return TPaysChoisi{std::string(codeAlpha), texte};
}

// ---- owner's SIREN ----

TSaisieSiren SaisieSirenProprietaire(const TConfigPays& config, int edition) {
    // Tested before the configuration, so CP_NumeroSirenNonBride has no effect in editions 1 and
    // 2.
    if (edition == 1 || edition == 2)
        return {"", 15};
    if (config.CP_NumeroSirenNonBride)
        return {"", 255};
    return {kMasqueSirenProprietaire, 9};
}

bool SirenProprietaireRefuse(std::string_view siren, int edition, bool nonBride) {
    // A blank entry is accepted, as the number is optional. The order of the conditions means the
    // validity check runs only on a trimmed text that is not empty.
    return edition == 0 && !nonBride && !Blanc(siren) && !SirenSiretValide(Rogne(siren));
}

// ---- "Valider" ----

const std::vector<TVerificationVehicule>& VerificationsVehicule() {
    // Filled once by the lambda on the first call; the reference returned stays valid for the rest
    // of the program.
    static const std::vector<TVerificationVehicule> verifications = [] {
        std::vector<TVerificationVehicule> v;
        for (const TCheck& check : Checks())
            v.push_back(check.Verification);
        return v;
    }();
    return verifications;
}

// Stops at the first failure: with both plate and country empty, only check 1 is returned. An
// empty result means that every check passed.
std::optional<TVerificationVehicule> PremiereErreurVehicule(const TSaisieVehicule& saisie, const TConfigPays& config,
                                                            int edition) {
    for (const TCheck& check : Checks())
        if (check.Echoue(saisie, config, edition))
            return check.Verification;
    return std::nullopt;
}

// ---- rights ----

TDroitsVehicule DroitsVehicule(bool activeDirectory, const TDroitsUtilisateur& droits) {
    TDroitsVehicule resultat;
    // With activeDirectory off the rights are not even read, and each one counts as granted.
    const auto droit = [&](TDroit d) { return !activeDirectory || droits[d]; };
    // Adds an entry whether the command is shown or hidden, so the caller always gets the same 8
    // commands and can also show one again.
    const auto montre = [&](const char* commande, bool visible) {
        resultat.Visibles.push_back({commande, TPropriete::Visible, visible});
    };
    for (const char* commande : kCommandesFiches)
        montre(commande, droit(DroitFiches));
    montre(kCommandeLireVU, droit(DroitLecture));
    for (const char* commande : kCommandesImpression)
        montre(commande, droit(DroitImpression));
    resultat.BoutonsOngletPermis = droit(DroitFiches);
    resultat.InfractionManuellePermise = droit(DroitInfractions);
    return resultat;
}

}  // namespace karvelon
