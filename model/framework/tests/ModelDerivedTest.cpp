// Derived members: kept until an input changes, across objects and roles; writable ones; reading
// outside the model; re-entry; observers of member holders.
#include <gtest/gtest.h>

#include "model/framework/tests/ToyFixture.h"

namespace karvelon::toy {
namespace {

// Derived members are read, an input is changed, and they are read again, while ToyCounters()
// tells a kept value from a fresh derivation. A change only puts the value out of date; the
// derivation runs at the next read, so the order of reads and writes decides the expected counts.
// The later tests use Watch to count the notices that member holders send for changes and for
// their own end.
class ModelDerivedTest : public ToyTest {};

TEST_F(ModelDerivedTest, DerivedOnceUntilAnInputChanges) {
    TDossier& dossier = FilledDossier();
    EXPECT_EQ(dossier.GetNbPersonnes(), 2);
    EXPECT_EQ(dossier.GetNbPersonnes(), 2);
    EXPECT_EQ(ToyCounters().NbPersonnes, 1);
    dossier.SetTitre("autre chose");  // not read by the derivation
    EXPECT_EQ(dossier.GetNbPersonnes(), 2);
    EXPECT_EQ(ToyCounters().NbPersonnes, 1);
    dossier.GetrPersonne().AddNew();
    EXPECT_EQ(dossier.GetNbPersonnes(), 3);
    EXPECT_EQ(ToyCounters().NbPersonnes, 2);
}

TEST_F(ModelDerivedTest, InputsOnOtherObjectsAreFollowed) {
    TDossier& dossier = FilledDossier();
    TPersonne& first = *dossier.GetrPersonne()[0];
    TPersonne& second = *dossier.GetrPersonne()[1];
    EXPECT_EQ(dossier.GetResume(), "Contrôle A / Martin  Paul");
    second.SetPrenom("Claire");  // the derivation never read it
    EXPECT_EQ(dossier.GetResume(), "Contrôle A / Martin  Paul");
    EXPECT_EQ(ToyCounters().Resume, 1);
    first.SetPrenom("Jean");
    EXPECT_EQ(dossier.GetResume(), "Contrôle A / Martin  Jean");
    EXPECT_EQ(ToyCounters().Resume, 2);
    // Sorting changes no person, but it changes which one comes first. The summary must notice the
    // new order and now reads Durand and Claire.
    dossier.GetrPersonne().Sort([](const TPersonne& a, const TPersonne& b) { return a.GetNom().compare(b.GetNom()); });
    EXPECT_EQ(dossier.GetResume(), "Contrôle A / Durand  Claire");
    first.Delete();
    // The three runs are the first read, the one after Jean and the one after the sort. The
    // deletion adds none because nothing reads the summary afterwards.
    EXPECT_EQ(ToyCounters().Resume, 3);
}

TEST_F(ModelDerivedTest, ChainsOfDerivedMembersFollowTheirInputs) {
    TDossier& dossier = FilledDossier();
    EXPECT_EQ(dossier.GetNbAmendesCalc(), 2);
    TPersonne& durand = *dossier.GetrPersonne()[1];
    // The fine belongs to a person, not to the dossier, so the change has to travel through the
    // chain to reach the total.
    durand.GetrAmende().AddNew();
    EXPECT_EQ(dossier.GetNbAmendesCalc(), 3);
    EXPECT_EQ(ToyCounters().NbAmendesCalc, 2);
}

TEST_F(ModelDerivedTest, ADerivationMayWriteAStoredMember) {
    TDossier& dossier = FilledDossier();
    // Still 0 because the derivation that fills this member has not run yet; the read on the next
    // line triggers it.
    EXPECT_EQ(dossier.GetNbAmendesStocke(), 0);
    EXPECT_EQ(dossier.GetNbAmendesCalc(), 2);
    EXPECT_EQ(dossier.GetNbAmendesStocke(), 2);
    EXPECT_EQ(dossier.GetNbAmendesCalc(), 2);
    // Writing the stored member during the derivation must not put the derived value itself out of
    // date, or the second read would count 2.
    EXPECT_EQ(ToyCounters().NbAmendesCalc, 1);
}

TEST_F(ModelDerivedTest, ADerivationReadingItselfGetsTheValueAsItStands) {
    TDossier& dossier = space.Create<TDossier>();
    EXPECT_EQ(dossier.GetBoucle(), 1);
    EXPECT_EQ(dossier.GetBoucle(), 1);
    // The inner read must neither start the derivation again nor leave the result out of date, so
    // two outer reads cost one run.
    EXPECT_EQ(ToyCounters().Boucle, 1);
}

TEST_F(ModelDerivedTest, StateOutsideTheModelIsReadAtEachRead) {
    TDossier& dossier = space.Create<TDossier>();
    EXPECT_EQ(dossier.GetHorodatage(), "Nouveau@0");
    // The clock is not a model member, so its change sends no notice. The value is therefore
    // derived at both reads, which gives the count of 2.
    ToyClock() = 5;
    EXPECT_EQ(dossier.GetHorodatage(), "Nouveau@5");
    EXPECT_EQ(ToyCounters().Horodatage, 2);
}

TEST_F(ModelDerivedTest, InstancesOfAClassAreAnInput) {
    TBureau& bureau = space.Create<TBureau>();
    EXPECT_EQ(bureau.GetNbDossiers(), 0);
    EXPECT_EQ(bureau.GetNbDossiers(), 0);
    TDossier& dossier = space.Create<TDossier>();
    EXPECT_EQ(bureau.GetNbDossiers(), 1);
    dossier.Delete();
    EXPECT_EQ(bureau.GetNbDossiers(), 0);
    // One run for the empty space, one after the creation and one after the deletion. The repeated
    // read at 0 costs nothing.
    EXPECT_EQ(ToyCounters().NbDossiers, 3);
}

TEST_F(ModelDerivedTest, WritableDerivedStoresBackWhereItComesFrom) {
    TPersonne& personne = space.Create<TPersonne>();
    personne.SetDebut(40000.5);
    EXPECT_DOUBLE_EQ(personne.GetDebutLocal(), 40000.5 + 2.0 / 24.0);
    personne.SetDebutLocal(40001.25);
    EXPECT_DOUBLE_EQ(personne.GetDebut(), 40001.25 - 2.0 / 24.0);
    EXPECT_DOUBLE_EQ(personne.GetDebutLocal(), 40001.25);
    personne.SetPropValue("debutLocal", TVariant::FromDate(40002.0));
    EXPECT_DOUBLE_EQ(personne.GetDebut(), 40002.0 - 2.0 / 24.0);
    // DebutLocal is read three times but derived twice: the write through SetPropValue is checked
    // on Debut alone, so no derivation follows it.
    EXPECT_EQ(ToyCounters().DebutLocal, 2);
}

TEST_F(ModelDerivedTest, ObserversOfAMemberHearItsChanges) {
    TDossier& dossier = FilledDossier();
    Watch titre(dossier.M_Titre());
    dossier.SetTitre("B");
    dossier.SetTitre("B");  // no change, no notification
    EXPECT_EQ(titre.Changes, 1);
    Watch nombre(dossier.M_NbPersonnes());
    // This read matters: it brings the value up to date, so that the first AddNew has something to
    // invalidate.
    dossier.GetNbPersonnes();
    dossier.GetrPersonne().AddNew();
    dossier.GetrPersonne().AddNew();  // already out of date: told once
    EXPECT_EQ(nombre.Changes, 1);
    Watch liste(dossier.GetrPersonne());
    dossier.GetrPersonne().AddNew();
    EXPECT_EQ(liste.Changes, 1);
}

TEST_F(ModelDerivedTest, UpdatesHeldBackAreMergedIntoOne) {
    TDossier& dossier = space.Create<TDossier>();
    Watch titre(dossier.M_Titre());
    dossier.M_Titre().BeginUpdate();
    dossier.SetTitre("un");
    dossier.SetTitre("deux");
    EXPECT_EQ(titre.Changes, 0);
    dossier.M_Titre().EndUpdate(true);
    EXPECT_EQ(titre.Changes, 1);
}

TEST_F(ModelDerivedTest, ObserversHearTheEndOfTheirSubject) {
    // The space is held by pointer so that it can be destroyed while the Watch is still alive.
    // After reset() the reference d must not be used.
    auto dossier = std::make_unique<TModelSpace>(ToyModel());
    dossier->Activate();
    TDossier& d = dossier->Create<TDossier>();
    Watch watch(d.M_Titre());
    d.Delete();  // kept by the journal: no end yet
    EXPECT_EQ(watch.Removals, 0);
    dossier.reset();
    EXPECT_EQ(watch.Removals, 1);
}

}  // namespace
}  // namespace karvelon::toy
