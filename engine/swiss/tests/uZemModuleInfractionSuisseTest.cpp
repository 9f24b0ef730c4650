/*
 * Checks the Swiss module around its rules: how parameters are stored, asked for and loaded, how
 * activities become table rows, what a run returns and how findings are delivered. Whole runs
 * mostly go through SwissScenario; the tests of segments and delivery open a module with
 * TZemModuleInfractionSuisseTest, call Prepare and then use single steps such as Segments, Add and
 * Deliver. The last test goes in through the factory and the base class, and also touches the
 * module registration and EngineState, which lie outside the module object.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "SwissTestSupport.h"
#include "engine/frame/uZemEngineState.h"
#include "engine/frame/uZemModuleFactory.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"

namespace karvelon::test_uZemModuleInfractionSuisse {
namespace {

using namespace testing;  // At, Hours, kLundi, Pas, De, the scenario types

TEST(SwissModuleParameters, ConstructorStoresItsValuesAndTheWorkingSetItsBuiltInOnes) {
    TZemModuleInfractionSuisse module;
    // The fallback passed to each read differs from the expected value, so the check fails if the
    // constructor stored nothing.
    EXPECT_TRUE(module.Parametres().LitBooleen("USE_DECOUP_ENREG", false));
    EXPECT_EQ(module.Parametres().LitEntier("NB_J_SUITE_MAX_VI", 0), 12);
    EXPECT_EQ(module.Parametres().IndexOf("DOUZE_SEMAINES"), -1);  // asked, not stored
    EXPECT_DOUBLE_EQ(module.Parametres().LitReel("LIMITE_REPOS_20MN", 0), Hours(0, 30));

    module.InitParametres(0);  // no handler: built-in values
    // The working set does not take over the stored values here: UseDecoupEnreg is false and
    // NbJSuiteMaxVI is 0, although true and 12 are stored.
    EXPECT_FALSE(module.ParametresCourants().UseDecoupEnreg);
    EXPECT_EQ(module.ParametresCourants().NbJSuiteMaxVI, 0);
    EXPECT_EQ(module.ParametresCourants().DouzeSemaines, 12);
    EXPECT_DOUBLE_EQ(module.ParametresCourants().CondCC, Hours(4, 30));

    testing::ParameterAnswers answers;
    // Only COND_CC is answered; after the start, UseDecoupEnreg and NbJSuiteMaxVI come out with
    // the stored values, true and 12.
    answers.Answers["COND_CC"] = TVariant(Hours(4));
    module.OnNeedParametrage = answers.Handler();
    module.StartModuleCalcul();
    module.InitParametres(0);
    EXPECT_TRUE(module.ParametresCourants().UseDecoupEnreg);
    EXPECT_EQ(module.ParametresCourants().NbJSuiteMaxVI, 12);
    EXPECT_DOUBLE_EQ(module.ParametresCourants().CondCC, Hours(4));
    EXPECT_DOUBLE_EQ(module.ParametresCourants().Service12hParSemaine, Hours(12));
}

TEST(SwissModuleParameters, EachScopeAsksItsKeysInOrder) {
    struct Case {
        int scope;
        std::size_t count;
        const char* first;
        const char* last;
    };
    for (const Case c : {Case{0, 74, "REGLEMENTATION", "REP_HEBDO_45"},
                         Case{1, 14, "COND_CC", "REPOSQUOTIDIEN11H"},
                         Case{2, 17, "COND_CC", "REP_HEBDO_45"}, Case{3, 0, "", ""}}) {
        TZemModuleInfractionSuisse module;
        testing::ParameterAnswers answers;
        module.OnNeedParametrage = answers.Handler();
        module.LoadParametres(c.scope);
        ASSERT_EQ(answers.Questions.size(), c.count) << c.scope;
        // Scope 3 asks nothing, and front() or back() on an empty list would be undefined.
        if (c.count == 0) continue;
        EXPECT_EQ(answers.Questions.front().Key, c.first);
        EXPECT_EQ(answers.Questions.back().Key, c.last);
        for (const auto& q : answers.Questions) EXPECT_NE(q.Key, "SERVICE_12H_PAR_SEMAINE");
        // Every key asked is the engine table's, with the table's default and type.
        EXPECT_EQ(answers.AgainstTable(mmCH), std::vector<std::string>()) << c.scope;
    }
}

TEST(SwissModuleParameters, WithoutHandlerNothingIsAsked) {
    TZemModuleInfractionSuisse module;
    const int avant = module.Parametres().Count();
    module.LoadParametres(0);
    // Keys that are not stored, such as DOUZE_SEMAINES, must not be added with a default when
    // there is no handler to answer.
    EXPECT_EQ(module.Parametres().Count(), avant);
}

TEST(SwissActivityTable, CutCodesGiveTheThreeMarks) {
    struct Case {
        const char* cut;
        const char* h;
        const char* i;
        const char* j;
    };
    // The letter says which marks are set and the digit what they hold: J sets ReposI and ReposJ,
    // H sets ReposH as well, and 1 or 2 gives A1 or A2. So J2 gives -, A2, A2, while X sets no
    // mark.
    for (const Case c :
         {Case{"X", "-", "-", "-"}, Case{"H2", "A2", "A2", "A2"}, Case{"J1", "-", "A1", "A1"},
          Case{"H1", "A1", "A1", "A1"}, Case{"J2", "-", "A2", "A2"}}) {
        TDonneesActivite a;
        a.Decoupage = c.cut;
        a.Activite = aRepos;
        // Differs from Activite, so a mix-up of the two columns would show as a wrong letter.
        a.ActiviteOrigine = aTravail;
        a.LieuRepos = 1;
        const auto l = LigneActivite(a);
        EXPECT_EQ(l.ReposH, c.h) << c.cut;
        EXPECT_EQ(l.ReposI, c.i) << c.cut;
        EXPECT_EQ(l.ReposJ, c.j) << c.cut;
        EXPECT_EQ(l.Activite, 'R');
        EXPECT_EQ(l.ActiviteOrigine, 'T');
        EXPECT_EQ(l.SI4, "1");
    }
}

TEST(SwissActivityTable, DuplicateStartIsDroppedAndZeroLengthRowsNeverEnter) {
    SwissScenario s(kLundi);
    s.Activities.Conduite(Hours(2));
    s.Activities.Add(aRepos, 0);  // zero length
    s.Activities.Conduite(Hours(3));
    TDonneesActivite doublon = s.Activities.Activities.back();
    // The copy keeps the start time but becomes work, so the segments show which of the two rows
    // was kept.
    doublon.Activite = doublon.ActiviteOrigine = aTravail;
    s.Activities.Activities.push_back(doublon);  // same start as the 3 h driving
    s.Activities.Repos(Hours(11), "J1");

    TZemModuleInfractionSuisse module;
    testing::SwissResult result;
    s.Wire(module, result);
    TZemModuleInfractionSuisseTest t(module);
    t.Prepare(kLundi, kLundi);
    EXPECT_EQ(t.RowCount(), 4);  // sentinel, 2 h, 3 h, rest
    const auto segments = t.Segments();
    // With the zero-length row gone the two driving rows meet and become one segment of 2 + 3 = 5
    // h; had the work row been kept instead, the first segment would be 2 h long.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].Code, 1);
    EXPECT_DOUBLE_EQ(segments[0].Duree, Hours(5));
    EXPECT_EQ(segments[1].MarqueFin, 1);
}

TEST(SwissModuleRun, ResultsOfTheRun) {
    {  // no activity callbacks: 0 and no end event
        TZemModuleInfractionSuisse module;
        int ends = 0;
        module.OnEndModuleCalcul = [&ends](int) { ++ends; };
        // The result is 0 when the activity callbacks are missing, -1 when the period holds
        // nothing to analyse, and 1 after a completed analysis. The end event comes with -1 and 1
        // but not with 0.
        EXPECT_EQ(module.CalculInfractionSuisse(0, 1, kLundi, kLundi, 0), 0);
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(module.Demarre());  // the run started the module itself
    }
    {  // only rest: -1, the end event still fires
        SwissScenario s(kLundi);
        s.Activities.Repos(Hours(48), "H1");
        const auto r = s.Run(DateOf(kLundi), DateOf(kLundi) + 1);
        EXPECT_EQ(r.Result, -1);
        EXPECT_EQ(r.EndCalls, 1);
        EXPECT_TRUE(r.Infractions.empty());
    }
    {  // nothing at all fetched
        SwissScenario s(kLundi);
        const auto r = s.Run(DateOf(kLundi), DateOf(kLundi));
        EXPECT_EQ(r.Result, -1);
        EXPECT_EQ(r.EndCalls, 1);
    }
    {  // activities only before the period
        SwissScenario s(kLundi);
        s.Activities.Conduite(Hours(2));
        s.Activities.Repos(Hours(11), "J1");
        EXPECT_EQ(s.Run(DateOf(kLundi) + 5, DateOf(kLundi) + 6).Result, -1);
    }
    {
        SwissScenario s(kLundi);
        s.Activities.Conduite(Hours(2));
        s.Activities.Repos(Hours(11), "J1");
        const auto r = s.Run();
        EXPECT_EQ(r.Result, 1);
        EXPECT_EQ(r.EndCalls, 1);
    }
}

TEST(SwissModuleRun, AnalysisColumnFollowsTheMode) {
    // Worked as driving in Activite, as other work in ActiviteOrigine.
    for (const int mode : {0, 1}) {
        SwissScenario s(kLundi);
        auto& a = s.Activities.Conduite(Hours(5));
        a.ActiviteOrigine = aTravail;
        s.Activities.Repos(Hours(11), "J1");
        s.Mode = mode;
        // 5 h is above the 04:30 limit if read as driving: mode 1 reads Activite and gives the
        // finding, mode 0 reads ActiviteOrigine, sees work and gives none.
        EXPECT_EQ(s.Run().OfCode(1).size(), mode == 1 ? 1u : 0u) << mode;
    }
}

TEST(SwissModuleRun, MalformedActivitiesDoNotStopTheRun) {
    SwissScenario s(kLundi);
    s.Activities.Conduite(Hours(2)).Km = 1000000;
    auto& envers = s.Activities.Conduite(Hours(1));
    std::swap(envers.DHDebut, envers.DHFin);  // ends before it starts
    envers.Km = -40;
    s.Activities.Add(static_cast<TActivite>(9), Hours(1));
    s.Activities.Repos(Hours(11), "J9");
    s.Activities.Repos(Hours(11), "H");
    s.Activities.Conduite(Hours(3)).LieuRepos = -7;
    s.Activities.Repos(Hours(1), "");
    // Only the result and the end event are checked; which findings such rows lead to is left
    // open.
    const auto r = s.Run();
    EXPECT_EQ(r.Result, 1);
    EXPECT_EQ(r.EndCalls, 1);
}

TEST(SwissModuleDelivery, DrivingSegmentsLineOnlyForItsCodes) {
    TZemModuleInfractionSuisse module;
    std::vector<TDonneesInfraction> recues;
    module.OnInfraction = [&recues](const TDonneesInfraction& i) { recues.push_back(i); };
    TZemModuleInfractionSuisseTest t(module);
    t.Prepare(kLundi, kLundi);
    // 33 is added before 8, so the order check at the end depends on sorting by code and not on
    // the order of adding.
    for (const int code : {1, 2, 3, 4, 5, 33, 8}) {
        TLigneResultat l = t.Line(code, kLundi, kLundi + Hours(1), Hours(10), Hours(9));
        l.Col2 = "3";
        t.Add(l);
    }
    // Starts two hours later than the other code 2 row, which is how the loop below tells them
    // apart.
    TLigneResultat vide = t.Line(2, kLundi + Hours(2), kLundi + Hours(3), Hours(10), Hours(9));
    t.Add(vide);  // no text: no line
    t.Deliver();
    ASSERT_EQ(recues.size(), 8u);
    for (const auto& i : recues) {
        const bool avecLigne = i.CodeInfraction == 1 || i.CodeInfraction == 2 ||
                               i.CodeInfraction == 3 || i.CodeInfraction == 4 ||
                               i.CodeInfraction == 33;
        // Codes 5 and 8 carry the same Col2 text but get no line; the code 2 row without text gets
        // none either.
        if (avecLigne && i.DHDebut == kLundi) {
            ASSERT_EQ(i.ListeCleValeur.size(), 1u) << i.CodeInfraction;
            EXPECT_EQ(i.ListeCleValeur[0], "NbSegmentConduite=3");
        } else {
            EXPECT_TRUE(i.ListeCleValeur.empty()) << i.CodeInfraction;
        }
    }
    // Delivered by code, then start, then line number.
    for (std::size_t k = 1; k < recues.size(); ++k)
        EXPECT_LE(recues[k - 1].CodeInfraction, recues[k].CodeInfraction);
}

TEST(SwissModuleDelivery, RaisingHandlerDoesNotStopDelivery) {
    TZemModuleInfractionSuisse module;
    int appels = 0;
    std::vector<std::string> erreurs;
    module.OnInfraction = [&appels](const TDonneesInfraction&) {
        // appels goes up before the throw, so the refused call is counted too and the total is 2.
        if (++appels == 1) throw std::runtime_error("refus");
    };
    module.OnErreurLivraison = [&erreurs](const std::string& m) { erreurs.push_back(m); };
    TZemModuleInfractionSuisseTest t(module);
    t.Prepare(kLundi, kLundi);
    t.Add(t.Line(2, kLundi, kLundi + Hours(1), Hours(10), Hours(9)));
    t.Add(t.Line(6, kLundi, kLundi + Hours(1), Hours(7), Hours(9)));
    t.Deliver();
    EXPECT_EQ(appels, 2);
    EXPECT_EQ(erreurs, std::vector<std::string>{"refus"});

    module.OnInfraction = [](const TDonneesInfraction&) { throw 42; };
    // Deliver catches the runtime_error and passes its text on, but an int gets through to the
    // caller. The rows are still in the table after the first Deliver, or no handler would be
    // called here.
    EXPECT_THROW(t.Deliver(), int);
}

TEST(SwissModuleFactory, ModeOneMakesTheSwissModuleAndItsBaseEntryRunsIt) {
    const ModuleInfractionRegistrationGuard registration(1);
    // The factory must start without an entry for mode 1, so that null here and a module below
    // show that RegisterModuleInfractionSuisse made the difference.
    UnregisterModuleInfraction(1);
    EXPECT_EQ(CreateModuleInfraction(1), nullptr);
    RegisterModuleInfractionSuisse();
    std::unique_ptr<TZemModuleInfractionBase> module = CreateModuleInfraction(1);
    ASSERT_NE(module, nullptr);
    // Wire needs the Swiss type, so this pointer serves the set-up only; module keeps ownership
    // and the run goes through the base class.
    auto* suisse = dynamic_cast<TZemModuleInfractionSuisse*>(module.get());
    ASSERT_NE(suisse, nullptr);
    EXPECT_EQ(suisse->ModeModule(), 1);

    SwissScenario s(kLundi);
    s.Activities.Conduite(Hours(5));
    s.Activities.Repos(Hours(11), "J1");
    testing::SwissResult result;
    s.Wire(*suisse, result);
    // These 99 h are put in before the start, so the Empty check at the end shows that they were
    // cleared between start and termination.
    EngineState().Service26SemainesHebdo.AjouteServiceJour(kLundi, Hours(99));
    module->StartModuleCalcul();
    EXPECT_EQ(module->CalculInfraction(0, 1, DateOf(kLundi), DateOf(kLundi), 0), 1);
    module->TerminateModuleCalcul();
    EXPECT_EQ(result.OfCode(1).size(), 1u);
    EXPECT_TRUE(EngineState().Service26SemainesHebdo.Jours().Empty());
    UnregisterModuleInfraction(1);
}

}  // namespace
}  // namespace karvelon::test_uZemModuleInfractionSuisse
