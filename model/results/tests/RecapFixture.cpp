/*
 * Prepares the data that the summary tests share. Construction installs the fake profile and
 * activates both spaces before any object is created; destruction undoes this. The helpers then
 * add regulations and types to the reference space, and infringements to a driver of the control
 * space.
 */
#include "model/results/tests/RecapFixture.h"

namespace karvelon::recaptest {

RecapTest::RecapTest() : reference(ModelPyx()), space(ModelControle()) {
    // The installed profile is this fixture's own member, so the destructor has to uninstall it
    // before the member is destroyed.
    SetRecapProfil(&profil);
    reference.Activate();
    space.Activate();
    controle = &space.Create<TControle>();
    ue = &controle->GetrConducteur().AddNew();
    ue->SetReglementation("UE");
    aetr = &controle->GetrConducteur().AddNew();
    aetr->SetReglementation("AETR");
}

RecapTest::~RecapTest() {
    space.Deactivate();
    reference.Deactivate();
    SetRecapProfil(nullptr);
}

TInfractionReglementation& RecapTest::Reglementation(const std::string& systemeID) {
    TInfractionReglementation& reglementation = reference.Create<TInfractionReglementation>();
    reglementation.SetSystemeID(systemeID);
    return reglementation;
}

// The long label is derived from the short name, "Pause" giving "Libellé Pause", which is what
// tests expect in the summaries' extended names. A null regulation leaves the type open to drivers
// of any regulation.
TInfractionType& RecapTest::Type(const std::string& natinf, const std::string& nomReduit,
                                 TInfractionReglementation* reglementation) {
    TInfractionType& type = reference.Create<TInfractionType>();
    type.SetNATINF(natinf);
    type.SetNomReduit(nomReduit);
    type.SetLibelle("Libellé " + nomReduit);
    type.SetrInfractionReglementation(reglementation);
    return type;
}

TInfraction& RecapTest::Infraction(TConducteur& conducteur, const std::string& natinf, bool flagOk,
                                   const std::string& codeEU, const std::string& gravite,
                                   std::int32_t montant) {
    TInfraction& infraction = conducteur.GetrInfraction().AddNew();
    infraction.SetNATINF(natinf);
    infraction.SetFlagOk(flagOk);
    infraction.SetCodeInf_EU(codeEU);
    infraction.SetGravite(gravite);
    infraction.SetMontant(montant);
    return infraction;
}

}  // namespace karvelon::recaptest
