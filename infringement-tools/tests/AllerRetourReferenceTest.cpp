// Files the builder writes, read back by the reference model's reader.
#include <string>

#include "infringement-tools/ConstructeurInfractions.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/tests/SystemeIDFixture.h"
#include "model/reference/uGestionInfraction.h"

namespace karvelon::testing {
namespace {

// Each test turns a CSV into out.REF and loads it through ConstruitEtLit, then checks the loaded
// records by code or id.
class AllerRetourReferenceTest : public SystemeIDTest {
protected:
    // The header files must exist before a build, which takes them from this same temporary
    // folder. They hold Windows-1252 bytes, while the texts expected below are UTF-8, so the
    // reader's conversion is tested too.
    AllerRetourReferenceTest() {
        Demarre();
        temp.WriteFile("Infractions-internes2010.txt", "; internes\r\n");
        temp.WriteFile("Torva-Infrac-En-tete2010.txt", "; France 2010\r\nD;PAYSREF;fra;2010\r\n");
        // This header declares type T9 itself, with leading spaces, a lower-case key and a value
        // that contains both separators, so the reader has to accept all three.
        temp.WriteFile("Torva-Infrac-En-tete-Complement.txt",
                       "; Compl\xE9ment\r\n;\r\nD;PAYSREF;bel\r\nG;9;Neuvi\xE8me\r\n"
                       "   I;T9;nomreduit=Depuis l'en-t\xEAte\r\nI;T9;LIBELLE=a;b=c\r\n");
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT ends this helper but not the
    // test that called it.
    void ConstruitEtLit(TFormatInfractions format, const std::string& csv) {
        temp.WriteFile("in.csv", csv);
        ASSERT_EQ(ConstruitFichierInfractions(temp.File("in.csv"), temp.File("out.REF"), format, temp.Path()),
                  TIssueConstruction::Terminee);
        ASSERT_TRUE(LitFichierReferenceInfraction(*lien, temp.File("out.REF")));
    }
    std::string Dictionnaire(const std::string& cle) { return GetDictionnaire(Reference()).GetValueString(cle, ""); }
};

TEST_F(AllerRetourReferenceTest, TheFrenchFormatGivesItsTypesWithTheFixedBlock) {
    // Counting columns from 1, column 2 feeds both the short name and the label, 3 the finding, 7
    // the gravity, 11 the sub-group, 13 the regulation and 14 the European code. The second row
    // stops at 13.
    ConstruitEtLit(TFormatInfractions::France2010,
                   "NATINF;Nom;Constat\r\n"
                   "11111;D\xE9passement;Constat=9h;4;5;6;1;8;9;10;322;12;CEE;E-1\r\n"
                   "22222;Sans;b;;;;6;;;;324;;AETR\r\n");
    EXPECT_TRUE(recus.Messages.empty());
    EXPECT_EQ(Dictionnaire("PAYSREF"), "fra;2010");
    // Neither the header nor the CSV of this test declares sub-group 332 or gravity 1; their lines
    // come from the fixed block.
    ASSERT_NE(ParCode<TInfractionSousGroupe>(332), nullptr);
    EXPECT_EQ(ParCode<TInfractionSousGroupe>(332)->GetIntitule(), "IGNALISATION / ETIQUETAGEDELIT");
    EXPECT_EQ(ParCode<TInfractionGravite>(1)->GetIntitule(), "4ème classe");

    const TInfractionType* t = Type("11111");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNomReduit(), "Dépassement");
    EXPECT_EQ(t->GetLibelle(), "Dépassement");
    EXPECT_EQ(t->GetConstat(), "Constat=9h");
    // Column 5 holds 5, yet this format writes the internal code empty, and an empty code reads
    // back as 0.
    EXPECT_EQ(t->GetCodeInfractionInterne(), 0);
    EXPECT_EQ(t->GetNATINF(), "11111");
    EXPECT_EQ(t->GetCodeEuropeen(), "E-1");
    EXPECT_EQ(t->GetrInfractionGravite(), ParCode<TInfractionGravite>(1));
    EXPECT_EQ(t->GetrInfractionSousGroupe(), ParCode<TInfractionSousGroupe>(322));
    ASSERT_NE(t->GetrInfractionReglementation(), nullptr);
    EXPECT_EQ(t->GetrInfractionReglementation()->GetSystemeID(), "UE");

    const TInfractionType* sans = Type("22222");
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(sans->GetCodeEuropeen(), "");
    EXPECT_EQ(sans->GetrInfractionGravite(), ParCode<TInfractionGravite>(6));
}

TEST_F(AllerRetourReferenceTest, TheComplementaryFormatReadsWithItsHeader) {
    // Here the gravity is column 5, the regulation column 8 and the national code column 9. ARV1
    // is written as OTR1 and OLR2 as OTR2.
    ConstruitEtLit(TFormatInfractions::Complement,
                   "Code;Nom\r\n"
                   "T9;Court;Libell\xE9;x=y;9;;;ARV1;N-9\r\n"
                   "T8;Autre;L;C;;;;OLR2\r\n");
    EXPECT_TRUE(recus.Messages.empty());
    EXPECT_EQ(Dictionnaire("PAYSREF"), "bel");
    const TInfractionType* t9 = Type("T9");
    ASSERT_NE(t9, nullptr);
    EXPECT_EQ(t9->GetNomReduit(), "Court");  // the header's line came first, the CSV's replaced it
    EXPECT_EQ(t9->GetLibelle(), "Libellé");
    EXPECT_EQ(t9->GetConstat(), "x=y");
    EXPECT_EQ(t9->GetNATINF(), "N-9");
    EXPECT_EQ(t9->GetrInfractionGravite(), ParCode<TInfractionGravite>(9));
    EXPECT_EQ(ParCode<TInfractionGravite>(9)->GetIntitule(), "Neuvième");
    EXPECT_EQ(t9->GetrInfractionReglementation(), ParId<TInfractionReglementation>("OTR1"));
    ASSERT_NE(Type("T8"), nullptr);
    EXPECT_EQ(Type("T8")->GetrInfractionReglementation(), ParId<TInfractionReglementation>("OTR2"));
}

TEST_F(AllerRetourReferenceTest, HeaderLinesReadAsTheyStand) {
    ConstruitEtLit(TFormatInfractions::Complement, "");
    const TInfractionType* t9 = Type("T9");
    ASSERT_NE(t9, nullptr);
    EXPECT_EQ(t9->GetNomReduit(), "Depuis l'en-tête");
    // The first equals sign ends the key, and what follows is the value, semicolon included.
    EXPECT_EQ(t9->GetLibelle(), "a;b=c");
}

}  // namespace
}  // namespace karvelon::testing
