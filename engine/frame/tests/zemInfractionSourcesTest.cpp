/*
 * Exercises TzemInfractionSource, which sits between a driver's activities and the rule modules:
 * it describes each activity to a module, turns each finding into an event and passes on the cuts
 * of the activity sequence. The first tests call the conversions directly. The run tests register
 * a spy module, which asks for a parameter and the activities through its callbacks and then emits
 * the findings the test has prepared. Activities have to be added and prepared in the holder
 * before a calculation, and the Recu and Coupes collectors keep what the handlers receive.
 */
#include "engine/frame/zemInfractionSources.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/frame/uZemModuleFactory.h"
#include "engine/testing/SourceHolder.h"
#include "engine/testing/SyntheticActivities.h"
#include "tacho/download/zemLecture1B.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_zemInfractionSources {
namespace {

using testing::Hours;

// Monday 4 March 2024, 00:00.
TDateTime Jour(int n, int h = 0, int m = 0) { return EncodeDate(2024, 3, 4) + n + Hours(h, m); }

using Titulaire = testing::SourceHolder;

// ---- what the modules are told ----

struct CasActivite {
    const char* Nom;
    TActiviteType Type;
    // A {} in a table row sets the member to zero, not to the default written here; defaults apply
    // only to members left off the end of a row.
    std::uint8_t Marque = kHorsChampsAucun;
    std::uint8_t ReposType = kReposTypeAucun;
    bool ReposEquipage = false;
    std::uint8_t Lieu = 0;
    bool Equipage = false;
    bool ChangeHorsChamps = false;
    const char* Reglementation = "UE";
    // Expected.
    TActivite Activite;
    TActivite Origine;
    // Typed rests give J for daily or H for weekly, followed by 2 when ReposEquipage is set and 1
    // otherwise. X is what the other rows expect.
    const char* Decoupage = "X";
    int LieuRepos = 0;  // 9: left as the caller set it
};

// A scope mark turns an activity into rest only when the option is on, and kHorsChampsTP also
// needs the regulation to be OTR2, not OTR1. The original kind is kept in ActiviteOrigine in each
// case. For weekly rests, place 0 is handed over as 1, place 2 as 2, and place 3 is not written at
// all.
TEST(InfractionSourceTest, ActivityDescriptionTable) {
    const CasActivite cas[] = {
        {"driving", atConduite, {}, {}, {}, {}, {}, {}, "UE", aConduite, aConduite},
        {"unknown", atInconnu, {}, {}, {}, {}, {}, {}, "UE", aInconnue, aInconnue},
        {"several kinds leave the caller's value", atMultiple, {}, {}, {}, {}, {}, {}, "UE", aDispo,
         aDispo},
        {"daily rest", atRepos, {}, kReposTypeJournalier, false, 0, {}, {}, "UE", aRepos, aRepos,
         "J1", 0},
        {"crew daily rest", atRepos, {}, kReposTypeJournalier, true, 0, {}, {}, "UE", aRepos,
         aRepos, "J2", 0},
        {"crew weekly rest", atRepos, {}, kReposTypeHebdomadaire, true, 0, {}, {}, "UE", aRepos,
         aRepos, "H2", 1},
        {"weekly rest place 2", atRepos, {}, kReposTypeHebdomadaire, false, 2, {}, {}, "UE",
         aRepos, aRepos, "H1", 2},
        {"place 3 is not handed", atRepos, {}, kReposTypeHebdomadaire, false, 3, {}, {}, "UE",
         aRepos, aRepos, "H1", 9},
        {"out of scope becomes rest", atTravail, kHorsChampsHC, {}, {}, {}, {}, true, "UE", aRepos,
         aTravail},
        {"not without the option", atTravail, kHorsChampsHC, {}, {}, {}, {}, false, "UE",
         aTravail, aTravail},
        {"ferry/train becomes rest", atDispo, kHorsChampsFT, {}, {}, {}, {}, true, "UE", aRepos,
         aDispo},
        {"mark 3 under OTR2", atConduite, kHorsChampsTP, {}, {}, {}, {}, true, "OTR2", aRepos,
         aConduite},
        {"mark 3 under OTR1", atConduite, kHorsChampsTP, {}, {}, {}, {}, true, "OTR1", aConduite,
         aConduite},
        {"accepted ferry interruption", atConduite, kHorsChampsAFT, {}, {}, {}, {}, true, "UE",
         aConduite, aConduite},
        {"crew driving", atConduite, {}, {}, {}, {}, true, {}, "UE", aConduite, aConduite},
    };
    for (const CasActivite& c : cas) {
        TEventActivite a(c.Type, Jour(0, 8), 1, atInconnu, c.Equipage, Hours(2), -1, "", "");
        a.SetTypeHorsChamps(c.Marque);
        a.SetReposType(c.ReposType);
        a.SetReposEquipage(c.ReposEquipage);
        if (c.Lieu != 0) a.SetReposLieu(c.Lieu);
        TDonneesActivite d;
        // These starting values show which fields the call leaves alone: atMultiple keeps aDispo,
        // place 3 keeps the 9, and Km stays 7 in every row.
        d.Activite = aDispo;
        d.LieuRepos = 9;
        d.Km = 7;
        TzemInfractionSource::DecritActivite(a, d, c.ChangeHorsChamps, c.Reglementation);
        EXPECT_EQ(d.Activite, c.Activite) << c.Nom;
        EXPECT_EQ(d.ActiviteOrigine, c.Origine) << c.Nom;
        EXPECT_EQ(d.Decoupage, c.Decoupage) << c.Nom;
        EXPECT_EQ(d.LieuRepos, c.LieuRepos) << c.Nom;
        EXPECT_EQ(d.Equipier, c.Equipage ? "000000" : "") << c.Nom;
        EXPECT_EQ(d.HorsChamps, c.Marque == kHorsChampsHC) << c.Nom;
        EXPECT_EQ(d.FerryTrain, c.Marque == kHorsChampsFT) << c.Nom;
        EXPECT_EQ(d.ActiviteFerryTrain, c.Marque == kHorsChampsAFT) << c.Nom;
        EXPECT_DOUBLE_EQ(d.DHDebut, Jour(0, 8)) << c.Nom;
        EXPECT_DOUBLE_EQ(d.DHFin, Jour(0, 10)) << c.Nom;
        EXPECT_EQ(d.Km, 7) << c.Nom;
    }
}

TEST(InfractionSourceTest, CodesWhoseDatesAreLocal) {
    // The answer decides how a finding's dates are treated: with a one-hour offset set, code 5
    // keeps its times and code 3 moves back an hour, as a test further down shows.
    for (int code : {3, 4, 21, 22, 23, 24, 25, 33})
        EXPECT_FALSE(TzemInfractionSource::IsInfractionDateLocale(code)) << code;
    for (int code : {1, 2, 5, 6, 20, 26, 28, 39, 41})
        EXPECT_TRUE(TzemInfractionSource::IsInfractionDateLocale(code)) << code;
}

// ---- findings ----

TDonneesInfraction Trouvee(int code) {
    TDonneesInfraction i;
    i.CodeInfraction = code;
    i.DHDebut = Jour(1, 10);
    i.DHFin = Jour(1, 14);
    i.DHDebutRepos = Jour(1, 14);
    i.DHFinRepos = Jour(1, 20);
    i.Duree = "4:00";
    i.Norme = "3:00";
    i.Commentaire = "texte";
    // The segment count table relies on this 2: it is the value that remains when no count is
    // taken from the key=value lines.
    i.NbPoint = 2;
    // A text flag here; the event carries it as a boolean, true for "O".
    i.CinquiemeClasse = "O";
    i.DureeVal = Hours(4);
    i.NormeVal = Hours(3);
    i.TypeData = 1;
    i.CodeInf_EU = "C2";
    i.Grav_EU = "IG";
    return i;
}

struct Recu {
    // These are the addresses of events held in the source's own list, not copies, so read them
    // before that list is emptied by ClearInfractions or by the next run.
    std::vector<TEventInfraction*> Evenements;
    std::vector<TzemInfractionSource*> Emetteurs;
    // The handler captures this, so the Recu must stay in place and alive for as long as the
    // source may call it.
    TInfractionEvent Recepteur() {
        return [this](TzemInfractionSource& s, TEventInfraction& e) {
            Emetteurs.push_back(&s);
            Evenements.push_back(&e);
        };
    }
};

TEST(InfractionSourceTest, AFindingBecomesAnEventWithEveryField) {
    TzemInfractionSource source;
    Recu recu;
    source.OnInfraction = recu.Recepteur();
    source.ModuleInfraction(Trouvee(5));
    // Stops the test here if nothing arrived, since the next lines index the vector and follow the
    // pointer.
    ASSERT_EQ(recu.Evenements.size(), 1u);
    EXPECT_EQ(recu.Emetteurs[0], &source);
    const TEventInfraction& e = *recu.Evenements[0];
    EXPECT_EQ(source.Infractions().GetItem(0), &e);
    EXPECT_EQ(e.InfractionType, CodeToInfractionType(5));
    EXPECT_EQ(e.CodeInfractionInterne, 5);
    EXPECT_DOUBLE_EQ(e.GetstartDateGMT(), Jour(1, 10));
    EXPECT_DOUBLE_EQ(e.GetendDateGMT(), Jour(1, 14));
    EXPECT_DOUBLE_EQ(e.DateDebutRepos, Jour(1, 14));
    EXPECT_DOUBLE_EQ(e.DateFinRepos, Jour(1, 20));
    EXPECT_EQ(e.Value, "4:00");
    EXPECT_EQ(e.Norme, "3:00");
    EXPECT_EQ(e.Commentaire, "texte");
    EXPECT_EQ(e.NbPoint, 2);
    EXPECT_TRUE(e.CinquiemeClasse);
    EXPECT_DOUBLE_EQ(e.DureeVal, Hours(4));
    EXPECT_DOUBLE_EQ(e.NormeVal, Hours(3));
    EXPECT_EQ(e.TypeData, 1);
    EXPECT_EQ(e.CodeInf_EU, "C2");
    EXPECT_EQ(e.Gravite, "IG");
    // A finding carries nothing for Point and Objet, so they stay at 0 and empty; its points go to
    // NbPoint.
    EXPECT_EQ(e.Point, 0);
    EXPECT_EQ(e.Objet, "");
}

// The segment count replaces the finding's points for codes 1, 33 and 39 when it is the only line.
// Code 5, a second line in the list, or a value that is not a number leaves the 2 set by Trouvee.
TEST(InfractionSourceTest, DrivingSegmentsGiveThePointCount) {
    struct Cas {
        int Code;
        std::vector<std::string> Lignes;
        int Points;
    } cas[] = {
        {1, {"NbSegmentConduite=4"}, 4},
        {33, {"NbSegmentConduite=7"}, 7},
        {39, {"NbSegmentConduite=3"}, 3},
        {5, {"NbSegmentConduite=4"}, 2},
        {1, {"NbSegmentConduite=4", "Autre=1"}, 2},
        {2, {"NbSegmentConduite=abc"}, 2},
    };
    for (const Cas& c : cas) {
        // A new source for each row, so that item 0 is the event of that row.
        TzemInfractionSource source;
        TDonneesInfraction i = Trouvee(c.Code);
        i.ListeCleValeur = c.Lignes;
        source.ModuleInfraction(i);
        ASSERT_EQ(source.Infractions().GetCount(), 1);
        const auto* e = static_cast<TEventInfraction*>(source.Infractions().GetItem(0));
        EXPECT_EQ(e->NbPoint, c.Points) << c.Code << " " << c.Lignes.size();
    }
}

TEST(InfractionSourceTest, DatesOfLocalCodesComeBackUnchangedOthersAreTakenAsLocal) {
    // GetDateSettings gives access to settings shared by the whole process, so the guard has to
    // exist before they are changed.
    DateSettingsGuard guard;
    GetDateSettings() = DateSettings{true, false, 1};
    TzemInfractionSource source;
    source.ModuleInfraction(Trouvee(5));
    source.ModuleInfraction(Trouvee(3));
    const auto& local = static_cast<TEventInfraction&>(*source.Infractions().GetItem(0));
    EXPECT_NEAR(local.GetstartDateGMT(), Jour(1, 10), kOneMilliSecond);
    EXPECT_NEAR(local.GetendDateGMT(), Jour(1, 14), kOneMilliSecond);
    EXPECT_NEAR(local.DateFinRepos, Jour(1, 20), kOneMilliSecond);
    const auto& utc = static_cast<TEventInfraction&>(*source.Infractions().GetItem(1));
    // Code 3 is shifted by the one-hour offset: 10:00 goes in and 09:00 comes out. The rest dates
    // move in the same way, 14:00 to 13:00 and 20:00 to 19:00.
    EXPECT_NEAR(utc.GetstartDateGMT(), Jour(1, 9), kOneMilliSecond);
    EXPECT_NEAR(utc.GetendDateGMT(), Jour(1, 13), kOneMilliSecond);
    EXPECT_NEAR(utc.DateDebutRepos, Jour(1, 13), kOneMilliSecond);
    EXPECT_NEAR(utc.DateFinRepos, Jour(1, 19), kOneMilliSecond);
}

TEST(InfractionSourceTest, RefusedTypesGiveNoEvent) {
    TzemInfractionSource source;
    Recu recu;
    source.OnInfraction = recu.Recepteur();
    // A refused type neither reaches the handler nor enters the list. AddInfraction shows the
    // refusal by returning null, so a caller has to check the result before using it.
    source.ModuleInfraction(Trouvee(InfractionTypeToCode(itRecuperationPrisEtAPrendre)));
    source.ModuleInfraction(Trouvee(0));
    EXPECT_TRUE(recu.Evenements.empty());
    EXPECT_EQ(source.Infractions().GetCount(), 0);
    EXPECT_EQ(source.AddInfraction(0, itInconnu, 1, 2, "", "", "", 0, false, 0, 0, 0, 0, 0, "", "",
                                   0),
              nullptr);
}

TEST(InfractionSourceTest, SelectInfractionsCopiesThoseOverlappingThePeriod) {
    TzemInfractionSource source;
    source.AddInfraction(0, itReposReduit, Jour(1, 8), Jour(1, 9), "", "", "", 0, false, 0, 0, 0,
                         0, 0, "", "", 7);
    source.AddInfraction(0, itReposReduit, Jour(3, 8), Jour(3, 9), "", "", "", 0, false, 0, 0, 0,
                         0, 0, "", "", 7);
    // The selection receives the source's own event objects, as the address comparison below
    // shows, so it must not be used once the source has cleared them.
    TEventList choisies(false);
    // The period covers day 1 only; the event of day 3 lies wholly after it.
    source.SelectInfractions(choisies, Jour(1), Jour(2));
    ASSERT_EQ(choisies.GetCount(), 1);
    EXPECT_EQ(choisies.GetItem(0), source.Infractions().GetItem(0));
    source.ClearInfractions();
    EXPECT_EQ(source.Infractions().GetCount(), 0);
}

// ---- runs through the module registry ----

// A rule module that records what it is told and reports what the test asks.
struct Espion {
    // They start at -1 because a run is expected to pass 0 for Identifiant and Mode, which could
    // not be told from fields that were never set.
    int Identifiant = -1, Mode = -1, Option = -1;
    TDateTime Debut = 0, Fin = 0;
    std::vector<TDonneesActivite> Activites;
    std::string Parametre;
    bool Demarre = false;
    std::vector<TDonneesInfraction> AEmettre;
    bool Lance = false;
};
// The registered factory takes no argument, so the module reaches the test's record through this
// pointer. It is null outside a test, and the module uses it without checking.
Espion* espion = nullptr;

// Plays the part of a rule module in a fixed order: parameter, activity count, each activity by
// index, then the prepared findings. Its inputs are copied into the Espion so that the test can
// examine them after the run.
class ModuleEspion : public TZemModuleInfractionBase {
protected:
    int CalculInfractionModule(int Identifiant, int Mode, TDateTime DHDebut, TDateTime DHFin,
                               int Option) override {
        Espion& e = *espion;
        e.Identifiant = Identifiant;
        e.Mode = Mode;
        e.Option = Option;
        e.Debut = DHDebut;
        e.Fin = DHFin;
        e.Demarre = Demarre();
        // The starting value tells an answered question from an unanswered one: it stays "defaut"
        // unless the handler writes to it.
        TVariant v("defaut");
        OnNeedParametrage("CLE_ESPION", v);
        e.Parametre = v.AsString();
        int count = 0;
        OnNeedInfoActivite(Identifiant, DHDebut, DHFin, count, nullptr);
        for (int i = 0; i < count; ++i) {
            // A new structure for each activity, because the source leaves some fields untouched
            // and values of the previous activity would otherwise carry over.
            TDonneesActivite a;
            OnNeedActivite(Identifiant, i, a);
            e.Activites.push_back(a);
        }
        for (const auto& i : e.AEmettre) OnInfraction(i);
        // Set last, so it stays false when a handler called above throws.
        e.Lance = true;
        return 1;
    }
};

// Registers the spy as the module of mode 2 for one test.
class InfractionSourceRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        espion = &spy;
        // The factory is registered under kMode, so CalculInfraction(kMode, ...) creates a spy.
        RegisterModuleInfraction(kMode, [] { return std::make_unique<ModuleEspion>(); });
        h.source.OnInfractionParametrage = [this](const std::string& key, TVariant& norme) {
            questions.push_back(key);
            if (key == "REGLEMENTATION") {
                // The regulation is asked for before the earlier activities are added, so this
                // records how many lie in the requested period itself.
                selectionAuDebut = h.source.ListeTravail().GetCount();
                norme = reglementation;
            }
            if (key == "CLE_ESPION") norme = "repondu";
        };
        h.source.OnInfractionStart = [this](TzemInfractionSource&) { ++debuts; };
        h.source.OnInfractionEnd = [this](TzemInfractionSource&) { ++fins; };
        h.source.OnInfraction = recu.Recepteur();
    }
    // The spy is a member of the fixture and is about to be destroyed, so the global pointer must
    // not outlive it.
    void TearDown() override { espion = nullptr; }

    static constexpr int kMode = 2;
    // As a member it is built before SetUp registers the spy and is destroyed after TearDown.
    ModuleInfractionRegistrationGuard registration{kMode};
    Espion spy;
    Titulaire h;
    Recu recu;
    std::vector<std::string> questions;
    std::string reglementation = "OTR1";
    // Stays at -1 if the regulation is never asked for.
    int selectionAuDebut = -1;
    int debuts = 0, fins = 0;
};

