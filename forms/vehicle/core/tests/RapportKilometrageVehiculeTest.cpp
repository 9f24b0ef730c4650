// The mileage reports of a vehicle: its card sessions or the uses entered by hand, the jumps between
// them, the driving without card in each gap, and the rows made in the model.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/vehicle/core/uRapportKilometrageVehicule.h"
#include "model/control/BusinessClassesControle.h"
#include "model/control/tests/ControleFixture.h"
#include "model/control/uControleFormats.h"
#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"

namespace karvelon::test_RapportKilometrageVehicule {
namespace {

constexpr TDateTime kMinute = 1.0 / 1440;
constexpr TDateTime kHeure = 1.0 / 24;

// Monday 2 March 2026 plus days and hours (UTC; local time is UTC in these tests).
TDateTime T(int jour, int heure = 0, int minute = 0) {
    return EncodeDate(2026, 3, 2) + jour + heure * kHeure + minute * kMinute;
}

TSessionCarte S(TDateTime debut, TDateTime fin, std::int32_t insertion, std::int32_t retrait, const char* nom = "DUPONT",
                const char* prenoms = "JEAN") {
    return {debut, fin, debut, fin, insertion, retrait, nom, prenoms};
}

TActiviteVehicule A(TActiviteType type, TDateTime debut, TDateTime fin, bool incertaine) {
    return {type, debut, fin, 0, incertaine, fin - debut};
}

// Jumps as "IDLigne ecart conduiteSC nombre" (+ " Total", + " debut>fin" in hours from T(0) when
// dated) and uses as "IDLigne kmsDebut-kmsFin intitule".
std::vector<std::string> Lignes(const TRapportKilometrage& r) {
    const auto heures = [](TDateTime d) { return std::to_string(static_cast<int>(DelphiRound((d - T(0)) * 24))); };
    std::vector<std::string> lignes;
    for (const TEcartKilometrage& e : r.Ecarts)
        lignes.push_back("E" + std::to_string(e.IDLigne) + " " + std::to_string(e.Ecart) + " " + DureeText(e.ConduiteSC) +
                         " " + std::to_string(e.NbConduiteSC) + (e.Total ? " Total" : "") +
                         (e.DebutGMT != 0 ? " " + heures(e.DebutGMT) + ">" + heures(e.FinGMT) : ""));
    for (const TUsageKilometrage& u : r.Usages)
        lignes.push_back("U" + std::to_string(u.IDLigne) + " " + std::to_string(u.KmsDebut) + "-" +
                         std::to_string(u.KmsFin) + " " + u.Intitule);
    return lignes;
}

// Sessions A (ends at 1000 km), B (1050 to 1080) and C (from 1070), given out of order.
std::vector<TSessionCarte> SessionsABC() {
    return {S(T(1, 8), T(1, 12), 1050, 1080, "MARTIN", "PAUL"), S(T(0, 8), T(0, 12), 900, 1000),
            S(T(2, 8), T(2, 12), 1070, 1100, "DURAND", "LUC")};
}

struct CasSessions {
    const char* Nom;
    std::vector<TSessionCarte> Sessions;
    std::vector<TActiviteVehicule> Activites;
    bool Anomalies;
    std::vector<std::string> Lignes;
    std::int32_t Somme;
};

class KilometrageSessionsTest : public ::testing::TestWithParam<CasSessions> {};

TEST_P(KilometrageSessionsTest, JumpsUsesAndTotals) {
    const CasSessions& cas = GetParam();
    const TRapportKilometrage rapport = KilometrageSessions(cas.Sessions, cas.Activites, cas.Anomalies);
    EXPECT_EQ(Lignes(rapport), cas.Lignes);
    EXPECT_EQ(rapport.SommeEcarts, cas.Somme);
}

// Between the first two sessions (12:00 on day 0 to 08:00 on day 1): an uncertain driving of 25
// minutes and one of 2 minutes ending a minute after the withdrawal; a driving with the card, an
// uncertain work, an uncertain driving outside the gap, one ending exactly at the withdrawal and
// one starting exactly at the next insertion, that do not count.
const std::vector<TActiviteVehicule> kActivitesEcart = {
    A(atConduite, T(0, 14), T(0, 14, 25), true), A(atConduite, T(0, 11, 59), T(0, 12, 1), true),
    A(atConduite, T(0, 15), T(0, 16), false),    A(atTravail, T(0, 17), T(0, 18), true),
    A(atConduite, T(0, 9), T(0, 10), true),      A(atConduite, T(0, 11), T(0, 12), true),
    A(atConduite, T(1, 8), T(1, 9), true)};

INSTANTIATE_TEST_SUITE_P(
    Sources, KilometrageSessionsTest,
    ::testing::Values(
        CasSessions{"JumpsOfTheMileageReport",
                    SessionsABC(),
                    {},
                    false,
                    {"E1 50 - 0", "E2 -10 - 0", "E3 40 - 0 Total", "U1 900-1000 DUPONT JEAN", "U2 1050-1080 MARTIN PAUL",
                     "U3 1070-1100 DURAND LUC"},
                    40},
        CasSessions{"JumpsOfTheAnomalyReport",
                    SessionsABC(),
                    {},
                    true,
                    {"E2 50 - 0 12>32", "E3 -10 - 0 36>56"},
                    40},
        CasSessions{"EqualOdometersMakeNoJump",
                    {S(T(0, 8), T(0, 12), 900, 1000), S(T(1, 8), T(1, 12), 1000, 1100)},
                    {},
                    false,
                    {"E1 0 - 0 Total", "U1 900-1000 DUPONT JEAN", "U1 1000-1100 DUPONT JEAN"},
                    0},
        CasSessions{"UncertainDrivingInTheGap",
                    {S(T(0, 8), T(0, 12), 900, 1000), S(T(1, 8), T(1, 12), 1030, 1100)},
                    kActivitesEcart,
                    false,
                    {"E1 30 0:27 2", "E2 30 0:27 2 Total", "U1 900-1000 DUPONT JEAN", "U2 1030-1100 DUPONT JEAN"},
                    30},
        CasSessions{"UncertainDrivingInTheAnomaly",
                    {S(T(0, 8), T(0, 12), 900, 1000), S(T(1, 8), T(1, 12), 1030, 1100)},
                    kActivitesEcart,
                    true,
                    {"E2 30 0:27 2 12>32"},
                    30},
        CasSessions{"WithoutSessions", {}, {}, false, {"E1 0 - 0 Total"}, 0}),
    [](const ::testing::TestParamInfo<CasSessions>& info) { return std::string(info.param.Nom); });

TEST(KilometrageSessions, TheAnomalyTotalsCountEveryGap) {
    std::vector<TSessionCarte> sessions = SessionsABC();
    sessions[2].DebutGMT = sessions[2].DebutLocal = T(1, 14);
    const TRapportKilometrage rapport =
        KilometrageSessions(sessions, {A(atConduite, T(0, 14), T(0, 15), true), A(atConduite, T(1, 13), T(1, 13, 30), true)}, true);
    EXPECT_EQ(rapport.TotalNbConduiteSC, 2);
    EXPECT_EQ(DureeText(rapport.TotalConduiteSC), "1:30");
    EXPECT_EQ(rapport.SommeEcarts, 40);
}

// ---- uses entered by hand ----

TUsageManuel U(const char* vehicule, TDateTime debut, std::int32_t kmsDebut, TDateTime fin, std::int32_t kmsFin) {
    return {vehicule, debut, kmsDebut, fin, kmsFin, true};
}

// The same figures as sessions A, B and C, the uses spread over two drivers; another vehicle and a
// use without odometer values left out.
std::vector<TConducteurManuel> ConducteursABC() {
    TUsageManuel sansKms = U("AB-123-CD", T(3), 0, T(3), 0);
    sansKms.AvecKms = false;
    return {{"DUPONT", "Jean", {U("AB-123-CD", T(1, 8), 1050, T(1, 12), 1080), U("ZZ-999-ZZ", T(0, 6), 5, T(0, 7), 8), sansKms}},
            {"MARTIN", "Paul", {U("AB-123-CD", T(2, 8), 1070, T(2, 12), 1100), U("AB-123-CD", T(0, 8), 900, T(0, 12), 1000)}}};
}

struct CasManuel {
    const char* Nom;
    bool Anomalies;
    std::vector<std::string> Lignes;
};

class KilometrageManuelTest : public ::testing::TestWithParam<CasManuel> {};

TEST_P(KilometrageManuelTest, JumpsOfTheChosenVehicle) {
    const std::optional<TRapportKilometrage> rapport = KilometrageManuel(ConducteursABC(), "AB-123-CD", GetParam().Anomalies);
    ASSERT_TRUE(rapport.has_value());
    EXPECT_EQ(Lignes(*rapport), GetParam().Lignes);
    EXPECT_EQ(rapport->SommeEcarts, 60);
    EXPECT_EQ(rapport->TotalNbConduiteSC, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rapports, KilometrageManuelTest,
    ::testing::Values(CasManuel{"Mileage",
                                false,
                                {"E1 50 - 0", "E2 -10 - 0", "E3 60 - 2 Total", "U1 900-1000 Paul MARTIN",
                                 "U1 1050-1080 Jean DUPONT", "U2 1070-1100 Paul MARTIN"}},
                      CasManuel{"Anomalies",
                                true,
                                {"E1 50 - 0 12>32", "E2 -10 - 0 36>56", "U1 900-1000 Paul MARTIN",
                                 "U1 1050-1080 Jean DUPONT", "U2 1070-1100 Paul MARTIN"}}),
    [](const ::testing::TestParamInfo<CasManuel>& info) { return std::string(info.param.Nom); });

TEST(KilometrageManuel, NothingWithoutDriversOrWithoutAChosenVehicle) {
    EXPECT_FALSE(KilometrageManuel({}, "AB-123-CD", false).has_value());
    EXPECT_FALSE(KilometrageManuel(ConducteursABC(), "", true).has_value());
    // Drivers without a use of the vehicle: the total row alone.
    const std::optional<TRapportKilometrage> rapport = KilometrageManuel({{"DUPONT", "Jean", {}}}, "AB-123-CD", false);
    ASSERT_TRUE(rapport.has_value());
    EXPECT_EQ(Lignes(*rapport), std::vector<std::string>{"E1 0 - 0 Total"});
}

// ---- from the event lists ----

// A driver's list with activities of manual readings and of a card reading, over vehicle contexts.
class ListesTest : public ::testing::Test {
protected:
    ListesTest() {
        manuelle.SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoSaisieManuelle>());
        carte.SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoCarte1B>());
    }
    std::shared_ptr<IEventContext> Contexte(TID1BVehicule& vehicule, std::vector<std::pair<TDateTime, std::int32_t>> kms) {
        auto sous = std::make_unique<TSubContextKilometrage>(&vehicule);
        for (auto [date, valeur] : kms)
            sous->AddKilometrage(valeur, false, date);
        return std::make_shared<TEventContext>(std::move(sous));
    }
    void Activite(TDateTime debut, TDateTime fin, std::shared_ptr<IEventContext> contexte, TzemLecture& lecture) {
        auto a = std::make_unique<TEventActivite>(atConduite, debut, 1, atConduite, false, fin - debut, 0, "", "");
        a->SetContext(std::move(contexte));
        a->Lecture = &lecture;
        liste.Add(std::move(a));
    }

