// Reference objects created, found and updated by SystemeID from seed items.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/zemGestionSystemeIDs.h"

namespace karvelon {
namespace {

// Each test gets a new space and a manager working on it, so identifiers created in one test are
// unknown in the next.
class GestionSystemeIDsTest : public ::testing::Test {
protected:
    GestionSystemeIDsTest() : space(ModelPyx()), gestion(space) { space.Activate(); }
    template <class T>
    T& Par(const std::string& id) {
        // The search goes through the manager under the class name of T, so tests read back what
        // it can really find. Call it only for an identifier that already exists.
        TModelObject* object = gestion.FindSystemeID(T::StaticClassInfo().Name(), id);
        EXPECT_NE(object, nullptr) << id;
        return *dynamic_cast<T*>(object);
    }
    // Declared before the manager, which is constructed from it.
    TModelSpace space;
    TzemGestionSystemeIDMain gestion;
};

TEST_F(GestionSystemeIDsTest, ItemsSplitAtTheirFirstEqualsSignAndKeep255Characters) {
    EXPECT_EQ(DecoupeItemSysteme("A=CodeAlpha=A;CodeNum=01").Cle, "A");
    EXPECT_EQ(DecoupeItemSysteme("A=CodeAlpha=A;CodeNum=01").Texte, "CodeAlpha=A;CodeNum=01");
    EXPECT_EQ(DecoupeItemSysteme("SANS").Cle, "SANS");
    EXPECT_EQ(DecoupeItemSysteme("SANS").Texte, "");
    // This value has 256 characters but 258 bytes in UTF-8. Keeping 255 characters leaves one
    // whole "é", whereas counting bytes would cut that letter in half.
    const std::string longue = "K=" + std::string(254, 'x') + "éé";
    EXPECT_EQ(DecoupeItemSysteme(longue).Texte, std::string(254, 'x') + "é");
}

TEST_F(GestionSystemeIDsTest, PairsSetMembersByNameInAnyCase) {
    TPays& pays = space.Create<TPays>();
    // Empty pieces, a piece without an equals sign and a pair without a name are passed over. The
    // value runs from the first equals sign to the next semicolon, hence "a=b".
    AffecteAttributsSysteme(pays, "codeAlpha=F;;Intitule=a=b;sansegal;=vide;CODENUM=17");
    EXPECT_EQ(pays.GetCodeAlpha(), "F");
    EXPECT_EQ(pays.GetIntitule(), "a=b");
    EXPECT_EQ(pays.GetCodeNum(), 17);
    // With a member name as third argument only that pair is applied, so CodeAlpha keeps "F".
    AffecteAttributsSysteme(pays, "CodeAlpha=X;Intitule=Seul", "Intitule");
    EXPECT_EQ(pays.GetCodeAlpha(), "F");
    EXPECT_EQ(pays.GetIntitule(), "Seul");
    AffecteAttributsSysteme(pays, "intitule=Autre casse", "Intitule");  // the name must match exactly
    EXPECT_EQ(pays.GetIntitule(), "Seul");
    // A well-formed pair naming no member is an error, unlike the incomplete pieces skipped above.
    EXPECT_THROW(AffecteAttributsSysteme(pays, "Inconnu=1"), EModelError);
    EXPECT_THROW(AffecteAttributsSysteme(pays, "CodeNum=dix-sept"), EConvertError);
}

TEST_F(GestionSystemeIDsTest, ValuesConvertByTheMembersType) {
    struct Case {
        const char* classe;
        const char* paire;
        TModelValue attendu;
    };
    // The same text form gives different types depending on the member: "01" becomes the integer
    // 1, "3,75" is read with a decimal comma, and "4:30" becomes a fraction of a day, 4.5 / 24 =
    // 0.1875.
    const Case cases[] = {
        {"Pays", "CodeNum=01", std::int32_t{1}},
        {"FDCType", "PresenceFET=Y", true},
        {"FDCType", "PresenceFET=T", true},
        {"FDCType", "PresenceFET=True", true},
        {"FDCType", "PresenceFET=N", false},
        {"FDCType", "PresenceFET=F", false},
        {"FDCType", "PresenceFET=False", false},
        {"InfractionListe", "Norme=3,75", 3.75},
        {"InfractionListe", "Norme=4:30", 0.1875},
        {"InfractionListe", "Intitule=Conduite continue", std::string("Conduite continue")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paire);
        // A fresh identifier for each case, because creation leaves a known one untouched and the
        // second FDCType case would only read back the first.
        const std::string id = "id" + std::to_string(++n);
        gestion.CreateWithAttributes(c.classe, id, c.paire);
        TModelObject* object = gestion.FindSystemeID(c.classe, id);
        ASSERT_NE(object, nullptr);
        // Takes the characters before the equals sign, so "CodeNum=01" gives the seven of
        // "CodeNum".
        const std::string membre(c.paire, std::string_view(c.paire).find('='));
        const TModelValue valeur = object->MemberValue(object->ClassInfo().FindMember(membre)->Index());
        // Reals are compared within a tolerance. Elsewhere the variants must hold the same type as
        // well as the same value, so an integer 1 would not pass for true.
        if (const double* jours = std::get_if<double>(&c.attendu)) EXPECT_NEAR(ModelValueAs<double>(valeur), *jours, 1e-12);
        else EXPECT_EQ(valeur, c.attendu);
    }
    EXPECT_THROW(gestion.CreateWithAttributes("InfractionListe", "faux", "Norme=demain"), EConvertError);
}

TEST_F(GestionSystemeIDsTest, CreationsHappenOnlyForAnUnknownIdentifier) {
    gestion.CreateWithAttributes("FDCType", "CRS", "Intitule=CRS;NbControleur=1");
    Par<TFDCType>("CRS").SetIntitule("Compagnies");
    // Neither the title changed by hand nor the count of 1 may be overwritten by this second
    // creation.
    gestion.CreateWithAttributes("FDCType", "CRS", "Intitule=CRS;NbControleur=2");
    EXPECT_EQ(Par<TFDCType>("CRS").GetIntitule(), "Compagnies");
    EXPECT_EQ(Par<TFDCType>("CRS").GetNbControleur(), 1);

    // The last argument names the member that also receives the identifier as its value, here the
    // title "DAF".
    gestion.CreateSimple("Marque", "DAF", "intitule");
    gestion.CreateSimple("Marque", "DAF", "intitule");
    EXPECT_EQ(space.AllInstances<TMarque>().size(), 1u);
    EXPECT_EQ(Par<TMarque>("DAF").GetIntitule(), "DAF");

    gestion.CreateIfMissing("Poste", "PosteID", "PosteID", "systemeID");
    EXPECT_TRUE(gestion.ExistsSystemeID("poste", "PosteID"));
    EXPECT_FALSE(gestion.ExistsSystemeID("Poste", "posteid"));  // identifiers are compared exactly
    EXPECT_EQ(space.AllInstances<TPoste>().size(), 1u);
}

TEST_F(GestionSystemeIDsTest, UpdatesSetOneNamedPairOrAll) {
    const char* item = "CodeInfractionInterne=1;DetectionAFaire=Y;Intitule=Conduite continue";
    // The named pair limits updates of an existing object only. A new object takes all the pairs,
    // or its other members would stay unset.
    gestion.UpdateWithAttributes("InfractionListe", "IL1", "Intitule", item);  // new: every pair
    TInfractionListe& famille = Par<TInfractionListe>("IL1");
    EXPECT_EQ(famille.GetCodeInfractionInterne(), 1);
    EXPECT_TRUE(famille.GetDetectionAFaire());
    // Both members are moved away from the item's values, so an update reaching beyond the title
    // would show by putting back true and 1.
    famille.SetDetectionAFaire(false);
    famille.SetCodeInfractionInterne(9);
    gestion.UpdateWithAttributes("InfractionListe", "IL1", "Intitule",
                                 "CodeInfractionInterne=1;DetectionAFaire=Y;Intitule=Continuous driving");
    EXPECT_EQ(famille.GetIntitule(), "Continuous driving");
    EXPECT_FALSE(famille.GetDetectionAFaire());
    EXPECT_EQ(famille.GetCodeInfractionInterne(), 9);
    // An empty name selects every pair, which restores the values changed by hand.
    gestion.UpdateWithAttributes("InfractionListe", "IL1", "", item);
    EXPECT_TRUE(famille.GetDetectionAFaire());
    EXPECT_EQ(famille.GetCodeInfractionInterne(), 1);
    EXPECT_EQ(space.AllInstances<TInfractionListe>().size(), 1u);
}

TEST_F(GestionSystemeIDsTest, DeletionTakesTheFirstObjectOfTheIdentifier) {
    gestion.CreateSimple("Marque", "MAN", "intitule");
    // Made directly in the space, past the manager's check, to get two objects with one
    // identifier. Each deletion takes one of them, and a third finds nothing and does not throw.
    space.Create<TMarque>().SetSystemeID("MAN");
    gestion.DeleteSystemeID("Marque", "MAN");
    EXPECT_EQ(space.AllInstances<TMarque>().size(), 1u);
    gestion.DeleteSystemeID("Marque", "MAN");
    gestion.DeleteSystemeID("Marque", "MAN");
    EXPECT_TRUE(space.AllInstances<TMarque>().empty());
}

TEST_F(GestionSystemeIDsTest, ClassesMustExistAndCarryAnIdentifier) {
    EXPECT_THROW(gestion.ExistsSystemeID("Inconnue", "x"), EModelError);
    EXPECT_THROW(gestion.CreateSimple("Fuseaux", "x", "Intitule"), EModelError);
    EXPECT_THROW(gestion.CreateIfMissing("Marque", "x", "y", "Inconnu"), EModelError);
}

TEST_F(GestionSystemeIDsTest, CreateSystemeIDsFiresItsEvent) {
    gestion.CreateSystemeIDs();  // no handler: nothing
    TzemGestionSystemeIDMain* sender = nullptr;
    // The event hands over the manager itself, so a handler can create objects through it.
    gestion.OnCreateSystemeID = [&sender](TzemGestionSystemeIDMain& s) { sender = &s; };
    gestion.CreateSystemeIDs();
    EXPECT_EQ(sender, &gestion);
}

}  // namespace
}  // namespace karvelon
