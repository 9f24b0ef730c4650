// The tree of stored controls read from a control folder, the control folder of the reference-model
// file, and the edition and title chosen by the program's name.
#include <gtest/gtest.h>

#include <optional>

#include "backup/core/tests/TravailSauvegarde.h"
#include "backup/core/uEditionSauvegarde.h"
#include "backup/core/uListeControles.h"
#include "backup/core/uSauvegardeLogic.h"
#include "platform/SettingsStore.h"
#include "shell/core/uEdition.h"

namespace karvelon::test_sauvegarde {
namespace {

using Strings = std::vector<std::string>;

// The tree as lines: "2026 (3)", "  janv. (1)", "    A.XML".
Strings Lignes(const TElementList& liste, const std::string& retrait = "") {
    // Walks depth first: a group's line comes before those of its children, which get two more
    // spaces per level.
    Strings lignes;
    for (const auto& element : liste) {
        lignes.push_back(retrait + TSauvegardeLogic::TexteNoeud(*element));
        if (const auto* groupe = dynamic_cast<const TGroupeControle*>(element.get())) {
            const Strings dessous = Lignes(groupe->Children, retrait + "  ");
            lignes.insert(lignes.end(), dessous.begin(), dessous.end());
        }
    }
    return lignes;
}

TListeControles Liste(const TTravailSauvegarde& travail) {
    // Sorting is a separate step and touches the years' tree alone. The names in Ignores keep the
    // order in which the reading left them.
    TListeControles liste = ListeControlesRepertoire(travail.dossier);
    TrieArbre(liste.Annees);
    return liste;
}

TEST(ArbreControles, YearsMonthsAndLeavesSortedWithTheirCounts) {
    TTravailSauvegarde travail;
    // The files are written out of order, so the expected tree can't come from the order of
    // writing.
    travail.Ecrit("b_2.XML", EncodeDate(2026, 2, 3));
    // One minute before midnight still counts for the same day's month: the time of day plays no
    // part.
    travail.Ecrit("a_1.XML", EncodeDateTime(2026, 2, 20, 23, 59));
    travail.Ecrit("B_3.XML", EncodeDate(2026, 2, 1));
    travail.Ecrit("Z.XML", EncodeDate(2026, 12, 1));
    travail.Ecrit("C.XML", EncodeDate(2026, 1, 31));
    travail.Ecrit("D.xml", EncodeDate(2025, 11, 5));
    // Its controls fall in two months, so the file gets a leaf under November 2025 and another
    // under January 2026, and is counted in both years.
    travail.Ecrit("deux.XML", {EncodeDate(2025, 11, 6), EncodeDate(2026, 1, 2)});  // two controls
    // A model without controls gives no leaf and is not reported as unreadable either; the same
    // holds for the archive below, which is no XML file.
    travail.EcritMain("vide.XML", "<modelspace model=\"ModelControle\"></modelspace>");
    travail.EcritMain("archive.ZIP", "PK");

    const TListeControles liste = Liste(travail);
    EXPECT_TRUE(liste.Ignores.empty());
    // A group's count is that of the leaves below it: 2026 has 2 + 3 + 1 = 6. The order of names
    // is by character code, so "D.xml" also comes before "deux.XML".
    EXPECT_EQ(Lignes(liste.Annees), (Strings{
        "2025 (2)",
        "  nov. (2)",
        "    D.xml",
        "    deux.XML",
        "2026 (6)",
        "  janv. (2)",  // by number, not by name
        "    C.XML",
        "    deux.XML",
        "  févr. (3)",
        "    B_3.XML",  // upper case before lower case
        "    a_1.XML",
        "    b_2.XML",
        "  déc. (1)",
        "    Z.XML",
    }));
}

TEST(ArbreControles, DamagedFilesAreReadAsFarAsTheyGoOrLeftOutAndNamed) {
    TTravailSauvegarde travail;
    // A.XML serves to get the text of a valid file with two controls, from which the damaged ones
    // are made. It is removed at once, or it would show up in the tree.
    const std::string complet = Lit(travail.Ecrit("A.XML", {EncodeDate(2026, 3, 1), EncodeDate(2026, 4, 1)}));
    std::remove((travail.dossier / "A.XML").c_str());
    // Cut inside the second control: the first one is read.
    const std::size_t second = complet.rfind("<object class=\"Controle\"");
    ASSERT_NE(second, std::string::npos);
    // The searched tag start is 24 characters long, so a cut at 40 falls 16 characters after it,
    // with the second control begun but not closed.
    travail.EcritMain("coupe.XML", complet.substr(0, second + 40));
    travail.Ecrit("bon.XML", EncodeDate(2026, 3, 9));
    // A bad date in the second control leaves the whole file out.
    std::string mauvais = complet;
    // Searching from the second control leaves the first one's date intact, which is what shows
    // that a good first control does not save the file.
    const std::size_t date = mauvais.find("<controleDate>", second);
    ASSERT_NE(date, std::string::npos);
    // "<content>" has 9 characters, so the replaced one is the first of the date's value.
    mauvais.replace(mauvais.find("<content>", date) + 9, 1, "x");
    travail.EcritMain("mauvais.XML", mauvais);
    travail.EcritMain("sansdate.XML", "<object class=\"Controle\" id=\"1\"></object>");

    const TListeControles liste = Liste(travail);
    // April is missing, as the one control dated there was cut off. The count of March would be 3
    // if mauvais.XML had kept its first control.
    EXPECT_EQ(Lignes(liste.Annees), (Strings{"2026 (2)", "  mars (2)", "    bon.XML", "    coupe.XML"}));
    ASSERT_EQ(liste.Ignores.size(), 2u);
    // A search from the end limited to position 0 tests for a prefix: the file name is checked,
    // the reason after it is left free.
    EXPECT_EQ(liste.Ignores[0].rfind("mauvais.XML : ", 0), 0u) << liste.Ignores[0];
    EXPECT_EQ(liste.Ignores[1].rfind("sansdate.XML : ", 0), 0u) << liste.Ignores[1];
    const std::string message = MessageFichiersIgnores(liste.Ignores);
    EXPECT_EQ(message.rfind("Fichiers de contrôle illisibles, absents de la liste :\nmauvais.XML : ", 0), 0u) << message;
    EXPECT_EQ(MessageFichiersIgnores({}), "");
}

TEST(ArbreControles, AFolderWithoutControlsOrMissingGivesAnEmptyTree) {
    TTravailSauvegarde travail;
    EXPECT_TRUE(Liste(travail).Annees.empty());
    EXPECT_TRUE(ListeControlesRepertoire(travail.dossier / "absent").Annees.empty());
}

TEST(ArbreControles, TickingAGroupTicksItsSubtreeAndFindOrAddTakesTheLastOfAKey) {
    TElementList annees;
    // The reference stays valid when the list grows, because the list holds pointers and the
    // groups themselves do not move.
    TGroupeControle& premier = TrouveOuAjouteGroupe(annees, TGroupeControle::Annee, 2026);
    TrouveOuAjouteGroupe(premier.Children, TGroupeControle::Mois, 5).Children.push_back(
        std::make_unique<TElementControle>("X.XML"));
    annees.push_back(std::make_unique<TGroupeControle>(TGroupeControle::Annee, 2026));
    // Two groups now have the key 2026. The search returns the second one and adds none, so the
    // size stays 2.
    EXPECT_EQ(&TrouveOuAjouteGroupe(annees, TGroupeControle::Annee, 2026), annees.back().get());
    EXPECT_EQ(annees.size(), 2u);

    premier.SetChecked(true);
    // Year and month are ticked too, yet the result has size 1: ControlesCoches gives the files
    // and not the groups.
    ASSERT_EQ(ControlesCoches(annees).size(), 1u);
    EXPECT_EQ(ControlesCoches(annees).front()->Nom, "X.XML");
    premier.SetChecked(false);
    EXPECT_TRUE(ControlesCoches(annees).empty());
    EXPECT_EQ(TElement().GetText(), "TElement");
}

TEST(ArbreControles, TheControlFolderOfTheReferenceFile) {
    struct Case {
        const char* chemin;  // stored in the workstation; nullptr: no entry in the file
        std::string attendu;
    };
    TTravailSauvegarde travail;
    // Rooted paths, whether with a slash, a drive or a double backslash, come back unchanged. A
    // relative one is put behind the working folder, and without an entry that folder itself is
    // the answer.
    const Case cases[] = {
        {"/srv/ctrl", "/srv/ctrl"},
        {"D:\\Ctrl\\", "D:\\Ctrl\\"},
        {"\\\\srv\\ctrl", "\\\\srv\\ctrl"},
        {"Archives\\", travail.Travail() + "Archives\\"},
        {nullptr, travail.Travail()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chemin ? c.chemin : "(none)");
        const std::string fichier = travail.temp.File("ref.XML");
        if (c.chemin) {
            // The path goes through the real saving of the reference file, so the reading is
            // tested on what the program writes. The copy must overwrite, as each round uses the
            // same ref.XML.
            GetPoste(travail.module->Reference()).SetCheminFichierControle(c.chemin);
            travail.module->SaveReference();
            std::filesystem::copy_file(travail.FichierReference(), fichier,
                                       std::filesystem::copy_options::overwrite_existing);
        } else {
            travail.temp.WriteFile("ref.XML", "<modelspace model=\"ModelPyx\"></modelspace>");
        }
        EXPECT_EQ(GetCheminFichierControle(fichier), c.attendu);
    }
    EXPECT_EQ(GetCheminFichierControle(travail.temp.File("absent.XML")), travail.Travail());
}

TEST(ArbreControles, TheReferenceFileIsFoundInTheWorkingFolderWhateverTheToolsFolderAndCase) {
    TTravailSauvegarde travail;
    // The file prepared with the working folder must go, or it could be found in place of the one
    // each case writes.
    std::filesystem::remove(travail.FichierReference());
    const struct {
        const char* programme;
        // The spelling on disk is what must come back: "TORVA-BBACKUP" without its ending gives
        // "TORVA-B", which matches "TORVA-B.Xml" whatever the case.
        const char* fichier;
    } cases[] = {
        {"/opt/Backup/KarvelonBACKUP", "karvelon.xml"},
        {"/opt/backup/TORVA-BBACKUP", "TORVA-B.Xml"},
        {"/opt/Backup/karvelonbackup.exe", "KARVELON.XML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programme);
        travail.temp.WriteFile(std::string("travail/") + c.fichier, "x");
        SetNomProgramme(c.programme);
        EXPECT_EQ(NomFichierReferenceSauvegarde(), std::filesystem::path(travail.Travail()) / c.fichier);
        // The first and last cases differ in case alone, so a file left behind would be a second
        // match for the later one.
        std::filesystem::remove(travail.temp.File(std::string("travail/") + c.fichier));
    }
    SetNomProgramme("/opt/Backup/KarvelonBACKUP");
    // With no such file on disk the name is built from the program's: "KarvelonBACKUP" gives
    // "Karvelon.XML".
    EXPECT_EQ(NomFichierReferenceSauvegarde(), std::filesystem::path(travail.Travail()) / "Karvelon.XML");
    SetNomProgramme("");
}

TEST(EditionSauvegarde, TheNameChoosesTheEditionTitleAndLock) {
    karvelon::testing::TempFolder temp;
    // The settings go to a file of the test's own folder, so the user's real ones are neither read
    // nor changed.
    platform::SetSettingsStorePath(platform::SettingsScope::User, temp.File("registry.ini"));
    struct Case {
        const char* programme;
        std::optional<std::int64_t> stocke;
        int mode;
        const char* titre;
    };
    // The name can outweigh the stored mode: "TORVA-BBACKUP" gives 1 although 2 is stored.
    // "KarvelonBACKUP" takes the stored 2, and 0 when nothing is stored. "TORVA-B", without the
    // backup ending, gives 0 despite the stored 2.
    const Case cases[] = {
        {"/opt/TORVA-BBACKUP", 2, 1, "T.O.R.V.A. (V1.02-4)"},
        {"/opt/VuvuredeBackup.exe", std::nullopt, 2, "Rux-Swiss (V1.02-4)"},
        {"/opt/KarvelonBACKUP", 2, 2, "Rux-Swiss (V1.02-4)"},
        {"/opt/KarvelonBACKUP", std::nullopt, 0, "T.O.R.V.A. (V1.02-4)"},
        {"/opt/VIDEDUZAVIZUZE", 3, 3, ""},
        {"/opt/SauvegardeTORVA", 2, 0, "T.O.R.V.A. (V1.02-4)"},
        {"/opt/TORVA-B", 2, 0, "T.O.R.V.A. (V1.02-4)"},
    };
    // The title shows "V1.02-4" for this version: the second part is padded to two digits and the
    // third, 3, does not appear.
    SetFileVersion("1.2.3.4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programme);
        // The previous case's mode must be gone, otherwise the cases without a stored value would
        // read it.
        std::filesystem::remove(temp.File("registry.ini"));
        if (c.stocke) {
            platform::SettingsStore store;
            store.OpenKey("Software\\Zem\\TORVA\\LANG", true);
            store.WriteInteger("ModeApplication", *c.stocke);
        }
        SetNomProgramme(c.programme);
        EXPECT_EQ(GetModeApplicationSauvegarde(), c.mode);
        EXPECT_EQ(GetTitreApplicationSauvegarde(), c.titre);
    }
    // Version, program name and settings path are global to the process, so they are reset for the
    // tests that run after this one.
    SetFileVersion("");
    SetNomProgramme("");
    platform::SetSettingsStorePath(platform::SettingsScope::User, {});
    EXPECT_EQ(NomVerrouSauvegarde(true), "_TORVABACKUP_");
    EXPECT_EQ(NomVerrouSauvegarde(false), "_TORVA_");
}

}  // namespace
}  // namespace karvelon::test_sauvegarde
