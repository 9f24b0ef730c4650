// The reference-file builder: its outputs per format, byte for byte, and its errors.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "infringement-tools/BlocFixeInfractions.h"
#include "infringement-tools/ConstructeurInfractions.h"
#include "platform/CodePage.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::testing {
namespace {

// Headings, excluded codes and lines of every length; "\xE9" is a Windows-1252 byte.
constexpr const char* kEntree =
    "Code;Nom;Texte;Suite;F5;F6;F7;F8;F9;F10;F11;F12;F13;F14\r\n"
    ";;;;\r\n"
    "27795;Exclu;a;b;1;;2;3;CEE\r\n"
    "20871;Exclu;a;b;1;;2;3;CEE\r\n"
    "27790;Exclu\r\n"
    "27811;Exclu\r\n"
    "278112;Pas exclu\n"
    "N\xB0 9;Num\xE9ro;Lib\xE9ll\xE9;Constat=1;5;6;7;8;CEE;10;11;12;CEE;E14\r\n"
    "12;Court;Texte\r"
    "30;a;b;c;d;e;f;g;ARV1;i;j;k;OLR1\r\n";

class ConstructeurInfractionsTest : public ::testing::Test {
protected:
    // Two names are written in another letter case than the fixed spelling, so the builder has to
    // find its files whatever their case. The 2010 header ends in a bare line feed, which the
    // output must turn into CR LF, and the empty internal file must add nothing.
    ConstructeurInfractionsTest() {
        temp.WriteFile("Torva-Infrac-En-tete.txt", "; En-t\xEAte bulgare\r\nD;LANGUE;bul\r\n");
        temp.WriteFile("INFRACTIONS-INTERNES.TXT", "I;INT1;NomReduit=Interne\r\n");
        temp.WriteFile("Torva-Infrac-En-tete2010.txt", "; 2010\n");
        temp.WriteFile("Infractions-internes2010.txt", "");
        temp.WriteFile("torva-infrac-en-tete-complement.txt", "; Compl\xE9ment\r\nG;9;Neuf\r\n");
    }
    // The temporary folder serves both as the place of the CSV and as the folder of the header
    // files. Every build writes the same out.REF.
    TIssueConstruction Construit(TFormatInfractions format, const std::string& entree = "in.csv") {
        return ConstruitFichierInfractions(temp.File(entree), temp.File("out.REF"), format, temp.Path());
    }
    // The table holds UTF-8 lines without line ends; converting them and adding CR LF gives the
    // bytes expected in the output.
    static std::string BlocFixe() {
        std::string texte;
        for (std::string_view ligne : BlocFixeInfractions()) texte += platform::Utf8ToCp1252(std::string(ligne)) + "\r\n";
        return texte;
    }