TEST_F(InfractionSourceRunTest, TheModuleSeesTheSixtyDaysBeforeThePeriod) {
    // Ninety days back lies outside the sixty-day reach, so the module sees only the activities of
    // day -30 and day 1.
    h.Add(atConduite, Jour(-90, 8), Hours(2));
    h.Add(atTravail, Jour(-30, 8), Hours(2));
    h.Add(atConduite, Jour(1, 8), Hours(2));
    h.Ready();
    spy.AEmettre = {Trouvee(5)};
    h.source.CalculInfraction(kMode, 5, Jour(0), Jour(7));
    ASSERT_TRUE(spy.Lance);
    EXPECT_EQ(spy.Identifiant, 0);
    // kMode only picks the module in the registry; the module itself receives 0 as its mode, while
    // the option is passed through.
    EXPECT_EQ(spy.Mode, 0);
    EXPECT_EQ(spy.Option, 5);
    EXPECT_TRUE(spy.Demarre);
    // The dates handed over remain those of the requested period, although the activities reach
    // sixty days further back.
    EXPECT_DOUBLE_EQ(spy.Debut, Jour(0));
    EXPECT_DOUBLE_EQ(spy.Fin, Jour(7));
    EXPECT_EQ(spy.Parametre, "repondu");
    EXPECT_EQ(selectionAuDebut, 1);
    ASSERT_EQ(spy.Activites.size(), 2u);
    EXPECT_DOUBLE_EQ(spy.Activites[0].DHDebut, Jour(-30, 8));
    EXPECT_EQ(spy.Activites[1].Activite, aConduite);
    EXPECT_EQ(h.source.Reglementation(), "OTR1");
    EXPECT_FALSE(h.source.EnDecoupage());
    EXPECT_EQ(debuts, 1);
    // A run calls the start handler once and does not call OnInfractionEnd.
    EXPECT_EQ(fins, 0);
    ASSERT_EQ(recu.Evenements.size(), 1u);
    TEventList choisies(false);
    h.source.SelectInfractions(choisies, Jour(0), Jour(7));
    EXPECT_EQ(choisies.GetCount(), 1);
}

