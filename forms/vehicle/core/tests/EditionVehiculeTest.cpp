/*
 * Checks the rules behind vehicle editing by calling them with plain values and comparing what
 * they return, with no form object made. Most tests walk a table of cases and print the case's
 * name or number on failure, so one run shows which rows broke. The tests of the mandatory fields
 * share a complete entry and a configuration with every check on; each case then spoils one thing,
 * so the error reported can come only from that change.
 */
#include <gtest/gtest.h>

#include <string>

#include "forms/vehicle/core/uEditionVehicule.h"
#include "forms/vehicle/core/uReglesVehicule.h"
#include "shell/core/uConfigPays.h"

namespace karvelon::test_EditionVehiculeTest {
namespace {

// The tables fill both structures by position. Several neighbouring members are booleans, so
// swapping two of them in the declaration would still compile and silently change what the rows
// mean.
struct CasEtats {
    const char* Nom;
    TContexteEditionVehicule Contexte;
    TEtatsEditionVehicule Attendu;
};

// Compare neighbouring rows to see each rule: the registration is locked in edit only when the
// vehicle comes from a download, and deleting a source needs edit mode and a non-zero last value.
// Creating is open in consultation, except for a roadside control or other place that already has
// its vehicle.
TEST(EtatsEditionVehiculeTest, ConsultationAndEditByVehicle) {
    // GrilleActive, DonneesLectureSeule, ImmatriculationLectureSeule, ChoixActifs, SupprimerSourceActif, CreerActif
    const CasEtats cas[] = {
        {"consultation", {true, true, false, 1, 0}, {true, true, true, false, false, true}},
        {"edit", {false, true, false, 1, 0}, {false, false, false, true, false, false}},
        {"edit of a vehicle made from a download", {false, true, true, 1, 2}, {false, false, true, true, true, false}},
        {"consultation of a vehicle made from a download", {true, true, true, 1, 2}, {true, true, true, false, false, true}},
        {"edit with one reading", {false, true, false, 0, 1}, {false, false, false, true, true, false}},
        {"roadside control's vehicle", {true, true, false, 2, 0}, {true, true, true, false, false, false}},
        {"other place's vehicle", {true, true, false, 3, 0}, {true, true, true, false, false, false}},
        {"roadside control without a vehicle", {true, false, false, 2, 0}, {true, true, true, false, false, true}},
    };
    for (const CasEtats& c : cas)
        EXPECT_EQ(EtatsEditionVehicule(c.Contexte), c.Attendu) << c.Nom;
}

// The first argument is the kind of place, the second the number of vehicles it has. Kinds 2 and 3
// refuse from the first vehicle on; kinds 0 and 1 accept more, even with 3 already there.
TEST(EtatsEditionVehiculeTest, ARoadsideControlWithAVehicleTakesNoOther) {
    EXPECT_TRUE(CreationVehiculeRefusee(2, 1));
    EXPECT_TRUE(CreationVehiculeRefusee(3, 1));
    EXPECT_FALSE(CreationVehiculeRefusee(2, 0));
    EXPECT_FALSE(CreationVehiculeRefusee(1, 3));
    EXPECT_FALSE(CreationVehiculeRefusee(0, 1));
}

TEST(EcritureRadioTest, RowZeroOfADangerousGoodsGroupWritesTheWholeGroup) {
    const TEcritureRadio equipement = EcritureRadio(4002);  // "Sans objet" on row 0
    EXPECT_TRUE(equipement.Recharge);
    // An ASSERT, not an EXPECT: front() and back() below are undefined on an empty list.
    ASSERT_EQ(equipement.Ecritures.size(), 7u);
    EXPECT_EQ(equipement.Ecritures.front(), (std::pair<std::string, std::string>{"MDResuEquipement", "NAP"}));
    for (const auto& [membre, code] : equipement.Ecritures)
        EXPECT_EQ(code, "NAP") << membre;
    EXPECT_EQ(equipement.Ecritures.back().first, "MDEquipementVol");

    const TEcritureRadio ligne = EcritureRadio(2005);  // row 1, "Infraction"
    EXPECT_FALSE(ligne.Recharge);
    EXPECT_EQ(ligne.Ecritures, (std::vector<std::pair<std::string, std::string>>{{"MDDocumentsTransport", "NCO"}}));
    // The technical-control page has no summary: its row 0 is a row like the others.
    EXPECT_EQ(EcritureRadio(1001).Ecritures, (std::vector<std::pair<std::string, std::string>>{{"CTFreinage", "NCT"}}));
    // A number with nothing to write gives an empty list, not an exception.
    EXPECT_TRUE(EcritureRadio(1003).Ecritures.empty());
}

// The shift keeps 0 free for "nothing chosen", which is how checks 7 and 8 recognise a missing
// activity or operating mode. Without the flag, the index is stored as it is.
TEST(EcritureRadioTest, ActivityAndOperatingModeStoreOneMoreThanTheIndex) {
    EXPECT_EQ(ValeurGroupeRadio(0, true), 1);
    EXPECT_EQ(ValeurGroupeRadio(1, true), 2);
    EXPECT_EQ(ValeurGroupeRadio(1, false), 1);
}

// The arguments are the current code, the chosen code, the country's name and the edition.
// Choosing the code already held returns no value, so there is nothing to write; otherwise edition
// 0 shows code and name, editions 1 and 2 the name alone.
TEST(PaysChoisiVehiculeTest, TheTextByEditionAndNothingForTheSameCode) {
    EXPECT_FALSE(PaysChoisiVehicule("F", "F", "France", 0).has_value());
    const auto standard = PaysChoisiVehicule("", "F", "France", 0);
    ASSERT_TRUE(standard.has_value());
    EXPECT_EQ(standard->Code, "F");
    EXPECT_EQ(standard->Texte, "F - France");
    for (int edition : {1, 2})
        EXPECT_EQ(PaysChoisiVehicule("B", "F", "France", edition)->Texte, "France") << edition;
}

TEST(SirenProprietaireTest, MaskLengthAndCheckBySettingAndEdition) {
    TConfigPays config;
    config.CP_NumeroSirenNonBride = false;
    EXPECT_EQ(SaisieSirenProprietaire(config, 0).Masque, "999999999;1;_");
    EXPECT_EQ(SaisieSirenProprietaire(config, 0).Longueur, 9);
    for (int edition : {1, 2}) {
        EXPECT_EQ(SaisieSirenProprietaire(config, edition).Masque, "") << edition;
        EXPECT_EQ(SaisieSirenProprietaire(config, edition).Longueur, 15) << edition;
    }
    config.CP_NumeroSirenNonBride = true;
    EXPECT_EQ(SaisieSirenProprietaire(config, 0).Masque, "");
    EXPECT_EQ(SaisieSirenProprietaire(config, 0).Longueur, 255);
    // The setting matters only in edition 0; the other editions keep their length of 15.
    EXPECT_EQ(SaisieSirenProprietaire(config, 1).Longueur, 15);

    // The two numbers differ only in the check digit. By the Luhn sum used for SIREN numbers,
    // 732829320 gives 7+6+2+7+2+9+3+4+0 = 40, a multiple of 10, while 732829321 gives 41.
    EXPECT_TRUE(SirenProprietaireRefuse("732829321", 0, false));
    // Blanks around the number are ignored, and a field of blanks alone is accepted as not filled
    // in.
    EXPECT_FALSE(SirenProprietaireRefuse(" 732829320 ", 0, false));
    EXPECT_FALSE(SirenProprietaireRefuse("   ", 0, false));
    EXPECT_FALSE(SirenProprietaireRefuse("732829321", 0, true));
    EXPECT_FALSE(SirenProprietaireRefuse("732829321", 1, false));
    EXPECT_FALSE(SirenProprietaireRefuse("732829321", 2, false));
}

// A vehicle that passes every check with every setting on.
TSaisieVehicule Complete() {
    TSaisieVehicule s;
    s.Immatriculation = "AB-123-CD";
    s.Pays = "F - France";
    s.Categorie = "CAM";
    s.Poids = "> 12 t.";
    s.Silhouette = "Train routier";
    s.VIN = "VF1234567890ABCDE";
    // Both values must be non-zero, as 0 means no choice to the checks.
    s.TypeActivite = 1;
    s.ModeFonctionnement = 2;
    s.Siren = "732829320";
    return s;
}

// The country and SIREN settings work the other way round from the rest: false turns their check
// on. A new mandatory setting must be switched on here for its case to fail as expected.
TConfigPays ToutObligatoire() {
    TConfigPays config;
    config.CP_VehiculePaysNonObligatoire = false;
    config.CP_FormVehicule_CategorieObligatoire = true;
    config.CP_FormVehicule_CategoriePoidsObligatoire = true;
    config.CP_FormVehicule_SilhouetteObligatoire = true;
    config.CP_FormVehicule_VINObligatoire = true;
    config.CP_VehiculeTypeActiviteObligatoire = true;
    config.CP_VehiculeTypeTransportObligatoire = true;
    config.CP_NumeroSirenNonBride = false;
    return config;
}

// Reglage points to the configuration member to change, and ValeurLevee is the value that lifts
// the check, true for the settings with a negative sense. It stays null for the registration,
// which this table shows no setting to lift.
struct CasVerification {
    int Numero;
    void (*Vide)(TSaisieVehicule&);
    const char* Message;
    const char* Champ;
    bool (TConfigPays::*Reglage)  = nullptr;  // the setting that lifts the check
    bool ValeurLevee = false;
};

TEST(VerificationsVehiculeTest, EachCheckFailsAloneWithItsMessagePageAndField) {
    const CasVerification cas[] = {
        {1, [](TSaisieVehicule& s) { s.Immatriculation.clear(); }, "LabelSImmatriculationObli", "BoldEditImmatriculation"},
        {2, [](TSaisieVehicule& s) { s.Pays.clear(); }, "LabelSPaysObligatoire", "BoldComboBoxPays",
         &TConfigPays::CP_VehiculePaysNonObligatoire, true},
        {3, [](TSaisieVehicule& s) { s.Categorie.clear(); }, "LabelSCategorieVehiculeO", "BoldComboBoxCategorieVehicule",
         &TConfigPays::CP_FormVehicule_CategorieObligatoire, false},
        {4, [](TSaisieVehicule& s) { s.Poids.clear(); }, "LabelSPTACOuNombreDePe", "BoldComboBoxPTAC",
         &TConfigPays::CP_FormVehicule_CategoriePoidsObligatoire, false},
        {5, [](TSaisieVehicule& s) { s.Silhouette.clear(); }, "LabelSSilhouetteVehicule", "BoldComboBoxSilhouette",
         &TConfigPays::CP_FormVehicule_SilhouetteObligatoire, false},
        {6, [](TSaisieVehicule& s) { s.VIN.clear(); }, "LabelSVinObligatoire", "BoldEditVIN",
         &TConfigPays::CP_FormVehicule_VINObligatoire, false},
        {7, [](TSaisieVehicule& s) { s.TypeActivite = 0; }, "LabelSTypeDActiviteObli", "RadioGroupTypeActivite",
         &TConfigPays::CP_VehiculeTypeActiviteObligatoire, false},
        {8, [](TSaisieVehicule& s) { s.ModeFonctionnement = 0; }, "LabelSModeDeFonctionneme",
         "RadioGroupModeFonctionnement", &TConfigPays::CP_VehiculeTypeTransportObligatoire, false},
        {9, [](TSaisieVehicule& s) { s.Siren = "732829321"; }, "LabelSSIRENIncorrect", "MaskEditNumeroSiren",
         &TConfigPays::CP_NumeroSirenNonBride, true},
    };
    // A check added to the rules without a row here fails at once.
    ASSERT_EQ(VerificationsVehicule().size(), std::size(cas));
    // The baseline must be free of errors, or the cases below would prove nothing about the field
    // they spoil.
    EXPECT_FALSE(PremiereErreurVehicule(Complete(), ToutObligatoire(), 0).has_value());
    for (const CasVerification& c : cas) {
        TSaisieVehicule saisie = Complete();
        // Mostly empties the field, but case 9 puts in a wrong number, since a blank SIREN is
        // accepted.
        c.Vide(saisie);
        const auto erreur = PremiereErreurVehicule(saisie, ToutObligatoire(), 0);
        ASSERT_TRUE(erreur.has_value()) << c.Numero;
        EXPECT_EQ(*erreur, (TVerificationVehicule{c.Numero, c.Message, pvIdentite, c.Champ})) << c.Numero;
        // The list is ordered by number, so check 4 must sit at index 3.
        EXPECT_EQ(VerificationsVehicule()[static_cast<std::size_t>(c.Numero - 1)], *erreur) << c.Numero;
        if (c.Reglage != nullptr) {
            // Starts from a fresh configuration so that a single setting differs. No error at all
            // then shows that the spoiled field upsets no other check either.
            TConfigPays leve = ToutObligatoire();
            leve.*c.Reglage = c.ValeurLevee;
            EXPECT_FALSE(PremiereErreurVehicule(saisie, leve, 0).has_value()) << c.Numero;
        }
    }
    // The SIREN counts only in edition 0.
    TSaisieVehicule siren = Complete();
    siren.Siren = "732829321";
    EXPECT_FALSE(PremiereErreurVehicule(siren, ToutObligatoire(), 1).has_value());
}

// Country (2) and VIN (6) fail together and 2 is reported; with the country restored, VIN and
// SIREN (9) fail and 6 is reported. The lowest number wins, so reordering the checks changes which
// message the user sees first.
TEST(VerificationsVehiculeTest, TheFirstOfTwoFailuresIsReported) {
    TSaisieVehicule saisie = Complete();
    saisie.VIN.clear();
    saisie.Pays.clear();
    EXPECT_EQ(PremiereErreurVehicule(saisie, ToutObligatoire(), 0)->Numero, 2);
    saisie.Pays = "F - France";
    saisie.Siren = "1";
    EXPECT_EQ(PremiereErreurVehicule(saisie, ToutObligatoire(), 0)->Numero, 6);
}

TEST(DroitsVehiculeTest, EachRightShowsItsCommandsUnderActiveDirectory) {
    const auto visible = [](const TDroitsVehicule& d, std::string_view commande) {
        for (const TEtatControle& e : d.Visibles)
            if (e.Controle == commande)
                return e.Valeur;
        // A command missing from the list is a failure in itself, so a renamed button isn't
        // mistaken for a hidden one.
        ADD_FAILURE() << commande;
        return false;
    };
    // With the setting off, rights are not consulted: a user holding none still sees and may do
    // everything.
    const TDroitsVehicule sansReglage = DroitsVehicule(false, TDroitsUtilisateur{});
    for (const TEtatControle& e : sansReglage.Visibles)
        EXPECT_TRUE(e.Valeur) << e.Controle;
    EXPECT_TRUE(sansReglage.BoutonsOngletPermis);
    EXPECT_TRUE(sansReglage.InfractionManuellePermise);

    struct Cas {
        TDroit Droit;
        std::vector<std::string> Commandes;
    };
    // Each case grants one right alone, so commands outside its list must be hidden. The right on
    // infractions shows no command and acts only through InfractionManuellePermise.
    const Cas cas[] = {
        {DroitFiches, {"BitBtnModifier", "BitBtnCreer", "BitBtnSupprimer"}},
        {DroitLecture, {"BitBtnLireVU"}},
        {DroitImpression, {"BitBtnKilometrages", "BitBtnActivites", "BitBtnImprimerEvenements", "BitBtnImprimerListe"}},
        {DroitInfractions, {}},
    };
    for (const Cas& c : cas) {
        TDroitsUtilisateur droits{};
        droits[c.Droit] = true;
        const TDroitsVehicule d = DroitsVehicule(true, droits);
        for (const TEtatControle& e : d.Visibles) {
            const bool attendu = std::find(c.Commandes.begin(), c.Commandes.end(), e.Controle) != c.Commandes.end();
            EXPECT_EQ(e.Valeur, attendu) << c.Droit << " " << e.Controle;
        }
        EXPECT_EQ(d.BoutonsOngletPermis, c.Droit == DroitFiches) << c.Droit;
        EXPECT_EQ(d.InfractionManuellePermise, c.Droit == DroitInfractions) << c.Droit;
        // The loop above sees only the entries the result holds; this looks one command up by
        // name, so its absence is noticed too.
        EXPECT_TRUE(visible(d, "BitBtnLireVU") == (c.Droit == DroitLecture));
    }
}

}  // namespace
}  // namespace karvelon::test_EditionVehiculeTest