    TempFolder temp;
};

TEST_F(ConstructeurInfractionsTest, EachFormatWritesItsLinesInItsOrder) {
    // This input mixes CR LF, LF and CR line ends. The heading, the line without a code and the
    // four excluded codes must vanish, while 278112, which merely begins like an excluded code,
    // stays.
    temp.WriteFile("in.csv", kEntree);
    // Each format picks other columns. For N° 9, whose columns 5 to 8 hold their own numbers, the
    // gravity is column 8 in Bulgare, 7 in France2010 and 5 in Complement, and the sub-group is
    // column 5, 11 and 7. Bulgare joins columns 3 and 4 with " ; " even when both are empty.
    // France2010 writes CodeEurope for N° 9 alone, the one row with a column 14. Complement has
    // neither fixed block nor internal file.
    const struct {
        TFormatInfractions format;
        std::string attendu;
    } cas[] = {
        {TFormatInfractions::Bulgare,
         "; En-t\xEAte bulgare\r\nD;LANGUE;bul\r\n" + BlocFixe() + "I;INT1;NomReduit=Interne\r\n"
         "\r\nI;278112;NomReduit=Pas exclu\r\nI;278112;Libelle= ; \r\nI;278112;Constat= ; \r\n"
         "I;278112;CodeInfractionInterne=\r\nI;278112;Gravite=\r\nI;278112;Sousgroupe=\r\n"
         "I;278112;CodeReglementation=\r\n"
         "\r\nI;N\xB0 9;NomReduit=Num\xE9ro\r\nI;N\xB0 9;Libelle=Lib\xE9ll\xE9 ; Constat=1\r\n"
         "I;N\xB0 9;Constat=Lib\xE9ll\xE9 ; Constat=1\r\nI;N\xB0 9;CodeInfractionInterne=7\r\n"
         "I;N\xB0 9;Gravite=8\r\nI;N\xB0 9;Sousgroupe=5\r\nI;N\xB0 9;CodeReglementation=CEE\r\n"
         "\r\nI;12;NomReduit=Court\r\nI;12;Libelle=Texte ; \r\nI;12;Constat=Texte ; \r\n"
         "I;12;CodeInfractionInterne=\r\nI;12;Gravite=\r\nI;12;Sousgroupe=\r\nI;12;CodeReglementation=\r\n"
         "\r\nI;30;NomReduit=a\r\nI;30;Libelle=b ; c\r\nI;30;Constat=b ; c\r\n"
         "I;30;CodeInfractionInterne=f\r\nI;30;Gravite=g\r\nI;30;Sousgroupe=d\r\nI;30;CodeReglementation=ARV1\r\n"},
        {TFormatInfractions::France2010,
         "; 2010\r\n" + BlocFixe() +
         "\r\nI;278112;NomReduit=Pas exclu\r\nI;278112;Libelle=Pas exclu\r\nI;278112;Constat=\r\n"
         "I;278112;CodeInfractionInterne=\r\nI;278112;SousGroupe=\r\nI;278112;Gravite=\r\n"
         "I;278112;CodeReglementation=\r\nI;278112;CodeNational=278112\r\n"
         "\r\nI;N\xB0 9;NomReduit=Num\xE9ro\r\nI;N\xB0 9;Libelle=Num\xE9ro\r\nI;N\xB0 9;Constat=Lib\xE9ll\xE9\r\n"
         "I;N\xB0 9;CodeInfractionInterne=\r\nI;N\xB0 9;SousGroupe=11\r\nI;N\xB0 9;Gravite=7\r\n"
         "I;N\xB0 9;CodeReglementation=UE\r\nI;N\xB0 9;CodeNational=N\xB0 9\r\nI;N\xB0 9;CodeEurope=E14\r\n"
         "\r\nI;12;NomReduit=Court\r\nI;12;Libelle=Court\r\nI;12;Constat=Texte\r\n"
         "I;12;CodeInfractionInterne=\r\nI;12;SousGroupe=\r\nI;12;Gravite=\r\n"
         "I;12;CodeReglementation=\r\nI;12;CodeNational=12\r\n"
         "\r\nI;30;NomReduit=a\r\nI;30;Libelle=a\r\nI;30;Constat=b\r\n"
         "I;30;CodeInfractionInterne=\r\nI;30;SousGroupe=j\r\nI;30;Gravite=f\r\n"
         "I;30;CodeReglementation=OLR1\r\nI;30;CodeNational=30\r\n"},
        {TFormatInfractions::Complement,
         "; Compl\xE9ment\r\nG;9;Neuf\r\n"
         "\r\nI;278112;NomReduit=Pas exclu\r\nI;278112;Libelle=\r\nI;278112;Constat=\r\n"
         "I;278112;Gravite=\r\nI;278112;SousGroupe=\r\nI;278112;CodeReglementation=\r\nI;278112;CodeNational=\r\n"
         "\r\nI;N\xB0 9;NomReduit=Num\xE9ro\r\nI;N\xB0 9;Libelle=Lib\xE9ll\xE9\r\nI;N\xB0 9;Constat=Constat=1\r\n"
         "I;N\xB0 9;Gravite=5\r\nI;N\xB0 9;SousGroupe=7\r\nI;N\xB0 9;CodeReglementation=8\r\n"
         "I;N\xB0 9;CodeNational=CEE\r\n"
         "\r\nI;12;NomReduit=Court\r\nI;12;Libelle=Texte\r\nI;12;Constat=\r\n"
         "I;12;Gravite=\r\nI;12;SousGroupe=\r\nI;12;CodeReglementation=\r\nI;12;CodeNational=\r\n"
         "\r\nI;30;NomReduit=a\r\nI;30;Libelle=b\r\nI;30;Constat=c\r\n"
         "I;30;Gravite=d\r\nI;30;SousGroupe=f\r\nI;30;CodeReglementation=g\r\nI;30;CodeNational=ARV1\r\n"},
    };
    // The three builds share one output file, so an exact match also proves that a build replaces
    // what the one before it wrote.
    for (const auto& c : cas) {
        ASSERT_EQ(Construit(c.format), TIssueConstruction::Terminee);
        // The number of the format is added to the message because the failing text alone does not
        // tell which case it was.
        EXPECT_EQ(temp.ReadFile("out.REF"), c.attendu) << static_cast<int>(c.format);
    }
}

TEST_F(ConstructeurInfractionsTest, TheFixedBlockIsWindows1252WithItsTexts) {
    const std::string bloc = BlocFixe();
    // The first line is 19 bytes with é as a single byte: 2 for "; ", 15 for the word and 2 for
    // the line end. Left in UTF-8 it would take 20.
    EXPECT_EQ(bloc.substr(0, 19), "; R\xE9glementations\r\n");
    // The texts are compared letter for letter, so any change of wording in the table has to be
    // made here as well.
    EXPECT_NE(bloc.find("S;332;IGNALISATION / ETIQUETAGEDELIT;2\r\n"), std::string::npos);
    EXPECT_NE(bloc.find("S;419;VOYG DELIT : DROIT CPT AUTRUI NON JSUTIFIE;3\r\n"), std::string::npos);
    EXPECT_TRUE(bloc.ends_with(";\r\nG;1;4\xE8me classe\r\nG;2;5\xE8me classe\r\nG;3;D\xE9lit\r\n"
                              "G;5;1\xE8re et 2nd classe\r\nG;6;3\xE8me classe\r\n;\r\n"));
    // Pins the number of table lines, so that a line lost or added in the middle is noticed even
    // though only a few are compared by text.
    EXPECT_EQ(BlocFixeInfractions().size(), 137u);
}

TEST_F(ConstructeurInfractionsTest, HeadingsAndExcludedCodesOnlyGiveTheHeader) {
    // 20356 stands alone without a separator and the last line has values but no code; both must
    // be dropped like the others.
    temp.WriteFile("in.csv", "Code;Nom\r\n27800;a\r\n20356\r\n20369;b\r\n;12;13\r\n");
    ASSERT_EQ(Construit(TFormatInfractions::Complement), TIssueConstruction::Terminee);
    // With no type left, not even the blank line that precedes a type is written. Bulgare still
    // gets its fixed block and internal file, which do not depend on the CSV.
    EXPECT_EQ(temp.ReadFile("out.REF"), "; Compl\xE9ment\r\nG;9;Neuf\r\n");
    ASSERT_EQ(Construit(TFormatInfractions::Bulgare), TIssueConstruction::Terminee);
    EXPECT_EQ(temp.ReadFile("out.REF"), "; En-t\xEAte bulgare\r\nD;LANGUE;bul\r\n" + BlocFixe() + "I;INT1;NomReduit=Interne\r\n");
}

// The cases sit on both sides of the bounds 27790 and 27811, which are themselves excluded. 277900
// falls between them in text order but must be kept, and a space before or after makes a different
// code.
TEST(ConstructeurInfractions, ExcludedCodes) {
    const struct {
        const char* code;
        bool exclu;
    } cas[] = {{"27790", true},  {"27800", true},   {"27811", true},  {"27789", false}, {"27812", false},
               {"20356", true},  {"20369", true},   {"20871", true},  {"20370", false}, {"20870", false},
               {"2779", false},  {"277900", false}, {" 27795", false}, {"27795 ", false}};
    for (const auto& c : cas) EXPECT_EQ(CodeExclu(c.code), c.exclu) << c.code;
}

// Both spellings of a regulation lead to the same identifier. A value outside the table passes
// through unchanged, lower-case arv1 and the empty text included.
TEST(ConstructeurInfractions, RegulationsOfTheComplementaryFormat) {
    const struct {
        const char* valeur;
        const char* attendu;
    } cas[] = {{"CEE", "UE"}, {"ARV1", "OTR1"}, {"OLR1", "OTR1"}, {"ARV2", "OTR2"}, {"OLR2", "OTR2"},
               {"AETR", "AETR"}, {"arv1", "arv1"}, {"", ""}};
    for (const auto& c : cas) EXPECT_EQ(ReglementationComplement(c.valeur), c.attendu) << c.valeur;
}

TEST(ConstructeurInfractions, FieldsAreNumberedFromOneAndEmptyBeyondTheLine) {
    // The separator at the end opens a fourth, empty field. Asking for field 0 or one past the end
    // gives an empty text, which is what lets a short row such as "12;Court;Texte" be converted.
    const auto champs = ChampsCsv("a;;c;");
    EXPECT_EQ(champs.size(), 4u);
    const struct {
        std::size_t numero;
        const char* attendu;
    } cas[] = {{0, ""}, {1, "a"}, {2, ""}, {3, "c"}, {4, ""}, {5, ""}, {99, ""}};
    for (const auto& c : cas) EXPECT_EQ(Champ(champs, c.numero), c.attendu) << c.numero;
}

// Only a three-letter part before the extension is carried over; two or four letters give xxx. The
// folder and the rest of the name are replaced, and the extension comes out in capitals.
TEST(ConstructeurInfractions, OutputNameOfTheComplementaryFormat) {
    const struct {
        const char* nom;
        const char* attendu;
    } cas[] = {{"INFRACTION-C.fra.ref", "INFRACTION-C.fra.REF"}, {"x/y/autre.bul.REF", "INFRACTION-C.bul.REF"},
               {"INFRACTION-C.fr.REF", "INFRACTION-C.xxx.REF"}, {"INFRACTION-C.fran.REF", "INFRACTION-C.xxx.REF"},
               {"torva-infrac-out.txt", "INFRACTION-C.xxx.REF"}, {"deu.REF", "INFRACTION-C.deu.REF"},
               {"", "INFRACTION-C.xxx.REF"}};
    for (const auto& c : cas) EXPECT_EQ(NomSortieComplement(c.nom), c.attendu) << c.nom;
}

// A missing CSV has its own result, distinct from the conversion errors, and must not leave an
// empty output behind.
TEST_F(ConstructeurInfractionsTest, AMissingInputWritesNothing) {
    EXPECT_EQ(Construit(TFormatInfractions::Complement, "absent.csv"), TIssueConstruction::EntreeIntrouvable);
    EXPECT_FALSE(std::filesystem::exists(temp.File("out.REF")));
}

// The output may be opened only once all inputs have been read; otherwise the old content would be
// lost when a header turns out to be missing.
TEST_F(ConstructeurInfractionsTest, LaterErrorsLeaveTheOutputUntouched) {
    temp.WriteFile("in.csv", kEntree);
    temp.WriteFile("out.REF", "ancien");
    std::filesystem::remove(temp.File("Torva-Infrac-En-tete2010.txt"));
    EXPECT_EQ(Construit(TFormatInfractions::France2010), TIssueConstruction::ErreurConversion);
    // The Bulgare header is still there, so this failure comes from the internal file alone.
    std::filesystem::remove(temp.File("INFRACTIONS-INTERNES.TXT"));
    EXPECT_EQ(Construit(TFormatInfractions::Bulgare), TIssueConstruction::ErreurConversion);
    EXPECT_EQ(temp.ReadFile("out.REF"), "ancien");

    // All inputs of this format exist; what fails is writing into a folder that does not exist.
    EXPECT_EQ(ConstruitFichierInfractions(temp.File("in.csv"), temp.File("absent/out.REF"),
                                          TFormatInfractions::Complement, temp.Path()),
              TIssueConstruction::ErreurConversion);
    EXPECT_EQ(temp.ReadFile("out.REF"), "ancien");
}

}  // namespace
}  // namespace karvelon::testing
