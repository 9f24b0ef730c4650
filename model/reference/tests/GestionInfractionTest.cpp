// Records of the infringement reference files read into a seeded reference space (without the
// shipped infringement reference).
#include <algorithm>
#include <string>
#include <vector>

#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/tests/SystemeIDFixture.h"
#include "model/reference/uGestionInfraction.h"

namespace karvelon::testing {
namespace {

// Every test starts on a started, seeded space from which the shipped types are gone, so the
// types, severities and groups it counts come from its own text. The families and regulations of
// the seeding remain, and type records link to them.
class GestionInfractionTest : public SystemeIDTest {
protected:
    GestionInfractionTest() {
        Demarre();
        SansReferenceLivree();
    }
    // A new reader is built for each call, so two calls share nothing but the reference space
    // behind the link. Tests use this to read one file after another.
    void Lit(const std::string& texte) { TLecteurReferenceInfraction(*lien).LitTexte(texte); }
};

TEST_F(GestionInfractionTest, EveryRecordTypeActsInFileOrder) {
    TInfractionListe& treize = Reference().Create<TInfractionListe>();  // the seeding has no family 13
    // The code 1213 read below splits into 12 and 13. Without this family the second half would
    // have nothing to link to.
    treize.SetCodeInfractionInterne(13);
    Reference().Create<TInfractionType>().SetRefTech("ANCIEN");
    // Order matters: a link is resolved when its record is read, so group 1 comes before subgroup
    // 11, and severity 2 before the type naming it. The comment line and the blank line are passed
    // over, spaces around a record are dropped, and the repeated G record updates severity 2
    // instead of adding another.
    Lit("; Fichier de référence\r\n"
        "Z;InfractionType\r\n"
        "\r\n"
        "D;DATEAETR;01012008;suite\r\n"
        "G;2;Contravention de 2e classe\r\n"
        "G;2;Contravention de 2e classe\r\n"
        "R;1;Temps de conduite\r\n"
        "S;11;Conduite journalière;1\r\n"
        "S;12;Sans groupe connu;9\r\n"
        "  I;T1;NomReduit=Dépassement  \r\n"
        "I;T1;libelle=Libellé ; suite=1\r\n"
        "I;T1;CONSTAT=Constaté\r\n"
        "I;T1;CodeInfractionInterne=1213\r\n"
        "I;T1;Gravite=2\r\n"
        "I;T1;Sousgroupe=11\r\n"
        "I;T1;CodeReglementation=AETR\r\n"
        "I;T1;CodeEurope=MSI\r\n"
        "I;T1;Montant=135\r\n"
        "I;T1;Montant=cent\r\n"
        "I;T1;Gravite=deux\r\n"
        "I;T2;codenational=11111\r\n"
        "I;T2;SOUSGROUPE=12\r\n");
    EXPECT_TRUE(recus.Messages.empty());
    EXPECT_EQ(Type("ANCIEN"), nullptr);
    // Only the first two semicolons separate fields, so the rest of the line, semicolon included,
    // is the value.
    EXPECT_EQ(GetDictionnaire(Reference()).GetValueString("DATEAETR", ""), "01012008;suite");

    ASSERT_EQ(Nombre<TInfractionGravite>(), 1);
    EXPECT_EQ(ParCode<TInfractionGravite>(2)->GetIntitule(), "Contravention de 2e classe");
    EXPECT_EQ(ParCode<TInfractionGroupe>(1)->GetIntitule(), "Temps de conduite");
    EXPECT_EQ(ParCode<TInfractionSousGroupe>(11)->GetrInfractionGroupe(), ParCode<TInfractionGroupe>(1));
    EXPECT_EQ(ParCode<TInfractionSousGroupe>(12)->GetrInfractionGroupe(), nullptr);

    const TInfractionType* t1 = Type("T1");
    ASSERT_NE(t1, nullptr);
    // Without a national code of its own, a type takes the identifier of its record. T2 below
    // names one and gets 11111, yet is still found as T2.
    EXPECT_EQ(t1->GetNATINF(), "T1");
    EXPECT_EQ(t1->GetNomReduit(), "Dépassement");
    EXPECT_EQ(t1->GetLibelle(), "Libellé ; suite=1");
    EXPECT_EQ(t1->GetConstat(), "Constaté");
    EXPECT_EQ(t1->GetCodeInfractionInterne(), 1213);
    // The later "Gravite=deux" is not a number and leaves this link as it was, unlike a numeric
    // code that no severity carries, which clears it. "Montant=cent" likewise leaves 135.
    EXPECT_EQ(t1->GetrInfractionGravite(), ParCode<TInfractionGravite>(2));
    EXPECT_EQ(t1->GetrInfractionSousGroupe(), ParCode<TInfractionSousGroupe>(11));
    ASSERT_NE(t1->GetrInfractionReglementation(), nullptr);
    EXPECT_EQ(t1->GetrInfractionReglementation()->GetSystemeID(), "AETR");
    EXPECT_EQ(t1->GetCodeEuropeen(), "MSI");
    EXPECT_EQ(t1->GetMontant(), 135);
    // 1213: the family 13 and the families 12 of the four regulations.
    EXPECT_EQ(t1->GetrInfractionListe().Count(), 5);
    EXPECT_TRUE(t1->GetrInfractionListe().Includes(&treize));
    for (const TInfractionListe* famille : t1->GetrInfractionListe().ToVector())
        EXPECT_TRUE(famille->GetCodeInfractionInterne() == 12 || famille->GetCodeInfractionInterne() == 13);

    const TInfractionType* t2 = Type("T2");
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->GetNATINF(), "11111");
    EXPECT_EQ(t2->GetrInfractionSousGroupe(), ParCode<TInfractionSousGroupe>(12));
}

TEST_F(GestionInfractionTest, LaterRecordsOverrideAndLinksToUnknownCodesAreCleared) {
    Lit("G;1;Un\nG;3;Trois\nI;T;gravite=1\nI;T;CodeReglementation=UE\nI;T;libelle=Premier\n");
    // The second text reaches objects the first one made: severity 1 is renamed in place, while
    // the unknown codes 7 and XX replace valid links with none.
    Lit("G;1;Premier degré\nI;T;gravite=7\nI;T;codereglementation=XX\nI;T;Libelle=Second\n");
    const TInfractionType* type = Type("T");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(Nombre<TInfractionType>(), 1);
    EXPECT_EQ(ParCode<TInfractionGravite>(1)->GetIntitule(), "Premier degré");
    EXPECT_EQ(type->GetrInfractionGravite(), nullptr);
    EXPECT_EQ(type->GetrInfractionReglementation(), nullptr);
    EXPECT_EQ(type->GetLibelle(), "Second");
}

TEST_F(GestionInfractionTest, KeysAreMatchedInAnyCase) {
    Lit("S;5;Cinq;0\n");
    for (const char* cle : {"Sousgroupe", "SousGroupe", "sousgroupe"}) {
        SCOPED_TRACE(cle);
        // Code 0 belongs to no subgroup, so the first record clears the link left by the previous
        // spelling. The second must then set it by itself.
        Lit(std::string("I;T;SousGroupe=0\nI;T;") + cle + "=5\n");
        EXPECT_EQ(Type("T")->GetrInfractionSousGroupe(), ParCode<TInfractionSousGroupe>(5));
    }
}

TEST_F(GestionInfractionTest, UnknownTypesAndKeysAreShownAndReadingGoesOn) {
    // Record letters are matched exactly, so "z" is unknown where "Z" would empty the class,
    // although keys are accepted in any case.
    Lit("X;quoi\nI;T;Inconnu=1\nz;InfractionType\nI;T;nomreduit=lu\n");
    const std::vector<std::string> attendus = {"Type Inconnu : X", "Code Inconnu dans le fichier .REF : Code= \"Inconnu\"",
                                               "Type Inconnu : z"};
    EXPECT_EQ(recus.Messages, attendus);
    EXPECT_EQ(Type("T")->GetNomReduit(), "lu");
}

TEST_F(GestionInfractionTest, ABadCodeStopsTheReadingAfterWhatCameBefore) {
    // The second record fails in four ways: a code that is no number, an empty code, a group that
    // is no number, and no group field at all. The subgroup 4 must not be left half made.
    const char* fichiers[] = {"G;1;Un\nG;deux;Deux\nG;3;Trois\n", "G;1;Un\nR;;Vide\nG;3;Trois\n",
                              "G;1;Un\nS;4;Quatre;groupe\nG;3;Trois\n", "G;1;Un\nS;4;Sans groupe\nG;3;Trois\n"};
    for (const char* fichier : fichiers) {
        SCOPED_TRACE(fichier);
        // Otherwise severity 1 from the previous text would satisfy the check below even if this
        // text had created nothing.
        persistance->DeleteAllInstances("AncetreListe");
        EXPECT_THROW(Lit(fichier), EConvertError);
        EXPECT_NE(ParCode<TInfractionGravite>(1), nullptr);
        EXPECT_EQ(ParCode<TInfractionGravite>(3), nullptr);
        EXPECT_EQ(ParCode<TInfractionSousGroupe>(4), nullptr);
    }
}

TEST_F(GestionInfractionTest, EmptyingReachesOnlyTheInfringementClasses) {
    Lit("G;1;Un\nR;1;Un\nS;1;Un;1\nI;T;libelle=x\n");
    const int postes = Nombre<TPoste>();
    const int pays = Nombre<TPays>();
    Lit("Z;Poste\nZ;Pays\nZ;Session\nZ;ControleRef\nZ;Dictionnaire\nZ;RootPyx\nZ;AncetreListe\nZ\nZ;\n");
    EXPECT_EQ(Nombre<TPoste>(), postes);
    EXPECT_EQ(Nombre<TPays>(), pays);
    EXPECT_EQ(Nombre<TInfractionGravite>(), 1);
    // Seven named classes are refused with one trace each. The two records without a name leave
    // none.
    EXPECT_EQ(recus.Traces.size(), 7u);
    EXPECT_TRUE(recus.Messages.empty());

    Lit("Z;infractiongravite\nZ;InfractionGroupe\nZ;InfractionSousGroupe\nZ;InfractionType\nZ;InfractionListe\n");
    EXPECT_EQ(Nombre<TAncetreListe>(), 0);
    EXPECT_EQ(Nombre<TInfractionType>(), 0);
    EXPECT_EQ(Nombre<TInfractionListe>(), 0);
    EXPECT_EQ(Nombre<TPoste>(), postes);
}

TEST_F(GestionInfractionTest, MalformedLinesAreSkippedAndValuesBounded) {
    Lit("I;sansvaleur\nI;;libelle=x\nD;sanspointvirgule\nD;;valeur\nI\n");
    EXPECT_EQ(Nombre<TInfractionType>(), 0);
    EXPECT_TRUE(recus.Messages.empty());
    // One trace for each of the five lines: no equals sign, empty type identifier, no value field,
    // empty dictionary key, and a bare letter.
    EXPECT_EQ(recus.Traces.size(), 5u);
    Lit("I;T;libelle=" + std::string(1500, 'a') + "\n");
    EXPECT_EQ(Type("T")->GetLibelle(), std::string(1000, 'a'));
}

TEST_F(GestionInfractionTest, HostileBytesAreReadWithoutHarm) {
    using namespace std::string_literals;
    // The s suffix applies to the whole run of adjacent literals, and without it the text would
    // end at the first NUL. The last record has no line end and must still be read.
    const std::string octets = "G;1;Un\rG;2;Deux\r\n"         // a line ended by CR alone
                               "\0\0G;3;Trois\0\n"s               // NULs at both ends
                               "I;T;libelle=\x80\xff\x81\n"       // 0x81 is undefined in Windows-1252
                               + std::string(100000, 'I') + "\n"  // an "I" record without a field
                               + "\xe9;x\n;\x01\x02\nG;4;Quatre";
    // Reading through a file also tests the decoding from Windows-1252: 0x80 becomes the euro
    // sign, 0xff stays U+00FF and the undefined 0x81 becomes U+FFFD.
    LitFichierReferenceInfraction(*lien, temp.WriteFile("hostile.REF", octets));
    for (const int code : {1, 2, 3, 4}) EXPECT_NE(ParCode<TInfractionGravite>(code), nullptr) << code;
    EXPECT_EQ(ParCode<TInfractionGravite>(3)->GetIntitule(), "Trois");
    EXPECT_EQ(Type("T")->GetLibelle(), "\u20ac\u00ff\ufffd");
    EXPECT_EQ(recus.Messages, std::vector<std::string>{"Type Inconnu : \u00e9"});
    // A missing file is reported by the result, not by an exception.
    EXPECT_FALSE(LitFichierReferenceInfraction(*lien, temp.File("absent.REF")));
}

}  // namespace
}  // namespace karvelon::testing
