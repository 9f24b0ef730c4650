/*
 * Pins down the company form's rules as plain functions: layout by country settings and edition,
 * key filtering, identifier and licence checks, mandatory fields, and the register's conventions.
 * Tables of cases start from a default TConfigPays and change only the settings a row is about, so
 * an expected value also depends on the defaults. The mandatory-field tests share a fixture whose
 * company passes the checks; a test breaks one field or more and reads the first error that
 * PremiereErreur returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/company/core/uReglesEntreprise.h"
#include "model/control/BusinessClassesControle.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uRegistreEntreprises.h"

namespace karvelon::test_ReglesEntrepriseTest {
namespace {

TEST(CreationEntreprise, SettingsAndEditionGiveTheLayout) {
    const TConfigPays defaut{};
    const TCreationEntreprise base = CreationEntreprise(defaut, 0);
    EXPECT_EQ(base.MasqueSiren, "");  // CP_NumeroSirenNonBride on by default
    EXPECT_EQ(base.LongueurNic, 255);
    EXPECT_TRUE(base.Nic);
    EXPECT_TRUE(base.Transport);
    EXPECT_TRUE(base.Civilite);
    EXPECT_EQ(base.MasqueLicenceInt, "");

    // A row gives a change of settings, an edition, and the differences expected from the base
    // layout, so a side effect on another member fails the row as well.
    struct Cas {
        const char* nom;
        void (*regle)(TConfigPays&);
        int edition;
        void (*attendu)(TCreationEntreprise&);
    };
    // Turning off the default SIREN freedom brings the NIC length down to 9 in the first two rows.
    // The mask goes with the plain case only: 15 digits replace it with a length.
    const std::vector<Cas> cas = {
        {"siren bridé", [](TConfigPays& c) { c.CP_NumeroSirenNonBride = false; }, 0,
         [](TCreationEntreprise& e) {
             e.MasqueSiren = kMasqueSiren;
             e.LongueurNic = 9;
         }},
        {"siren 15 chiffres", [](TConfigPays& c) { c.CP_NumeroSirenNonBride = false; c.CP_Siren15Chiffres = true; }, 0,
         [](TCreationEntreprise& e) {
             e.LongueurSiren = 15;
             e.LongueurNic = 9;
         }},
        {"édition 1", [](TConfigPays&) {}, 1,
         [](TCreationEntreprise& e) {
             // The SIREN freedom is untouched here, so the NIC length stays at the base's 255
             // although the NIC is hidden.
             e.LongueurSiren = 15;
             e.Nic = false;
             e.DecalageTransport = 32;
             e.CopiesLicence = false;
             e.GroupeRegion = true;
             e.HauteurLicence = 93;
             e.HautLicenceCom = 104;
         }},
        {"édition 2", [](TConfigPays& c) { c.CP_NumeroSirenNonBride = false; }, 2,
         [](TCreationEntreprise& e) {
             // Edition 2 wins over the restriction: no mask appears, only the length of 15, while
             // the NIC length still drops to 9.
             e.LongueurSiren = 15;
             e.Nic = false;
             e.LongueurNic = 9;
         }},
        {"étoiles", [](TConfigPays& c) {
             c.CP_SirenObligatoire = true;
             c.CP_EntrepriseNomCompletObligatoire = false;
             c.CP_EntrepriseNomCondenseObligatoire = true;
             c.CP_EntrepriseContactResponsableObligatoire = true;
             c.CP_EntrepriseContactResponsableFonctionObligatoire = true;
             c.CP_EntrepriseContactAttestataireObligatoire = true;
             c.CP_EntrepriseContactResponsableTelephoneObligatoire = true;
         }, 0,
         [](TCreationEntreprise& e) {
             e.EtoileSiren = true;
             e.EtoileNomComplet = false;
             e.EtoileNomCondense = e.EtoilesResponsable = e.EtoileFonctionResponsable = true;
             e.EtoilesAttestataire = e.EtoileTelephone = true;
         }},
        {"pages, civilité, transport, greco, licence filtrée", [](TConfigPays& c) {
             c.CP_ArchivageCarteEntreprise = true;
             c.CP_EntrepriseTabInfractionVisible = true;
             c.CP_ConducteurEntreprise = true;
             c.CP_HideCiviliteOnFormSession = true;
             c.CP_ActivityTypeForEachVehicle = true;
             c.CP_UseGrecoChronoservices = true;
             c.CP_FiltrerNumeroLicenceInterieure = true;
             c.CP_PaysSet = true;
         }, 0,
         [](TCreationEntreprise& e) {
             e.PageCartesLues = e.PageInfractions = true;
             e.Civilite = e.Transport = false;
             e.Greco = e.CodeNatinf = true;
             e.MasqueLicenceInt = kMasqueLicenceInt;
         }},
        {"infractions sans conducteur entreprise", [](TConfigPays& c) {
             c.CP_EntrepriseTabInfractionVisible = true;
             // The infringement page needs both settings: with the first alone it stays hidden,
             // whereas the row above turns on both.
             c.CP_ConducteurEntreprise = false;
         }, 0, [](TCreationEntreprise& e) { e.PageInfractions = false; }},
    };
    for (const Cas& c : cas) {
        TConfigPays config{};
        c.regle(config);
        TCreationEntreprise attendu = base;
        c.attendu(attendu);
        EXPECT_EQ(CreationEntreprise(config, c.edition), attendu) << c.nom;
    }
}

TEST(FiltreTouche, GroupsSettingsAndEditions) {
    struct Cas {
        const char* champ;
        char32_t touche;
        void (*regle)(TConfigPays&);
        int edition;
        TFiltreTouche attendu;
    };
    const auto aucune = [](TConfigPays&) {};
    // The first member refuses the key, the second turns it to upper case; with both off it goes
    // in as typed.
    const TFiltreTouche majuscule{false, true}, telle{false, false}, refusee{true, false};
    // The first rows set the two ways out of upper case apart: CP_PaysSet frees the company name
    // but not the address, edition 2 frees both. Character code 8, backspace, must pass even in a
    // field limited to digits, or typing errors could not be erased.
    const std::vector<Cas> cas = {
        {"BoldEditRaisonSociale", U'a', aucune, 0, majuscule},
        {"BoldEditRaisonSociale", U'a', aucune, 2, telle},
        {"BoldEditRaisonSociale", U'a', [](TConfigPays& c) { c.CP_PaysSet = true; }, 0, telle},
        {"BoldEditAdresse1", U'a', [](TConfigPays& c) { c.CP_PaysSet = true; }, 0, majuscule},
        {"BoldEditAdresse1", U'a', aucune, 2, telle},
        {"BoldEditNomCondense", U'<', aucune, 0, refusee},
        {"BoldEditNomCondense", U'/', aucune, 0, refusee},
        {"BoldEditNomCondense", U'^', aucune, 2, refusee},
        {"BoldEditNomCondense", U'a', [](TConfigPays& c) { c.CP_PaysSet = true; }, 0, telle},
        {"BoldEditNomCondense", 8, aucune, 0, telle},
        {"MaskEditNumeroSiren", U'a', aucune, 0, majuscule},
        {"MaskEditNumeroSiren", U'a', [](TConfigPays& c) { c.CP_Siren15Chiffres = true; }, 0, refusee},
        {"MaskEditNumeroSiren", U'7', [](TConfigPays& c) { c.CP_Siren15Chiffres = true; }, 0, majuscule},
        {"BoldEditContactNom", U'4', aucune, 0, majuscule},
        {"BoldEditContactNom", U'4', [](TConfigPays& c) { c.CP_EntrepriseContactResponsablePasDeChiffres = true; }, 0,
         refusee},
        {"BoldEditDirigeantTelephone", U'+',
         [](TConfigPays& c) { c.CP_EntrepriseContactResponsableTelephoneSeulementChiffres = true; }, 0, refusee},
        {"BoldEditDirigeantTelephone", 8,
         [](TConfigPays& c) { c.CP_EntrepriseContactResponsableTelephoneSeulementChiffres = true; }, 0, telle},
        {"BoldEditContactTelephone", U'+', aucune, 0, majuscule},
        {"BoldEditContactTelephone", U'+',
         [](TConfigPays& c) { c.CP_EntrepriseContactAttestataireTelephoneObligatoire = true; }, 0, refusee},
    };
    for (const Cas& c : cas) {
        TConfigPays config{};
        c.regle(config);
        // GroupeTouches turns the field's name into the group that the filter works on. The key is
        // printed as a number because a code such as 8 has no visible form.
        EXPECT_EQ(FiltreTouche(GroupeTouches(c.champ), c.touche, config, c.edition), c.attendu)
            << c.champ << " " << static_cast<int>(c.touche) << " edition " << c.edition;
    }
}

TEST(NomCondense, ForbiddenCharactersAreDroppedAndReported) {
    EXPECT_EQ(NomCondenseDepuisRaisonSociale("TRANSPORTS <DUPONT>").Texte, "TRANSPORTS DUPONT");
    EXPECT_TRUE(NomCondenseDepuisRaisonSociale("TRANSPORTS <DUPONT>").CaracteresRetires);
    // Seven more characters go here: backslash, colon, double quote, question mark, asterisk, bar
    // and caret.
    EXPECT_EQ(NomCondenseDepuisRaisonSociale("A\\B:C\"D?E*F|G^H").Texte, "ABCDEFGH");
    const TNomCondense propre = NomCondenseDepuisRaisonSociale("DUPONT & FILS / SA");
    EXPECT_EQ(propre.Texte, "DUPONT & FILS / SA");  // the slash is refused by the keys only
    EXPECT_FALSE(propre.CaracteresRetires);
}

TEST(Identifiants, SirenByEditionAndNicWithAValidSiren) {
    // By the Luhn sum that SIREN numbers follow, 732829320 gives 40, a multiple of 10, and
    // 732829321 gives 41.
    const std::string bon = "732829320", mauvais = "732829321";
    EXPECT_TRUE(SirenValide(bon, 0));
    EXPECT_FALSE(SirenValide(mauvais, 0));
    // Editions 1 and 2 don't apply the check digit, so the bad number passes there.
    EXPECT_TRUE(SirenValide(mauvais, 1));
    EXPECT_TRUE(SirenValide(mauvais, 2));
    // The last argument says that the error was already shown. A blank field is not reported here
    // either: a missing SIREN is the business of the mandatory-field checks.
    EXPECT_TRUE(SignaleSiren(mauvais, 0, false));
    EXPECT_FALSE(SignaleSiren(mauvais, 0, true));  // reported once
    EXPECT_FALSE(SignaleSiren(mauvais, 1, false));
    EXPECT_FALSE(SignaleSiren("   ", 0, false));
    // The NIC is checked with its SIREN: the fourteen digits 73282932000074 have a Luhn sum of 50,
    // and ending in 75 one of 51.
    EXPECT_TRUE(NicValide(bon, "00074"));
    EXPECT_TRUE(SignaleNic(bon, "00075", 0, false));
    EXPECT_FALSE(SignaleNic(bon, "00074", 0, false));
    EXPECT_FALSE(SignaleNic("", "00075", 0, false));
    EXPECT_FALSE(SignaleNic(bon, "00075", 2, false));
}

TEST(Licence, ResultsByYearRegionAndFormat) {
    // Result 1 is a wrong number or format, told apart by the message, and 2 a year too old.
    struct Cas {
        const char* numero;
        int annee;
        int resultat;
        const char* message;
    };
    // A 2015 licence passes in 2021, six years on, and fails in 2022, at seven. The dashes may be
    // missing. Region 12 is refused where 11 and 94 are accepted, and a mask left blank counts as
    // no number, hence no error.
    for (const Cas& c : std::vector<Cas>{
             {"2015-11-1234567", 2021, 0, ""},
             {"2015-11-1234567", 2022, 2, "LabelSErreurDansLAnnee"},
             {"2015111234567", 2030, 2, "LabelSErreurDansLAnnee"},
             {"2020-12-1234567", 2022, 1, "LabelSErreurDansLeNumer"},
             {"2020-94-1234567", 2022, 0, ""},
             {"ABCD-11-1234567", 2022, 1, "LabelSErreurDansLeForma"},
             {"2020-1A-1234567", 2022, 1, "LabelSErreurDansLeForma"},
             {"2020-11", 2022, 1, "LabelSErreurDansLeForma"},
             {"    -  -       ", 2022, 0, ""},
             {"", 2022, 0, ""},
         }) {
        const TVerificationLicence v = VerifieLicence(c.numero, c.annee);
        EXPECT_EQ(v.Resultat, c.resultat) << c.numero << " " << c.annee;
        EXPECT_EQ(v.Message, c.message) << c.numero;
    }
    // Verified takes 0 as first argument and two identical texts; "France" is not matched with "F
    // - France", although the country is the same.
    EXPECT_TRUE(LicenceVerifiee(0, "F - France", "F - France"));
    EXPECT_FALSE(LicenceVerifiee(1, "F - France", "F - France"));
    EXPECT_FALSE(LicenceVerifiee(0, "France", "F - France"));
}

// Holds one company in an active control model space, valid from the start; Remplit can be called
// again to undo a test's damage.
class VerificationsTest : public ::testing::Test {
protected:
    VerificationsTest() : space(ModelControle()) {
        space.Activate();
        entreprise = &space.Create<TEntreprise>();
        Remplit();
    }
    // A company that passes every check with every setting on.
    void Remplit() {
        TEntreprise& e = *entreprise;
        e.SetNumeroSIREN("732829320");
        e.SetnumeroNic("00074");
        e.SetRaisonSociale("DUPONT");
        e.SetNomCondense("DUPONT");
        e.SetPays("F - France");
        e.SetTypeActivite(0);
        e.SetModeFonctionnement(1);
        e.SetDirigeantPrenom("P");
        e.SetDirigeantNom("N");
        e.SetDirigeantTelephone("1");
        e.SetDirigeantFonction("F");
        e.SetContactPrenom("P");
        e.SetContactNom("N");
    }
    static TConfigPays ToutObligatoire() {
        TConfigPays c{};
        c.CP_SirenObligatoire = c.CP_EntrepriseNomCompletObligatoire = c.CP_EntrepriseNomCondenseObligatoire = true;
        c.CP_EntrepriseContactResponsableObligatoire = c.CP_EntrepriseContactResponsableTelephoneObligatoire = true;
        c.CP_EntrepriseContactResponsableFonctionObligatoire = c.CP_EntrepriseContactAttestataireObligatoire = true;
        return c;
    }

    TModelSpace space;
    TEntreprise* entreprise = nullptr;
};

TEST_F(VerificationsTest, EachCheckFailsAloneWithItsMessagePageAndField) {
    struct Cas {
        int numero;
        void (*casse)(TEntreprise&);
        const char* message;
        int page;
        const char* champ;
    };
    // Rows follow the order of VerificationsEntreprise, as the loop pairs them by index. A row may
    // only touch fields that Remplit sets, otherwise its damage would last into the next rows.
    const std::vector<Cas> cas = {
        {1, [](TEntreprise& e) { e.SetNumeroSIREN(""); e.SetnumeroNic(""); }, "LabelSNumeroSirenObligatoire", peIdentite,
         "MaskEditNumeroSiren"},
        {2, [](TEntreprise& e) { e.SetRaisonSociale(""); }, "LabelSRaisonSocialeOblig", peIdentite, "BoldEditRaisonSociale"},
        {3, [](TEntreprise& e) { e.SetNomCondense(""); }, "LabelSNomCondenseObligatoire", peIdentite, "BoldEditNomCondense"},
        {4, [](TEntreprise& e) { e.SetPays(""); }, "LabelSPaysObligatoire", peIdentite, "BoldComboBoxPays"},
        {5, [](TEntreprise& e) { e.SetTypeActivite(-1); }, "LabelSTypeDActiviteObli", peIdentite, "RadioGroupTypeActivite"},
        {6, [](TEntreprise& e) { e.SetModeFonctionnement(-1); }, "LabelSModeDeFonctionneme", peIdentite,
         "RadioGroupModeFonctionnement"},
        {7, [](TEntreprise& e) { e.SetNumeroSIREN("732829321"); }, "LabelSSIRENIncorrect", peIdentite,
         "MaskEditNumeroSiren"},
        {8, [](TEntreprise& e) { e.SetnumeroNic("00075"); }, "LabelSNICIncorrect", peIdentite, "MaskEditNumeroNic"},
        {9, [](TEntreprise& e) { e.SetDirigeantPrenom(""); }, "LabelSPrenomResponsableObligatoire", peContacts,
         "BoldEditDirigeantPrenom"},
        {10, [](TEntreprise& e) { e.SetDirigeantNom(""); }, "LabelSNomResponsableObligatoire", peContacts,
         "BoldEditDirigeantNom"},
        {11, [](TEntreprise& e) { e.SetDirigeantTelephone(""); }, "LabelSTelephoneResponsableObligatoire", peContacts,
         "BoldEditDirigeantTelephone"},
        {12, [](TEntreprise& e) { e.SetDirigeantFonction(""); }, "LabelSFonctionResponsableObligatoire", peContacts,
         "BoldEditDirigeantFonction"},
        {13, [](TEntreprise& e) { e.SetContactPrenom(""); }, "LabelSPrenomAttestataireObligatoire", peContacts,
         "BoldEditContactPrenom"},
        {14, [](TEntreprise& e) { e.SetContactNom(""); }, "LabelSNomAttestataireObligatoire", peContacts,
         "BoldEditContactNom"},
    };
    // Stops at once if a check is added or removed without its row, since the loop indexes both
    // lists.
    ASSERT_EQ(VerificationsEntreprise().size(), cas.size());
    const TConfigPays config = ToutObligatoire();
    TConfigPays sansReglage{};
    // The full name has to be freed explicitly, and the per-vehicle setting lifts the activity and
    // mode checks; edition 1 then leaves out the SIREN and NIC checks.
    sansReglage.CP_EntrepriseNomCompletObligatoire = false;
    sansReglage.CP_ActivityTypeForEachVehicle = true;
    EXPECT_EQ(PremiereErreur(*entreprise, config, 0), std::nullopt);
    for (std::size_t i = 0; i < cas.size(); ++i) {
        const Cas& c = cas[i];
        EXPECT_EQ(VerificationsEntreprise()[i].Numero, c.numero);
        c.casse(*entreprise);
        const auto erreur = PremiereErreur(*entreprise, config, 0);
        // Fatal on purpose, because the next lines dereference the result.
        ASSERT_TRUE(erreur.has_value()) << c.numero;
        EXPECT_EQ(erreur->Numero, c.numero);
        EXPECT_EQ(erreur->Message, c.message);
        EXPECT_EQ(erreur->Page, c.page);
        EXPECT_EQ(erreur->Champ, c.champ);
        // Without the settings and outside edition 0 only the country is checked.
        const auto leve = PremiereErreur(*entreprise, sansReglage, 1);
        EXPECT_EQ(leve.has_value(), c.numero == 4) << c.numero;
        // Without this the first row's empty SIREN would be the first error for all the rows after
        // it.
        Remplit();
    }
}

TEST_F(VerificationsTest, TheFirstFailureInOrderWins) {
    entreprise->SetContactNom("");
    entreprise->SetPays("");
    EXPECT_EQ(PremiereErreur(*entreprise, ToutObligatoire(), 0)->Numero, 4);
    TConfigPays parVehicule = ToutObligatoire();
    parVehicule.CP_ActivityTypeForEachVehicle = true;
    entreprise->SetPays("F - France");
    entreprise->SetTypeActivite(-1);
    // The activity type would fail as check 5, but the per-vehicle setting lifts it; the country
    // is back, so the contact's name, still empty since the start, is next at 14.
    EXPECT_EQ(PremiereErreur(*entreprise, parVehicule, 0)->Numero, 14);
}

TEST_F(VerificationsTest, CountryRulesAndRegisterConventions) {
    EXPECT_EQ(TextePays("F", "France", 0), "F - France");
    EXPECT_EQ(TextePays("F", "France", 1), "France");
    EXPECT_FALSE(TvaVisible("F"));
    EXPECT_TRUE(TvaVisible("B"));
    EXPECT_TRUE(TvaVisible(""));
    TModelSpace reference(ModelPyx());
    reference.Activate();
    TPays& france = reference.Create<TPays>();
    france.SetCodeAlpha("F");
    france.SetIntitule("France");
    TPays& belgique = reference.Create<TPays>();
    belgique.SetCodeAlpha("B");
    belgique.SetIntitule("Belgique");
    const std::vector<const TPays*> liste = {&france, &belgique};
    // With no code given, the name is matched without regard to case; an unknown name gives an
    // empty code.
    EXPECT_EQ(IdentifiantPaysSynchronise("BELGIQUE", "", liste), "B");
    EXPECT_EQ(IdentifiantPaysSynchronise("F - France", "F", liste), "F");
    EXPECT_EQ(IdentifiantPaysSynchronise("Inconnu", "", liste), "");
    EXPECT_EQ(CodePaysSelectionne(""), "NAV");
    EXPECT_EQ(CodePaysSelectionne("B"), "B");

    TDonneesEntrepriseGreco donnees;
    donnees.siren = "732829320";
    // A name made of "Raison sociale " and the SIREN itself counts as not found; a real name, as
    // set below, does not.
    donnees.raisonSociale = "Raison sociale 732829320";
    EXPECT_TRUE(GrecoNonTrouve(donnees));
    donnees.raisonSociale = "DUPONT";
    EXPECT_FALSE(GrecoNonTrouve(donnees));

    TEntreprise& vide = space.Create<TEntreprise>();
    EXPECT_FALSE(EntrepriseRenseignee(vide));
    vide.SetAdresseVille("LYON");
    EXPECT_TRUE(EntrepriseRenseignee(vide));

    // The numbers add up from 5: the flag adds 1 and a second argument of 1 adds 2, so true with 1
    // gives 5 + 1 + 2 = 8.
    EXPECT_EQ(TypeLicenceGreco(true, 0), 6);
    EXPECT_EQ(TypeLicenceGreco(true, 1), 8);
    EXPECT_EQ(TypeLicenceGreco(false, 0), 5);
    EXPECT_EQ(TypeLicenceGreco(false, 1), 7);
    // Both a first value other than 0 and a text are needed, else the constant is returned.
    EXPECT_EQ(TexteGreco(0, "texte"), kJamaisGreco);
    EXPECT_EQ(TexteGreco(45000, ""), kJamaisGreco);
    EXPECT_EQ(TexteGreco(45000, "texte"), "texte");
}

TEST(Droits, RightTwoShowsTheRecordButtonsUnderActiveDirectoryOnly) {
    // Without Active Directory the result is empty, which differs from false: the rule gives no
    // decision on the buttons.
    EXPECT_EQ(BoutonsFichesVisibles(false, false), std::nullopt);
    EXPECT_EQ(BoutonsFichesVisibles(true, false), false);
    EXPECT_EQ(BoutonsFichesVisibles(true, true), true);
}

}  // namespace
}  // namespace karvelon::test_ReglesEntrepriseTest
