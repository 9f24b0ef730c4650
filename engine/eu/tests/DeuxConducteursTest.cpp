// Two drivers run one after the other in one process: each gets the findings it gets alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleEUFixture.h"
#include "engine/frame/uZemReposReduits.h"

namespace karvelon::test_DeuxConducteurs {
namespace {

using testing::EURun;
using testing::kLundi;

const std::string kReduit = "C4:30 R0:45 C4:30 T4:15 ";

// A driver whose run leaves reduced rests in the process-wide list (old rules, held back),
// with a ferry crossing.
std::vector<TDonneesInfraction> ConducteurA() {
    EURun run;
    run.Answers.Answers["TYPEREGLEMENTATION"] = TVariant(1);
    run.Answers.Answers["Gestion_RJ_OrdreCroissant"] = TVariant(true);
    run.Script("R6:00 " + kReduit + "J10:00 " + kReduit + "R5:00 F0:30 J4:30 " + kReduit +
               "J10:00 C5:30 R0:45 C4:30 H50:00");
    run.Run(kLundi, kLundi + 5);
    return run.Found.Infractions;
}

// A driver with four held-back reduced rests and other findings.
std::vector<TDonneesInfraction> ConducteurB() {
    EURun run;
    run.Answers.Answers["Gestion_RJ_OrdreCroissant"] = TVariant(true);
    run.Script("R6:00 " + kReduit + "J10:00 " + kReduit + "J9:30 " + kReduit + "J10:30 " + kReduit +
               "J9:15 C5:30 R0:45 C4:30 T4:00 J8:00 C4:30 R0:45 C4:30 H50:00");
    run.Run(kLundi, kLundi + 7);
    return run.Found.Infractions;
}

void ExpectSame(const std::vector<TDonneesInfraction>& a,
                const std::vector<TDonneesInfraction>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].CodeInfraction, b[i].CodeInfraction);
        EXPECT_EQ(a[i].DHDebut, b[i].DHDebut);
        EXPECT_EQ(a[i].DHFin, b[i].DHFin);
        EXPECT_EQ(a[i].Duree, b[i].Duree);
        EXPECT_EQ(a[i].Norme, b[i].Norme);
        EXPECT_EQ(a[i].Commentaire, b[i].Commentaire);
        EXPECT_EQ(a[i].CodeLigne, b[i].CodeLigne);
        EXPECT_EQ(a[i].CodeInf_EU, b[i].CodeInf_EU);
        EXPECT_EQ(a[i].Infrac, b[i].Infrac);
    }
}

TEST(DeuxConducteurs, EachGetsWhatItGetsAlone) {
    const auto bSeul = ConducteurB();
    const auto aSeul = ConducteurA();
    EXPECT_FALSE(ListeReposReduits().Empty());  // old rules leave the held-back rests
    const auto bApresA = ConducteurB();
    const auto aApresB = ConducteurA();
    ExpectSame(bSeul, bApresA);
    ExpectSame(aSeul, aApresB);
    int sept = 0;
    for (const auto& f : bSeul) sept += f.CodeInfraction == 7;
    EXPECT_EQ(sept, 1);  // four held back, the three shortest go
}

}  // namespace
}  // namespace karvelon::test_DeuxConducteurs
