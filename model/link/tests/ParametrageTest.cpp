// The engine's parameters answered by the link, by regulation, workstation, settings and holder.
#include <gtest/gtest.h>

#include <functional>

#include "model/link/tests/LinkFixture.h"
#include "model/reference/uPosteSession.h"

namespace karvelon::controltest {
namespace {

// One question to the link: Key is asked for a driver under Reglementation, or for a vehicle,
// after Setup has changed the settings. The defaults let a row name only what it changes.
struct Param {
    const char* Key;
    TVariant Expected;                  // the default below when the key is left alone
    const char* Reglementation = "UE";  // the driver's
    bool Vehicule = false;
    // Runs once the row's own objects exist and before the question; it gets the workstation, the
    // shell, the driver and the control.
    std::function<void(TPoste&, TFakeLienShell&, TConducteur&, TControle&)> Setup = {};
};

// Handed in as the value before each question. A row that expects it back states that the link
// leaves the key unanswered, so that the caller's own value stands.
const TVariant kDefaut("defaut");

// A time as a fraction of a day: 11:24 gives 11.4 / 24 = 0.475.
TVariant Temps(int h, int m) { return TVariant::FromDate(EncodeTime(h, m, 0)); }

class ParametrageTest : public LinkTest {};

TEST_F(ParametrageTest, AnswersByKey) {
    // Returns the Setup of a row. The number is captured by value, as the closure runs after this
    // helper has returned.
    const auto edition = [](int e) { return [e](TPoste&, TFakeLienShell& s, TConducteur&, TControle&) { s.Edition = e; }; };
    // Option 2 counts only with an edition of 1 or 2, so both are set. The UE daily rest is then 9
    // h, against 11 h with option 0.
    const auto repos8h = [](TPoste& p, TFakeLienShell& s, TConducteur&, TControle&) {
        p.SetOPTIONSREPOS8H(2);
        s.Edition = 1;
    };
    // With the 8 h option at 0, the normal daily rest follows the second option: under UE, 2 gives
    // 9 h, and 3 gives 7 h with the regulation in force but 8 h without. AETR answers 8 h with
    // option 2.
    const auto journalier = [](int option, bool enVigueur) {
        return [=](TPoste& p, TFakeLienShell& s, TConducteur&, TControle&) {
            p.SetOPTIONSREPOS8H(0);
            p.SetOPTIONREPOSJOURNALIERNORMAL(option);
            s.Edition = 2;
            // A global flag and not a field of the shell, which is why the loop clears it before
            // each row.
            SetReglementationEnVigueur(enVigueur);
        };
    };
    const auto enVigueur = [](TPoste&, TFakeLienShell&, TConducteur&, TControle&) { SetReglementationEnVigueur(true); };
    const auto pays = [](std::function<void(TParametresPaysLien&)> f) {
        return [f](TPoste&, TFakeLienShell& s, TConducteur&, TControle&) { f(s.Pays); };
    };
    // Rests are in days, so 33.0 / 24 is 33 h. An empty regulation comes back empty for
    // REGLEMENTATION, while ReplaceCodInf6_17 is answered from the effective one.
    const Param params[] = {
        {"COMPTE_REPOS_MINI_COMME_REPOS_REDUIT", 1},
        {"COMPTE_REPOS_MINI_COMME_REPOS_REDUIT", true, "UE", true},
        {"DD_DANS_SERVICE", true, "UE", true},
        {"TRANSFORMATIONREPOSTRAVAIL", true},
        // The workstation's rest options count in editions 1 and 2 only (OPTIONSREPOS8H starts at 2).
        {"OPTIONREPOS8H", false},
        {"OPTIONREPOS8H", true, "UE", false, edition(1)},
        {"OPTIONREPOS8H", true, "UE", false, edition(2)},
        {"OPTIONREPOS8H", false, "UE", false, edition(3)},
        {"OPTIONREPOS45H", false, "UE", false, [](TPoste& p, TFakeLienShell&, TConducteur&, TControle&) {
             // The edition is still 0, so option 2 has no effect.
             p.SetOPTIONSREPOS45H(2);
         }},
        {"INF_ReposHebdoPresence45Dans14j", false},
        {"INF_ReposHebdoPresence45Dans14j", true, "AETR", false,
         [](TPoste& p, TFakeLienShell&, TConducteur&, TControle&) { p.SetActiverReposHebdoPresence45Dans14j(true); }},
        {"INF_ReposHebdoPresence45Dans14j", false, "UE", false,
         [](TPoste& p, TFakeLienShell&, TConducteur&, TControle&) { p.SetActiverReposHebdoPresence45Dans14j(true); }},
        {"INF_ReposHebdoPresence45Dans14j", false, "AETR", true,
         [](TPoste& p, TFakeLienShell&, TConducteur&, TControle&) { p.SetActiverReposHebdoPresence45Dans14j(true); }},
        // Daily rest: OTR2 is 8 h whatever the options.
        {"RJOUR", 8.0 / 24, "OTR2", false, repos8h},
        {"RJOUR", 9.0 / 24, "UE", false, repos8h},
        {"RJOUR", 11.0 / 24, "UE", false, [](TPoste& p, TFakeLienShell&, TConducteur&, TControle&) { p.SetOPTIONSREPOS8H(0); }},
        {"RJOUR", 9.0 / 24, "UE", false, journalier(2, true)},
        {"RJOUR", 7.0 / 24, "UE", false, journalier(3, true)},
        {"RJOUR", 8.0 / 24, "UE", false, journalier(3, false)},
        {"RJOUR", 8.0 / 24, "AETR", false, journalier(2, true)},
        {"RJOUR", kDefaut, "UE", true},
        {"RHEBDO", 45.0 / 24},
        {"RHEBDO", 33.0 / 24, "OTR2"},
        {"RHEBDO", 45.0 / 24, "OTR2", false,
         [](TPoste&, TFakeLienShell&, TConducteur& c, TControle&) { c.SetIndependant(true); }},
        {"RHEBDO", 40.0 / 24, "OTR2", false, [](TPoste& p, TFakeLienShell& s, TConducteur&, TControle&) {
             // Option 2 takes the hours from the value set beside it: 40 gives 40 / 24 in place of
             // the 33 / 24 that OTR2 has otherwise.
             p.SetOPTIONSREPOS45H(2);
             p.SetOPTIONSREPOS45HVALUE(40);
             s.Edition = 2;
         }},
        {"VerifyPreviousRH", false, "UE", true, pays([](TParametresPaysLien& p) { p.CP_InfractionVerifyPreviousWR = false; })},
        {"ReplaceCodInf6_17", true, "UE", false, pays([](TParametresPaysLien& p) { p.CP_ReplaceCodInf6_17_Double = true; })},
        {"ReplaceCodInf6_17", false, ""},  // effective regulation: the workstation's, else "UE"
        {"ReplaceCodInf6_17", kDefaut, "AETR"},
        {"ReplaceCodInf6_17", kDefaut, "UE", true},
        {"Gestion_RJ_OrdreCroissant", false},
        {"Gestion_Tolgrav", false},
        {"TolGrav2", 7, "UE", true, pays([](TParametresPaysLien& p) { p.CP_GravityThreshold2 = 7; })},
        {"ReposFractionneMeth", 0},
        {"PremierRepos2h24", kDefaut},
        {"SommeRepos11h24", Temps(11, 24), "UE", false, pays([](TParametresPaysLien& p) { p.CP_NormalDailyRestMethod = 1; })},
        {"CContinueMethodID", 0},
        {"INTER_15", 15.0 / 1440},
        {"INTER_45", Temps(0, 30), "UE", true, pays([](TParametresPaysLien& p) { p.CP_ContinuousDrivingMethod = 1; })},
        {"SERVICE_52h", 2.5},
        {"SERVICE_48h", 2.0},
        {"DOUZE_SEMAINES", 16, "UE", true},
        {"DispoDansS", true},
        {"INF_SS69_JOUR", true},
        // Drivers only: a vehicle keeps the engine's defaults.
        {"MODE_SUISSE", true},
        {"MODE_SUISSE", kDefaut, "UE", true},
        {"REGLEMENTATION", "OTR1", "OTR1"},
        {"REGLEMENTATION", "", ""},
        {"REGLEMENTATION", kDefaut, "UE", true},
        {"MODE_REPOS_JOURNALIER_PLUS_DE_4_FOIS_PAR_SEMAINE", false},
        {"DISPO_NON_COUPURE", true, "UE", false,
         [](TPoste& p, TFakeLienShell&, TConducteur&, TControle&) { p.SetNotConduiteContinueDispoEgaleRepos(true); }},
        {"DISPO_NON_COUPURE", false, "OTR1", false,
         [](TPoste& p, TFakeLienShell&, TConducteur&, TControle&) { p.SetNotConduiteContinueDispoEgaleRepos(true); }},
        {"TYPECONDUCTEURINDEP", 0},
        {"TYPEACTIVITE", "00"},
        {"TYPEACTIVITE", "02", "UE", false,
         [](TPoste&, TFakeLienShell&, TConducteur&, TControle& c) { c.GetrEntreprise()->SetTypeActivite(1); }},
        {"TYPECONDUCTEURINTER", 0, "UE", false,
         [](TPoste&, TFakeLienShell&, TConducteur&, TControle& c) { c.SetTransportType(-1); }},
        {"TYPECONDUCTEURINTER", 2, "UE", false,
         [](TPoste&, TFakeLienShell&, TConducteur&, TControle& c) { c.SetTransportType(2); }},
        {"TYPECONDUCTEUROCCAS", 1},
        {"USE_DECOUP_ENREG", 1},
        {"USE_LIEU_REPOS_H", 1},
        {"USE_LIEU_REPOS_H", 0, "UE", false, enVigueur},
        {"TYPECONTROLE", 1},
        {"TYPECONDUCTEUROTR2", 0},
        {"TYPEREGLEMENTATION", 1, "OTR2"},
        {"TYPEREGLEMENTATION", 2, "AETR", false, enVigueur},
        {"TYPEREGLEMENTATION", kDefaut, "CH"},
        {"CC5CLPOURCENTAGE", 0.2},
        {"CC5CLPOURCENTAGE", kDefaut, "AETR"},
        {"REP_JOUR_MINI_SIMPLE", 9.0 / 24, "AETR", false, enVigueur},
        {"REP_JOUR_MINI_DOUBLE", 8.0 / 24},
        {"CC_VOYAGEUR", 4.5 / 24},
        {"COND_J_ININT_ACTIF", false},
        {"SERVICE26SEM_ACTIF", false, "UE", false,
         [](TPoste&, TFakeLienShell& s, TConducteur& c, TControle&) {
             // The country turns the check on, yet for this independent driver the answer is
             // false.
             s.Pays.CP_ActiveInfractionService26Semaines = true;
             c.SetIndependant(true);
         }},
        // The engine's own folder of its rule text file is kept.
        {"REPFICHIERTEXTE", kDefaut},
        {"UNE_CLE_INCONNUE", kDefaut},
    };
    // Each row has its own reference space, shell, control and driver, so that what one Setup
    // changes in them does not reach the next row.
    for (const Param& p : params) {
        SCOPED_TRACE(std::string(p.Key) + " " + p.Reglementation + (p.Vehicule ? " vehicle" : ""));
        TModelSpace ref(ModelPyx());
        ref.Activate();
        TFakeLienShell s;
        s.ReferenceSpace = &ref;
        SetLienZemBoldShell(&s);
        SetReglementationEnVigueur(false);
        TControle& c = NouveauControle();
        TConducteur& driver = space.Create<TConducteur>();
        driver.SetrControle(&c);
        driver.SetReglementation(p.Reglementation);
        if (p.Setup) p.Setup(GetPoste(ref), s, driver, c);
        TVehicule& vehicule = space.Create<TVehicule>();
        TLinkZemBold& link = p.Vehicule ? vehicule.GetrLinkZemBold() : driver.GetrLinkZemBold();
        TVariant value = kDefaut;
        link.HandleInfractionParametrage(p.Key, value);
        // Fractions such as 11.0 / 24 are not exact in binary, so floats are compared within 1e-12
        // of a day. When either side is of another kind the values must be equal, so an unanswered
        // key fails there with its text printed.
        if (p.Expected.Kind() == TVariantKind::Float && value.Kind() == TVariantKind::Float)
            EXPECT_NEAR(value.AsFloat(), p.Expected.AsFloat(), 1e-12);
        else
            EXPECT_EQ(value, p.Expected) << value.AsString();
        // The row's shell is destroyed at the end of this pass, so the global pointer goes back to
        // the fixture's shell, which outlives the loop.
        SetLienZemBoldShell(&lienShell);
    }
}

// The driver's regulation is copied at each question, except on OTR2's early daily-rest answer.
TEST_F(ParametrageTest, RegulationCopiedForDrivers) {
    TVariant value;
    conducteur.SetReglementation("AETR");
    // Asked first so that the link holds AETR, an old value by which a missing copy can be seen.
    Link().HandleInfractionParametrage("DD_DANS_SERVICE", value);
    EXPECT_EQ(Link().Reglementation, "AETR");
    conducteur.SetReglementation("OTR2");
    // Answered before the copy is made, so the link still holds AETR: Reglementation read after
    // this question is that of the question before.
    Link().HandleInfractionParametrage("RJOUR", value);
    EXPECT_EQ(Link().Reglementation, "AETR");
    // The weekly rest has no such early answer under OTR2, so here the copy takes place.
    Link().HandleInfractionParametrage("RHEBDO", value);
    EXPECT_EQ(Link().Reglementation, "OTR2");
}

}  // namespace
}  // namespace karvelon::controltest
