// Roles: both ends kept in step, lists in insertion order, cascades, deletions, link objects.
#include <gtest/gtest.h>

#include "model/framework/tests/ToyFixture.h"

namespace karvelon::toy {
namespace {

// Links are changed from one end and checked from the other, since the two ends of an association
// must agree after any of these operations. Single roles, lists and many-to-many roles through
// link objects are covered, then what deletion does to parts, neighbours and links. The helpers
// create named persons in the fixture's space and turn a list into names, so that order can be
// compared.
class ModelRolesTest : public ToyTest {
protected:
    std::vector<std::string> Noms(const TPersonneList& list) {
        std::vector<std::string> noms;
        for (const TPersonne* personne : list) noms.push_back(personne->GetNom());
        return noms;
    }
    TPersonne& Personne(const char* nom) {
        TPersonne& personne = space.Create<TPersonne>();
        personne.SetNom(nom);
        return personne;
    }
};

TEST_F(ModelRolesTest, SingleEndAndListFollowEachOther) {
    TDossier& a = space.Create<TDossier>();
    TDossier& b = space.Create<TDossier>();
    TPersonne& p = Personne("P");
    p.SetrDossier(&a);
    EXPECT_TRUE(a.GetrPersonne().Includes(&p));
    // A person has one dossier at a time, so moving to b also takes the person out of a's list.
    p.SetrDossier(&b);
    EXPECT_EQ(a.GetrPersonne().Count(), 0);
    EXPECT_EQ(b.GetrPersonne().First(), &p);
    a.GetrPersonne().Add(&p);
    EXPECT_EQ(p.GetrDossier(), &a);
    EXPECT_EQ(b.GetrPersonne().Count(), 0);
    a.GetrPersonne().Remove(&p);
    EXPECT_EQ(p.GetrDossier(), nullptr);
}

TEST_F(ModelRolesTest, ListsKeepInsertionOrderAndHoldAnObjectOnce) {
    TDossier& dossier = space.Create<TDossier>();
    TPersonneList& list = dossier.GetrPersonne();
    TPersonne& c = Personne("C");
    TPersonne& a = Personne("A");
    TPersonne& b = Personne("B");
    list.Add(&c);
    list.Add(&a);
    // A second Add of the same object neither repeats nor moves it, and a null is ignored: the
    // list stays C, A.
    list.Add(&c);
    list.Add(nullptr);
    EXPECT_EQ(Noms(list), (std::vector<std::string>{"C", "A"}));
    // Position 1 pushes A back, giving C, B, A.
    list.Insert(1, &b);
    EXPECT_EQ(Noms(list), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_THROW(list.Insert(5, &Personne("Z")), EListError);
    // The comparison returns a negative, zero or positive number, as std::string::compare does.
    list.Sort([](const TPersonne& x, const TPersonne& y) { return x.GetNom().compare(y.GetNom()); });
    EXPECT_EQ(Noms(list), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(list.IndexOf(&c), 2);
    EXPECT_EQ(list.GetBoldObject(0), &a);
    EXPECT_THROW(list.GetBoldObject(3), EListError);
}

TEST_F(ModelRolesTest, AddNothingChangesNothing) {
    TDossier& dossier = space.Create<TDossier>();
    Watch watch(dossier.GetrPersonne());
    dossier.GetrPersonne().Add(nullptr);
    EXPECT_EQ(dossier.GetrPersonne().Count(), 0);
    // An Add that has no effect must stay silent too, or observers would refresh for nothing.
    EXPECT_EQ(watch.Changes, 0);
}

TEST_F(ModelRolesTest, AddNewCreatesWithItsDefaultsAndLinks) {
    TDossier& dossier = space.Create<TDossier>();
    TPersonne& personne = dossier.GetrPersonne().AddNew();
    EXPECT_TRUE(personne.GetActif());
    EXPECT_EQ(personne.GetrDossier(), &dossier);
}

TEST_F(ModelRolesTest, SingleEndsOnBothSidesFollowEachOther) {
    TDossier& a = space.Create<TDossier>();
    TDossier& b = space.Create<TDossier>();
    TBureau& bureau = space.Create<TBureau>();
    a.SetrBureau(&bureau);
    EXPECT_EQ(bureau.GetrDossier(), &a);
    // With one place on both sides, giving the office to b must clear two old links: b takes the
    // office and a loses it.
    b.SetrBureau(&bureau);  // the office leaves a
    EXPECT_EQ(a.GetrBureau(), nullptr);
    EXPECT_EQ(bureau.GetrDossier(), &b);
    TPersonne& p = Personne("P");
    a.SetrResponsable(&p);
    EXPECT_EQ(p.GetrDossierResponsable(), &a);
    // The same rule from the opposite end: naming b on the person empties the role in a.
    p.SetrDossierResponsable(&b);
    EXPECT_EQ(a.GetrResponsable(), nullptr);
    EXPECT_EQ(b.GetrResponsable(), &p);
}

TEST_F(ModelRolesTest, TransientAssociationsLinkLikeOthers) {
    TDossier& dossier = space.Create<TDossier>();
    TRapport& rapport = space.Create<TRapport>();
    rapport.SetrDossier(&dossier);
    EXPECT_EQ(dossier.GetrRapport(), &rapport);
}

TEST_F(ModelRolesTest, SubclassesFitTheirBaseRoles) {
    TDossier& dossier = space.Create<TDossier>();
    TChauffeur& chauffeur = space.Create<TChauffeur>();
    dossier.GetrPersonne().Add(&chauffeur);
    EXPECT_EQ(chauffeur.GetrDossier(), &dossier);
    EXPECT_EQ(space.AllInstances<TPersonne>().size(), 1u);
}

TEST_F(ModelRolesTest, WrongObjectsAreRefused) {
    TDossier& dossier = space.Create<TDossier>();
    TAmende& amende = space.Create<TAmende>();
    // Seen as its base type, the list accepts any model object at compile time, so the class has
    // to be checked when Add runs.
    TModelObjectList& untyped = dossier.GetrPersonne();
    EXPECT_THROW(untyped.Add(&amende), EModelError);
    EXPECT_THROW(dossier.M_rBureau().Set(&amende), EModelError);
    EXPECT_THROW(dossier.SetMemberValue(TDossier::mirBureau, std::string("Bureau.1")), EModelError);
    // A list role cannot be assigned as a value, not even with null. The cast makes the argument
    // an object pointer rather than a bare null.
    EXPECT_THROW(dossier.SetMemberValue(TDossier::mirPersonne, static_cast<TModelObject*>(nullptr)), EModelError);
    // Same model, different space: an object may be linked only within its own space.
    TModelSpace other(ToyModel());
    other.Activate();
    EXPECT_THROW(dossier.GetrPersonne().Add(&other.Create<TPersonne>()), EModelError);
    // A deleted object still exists in memory, so using it raises an error instead of touching
    // freed storage.
    TPersonne& gone = Personne("X");
    gone.Delete();
    EXPECT_THROW(dossier.GetrPersonne().Add(&gone), EModelError);
    EXPECT_THROW(gone.SetNom("Y"), EModelError);
    // Refused calls must leave nothing behind, not even half a link.
    EXPECT_EQ(dossier.GetrPersonne().Count(), 0);
}

TEST_F(ModelRolesTest, CascadeDeletesThePartsOnly) {
    TDossier& dossier = FilledDossier();
    TPersonne& martin = *dossier.GetrPersonne()[0];
    martin.Lien();
    // Martin is now reachable by two roles, the list and rResponsable, and the deletion has to
    // clear both.
    dossier.SetrResponsable(&martin);
    martin.Delete();
    EXPECT_TRUE(martin.IsDeleted());
    EXPECT_EQ(space.AllInstances<TAmende>().size(), 0u);  // its fines went with it
    EXPECT_EQ(dossier.GetrPersonne().Count(), 1);
    EXPECT_EQ(dossier.GetrResponsable(), nullptr);
    EXPECT_EQ(ToyCounters().PrepareDelete, 1);
    EXPECT_FALSE(martin.HasLien());
    // Martin has left the list, so position 0 is now Durand.
    TPersonne& durand = *dossier.GetrPersonne()[0];
    dossier.Delete();  // no cascade: the person stays, unlinked
    EXPECT_FALSE(durand.IsDeleted());
    EXPECT_EQ(durand.GetrDossier(), nullptr);
}

TEST_F(ModelRolesTest, ManyToManyThroughLinkObjects) {
    TPersonne& p = Personne("P");
    TPersonne& q = Personne("Q");
    TCategorie& c = space.Create<TCategorie>();
    TCategorie& d = space.Create<TCategorie>();
    p.GetrCategorie().Add(&c);
    p.GetrCategorie().Add(&d);
    q.GetrCategorie().Add(&c);
    // Adding from the category's side must find the link made from the person's side. The three
    // link objects are p with c, p with d, and q with c.
    c.GetrPersonneCat().Add(&p);  // already linked
    EXPECT_EQ(c.GetrPersonneCat().ToVector(), (std::vector<TPersonne*>{&p, &q}));
    EXPECT_EQ(space.AllInstances<TLienPersonneCategorie>().size(), 3u);
    // Removing an element deletes the link object and leaves the person and the category in place,
    // so three links become two.
    p.GetrCategorie().Remove(&c);
    EXPECT_EQ(c.GetrPersonneCat().ToVector(), (std::vector<TPersonne*>{&q}));
    EXPECT_EQ(space.AllInstances<TLienPersonneCategorie>().size(), 2u);
    // Deleting a category takes its links with it: p with d goes, and q with c is the one left for
    // the next step.
    d.Delete();
    EXPECT_EQ(p.GetrCategorie().Count(), 0);
    EXPECT_EQ(space.AllInstances<TLienPersonneCategorie>().size(), 1u);
    space.AllInstances<TLienPersonneCategorie>()[0]->Delete();  // deleting a link unlinks
    EXPECT_EQ(q.GetrCategorie().Count(), 0);
    EXPECT_EQ(c.GetrPersonneCat().Count(), 0);
}

TEST_F(ModelRolesTest, ClearUnlinksEveryElement) {
    TDossier& dossier = FilledDossier();
    // The copy is needed because Clear empties the list. The pointers stay usable since Clear
    // unlinks the persons without deleting them.
    const std::vector<TPersonne*> personnes = dossier.GetrPersonne().ToVector();
    dossier.GetrPersonne().Clear();
    EXPECT_EQ(dossier.GetrPersonne().Count(), 0);
    for (const TPersonne* personne : personnes) EXPECT_EQ(personne->GetrDossier(), nullptr);
}

TEST_F(ModelRolesTest, PlainFieldsAreReleasedWhenTheSpaceCloses) {
    TPersonne& personne = Personne("P");
    // Calling Lien() gives the object its plain field; without it there would be nothing to
    // release at closing.
    personne.Lien();
    // Closing the space destroys its objects, so the reference personne must not be used from here
    // on.
    space.Deactivate();
    EXPECT_EQ(ToyCounters().FreePlainAttributes, 1);
    EXPECT_EQ(space.Count(), 0);
}

}  // namespace
}  // namespace karvelon::toy
