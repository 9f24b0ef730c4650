// Undo points, undo and discard: values, created and deleted objects and their links come back.
#include <gtest/gtest.h>

#include "model/framework/tests/ToyFixture.h"

namespace karvelon::toy {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own space. The
// identifiers and object counts expected below rely on that: the first object created has
// identifier 1.
class ModelUndoTest : public ToyTest {};

TEST_F(ModelUndoTest, ValuesComeBack) {
    TPersonne& personne = space.Create<TPersonne>();
    personne.SetNom("Martin");
    personne.SetSolde(TCurrency::FromUnits(50));
    // The point is set after the first values are written, so Martin and 50 units are what the
    // undo must bring back, not the empty values of a new object.
    space.SetUndoPoint("saisie");
    personne.SetNom("Durand");
    // Null and picture are changed along with a plain text, so that the undo is checked on three
    // kinds of value and not just on strings.
    personne.M_Solde().SetToNull();
    personne.SetPhoto(TModelBlob{{1, 2, 3}});
    EXPECT_TRUE(space.UndoTo("saisie"));
    EXPECT_EQ(personne.GetNom(), "Martin");
    EXPECT_EQ(personne.GetSolde().Units(), 50);
    EXPECT_TRUE(personne.GetPhoto().Bytes.empty());
    // Undoing to a point uses it up, which is why a second undo to the same name returns false
    // instead of undoing again.
    EXPECT_FALSE(space.HasUndoPoint("saisie"));
    EXPECT_FALSE(space.UndoTo("saisie"));
}

TEST_F(ModelUndoTest, PointsNestAndTheLatestIsUndoneFirst) {
    TDossier& dossier = space.Create<TDossier>();
    space.SetUndoPoint("a");
    dossier.SetTitre("un");
    space.SetUndoPoint("b");
    dossier.SetTitre("deux");
    // The latest point is "b", set when the title was "un", so this takes back "deux" alone. Point
    // "a" is still there and leads back to the creation default "Nouveau", after which no point is
    // left and UndoLatest returns false.
    EXPECT_TRUE(space.UndoLatest());
    EXPECT_EQ(dossier.GetTitre(), "un");
    EXPECT_TRUE(space.HasUndoPoint("a"));
    EXPECT_TRUE(space.UndoTo("a"));
    EXPECT_EQ(dossier.GetTitre(), "Nouveau");
    EXPECT_FALSE(space.UndoLatest());
}

TEST_F(ModelUndoTest, CreatedObjectsGoAway) {
    TDossier& dossier = space.Create<TDossier>();
    space.SetUndoPoint("ajout");
    TPersonne& personne = dossier.GetrPersonne().AddNew();
    // Linking a category creates a link object of its own. The folder has identifier 1, the person
    // 2, the category 3 and the link 4, hence the count of 4 two lines below.
    personne.GetrCategorie().Add(&space.Create<TCategorie>());
    dossier.SetrResponsable(&personne);
    EXPECT_EQ(space.Count(), 4);
    EXPECT_EQ(dossier.GetNbPersonnes(), 1);
    // The person, the category and their link leave the space here, so the reference personne must
    // not be used after this line.
    space.UndoTo("ajout");
    EXPECT_EQ(space.Count(), 1);
    EXPECT_EQ(dossier.GetrPersonne().Count(), 0);
    EXPECT_EQ(dossier.GetrResponsable(), nullptr);
    // The derived count was already read as 1 before the undo, so it has to be derived again when
    // the list is emptied by the undo and not by an ordinary removal.
    EXPECT_EQ(dossier.GetNbPersonnes(), 0);
    EXPECT_EQ(space.Create<TPersonne>().Id(), 5);  // identifiers are not given twice
}

// A listener that writes into each new folder as soon as it hears of it (as the list of stored
// controls does, which loads the entry made current): the write is undone before the folder goes.
struct Nommeur : IObserver {
    // Attaches to the subject of all TDossier instances, not to one folder, so it hears of folders
    // that do not exist yet. The space must outlive this object, because the destructor detaches
    // from a subject obtained from it.
    explicit Nommeur(TModelSpace& space) : Space(space), Subject(space.InstancesSubject(TDossier::StaticClassInfo())) {
        Subject.Attach(this);
    }
    ~Nommeur() override { Subject.Detach(this); }
    // A copy would not be attached itself, yet its destructor would detach from the subject, so
    // copying is ruled out.
    Nommeur(const Nommeur&) = delete;
    Nommeur& operator=(const Nommeur&) = delete;
    void Update(ISubject*, TSubjectStatus* status) override {
        // Removals are announced to the same listener. Without this return it would write into
        // folders while the undo is taking one away.
        if (dynamic_cast<TSubjectIsBeingRemoved*>(status) != nullptr) return;
        // The status is not asked which folder is new; all folders are gone through, and the test
        // for an empty note keeps those already marked from being written again.
        for (TDossier* dossier : Space.AllInstances<TDossier>())
            if (dossier->GetNote().empty()) dossier->SetNote("vu");
    }
    TModelSpace& Space;
    ISubject& Subject;
};

TEST_F(ModelUndoTest, WhatAListenerWritesIntoANewObjectIsUndoneBeforeTheObjectGoes) {
    Nommeur nommeur(space);
    // Set before the folder exists, so both its creation and the note written by the listener fall
    // after the point and must be undone in reverse order.
    space.SetUndoPoint("ajout");
    TDossier& dossier = space.Create<TDossier>();
    EXPECT_EQ(dossier.GetNote(), "vu");
    EXPECT_TRUE(space.UndoTo("ajout"));  // its note undone first, then the folder freed
    EXPECT_EQ(space.Count(), 0);
}

TEST_F(ModelUndoTest, DeletedObjectsComeBackWithTheirLinks) {
    TDossier& dossier = FilledDossier();
    TPersonne& martin = *dossier.GetrPersonne()[0];
    TPersonne& durand = *dossier.GetrPersonne()[1];
    // The fines are copied as pointers before the deletion, so that both their identity and their
    // order can be compared after the undo.
    const std::vector<TAmende*> amendes = martin.GetrAmende().ToVector();
    TCategorie& categorie = space.Create<TCategorie>();
    TCategorie& autre = space.Create<TCategorie>();
    categorie.GetrPersonneCat().Add(&durand);
    martin.GetrCategorie().Add(&autre);  // two links, not in creation order
    martin.GetrCategorie().Add(&categorie);
    dossier.SetrResponsable(&martin);
    const int count = space.Count();
    space.SetUndoPoint("suppression");
    // Deleting the person also deletes his fines and his link objects, and cuts his places in the
    // folder, in the category lists and as the responsible person.
    martin.Delete();
    EXPECT_EQ(space.Count(), count - 5);  // the person, two fines, two link objects
    space.UndoTo("suppression");
    EXPECT_EQ(space.Count(), count);
    EXPECT_FALSE(martin.IsDeleted());
    // The same address is expected, not an equal copy: a deleted object is kept and revived, so
    // references taken before the deletion are valid again after the undo.
    EXPECT_EQ(space.FindById(martin.Id()), &martin);
    EXPECT_EQ(dossier.GetrPersonne().ToVector(), (std::vector<TPersonne*>{&martin, &durand}));
    EXPECT_EQ(martin.GetrAmende().ToVector(), amendes);
    EXPECT_EQ(amendes[0]->GetrPersonne(), &martin);
    EXPECT_EQ(dossier.GetrResponsable(), &martin);
    EXPECT_EQ(martin.GetrCategorie().ToVector(), (std::vector<TCategorie*>{&autre, &categorie}));
    // durand was linked to this category before martin, so martin must return to second place here
    // although he is first in the folder. Each end of a link keeps its own order.
    EXPECT_EQ(categorie.GetrPersonneCat().ToVector(), (std::vector<TPersonne*>{&durand, &martin}));
    EXPECT_EQ(autre.GetrPersonneCat().First(), &martin);
    martin.SetNom("encore là");  // usable again
}

TEST_F(ModelUndoTest, ListOrderComesBack) {
    TDossier& dossier = FilledDossier();
    const std::vector<TPersonne*> before = dossier.GetrPersonne().ToVector();
    space.SetUndoPoint("tri");
    dossier.GetrPersonne().Sort([](const TPersonne& a, const TPersonne& b) { return a.GetNom().compare(b.GetNom()); });
    // Makes sure the sort really moved something; otherwise the comparison after the undo would
    // hold even if list order were not recorded.
    EXPECT_NE(dossier.GetrPersonne().ToVector(), before);
    space.UndoTo("tri");
    EXPECT_EQ(dossier.GetrPersonne().ToVector(), before);
}

TEST_F(ModelUndoTest, DiscardReturnsToTheSavedState) {
    TDossier& dossier = FilledDossier();
    // Saving sets the state to which DiscardChanges returns further down; the points set later do
    // not move it.
    space.UpdateDatabase();
    EXPECT_FALSE(space.HasChanges());
    space.SetUndoPoint("ouverture");
    space.SetUndoPoint("edition");  // points alone change nothing: no save on close
    EXPECT_FALSE(space.HasChanges());
    EXPECT_TRUE(space.DirtyObjects().empty());
    dossier.SetTitre("brouillon");
    EXPECT_TRUE(space.HasChanges());
    EXPECT_TRUE(space.UndoTo("edition"));
    EXPECT_FALSE(space.HasChanges());  // "ouverture" is left
    dossier.SetTitre("changé");
    dossier.GetrPersonne()[0]->Delete();
    space.Create<TBureau>();
    EXPECT_TRUE(space.HasChanges());
    // Goes back to the last save, past the point "ouverture" that is still set. The deleted person
    // returns with the two fines, and the new TBureau disappears.
    space.DiscardChanges();
    EXPECT_FALSE(space.HasChanges());
    EXPECT_EQ(dossier.GetTitre(), "Contrôle A");
    EXPECT_EQ(dossier.GetrPersonne().Count(), 2);
    EXPECT_EQ(space.AllInstances<TAmende>().size(), 2u);
    EXPECT_TRUE(space.AllInstances<TBureau>().empty());
}

// The dirty list as "Class.member" texts, one string per object.
std::vector<std::string> DirtyTexts(const TModelSpace& space) {
    std::vector<std::string> texts;
    for (const TModelDirtyObject& dirty : space.DirtyObjects()) {
        // An object without listed members gives its class name and a colon alone, as "Bureau:" in
        // the test below.
        std::string text = dirty.Object->ClassInfo().Name() + (dirty.Object->IsDeleted() ? " (deleted):" : ":");
        for (int index : dirty.Members)
            text += " " + dirty.Object->ClassInfo().Member(index).Name();
        texts.push_back(text);
    }
    return texts;
}

TEST_F(ModelUndoTest, DirtyObjectsListWhatASaveWouldWrite) {
    TDossier& dossier = FilledDossier();
    TPersonne& martin = *dossier.GetrPersonne()[0];
    TPersonne& durand = *dossier.GetrPersonne()[1];
    // Without this save the filled folder would itself count as new, and the list below would not
    // show the later changes alone.
    space.UpdateDatabase();
    EXPECT_TRUE(DirtyTexts(space).empty());

    space.SetUndoPoint("edition");
    martin.SetPrenom("Pierre");
    dossier.SetTitre("B");
    martin.SetPrenom("Jean");  // a member counts once
    durand.Delete();
    space.Create<TPersonne>().Delete();  // never saved: not listed
    space.Create<TBureau>();
    // The order is that of the first change: martin, the folder, durand, the office. Deleting
    // durand changes both ends of his link, so the folder shows rPersonne next to Titre and durand
    // shows rDossier.
    EXPECT_EQ(DirtyTexts(space), (std::vector<std::string>{"Personne: Prenom", "Dossier: Titre rPersonne",
                                                           "Personne (deleted): rDossier", "Bureau:"}));
    space.UndoTo("edition");
    EXPECT_TRUE(DirtyTexts(space).empty());
    dossier.SetNote("n");
    space.UpdateDatabase();
    EXPECT_TRUE(DirtyTexts(space).empty());
}

TEST_F(ModelUndoTest, SavingFreesTheDeletedObjects) {
    TPersonne& personne = space.Create<TPersonne>();
    personne.Delete();
    // Deletion leaves the attributes in place because an undo may need them; the save ends that
    // possibility and frees them. The discard that follows therefore has nothing to bring back,
    // and the count stays 0.
    EXPECT_EQ(ToyCounters().FreePlainAttributes, 0);
    space.UpdateDatabase();
    EXPECT_EQ(ToyCounters().FreePlainAttributes, 1);
    space.DiscardChanges();
    EXPECT_EQ(space.Count(), 0);
}

TEST_F(ModelUndoTest, ObserversHearTheUndo) {
    TDossier& dossier = space.Create<TDossier>();
    Watch titre(dossier.M_Titre());
    space.SetUndoPoint("p");
    dossier.SetTitre("x");
    space.UndoTo("p");
    // One change for the write and one for the undo, so an observer refreshes in both directions
    // without knowing about undo points.
    EXPECT_EQ(titre.Changes, 2);
}

}  // namespace
}  // namespace karvelon::toy
