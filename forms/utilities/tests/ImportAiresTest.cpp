// The area import without a window: the file's lines and fields, the areas made in their
// department and commune, and a short line that changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/reference/tests/ReferenceFixture.h"
#include "forms/utilities/uImportAires.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon::test_ImportAiresTest {
namespace {

using TLignes = std::vector<TChampsAire>;

// Each case compares the whole nested vector, so a line or field too many fails as surely as a
// wrong text; the case's name is printed with the failure.
TEST(DecoupeLignesAires, LinesAndFields) {
    struct Cas {
        const char* nom;
        std::string texte;
        TLignes attendu;
    };
    // The last case shows that the cut counts characters, not bytes: 999 y and an é are 1000
    // characters but 1001 bytes in UTF-8, and the field comes back whole, while 1001 x lose one.
    const std::vector<Cas> cas = {
        {"final break adds no line", "a;b\nc\n", {{"a", "b"}, {"c"}}},
        {"CR LF is one break", "a\r\nb\r\n", {{"a"}, {"b"}}},
        {"final separator adds no field", "a;b;\n;x", {{"a", "b"}, {"", "x"}}},
        {"empty fields inside", "a;;b", {{"a", "", "b"}}},
        {"blank line has no field", "a\n\nb", {{"a"}, {}, {"b"}}},
        {"field cut to 1000 characters", std::string(1001, 'x') + ";" + std::string(999, 'y') + "é",
         {{std::string(1000, 'x'), std::string(999, 'y') + "é"}}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(DecoupeLignesAires(c.texte), c.attendu) << c.nom;
}

class ImportAiresTest : public testing::ReferenceTest {
protected:
    TLieuDepartement& Departement(const std::string& code) {
        auto& departement = Reference().Create<TLieuDepartement>();
        departement.SetCode(code);
        return departement;
    }
    // The postal code and the department are what the import is expected to find a commune by; the
    // name is free to differ.
    TLieuCommune& Commune(TLieuDepartement& departement, const std::string& codePostal, const std::string& nom) {
        auto& commune = Reference().Create<TLieuCommune>();
        commune.SetCodePostal(codePostal);
        commune.SetCommune(nom);
        commune.SetrLieuDepartement(&departement);
        return commune;
    }
    // The same aires.txt is overwritten at each call, so a test can import it again through
    // temp.File without writing it anew.
    std::string Fichier(const std::string& contenu) {
        temp.WriteFile("aires.txt", contenu);
        return temp.File("aires.txt");
    }
    // Gives nullptr when no area has the code, so callers assert on the pointer before they read
    // through it.
    TLieuAire* Aire(const std::string& code) {
        for (TLieuAire* aire : Reference().AllInstances<TLieuAire>())
            if (aire->GetCode() == code)
                return aire;
        return nullptr;
    }
    std::size_t NombreAires() { return Reference().AllInstances<TLieuAire>().size(); }
};

TEST_F(ImportAiresTest, AnAreaTakesItsDepartmentsCommuneOrANewOne) {
    for (const bool communeExiste : {true, false}) {
        SCOPED_TRACE(communeExiste);
        // Drops what the previous round made; otherwise the second round would find A12 already
        // there and the import would not return 1.
        Reference().DiscardChanges();
        TLieuDepartement& paris = Departement("75");
        TLieuDepartement& autre = Departement("76");
        // A decoy: the same postal code under another department. A search by postal code alone
        // could return it, and the checks on the commune below would fail.
        Commune(autre, "75001", "AILLEURS");
        // The name differs from the PARIS of the file, so getting this very object back shows that
        // the name does not have to match.
        TLieuCommune* existante = communeExiste ? &Commune(paris, "75001", "Paris 1er") : nullptr;
        // The fields used are, from the second on: department code, postal code, commune name,
        // kind of place, area code, title, kind of way and way. The result is the number of areas
        // made, hence 1 here and 0 when the file is read again.
        EXPECT_EQ(ImporteAires(*module, Fichier("0;75;75001;PARIS;Parking;A12;Aire des Halles;Rue;Rivoli\n"), false), 1);
        TLieuAire* aire = Aire("A12");
        ASSERT_NE(aire, nullptr);
        EXPECT_EQ(aire->GetrLieuDepartement(), &paris);
        EXPECT_EQ(aire->GetLieuType(), "Parking");
        EXPECT_EQ(aire->GetIntitule(), "Aire des Halles");
        EXPECT_EQ(aire->GetVoieType(), "Rue");
        EXPECT_EQ(aire->GetVoie(), "Rivoli");
        ASSERT_NE(aire->GetrLieuCommune(), nullptr);
        if (communeExiste) {
            EXPECT_EQ(aire->GetrLieuCommune(), existante);
        } else {
            EXPECT_EQ(aire->GetrLieuCommune()->GetCommune(), "PARIS");
            EXPECT_EQ(aire->GetrLieuCommune()->GetCodePostal(), "75001");
            EXPECT_EQ(aire->GetrLieuCommune()->GetrLieuDepartement(), &paris);
        }
        // The same file again makes nothing.
        EXPECT_EQ(ImporteAires(*module, temp.File("aires.txt"), false), 0);
        EXPECT_EQ(NombreAires(), 1u);
    }
}

TEST_F(ImportAiresTest, AnUnknownDepartmentGivesAnAreaWithoutPlace) {
    // Seven fields are enough: the two for the way may be missing. No department 99 exists, so the
    // area is still made, but neither a department nor a commune is created for it.
    ImporteAires(*module, Fichier("0;99;99000;NULLE PART;Parking;B1;Aire"), false);
    ASSERT_NE(Aire("B1"), nullptr);
    EXPECT_EQ(Aire("B1")->GetrLieuDepartement(), nullptr);
    EXPECT_EQ(Aire("B1")->GetrLieuCommune(), nullptr);
    EXPECT_TRUE(Reference().AllInstances<TLieuCommune>().empty());
}

TEST_F(ImportAiresTest, AShortLineNamesItsNumberAndChangesNothing) {
    TLieuDepartement& paris = Departement("75");
    // An area from before the import, which must survive the failure even when erasing was asked
    // for.
    Reference().Create<TLieuAire>().SetCode("ANCIENNE");
    for (const bool efface : {false, true}) {
        SCOPED_TRACE(efface);
        // Two valid lines come before the short one, which has four fields. They would leave two
        // areas and two communes behind if the import changed the reference before the whole file
        // had been checked or failed to undo its work.
        const std::string fichier =
            Fichier("0;75;75001;PARIS;Parking;A1;Un\n0;75;75002;PARIS 2;Parking;A2;Deux\n0;75;75003;court\n");
        try {
            ImporteAires(*module, fichier, efface);
            ADD_FAILURE() << "no error";
        } catch (const EImportAires& erreur) {
            // Lines are counted from 1, and the number is found both in the exception's field and
            // in its text.
            EXPECT_EQ(erreur.Ligne(), 3);
            EXPECT_NE(std::string(erreur.what()).find("Ligne 3"), std::string::npos) << erreur.what();
        }
        EXPECT_EQ(NombreAires(), 1u);
        EXPECT_NE(Aire("ANCIENNE"), nullptr);
        // Looks from the department's side too: no commune of the valid lines may stay linked to
        // it.
        EXPECT_EQ(paris.GetrLieuCommune().Count(), 0);
        EXPECT_EQ(Reference().AllInstances<TLieuDepartement>().size(), 1u);
    }
}

TEST_F(ImportAiresTest, ErasingFirstLeavesOnlyTheNewAreas) {
    Departement("75");
    Reference().Create<TLieuAire>().SetCode("ANCIENNE");
    // Both lines name the same new commune, so the import must also find what it has itself just
    // created, not just what was there before.
    ImporteAires(*module, Fichier("0;75;75001;PARIS;Parking;A1;Un\r\n0;75;75001;PARIS;Parking;A2;Deux\r\n"), true);
    EXPECT_EQ(NombreAires(), 2u);
    EXPECT_EQ(Aire("ANCIENNE"), nullptr);
    EXPECT_EQ(Reference().AllInstances<TLieuCommune>().size(), 1u);  // the second line finds the first's
}

TEST_F(ImportAiresTest, AnIso88591FileReadsItsAccentsRight) {
    Departement("13");
    // The bytes C9 and E0 are É and à in ISO-8859-1. Followed by a plain letter or a space they
    // can't be UTF-8, which is what tells the two encodings apart.
    ImporteAires(*module, Fichier("0;13;13100;AIX-EN-PROVENCE;Aire;C1;Aire de l'\xC9toile \xE0 Aix\n"), false);
    ASSERT_NE(Aire("C1"), nullptr);
    EXPECT_EQ(Aire("C1")->GetIntitule(), "Aire de l'Étoile à Aix");
    // This time the text is UTF-8 behind a byte order mark. The literal is split after the mark
    // because a hexadecimal escape takes every hex digit that follows, and would swallow the 0 of
    // the first field.
    ImporteAires(*module, Fichier("\xEF\xBB\xBF" "0;13;13100;AIX;Aire;C2;Aire de l'Étoile\n"), false);
    ASSERT_NE(Aire("C2"), nullptr);
    EXPECT_EQ(Aire("C2")->GetIntitule(), "Aire de l'Étoile");
}

TEST_F(ImportAiresTest, AMissingFileIsAnError) {
    // Erasing is asked for here, yet the call must end in an exception rather than pass for an
    // import of no lines.
    EXPECT_THROW(ImporteAires(*module, temp.File("absent.txt"), true), std::runtime_error);
}

}  // namespace
}  // namespace karvelon::test_ImportAiresTest
