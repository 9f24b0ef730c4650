// Declaration tables: the metadata they give, the published properties, and the declarations a
// model refuses.
#include <gtest/gtest.h>

#include "model/framework/tests/ToyFixture.h"

namespace karvelon::badmodel {

// Broken toy classes are declared from macro tables and handed to the TModel constructor in small
// groups, which has to refuse them with a text naming the cause. The forward declarations come
// first because the role columns name classes in both directions. The later tests read the
// metadata of the toy model: names, member indexes, kinds, and the association ends that building
// a TModel joins. The last ones reach members by text name on live objects and check which classes
// a space agrees to create.
KARVELON_MODEL_FORWARD(TOwner)
KARVELON_MODEL_FORWARD(TPart)
KARVELON_MODEL_FORWARD(TListA)
KARVELON_MODEL_FORWARD(TListB)
KARVELON_MODEL_FORWARD(THideA)
KARVELON_MODEL_FORWARD(THideB)
KARVELON_MODEL_FORWARD(TTextBad)
KARVELON_MODEL_FORWARD(TTrA)
KARVELON_MODEL_FORWARD(TTrB)
KARVELON_MODEL_FORWARD(TStoreA)
KARVELON_MODEL_FORWARD(TTransB)
KARVELON_MODEL_FORWARD(TDupe)

// A reverse name with a typo.
#define KARVELON_MODEL_TOwner(CLASS, ATTR, ROLE)                      \
    CLASS(TOwner, ::karvelon::TModelObject, "Owner", Persistent, "") \
    ROLE(rPart, TPart, Many, rOwnr, None)
class TOwner : public TModelObject {
    // The misspelt reverse passes the compiler and StaticClassInfo(). It shows when a TModel looks
    // for rOwnr in TPart and finds rOwner instead.
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TOwner)
};
// This side is correct, which leaves rOwnr as the one mistake of the pair. TPart is also given
// alone in the case "target outside the model", where TOwner is missing from the list.
#define KARVELON_MODEL_TPart(CLASS, ATTR, ROLE)                      \
    CLASS(TPart, ::karvelon::TModelObject, "Part", Persistent, "")  \
    ROLE(rOwner, TOwner, Single, rPart, None)
class TPart : public TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TPart)
};

// Two lists without a link class.
#define KARVELON_MODEL_TListA(CLASS, ATTR, ROLE)                      \
    CLASS(TListA, ::karvelon::TModelObject, "ListA", Persistent, "") \
    ROLE(rB, TListB, Many, rA, None)
// The two roles name each other correctly, so the refusal can come only from Many on both sides.
// The toy model has the accepted form: TPersonne and TCategorie are joined through
// TLienPersonneCategorie.
class TListA : public TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TListA)
};
#define KARVELON_MODEL_TListB(CLASS, ATTR, ROLE)                      \
    CLASS(TListB, ::karvelon::TModelObject, "ListB", Persistent, "") \
    ROLE(rA, TListA, Many, rB, None)
class TListB : public TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TListB)
};

// Neither end written.
#define KARVELON_MODEL_THideA(CLASS, ATTR, ROLE)                      \
    CLASS(THideA, ::karvelon::TModelObject, "HideA", Persistent, "") \
    ROLE(rB, THideB, Single, rA, NotEmbedded)
class THideA : public TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_THideA)
};
// With NotEmbedded on both sides, neither object would carry the reference into the file. Compare
// the toy pair rResponsable and rDossierResponsable, where the first is written and the second is
// not.
#define KARVELON_MODEL_THideB(CLASS, ATTR, ROLE)                      \
    CLASS(THideB, ::karvelon::TModelObject, "HideB", Persistent, "") \
    ROLE(rA, THideA, Single, rB, NotEmbedded)
class THideB : public TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_THideB)
};

// A default text naming an unknown member.
#define KARVELON_MODEL_TTextBad(CLASS, ATTR, ROLE)                               \
    CLASS(TTextBad, ::karvelon::TModelObject, "TextBad", Persistent, "{Nmo}")   \
    ATTR(Nom, String, Stored, 0)
// The default text refers to a member in braces, and the class has Nom but no Nmo. Having no
// roles, it can be listed without another class, so the case "class given twice" uses it too.
class TTextBad : public TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TTextBad)
};

// One end transient, the other not.
#define KARVELON_MODEL_TTrA(CLASS, ATTR, ROLE)                      \
    CLASS(TTrA, ::karvelon::TModelObject, "TrA", Persistent, "")   \
    ROLE(rB, TTrB, Single, rA, TransientAssociation)