TEST_F(InfractionSourceRunTest, APeriodWithActivitiesOnlyBeforeItStillFeedsTheModule) {
    h.Add(atConduite, Jour(-20, 8), Hours(2));
    h.Add(atRepos, Jour(-20, 10), Hours(12));
    h.Ready();
    h.source.CalculInfraction(kMode, 0, Jour(0), Jour(7));
    // Nothing lies in the period itself, yet the run goes on and the module receives both earlier
    // activities.
    EXPECT_EQ(selectionAuDebut, 0);
    EXPECT_EQ(spy.Activites.size(), 2u);
}

TEST_F(InfractionSourceRunTest, OutOfScopeIsRestOnlyWithTheOptionAndOnlyForRuleModules) {
    h.Add(atTravail, Jour(1, 8), Hours(2))->SetTypeHorsChamps(kHorsChampsHC);
    h.Add(atConduite, Jour(1, 10), Hours(2))->SetTypeHorsChamps(kHorsChampsTP);
    h.Ready();
    // The second activity carries kHorsChampsTP, which becomes rest only under OTR2, so the
    // default OTR1 of the fixture would not do here.
    reglementation = "OTR2";
    h.source.CalculInfraction(kMode, 0, Jour(0), Jour(7));
    ASSERT_EQ(spy.Activites.size(), 2u);
    EXPECT_EQ(spy.Activites[0].Activite, aTravail);
    EXPECT_EQ(spy.Activites[1].Activite, aConduite);

    h.query.SetOptions(TzemEventQueryOptions{eqoAvecHorsChamps});
    // The spy appends to this vector, so without the clearing the second run would add to the two
    // activities of the first.
    spy.Activites.clear();
    h.source.CalculInfraction(kMode, 0, Jour(0), Jour(7));
    ASSERT_EQ(spy.Activites.size(), 2u);
    EXPECT_EQ(spy.Activites[0].Activite, aRepos);
    EXPECT_EQ(spy.Activites[0].ActiviteOrigine, aTravail);
    EXPECT_EQ(spy.Activites[1].Activite, aRepos);

    // After a cutting run the activities are handed unchanged.
    h.source.CalculDecoupage(Jour(0), Jour(7));
    // The flag stays on after the cutting run has returned, and NeedActivite then hands over the
    // work as work although the option is still set.
    EXPECT_TRUE(h.source.EnDecoupage());
    TDonneesActivite d;
    h.source.NeedActivite(0, d);
    EXPECT_EQ(d.Activite, aTravail);
}

