/*
 * Feeds made-up activity sequences to the two cutting modules, the common one and the Swiss one,
 * and compares the codes they report. `Coupe` wires a sequence to a module, answers its parameter
 * questions and stores each reported code at the index of its activity; the `Decoupe` helpers run
 * it over 60 days. In the codes J closes a day, H closes a week, X is no cut, and the digit is 2
 * for a crew period and 1 otherwise. Further tests address single pieces: pass rules, the weekly
 * rest filter, segment lookup, sorting and the out-of-scope conversion.
 */
#include "engine/frame/uZemModuleDecoupage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/frame/uZemModuleDecoupageSuisse.h"
#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemModuleDecoupage {
namespace {

using testing::Hours;
using Codes = std::vector<std::string>;

// Monday 4 March 2024, 06:00.
TDateTime Debut() { return EncodeDate(2024, 3, 4) + Hours(6); }

// One activity of a sequence.
struct Act {
    TActivite Activite;
    TDateTime Duree;
    // The cut already stored with the activity. The module repeats it, with the digit set to 1,
    // where no pass reaches.
    std::string Decoupage = "X";
    bool Equipage = false;
    bool HorsChamps = false;
    bool FerryTrain = false;
};
Act R(TDateTime d, std::string cut = "X") { return {aRepos, d, std::move(cut)}; }
Act D(TDateTime d) { return {aConduite, d}; }
Act W(TDateTime d) { return {aTravail, d}; }
Act Crew(Act a) {
    a.Equipage = true;
    return a;
}
Act HC(Act a) {
    a.HorsChamps = true;
    return a;
}
Act Ferry(Act a, std::string cut = "X") {
    a.FerryTrain = true;
    a.Decoupage = std::move(cut);
    return a;
}

// Runs a cutting module over a sequence and keeps the reported codes by index.
template <class Module>
struct Coupe {
    // The callbacks set below capture `this`, so an instance must stay where it was built: don't
    // copy or move it.
    explicit Coupe(const std::vector<Act>& acts, TDateTime debut = Debut()) : Activites(debut) {
        for (const Act& a : acts) {
            TDonneesActivite& d = Activites.Add(a.Activite, a.Duree, a.Decoupage);
            d.Equipier = a.Equipage ? "000000" : "";
            d.HorsChamps = a.HorsChamps;
            d.ActiviteFerryTrain = a.FerryTrain;
        }
        Activites.Wire(module);
        module.OnDecoupage = [this](int, int index, const std::string& code) {
            if (index >= static_cast<int>(Resultat.size())) Resultat.resize(index + 1);
            Resultat[index] = code;
            ++Rapports;
        };
        module.OnEndModuleCalcul = [this](int) { ++Fins; };
    }
    // Call it before the run, because the module asks for its parameters when it starts. Returning
    // the object lets answers be chained.
    Coupe& Avec(const std::string& cle, TVariant valeur) {
        Parametres.Answers[cle] = std::move(valeur);
        module.OnNeedParametrage = Parametres.Handler();
        return *this;
    }

