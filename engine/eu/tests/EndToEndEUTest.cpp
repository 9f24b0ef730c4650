// The whole road of mode 0: driving weeks written into a generated driver card, the card analysed
// into a reading, merged, cut, and checked by the EU rule module through the infringement source;
// the findings come back as infringement events and agree with the reference checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/eu/uZemModuleInfraction.h"
#include "engine/frame/uZemModuleFactory.h"
#include "engine/testing/DriverScript.h"
#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/ReferenceChecker561.h"
#include "engine/testing/SourceHolder.h"
#include "engine/testing/SourceRun.h"

namespace karvelon::test_EndToEndEU {
namespace {

using testing::Hours;

// Monday 8 January 2024; the card starts on the Thursday before with an hour of work (a card keeps
// no rest before its first other activity), then a weekly rest.
const TDateTime kLundi = EncodeDate(2024, 1, 8);

const std::string kJour9h = "C4:30 R0:45 C4:30 J14:15 ";
const std::string kVendredi = "C2:00 R0:30 C2:00 H67:30 ";  // to Monday 06:00

std::string Repete(const std::string& jour, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += jour;
    return s;
}

// Three weeks from Monday 06:00: a stretch of 5 h 30 on the first Monday, 10 h 30 of driving on
// the second Monday, a clean third week.
const std::string kSemaines = "T1:00 H101:00 "
                              "C5:30 R0:45 C3:00 J14:45 " + Repete(kJour9h, 3) + kVendredi +
                              "C4:00 R0:45 C4:00 R0:45 C2:30 J12:00 " + Repete(kJour9h, 3) +
                              kVendredi + Repete(kJour9h, 4) + kVendredi;

const std::set<int> kCodesReference = {1, 2, 3, 4, 33, 6, 7, 8, 10, 11, 19, 41};

int Minutes(TDateTime t) { return static_cast<int>(DelphiRound(t * 1440)); }

std::string Ligne(int code, TDateTime debut, TDateTime fin, TDateTime duree, TDateTime norme,
                  const std::string& codeEU, const std::string& gravite) {
    return std::to_string(code) + " " + std::to_string(Minutes(debut - kLundi)) + ".." +
           std::to_string(Minutes(fin - kLundi)) + " " + std::to_string(Minutes(duree)) + "/" +
           std::to_string(Minutes(norme)) + " " + codeEU + " " + gravite;
}

std::vector<std::string> Trie(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(EndToEndEU, GeneratedDriverCardGivesTheReferenceFindings) {
    const ModuleInfractionRegistrationGuard registration(0);
    RegisterModuleInfractionEU();
    testing::SyntheticActivities script(kLundi - 4);
    testing::AddScript(script, kSemaines);
    testing::SourceHolder h;
    ASSERT_TRUE(h.FromCard(testing::EmptyDriverCard(), script.Activities));

    testing::ParameterAnswers reponses;
    reponses.Answers["TYPEREGLEMENTATION"] = TVariant(2);
    reponses.Answers["REGLEMENTATION"] = TVariant(std::string("UE"));
    reponses.Answers["REPFICHIERTEXTE"] = TVariant(std::string(KARVELON_ENGINE_DATA) + "/");
    h.source.OnInfractionParametrage = reponses.Handler();
    h.StoreCuts();
    std::vector<TEventInfraction*> trouvees;
    h.source.OnInfraction = [&](TzemInfractionSource&, TEventInfraction& e) {
        trouvees.push_back(&e);
    };

    // The cutting, from within the first weekly rest, finds the day and week ends the script
    // names.
    const TDateTime fin = kLundi + 20;
    h.source.CalculDecoupage(kLundi, fin + 1);
    const auto coupe = [](TDateTime fin, const std::string& code) {
        return std::to_string(Minutes(fin - kLundi)) + code;
    };
    std::vector<std::string> attendues, coupees;
    for (const TDonneesActivite& a : script.Activities)
        if (a.Decoupage != "X") attendues.push_back(coupe(a.DHFin, a.Decoupage));
    for (const auto& [activite, code] : h.cuts)
        if (code != "X") coupees.push_back(coupe(activite->GetendDateGMT(), code));
    EXPECT_EQ(Trie(coupees), Trie(attendues));

    h.source.CalculInfraction(0, 0, kLundi, fin);

    // What the module was handed, with the stored cuts, goes to the reference checker.
    std::vector<TDonneesActivite> vues(
        static_cast<std::size_t>(h.source.ListeTravail().GetCount()));
    for (std::size_t i = 0; i < vues.size(); ++i)
        h.source.NeedActivite(static_cast<int>(i), vues[i]);
    ASSERT_FALSE(vues.empty());
    EXPECT_NEAR(vues.front().DHDebut, kLundi - 4, kOneSecond);
    EXPECT_NEAR(vues.back().DHFin, kLundi + 21 + Hours(6), kOneSecond);
    testing::ReferenceChecker561 reference;
    std::vector<std::string> attendu;
    for (const auto& liste :
         {reference.Conduite(vues, kLundi, fin), reference.Repos(vues, kLundi, fin)})
        for (const testing::ReferenceFinding& f : liste)
            attendu.push_back(Ligne(f.Code, f.Debut, f.Fin, f.Duree, f.Norme, f.CodeEU, f.Gravite));

    std::vector<std::string> obtenu;
    std::set<std::pair<int, int>> codesParSemaine;
    for (TEventInfraction* e : trouvees) {
        const int code = e->CodeInfractionInterne;
        EXPECT_EQ(e->InfractionType, CodeToInfractionType(code)) << code;
        EXPECT_FALSE(e->Value.empty() || e->Norme.empty()) << code;
        if (!kCodesReference.count(code)) continue;
        obtenu.push_back(Ligne(code, e->GetstartDateGMT(), e->GetendDateGMT(), e->DureeVal,
                               e->NormeVal, e->CodeInf_EU, e->Gravite));
        codesParSemaine.insert({static_cast<int>((e->GetstartDateGMT() - kLundi) / 7), code});
    }
    EXPECT_EQ(Trie(obtenu), Trie(attendu));

    const std::set<std::pair<int, int>> prevus = {{0, 1}, {1, 2}};
    EXPECT_EQ(codesParSemaine, prevus);

    // The findings stay with the source: none in the clean week.
    TEventList semaine(false);
    h.source.SelectInfractions(semaine, kLundi + 14, kLundi + 21);
    EXPECT_EQ(semaine.GetCount(), 0);
    h.source.SelectInfractions(semaine, kLundi, kLundi + 14);
    EXPECT_EQ(semaine.GetCount(), static_cast<int>(trouvees.size()));
}

// A holder whose driver card (written from the script, with the specific conditions) went through
// the analysis into its reading manager, with the officer's settings answered to its source.
struct CarteAgent {
    explicit CarteAgent(const std::string& script,
                        const std::vector<testing::SpecificConditionRecord>& conditions = {})
        : activites(kLundi - 4) {
        RegisterModuleInfractionEU();
        testing::AddScript(activites, script);
        testing::CardFileContent carte = testing::EmptyDriverCard();
        carte.specificConditions = conditions;
        ok = h.FromCard(carte, activites.Activities);
        reponses.Answers = testing::OfficerSettingsEU();
        reponses.Answers["REPFICHIERTEXTE"] = TVariant(std::string(KARVELON_ENGINE_DATA) + "/");
        h.source.OnInfractionParametrage = reponses.Handler();
        h.StoreCuts();
        h.source.OnInfraction = [this](TzemInfractionSource&, TEventInfraction& e) {
            trouvees.push_back(&e);
        };
    }

    // From within the weekly rest unless told otherwise.
    void Decoupe(TDateTime debut = kLundi) {
        h.cuts.clear();
        h.source.CalculDecoupage(debut, activites.Next() + 1);
    }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const TEventInfraction* e : trouvees) codes.push_back(e->CodeInfractionInterne);
        return codes;
    }

