// The list the program's infringement reference is made from, and how the builder makes it.
#include <string>

#include <gtest/gtest.h>

#include "infringement-tools/ReferenceLivree.h"
#include "model/reference/uReferenceInfractionsLivree.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::testing {
namespace {

// The build has to define this macro as the path of the folder that holds the list.
const std::string kDonnees = KARVELON_DONNEES_INFRACTIONS;

TEST(ListeLivreeTest, EveryNationalCodeOfTheListIsTheBuildersWithItsInternalCode) {
    // The fields below are views into this text, so it needs a name that outlives the loop; a
    // temporary would leave them dangling.
    const std::string liste = platform::ReadFileBounded(kDonnees + "/" + kListeLivree, 1u << 20);
    int nationaux = 0;
    int autres = 0;
    for (std::string_view ligne : LignesTexte(liste)) {
        const std::vector<std::string_view> f = ChampsCsv(ligne);
        const std::string code(Champ(f, 1));
        if (code == "NATINF") continue;  // the heading
        SCOPED_TRACE(std::string(ligne));
        if (code.empty()) {
            // A row without a national code needs column 6, which becomes its code in the internal
            // file, as UE-7 does below.
            ++autres;
            EXPECT_FALSE(Champ(f, 6).empty());
        } else {
            // Each national code here must be one the builder skips, or the type would be written
            // twice. Column 5 has to agree with the code's own table of internal codes.
            ++nationaux;
            EXPECT_TRUE(CodeExclu(code));
            EXPECT_EQ(Champ(f, 5), CodeInterne2010(code));
        }
        EXPECT_EQ(Champ(f, 13), "CEE");
    }
    // Adding or removing a row of the list means changing these totals.
    EXPECT_EQ(nationaux, 22);
    EXPECT_EQ(autres, 21);
}

TEST(ListeLivreeTest, TheBuilderMakesOfTheProjectsListTheReferenceTheProgramShips) {
    TempFolder temp;
    ASSERT_EQ(ConstruitReferenceLivree(kDonnees, temp.Path(), temp.File("out.REF")), TIssueConstruction::Terminee);
    // Compared byte for byte: a change to the list, its header or the builder needs the shipped
    // text to be renewed.
    EXPECT_EQ(temp.ReadFile("out.REF"), ReferenceInfractionsLivree());
}

// A national code the builder excludes and a type without one go to the internal-infringements
// file; a national code it does not exclude is converted by the builder itself, once.
TEST(ListeLivreeTest, TheInternalFileTakesWhatTheBuilderDoesNotConvert) {
    TempFolder temp;
    temp.WriteFile("donnees/Torva-Infrac-En-tete2010.txt", "; En-tête\n");
    // The rows stand for the three cases: an excluded code, no code with UE-7 in column 6, and a
    // code the builder converts. The input is UTF-8 with LF, the output Windows-1252 with CR LF.
    temp.WriteFile("donnees/Infractions2010.csv",
                   "NATINF;Nom;Constat;Libellé;Interne;Référence;Gravité\n"
                   "27790;Journalière;Le &DDEBUT&;Dépassement;203;;1;;;;322;;CEE;B1\n"
                   ";Réduits;Repos;Repos réduits;7;UE-7;;;;;;;CEE\n"
                   "12345;Autre;Constat;Libellé;9;;2;;;;1;;CEE\n");
    ASSERT_EQ(ConstruitReferenceLivree(temp.File("donnees"), temp.File("travail"), temp.File("out.REF")),
              TIssueConstruction::Terminee);
    // UE-7 has no gravity or sub-group, so those lines are left out, whereas CodeNational is
    // written even when empty. The literals are split after \xe9 because the d that follows would
    // be read as another hex digit.
    EXPECT_EQ(temp.ReadFile("travail/Infractions-internes2010.txt"),
              "\r\nI;27790;NomReduit=Journali\xe8re\r\nI;27790;Libelle=D\xe9passement\r\nI;27790;Constat=Le &DDEBUT&\r\n"
              "I;27790;CodeInfractionInterne=203\r\nI;27790;SousGroupe=322\r\nI;27790;Gravite=1\r\n"
              "I;27790;CodeReglementation=UE\r\nI;27790;CodeNational=27790\r\nI;27790;CodeEurope=B1\r\n"
              "\r\nI;UE-7;NomReduit=R\xe9" "duits\r\nI;UE-7;Libelle=Repos r\xe9" "duits\r\nI;UE-7;Constat=Repos\r\n"
              "I;UE-7;CodeInfractionInterne=7\r\nI;UE-7;CodeReglementation=UE\r\nI;UE-7;CodeNational=\r\n");
    const std::string sortie = temp.ReadFile("out.REF");
    EXPECT_EQ(sortie.find("; En-t\xeate\r\n"), 0u);
    EXPECT_NE(sortie.find(temp.ReadFile("travail/Infractions-internes2010.txt")), std::string::npos);
    EXPECT_NE(sortie.find("\r\nI;12345;NomReduit=Autre\r\n"), std::string::npos);
    // The first line with this code is also the last NomReduit line, so the type occurs in one
    // group that starts with its name.
    EXPECT_EQ(sortie.find("I;12345;"), sortie.rfind("I;12345;NomReduit"));  // once, its first line
    EXPECT_EQ(sortie.find("I;27790;NomReduit"), sortie.rfind("I;27790;NomReduit"));
}

TEST(ListeLivreeTest, AMissingListOrHeaderIsAnError) {
    TempFolder temp;
    EXPECT_EQ(ConstruitReferenceLivree(temp.File("donnees"), temp.Path(), temp.File("out.REF")),
              TIssueConstruction::EntreeIntrouvable);
    // Now the list exists but its header does not, which moves the failure from the input to the
    // conversion.
    temp.WriteFile("donnees/Infractions2010.csv", "NATINF\n");
    EXPECT_EQ(ConstruitReferenceLivree(temp.File("donnees"), temp.Path(), temp.File("out.REF")),
              TIssueConstruction::ErreurConversion);
    EXPECT_FALSE(std::filesystem::exists(temp.File("out.REF")));
}

}  // namespace
}  // namespace karvelon::testing
