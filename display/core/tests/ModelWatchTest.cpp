// Followers and list handles over the toy model: what they show, when they call back, and how
// they let go of what goes away.
#include <gtest/gtest.h>

#include "display/core/zemListHandle.h"
#include "display/core/zemModelWatch.h"
#include "model/framework/testing/ToyModel.h"

namespace karvelon::toy {
namespace {

// Gives each test a fresh toy space and a counter that the followers' callbacks raise. Tests set
// the counter back to 0 just before the step they measure, since the set-up steps may call back
// too.
class ModelWatchTest : public ::testing::Test {
protected:
    ModelWatchTest() : space(ToyModel()) { space.Activate(); }

    // Creates the people through the role of the dossier, which also gives each of them the way
    // back: the first test reaches the dossier from martin by rDossier.
    TDossier& Dossier(const char* titre, std::initializer_list<const char*> noms) {
        TDossier& dossier = space.Create<TDossier>();
        dossier.SetTitre(titre);
        for (const char* nom : noms) dossier.GetrPersonne().AddNew().SetNom(nom);
        return dossier;
    }

    TModelSpace space;
    int calls = 0;
};

TEST_F(ModelWatchTest, FollowerShowsAndWritesThePathsMember) {
    TDossier& dossier = Dossier("Contrôle A", {"Martin"});
    TPersonne& martin = *dossier.GetrPersonne()[0];
    TBureau& bureau = space.Create<TBureau>();
    bureau.SetNom("B1");
    TModelReferenceHandle handle;
    TModelMemberFollower follower([this] { ++calls; });
    // From martin the path runs over his dossier and its office to the office's name, so a change
    // at any of these steps can change the text shown.
    follower.SetExpression("rDossier.rBureau.nom");
    follower.SetHandle(&handle);
    EXPECT_EQ(follower.Text(), "");
    EXPECT_FALSE(follower.MayModify());
    handle.SetValue(&martin);
    EXPECT_EQ(follower.Text(), "");  // no office yet: the path ends on an empty role
    // Clears whatever calls the set-up made, so that the next count belongs to SetrBureau alone.
    calls = 0;
    dossier.SetrBureau(&bureau);  // a role on the way
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(follower.Text(), "B1");
    EXPECT_TRUE(follower.MayModify());
    follower.WriteText("B2");
    EXPECT_EQ(bureau.GetNom(), "B2");
    // Writing through the follower calls back like any other change of the member: one call for
    // the role, one for the write.
    EXPECT_EQ(calls, 2);
    TBureau& other = space.Create<TBureau>();
    other.SetNom("B3");
    dossier.SetrBureau(&other);
    // Reset after the switch of office, so that only a call from the office just left could raise
    // it.
    calls = 0;
    bureau.SetNom("ignored");  // no longer on the path
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(follower.Text(), "B3");
}

TEST_F(ModelWatchTest, FollowerTextsAndLimits) {
    TDossier& dossier = Dossier("Contrôle A", {"Martin"});
    TPersonne& martin = *dossier.GetrPersonne()[0];
    martin.SetPrenom("Paul");
    dossier.SetrResponsable(&martin);
    TModelReferenceHandle handle;
    handle.SetValue(&dossier);
    // The callback may be left out when only the texts are read.
    TModelMemberFollower follower(nullptr);
    follower.SetHandle(&handle);
    struct Case {
        const char* Path;
        const char* Text;
        bool MayModify;
        int MaxLength;
    };
    const Case cases[] = {
        {"titre", "Contrôle A", true, 40},
        {"", "Contrôle A", false, -1},                 // the element's default text
        {"rResponsable", "Martin  Paul", false, -1},   // a single role shows its object
        {"rResponsable.prenom", "Paul", true, 36},
        {"nbPersonnes", "1", false, -1},               // derived, read-only
        {"lieuType", "-1", true, -1},
        {"rPersonne", "", false, -1},                  // a list
        {"inconnu", "", false, -1},                    // a name the class lacks
    };
    // One follower serves all the rows, so each SetExpression must drop the path before it
    // completely. A MaxLength of -1 means no limit applies; a path that ends on a list or on an
    // unknown name reads as empty and read-only instead of throwing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        follower.SetExpression(c.Path);
        EXPECT_EQ(follower.Text(), c.Text);
        EXPECT_EQ(follower.MayModify(), c.MayModify);
        EXPECT_EQ(follower.MaxLength(), c.MaxLength);
    }
    follower.SetExpression("nbPersonnes");
    // Reading a derived member works, but writing to it throws instead of being ignored.
    EXPECT_THROW(follower.WriteText("3"), EModelError);
    follower.SetExpression("lieuType");
    // The member may be written, but the text must convert to its type; the failure reaches the
    // caller as EConvertError.
    EXPECT_THROW(follower.WriteText("abc"), EConvertError);
    // Deleting the object empties the handle by itself, and the follower then reads as if no
    // element had been set.
    dossier.Delete();
    EXPECT_EQ(handle.Value(), nullptr);
    EXPECT_EQ(follower.Text(), "");
}

TEST_F(ModelWatchTest, FollowerLetsGoOfADestroyedSpaceAndHandle) {
    // Space and handle are held by pointers so that the test can destroy each while the follower
    // is still alive, first the space and then the handle.
    auto other = std::make_unique<TModelSpace>(ToyModel());
    other->Activate();
    TDossier& dossier = other->Create<TDossier>();
    auto handle = std::make_unique<TModelReferenceHandle>();
    handle->SetValue(&dossier);
    TModelMemberFollower follower([this] { ++calls; });
    follower.SetExpression("rBureau.nom");
    follower.SetHandle(handle.get());
    other.reset();  // every object destroyed
    EXPECT_EQ(follower.Element(), nullptr);
    EXPECT_EQ(follower.Text(), "");
    handle.reset();
    EXPECT_EQ(follower.Handle(), nullptr);
}

TEST_F(ModelWatchTest, UndoBringsTheFollowedValueBack) {
    TDossier& dossier = Dossier("Avant", {});
    TModelReferenceHandle handle;
    handle.SetValue(&dossier);
    TModelMemberFollower follower([this] { ++calls; });
    follower.SetExpression("titre");
    follower.SetHandle(&handle);
    space.SetUndoPoint("edition");
    follower.WriteText("Après");
    calls = 0;
    ASSERT_TRUE(space.UndoTo("edition"));
    // Undo may notify more than once, so only the lower bound is checked.
    EXPECT_GE(calls, 1);
    EXPECT_EQ(follower.Text(), "Avant");
}

TEST_F(ModelWatchTest, ListHandleFollowsItsRoleAndKeepsTheCurrentElement) {
    TDossier& dossier = Dossier("A", {"Martin", "Durand", "Petit"});
    TModelReferenceHandle root;
    root.SetValue(&dossier);
    TModelListHandle list;
    list.SetExpression("nom");
    int listChanges = 0, currentChanges = 0;
    // Counts list changes and current-element changes apart; the flags add 0 or 1. Any other
    // status fails the cast and is passed over. The counters are reached by pointers because a
    // local class cannot use the variables of the function around it.
    struct Watch : IObserver {
        int* List;
        int* Current;
        void Update(ISubject*, TSubjectStatus* status) override {
            if (auto* change = dynamic_cast<TModelListHandleChanged*>(status)) {
                *List += change->ListChanged;
                *Current += change->CurrentChanged;
            }
        }
    } watch;
    watch.List = &listChanges;
    watch.Current = &currentChanges;
    // Attached before the root is set, so that the first filling of the list is counted too.
    list.Attach(&watch);
    list.SetRoot(&root, "rPersonne");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.CurrentIndex(), 0);  // a new list starts on its first element
    EXPECT_EQ(list.DisplayText(1), "Durand");
    EXPECT_EQ(list.List(), &dossier.GetrPersonne());
    list.SetCurrentIndex(1);
    EXPECT_EQ(list.CurrentHandle().Value(), dossier.GetrPersonne()[1]);
    // Durand was current at 1; the insertion in front moves him to 2, and the index follows him.
    dossier.GetrPersonne().Insert(0, &space.Create<TPersonne>());
    EXPECT_EQ(list.CurrentIndex(), 2);  // the same element
    // This removes Durand, the current element. Petit moves up into place 2 and becomes current.
    dossier.GetrPersonne()[2]->Delete();
    EXPECT_EQ(list.CurrentIndex(), 2);  // the same place
    EXPECT_EQ(list.DisplayText(list.CurrentIndex()), "Petit");
    list.SetCurrentIndex(9);
    // An index past the end does not throw: it leaves no current element, and the current handle
    // becomes empty.
    EXPECT_EQ(list.CurrentIndex(), -1);
    EXPECT_EQ(list.CurrentHandle().Value(), nullptr);
    root.SetValue(nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_GT(listChanges, 0);
    EXPECT_GT(currentChanges, 0);
    // The watch is declared after the list and so destroyed before it; detaching keeps the list
    // from notifying an observer that is gone.
    list.Detach(&watch);
}

TEST_F(ModelWatchTest, ListHandleKeepsItsRolePathForAnotherRoot) {
    TDossier& dossier = Dossier("A", {"Martin", "Durand"});
    TModelListHandle list;
    list.SetRoot(nullptr, "rPersonne");  // a form names its role before it has a root
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.RolePath(), "rPersonne");
    auto root = std::make_unique<TModelReferenceHandle>();
    root->SetValue(&dossier);
    list.SetRoot(root.get(), list.RolePath());
    EXPECT_EQ(list.Root(), root.get());
    EXPECT_EQ(list.Count(), 2);
    // The list lets go of a root that dies and becomes empty, but keeps the path for the next
    // SetRoot.
    root.reset();
    EXPECT_EQ(list.Root(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.RolePath(), "rPersonne");
}

TEST_F(ModelWatchTest, ListHandleOfAClassAndOfAVanishingSpace) {
    auto other = std::make_unique<TModelSpace>(ToyModel());
    other->Activate();
    TModelListHandle list;
    list.SetClass(*other, TPersonne::StaticClassInfo());
    other->Create<TPersonne>().SetNom("Un");
    other->Create<TChauffeur>().SetNom("Deux");
    // The list was set before the objects existed and grew with each creation; the TChauffeur
    // counts because it derives from TPersonne.
    EXPECT_EQ(list.Count(), 2);
    // A list over a class has no role list behind it, so there is none to return.
    EXPECT_EQ(list.List(), nullptr);
    TModelReferenceHandle detail;
    TModelMemberFollower follower(nullptr);
    follower.SetExpression("nom");
    // The follower is tied to the list's current handle, so moving the current index changes the
    // element it shows without touching the follower.
    follower.SetHandle(&list.CurrentHandle());
    EXPECT_EQ(follower.Text(), "Un");
    list.SetCurrentIndex(1);
    EXPECT_EQ(follower.Text(), "Deux");
    // Every link must empty in turn: the list, its current handle, and the follower bound to that
    // handle.
    other.reset();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.CurrentElement(), nullptr);
    EXPECT_EQ(follower.Text(), "");
}

}  // namespace
}  // namespace karvelon::toy