    const DateSettingsGuard dates;
    TID1BVehicule ab{0x11, "VF1", "AB-123-CD"};
    TID1BVehicule ef{0x11, "VF2", "EF-456-GH"};
    TzemLecture manuelle;
    TzemLecture carte;
    TEventList liste;
};

TEST_F(ListesTest, EachManualContextOfThePeriodGivesAUseWithItsOldestAndNewestValues) {
    GetDateSettings() = {};
    const auto premier = Contexte(ab, {{T(1, 12), 1200}, {T(1, 8), 1000}});
    const auto second = Contexte(ef, {});
    Activite(T(0, 8), T(0, 9), Contexte(ab, {{T(0, 8), 1}}), manuelle);  // before the period
    Activite(T(1, 8), T(1, 10), premier, manuelle);
    Activite(T(1, 10), T(1, 12), premier, manuelle);                      // the same context again
    Activite(T(1, 13), T(1, 14), Contexte(ab, {{T(1, 13), 50}}), carte);  // not entered by hand
    Activite(T(1, 14), T(1, 15), nullptr, manuelle);
    Activite(T(1, 15), T(1, 16), second, manuelle);
    const std::vector<TUsageManuel> usages = UsagesManuels(liste, T(1), T(2));
    ASSERT_EQ(usages.size(), 2u);
    EXPECT_EQ(usages[0].Vehicule, ab.GetLibelle());
    EXPECT_TRUE(usages[0].AvecKms);
    EXPECT_EQ(usages[0].DebutGMT, T(1, 8));
    EXPECT_EQ(usages[0].KmsDebut, 1000);
    EXPECT_EQ(usages[0].FinGMT, T(1, 12));
    EXPECT_EQ(usages[0].KmsFin, 1200);
    EXPECT_EQ(usages[1].Vehicule, ef.GetLibelle());
    EXPECT_FALSE(usages[1].AvecKms);

    // The list box: each vehicle once, however often the drivers are walked.
    std::vector<std::string> vehicules = {ef.GetLibelle()};
    AjouteVehiculesManuels(vehicules, usages);
    AjouteVehiculesManuels(vehicules, usages);
    EXPECT_EQ(vehicules, (std::vector<std::string>{ef.GetLibelle(), ab.GetLibelle()}));
}

TEST_F(ListesTest, TheCardSessionsOfThePeriodByStart) {
    GetDateSettings() = {};
    const auto session = [&](TDateTime debut, TDateTime fin, std::int32_t insertion, const char* nom) {
        liste.Add(std::make_unique<TeventVuCardIWRecord>(insertion, debut, fin, insertion + 100, 0, "", 0, 0, nullptr, nom,
                                                         "JEAN", true, false));
    };
    session(T(2, 8), T(2, 12), 300, "C");
    session(T(0, 8), T(0, 12), 100, "AVANT");
    session(T(1, 22), T(2, 2), 200, "B");
    session(T(0, 20), T(1, 1), 150, "A");
    std::vector<std::string> noms;
    for (const TSessionCarte& s : SessionsCarte(liste, T(1), T(3))) {
        noms.push_back(s.Nom);
        EXPECT_EQ(s.KmsRetrait, s.KmsInsertion + 100);
    }
    EXPECT_EQ(noms, (std::vector<std::string>{"A", "B", "C"}));
}

// ---- the rows in the model ----

class LignesKilometrageTest : public controltest::ControleTest {};

TEST_F(LignesKilometrageTest, UsesJoinTheJumpOfTheirGroupAndANewRunReplacesEveryRow) {
    CreeLignesKilometrage(space, KilometrageSessions(SessionsABC(), {}, false), "Total");
    CreeLignesKilometrage(space, KilometrageSessions(SessionsABC(), {}, false), "Total");
    const auto ecarts = space.AllInstances<TRapportKilometrageVehiculeEcart>();
    ASSERT_EQ(ecarts.size(), 3u);
    EXPECT_EQ(space.AllInstances<TRapportKilometrageVehicule>().size(), 3u);
    for (TRapportKilometrageVehiculeEcart* ecart : ecarts) {
        ASSERT_EQ(ecart->GetrKilometrage().Count(), 1);
        EXPECT_EQ(ecart->GetrKilometrage()[0]->GetIDLigne(), ecart->GetIDLigne());
        EXPECT_EQ(ecart->GetTotal(), ecart->GetIDLigne() == 3 ? "Total" : "");
    }
    SupprimeLignesKilometrage(space);
    EXPECT_TRUE(space.AllInstances<TRapportKilometrageVehiculeEcart>().empty());
    EXPECT_TRUE(space.AllInstances<TRapportKilometrageVehicule>().empty());
}

}  // namespace
}  // namespace karvelon::test_RapportKilometrageVehicule