TEST_F(InfractionSourceRunTest, EachRunStartsWithAnEmptyFoundList) {
    h.Add(atConduite, Jour(1, 8), Hours(2));
    h.Ready();
    spy.AEmettre = {Trouvee(5), Trouvee(7)};
    h.source.CalculInfraction(kMode, 0, Jour(0), Jour(7));
    EXPECT_EQ(h.source.Infractions().GetCount(), 2);
    spy.AEmettre = {Trouvee(6)};
    h.source.CalculInfraction(kMode, 0, Jour(0), Jour(7));
    // One finding, not three: the two of the first run were dropped when the second began.
    EXPECT_EQ(h.source.Infractions().GetCount(), 1);
    // A cutting run leaves the findings alone.
    h.source.CalculDecoupage(Jour(0), Jour(7));
    TEventList choisies(false);
    h.source.SelectInfractions(choisies, Jour(0), Jour(7));
    EXPECT_EQ(choisies.GetCount(), 1);
    // Only the two module runs called the start handler; the cutting run did not.
    EXPECT_EQ(debuts, 2);
}

TEST_F(InfractionSourceRunTest, OtherModesRunNoModuleAndModeZeroRunsAtLeastAnEmptyOne) {
    h.Add(atConduite, Jour(1, 8), Hours(2));
    h.Ready();
    spy.AEmettre = {Trouvee(5)};
    h.source.CalculInfraction(kMode, 0, Jour(0), Jour(7));
    ASSERT_EQ(h.source.Infractions().GetCount(), 1);
    spy.Lance = false;
    // No spy runs for mode 9, but the run still empties the list of findings and asks for the
    // regulation.
    h.source.CalculInfraction(9, 0, Jour(0), Jour(7));
    EXPECT_FALSE(spy.Lance);
    EXPECT_EQ(h.source.Infractions().GetCount(), 0);
    EXPECT_EQ(questions.back(), "REGLEMENTATION");
    // Another part of the same test program may have registered a module for mode 0, in which case
    // the empty one would not be used.
    if (!IsModuleInfractionRegistered(0)) {
        h.source.CalculInfraction(0, 0, Jour(0), Jour(7));
        EXPECT_FALSE(spy.Lance);
        EXPECT_TRUE(recu.Evenements.size() == 1u);
        // The empty module read the activities of the period and its 60 days.
        EXPECT_EQ(h.source.ListeTravail().GetCount(), 1);
    }
    EXPECT_EQ(debuts, 3);
}

