// The whole road of mode 2: a driver's days written into a generated driver card, the card
// analysed into a reading, merged, cut, and checked by the Swiss 2011 rule module through the
// infringement source; two drivers one after the other get what each gets alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/frame/uZemModuleFactory.h"
#include "engine/swiss2011/uZemModuleInfractionSuisse2011.h"
#include "engine/testing/DriverScript.h"
#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/SourceHolder.h"

namespace karvelon::test_EndToEndSuisse2011 {
namespace {

using testing::Hours;

// Monday 4 March 2024; each card starts on the Thursday before with an hour of work (a card keeps
// no rest before its first other activity), then a weekly rest to Monday 06:00.
const TDateTime kLundi = EncodeDate(2024, 3, 4);
constexpr int kMode = 2;

struct Conducteur {
    const char* Nom;
    const char* Carte;
    std::string Jours;
};

// 5 h of driving on Monday, then a clean Tuesday.
const Conducteur kA{"DUPONT", "1000000123456700",
                    "T1:00 H101:00 C5:00 J19:00 C4:00 R0:45 C4:00 H60:00"};
// 11 h of driving and a rest of 8 h on Monday, then 5 h of driving with a short break.
const Conducteur kB{"MARTIN", "1000000765432100",
                    "T1:00 H101:00 C4:00 R0:45 C4:00 R0:45 C3:00 J8:00 "
                    "C3:00 R0:15 C2:00 R0:45 C2:00 H60:00"};

// The holder of a driver's card, with the answers of a run.
struct Titulaire {
    explicit Titulaire(const Conducteur& c) {
        testing::SyntheticActivities script(kLundi - 4);
        testing::AddScript(script, c.Jours);
        testing::CardFileContent carte = testing::EmptyDriverCard();
        carte.surname = c.Nom;
        carte.cardNumber = c.Carte;
        Lue = h.FromCard(carte, script.Activities);
        reponses.Answers["REPFICHIERTEXTE"] = TVariant(std::string(KARVELON_ENGINE_DATA) + "/");
        h.source.OnInfractionParametrage = reponses.Handler();
        h.StoreCuts();
        h.source.OnInfraction = [this](TzemInfractionSource&, TEventInfraction& e) {
            Trouvees.push_back(Texte(e));
        };
    }

    // Cuts the week, then checks it in mode 2; the findings as text.
    std::vector<std::string> Passe() {
        Trouvees.clear();
        h.source.CalculDecoupage(kLundi, kLundi + 7);
        h.source.CalculInfraction(kMode, 0, kLundi, kLundi + 6);
        return Trouvees;
    }

    static std::string Texte(const TEventInfraction& e) {
        return std::to_string(e.CodeInfractionInterne) + " " + e.Value + "/" + e.Norme + " " +
               std::to_string(e.NbPoint) + " " +
               std::to_string(DelphiRound((e.GetstartDateGMT() - kLundi) * 1440)) + ".." +
               std::to_string(DelphiRound((e.GetendDateGMT() - kLundi) * 1440));
    }

    testing::SourceHolder h;
    testing::ParameterAnswers reponses;
    bool Lue = false;
    std::vector<std::string> Trouvees;
};

std::vector<std::string> Seul(const Conducteur& c) {
    Titulaire t(c);
    EXPECT_TRUE(t.Lue) << c.Nom;
    return t.Passe();
}

TEST(EndToEndSuisse2011, GeneratedDriverCardGivesItsFindingsThroughTheSource) {
    const ModuleInfractionRegistrationGuard registration(2);
    RegisterModuleInfractionSuisse2011();
    Titulaire a(kA);
    ASSERT_TRUE(a.Lue);
    EXPECT_EQ(a.Passe(), std::vector<std::string>{"1 05:00/04:30 1 360..660"});
    // The findings stay with the source until its next run.
    TEventList lundi(false), reste(false);
    a.h.source.SelectInfractions(lundi, kLundi, kLundi + 1);
    EXPECT_EQ(lundi.GetCount(), 1);
    a.h.source.SelectInfractions(reste, kLundi + 1, kLundi + 7);
    EXPECT_EQ(reste.GetCount(), 0);
}

TEST(EndToEndSuisse2011, TwoDriversOneAfterTheOtherGetWhatEachGetsAlone) {
    const ModuleInfractionRegistrationGuard registration(2);
    RegisterModuleInfractionSuisse2011();
    const std::vector<std::string> aSeul = Seul(kA);
    const std::vector<std::string> bSeul = Seul(kB);
    ASSERT_EQ(bSeul.size(), 4u);
    const std::string mardi = "1 05:00/04:30 3 1590..1905";  // Tuesday's stretch
    EXPECT_NE(std::find(bSeul.begin(), bSeul.end(), mardi), bSeul.end());

    Titulaire a(kA), b(kB);
    ASSERT_TRUE(a.Lue && b.Lue);
    EXPECT_EQ(a.Passe(), aSeul);
    EXPECT_EQ(b.Passe(), bSeul);
    EXPECT_EQ(b.Passe(), bSeul);
    EXPECT_EQ(a.Passe(), aSeul);
}

}  // namespace
}  // namespace karvelon::test_EndToEndSuisse2011
