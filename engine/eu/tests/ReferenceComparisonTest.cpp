// The EU rule module against an independent reading of Regulation (EC) 561/2006 over synthetic
// weeks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "ModuleEUFixture.h"
#include "engine/testing/ReferenceChecker561.h"

namespace karvelon::test_ReferenceComparison {
namespace {

using testing::EURun;
using testing::Hours;
using testing::kLundi;
using testing::ReferenceChecker561;
using testing::ReferenceFinding;

// The parts add up to 24 h (4:30 + 0:45 + 4:30 + 14:15), so repeated days keep starting at 06:00
// and calendar days and weeks stay easy to count.
const std::string kJour9h = "C4:30 R0:45 C4:30 J14:15";                // 9 h driving
const std::string kJour9h30 = "C4:00 R0:45 C4:00 R0:45 C1:30 J13:00";  // 9 h 30

// Leaves a space after each copy, so the next token or another repeated block can be appended
// directly. Calls nest: a week built with it can itself be repeated.
std::string Repete(const std::string& jour, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += jour + " ";
    return s;
}

// One row of either table. The codes form an exact set within the family the test filters on: a
// further code from that family fails the scenario just as a missing one does, while repeats of
// one code count once.
struct Scenario {
    const char* name;
    std::string script;   // from Monday 06:00
    int jours;            // length of the period in days
    std::set<int> codes;  // codes expected (at least one finding each)
};

// Lasts 9 h 45 and ends in a space; the scenario must append the rest that follows, which lets
// that rest be a weekly one of a chosen length.
const std::string kJourSansRepos = "C4:30 R0:45 C4:30 ";        // 9 h driving, no closing rest
// The work stretches to 14 h, which leaves 10 h of rest within the 24.
const std::string kJour14h = "C4:30 R0:45 C4:30 T4:15 J10:00";  // 10-h rest
// Runs 20 minutes over 24 h, so each repeat starts later than the one before; five of them last
// 121 h 40.
const std::string kJour24h20 = "C4:30 R0:45 C4:30 T3:00 J11:35 ";

// Lists the findings for failure messages. Durations and norms are held in days, hence the factor
// 24; the start and end are printed as raw day numbers.
std::string Texte(const std::vector<ReferenceFinding>& v) {
    std::string t;
    for (const ReferenceFinding& f : v)
        t += std::to_string(f.Code) + " " + std::to_string(f.Debut) + " " + std::to_string(f.Fin) +
             " " + std::to_string(f.Duree * 24) + "h " + std::to_string(f.Norme * 24) + "h " +
             f.CodeEU + " " + f.Gravite + "\n";
    return t;
}

// GoogleTest finds this by argument-dependent lookup and shows the scenario's name instead of a
// dump of the struct's bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// GoogleTest accepts only letters, digits and underscores in test names, and names must differ
// within a suite, so two scenarios must not differ by punctuation alone. The cast matters because
// isalnum is undefined for negative char values.
std::string NomScenario(const ::testing::TestParamInfo<Scenario>& info) {
    std::string n;
    for (char c : std::string(info.param.name))
        n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
}

// The driving family: continuous (1), daily (2), extended days (3), fortnightly (4) and weekly
// (33) driving. Findings with other codes are left out of the comparison, so a driving script may
// break a rest rule without failing here.
const std::set<int> kCodesConduite = {1, 2, 3, 4, 33};

// Brings the module's rows into the shape of the reference findings, so that one comparison serves
// both sides.
std::vector<ReferenceFinding> DuModule(const EURun& run) {
    std::vector<ReferenceFinding> out;
    for (const TDonneesInfraction& f : run.Found.Infractions)
        if (kCodesConduite.count(f.CodeInfraction))
            out.push_back({f.CodeInfraction, f.DHDebut, f.DHFin, f.DureeVal, f.NormeVal,
                           f.CodeInf_EU, f.Grav_EU});
    return out;
}

// Puts both sides in the same order before they are compared index by index, since neither has to
// report its findings in a particular order.
void Trie(std::vector<ReferenceFinding>& v) {
    std::sort(v.begin(), v.end(), [](const ReferenceFinding& a, const ReferenceFinding& b) {
        return a.Code != b.Code ? a.Code < b.Code : a.Debut < b.Debut;
    });
}

// Declared ahead because the test body below calls it before its definition.
void Compare(const Scenario& s, std::vector<ReferenceFinding> module,
             std::vector<ReferenceFinding> reference);

class ReferenceComparison : public ::testing::TestWithParam<Scenario> {};

TEST_P(ReferenceComparison, ModuleAndReferenceAgree) {
    const Scenario& s = GetParam();
    EURun run;
    // The fixture's 96 h of weekly rest end on Monday at 00:00; these six hours prolong the rest
    // to 06:00, where the scenario's script starts.
    run.Script("R6:00 " + s.script);
    // The end is the date of the last day, so a one-day scenario passes the same Monday as start
    // and end.
    const TDateTime fin = kLundi + s.jours - 1;
    ASSERT_EQ(run.Run(kLundi, fin), 1);

    // Every driving finding carries its title and, but for weekly driving, its points.
    for (const TDonneesInfraction& f : run.Found.Infractions) {
        if (!kCodesConduite.count(f.CodeInfraction)) continue;
        EXPECT_FALSE(f.Titre.empty()) << f.CodeInfraction;
        if (f.CodeInfraction != 33) {
            EXPECT_GT(f.NbPoint, 0) << f.CodeInfraction;
        }
    }
    std::vector<ReferenceFinding> module = DuModule(run);
    // The reference reads the very activities the module was given, over the same dates, so a
    // difference comes from the rules and not from the input.
    std::vector<ReferenceFinding> reference =
        ReferenceChecker561().Conduite(run.Activities.Activities, kLundi, fin);
    Compare(s, module, reference);
}

void Compare(const Scenario& s, std::vector<ReferenceFinding> module,
             std::vector<ReferenceFinding> reference) {
    // Works on its own copies, so sorting leaves the caller's lists alone. A fatal assertion here
    // returns from this function but not from the test, which is why the callers make it their
    // last step.
    Trie(module);
    Trie(reference);
    // Must stop on unequal counts: the loop below indexes the reference with the module's size and
    // would read past its end.
    ASSERT_EQ(module.size(), reference.size()) << s.name << "\nmodule:\n"
                                               << Texte(module) << "reference:\n"
                                               << Texte(reference);
    std::set<int> codes;
    for (std::size_t i = 0; i < module.size(); ++i) {
        const ReferenceFinding& m = module[i];
        const ReferenceFinding& r = reference[i];
        SCOPED_TRACE(std::string(s.name) + " finding " + std::to_string(i) + "\nmodule:\n" +
                     Texte(module) + "reference:\n" + Texte(reference));
        EXPECT_EQ(m.Code, r.Code);
        // Times are fractions of a day in floating point, so sums reached by different routes may
        // differ slightly; one second absorbs that.
        EXPECT_NEAR(m.Debut, r.Debut, kOneSecond);
        EXPECT_NEAR(m.Fin, r.Fin, kOneSecond);
        EXPECT_NEAR(m.Duree, r.Duree, kOneSecond);
        EXPECT_NEAR(m.Norme, r.Norme, kOneSecond);
        EXPECT_EQ(m.CodeEU, r.CodeEU);
        EXPECT_EQ(m.Gravite, r.Gravite);
        codes.insert(m.Code);
    }
    // Agreement alone is not enough: two sides that both found nothing would pass the loop. This
    // ties the result to the codes the scenario was written for.
    EXPECT_EQ(codes, s.codes) << s.name;
}

// The fortnight scripts drive 5 x 9 h + 2 h = 47 h a week, 94 h in two, against a maximum of 90.
// Each of their weeks lasts 5 x 24 + 2 + 46 = 168 h, so the second starts on Monday at 06:00 too.
// They run once with a 15-day period and once with 14, where the period ends on the fortnight's
// own Sunday. In the 57-hour week, six days of 9 h 30 pass the weekly 56 h and also bring the
// extended-day code 3.
INSTANTIATE_TEST_SUITE_P(
    Weeks, ReferenceComparison,
    ::testing::Values(
        Scenario{"clean week", Repete(kJour9h, 4) + kJour9h.substr(0, 18) + " H60:00", 7, {}},
        Scenario{"continuous driving 5h30", "C5:30 R0:45 C3:00 J14:45", 1, {1}},
        Scenario{"split break 15 then 30", "C2:00 R0:15 C2:30 R0:30 C4:00 J14:45", 1, {}},
        Scenario{
            "split break 30 then 15", "C2:00 R0:30 C2:00 R0:15 C2:30 R0:45 C1:00 J14:00", 1, {1}},
        Scenario{"rest then availability as one break", "C4:00 R0:20 D0:25 C4:00 J15:15", 1, {}},
        Scenario{"availability as a break", "C4:00 D0:45 C4:00 J15:15", 1, {}},
        Scenario{"two stretches too long", "C5:00 R0:45 C4:40 J13:35", 1, {1}},
        Scenario{"daily driving 10h30", "C4:00 R0:45 C4:00 R0:45 C2:30 J12:00", 1, {2}},
        Scenario{"daily driving 12h30", "C4:00 R0:45 C4:00 R0:45 C4:00 R0:45 C0:30 J9:15", 1, {2}},
        Scenario{"third extended day", Repete(kJour9h30, 3), 3, {3}},
        Scenario{"weekly driving 57h", Repete(kJour9h30, 6) + "H40:00", 7, {3, 33}},
        Scenario{"fortnight 94h", Repete(Repete(kJour9h, 5) + "C2:00 H46:00 ", 2), 15, {4}},
        Scenario{"fortnight ending on the period's Sunday",
                 Repete(Repete(kJour9h, 5) + "C2:00 H46:00 ", 2),
                 14,
                 {4}}),
    NomScenario);

// The rest family, with no code in common with the driving set. "Seven working days" drives 63 h
// in its week, for instance, but a weekly driving finding would be filtered out here.
const std::set<int> kCodesRepos = {6, 7, 8, 10, 11, 19, 41};

// A separate fixture type keeps these scenarios from also running through the driving test, since
// GoogleTest attaches values to a suite by its name.
class ReferenceReposComparison : public ::testing::TestWithParam<Scenario> {};

TEST_P(ReferenceReposComparison, ModuleAndReferenceAgree) {
    const Scenario& s = GetParam();
    EURun run;
    run.Script("R6:00 " + s.script);
    const TDateTime fin = kLundi + s.jours - 1;
    ASSERT_EQ(run.Run(kLundi, fin), 1);

    std::vector<ReferenceFinding> module;
    for (const TDonneesInfraction& f : run.Found.Infractions)
        if (kCodesRepos.count(f.CodeInfraction))
            module.push_back({f.CodeInfraction, f.DHDebut, f.DHFin, f.DureeVal, f.NormeVal,
                              f.CodeInf_EU, f.Grav_EU});
    // Same activities and dates as the module, but checked through the reference's rest rules
    // instead of its driving rules.
    std::vector<ReferenceFinding> reference =
        ReferenceChecker561().Repos(run.Activities.Activities, kLundi, fin);
    Compare(s, module, reference);
}

// The two 144 h cases differ by one hour of work: five days of 24 h 20 give 121 h 40, and the last
// stretch adds 23 h 20 or 22 h 20. The weekly rest thus starts after 145 h (codes 8 and 10) or at
// exactly 144 h (no finding). In the compensation cases a 30-hour rest is 15 h short of 45; the
// later 50-hour rests each exceed 45 by just 5 h, and code 11 is expected.
INSTANTIATE_TEST_SUITE_P(
    Rests, ReferenceReposComparison,
    ::testing::Values(
        Scenario{"regular week", Repete(kJour9h, 5) + "H50:00", 7, {}},
        Scenario{
            "daily rest 8h", "C4:30 R0:45 C4:30 J8:00 " + Repete(kJour9h, 3) + "H50:00", 5, {6}},
        Scenario{"split rest 3h then 9h",
                 "C3:00 R3:00 C3:00 R0:45 C3:00 J9:00 " + Repete(kJour9h, 3) + "H50:00",
                 5,
                 {}},
        Scenario{"split rest too short",
                 "C3:00 R3:00 C4:00 R0:45 C4:00 J8:00 " + Repete(kJour9h, 3) + "H50:00",
                 5,
                 {6}},
        Scenario{"four reduced rests", Repete(kJour14h, 4) + kJour9h + " H50:00", 6, {7, 19}},
        Scenario{"three reduced rests", Repete(kJour14h, 3) + kJour9h + " H50:00", 6, {}},
        Scenario{"seven working days", Repete(kJour9h, 7) + "H50:00", 9, {8, 10}},
        Scenario{"seven short days in 126 h",
                 Repete("C4:00 R0:45 C3:00 J12:00 ", 6) + "C4:00 R0:45 C3:00 H45:00",
                 9,
                 {}},
        Scenario{"weekly rest an hour late",
                 Repete(kJour24h20, 5) + "C4:30 R0:45 C4:30 R9:00 T4:35 H45:00",
                 9,
                 {8, 10}},
        Scenario{"weekly rest at 144 h",
                 Repete(kJour24h20, 5) + "C4:30 R0:45 C4:30 R9:00 T3:35 H45:00",
                 9,
                 {}},
        Scenario{"short weekly rest",
                 Repete(kJour9h, 4) + kJourSansRepos + "H21:00 " + Repete(kJour9h, 5) + "H50:00",
                 14,
                 {8, 41}},
        Scenario{"two reduced weekly rests",
                 Repete(kJour9h, 4) + kJourSansRepos + "H30:00 " + Repete(kJour9h, 4) +
                     kJourSansRepos + "H30:00 " + Repete(kJour9h, 3) + kJourSansRepos + "H50:00",
                 20,
                 {11, 41}},
        Scenario{"second weekly rest too late",
                 Repete(kJour9h, 4) + kJourSansRepos + "H45:00 " + Repete(kJour9h, 7) + "H50:00",
                 16,
                 {8, 10}},
        Scenario{"reduced weekly rest compensated by a daily rest",
                 Repete(kJour9h, 4) + kJourSansRepos + "H30:00 " + kJourSansRepos + "J25:00 " +
                     Repete(kJour9h, 3) + kJourSansRepos + "H50:00",
                 14,
                 {}},
        Scenario{"reduced weekly rest not compensated",
                 Repete(kJour9h, 4) + kJourSansRepos + "H30:00 " + Repete(kJour9h, 4) +
                     kJourSansRepos + "H50:00 " + Repete(kJour9h, 4) + kJourSansRepos + "H50:00 " +
                     Repete(kJour9h, 4) + kJourSansRepos + "H50:00",
                 30,
                 {11}},
        Scenario{"crew rest 8h in 30h",
                 "C4:30 R0:45 C4:30 K8:00 " + Repete(kJour9h, 3) + "H50:00",
                 5,
                 {6}}),
    NomScenario);

}  // namespace
}  // namespace karvelon::test_ReferenceComparison