TEST_F(InfractionSourceRunTest, WithoutAQueryNothingHappens) {
    // Without a query both calculations return before the start handler is called and before any
    // parameter is asked for.
    h.source.SetzemEventQuery(nullptr);
    h.source.CalculInfraction(kMode, 0, Jour(0), Jour(7));
    h.source.CalculDecoupage(Jour(0), Jour(7));
    EXPECT_FALSE(spy.Lance);
    EXPECT_EQ(debuts, 0);
    EXPECT_TRUE(questions.empty());
}

TEST_F(InfractionSourceRunTest, AnExceptionOfAHandlerPassesOutAndTheNextRunWorks) {
    h.Add(atConduite, Jour(1, 8), Hours(2));
    h.Ready();
    spy.AEmettre = {Trouvee(5)};
    // Replaces the collecting handler, so the first run adds nothing to recu and the single event
    // counted at the end comes from the second run.
    h.source.OnInfraction = [](TzemInfractionSource&, TEventInfraction&) {
        throw std::runtime_error("refus");
    };
    EXPECT_THROW(h.source.CalculInfraction(kMode, 0, Jour(0), Jour(7)), std::runtime_error);
    h.source.OnInfraction = recu.Recepteur();
    h.source.CalculInfraction(kMode, 0, Jour(0), Jour(7));
    EXPECT_EQ(recu.Evenements.size(), 1u);
}

