/*
 * Checks what the Swiss 2011 module asks of its caller, what it returns and what it delivers, with
 * made-up activities fed through its callbacks. Several tests fill a Scenario, start it with Lance
 * and read the findings back from Trouvees; those that need special handlers or look at the
 * request itself wire the module by hand. The result tells the runs apart: 1 for a computed
 * period, -1 for one with no activity but rest, 0 when an activity callback is absent. Other tests
 * compare a module used twice with fresh ones, or feed it disorder.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/frame/uZemModuleFactory.h"
#include "engine/swiss2011/tests/Suisse2011Generateur.h"
#include "engine/swiss2011/tests/Suisse2011Scenario.h"
#include "engine/swiss2011/uZemModuleInfractionSuisse2011.h"

namespace karvelon::suisse2011::essai::test_uZemModuleInfractionSuisse2011 {
namespace {

// Five hours of driving then a daily rest: one code 1 row.
void JourneeAvecConduiteContinue(karvelon::testing::SyntheticActivities& a) {
    // One unbroken stretch above the 4 h 30 limit, so there is one finding and not one per part.
    a.Conduite(Hours(5));
    a.Repos(Hours(11), "J1");
}

// Wired by hand and without a parameter handler, so the request is seen as it is when no parameter
// is answered.
TEST(Suisse2011Module, AsksTheActivitiesUpToEightDaysAfterThePeriodWithTheLongRestFilter) {
    Scenario s;
    JourneeAvecConduiteContinue(s.Activites);
    s.Activites.Wire(s.Module);
    s.Module.OnInfraction = s.Trouvees.Receiver();
    EXPECT_EQ(s.Module.CalculInfraction(1, 0, Jour(0, 10), Jour(6, 10), 0), 1);
    const TDateTime debutDemande = s.Activites.DemandeDebut;
    const TDateTime finDemande = s.Activites.DemandeFin;
    const TFiltreRecherche& filtre = s.Activites.DemandeFiltre;
    // The start is passed on unchanged, hour included; the 26-week check is what moves it in the
    // next test.
    EXPECT_DOUBLE_EQ(debutDemande, Jour(0, 10));
    // Jour(6, 10) plus eight days is Jour(14, 10).
    EXPECT_DOUBLE_EQ(finDemande, Jour(14, 10));
    ASSERT_TRUE(filtre);
    // The three calls pin both conditions of the filter: a rest of 87 h passes, one a minute
    // shorter does not, and driving is refused even at 100 h.
    EXPECT_TRUE(filtre(aRepos, Hours(87)));
    EXPECT_FALSE(filtre(aRepos, Hours(86, 59)));
    EXPECT_FALSE(filtre(aConduite, Hours(100)));
}

TEST(Suisse2011Module, The26WeekCheckWidensTheRequestTo26WeeksBeforeThePrecedingSaturday) {
    struct Cas {
        TDateTime debut;
        // The Saturday on or before debut, at the same time of day: Monday 10:00 goes back two
        // days, Sunday 00:00 one day.
        TDateTime samedi;
    };
    const Cas cas[] = {
        {Jour(0, 10), Jour(-2, 10)},  // Monday: back to Saturday 2 March
        {Jour(5, 10), Jour(5, 10)},   // a Saturday stays
        {Jour(6, 0), Jour(5, 0)},     // Sunday
    };
    for (const Cas& c : cas) {
        Scenario s;
        JourneeAvecConduiteContinue(s.Activites);
        s.Parametres.Answers["SERVICE26SEM_ACTIF"] = true;
        s.Activites.Wire(s.Module);
        s.Module.OnNeedParametrage = s.Parametres.Handler();
        // The result is not looked at, since only the dates requested matter here.
        s.Module.CalculInfraction(1, 0, c.debut, Jour(13), 0);
        // 182 days are 26 weeks of 7, so the Monday case asks from Jour(-184, 10).
        EXPECT_DOUBLE_EQ(s.Activites.DemandeDebut, c.samedi - 182);
    }
}

// Only one of the two activity callbacks is given, and OnNeedActivite stays unset. The run then
// gives 0 without calling the end callback, unlike a period without activity, which gives -1 and
// does call it.
TEST(Suisse2011Module, WithoutTheActivityCallbacksNothingIsComputedOrDelivered) {
    TZemModuleInfractionSuisse2011 module;
    int fins = 0, trouvees = 0;
    module.OnEndModuleCalcul = [&](int) { ++fins; };
    module.OnInfraction = [&](const TDonneesInfraction&) { ++trouvees; };
    module.OnNeedInfoActivite = [](int, TDateTime, TDateTime, int& n, const TFiltreRecherche&) {
        n = 0;
    };
    EXPECT_EQ(module.CalculInfraction(1, 0, Jour(0), Jour(6), 0), 0);
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(trouvees, 0);
    EXPECT_TRUE(module.Demarre());
}

TEST(Suisse2011Module, APeriodWithoutActivityGivesMinusOneAndStillEnds) {
    struct Cas {
        const char* nom;
        std::function<void(karvelon::testing::SyntheticActivities&)> remplit;
    };
    const Cas cas[] = {
        {"no activity", [](auto&) {}},
        {"only rest", [](auto& a) { a.Repos(Hours(48), "H1"); }},
        {"driving a week later",
         [](auto& a) {
             // Eight days of rest from Monday 06:00 put the driving at Jour(8, 6): after the
             // period, yet inside the eight further days the module asks for, so it must not count
             // as activity of the period.
             a.Repos(Hours(24 * 8));
             a.Conduite(Hours(2));
         }},
        {"a driving row of no length",
         [](auto& a) {
             a.Repos(Hours(10));
             // A row that starts and ends at the same instant must count as no driving at all.
             a.Conduite(0);
             a.Repos(Hours(10));
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Scenario s;
        c.remplit(s.Activites);
        int fins = 0;
        s.Module.OnEndModuleCalcul = [&](int id) {
            // The id is the first argument of CalculInfraction, which Lance sets to 1.
            EXPECT_EQ(id, 1);
            ++fins;
        };
        EXPECT_EQ(s.Lance(), -1);
        EXPECT_EQ(fins, 1);
        EXPECT_TRUE(s.Trouvees.Infractions.empty());
    }
}

TEST(Suisse2011Module, AHandlerLeavingFieldsAloneKeepsTheValuesOfThePreviousActivity) {
    // The second activity only gets new dates: it stays driving and continues the first block.
    Scenario s;
    s.Module.OnNeedInfoActivite = [](int, TDateTime, TDateTime, int& n, const TFiltreRecherche&) {
        n = 3;
    };
    // Values written for index 0 must still be in a when index 1 is asked. If the structure were
    // emptied between calls, the second row would lose its driving type and the stretch would end
    // at 3 h.
    s.Module.OnNeedActivite = [](int, int i, TDonneesActivite& a) {
        if (i == 0) {
            a.Activite = a.ActiviteOrigine = aConduite;
            a.Decoupage = "X";
            a.DHDebut = Jour(0, 6);
            a.DHFin = Jour(0, 9);
        } else if (i == 1) {
            a.DHDebut = Jour(0, 9);
            a.DHFin = Jour(0, 11);
        } else {
            a.Activite = a.ActiviteOrigine = aRepos;
            a.Decoupage = "J1";
            a.DHDebut = Jour(0, 11);
            a.DHFin = Jour(0, 22);
        }
    };
    s.Module.OnInfraction = s.Trouvees.Receiver();
    EXPECT_EQ(s.Module.CalculInfraction(1, 0, Jour(0), Jour(6), 0), 1);
    ASSERT_EQ(s.DeCode(1).size(), 1u);
    // 3 h from the first row and 2 h from the second.
    EXPECT_EQ(s.DeCode(1)[0].Duree, "05:00");
    // Two rows that touch and are both driving make one segment.
    EXPECT_EQ(s.DeCode(1)[0].ListeCleValeur, std::vector<std::string>{"NbSegmentConduite=1"});
}

TEST(Suisse2011Module, DeliversByCodeThenStartThenCreationAndNumbersRowsAcrossRuns) {
    Scenario s;
    // Sunday driving (code 12) is written before the continuous driving of the Monday after.
    s.Activites.Skip(Jour(6, 8) - Jour(0, 6));
    // The skip moves the start from Monday 06:00 to Sunday 08:00. Driving to 10:00 and 22 h of
    // rest then lead to Monday 08:00, where the 5 h begin.
    s.Activites.Conduite(Hours(2));
    s.Activites.Repos(Hours(22), "J1");
    JourneeAvecConduiteContinue(s.Activites);
    // The Monday stretch starts at Jour(7, 8), after the end passed here, and its finding is still
    // expected.
    EXPECT_EQ(s.Lance(Jour(6), Jour(7)), 1);
    // A copy, because the list is emptied before the second run and its size is needed afterwards.
    const auto premiere = s.Trouvees.Infractions;
    ASSERT_EQ(s.DeCode(1).size(), 1u);
    ASSERT_EQ(s.DeCode(12).size(), 1u);
    // Line numbers follow the writing order, not the delivery order: code 12 was written first and
    // has the lower number, though code 1 is delivered first.
    EXPECT_GT(s.DeCode(1)[0].CodeLigne, s.DeCode(12)[0].CodeLigne);
    for (std::size_t i = 1; i < premiere.size(); ++i) {
        const auto& a = premiere[i - 1];
        const auto& b = premiere[i];
        // The comparison is strict, so two neighbours with the same code, start and line number
        // would fail too.
        EXPECT_TRUE(
            a.CodeInfraction < b.CodeInfraction ||
            (a.CodeInfraction == b.CodeInfraction &&
             (a.DHDebut < b.DHDebut || (a.DHDebut == b.DHDebut && a.CodeLigne < b.CodeLigne))))
            << i;
    }

    // A second run of the same module goes on numbering.
    s.Trouvees.Infractions.clear();
    EXPECT_EQ(s.Lance(Jour(6), Jour(7)), 1);
    // The same input must give as many findings again; rows left from the first run would raise
    // the count.
    ASSERT_EQ(s.Trouvees.Infractions.size(), premiere.size());
    for (std::size_t i = 0; i < premiere.size(); ++i)
        EXPECT_GE(s.Trouvees.Infractions[i].CodeLigne, static_cast<int>(premiere.size()));
}

TEST(Suisse2011Module, RowsOfEqualCodeAndStartComeInCreationOrder) {
    TTableResultats table;
    auto ajoute = [&](int code, TDateTime debut, int ligne) {
        TLigneInfraction r;
        r.InR_CodeInf = code;
        r.InR_DateDeb = debut;
        r.InR_CodeLigne = ligne;
        table.Ajoute(r);
    };
    // Added out of order on purpose: 3, 4, 5 can only come out if the line number decides, not the
    // order of insertion.
    for (int l : {5, 3, 4}) ajoute(1, Jour(0), l);
    ajoute(1, Jour(0) - Hours(1), 9);
    // Has the latest start and the highest line number but the lowest code, so it shows that the
    // code is compared first.
    ajoute(0, Jour(3), 10);
    std::vector<int> ordre;
    for (const TLigneInfraction* r : table.Ordonnees()) ordre.push_back(r->InR_CodeLigne);
    EXPECT_EQ(ordre, (std::vector<int>{10, 9, 3, 4, 5}));
}

TEST(Suisse2011Module, AnIndependentDriverIsNotToldOfServiceAndBreakRows) {
    for (const int independant : {0, 1}) {
        Scenario s;
        s.Parametres.Answers["TYPECONDUCTEURINDEP"] = independant;
        // Lowers the limit to 4 h so that the 5 h driven below pass it. The 1 h rest between the
        // two drives keeps continuous driving out of the way.
        s.Parametres.Answers["SERVICE_60h"] = Hours(4);
        s.Activites.Conduite(Hours(4));
        s.Activites.Repos(Hours(1));
        s.Activites.Conduite(Hours(1));
        s.Activites.Repos(Hours(11), "J1");
        // The week is checked when the period reaches past its last millisecond.
        EXPECT_EQ(s.Lance(Jour(0), Jour(7)), 1);
        // The type of driver changes only what is delivered: the rule runs in both cases, and its
        // row is held back when the answer is 1.
        EXPECT_EQ(s.DeCode(21).size(), independant == 1 ? 0u : 1u);
        if (independant == 1) {
            // The row was written all the same: the numbering shows its place.
            EXPECT_EQ(s.Module.CompteurLignes(),
                      static_cast<int>(s.Trouvees.Infractions.size()) + 1);
        }
    }
}

TEST(Suisse2011Module, AHandlerExceptionEndsTheDeliveryAndLeavesTheModuleUsable) {
    Scenario s;
    s.Activites.Conduite(Hours(5));
    // The 13 h rest separates the two drives, so there are two code 1 findings and the throw at
    // the first leaves one undelivered.
    s.Activites.Repos(Hours(13), "J1");
    s.Activites.Conduite(Hours(5));
    s.Activites.Repos(Hours(11), "J1");
    s.Activites.Wire(s.Module);
    int appels = 0, fins = 0;
    s.Module.OnEndModuleCalcul = [&](int) { ++fins; };
    s.Module.OnInfraction = [&](const TDonneesInfraction&) {
        ++appels;
        throw std::runtime_error("refus");
    };
    // The exception goes through the module to the caller, so the second finding and the end
    // callback are both skipped.
    EXPECT_THROW(s.Module.CalculInfraction(1, 0, Jour(0), Jour(6), 0), std::runtime_error);
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(fins, 0);
    s.Module.OnInfraction = s.Trouvees.Receiver();
    EXPECT_EQ(s.Module.CalculInfraction(1, 0, Jour(0), Jour(6), 0), 1);
    // Exactly two: rows kept from the broken run would be delivered again and give more.
    EXPECT_EQ(s.DeCode(1).size(), 2u);
}

TEST(Suisse2011Module, TitlesComeFromTheRuleTextFileAndAMissingFileLeavesThemEmpty) {
    for (const bool avecFichier : {true, false}) {
        Scenario s;
        s.Parametres.Answers["REPFICHIERTEXTE"] = avecFichier ? DossierDonnees() : "/nulle/part/";
        JourneeAvecConduiteContinue(s.Activites);
        EXPECT_EQ(s.Lance(), 1);
        ASSERT_EQ(s.DeCode(1).size(), 1u);
        EXPECT_EQ(s.DeCode(1)[0].Titre,
                  avecFichier ? "Conduite continue supérieure à la durée autorisée" : "");
        // Only the title depends on the file; the finding itself is delivered and marked the same
        // way.
        EXPECT_EQ(s.DeCode(1)[0].Infrac, "O");
    }
}

// What a finding says, without its line number.
std::string Texte(const TDonneesInfraction& i) {
    // The line number is left out because a module goes on numbering from run to run, so the same
    // finding would differ between a fresh and a used one. Dates are written by to_string with six
    // decimals of a day, about a tenth of a second.
    std::string t = std::to_string(i.CodeInfraction) + " " + std::to_string(i.DHDebut) + " " +
                    std::to_string(i.DHFin) + " " + i.Duree + " " + i.Norme + " " + i.Commentaire +
                    " " + std::to_string(i.NbPoint) + " " + i.CinquiemeClasse + " " + i.Infrac +
                    " " + std::to_string(i.DHDebutRepos) + " " + std::to_string(i.DHFinRepos) +
                    " " + std::to_string(i.TypeData);
    for (const auto& kv : i.ListeCleValeur) t += " " + kv;
    return t;
}

// Runs one generated driver through the given module and returns the findings as text. The raw
// findings stay in trouvees until the next call.
std::vector<std::string> Constats(TZemModuleInfractionSuisse2011& module, unsigned graine,
                                  karvelon::testing::RecordingInfractions& trouvees) {
    // Starts 189 days before the period, earlier than the 184 days the 26-week request goes back
    // from a Monday, so the whole span asked for lies after the first activity.
    karvelon::testing::SyntheticActivities activites(Jour(-7 * 27, 6));
    GenereSemaines(activites, 31, graine);
    karvelon::testing::ParameterAnswers parametres;
    parametres.Answers["SERVICE26SEM_ACTIF"] = true;
    parametres.Answers["SERVICE26SEM_VALUE"] = Hours(40);
    parametres.Answers["TYPEREGLEMENTATION"] = 2;
    parametres.Answers["MODE56H"] = 2;
    // The handlers are set on each call because activites and parametres live only as long as this
    // call; a module used again must be wired to the new ones.
    activites.Wire(module);
    module.OnNeedParametrage = parametres.Handler();
    // Without this a second call would return the findings of both drivers.
    trouvees.Infractions.clear();
    module.OnInfraction = trouvees.Receiver();
    EXPECT_EQ(module.CalculInfraction(1, 0, Jour(0), Jour(27), 0), 1);
    std::vector<std::string> textes;
    for (const auto& i : trouvees.Infractions) textes.push_back(Texte(i));
    return textes;
}

// The reference texts come from modules that run once; a shared module then has to give the same
// for both drivers, one after the other.
TEST(Suisse2011Module, TwoDriversInSequenceGetTheFindingsTheyGetAlone) {
    karvelon::testing::RecordingInfractions trouvees;
    TZemModuleInfractionSuisse2011 seulB;
    const auto b = Constats(seulB, 7, trouvees);
    std::set<int> codes;
    // Must be read before the next call of Constats, which empties trouvees.
    for (const auto& i : trouvees.Infractions) codes.insert(i.CodeInfraction);
    EXPECT_GE(codes.size(), 5u);  // the generated weeks exercise many rules
    EXPECT_TRUE(codes.count(24));

    TZemModuleInfractionSuisse2011 seulA;
    const auto a = Constats(seulA, 3, trouvees);
    // If both drivers had the same findings, the comparisons below could not show one driver's
    // data reaching the other.
    EXPECT_NE(a, b);

    TZemModuleInfractionSuisse2011 partage;
    EXPECT_EQ(Constats(partage, 3, trouvees), a);
    // The real check: anything the module kept from the run with seed 3 would change these texts.
    EXPECT_EQ(Constats(partage, 7, trouvees), b);
    // A new module after all the others would show state kept outside the object, such as a static
    // variable.
    TZemModuleInfractionSuisse2011 ensuite;
    EXPECT_EQ(Constats(ensuite, 7, trouvees), b);
}

TEST(Suisse2011Module, RegistersAsTheModuleOfMode2) {
    const ModuleInfractionRegistrationGuard registration(2);
    // Clears the mode first, so the module created below can only come from the registration call
    // that follows.
    UnregisterModuleInfraction(2);
    RegisterModuleInfractionSuisse2011();
    auto module = CreateModuleInfraction(2);
    // The cast gives null both for a module of another class and for no module at all.
    EXPECT_NE(dynamic_cast<TZemModuleInfractionSuisse2011*>(module.get()), nullptr);
    // Mode 0 may or may not be registered in the test program, so the test only asks that null is
    // returned exactly when it is not.
    EXPECT_EQ(CreateModuleInfraction(0) == nullptr, !IsModuleInfractionRegistered(0));
    UnregisterModuleInfraction(2);
}

}  // namespace
}  // namespace karvelon::suisse2011::essai

namespace karvelon::suisse2011::essai {
namespace {

// Only the end of the run and its result are checked, not the findings, as such input has no
// expected list.
TEST(Suisse2011Module, DisorderlyActivitiesNeverBreakTheRun) {
    // Overlaps, activities out of order or ending before they start, odd cut codes and distances.
    const char* coupures[] = {"X", "J1", "H2", "", "J", "H9x", "Z1", "J2"};
    // A fixed start value makes the sequence repeatable; x lives outside the loop, so each of the
    // 20 rounds gets other data.
    unsigned x = 12345;
    auto alea = [&x](int n) {
        x = x * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after few steps;
        // the result lies between 0 and n - 1.
        return static_cast<int>((x >> 16) % static_cast<unsigned>(n));
    };
    for (int essai = 0; essai < 20; ++essai) {
        Scenario s;
        for (int i = 0; i < 200; ++i) {
            // Lengths run from 0 to 19 h 59, so rows of no length occur as well.
            TDonneesActivite& a = s.Activites.Add(static_cast<TActivite>(alea(7)),
                                                  Hours(alea(20), alea(60)), coupures[alea(8)]);
            // One distance in three is zero or negative, down to -999; the others reach 99999.
            a.Km = alea(3) == 0 ? -alea(1000) : alea(100000);
            a.Equipier = alea(2) ? "ABCDEFGHIJ" : "";
            a.LieuRepos = alea(200) - 50;
            a.Regulier = alea(2) ? "O" : "N";
            // About one row in ten ends before it starts.
            if (alea(10) == 0) std::swap(a.DHDebut, a.DHFin);
            // A negative skip moves the next start back by up to 29 h, over rows already added.
            if (alea(10) == 0) s.Activites.Skip(-Hours(alea(30)));
        }
        s.Parametres.Answers["TYPEREGLEMENTATION"] = 1 + alea(2);
        s.Parametres.Answers["SERVICE26SEM_ACTIF"] = alea(2) == 0;
        s.Parametres.Answers["CONDUITE_SEULE"] = alea(4) == 0;
        s.Parametres.Answers["COND_J_ININT_ACTIF"] = alea(2) == 0;
        s.Parametres.Answers["MODE56H"] = alea(3);
        s.Parametres.Answers["USE_DECOUP_ENREG"] = alea(2) == 0;
        // The start lies in days 0 to 9 and the end in days 10 to 29, so the period itself is
        // never reversed.
        const int r = s.Lance(Jour(alea(10)), Jour(10 + alea(20)), alea(2));
        // A result of 0 would mean that the run was not made at all, although both callbacks are
        // wired.
        EXPECT_TRUE(r == 1 || r == -1);
    }
}

}  // namespace
}  // namespace karvelon::suisse2011::essai::test_uZemModuleInfractionSuisse2011
