// The infringement reference the program ships: read on a first start, kept by the reference
// model afterwards, completed by a country's file.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/tests/SystemeIDFixture.h"

namespace karvelon::testing {
namespace {

// One expected national type: its code, its internal code, whether it is of the fifth class and
// not the fourth, and the code of its subgroup.
struct TTypeNational {
    const char* Natinf;
    int Interne;
    bool CinquiemeClasse;
    int SousGroupe;
};

// The national codes in the order the lookup meets them: the 2010 decree's series first.
constexpr TTypeNational kNationaux[] = {
    {"27790", 203, false, 322}, {"27791", 1, false, 324},    {"27792", 6, false, 323},   {"27793", 203, true, 322},
    {"27794", 1, true, 324},    {"27795", 6, true, 323},     {"27796", 4, false, 374},   {"27797", 4, true, 374},
    {"27798", 1040, false, 326}, {"27799", 1040, true, 326}, {"27800", 5, false, 323},   {"20361", 6, false, 323},
    {"20363", 203, true, 322},  {"20367", 1, true, 324},     {"20368", 6, true, 323},    {"20359", 4, false, 374},
    {"20366", 4, true, 374},    {"20362", 1040, false, 326}, {"20369", 1040, true, 326}, {"20871", 5, false, 323},
    {"20356", 203, false, 322}, {"20360", 1, false, 324},
};

// The internal codes the rule modules report to the link besides those of the national codes.
const std::set<int> kAutresCodes = {7, 8, 11, 12, 15, 16, 17, 19, 20, 21, 22, 23, 24, 31, 32, 33, 34, 35, 36, 39, 41};

// The constructor does not start the program, unlike the fixture of the record tests, because some
// tests must put files in place first.
class ReferenceLivreeTest : public SystemeIDTest {
protected:
    std::vector<TInfractionType*> Types() { return Reference().AllInstances<TInfractionType>(); }
    // Keeps the order of the space, which callers compare, and leaves out types without a national
    // code.
    std::vector<std::string> Natinfs() {
        std::vector<std::string> natinfs;
        for (const TInfractionType* type : Types())
            if (!type->GetNATINF().empty()) natinfs.push_back(type->GetNATINF());
        return natinfs;
    }
    // The first type of the "UE" family of that code and of that class, as the search takes it.
    std::string PremierDeFamille(int code, bool cinquiemeClasse) {
        // Family keys without a suffix are those of the "UE" regulation. For code 1 and the fourth
        // class, the walk through IL1 stops at 27791, the first linked type that fits both
        // conditions.
        const TInfractionListe* famille = ParId<TInfractionListe>("IL" + std::to_string(code));
        if (famille == nullptr) return "no family";
        // A family may also hold types without a regulation, so the link is tested before it is
        // followed.
        for (const TInfractionType* type : famille->GetrInfractionType())
            if (type->GetrInfractionReglementation() != nullptr &&
                type->GetrInfractionReglementation()->GetSystemeID() == "UE" && type->GetCC() == cinquiemeClasse)
                return type->GetNATINF();
        // Empty when no type fits, which differs from a family that does not exist.
        return "";
    }
    void ExpectFamillesDansLOrdre() {
        // Internal codes of more than two digits belong to two families: 203 to 2 and 3, 1040 to
        // 10 and 40, so these share their expected types. 27790 must come before 20356, which has
        // the same code and class. Family 5 has no type of the fifth class, hence the empty text.
        const struct {
            int code;
            const char* quatrieme;
            const char* cinquieme;
        } familles[] = {{2, "27790", "27793"}, {3, "27790", "27793"},  {1, "27791", "27794"},  {6, "27792", "27795"},
                        {4, "27796", "27797"}, {10, "27798", "27799"}, {40, "27798", "27799"}, {5, "27800", ""}};
        for (const auto& f : familles) {
            EXPECT_EQ(PremierDeFamille(f.code, false), f.quatrieme) << f.code;
            EXPECT_EQ(PremierDeFamille(f.code, true), f.cinquieme) << f.code;
        }
    }
};

// 22 national types and 21 others, one for each code of kAutresCodes, make 43.
constexpr std::size_t kNombreTypes = std::size(kNationaux) + 21;

TEST_F(ReferenceLivreeTest, AFirstStartReadsTheNationalCodesInOrderWithTheirCodesClassesAndSubGroups) {
    Demarre();
    EXPECT_TRUE(recus.Messages.empty());
    std::vector<std::string> attendus;
    for (const TTypeNational& n : kNationaux) attendus.push_back(n.Natinf);
    // Compares the sequence and not only the content, since the search in a family takes the first
    // type that fits.
    EXPECT_EQ(Natinfs(), attendus);
    for (const TTypeNational& n : kNationaux) {
        SCOPED_TRACE(n.Natinf);
        const TInfractionType* type = Type(n.Natinf);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetCodeInfractionInterne(), n.Interne);
        EXPECT_EQ(type->GetCC(), n.CinquiemeClasse);
        ASSERT_NE(type->GetrInfractionGravite(), nullptr);
        EXPECT_EQ(type->GetrInfractionGravite()->GetIntitule(), n.CinquiemeClasse ? "5ème classe" : "4ème classe");
        ASSERT_NE(type->GetrInfractionSousGroupe(), nullptr);
        EXPECT_EQ(type->GetrInfractionSousGroupe()->GetCode(), n.SousGroupe);
        ASSERT_NE(type->GetrInfractionReglementation(), nullptr);
        EXPECT_EQ(type->GetrInfractionReglementation()->GetSystemeID(), "UE");
        EXPECT_FALSE(type->GetNomReduit().empty());
        EXPECT_NE(type->GetLibelle(), type->GetNomReduit());
        EXPECT_NE(type->GetConstat().find('&'), std::string::npos);
    }
    EXPECT_EQ(ParCode<TInfractionSousGroupe>(322)->GetIntitule(), "CONDUITE JOURNALIERE");
    ExpectFamillesDansLOrdre();
}

TEST_F(ReferenceLivreeTest, EveryOtherReportedCodeHasATypeWithoutNationalCode) {
    Demarre();
    ASSERT_EQ(Types().size(), kNombreTypes);
    std::set<int> codes;
    for (const TInfractionType* type : Types()) {
        if (!type->GetNATINF().empty()) continue;
        SCOPED_TRACE(type->GetRefTech());
        // Each remaining code may have a single type. With the comparison after the loop, this
        // proves that none is missing, repeated or added.
        EXPECT_TRUE(codes.insert(type->GetCodeInfractionInterne()).second);
        EXPECT_FALSE(type->GetNomReduit().empty());
        EXPECT_FALSE(type->GetLibelle().empty());
        EXPECT_FALSE(type->GetConstat().empty());
        EXPECT_EQ(type->GetrInfractionGravite(), nullptr);
        ASSERT_NE(type->GetrInfractionReglementation(), nullptr);
        EXPECT_EQ(type->GetrInfractionReglementation()->GetSystemeID(), "UE");
    }
    EXPECT_EQ(codes, kAutresCodes);
}

// Kept by the reference model: a user's change and deletion outlive a restart, nothing is read
// twice, and the families keep their order.
TEST_F(ReferenceLivreeTest, TheTypesStayInTheReferenceModelAndAreNotReadAgain) {
    Demarre();
    // One change and one deletion: a second reading at the restart would put back the shipped
    // wording and the missing type.
    Type("27790")->SetLibelle("Modifié");
    Type("UE-33")->Delete();
    Redemarre();
    EXPECT_TRUE(recus.Messages.empty());
    EXPECT_EQ(Types().size(), kNombreTypes - 1);
    EXPECT_EQ(Type("UE-33"), nullptr);
    EXPECT_EQ(Type("27790")->GetLibelle(), "Modifié");
    // The changed type keeps its place at the front, so the order survives the restart along with
    // the content.
    EXPECT_EQ(Natinfs().front(), "27790");
    ExpectFamillesDansLOrdre();
}

TEST_F(ReferenceLivreeTest, ACountryFileAddsToTheShippedTypesAndReplacesWhatItNames) {
    // Written before the start, which reads it after the shipped types. The byte 0xe8 is "è" in
    // Windows-1252.
    temp.WriteFile("travail/INFRACTION-C..REF",
                   "I;27790;Libelle=Conduite journali\xe8re (Belgique)\r\nI;27790;Montant=90\r\n"
                   "I;UE-7;CodeNational=99007\r\n"
                   "I;99001;NomReduit=Saisie manuelle\r\nI;99001;CodeReglementation=UE\r\n");
    Demarre();
    // The first turn checks the state after the first start, the second the state after a restart.
    // Both expect the same values, so the country's type must not be added twice.
    for (int depart = 0; depart < 2; ++depart) {
        SCOPED_TRACE(depart);
        // Only 99001 is new. 27790 and UE-7 name shipped types, which are changed in place.
        EXPECT_EQ(Types().size(), kNombreTypes + 1);
        EXPECT_EQ(Type("27790")->GetLibelle(), "Conduite journalière (Belgique)");
        EXPECT_EQ(Type("27790")->GetMontant(), 90);
        // A key the country file does not mention keeps its shipped value.
        EXPECT_EQ(Type("27790")->GetCodeInfractionInterne(), 203);
        ASSERT_NE(Type("99001"), nullptr);
        // The type of family 7 had no national code until the country file gave it 99007.
        EXPECT_EQ(PremierDeFamille(7, false), "99007");
        Redemarre();
    }
}

// With every type gone (a country file emptying them), the next start reads the shipped ones again.
TEST_F(ReferenceLivreeTest, AReferenceWithoutAnyTypeGetsTheShippedOnesAgain) {
    Demarre();
    // Removes the types from the stored reference as well, so the restart finds none and reads the
    // shipped file again.
    persistance->DeleteAllInstances("InfractionType");
    Redemarre();
    EXPECT_EQ(Types().size(), kNombreTypes);
    ExpectFamillesDansLOrdre();
}

}  // namespace
}  // namespace karvelon::testing
