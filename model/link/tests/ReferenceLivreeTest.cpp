// The findings of the rule modules looked up in the infringement reference the program ships.
#include <gtest/gtest.h>

#include <string>

#include "model/link/tests/LinkFixture.h"
#include "model/reference/uDataModuleGestionSystemeID.h"
#include "model/reference/uGestionInfraction.h"
#include "model/reference/uReferenceInfractionsLivree.h"
#include "platform/CodePage.h"

namespace karvelon::controltest {
namespace {

// The reader over the test's reference space.
class TReferenceEspace final : public IPersistanceReference {
public:
    explicit TReferenceEspace(TModelSpace& espace) : espace_(&espace) {}
    TModelSpace& Reference() override { return *espace_; }
    void RebuildControleRefList() override {}
    void DeleteAllInstances(const std::string&) override {}
    void SaveReference() override {}

private:
    TModelSpace* espace_;
};

class ReferenceLivreeLienTest : public LinkTest {
protected:
    ReferenceLivreeLienTest() {
        auto& ue = reference.Create<TInfractionReglementation>();
        ue.SetSystemeID("UE");
        for (const auto& [code, intitule] : {std::pair{1, "Conduite continue"}, std::pair{2, "Conduite journalière 1"},
                                             std::pair{3, "Conduite journalière 2"}, std::pair{4, "Conduite quatorzaine"},
                                             std::pair{5, "Fractionnement insuffisant"}, std::pair{6, "Coupure mini"},
                                             std::pair{7, "Repos réduit"}, std::pair{10, "Repos hebdomadaire"},
                                             std::pair{40, "Repos hebdomadaire"}}) {
            auto& famille = reference.Create<TInfractionListe>();
            famille.SetrInfractionReglementation(&ue);
            famille.SetCodeInfractionInterne(code);
            famille.SetIntitule(intitule);
        }
        TReferenceEspace espace(reference);
        TLecteurReferenceInfraction(espace).LitTexte(platform::Cp1252ToUtf8(std::string(ReferenceInfractionsLivree())));
        Link().Reglementation = "UE";
    }
    // The national code the finding is kept with, "-" when it is dropped.
    std::string Natinf(int code, bool cinquieme, const char* eu = "") {
        auto event = std::make_unique<TEventInfraction>(itConduiteContinue, EncodeDateTime(2014, 3, 10, 6, 0),
                                                        EncodeDateTime(2014, 3, 10, 11, 30));
        event->CodeInfractionInterne = code;
        event->CinquiemeClasse = cinquieme;
        event->CodeInf_EU = eu;
        event->Value = "05:30";
        const std::size_t avant = conducteur.GetrInfraction().Count();
        Link().HandleInfraction(Link().InfractionSource(), *event);
        evenements.push_back(std::move(event));
        if (conducteur.GetrInfraction().Count() == avant) return "-";
        return conducteur.GetrInfraction().ToVector().back()->GetNATINF();
    }
    std::vector<std::unique_ptr<TEventInfraction>> evenements;
};

// Before the EU gravity date: the family's first type of the finding's class, the 2010 series
// first; a code whose type has no national code is dropped and counted.
TEST_F(ReferenceLivreeLienTest, TheFamilyGivesTheTwoThousandTenCodeOfTheFindingsClass) {
    const struct {
        int code;
        bool cinquieme;
        const char* natinf;
    } cas[] = {{2, false, "27790"}, {2, true, "27793"},  {3, false, "27790"},  {1, false, "27791"},
               {1, true, "27794"},  {6, false, "27792"}, {6, true, "27795"},   {4, false, "27796"},
               {4, true, "27797"},  {10, false, "27798"}, {40, true, "27799"}, {5, false, "27800"},
               {7, false, "-"},     {33, false, "-"}};
    for (const auto& c : cas) EXPECT_EQ(Natinf(c.code, c.cinquieme), c.natinf) << c.code << " " << c.cinquieme;
    const std::vector<TConstatEcarte>& ecartes = Link().ConstatsEcartes();
    ASSERT_EQ(ecartes.size(), 2u);
    EXPECT_EQ(ecartes[0].Intitule, "Repos réduit");        // its family's label
    EXPECT_EQ(ecartes[1].Intitule, "Conduite hebdomadaire");  // no family: the shipped type's name
    const TInfraction& continue_ = *conducteur.GetrInfraction().ToVector()[3];
    EXPECT_EQ(continue_.GetIntitule(), "Conduite continue");
    EXPECT_EQ(continue_.GetObjet(), "Conduite continue de 05:30 à partir du 10/03/2014 à 06:00 sans pause suffisante. ");
}

// From the EU gravity date: the first type holding the internal code, whatever its class; a
// finding with an EU code no shipped type carries is dropped.
TEST_F(ReferenceLivreeLienTest, AfterTheGravityDateTheFirstTypeOfTheCodeIsTaken) {
    lienShell.GraviteEU = true;
    EXPECT_EQ(Natinf(2, true), "27790");
    EXPECT_EQ(Natinf(40, false), "27798");
    EXPECT_EQ(Natinf(2, false, "B2"), "-");
    ASSERT_EQ(Link().ConstatsEcartes().size(), 1u);
    EXPECT_EQ(Link().ConstatsEcartes()[0].Code, 2);
}

}  // namespace
}  // namespace karvelon::controltest
