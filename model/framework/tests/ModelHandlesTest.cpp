// Handles and member paths.
#include <gtest/gtest.h>

#include "model/framework/tests/ToyFixture.h"

namespace karvelon::toy {
namespace {

// Handles hold on to objects or instance lists from outside the model and must follow what happens
// there, including deletion and the closing of the space. The tests pair the handle's value with a
// Watch that counts its notices. The last test follows dotted member paths from an object,
// separating an empty result from a refused path.
class ModelHandlesTest : public ToyTest {};

TEST_F(ModelHandlesTest, ReferenceHandleLetsGoOfDeletedObjects) {
    TDossier& dossier = FilledDossier();
    TPersonne& martin = *dossier.GetrPersonne()[0];
    TModelReferenceHandle handle;
    Watch watch(handle);
    handle.SetValue(&martin);
    // Setting the same object again is not a change, so the count stays at 1.
    handle.SetValue(&martin);
    EXPECT_EQ(watch.Changes, 1);
    EXPECT_EQ(handle.Evaluate("rDossier.titre").Member->GetAsText(), "Contrôle A");
    martin.Delete();
    EXPECT_EQ(handle.Value(), nullptr);
    EXPECT_EQ(watch.Changes, 2);
    EXPECT_EQ(handle.Evaluate("nom").Member, nullptr);
    handle.SetValue(&dossier);
    space.Deactivate();  // the object is destroyed
    EXPECT_EQ(handle.Value(), nullptr);
}

TEST_F(ModelHandlesTest, InstancesHandleFollowsCreationsAndDeletions) {
    TModelInstancesHandle personnes(space, "Personne");
    Watch watch(personnes);
    EXPECT_EQ(personnes.Count(), 0);
    TPersonne& personne = space.Create<TPersonne>();
    TChauffeur& chauffeur = space.Create<TChauffeur>();
    space.Create<TDossier>();
    // Asking for Personne also gives its subclass TChauffeur, in order of creation. The new
    // TDossier neither appears nor sends a notice, which keeps the count at 2.
    EXPECT_EQ(personnes.Objects(), (std::vector<TModelObject*>{&personne, &chauffeur}));
    EXPECT_EQ(watch.Changes, 2);
    personne.Delete();
    EXPECT_EQ(personnes.Count(), 1);
    EXPECT_EQ(personnes.At(0), &chauffeur);
    EXPECT_THROW(personnes.At(1), EListError);
    space.Deactivate();
    EXPECT_EQ(personnes.Count(), 0);
    EXPECT_THROW(TModelInstancesHandle(space, "Inconnue"), EModelError);
}

TEST_F(ModelHandlesTest, InstancesHandleOutlivingItsSpace) {
    auto other = std::make_unique<TModelSpace>(ToyModel());
    other->Activate();
    TModelInstancesHandle dossiers(*other, TDossier::StaticClassInfo());
    other->Create<TDossier>();
    EXPECT_EQ(dossiers.Count(), 1);
    // The handle outlives the space it was built on and must answer as empty.
    other.reset();
    EXPECT_EQ(dossiers.Count(), 0);
}

TEST_F(ModelHandlesTest, MemberPaths) {
    TDossier& dossier = FilledDossier();
    TBureau& bureau = space.Create<TBureau>();
    bureau.SetNom("B1");
    dossier.SetrBureau(&bureau);
    TPersonne& martin = *dossier.GetrPersonne()[0];
    const TModelPathResult nom = EvaluateModelPath(martin, "rDossier.rBureau.nom");
    EXPECT_EQ(nom.Object, &bureau);
    EXPECT_EQ(nom.Member, &bureau.M_Nom());
    EXPECT_EQ(EvaluateModelPath(martin, "RDOSSIER.rPersonne").Member, &dossier.GetrPersonne());
    EXPECT_EQ(EvaluateModelPath(martin, "").Object, &martin);
    // A role with nobody in it ends the path quietly with a null Member. The three throwing paths
    // below are wrong by declaration: an unknown member, a step beyond a text, and a step through
    // a list.
    EXPECT_EQ(EvaluateModelPath(martin, "rDossierResponsable.titre").Member, nullptr);
    EXPECT_THROW(EvaluateModelPath(martin, "rDossier.inconnu"), EModelError);
    EXPECT_THROW(EvaluateModelPath(martin, "nom.longueur"), EModelError);
    EXPECT_THROW(EvaluateModelPath(dossier, "rPersonne.nom"), EModelError);
}

}  // namespace
}  // namespace karvelon::toy
