// The days and weeks of the vehicle activity report from plain activities of both slots, the sharing
// of an activity's distance between its days, and the report rows made in the model.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "forms/vehicle/core/uRapportActiviteVehicule.h"
#include "model/control/BusinessClassesControle.h"
#include "model/control/tests/ControleFixture.h"
#include "model/control/uControleFormats.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_RapportActiviteVehicule {
namespace {

constexpr TDateTime kMinute = 1.0 / 1440;
constexpr TDateTime kHeure = 1.0 / 24;

// Wednesday 4 March 2026 plus days, hours and minutes (local time).
TDateTime T(int jour, int heure = 0, int minute = 0) {
    return EncodeDate(2026, 3, 4) + jour + heure * kHeure + minute * kMinute;
}

TActiviteVehicule A(TActiviteType type, TDateTime debut, TDateTime fin, std::int32_t kms = 0) {
    return {type, debut, fin, kms, false, fin - debut};
}

std::string Kms(std::int64_t kms) { return kms == 0 ? "-" : std::to_string(kms); }

// Each day as "offset conduite travail dispo travailEquipier dispoEquipier kms".
std::vector<std::string> Jours(const TRapportActiviteVehicule& r) {
    std::vector<std::string> lignes;
    for (const TJourVehicule& j : r.Jours)
        lignes.push_back(std::to_string(static_cast<int>(j.DateJour - T(0))) + " " + DureeText(j.Conduite) + " " +
                         DureeText(j.Travail) + " " + DureeText(j.Dispo) + " " + DureeText(j.TravailEquipier) + " " +
                         DureeText(j.DispoEquipier) + " " + Kms(j.Kms));
    return lignes;
}

// Each week as "number from the first day's week, days, driving, two-week driving, distance".
std::vector<std::string> Semaines(const TRapportActiviteVehicule& r) {
    std::vector<std::string> lignes;
    const std::int32_t base = r.Jours.empty() ? 0 : CleSemaine(r.Jours.front().DateJour);
    for (const TSemaineVehicule& s : r.Semaines) {
        std::int64_t kms = 0;
        for (const std::size_t i : s.Jours)
            kms += r.Jours[i].Kms;
        lignes.push_back(std::to_string(s.NumeroSemaine - base) + " " + std::to_string(s.Jours.size()) + " " +
                         DureeText(s.Conduite) + " " + DureeText(s.ConduiteSur2Semaines) + " " + Kms(kms));
    }
    return lignes;
}

struct CasRapport {
    const char* Nom;
    std::vector<TActiviteVehicule> Slot0;
    std::vector<TActiviteVehicule> Slot1;
    TDateTime Debut;
    TDateTime Fin;
    std::vector<std::string> Jours;
    std::vector<std::string> Semaines;
};

class RapportActiviteVehiculeTest : public ::testing::TestWithParam<CasRapport> {};

TEST_P(RapportActiviteVehiculeTest, DaysAndWeeksOfThePeriod) {
    const CasRapport& cas = GetParam();
    const std::optional<TRapportActiviteVehicule> rapport =
        ConstruitRapportActiviteVehicule(cas.Slot0, cas.Slot1, cas.Debut, cas.Fin);
    ASSERT_TRUE(rapport.has_value());
    EXPECT_EQ(Jours(*rapport), cas.Jours);
    EXPECT_EQ(Semaines(*rapport), cas.Semaines);
}

INSTANTIATE_TEST_SUITE_P(
    Periodes, RapportActiviteVehiculeTest,
    ::testing::Values(
        // Wednesday to Tuesday: the week before, the weeks of both ends, the week after. Slot-1
        // work and availability go to the crew columns, its driving nowhere; an uncertain
        // activity counts as any other.
        CasRapport{"WednesdayToTuesday",
                   {A(atConduite, T(0, 8), T(0, 10), 150), A(atTravail, T(1, 9), T(1, 10, 30)),
                    A(atDispo, T(1, 11), T(1, 11, 15)), A(atRepos, T(1, 12), T(2, 6)),
                    {atConduite, T(5, 7), T(5, 8), 50, true, kHeure}},
                   {A(atTravail, T(1, 9), T(1, 9, 45)), A(atDispo, T(1, 10), T(1, 12)), A(atConduite, T(2, 8), T(2, 9))},
                   T(0, 10, 30),
                   T(6, 17),
                   {"0 2:00 - - - - 150", "1 - 1:30 0:15 0:45 2:00 -", "2 - - - - - -", "3 - - - - - -",
                    "4 - - - - - -", "5 1:00 - - - - 50", "6 - - - - - -"},
                   {"-1 0 - - -", "0 5 2:00 2:00 150", "1 2 1:00 3:00 50", "2 0 - 1:00 -"}},
        // A period ending on a Monday has no week after it.
        CasRapport{"EndingOnAMonday",
                   {A(atConduite, T(0, 8), T(0, 9))},
                   {},
                   T(0),
                   T(5),
                   {"0 1:00 - - - - -", "1 - - - - - -", "2 - - - - - -", "3 - - - - - -", "4 - - - - - -",
                    "5 - - - - - -"},
                   {"-1 0 - - -", "0 5 1:00 1:00 -", "1 1 - 1:00 -"}},
        // Without any activity in the period (only outside it, and rest): no week before.
        CasRapport{"WithoutActivity",
                   {A(atConduite, T(-2, 8), T(-2, 9), 40), A(atRepos, T(0), T(3))},
                   {},
                   T(0),
                   T(6),
                   {"0 - - - - - -", "1 - - - - - -", "2 - - - - - -", "3 - - - - - -", "4 - - - - - -",
                    "5 - - - - - -", "6 - - - - - -"},
                   {"0 5 - - -", "1 2 - - -", "2 0 - - -"}},
        // An 80 km drive from 23:00 to 01:00 is 40 km on each day and 80 km in its week.
        CasRapport{"DriveOverMidnight",
                   {A(atConduite, T(0, 23), T(1, 1), 80)},
                   {},
                   T(0),
                   T(1),
                   {"0 1:00 - - - - 40", "1 1:00 - - - - 40"},
                   {"-1 0 - - -", "0 2 2:00 2:00 80", "1 0 - 2:00 -"}},
        // Only the part inside the period counts, of the durations and of the distance.
        CasRapport{"ActivityAcrossThePeriodsStart",
                   {A(atConduite, T(-1, 22), T(0, 2), 100)},
                   {},
                   T(0, 12),
                   T(0, 13),
                   {"0 2:00 - - - - 50"},
                   {"-1 0 - - -", "0 1 2:00 2:00 50", "1 0 - 2:00 -"}}),
    [](const ::testing::TestParamInfo<CasRapport>& info) { return std::string(info.param.Nom); });

TEST(RapportActiviteVehicule, APeriodEndingBeforeItStartsGivesNoReport) {
    EXPECT_FALSE(ConstruitRapportActiviteVehicule({}, {}, T(2), T(1, 23)).has_value());
}

// ---- the distance of an activity on its days ----

struct CasKms {
    const char* Nom;
    TActiviteVehicule Activite;
    std::vector<std::pair<int, std::int32_t>> Parts;  // day offset, km
};

class RepartitionKmsTest : public ::testing::TestWithParam<CasKms> {};

TEST_P(RepartitionKmsTest, SharesAddUpToTheDistance) {
    std::vector<std::pair<int, std::int32_t>> parts;
    for (const TPartKms& part : RepartitionKms(GetParam().Activite))
        parts.emplace_back(static_cast<int>(part.Jour - T(0)), part.Kms);
    EXPECT_EQ(parts, GetParam().Parts);
}

INSTANTIATE_TEST_SUITE_P(
    Activites, RepartitionKmsTest,
    ::testing::Values(CasKms{"HalfAndHalf", A(atConduite, T(0, 23), T(1, 1), 80), {{0, 40}, {1, 40}}},
                      CasKms{"TwoThirds", A(atConduite, T(0, 22), T(1, 1), 100), {{0, 67}, {1, 33}}},
                      // 2.5 rounds to the even 2, the last day takes the rest.
                      CasKms{"HalvesToEven", A(atConduite, T(0, 23), T(1, 1), 5), {{0, 2}, {1, 3}}},
                      CasKms{"ThreeDays", A(atConduite, T(0, 23), T(2, 1), 26), {{0, 1}, {1, 24}, {2, 1}}},
                      CasKms{"EndingAtMidnight", A(atConduite, T(0, 22), T(1), 30), {{0, 30}}},
                      CasKms{"WithinADay", A(atConduite, T(0, 8), T(0, 9), 70), {{0, 70}}},
                      CasKms{"WithoutDuration", A(atConduite, T(1, 12), T(1, 12), 10), {{1, 10}}},
                      CasKms{"WithoutDistance", A(atConduite, T(0, 23), T(1, 1), 0), {}}),
    [](const ::testing::TestParamInfo<CasKms>& info) { return std::string(info.param.Nom); });

// ---- the activities of a merged list ----

TEST(ActivitesVehicule, OnlyTheCurrentVersionsInListOrder) {
    TEventList liste;
    const auto ajoute = [&](TActiviteType type, TDateTime debut, TDateTime duree, std::uint8_t etat, std::int32_t kms) {
        auto a = std::make_unique<TEventActivite>(type, debut, 1, type, false, duree, 0, "", "");
        a->SetEtatBrut(etat);
        a->SetKms(kms);
        liste.Add(std::move(a));
    };
    ajoute(atConduite, T(0, 8), kHeure, 0, 10);
    ajoute(atTravail, T(0, 9), kHeure, 1, 20);  // superseded by the copy
    ajoute(atConduite, T(0, 9), kHeure, 2, 30);
    const std::vector<TActiviteVehicule> activites = ActivitesVehicule(liste);
    ASSERT_EQ(activites.size(), 2u);
    EXPECT_EQ(activites[0].Kms, 10);
    EXPECT_EQ(activites[1].Type, atConduite);
    EXPECT_EQ(activites[1].Kms, 30);
    EXPECT_FALSE(activites[1].Incertaine);
}

// ---- the durations of a walk are the list's period sums ----

// Generated vehicle-unit downloads of a week with both slots changing activity at random minutes.
std::vector<std::uint16_t> Changements(std::mt19937& alea, int slot) {
    std::vector<std::uint16_t> changements;
    std::uniform_int_distribution<int> pas(5, 300);
    std::uniform_int_distribution<int> activite(0, 3);
    std::bernoulli_distribution sansCarte(0.3);
    for (int minute = 0; minute < 1440; minute += pas(alea))
        changements.push_back(testing::ActivityChange(slot, false, sansCarte(alea), activite(alea), minute));
    return changements;
}

testing::ByteVector Telechargement(std::mt19937& alea, TDateTime premier, int jours) {
    testing::VuTransferContent contenu = testing::TypicalVuContent(premier + jours + 0.5);
    contenu.days.clear();
    for (int d = 0; d < jours; ++d) {
        testing::VuActivityDay jour;
        jour.date = premier + d;
        jour.odometerAtMidnight = static_cast<std::uint32_t>(1000 + 300 * d);
        jour.changes = Changements(alea, 0);
        const auto equipier = Changements(alea, 1);
        jour.changes.insert(jour.changes.end(), equipier.begin(), equipier.end());
        contenu.days.push_back(jour);
    }
    return testing::MakeVuTransfer(contenu).Build();
}

TEST(RapportActiviteVehicule, TheWalksDurationsAreTheListsPeriodSumsOverGeneratedDownloads) {
    const DateSettingsGuard dates;
    GetDateSettings() = {true, true, 1};  // local days end at 23:00 UTC in winter
    const TDateTime premier = EncodeDate(2024, 3, 25);  // summer time starts on the 31st
    testing::TempFolder dossier;
    for (unsigned graine = 1; graine <= 6; ++graine) {
        std::mt19937 alea(graine);
        TzemSource1bFile source;
        source.binaryFileName = dossier.WriteFile("vu" + std::to_string(graine) + ".V1B", Telechargement(alea, premier, 8));
        TzemAnalyse analyse;
        TzemLecture lecture;
        TDateTime date = 0;
        ASSERT_TRUE(analyse.FillLecture(source, lecture, date, 0, false)) << graine;
        std::array<TEventList, 2> slots{TEventList(false), TEventList(false)};
        for (TEventActivite* a : lecture.Getevents().ActivitesDuSlot(-1))
            if (a->Slot == 0 || a->Slot == 1)
                slots[static_cast<std::size_t>(a->Slot)].Add(a);
        ASSERT_GT(slots[0].GetCount(), 8) << graine;
        const std::optional<TRapportActiviteVehicule> rapport = ConstruitRapportActiviteVehicule(
            ActivitesVehicule(slots[0]), ActivitesVehicule(slots[1]), premier + 1, premier + 7);
        ASSERT_TRUE(rapport.has_value());
        for (const TJourVehicule& j : rapport->Jours) {
            const auto somme = [&](int slot, TActiviteType type) {
                return slots[static_cast<std::size_t>(slot)].SumActiviteDurationInPeriod(
                    TActiviteTypes{type}, false, j.DateJour, j.DateJour + 1, 0, false);
            };
            for (auto [valeur, slot, type] : {std::tuple{j.Conduite, 0, atConduite}, std::tuple{j.Travail, 0, atTravail},
                                              std::tuple{j.Dispo, 0, atDispo}, std::tuple{j.TravailEquipier, 1, atTravail},
                                              std::tuple{j.DispoEquipier, 1, atDispo}})
                EXPECT_NEAR(valeur, somme(slot, type), 1e-9) << graine << " day " << j.DateJour - premier << " " << type;
        }
    }
}

// ---- the rows in the model ----

class LignesRapportVehiculeTest : public controltest::ControleTest {};

TEST_F(LignesRapportVehiculeTest, ANewReportReplacesTheWeeksAndTheirDays) {
    TVehicule& vehicule = space.Create<TVehicule>();
    const std::optional<TRapportActiviteVehicule> rapport = ConstruitRapportActiviteVehicule(
        {A(atConduite, T(0, 23), T(1, 1), 80)}, {A(atTravail, T(1, 9), T(1, 10))}, T(0), T(1));
    ASSERT_TRUE(rapport.has_value());
    CreeLignesRapportActiviteVehicule(vehicule, *rapport);
    CreeLignesRapportActiviteVehicule(vehicule, *rapport);
    ASSERT_EQ(vehicule.GetrSemaine().Count(), 3);
    EXPECT_EQ(space.AllInstances<TRapportActiviteVehiculeJour>().size(), 2u);
    TRapportActiviteVehiculeSemaine& semaine = *vehicule.GetrSemaine()[1];
    ASSERT_EQ(semaine.GetrJour().Count(), 2);
    EXPECT_EQ(semaine.GetTXT_Kms(), "80");
    EXPECT_EQ(semaine.GetTXT_Conduite(), "2:00");
    EXPECT_EQ(semaine.GetTXT_TravailEquipier(), "1:00");
    EXPECT_EQ(vehicule.GetrSemaine()[2]->GetTXT_ConduiteSur2Semaines(), "2:00");
    EXPECT_EQ(semaine.GetrJour()[1]->GetTXT_Kms(), "40");
    EXPECT_EQ(semaine.GetrJour()[1]->GetTXT_Dispo(), "-");

    SupprimeLignesRapportActiviteVehicule(vehicule);
    EXPECT_EQ(vehicule.GetrSemaine().Count(), 0);
    EXPECT_TRUE(space.AllInstances<TRapportActiviteVehiculeJour>().empty());
}

}  // namespace
}  // namespace karvelon::test_RapportActiviteVehicule