// ---- cutting ----

struct Coupes {
    // Each entry pairs the address of the activity with its cut code, so a test can check which
    // activity was cut and not only how many were.
    std::vector<std::pair<TEventActivite*, std::string>> Recues;
    TInfractionDecoupage Recepteur() {
        return [this](TzemInfractionSource&, TEventActivite& a, const std::string& code) {
            Recues.emplace_back(&a, code);
        };
    }
};

TEST(InfractionSourceCutTest, CutsOfTheQueryActivitiesAreHandedOn) {
    Titulaire h;
    // 50 h rest, 4 h driving, 2 h rest marked daily by hand, 5 h driving, 11 h rest.
    h.Sequence(Jour(0), {{atRepos, Hours(50)}, {atConduite, Hours(4)}, {atRepos, Hours(2)},
                      {atConduite, Hours(5)}, {atRepos, Hours(11)}});
    h.Ready();
    // The mark is put on the merged activity, so it has to come after Ready.
    h.Merged(2).SetReposType(kReposTypeJournalier);
    Coupes coupes;
    std::vector<std::string> cles;
    h.source.OnInfractionDecoupage = coupes.Recepteur();
    h.source.OnInfractionParametrage = [&](const std::string& key, TVariant&) {
        cles.push_back(key);
    };
    h.source.CalculDecoupage(Jour(0), Jour(7));
    // Only the three rests are reported; the two driving periods give no cut.
    ASSERT_EQ(coupes.Recues.size(), 3u);
    EXPECT_EQ(coupes.Recues[0].first, &h.Merged(0));
    EXPECT_EQ(coupes.Recues[0].second, "H1");
    EXPECT_EQ(coupes.Recues[1].first, &h.Merged(2));
    // At 2 h the rest does not keep the daily mark set by hand: it comes back as X. The 50 h and
    // 11 h rests get H1 and J1.
    EXPECT_EQ(coupes.Recues[1].second, "X");
    EXPECT_EQ(coupes.Recues[2].first, &h.Merged(4));
    EXPECT_EQ(coupes.Recues[2].second, "J1");
    ASSERT_FALSE(cles.empty());
    EXPECT_EQ(cles.front(), "RMINI");
}

