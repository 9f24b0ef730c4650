/*
 * Runs the EU infraction module as a whole through its callbacks: activities and parameters are
 * asked for, rows go out through OnInfraction, and CalculInfraction returns a status. That status
 * is 1 after an analysis, -1 when there is nothing but rests or nothing at all, and 0 when no
 * activity callback is set. EURun holds the module with its activities, answers and received rows;
 * Found keeps adding up over repeated runs until a test clears it. Tests that need a receiver or
 * wrapper of their own set the callbacks by hand, which must happen before CalculInfraction.
 */
#include <gtest/gtest.h>

#include <utility>

#include "ModuleEUFixture.h"
#include "engine/eu/uZemModuleInfraction.h"
#include "engine/frame/uZemEngineState.h"
#include "engine/frame/uZemFerryTrain.h"
#include "engine/frame/uZemModuleFactory.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon::test_uZemModuleInfraction {
namespace {

using testing::EURun;
using testing::Hours;
using testing::kLundi;

TEST(ModuleInfraction, NoActivityGivesMinusOneAndStillEnds) {
    EURun run;
    // EURun already holds an activity before the script is added, so the list has to be emptied to
    // have no data at all.
    run.Activities.Activities.clear();
    EXPECT_EQ(run.Run(kLundi, kLundi), -1);
    EXPECT_TRUE(run.Found.Infractions.empty());
    EXPECT_EQ(run.Ends, 1);
}

TEST(ModuleInfraction, OnlyRestsGiveMinusOne) {
    EURun run;
    run.Script("H48:00");
    EXPECT_EQ(run.Run(kLundi, kLundi + 1), -1);
}

TEST(ModuleInfraction, WithoutActivityCallbacksNothingIsAnalysed) {
    TZemModuleInfraction module;
    testing::RecordingInfractions found;
    module.OnInfraction = found.Receiver();
    // 0 and not -1: the module could not ask for activities, which is a different answer from
    // asking and getting none.
    EXPECT_EQ(module.CalculInfraction(0, 0, kLundi, kLundi, 0), 0);
    EXPECT_TRUE(found.Infractions.empty());
}

TEST(ModuleInfraction, StartsItselfAndAsksEveryKeyOnce) {
    EURun run;
    run.Script("R6:00 C4:00 J20:00");
    bool started = false;
    // Set before the first run, since the module starts itself during that run and the event would
    // otherwise be missed.
    run.Module.OnStartModuleCalcul = [&] { started = true; };
    run.Run(kLundi, kLundi);
    EXPECT_TRUE(started);
    EXPECT_TRUE(run.Module.Demarre());
    int asked = 0;
    // Adds 1 for each question about COND_CC; this key stands as the sample for asking once.
    for (const auto& q : run.Answers.Questions) asked += q.Key == "COND_CC";
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(run.Module.ParametresModule().TYPEREGLEMENTATION, 2);
    // Every key it asks is the engine table's, with the table's default and type.
    EXPECT_EQ(run.Answers.AgainstTable(mmEU), std::vector<std::string>());
}

TEST(ModuleInfraction, WithoutHandlerUsesBuiltInValues) {
    testing::SyntheticActivities acts(kLundi - 4);
    // 96 h from four days before kLundi end exactly at its midnight, so the script's first rest
    // starts the Monday.
    acts.Repos(Hours(96), "H1");
    testing::AddScript(acts, "R6:00 C5:30 R0:45 C3:00 J14:45");
    TZemModuleInfraction module;
    acts.Wire(module);
    testing::RecordingInfractions found;
    module.OnInfraction = found.Receiver();
    EXPECT_EQ(module.CalculInfraction(0, 0, kLundi, kLundi, 0), 1);
    // 1 is the built-in value; the answers of EURun give 2, as the test above shows. Without
    // OnNeedParametrage the run must still work on such values.
    EXPECT_EQ(module.ParametresModule().TYPEREGLEMENTATION, 1);
    EXPECT_EQ(module.ParametresModule().CLASS5_2010855, 0);
    ASSERT_FALSE(found.Infractions.empty());
    EXPECT_EQ(found.Infractions[0].CodeInfraction, 1);
}

TEST(ModuleInfraction, DeliversRowsWithTextsAndKeyValues) {
    EURun run;
    run.Script("R6:00 C5:30 R0:45 C3:00 J14:45");
    run.Run(kLundi, kLundi);
    const auto rows = run.OfCode(1);
    // The stretch runs from 06:00 to 11:30. The 45-min break closes it, so the 3 h that follow
    // give no second row.
    ASSERT_EQ(rows.size(), 1u);
    const TDonneesInfraction& f = rows[0];
    EXPECT_EQ(f.Titre, "Conduite continue supérieure à la durée autorisée");
    EXPECT_EQ(f.Duree, "05:30");
    EXPECT_EQ(f.Norme, "04:30");
    EXPECT_EQ(f.NbPoint, 2);
    EXPECT_EQ(f.Infrac, "O");
    EXPECT_EQ(f.CodeInf_EU, "C2");
    EXPECT_EQ(f.Grav_EU, "IG");
    // Above 4 h 30 + 20 %, but the mark follows the gravity (CLASS5_2010855 2): IG is not ITG.
    EXPECT_EQ(f.CinquiemeClasse, "N");
    ASSERT_EQ(f.ListeCleValeur.size(), 1u);
    // The stretch is a single driving activity, hence one segment.
    EXPECT_EQ(f.ListeCleValeur[0], "NbSegmentConduite=1");
    // No break of 15 min ends within the stretch: both rest dates fall back to DebutRepos.
    EXPECT_NEAR(f.DHDebutRepos, f.DHFinRepos, kOneSecond);
}

TEST(ModuleInfraction, LineNumbersKeepGrowingAcrossRuns) {
    EURun run;
    run.Script("R6:00 C5:30 R0:45 C3:00 J14:45");
    run.Run(kLundi, kLundi);
    const int premier = run.OfCode(1)[0].CodeLigne;
    // Taken before the second run, because Found then holds the rows of both. It counts rows of
    // all codes, as the line number moves on for each of them.
    const int parRun = static_cast<int>(run.Found.Infractions.size());
    run.Run(kLundi, kLundi);
    ASSERT_EQ(run.OfCode(1).size(), 2u);
    EXPECT_EQ(run.OfCode(1)[1].CodeLigne, premier + parRun);
}

TEST(ModuleInfraction, DuplicateStartsAndEmptyActivitiesAreDropped) {
    EURun run;
    run.Script("R6:00 C5:30 R0:45 C3:00 J14:45");
    // Same start as the first driving: refused; zero length: ignored.
    TDonneesActivite doublon = run.Activities.Activities[2];
    // Were this rest to replace the driving with the same start, the 5 h 30 stretch would vanish
    // and no code 1 would come out. Both extra entries are also appended after the last activity,
    // out of time order.
    doublon.Activite = doublon.ActiviteOrigine = aRepos;
    run.Activities.Activities.push_back(doublon);
    TDonneesActivite vide = run.Activities.Activities[3];
    vide.DHFin = vide.DHDebut;
    run.Activities.Activities.push_back(vide);
    run.Run(kLundi, kLundi);
    EXPECT_EQ(run.OfCode(1).size(), 1u);
}

TEST(ModuleInfraction, BackwardActivitiesDoNotStopTheRun) {
    EURun run;
    run.Script("R6:00 C4:00 R0:45 C4:00 J14:00 C4:00 H50:00");
    // Index 0 is the activity before the script, so 3 is the 45-min rest and 6 the last driving.
    // After the swap both end before they start. Only the status and the single end event are
    // checked, not the findings.
    std::swap(run.Activities.Activities[3].DHDebut, run.Activities.Activities[3].DHFin);
    std::swap(run.Activities.Activities[6].DHDebut, run.Activities.Activities[6].DHFin);
    EXPECT_EQ(run.Run(kLundi, kLundi + 3), 1);
    EXPECT_EQ(run.Ends, 1);
}

TEST(ModuleInfraction, OutOfScopeActivityCountsAsRest) {
    EURun run;
    // 2 h of out-of-scope work between two drivings: a break, so no continuous driving.
    run.Script("R6:00 C4:00 O2:00 C4:00 J14:00");
    run.Run(kLundi, kLundi);
    // Counted as work, the 2 h would leave 4 h + 4 h = 8 h of driving without a break, far over 4
    // h 30.
    EXPECT_TRUE(run.OfCode(1).empty());
}

TEST(ModuleInfraction, ModeOneReadsTheActiviteColumn) {
    EURun run;
    run.Script("R6:00 C5:30 R0:45 C3:00 J14:45");
    // ActiviteOrigine still says driving. Mode 0 therefore keeps finding the 5 h 30, while mode 1
    // sees work and is left with the 3 h stretch.
    run.Activities.Activities[2].Activite = aTravail;  // hand-corrected to work
    run.Run(kLundi, kLundi, 0);
    EXPECT_EQ(run.OfCode(1).size(), 1u);
    // Without this the row of the first run would still be there and the last check would fail.
    run.Found.Infractions.clear();
    run.Run(kLundi, kLundi, 1);
    EXPECT_TRUE(run.OfCode(1).empty());
}

TEST(ModuleInfraction, DeliveryErrorsAreReportedAndTheRestGoesOn) {
    EURun run;
    run.Script("R6:00 C5:30 R0:45 C3:00 J14:45 C4:00 R0:45 C4:00 R0:45 C2:30 J12:00");
    std::vector<std::string> messages;
    int calls = 0;
    run.Activities.Wire(run.Module);
    run.Module.OnNeedParametrage = run.Answers.Handler();
    run.Module.OnMessage = [&](const std::string& m) { messages.push_back(m); };
    run.Module.OnInfraction = [&](const TDonneesInfraction&) {
        ++calls;
        // The receiver refuses every row. The module has to catch this for each row, pass the text
        // to OnMessage and go on to the next row.
        throw EZEMException("refus");
    };
    run.Module.CalculInfraction(0, 0, kLundi, kLundi + 1, 0);
    // At least two calls prove that the first exception did not end the delivery; the next check
    // wants one message for each call.
    EXPECT_GE(calls, 2);
    EXPECT_EQ(messages, std::vector<std::string>(static_cast<std::size_t>(calls), "refus"));
}

TEST(ModuleInfraction, FerryTrainListLastsThroughTheSecondPassAndIsEmptiedAfter) {
    EURun run;
    run.Answers.Answers["TYPEREGLEMENTATION"] = TVariant(2);
    run.Script("R6:00 C4:00 R0:45 C4:00 R5:00 F0:30 J6:00 C4:00 J20:00");
    std::vector<int> ferryCounts;
    run.Activities.Wire(run.Module);
    // Keeps a copy of the wired callback before it is replaced. The wrapper calls this copy;
    // calling the module's member instead would make it call itself without end.
    const TOnNeedInfoActivite info = run.Module.OnNeedInfoActivite;
    run.Module.OnNeedInfoActivite = [&](int id, TDateTime d, TDateTime f, int& count,
                                        const TFiltreRecherche& filtre) {
        // Read before the activities are handed over, so it shows what the earlier pass left:
        // nothing at first, then the one ferry entry.
        ferryCounts.push_back(ListeFerryTrain().Count());
        info(id, d, f, count, filtre);
    };
    run.Module.OnNeedParametrage = run.Answers.Handler();
    run.Module.OnInfraction = run.Found.Receiver();
    EXPECT_EQ(run.Module.CalculInfraction(0, 0, kLundi, kLundi + 1, 0), 1);
    EXPECT_EQ(ferryCounts, std::vector<int>({0, 1}));  // two passes; the second one sees it
    // The list is reached through a global function, so an entry left here would be seen by the
    // next run.
    EXPECT_EQ(ListeFerryTrain().Count(), 0);
}

TEST(ModuleInfraction, AsksTheActivitiesOfTheSearchWindow) {
    EURun run;
    run.Script("R6:00 C4:00 J20:00");
    run.Activities.Wire(run.Module);
    run.Module.OnNeedParametrage = run.Answers.Handler();
    run.Module.CalculInfraction(0, 0, kLundi + Hours(5), kLundi + 2, 0);
    const TDateTime debut = run.Activities.DemandeDebut;
    const TDateTime fin = run.Activities.DemandeFin;
    const TFiltreRecherche& filtre = run.Activities.DemandeFiltre;
    EXPECT_EQ(debut, EncodeDate(2024, 1, 1));  // the quarter holding the period start
    // 8 + 7 x 12 = 92 days after the end passed to the run.
    EXPECT_EQ(fin, kLundi + 2 + 8 + 7 * 12);   // 8 days and DOUZE_SEMAINES weeks after
    ASSERT_TRUE(filtre);
    // The filter takes a rest from a limit lying above 3.6 and not above 3.625. Driving is refused
    // even at 5, so the length alone does not decide.
    EXPECT_TRUE(filtre(aRepos, 3.625));
    EXPECT_FALSE(filtre(aRepos, 3.6));
    EXPECT_FALSE(filtre(aConduite, 5));
}

TEST(ModuleInfraction, RegistersAsModeZero) {
    const ModuleInfractionRegistrationGuard registration(0);
    // Removed first, so that the later check proves the registration was done by
    // RegisterModuleInfractionEU and not by earlier code.
    UnregisterModuleInfraction(0);
    EXPECT_FALSE(IsModuleInfractionRegistered(0));
    RegisterModuleInfractionEU();
    ASSERT_TRUE(IsModuleInfractionRegistered(0));
    auto module = CreateModuleInfraction(0);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(dynamic_cast<TZemModuleInfraction*>(module.get()), nullptr);

    testing::SyntheticActivities acts(kLundi - 4);
    acts.Repos(Hours(96), "H1");
    testing::AddScript(acts, "R6:00 C5:30 R0:45 C3:00 J14:45");
    // From here the module is used through the factory's pointer alone, with no parameter handler,
    // and must give the same first finding as the directly built one.
    acts.Wire(*module);
    testing::RecordingInfractions found;
    module->OnInfraction = found.Receiver();
    EXPECT_EQ(module->CalculInfraction(0, 0, kLundi, kLundi, 0), 1);
    ASSERT_FALSE(found.Infractions.empty());
    EXPECT_EQ(found.Infractions[0].CodeInfraction, 1);
    UnregisterModuleInfraction(0);
}

}  // namespace
}  // namespace karvelon::test_uZemModuleInfraction
