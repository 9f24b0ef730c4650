// Report parameter maps, the list reports' period, and the runner's temporary files.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/testing/TempFolder.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uParametresRapports.h"

namespace karvelon::test_ParametresRapportsTest {
namespace {

// A label reads as its own name between brackets.
std::string Libelle(std::string_view nom) { return "<" + std::string(nom) + ">"; }

// Each switch acts on one value. PaysSet empties TitreApplication, and ActiveDirectory replaces
// the surname and first name of the controller by UtilisateurLigneCommande. The other labels are
// the same in all three cases, and FDCNom goes in as it stands, without passing through Libelle.
TEST(ParametresRapports, TheCommonHeaderFollowsTheCountryModeAndTheRightsMode) {
    struct Cas {
        bool paysSet;
        bool activeDirectory;
        const char* titre;
        const char* controleur;
    };
    const Cas cas[] = {
        {true, false, "", "Martin Jeanne"},
        {false, false, "Karvelon (V1.0.0.0)", "Martin Jeanne"},
        {false, true, "Karvelon (V1.0.0.0)", "jdupont"},
    };
    for (const Cas& c : cas) {
        // Every field is filled in each case, the unused ones too, so a wrong choice shows up as a
        // wrong text and not as an empty one.
        TSourceEntete source;
        source.PaysSet = c.paysSet;
        source.TitreApplication = "Karvelon (V1.0.0.0)";
        source.ActiveDirectory = c.activeDirectory;
        source.UtilisateurLigneCommande = "jdupont";
        source.ControleurNom = "Martin";
        source.ControleurPrenom = "Jeanne";
        source.FDCNom = "Gendarmerie";
        const TParametresRapport p = ParametresEnteteRapport(source, Libelle);
        EXPECT_EQ(p.Valeur("TitreApplication"), c.titre);
        EXPECT_EQ(p.Valeur("DataTextControleurNomPrenom"), c.controleur);
        EXPECT_EQ(p.Valeur("Page"), "<LabelRapport_Page>");
        EXPECT_EQ(p.Valeur("DataTextLibelleControleNo"), "<LabelControleNo>");
        EXPECT_EQ(p.Valeur("DataTextLibelleDu"), "<LabelSDu>");
        EXPECT_EQ(p.Valeur("DataTextLibellePeriode"), "<LabelSPeriode>");
        EXPECT_EQ(p.Valeur("DataTextLibelleControleur"), "<LabelSControleur>");
        EXPECT_EQ(p.Valeur("DataTextLibellePoliceDe"), "Gendarmerie");
    }
}

// The title depends on both arguments, the Vehicule label on the owner kind alone: kind 4 gives
// <LabelSControleur> for events and for plain lists. Kinds outside 1 to 4, here 0 and 5, give two
// empty texts and no error.
TEST(ParametresRapports, ListTitlesByOwnerKind) {
    struct Cas {
        bool evenements;
        int proprietaire;
        const char* titre;
        const char* vehicule;
    };
    const Cas cas[] = {
        {true, 1, "<LabelSTitreREF_EventFault_Driver>", "<LabelSConducteur1>"},
        {true, 2, "<LabelSTitreREF_EventFault_Vehicle>", "<LabelSVehicule>"},
        {true, 3, "<LabelSTitreREF_EventFault_Company>", "<LabelSEntreprise>"},
        {true, 4, "<LabelSTitreREF_EventFault_Controller>", "<LabelSControleur>"},
        {false, 1, "<LabelSTitreREF_List_Driver>", "<LabelSConducteur1>"},
        {false, 4, "<LabelSTitreREF_List_Controller>", "<LabelSControleur>"},
        {true, 0, "", ""},
        {false, 5, "", ""},
    };
    for (const Cas& c : cas) {
        const TTitreListe titre = TitreListe(c.evenements, c.proprietaire, Libelle);
        EXPECT_EQ(titre.Titre, c.titre) << c.proprietaire;
        EXPECT_EQ(titre.Vehicule, c.vehicule) << c.proprietaire;
    }
}

// Fills a source that has both a driver and a vehicle whatever the owner kind, so the tests can
// tell which one ParametresRapportREF picks. AvecEntete, PaysSet and Decalage keep the defaults of
// TSourceListe; a test that needs them switched on does so on its own copy.
TSourceListe SourceListe(int proprietaire) {
    TSourceListe s;
    s.TitreApplication = "Karvelon";
    s.IdTexte = "DUPONT Jean";
    s.Titre = "Titre";
    s.Proprietaire = proprietaire;
    s.AConducteur = true;
    s.ConducteurNom = "DUPONT";
    s.ConducteurPrenom = "Jean";
    s.DCNumero = "F1234";
    s.DateNaissance = "01/02/1980";
    s.AVehicule = true;
    s.VehiculePays = "F";
    s.Immatriculation = "AB-123-CD";
    s.NomCondense = "Transports Martin";
    s.FDCNom = "Gendarmerie";
    s.NumeroBDC = "42";
    s.ControleDate = "05/01/2024";
    s.DebutPeriode = "01/12/2023";
    s.FinPeriode = "05/01/2024";
    s.ControleurNom = "Martin";
    s.ControleurPrenom = "Jeanne";
    return s;
}

TEST(ParametresRapports, ListIdentityAndHiddenTextsByOwnerKind) {
    struct Cas {
        int proprietaire;
        const char* identite;
        bool text46;
        bool text5;
    };
    // Kind 1 shows the driver and kind 2 the country and the plate joined by " - ". Any other kind
    // here, even the unknown 7, falls back to NomCondense.
    const Cas cas[] = {
        {1, "DUPONT Jean", true, true},
        {2, "F - AB-123-CD", false, true},
        {3, "Transports Martin", false, false},
        {4, "Transports Martin", false, true},
        {7, "Transports Martin", false, false},
    };
    for (const Cas& c : cas) {
        const TParametresRapport p = ParametresRapportREF(SourceListe(c.proprietaire), Libelle);
        EXPECT_EQ(p.Valeur("Identite"), c.identite) << c.proprietaire;
        // DataText46 and DataText15 go together and are shown for a driver's list only, so one
        // column of the table serves both.
        EXPECT_EQ(p.Visibilite("DataText46"), c.text46) << c.proprietaire;
        EXPECT_EQ(p.Visibilite("DataText15"), c.text46) << c.proprietaire;
        EXPECT_EQ(p.Visibilite("DataText5"), c.text5) << c.proprietaire;
        EXPECT_EQ(p.Visibilite("DataText12"), true);
        // For the other kinds the card number must be missing, not empty: has_value() tells the
        // two apart, which a comparison with "" could not do.
        EXPECT_EQ(p.Valeur("NumeroCarte").has_value(), c.proprietaire == 1) << c.proprietaire;
        // IDVehicule receives IdTexte for each owner kind, even when the list belongs to a driver.
        EXPECT_EQ(p.Valeur("IDVehicule"), "DUPONT Jean");
    }
}

// The project keeps the values of the list printed before: a driver's or a vehicle's list printed
// without a current one empties its identity.
TEST(ParametresRapports, AListWithoutItsDriverOrVehicleEmptiesTheIdentity) {
    // Only the flag changes. The driver's name, card number and birth date stay in the source, so
    // the empty values below must come from AConducteur and not from missing data.
    TSourceListe sansConducteur = SourceListe(1);
    sansConducteur.AConducteur = false;
    const TParametresRapport conducteur = ParametresRapportREF(sansConducteur, Libelle);
    // Valeur gives an optional, and one without a value is not equal to "". The loop therefore
    // requires each name to be set to an empty text; leaving it out would let the value of the
    // previous list stand.
    for (const char* nom : {"Identite", "Carte", "NumeroCarte", "DateNaissance", "DateNaiss"})
        EXPECT_EQ(conducteur.Valeur(nom), "") << nom;
    EXPECT_EQ(conducteur.Valeur("NomCondense"), "Transports Martin");
    TSourceListe sansVehicule = SourceListe(2);
    sansVehicule.AVehicule = false;
    EXPECT_EQ(ParametresRapportREF(sansVehicule, Libelle).Valeur("Identite"), "");
}

// Printed without its header, a list empties every header value the list printed before set.
TEST(ParametresRapports, AListWithoutHeaderEmptiesTheHeader) {
    const char* const entete[] = {"Ligne0",     "NumeroBDC",  "DateControle",          "ControleDate",
                                  "Periode",    "PeriodeTXT", "Controleur",            "Controleur_Nom_Prenom",
                                  "LieuCommune_CodePostal",   "Resume",                "DP"};
    // SourceListe leaves the place and the summary unset. They are filled here because the loop
    // expects every name in entete to have a text when the header is printed.
    TSourceListe s = SourceListe(1);
    s.LieuCommune_CodePostal = "Paris 75001";
    s.Resume = "R: AB-123-CD";
    s.AvecEntete = true;
    const TParametresRapport avec = ParametresRapportREF(s, Libelle);
    s.AvecEntete = false;
    const TParametresRapport sans = ParametresRapportREF(s, Libelle);
    for (const char* nom : entete) {
        // value_or("") makes a missing value fail like an empty one when the header is on. With
        // the header off, the value must exist and be empty.
        EXPECT_NE(avec.Valeur(nom).value_or(""), "") << nom;
        EXPECT_EQ(sans.Valeur(nom), "") << nom;
    }
}

TEST(ParametresRapports, ListHeaderColumnsAndCountryMode) {
    TSourceListe s = SourceListe(1);
    TParametresRapport p = ParametresRapportREF(s, Libelle);
    EXPECT_EQ(p.Valeur("NumeroBDC"), "");
    // Visibility has three states: shown, hidden, or no value when the parameters say nothing
    // about the item. Here nothing is said; further down a comparison with false requires it to be
    // hidden explicitly.
    EXPECT_FALSE(p.Visibilite("DataText41").has_value());
    EXPECT_EQ(p.Valeur("Col1"), "<LabelSREFStartDate>");
    EXPECT_EQ(p.Valeur("CorpsControle"), "Gendarmerie");

    s.AvecEntete = true;
    s.PaysSet = true;
    s.Decalage = true;
    s.CodeDepartement = "75";
    p = ParametresRapportREF(s, Libelle);
    EXPECT_EQ(p.Valeur("NumeroBDC"), "42");
    EXPECT_EQ(p.Valeur("PeriodeTXT"), "01/12/2023 - 05/01/2024");
    EXPECT_EQ(p.Valeur("Controleur_Nom_Prenom"), "Martin Jeanne");
    EXPECT_EQ(p.Valeur("DP"), ":");
    EXPECT_EQ(p.Visibilite("DataText41"), false);
    EXPECT_EQ(p.Visibilite("DataText50"), false);
    // The start and end columns carry the (UTC) suffix, while the duration in Col5 does not, as a
    // length of time has no time zone.
    EXPECT_EQ(p.Valeur("Col1"), "<LabelSREFStartDate> (UTC)");
    EXPECT_EQ(p.Valeur("Col2"), "<LabelSREFEndDate> (UTC)");
    EXPECT_EQ(p.Valeur("Col5"), "<LabelSDuree>");
    // The department code is added after the name of the service, with a blank between them.
    EXPECT_EQ(p.Valeur("CorpsControle"), "Gendarmerie 75");
}

TEST(ParametresRapports, ThePeriodOfACompanyControlKeepsItsLastDay) {
    // A TDateTime counts days, with the time of day as the fraction: 45299.5 is noon of day 45299,
    // and finCalc is the midnight that closes that day.
    const TDateTime debut = 45260;       // first day at midnight
    const TDateTime finCalc = 45300;     // the day after the last day
    const TDateTime controle = 45299.5;  // the control's date and time
    struct Cas {
        int typeLieu;
        TDateTime rangDebut, rangFin;
        bool garde;
    };
    // Place types 0 and 1 end the period at finCalc, type 2 at the control's own time. A range
    // from 45299.75 (18:00) to 45299.8 (19:12) comes after noon, so only type 2 rejects it. Both
    // bounds are inclusive: a range that starts exactly at the end or ends exactly at the start is
    // kept, and one that ends 1/86400 of a day, one second, too early is not.
    const Cas cas[] = {
        {0, 45299.75, 45299.8, true},                       // the last day of a company control
        {1, 45299.75, 45299.8, true},                       // the same at an office
        {2, 45299.75, 45299.8, false},                      // roadside: after the control date
        {2, controle, controle + 1, true},                  // starting exactly at the period end
        {0, finCalc, finCalc + 1, true},
        {0, debut - 1, debut - 1.0 / 86400, false},         // ending one second before the start
        {0, debut - 1, debut, true},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(DansPeriodeListe(c.rangDebut, c.rangFin, PeriodeListe(c.typeLieu, debut, finCalc, controle)), c.garde)
            << c.typeLieu << " " << c.rangDebut;
}

TEST(FichiersTemporaires, ANewTemporaryFileIsUniqueAndPrivate) {
    const testing::TempFolder dossier;
    // GetFichierTemporaire has to follow TMPDIR, so its files land in the test's own folder.
    setenv("TMPDIR", dossier.Path().c_str(), 1);
    const std::string a = GetFichierTemporaire();
    const std::string b = GetFichierTemporaire();
    unsetenv("TMPDIR");
    EXPECT_NE(a, b);
    for (const std::string& f : {a, b}) {
        // Path() ends with a slash and parent_path() drops it, hence the one added back before
        // comparing.
        EXPECT_EQ(std::filesystem::path(f).parent_path().string() + "/", dossier.Path());
        EXPECT_EQ(std::filesystem::path(f).filename().string().front(), '~');
        EXPECT_EQ(std::filesystem::path(f).extension(), ".pdf");
        EXPECT_EQ(std::filesystem::status(f).permissions() & std::filesystem::perms::group_all, std::filesystem::perms::none);
    }
}

TEST(FichiersTemporaires, LockedFilesStayAndAFailureDoesNotStopTheWalk) {
    const testing::TempFolder dossier;
    // The first four files are created on disk; File only builds a path, so absent.pdf is a name
    // without a file.
    std::vector<std::string> fichiers = {dossier.WriteFile("a.pdf", "a"), dossier.WriteFile("verrou.pdf", "b"),
                                         dossier.WriteFile("panne.pdf", "c"), dossier.WriteFile("d.pdf", "d"),
                                         dossier.File("absent.pdf")};
    std::vector<std::string> vus;
    // Stands in for the lock check: it notes each file it is asked about, throws for panne.pdf,
    // reports verrou.pdf as locked and leaves the rest to FichierVerrouille.
    auto verrouille = [&](const std::string& f) {
        vus.push_back(std::filesystem::path(f).filename());
        if (f.ends_with("panne.pdf"))
            throw std::runtime_error("panne");
        return f.ends_with("verrou.pdf") || FichierVerrouille(f);
    };
    SupprimeFichiersTemporaires(fichiers, verrouille);
    // The walk goes from the last entry to the first, so taking an entry out does not shift those
    // still to be visited. It also goes on to verrou.pdf and a.pdf after the exception on
    // panne.pdf.
    EXPECT_EQ(vus, (std::vector<std::string>{"absent.pdf", "d.pdf", "panne.pdf", "verrou.pdf", "a.pdf"}));
    // The list is changed in place and keeps its order. Only the deleted files, a.pdf and d.pdf,
    // leave it; the locked, the failed and the absent ones stay for another walk.
    EXPECT_EQ(fichiers, (std::vector<std::string>{dossier.File("verrou.pdf"), dossier.File("panne.pdf"), dossier.File("absent.pdf")}));
    EXPECT_FALSE(std::filesystem::exists(dossier.File("a.pdf")));
    EXPECT_TRUE(std::filesystem::exists(dossier.File("verrou.pdf")));
    // Released at a later walk.
    SupprimeFichiersTemporaires(fichiers);
    // Without the test's check, verrou.pdf and panne.pdf are now deleted, while the absent name
    // stays listed even after a second walk.
    EXPECT_EQ(fichiers, (std::vector<std::string>{dossier.File("absent.pdf")}));
    EXPECT_FALSE(std::filesystem::exists(dossier.File("verrou.pdf")));
}

}  // namespace
}  // namespace karvelon::test_ParametresRapportsTest