// A generated driver card decoded into a reading: 2 h of driving on Monday, rest to Wednesday
// 06:00, 9 h of driving, rest to Thursday 08:00, 2 h of work, then rest. The cutting runs from
// Tuesday, inside the weekly rest.
TEST(InfractionSourceCutTest, CutsOfADecodedDriverCard) {
    using namespace karvelon::testing;
    CardFileContent carte = TypicalCardContent(CardKind::Driver);
    const auto jour = [](TDateTime date, std::vector<std::uint16_t> changes) {
        CardDailyRecord d;
        d.date = date;
        d.changes = std::move(changes);
        return d;
    };
    // The minute counts from midnight: 360 is 06:00, 480 is 08:00, 600 is 10:00 and 900 is 15:00.
    // Activity 0 is rest, 2 is work and 3 is driving.
    const auto c = [](int activite, int minute) {
        return ActivityChange(0, false, false, activite, minute);
    };
    // Each day after the Monday opens with a change to rest at minute 0, so a rest running over
    // midnight continues in the next day's record.
    carte.activity.days = {jour(Jour(0), {c(3, 360), c(0, 480)}), jour(Jour(1), {c(0, 0)}),
                          jour(Jour(2), {c(0, 0), c(3, 360), c(0, 900)}),
                          jour(Jour(3), {c(0, 0), c(2, 480), c(0, 600)})};
    Titulaire h;
    TZEMLecture1B decodeur;
    decodeur.Lecture = &h.lecture;
    decodeur.Decode(MakeCardFile(carte).Build(), false);
    h.lecture.SetsourceSpecificInfos(decodeur.ExtractSourceSpecificInfo());
    h.lecture.Getevents().AddEventsFrom(decodeur.GetEvents(), false, false);
    // The events are sorted before activities are prepared and linked, and the source is attached
    // only once the reading is complete. Jour(4) closes the last rest, which has no later change
    // on the card to end it.
    h.lecture.Getevents().Sort();
    h.lecture.Getevents().PrepareActivites(-1, h.lecture, Jour(4));
    h.lecture.Getevents().LinkActivites(-1);
    h.Attach();

    Coupes coupes;
    h.source.OnInfractionDecoupage = coupes.Recepteur();
    h.source.CalculDecoupage(Jour(1), Jour(4));
    // Grouped by code and identified by end time, because the activities come from the decoder and
    // the test holds no pointers to compare with.
    std::map<std::string, std::vector<TDateTime>> finsParCode;
    for (const auto& [a, code] : coupes.Recues) finsParCode[code].push_back(a->GetendDateGMT());
    // Monday 08:00 to Wednesday 06:00 is a 46 h rest. It begins before the cutting period, which
    // starts on Tuesday, and is still reported.
    ASSERT_EQ(finsParCode["H1"].size(), 1u);
    EXPECT_NEAR(finsParCode["H1"][0], Jour(2, 6), kOneSecond);
    // Wednesday 15:00 to Thursday 08:00 is 17 h, and Thursday 10:00 to the closing midnight is 14
    // h.
    ASSERT_EQ(finsParCode["J1"].size(), 2u);
    EXPECT_NEAR(finsParCode["J1"][0], Jour(3, 8), kOneSecond);
    EXPECT_NEAR(finsParCode["J1"][1], Jour(4), kOneSecond);
    // The total shows that no other code was handed out, which looking up H1 and J1 alone would
    // not reveal.
    EXPECT_EQ(coupes.Recues.size(), 3u);
}

}  // namespace
}  // namespace karvelon::test_zemInfractionSources