class TTrA : public TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TTrA)
};
// Both classes are Persistent and the roles match by name, so the refusal rests on the option
// alone: rB has TransientAssociation and rA has None.
#define KARVELON_MODEL_TTrB(CLASS, ATTR, ROLE)                      \
    CLASS(TTrB, ::karvelon::TModelObject, "TrB", Persistent, "")   \
    ROLE(rA, TTrA, Many, rB, None)
class TTrB : public TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TTrB)
};

// A written role towards a transient class.
#define KARVELON_MODEL_TStoreA(CLASS, ATTR, ROLE)                      \
    CLASS(TStoreA, ::karvelon::TModelObject, "StoreA", Persistent, "") \
    ROLE(rB, TTransB, Single, rA, None)
class TStoreA : public TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TStoreA)
};
// The association itself is not marked transient, so the Single end rB would be written. It would
// then refer to an object whose class is Transient.
#define KARVELON_MODEL_TTransB(CLASS, ATTR, ROLE)                      \
    CLASS(TTransB, ::karvelon::TModelObject, "TransB", Transient, "") \
    ROLE(rA, TStoreA, Many, rB, None)
class TTransB : public TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TTransB)
};

// Two members that differ only by case.
#define KARVELON_MODEL_TDupe(CLASS, ATTR, ROLE)                      \
    CLASS(TDupe, ::karvelon::TModelObject, "Dupe", Persistent, "")  \
    ATTR(Nom, String, Stored, 0)                                     \
    ATTR(NOM, String, Stored, 0)
// Names are looked up without regard to case, so Nom and NOM could not be told apart there,
// although C++ sees two different members. This class stays out of the table of cases because its
// StaticClassInfo() already throws.
class TDupe : public TModelObject {
    KARVELON_MODEL_MEMBERS(KARVELON_MODEL_TDupe)
};

KARVELON_MODEL_DEFINE(KARVELON_MODEL_TOwner)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TPart)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TListA)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TListB)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_THideA)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_THideB)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TTextBad)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TTrA)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TTrB)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TStoreA)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TTransB)
KARVELON_MODEL_DEFINE(KARVELON_MODEL_TDupe)