    ModuleInfractionRegistrationGuard registration{0};
    testing::SyntheticActivities activites;
    testing::SourceHolder h;
    testing::ParameterAnswers reponses;
    std::vector<TEventInfraction*> trouvees;
    bool ok = false;
};

bool Contient(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A card downloaded at the end of a night's rest, with the officer's settings: the last rest
// closes its day, and no fortnight that the data do not complete is judged.
TEST(EndToEndEU, CardReadAfterANightsRestGetsNoWeeklyRestVerdict) {
    CarteAgent c("T1:00 H101:00 " + Repete(Repete(kJour9h, 4) + kVendredi, 2) + Repete(kJour9h, 3) +
                 "C4:30 R0:45 C4:30 J17:00");
    ASSERT_TRUE(c.ok);
    c.Decoupe();
    c.h.source.CalculInfraction(0, 0, kLundi, kLundi + 17);
    const std::vector<int> codes = c.Codes();
    for (int code : {41, 10, 11}) EXPECT_FALSE(Contient(codes, code)) << code;
    EXPECT_FALSE(c.h.cuts.empty());
    EXPECT_EQ(c.h.cuts.back().second, "J1");  // the last rest closes a day
}

// A card holds nothing before its first activity: a first day opening with work at 02:57 is
// judged on the rest after its work (12:34), never on a rest before the data. A rest of 8 h
// there is still too short.
TEST(EndToEndEU, FirstDayOfTheCardIsJudgedOnTheRestAfterItsWork) {
    struct Cas {
        const char* suite;
        std::size_t six;
    };
    const std::string jour = "R2:57 T0:11 C4:00 R0:45 C4:00 T0:41 ";  // Thursday 02:57 to 12:34
    for (const Cas& cas : {Cas{"J30:00", 0}, Cas{"R8:00 C3:00 J30:00", 1}}) {
        SCOPED_TRACE(cas.suite);
        CarteAgent c(jour + cas.suite);
        ASSERT_TRUE(c.ok);
        const TDateTime jeudi = kLundi - 4;
        c.Decoupe(jeudi);
        c.h.source.CalculInfraction(0, 0, jeudi, jeudi + 3);
        std::vector<const TEventInfraction*> six;
        for (const TEventInfraction* e : c.trouvees)
            if (e->CodeInfractionInterne == 6) six.push_back(e);
        ASSERT_EQ(six.size(), cas.six);
        if (six.empty()) continue;
        EXPECT_NEAR(six[0]->GetstartDateGMT(), jeudi + Hours(2, 57), kOneSecond);
        EXPECT_EQ(six[0]->Value, "08:00");
    }
}

// A rest taken on a ferry (the card's ferry/train condition at its start), interrupted twice by
// 30 min of work: once the reading's ferry/train check accepted the interruptions, the cutting
// and the module take the rests as one daily rest of 12 h. Without the condition the longest
// part, 5 h 30, is a daily rest too short.
TEST(EndToEndEU, FerryRestWithTwoInterruptionsIsOneDailyRest) {
    const std::string lundi = "C4:30 R0:45 C4:30 T2:15 R3:00 T0:30 R3:30 T0:30 J5:30 ";
    const std::string script = "T1:00 H101:00 " + lundi + Repete(kJour9h, 3) + kVendredi;
    const TDateTime bateau = kLundi + Hours(18);
    for (bool condition : {true, false}) {
        SCOPED_TRACE(condition);
        std::vector<testing::SpecificConditionRecord> conditions;
        if (condition) conditions.push_back({bateau, 3});
        CarteAgent c(script, conditions);
        ASSERT_TRUE(c.ok);
        // The ferry/train check reads the cuts the business model stored.
        c.Decoupe();
        for (int i = 0; i < c.h.manager.GetEventListCount(); ++i)
            c.h.manager.GetEventList(i).CheckReposFerryTrain(true);
        c.Decoupe();
        // Both interruptions accepted; the day ends with the rest on Tuesday at 07:00 either way.
        int acceptees = 0;
        const TEventList& liste = c.h.manager.GetEventList(0);
        for (int i = 0; i < liste.GetCount(); ++i)
            if (const auto* a = dynamic_cast<const TEventActivite*>(liste.GetItem(i)))
                acceptees += a->GetTypeHorsChamps() == kHorsChampsAFT;
        EXPECT_EQ(acceptees, condition ? 2 : 0);
        std::string coupe;
        for (const auto& [activite, code] : c.h.cuts)
            if (Minutes(activite->GetendDateGMT() - kLundi) == Minutes(1 + Hours(7))) coupe = code;
        EXPECT_EQ(coupe, "J1");

        c.h.source.CalculInfraction(0, 0, kLundi, kLundi + 4);
        const std::vector<int> codes = c.Codes();
        EXPECT_EQ(Contient(codes, 6), !condition);
        for (int code : {7, 17}) EXPECT_FALSE(Contient(codes, code)) << code;
    }
}

}  // namespace
}  // namespace karvelon::test_EndToEndEU