    testing::SyntheticActivities Activites;
    testing::ParameterAnswers Parametres;
    // Declared after the activities and answers that its callbacks use, so it is destroyed before
    // them.
    Module module;
    Codes Resultat;
    int Rapports = 0;
    int Fins = 0;
};

Codes Decoupe(Coupe<TZemModuleDecoupage>& c, TDateTime debut = Debut(), int genre = 0) {
    c.module.CalculDecoupage(0, true, debut, debut + 60, genre);
    return c.Resultat;
}
Codes Decoupe(const std::vector<Act>& acts) {
    Coupe<TZemModuleDecoupage> c(acts);
    return Decoupe(c);
}
Codes DecoupeSuisse(Coupe<TZemModuleDecoupageSuisse>& c) {
    c.module.CalculDecoupage(0, true, Debut(), Debut() + 60);
    return c.Resultat;
}

// n cycles of 10 h driving and a rest after a 50 h rest; the rest of cycle `long` lasts 30 h.
std::vector<Act> Cycles(int n, TDateTime repos, int jourLong = -1) {
    // Index 0 is the anchoring rest; cycle k has its driving at 2k + 1 and its rest at 2k + 2, so
    // a long rest in cycle 2 is activity 6.
    std::vector<Act> acts{R(Hours(50))};
    for (int k = 0; k < n; ++k) {
        acts.push_back(D(Hours(10)));
        acts.push_back(R(k == jourLong ? Hours(30) : repos));
    }
    return acts;
}
// 10 h of driving and 14 h of rest make cycles of exactly a day, so the rest of cycle 6 ends 7
// days after the anchor.
std::vector<Act> HuitJours(int jourLong = -1) { return Cycles(8, Hours(14), jourLong); }
// The codes of n cycles when every rest closes a day and the given indexes close a week.
Codes CodesCycles(int n, std::vector<int> hebdo, std::vector<int> sansCoupe = {}) {
    Codes codes{"H1"};
    for (int k = 0; k < n; ++k) {
        codes.push_back("X");
        codes.push_back("J1");
    }
    // Week codes are written over the day codes, and `sansCoupe` comes last so that it can take
    // either away.
    for (int i : hebdo) codes[i] = "H1";
    for (int i : sansCoupe) codes[i] = "X";
    return codes;
}
Codes CodesHuitJours(std::vector<int> hebdo) { return CodesCycles(8, std::move(hebdo)); }

struct Cas {
    const char* Nom;
    std::vector<Act> Activites;
    Codes Attendus;
};

// The crew cases turn on minutes: 50 min of work, 20 min of rest and 6 min of crew driving end at
// 1 h 16 and give J2; with 30 min of work they end at 56 min, inside the first hour, and give J1.
// Two 6 h rests around a marked ferry drive count as one rest past 11 h; without the mark neither
// is long enough.
TEST(DecoupageTest, SequencesGiveTheirCutCodes) {
    // The second case counts from the end of the 50 h rest: driving to 4 h, rest to 14 h 59,
    // driving to 18 h 59, rest to 20 h 59, then driving to 24 h 59. That passes 24 h, so the cut
    // goes back to the longest rest, activity 2, and a new day starts at 14 h 59. Just reaching
    // the limit is enough for a crew: 20 h + 10 h = 30 h is cut.
    const Cas cas[] = {
        {"a 50 h rest anchors both passes, 11 h closes the day",
         {R(Hours(50)), D(Hours(9)), R(Hours(11))},
         {"H1", "X", "J1"}},
        {"10 h 59 does not close the day; at 24 h the cut falls on the longest rest",
         {R(Hours(50)), D(Hours(4)), R(Hours(10, 59)), D(Hours(4)), R(Hours(2)), D(Hours(4)),
          R(Hours(11))},
         {"H1", "X", "J1", "X", "X", "X", "J1"}},
        {"among equally long rests the last one is the cut",
         {R(Hours(50)), D(Hours(4)), R(Hours(3)), D(Hours(4)), R(Hours(3)), D(Hours(14)),
          R(Hours(11))},
         {"H1", "X", "X", "X", "J1", "X", "J1"}},
        {"a single day is over at 24 h",
         {R(Hours(50)), D(Hours(5)), R(Hours(2)), D(Hours(10)), R(Hours(3)), D(Hours(6)),
          R(Hours(11))},
         {"H1", "X", "X", "X", "J1", "X", "J1"}},
        {"a crew day goes on to 30 h",
         {R(Hours(50)), Crew(D(Hours(5))), R(Hours(2)), Crew(D(Hours(10))), R(Hours(3)),
          Crew(D(Hours(6))), R(Hours(11))},
         {"H1", "X", "X", "X", "X", "X", "J2"}},
        {"a crew day is over at 30 h",
         {R(Hours(50)), Crew(D(Hours(5))), R(Hours(2)), Crew(D(Hours(10))), R(Hours(3)),
          Crew(D(Hours(10))), R(Hours(11))},
         {"H1", "X", "X", "X", "J2", "X", "J2"}},
        {"a week over 7 days is cut at its last rest of 24 h", HuitJours(2),
         CodesHuitJours({6})},
        {"else at its last rest of 8 h", HuitJours(), CodesHuitJours({14})},
        {"else at its longest rest of 1 h, the last among equal ones", Cycles(11, Hours(7)),
         CodesCycles(11, {20}, {22})},
        {"a run of out-of-scope work between rests is cut like a rest",
         {R(Hours(50)), D(Hours(4)), R(Hours(2)), HC(W(Hours(10))), R(Hours(2)), D(Hours(4)),
          R(Hours(11))},
         {"H1", "X", "X", "X", "J1", "X", "J1"}},
        {"a run mixing out-of-scope and other work is not",
         {R(Hours(50)), D(Hours(4)), R(Hours(2)), HC(W(Hours(5))), W(Hours(5)), R(Hours(2)),
          D(Hours(4)), R(Hours(11))},
         {"H1", "X", "X", "X", "X", "X", "X", "J1"}},
        {"a ferry/train activity neither ends a rest run nor keeps its cut from changing",
         {R(Hours(50)), D(Hours(4)), R(Hours(6)), Ferry(D(Hours(1)), "J2"), R(Hours(6)),
          D(Hours(4)), R(Hours(11))},
         {"H1", "X", "X", "J1", "J1", "X", "J1"}},
        {"nor the weekly rest from which the cutting starts",
         {R(Hours(30)), Ferry(D(Hours(1))), R(Hours(20)), D(Hours(9)), R(Hours(11))},
         {"X", "X", "H1", "X", "J1"}},
        {"without the mark the weekly rest is too short: the first activity anchors",
         {R(Hours(30)), D(Hours(1)), R(Hours(20)), D(Hours(9)), R(Hours(11))},
         {"H1", "X", "J1", "X", "J1"}},
        {"without the mark the same activity splits the rest",
         {R(Hours(50)), D(Hours(4)), R(Hours(6)), D(Hours(1)), R(Hours(6)), D(Hours(4)),
          R(Hours(11))},
         {"H1", "X", "X", "X", "X", "X", "J1"}},
        {"a 4 min crew driving does not make a crew period",
         {R(Hours(50)), W(Hours(0, 50)), R(Hours(0, 20)), Crew(D(Hours(0, 4))), R(Hours(11))},
         {"H1", "X", "X", "X", "J1"}},
        {"a 6 min one does",
         {R(Hours(50)), W(Hours(0, 50)), R(Hours(0, 20)), Crew(D(Hours(0, 6))), R(Hours(11))},
         {"H1", "X", "X", "X", "J2"}},
        {"not when it ends within 1 h of the period start",
         {R(Hours(50)), W(Hours(0, 30)), R(Hours(0, 20)), Crew(D(Hours(0, 6))), R(Hours(11))},
         {"H1", "X", "X", "X", "J1"}},
        {"without a 45 h rest the first activity anchors",
         {R(Hours(20)), D(Hours(9)), R(Hours(11))},
         {"H1", "X", "J1"}},
        {"data opening with work: it opens the first day and the first week",
         {W(Hours(0, 11)), D(Hours(9)), R(Hours(11)), D(Hours(9)), R(Hours(11))},
         {"X", "X", "J1", "X", "J1"}},
        {"their first day still ends at 24 h on its longest rest",
         {D(Hours(4)), R(Hours(8)), D(Hours(4)), R(Hours(2)), D(Hours(7)), R(Hours(11))},
         {"X", "J1", "X", "X", "X", "J1"}},
    };
    // In the 11 cycles of 17 h, the rest at index 20 runs from 163 h to 170 h and is the last to
    // start before the 7 days, or 168 h, are up. The rests are equal, so this last one wins. The
    // rest at index 22 stays X: it is under 11 h, and its day is just 17 h old when the data ends.
    for (const Cas& c : cas) EXPECT_EQ(Decoupe(c.Activites), c.Attendus) << c.Nom;
}

TEST(DecoupageTest, OptionRepos8hLiftsTheDayLimit) {
    Coupe<TZemModuleDecoupage> c({R(Hours(50)), D(Hours(4)), R(Hours(10, 59)), D(Hours(4)),
                                  R(Hours(2)), D(Hours(4)), R(Hours(11))});
    // Without the option this sequence is cut at activity 2 on passing 24 h; with it the day runs
    // on to the 11 h rest.
    c.Avec("OPTIONREPOS8H", true);
    EXPECT_EQ(Decoupe(c), (Codes{"H1", "X", "X", "X", "X", "X", "J1"}));
}

TEST(DecoupageTest, RevientSurReposTakesTheLastQualifyingRest) {
    const std::vector<Act> acts{R(Hours(50)), D(Hours(4)), R(Hours(5)), D(Hours(4)),
                                R(Hours(2)),  D(Hours(14)), R(Hours(11))};
    // The day reaches 29 h during the 14 h drive. By default the cut goes to the longest rest, 5 h
    // at index 2; with the option it goes to the later 2 h rest at index 4.
    EXPECT_EQ(Decoupe(acts), (Codes{"H1", "X", "J1", "X", "X", "X", "J1"}));
    Coupe<TZemModuleDecoupage> c(acts);
    c.Avec("REVIENTSURREPOS", 1);
    EXPECT_EQ(Decoupe(c), (Codes{"H1", "X", "X", "X", "J1", "X", "J1"}));
}

TEST(DecoupageTest, TypeReglementation2EndsTheWeekADayEarlier) {
    Coupe<TZemModuleDecoupage> c(HuitJours());
    c.Avec("TYPEREGLEMENTATION", 2);
    // The default cut is activity 14, a rest ending at 168 h; here it moves to activity 12, which
    // ends at 144 h.
    EXPECT_EQ(Decoupe(c), CodesHuitJours({12}));
}

TEST(DecoupageTest, PasAvantRefusesAnEarlyCandidate) {
    // The 3 h rest starts 4 h into the day: with PASAVANT 5 h the day is cut further on.
    const std::vector<Act> acts{R(Hours(50)), D(Hours(4)), R(Hours(3)), D(Hours(18)), R(Hours(2)),
                                D(Hours(1)), R(Hours(11))};
    EXPECT_EQ(Decoupe(acts), (Codes{"H1", "X", "J1", "X", "X", "X", "J1"}));
    Coupe<TZemModuleDecoupage> c(acts);
    // Refusing the 3 h rest leaves the 2 h rest at index 4 as the cut; the next day is then 1 h of
    // driving up to the 11 h rest.
    c.Avec("PASAVANT", Hours(5));
    EXPECT_EQ(Decoupe(c), (Codes{"H1", "X", "X", "X", "J1", "X", "J1"}));
}

TEST(DecoupageTest, ActivitiesNoPassReachesKeepTheirCutWithoutCrewDigit) {
    Coupe<TZemModuleDecoupage> c({R(Hours(12), "J2"), D(Hours(4)), R(Hours(8), "H2"), D(Hours(4)),
                                  R(Hours(50)), D(Hours(9)), R(Hours(11))});
    const TDateTime debut = Debut() + Hours(28);  // start of the 50 h rest
    // Activities 0 to 3 end by the start date, so their stored J2 and H2 come back as J1 and H1.
    // The 50 h rest anchors the passes from there.
    EXPECT_EQ(Decoupe(c, debut), (Codes{"J1", "X", "H1", "X", "H1", "X", "J1"}));
}

TEST(DecoupageTest, NothingEndingAfterTheStartRepeatsTheStoredCuts) {
    Coupe<TZemModuleDecoupage> c({R(Hours(50), "H2"), D(Hours(9)), R(Hours(11), "J1"),
                                  D(Hours(2))});
    // The four activities last 72 h in all, well short of a start 10 days on. The end is still
    // reported once.
    EXPECT_EQ(Decoupe(c, Debut() + 10), (Codes{"H1", "X", "J1", "X"}));
    EXPECT_EQ(c.Fins, 1);
}

TEST(DecoupageTest, GenreChoosesThePasses) {
    const std::vector<Act> acts{R(Hours(50)), D(Hours(9)), R(Hours(46)), D(Hours(2))};
    Coupe<TZemModuleDecoupage> jour(acts), semaine(acts), deux(acts);
    // Both long rests close a week as well as a day. The week code replaces the day code when both
    // passes run, while genre 1 leaves J1 in place.
    EXPECT_EQ(Decoupe(deux, Debut(), 0), (Codes{"H1", "X", "H1", "X"}));
    EXPECT_EQ(Decoupe(jour, Debut(), 1), (Codes{"J1", "X", "J1", "X"}));
    EXPECT_EQ(Decoupe(semaine, Debut(), 2), (Codes{"H1", "X", "H1", "X"}));
}

TEST(DecoupageTest, UtiliseActiviteChoosesTheKind) {
    Coupe<TZemModuleDecoupage> c({R(Hours(50)), D(Hours(9)), W(Hours(12)), D(Hours(1))});
    // The false argument below makes the run read `ActiviteOrigine`: the 12 h of work then count
    // as rest and close the day.
    c.Activites.Activities[2].ActiviteOrigine = aRepos;
    c.module.CalculDecoupage(0, false, Debut(), Debut() + 60, 0);
    EXPECT_EQ(c.Resultat, (Codes{"H1", "X", "J1", "X"}));
}

TEST(DecoupageTest, NoActivityGivesOnlyTheEnd) {
    Coupe<TZemModuleDecoupage> c({});
    Decoupe(c);
    EXPECT_EQ(c.Rapports, 0);
    EXPECT_EQ(c.Fins, 1);
}

TEST(DecoupageTest, MissingActivityCallbacksStopSilently) {
    Coupe<TZemModuleDecoupage> c({R(Hours(50))});
    // An empty sequence still reports its end, but without this callback the module starts and
    // then gives neither codes nor an end.
    c.module.OnNeedActivite = nullptr;
    Decoupe(c);
    EXPECT_EQ(c.Rapports, 0);
    EXPECT_EQ(c.Fins, 0);
    EXPECT_TRUE(c.module.Demarre());
}

TEST(DecoupageTest, StartAsksTheCuttingKeysInOrderAndFiresNothing) {
    TZemModuleDecoupage m;
    EXPECT_EQ(m.Parametres().Count(), 20);
    testing::ParameterAnswers answers;
    m.OnNeedParametrage = answers.Handler();
    int starts = 0, stops = 0;
    m.OnStartModuleCalcul = [&] { ++starts; };
    m.OnTerminateModuleCalcul = [&] { ++stops; };
    m.StartModuleCalcul();
    EXPECT_TRUE(m.Demarre());
    m.TerminateModuleCalcul();
    EXPECT_FALSE(m.Demarre());
    // Unlike the base module's start and stop, these leave both events unfired.
    EXPECT_EQ(starts + stops, 0);
    std::vector<std::string> keys;
    for (const auto& q : answers.Questions) keys.push_back(q.Key);
    const std::vector<std::string> expected{
        "RMINI", "RJOUR", "RHEBDO", "RMAX24", "RMAX30", "PASAVANT", "REVIENTSURREPOS",
        "GESTIONAFFICHAGEALERTE", "TXTALERTEAMPLI", "SEUILMINI", "SEUILMAXISEMAINE",
        "SEUILMAXISAMEDIDIMANCHE", "MAXIMUM", "AFFICHAGEACCEPTE", "OPTIONREPOS8H",
        "OPTIONREPOSJMINI9H", "OPTIONREPOS45H", "REGLEMENTATION", "TYPEACTIVITE",
        "TYPEREGLEMENTATION"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(answers.AgainstTable(mmCUT), std::vector<std::string>());

    TZemModuleDecoupageSuisse suisse;
    testing::ParameterAnswers reponses;
    suisse.OnNeedParametrage = reponses.Handler();
    suisse.StartModuleCalcul();
    EXPECT_FALSE(reponses.Questions.empty());
    EXPECT_EQ(reponses.AgainstTable(mmCUTCH), std::vector<std::string>());
}

TEST(DecoupageTest, RulesOfThePasses) {
    TZemModuleDecoupage m;
    const TReglesPasse jour = m.Regles(false), semaine = m.Regles(true);
    // Durations are in days, so 1.0 is 24 h. The rules follow the current parameters at each call,
    // which is why the SetValue below changes the day limit; the week limit stays at 7 days.
    EXPECT_DOUBLE_EQ(jour.Rrepos, Hours(11));
    EXPECT_DOUBLE_EQ(jour.Rmax24, 1.0);
    EXPECT_DOUBLE_EQ(jour.Rmax30, Hours(30));
    EXPECT_DOUBLE_EQ(semaine.Rrepos, Hours(45));
    EXPECT_DOUBLE_EQ(semaine.Rmax24, 7.0);
    EXPECT_DOUBLE_EQ(semaine.Rmax30, 7.0);
    m.Parametres().SetValue("OPTIONREPOS8H", true);
    EXPECT_DOUBLE_EQ(m.Regles(false).Rmax24, 99.0);
    EXPECT_DOUBLE_EQ(m.Regles(true).Rmax24, 7.0);
}

TEST(DecoupageTest, WeeklyRestFilterHasAToleranceOf1ms) {
    // Half a millisecond short of 45 h still counts here, while the Swiss filter demands the full
    // 45 h.
    EXPECT_TRUE(TZemModuleDecoupage::FiltreReposHebdo(aRepos, Hours(45) - 0.5 * kOneMilliSecond));
    EXPECT_FALSE(TZemModuleDecoupage::FiltreReposHebdo(aRepos, Hours(44, 59)));
    EXPECT_FALSE(TZemModuleDecoupage::FiltreReposHebdo(aConduite, Hours(50)));
    EXPECT_FALSE(
        TZemModuleDecoupageSuisse::FiltreReposHebdo(aRepos, Hours(45) - 0.5 * kOneMilliSecond));
    EXPECT_TRUE(TZemModuleDecoupageSuisse::FiltreReposHebdo(aRepos, Hours(45)));
}

TEST(DecoupageTest, LocateAndSuivantPassOverSkipMarks) {
    TListNGSegment list;
    for (int i = 0; i < 4; ++i) {
        TNGSegment& s = list.Emplace();
        s.Debut = Debut() + Hours(i);
        s.Duree = Hours(1);
    }
    list[1].Saut = TNGSegment::kSaut;
    list[2].Saut = TNGSegment::kSaut;
    // Minute truncation: an end 30 s after the date is not later than it.
    EXPECT_EQ(list.Locate(Debut() + Hours(1) + 30 * kOneSecond), &list[3]);
    // Locate also sets the position from which Suivant goes on, so this call must come before the
    // three below. Once past the end, Suivant keeps returning null.
    EXPECT_EQ(list.Locate(Debut()), &list[0]);
    EXPECT_EQ(list.Suivant(), &list[3]);
    EXPECT_EQ(list.Suivant(), nullptr);
    EXPECT_EQ(list.Suivant(), nullptr);
    EXPECT_EQ(list.Locate(Debut() + 1), nullptr);
}

TEST(DecoupageTest, DayCodesSplitARestBeforeTheWeekPass) {
    // 12 h rest, 4 h, 50 h rest, 9 h, 11 h; the run starts at the 9 h driving.
    const std::vector<Act> acts{R(Hours(12)), D(Hours(4)), R(Hours(50)), D(Hours(9)), R(Hours(11))};
    // 66 h is 12 + 4 + 50, the end of the long rest. The cutting still goes back to that rest to
    // anchor the week.
    const TDateTime debut = Debut() + Hours(66);
    Coupe<TZemModuleDecoupage> sans(acts);
    EXPECT_EQ(Decoupe(sans, debut), (Codes{"X", "X", "H1", "X", "J1"}));

    // 3 h of a day code on the day wholly inside the 50 h rest.
    Coupe<TZemModuleDecoupage> avec(acts);
    const TDateTime jourCode = EncodeDate(2024, 3, 5);
    // Gives the number of codes for a day: two on 5 March, the second of which has no duration.
    avec.module.OnNeedInfoCodeJournee = [&](int, TDateTime jour, int& count) {
        count = SameDateTime(jour, jourCode) ? 2 : 0;
    };
    avec.module.OnNeedCodeJournee = [](int, int index, TDateTime&, TDateTime& duree) {
        duree = index == 0 ? Hours(3) : 0;
    };
    // The split rest no longer anchors the week: the first activity does.
    EXPECT_EQ(Decoupe(avec, debut), (Codes{"H1", "X", "J1", "X", "J1"}));
    // The split rest is still reported as one activity, which keeps 5 reports for 5 activities.
    EXPECT_EQ(avec.Rapports, 5);
}

TEST(DecoupageTest, ReposHorsChampsOnlyTurnsWhollyOutOfScopeRuns) {
    TListNGSegment list;
    // Runs are bounded by rests or by the ends of the list. Activities 0 and 1 are both out of
    // scope and turn into rest; 3 and 4 are mixed and stay as they are; 6 is a run by itself with
    // no rest after it, and turns too.
    const TActivite kinds[] = {aConduite, aTravail, aRepos, aTravail, aConduite, aRepos, aTravail};
    const bool hc[] = {true, true, false, true, false, false, true};
    for (int i = 0; i < 7; ++i) {
        TNGSegment& s = list.Emplace();
        s.Activite = kinds[i];
        s.HorsChamps = hc[i];
    }
    ReposHorsChamps(list);
    const TActivite expected[] = {aRepos, aRepos, aRepos, aTravail, aConduite, aRepos, aRepos};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(list[i].Activite, expected[i]) << i;
}

TEST(ReposAndServiceTest, SortsByStartAndByDurationWithTolerance) {
    TReposAndServiceList list;
    // Arguments are start, end, duration and service. Starts and durations are in different
    // orders, so each sort has to move entries.
    list.Emplace(3.0, 3.5, 0.5, 0.1);
    list.Emplace(1.0, 1.25, 0.25, 0.2);
    list.Emplace(2.0, 2.75, 0.75, 0.3);
    EXPECT_DOUBLE_EQ(list[0].Service, 0.1);
    EXPECT_DOUBLE_EQ(list[0].Valeur1 + list[0].Valeur2 + list[0].Valeur3, 0.0);
    list.TriParDebut();
    EXPECT_DOUBLE_EQ(list[0].Debut, 1.0);
    EXPECT_DOUBLE_EQ(list[2].Debut, 3.0);
    list.TrieParDureeDecroissante();
    EXPECT_DOUBLE_EQ(list[0].Duree, 0.75);
    EXPECT_DOUBLE_EQ(list[2].Duree, 0.25);
}

// ---- Swiss cutting ----

TEST(DecoupageSuisseTest, SequencesGiveTheirCodes) {
    // Unlike in the common cutting, 6 h + 1 h + 6 h around a ferry drive does not make a rest of
    // 11 h, and 10 h of out-of-scope work is not turned into rest. Both days end at the final
    // rest, 21 h and 22 h in, before the 24 h limit.
    const Cas cas[] = {
        {"a 50 h rest anchors, 11 h closes the day",
         {R(Hours(50)), D(Hours(9)), R(Hours(11))},
         {"H1", "X", "J1"}},
        {"a weekly rest closing a crew week has the crew digit of its day cut",
         {R(Hours(50)), Crew(D(Hours(9))), R(Hours(46))},
         {"H1", "X", "H2"}},
        {"a ferry/train mark is ignored",
         {R(Hours(50)), D(Hours(4)), R(Hours(6)), Ferry(D(Hours(1))), R(Hours(6)), D(Hours(4)),
          R(Hours(11))},
         {"H1", "X", "X", "X", "X", "X", "J1"}},
        {"out-of-scope work stays work",
         {R(Hours(50)), D(Hours(4)), R(Hours(2)), HC(W(Hours(10))), R(Hours(2)), D(Hours(4)),
          R(Hours(11))},
         {"H1", "X", "X", "X", "X", "X", "J1"}},
        {"10 h 59 then a single day over at 24 h",
         {R(Hours(50)), D(Hours(4)), R(Hours(10, 59)), D(Hours(4)), R(Hours(2)), D(Hours(4)),
          R(Hours(11))},
         {"H1", "X", "J1", "X", "X", "X", "J1"}},
    };
    for (const Cas& c : cas) {
        Coupe<TZemModuleDecoupageSuisse> coupe(c.Activites);
        EXPECT_EQ(DecoupeSuisse(coupe), c.Attendus) << c.Nom;
    }
}

// 4 min of work then 1 min of rest for 32 h 30: nothing decides the crew state.
std::vector<Act> SansEtatEquipage() {
    std::vector<Act> acts{R(Hours(50))};
    // 390 pairs of 5 min make 1950 min, or 32 h 30, so the period is past both 24 h and 30 h when
    // the 2 h rest begins.
    for (int k = 0; k < 390; ++k) {
        acts.push_back(W(Hours(0, 4)));
        acts.push_back(R(Hours(0, 1)));
    }
    acts.push_back(R(Hours(2)));
    acts.push_back(W(Hours(0, 4)));
    acts.push_back(R(Hours(11)));
    return acts;
}

TEST(DecoupageSuisseTest, NoPeriodIsOverWhileTheCrewStateIsUnknown) {
    const auto acts = SansEtatEquipage();
    // Counted from the back: the 2 h rest, 4 min of work and the 11 h rest are the last three
    // activities.
    const std::size_t repos2h = acts.size() - 3, repos11h = acts.size() - 1;
    Coupe<TZemModuleDecoupageSuisse> suisse(acts);
    const Codes ch = DecoupeSuisse(suisse);
    EXPECT_EQ(ch[repos2h], "X");
    EXPECT_EQ(ch[repos11h], "J1");
    // The other cutting takes an unknown state as crew and ends the period at 30 h.
    const Codes ue = Decoupe(acts);
    EXPECT_EQ(ue[repos2h], "J1");
}

TEST(DecoupageSuisseTest, AWeekCutWithoutDayCutIsReportedX) {
    Coupe<TZemModuleDecoupageSuisse> c({R(Hours(50)), D(Hours(9)), R(Hours(46))});
    // A day now needs 100 h of rest and its 24 h limit is lifted, so the 46 h rest closes a week
    // but no day.
    c.Avec("RJOUR", Hours(100)).Avec("OPTIONREPOS8H", true);
    EXPECT_EQ(DecoupeSuisse(c), (Codes{"H1", "X", "X"}));
}

TEST(DecoupageSuisseTest, KeysAtCreationAndAtStart) {
    TZemModuleDecoupageSuisse m;
    EXPECT_EQ(m.Parametres().Count(), 21);
    // RHEBDO has no stored value until the start asks for it, which is why 21 keys exist at
    // creation and 22 are asked.
    EXPECT_EQ(m.Parametres().IndexOf("RHEBDO"), -1);
    testing::ParameterAnswers answers;
    m.OnNeedParametrage = answers.Handler();
    m.StartModuleCalcul();
    ASSERT_EQ(answers.Questions.size(), 22u);
    EXPECT_EQ(answers.Questions[2].Key, "RHEBDO");
    EXPECT_EQ(answers.Questions[21].Key, "TYPECONDUCTEURINDEP");
    const TReglesPasse semaine = m.Regles(true);
    EXPECT_DOUBLE_EQ(semaine.Rrepos, Hours(45));
    EXPECT_DOUBLE_EQ(semaine.Rmax24, 7.0);
    m.Parametres().SetValue("OPTIONREPOS45H", true);
    // The option raises this limit to 693 days, far beyond the 60 days that the runs here cover.
    EXPECT_DOUBLE_EQ(m.Regles(true).Rmax30, 693.0);
}

}  // namespace
}  // namespace karvelon::test_uZemModuleDecoupage