namespace {

// Each case pairs a class list with a fragment of the expected error text. The fragment matters as
// much as the exception type: it shows that the model was refused for the intended reason.
TEST(ModelDefinition, RefusesDeclarationsThatCannotWork) {
    struct Case {
        const char* Name;
        std::vector<const TModelClassInfo*> Classes;
        // Part of the French error text, searched with find(). Rewording a message in the
        // framework can therefore break a case here.
        const char* Message;
    };
    // The StaticClassInfo() calls run while this vector is built, outside the try block, so these
    // classes must describe themselves without throwing. TTextBad given twice also has its unknown
    // member, yet the text must contain "en double". The last case lists TChauffeur without its
    // base TPersonne.
    const std::vector<Case> cases = {
        {"reverse with a typo", {&TOwner::StaticClassInfo(), &TPart::StaticClassInfo()}, "rOwnr"},
        {"two lists, no link class", {&TListA::StaticClassInfo(), &TListB::StaticClassInfo()}, "classe de lien"},
        {"no end written", {&THideA::StaticClassInfo(), &THideB::StaticClassInfo()}, "aucune extrémité"},
        {"unknown member in the default text", {&TTextBad::StaticClassInfo()}, "Nmo"},
        {"transient on one end only", {&TTrA::StaticClassInfo(), &TTrB::StaticClassInfo()}, "transitoire"},
        {"written role to a transient class", {&TStoreA::StaticClassInfo(), &TTransB::StaticClassInfo()},
         "classe transitoire"},
        {"target outside the model", {&TPart::StaticClassInfo()}, "n'est pas dans"},
        {"class given twice", {&TTextBad::StaticClassInfo(), &TTextBad::StaticClassInfo()}, "en double"},
        {"base outside the model", {&toy::TChauffeur::StaticClassInfo()}, "base"},
    };
    for (const Case& c : cases) {
        // The loop goes on after a failed expectation, so the trace is what ties a failure to its
        // case.
        SCOPED_TRACE(c.Name);
        try {
            // Returning from the constructor means the model was accepted, which the next line
            // reports. An exception of another type is not caught here and ends the test before
            // the remaining cases.
            TModel model("Bad", c.Classes);
            ADD_FAILURE() << "accepted";
        } catch (const EModelDefinitionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
}

TEST(ModelDefinition, RefusesMembersThatDifferOnlyByCase) {
    EXPECT_THROW(TDupe::StaticClassInfo(), EModelDefinitionError);
}

}  // namespace
}  // namespace karvelon::badmodel

namespace karvelon::toy {
namespace {

TEST(ModelMetadata, MembersInModelOrderInheritedFirst) {
    const TModelClassInfo& chauffeur = TChauffeur::StaticClassInfo();
    EXPECT_EQ(chauffeur.Name(), "Chauffeur");
    EXPECT_EQ(chauffeur.Base(), &TPersonne::StaticClassInfo());
    // Member indexes run on through inheritance: the subclass starts where its base stops. An
    // index such as miNom therefore names the same member in TPersonne and in TChauffeur.
    EXPECT_EQ(TChauffeur::miPermis, TPersonne::kvEnd_);
    // kvEnd_ is one past the last index, and so equals the number of members with the inherited
    // ones included.
    EXPECT_EQ(chauffeur.MemberCount(), TChauffeur::kvEnd_);
    EXPECT_EQ(chauffeur.Member(TChauffeur::miNom).Name(), "Nom");
    EXPECT_EQ(chauffeur.Member(TChauffeur::miPermis).Name(), "Permis");
    EXPECT_EQ(TPersonne::miNom, 0);  // the root class has no members
    EXPECT_TRUE(chauffeur.InheritsFrom(TPersonne::StaticClassInfo()));
    EXPECT_FALSE(TPersonne::StaticClassInfo().InheritsFrom(chauffeur));
}

TEST(ModelMetadata, DeclaredColumnsReachTheMembers) {
    struct Case {
        const TModelClassInfo* Class;
        const char* Name;
        const char* Expression;
        TModelType Type;
        TMemberKind Kind;
        bool Nullable;
        int Length;
        bool Written;
    };
    // The expression name is the model name with a small first letter: NbPersonnes gives
    // nbPersonnes, while rPersonne stays as it is. In these rows Stored and DerivedPersistent
    // members are written to file, Transient, Derived and DerivedWritable ones are not. Roles
    // differ among themselves: rResponsable is written, the list rPersonne is not.
    const Case cases[] = {
        {&TDossier::StaticClassInfo(), "Titre", "titre", TModelType::String, TMemberKind::Stored, false, 40, true},
        {&TDossier::StaticClassInfo(), "Ouverture", "ouverture", TModelType::DateTime, TMemberKind::Stored, true, 0, true},
        {&TDossier::StaticClassInfo(), "Ouvert", "ouvert", TModelType::Boolean, TMemberKind::Transient, false, 0, false},
        {&TDossier::StaticClassInfo(), "NbPersonnes", "nbPersonnes", TModelType::Integer, TMemberKind::Derived, false, 0, false},
        {&TDossier::StaticClassInfo(), "TitreCourt", "titreCourt", TModelType::String, TMemberKind::DerivedPersistent, false, 0, true},
        {&TDossier::StaticClassInfo(), "rPersonne", "rPersonne", TModelType::Role, TMemberKind::Role, false, 0, false},
        {&TDossier::StaticClassInfo(), "rResponsable", "rResponsable", TModelType::Role, TMemberKind::Role, false, 0, true},
        {&TDossier::StaticClassInfo(), "rRapport", "rRapport", TModelType::Role, TMemberKind::Role, false, 0, false},
        {&TPersonne::StaticClassInfo(), "rDossierResponsable", "rDossierResponsable", TModelType::Role, TMemberKind::Role, false, 0, false},
        {&TPersonne::StaticClassInfo(), "DebutLocal", "debutLocal", TModelType::DateTime, TMemberKind::DerivedWritable, false, 0, false},
        {&TPersonne::StaticClassInfo(), "Solde", "solde", TModelType::Currency, TMemberKind::Stored, true, 0, true},
        {&TPersonne::StaticClassInfo(), "Photo", "photo", TModelType::BlobImageBMP, TMemberKind::Stored, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TModelMemberInfo* member = c.Class->FindMember(c.Name);
        // ASSERT rather than EXPECT, because the lines below dereference the pointer.
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->ExpressionName(), c.Expression);
        // Both names must lead to the same member record, hence the comparison of addresses.
        EXPECT_EQ(c.Class->FindMember(c.Expression), member);
        EXPECT_EQ(member->Type(), c.Type);
        EXPECT_EQ(member->Kind(), c.Kind);
        EXPECT_EQ(member->IsNullable(), c.Nullable);
        EXPECT_EQ(member->Length(), c.Length);
        EXPECT_EQ(member->IsWrittenToFile(), c.Written);
    }
}

TEST(ModelMetadata, TheModelResolvesBothEndsOfEachAssociation) {
    // Called for its effect: building the model joins the ends of the associations in the class
    // infos, which the lines below read directly.
    ToyModel();
    const TModelMemberInfo& dossiers = *TDossier::StaticClassInfo().FindMember("rPersonne");
    EXPECT_EQ(dossiers.Reverse(), TPersonne::StaticClassInfo().FindMember("rDossier"));
    // Going to the reverse and back must return the very same record, not an equal copy.
    EXPECT_EQ(dossiers.Reverse()->Reverse(), &dossiers);
    const TModelMemberInfo& categories = *TPersonne::StaticClassInfo().FindMember("rCategorie");
    EXPECT_EQ(categories.LinkClass(), &TLienPersonneCategorie::StaticClassInfo());
    // Seen from the person's list, one role of the link class leads on to the category and the
    // other leads back to the person.
    EXPECT_EQ(&categories.LinkToTarget()->Target(), &TCategorie::StaticClassInfo());
    EXPECT_EQ(&categories.LinkToOwner()->Target(), &TPersonne::StaticClassInfo());
    EXPECT_EQ(ToyModel().FindClass("personne"), &TPersonne::StaticClassInfo());
    // FindClass answers an unknown name with null, whereas CreateObject on a space throws for the
    // same name.
    EXPECT_EQ(ToyModel().FindClass("Inconnue"), nullptr);
}

class ModelPublishedTest : public ToyTest {};

TEST_F(ModelPublishedTest, EveryMemberByModelOrExpressionName) {
    TChauffeur& chauffeur = space.Create<TChauffeur>();
    chauffeur.SetNom("Martin");
    chauffeur.SetPermis("B-123");
    EXPECT_EQ(chauffeur.GetPropValue("Nom").AsString(), "Martin");
    EXPECT_EQ(chauffeur.GetPropValue("nom").AsString(), "Martin");
    EXPECT_EQ(chauffeur.GetPropValue("permis").AsString(), "B-123");
    chauffeur.SetPropValue("prenom", TVariant("Paul"));
    EXPECT_EQ(chauffeur.GetPrenom(), "Paul");
    const TPublishedInfo& published = chauffeur.Published();
    // The published list includes inherited members and keeps the model order, so item 0 is Nom,
    // declared in TPersonne.
    EXPECT_EQ(published.GetCount(), chauffeur.ClassInfo().MemberCount());
    EXPECT_EQ(published.GetItem(0).Name, "Nom");
    // Roles and blobs are both published as objects, whatever their model type.
    EXPECT_EQ(published.Find("rDossier")->Kind, TPropKind::pkClass);
    EXPECT_EQ(published.Find("Photo")->Kind, TPropKind::pkClass);
    // A Derived member has nowhere to put a value and is published read-only. DebutLocal is
    // DerivedWritable, so it accepts one.
    EXPECT_TRUE(published.Find("NbAmendes")->IsReadOnly());
    EXPECT_FALSE(published.Find("DebutLocal")->IsReadOnly());
    EXPECT_THROW(chauffeur.SetPropValue("NbAmendes", TVariant(3)), EPropertyError);
    EXPECT_THROW(chauffeur.GetPropValue("Inconnu"), EPropertyError);
}

TEST_F(ModelPublishedTest, ClassesOutsideTheSpaceModelAreRefused) {
    // TTextBad describes itself without error; the space refuses it because its class is not part
    // of the toy model.
    EXPECT_THROW(space.CreateObject(badmodel::TTextBad::StaticClassInfo()), EModelError);
    EXPECT_THROW(space.CreateObject("Inconnue"), EModelError);
    EXPECT_EQ(space.CreateObject("personne").ClassInfo().Name(), "Personne");
    // Belonging to the right model is not enough: a space creates nothing before Activate().
    TModelSpace inactive(ToyModel());
    EXPECT_THROW(inactive.Create<TDossier>(), EModelError);
}

}  // namespace
}  // namespace karvelon::toy
