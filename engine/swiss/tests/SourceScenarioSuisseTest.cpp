// The Swiss module's run scenarios through the infringement source in mode 1: each row is a
// reading's activities with the cut codes stored on them as the business model stores the
// source's cuts; what comes out is the source's infringement events. A probe module (the Swiss
// module registered as mode 1 with listeners) shows what crosses between the source and the
// module: the activities read, the findings sent, the run's result and its end event.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SwissTestSupport.h"
#include "engine/frame/uZemModuleFactory.h"
#include "engine/frame/uZemTablesCalcul.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"
#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/SourceHolder.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon::test_SourceScenarioSuisse {
namespace {

using testing::At;
using testing::Hours;

// What crossed between the source and the module in one run.
struct Sonde {
    int Crees = 0;
    std::vector<TDonneesActivite> Lues;
    std::vector<TDonneesInfraction> Envoyees;
    std::vector<int> Resultats;
    int Fins = 0;
    int Lignes = -1;  // rows of the activity table, sentinel included
    std::vector<TZemModuleInfractionSuisseTest::Segment> Segments;
};

// The Swiss module as the mode-1 registry hands it to the source, with listeners around the
// callbacks the source wired. The source leaves OnEndModuleCalcul unassigned: the probe counts it.
// Before the run the test door reads the same activities (through the source) into the table,
// for its row count and segments.
class ModuleSonde : public TZemModuleInfractionSuisse {
public:
    explicit ModuleSonde(Sonde& s) : s_(s) { ++s_.Crees; }

protected:
    int CalculInfractionModule(int Identifiant, int Mode, TDateTime DHDebut, TDateTime DHFin,
                               int Option) override {
        {
            TZemModuleInfractionSuisseTest porte(*this);
            porte.Prepare(DHDebut, DHFin, Option, Mode);
            s_.Lignes = porte.RowCount();
            s_.Segments = porte.Segments();
        }
        const TOnNeedActivite lire = OnNeedActivite;
        OnNeedActivite = [this, lire](int id, int index, TDonneesActivite& a) {
            lire(id, index, a);
            s_.Lues.push_back(a);
        };
        const TOnInfraction livrer = OnInfraction;
        OnInfraction = [this, livrer](const TDonneesInfraction& i) {
            s_.Envoyees.push_back(i);
            livrer(i);
        };
        OnEndModuleCalcul = [this](int) { ++s_.Fins; };
        const int r = TZemModuleInfractionSuisse::CalculInfractionModule(Identifiant, Mode, DHDebut,
                                                                         DHFin, Option);
        s_.Resultats.push_back(r);
        return r;
    }

private:
    Sonde& s_;
};

class NotifierEnregistreur : public IZemNotifier {
public:
    NotifierEnregistreur() { SetZemNotifier(this); }
    ~NotifierEnregistreur() override { SetZemNotifier(nullptr); }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    std::vector<std::string> Messages;
};

// One activity of a row: kind letter (C T D R), minutes, the cut code stored on it (none when
// nullptr), and whether it starts with the activity before it instead of after it.
struct Pas {
    char Lettre;
    int Minutes;
    const char* Coupe = nullptr;
    bool MemeDebut = false;
};

TActiviteType Type(char lettre) {
    switch (lettre) {
        case 'C': return atConduite;
        case 'T': return atTravail;
        case 'D': return atDispo;
        case 'R': return atRepos;
        default: return atInconnu;
    }
}

enum class Gestionnaire { Normal, LeveExceptionSurPremiere, LeveEntierSurPremiere };

struct Sortie {
    const Sonde& S;
    std::vector<TEventInfraction*> Evenements;
    std::vector<std::string> Messages;  // shown through the notifier
    int Debuts = 0;                     // OnInfractionStart
    bool Propage = false;               // the run raised the handler's non-standard exception
    std::vector<int> Codes() const {
        std::vector<int> c;
        for (const TEventInfraction* e : Evenements) c.push_back(e->CodeInfractionInterne);
        return c;
    }
};

struct Cas {
    const char* Nom;
    std::vector<Pas> Activites;  // from Sunday 3 March 2024 18:00
    bool AvecRequete = true;
    Gestionnaire Handler = Gestionnaire::Normal;
    std::function<void(const Sortie&)> Verifie;
};

const TDateTime kDepart = At(2024, 3, 3, 18);
const TDateTime kLundi = At(2024, 3, 4);

class SourceScenarioSuisse : public ::testing::Test {
protected:
    const ModuleInfractionRegistrationGuard registration_{TZemModuleInfractionSuisse::kModeModule};
};

void Execute(const Cas& c) {
    SCOPED_TRACE(c.Nom);
    Sonde sonde;
    RegisterModuleInfraction(TZemModuleInfractionSuisse::kModeModule,
                             [&sonde] { return std::make_unique<ModuleSonde>(sonde); });
    testing::SourceHolder h;
    h.StoreCuts();
    TDateTime t = kDepart, debutPrecedent = kDepart;
    for (const Pas& p : c.Activites) {
        const TDateTime debut = p.MemeDebut ? debutPrecedent : t;
        TEventActivite* a = h.Add(Type(p.Lettre), debut, Hours(0, p.Minutes));
        // Stored by the holder's cut handler, as the business model stores the source's cuts.
        if (p.Coupe != nullptr) h.source.OnInfractionDecoupage(h.source, *a, p.Coupe);
        debutPrecedent = debut;
        t = debut + Hours(0, p.Minutes);
    }
    h.Ready();
    if (!c.AvecRequete) h.source.SetzemEventQuery(nullptr);

    testing::ParameterAnswers reponses;
    reponses.Answers["REPFICHIERTEXTE"] = testing::EngineDataFolder();
    reponses.Answers["REGLEMENTATION"] = std::string("UE");
    h.source.OnInfractionParametrage = reponses.Handler();
    NotifierEnregistreur notifier;
    Sortie sortie{sonde, {}, {}, 0, false};
    h.source.OnInfractionStart = [&sortie](TzemInfractionSource&) { ++sortie.Debuts; };
    h.source.OnInfraction = [&](TzemInfractionSource&, TEventInfraction& e) {
        sortie.Evenements.push_back(&e);
        if (sortie.Evenements.size() > 1) return;
        if (c.Handler == Gestionnaire::LeveExceptionSurPremiere) throw std::runtime_error("refus");
        if (c.Handler == Gestionnaire::LeveEntierSurPremiere) throw 42;
    };
    try {
        h.source.CalculInfraction(TZemModuleInfractionSuisse::kModeModule, 0, kLundi, kLundi + 1);
    } catch (int) {
        sortie.Propage = true;
    }
    sortie.Messages = notifier.Messages;
    c.Verifie(sortie);
}

// A day of continuous driving over 4 h 30 in two segments (the 10 min break never counts),
// more than 10 h of daily driving and a short daily rest.
const std::vector<Pas> kJourneeLongue = {
    {'R', 720, "J1"}, {'C', 200}, {'R', 10}, {'C', 100}, {'R', 45},       {'C', 270},
    {'R', 45},        {'C', 100}, {'R', 420, "J1"},       {'C', 60}, {'R', 660, "J1"}};

bool PorteLigneSegments(int code) {
    for (const int c : {1, 2, 3, 4, 33})
        if (c == code) return true;
    return false;
}

std::vector<std::string> Coupes(const Sonde& s) {
    std::vector<std::string> out;
    for (const TDonneesActivite& a : s.Lues) out.push_back(a.Decoupage);
    return out;
}

std::string Marques(const TDonneesActivite& a) {
    const TLigneActivite l = LigneActivite(a);
    return l.ReposH + l.ReposI + l.ReposJ;
}

std::vector<int> MarquesFin(const Sonde& s) {
    std::vector<int> out;
    for (const auto& g : s.Segments) out.push_back(g.MarqueFin);
    return out;
}

// The run that the source completes: one module made, one result, one end event.
void RunComplete(const Sortie& s, int resultat) {
    EXPECT_EQ(s.Debuts, 1);
    EXPECT_EQ(s.S.Crees, 1);
    EXPECT_EQ(s.S.Resultats, std::vector<int>{resultat});
    EXPECT_EQ(s.S.Fins, 1);
}

TEST_F(SourceScenarioSuisse, ActivityRowsInFindingsOut) {
    const Cas cas[] = {
        {.Nom = "cut codes X, H2 and J1 become the module's marks",
         .Activites = {{'R', 720, "H2"}, {'C', 120}, {'R', 60, "X"}, {'C', 120},
                       {'R', 660, "J1"}, {'C', 60}},
         .Verifie = [](const Sortie& s) {
             RunComplete(s, 1);
             EXPECT_TRUE(s.Evenements.empty());
             ASSERT_EQ(Coupes(s.S),
                       (std::vector<std::string>{"H2", "X", "X", "X", "J1", "X"}));
             EXPECT_EQ(Marques(s.S.Lues[0]), "A2A2A2");
             EXPECT_EQ(Marques(s.S.Lues[2]), "---");
             EXPECT_EQ(Marques(s.S.Lues[4]), "-A1A1");
             // Segments after the sentinel: the H2 rest ends a week, the J1 rest a day, the X rest
             // nothing.
             EXPECT_EQ(MarquesFin(s.S), (std::vector<int>{2, 0, 0, 0, 1, 0}));
         }},
        {.Nom = "a duplicate start is dropped, a zero-length row skipped",
         // 2 h of driving, an empty rest, 3 h of driving and work starting with it.
         .Activites = {{'R', 720, "J1"}, {'C', 120}, {'R', 0}, {'C', 180},
                       {'T', 180, nullptr, true}, {'R', 660, "J1"}},
         .Verifie = [](const Sortie& s) {
             RunComplete(s, 1);
             EXPECT_EQ(s.S.Lues.size(), 6u);  // the source hands them all
             EXPECT_EQ(s.S.Lignes, 5);        // sentinel, rest, 2 h, 3 h, rest
             ASSERT_EQ(s.S.Segments.size(), 3u);
             EXPECT_DOUBLE_EQ(s.S.Segments[1].Duree, Hours(5));
             // One segment of 5 h: neither the empty rest nor the work split it.
             ASSERT_EQ(s.Codes(), std::vector<int>{1});
             EXPECT_EQ(s.Evenements[0]->Value, "05:00");
             EXPECT_EQ(s.Evenements[0]->NbPoint, 1);
         }},
        {.Nom = "a period of rest only gives -1 and still ends the run",
         .Activites = {{'R', 2880, "H1"}},
         .Verifie = [](const Sortie& s) {
             RunComplete(s, -1);
             EXPECT_TRUE(s.Evenements.empty());
         }},
        // The source always wires the activity callbacks, so the module's "no handlers: 0" cannot
        // be reached through it (SwissModuleRun.ResultsOfTheRun checks it on the module). The
        // source's own cases: a reading without activities, and a source without a query.
        {.Nom = "a reading without activities gives -1",
         .Activites = {},
         .Verifie = [](const Sortie& s) {
             RunComplete(s, -1);
             EXPECT_TRUE(s.S.Lues.empty());
             EXPECT_TRUE(s.Evenements.empty());
         }},
        {.Nom = "without a query no module runs",
         .Activites = kJourneeLongue,
         .AvecRequete = false,
         .Verifie = [](const Sortie& s) {
             EXPECT_EQ(s.Debuts, 0);
             EXPECT_EQ(s.S.Crees, 0);
             EXPECT_TRUE(s.S.Resultats.empty());
             EXPECT_TRUE(s.Evenements.empty());
         }},
        {.Nom = "NbSegmentConduite= goes with codes 1 to 4 and 33 only",
         .Activites = kJourneeLongue,
         .Verifie = [](const Sortie& s) {
             RunComplete(s, 1);
             ASSERT_EQ(s.Codes(), (std::vector<int>{1, 2, 6, 16}));
             ASSERT_EQ(s.S.Envoyees.size(), s.Evenements.size());
             for (std::size_t k = 0; k < s.Evenements.size(); ++k) {
                 const TDonneesInfraction& envoyee = s.S.Envoyees[k];
                 const TEventInfraction& e = *s.Evenements[k];
                 SCOPED_TRACE(envoyee.CodeInfraction);
                 if (!PorteLigneSegments(envoyee.CodeInfraction)) {
                     EXPECT_TRUE(envoyee.ListeCleValeur.empty());
                     EXPECT_EQ(e.NbPoint, envoyee.NbPoint);
                     continue;
                 }
                 // The source takes the segment count as the event's point count.
                 ASSERT_EQ(envoyee.ListeCleValeur.size(), 1u);
                 const std::string& ligne = envoyee.ListeCleValeur[0];
                 ASSERT_EQ(ligne.rfind("NbSegmentConduite=", 0), 0u) << ligne;
                 EXPECT_EQ(std::to_string(e.NbPoint), ligne.substr(ligne.find('=') + 1));
             }
             // Continuous driving of 5 h in two segments: 1 point sent, 2 segments kept.
             EXPECT_EQ(s.S.Envoyees[0].NbPoint, 1);
             EXPECT_EQ(s.Evenements[0]->NbPoint, 2);
         }},
        {.Nom = "a raising handler does not stop delivery",
         .Activites = kJourneeLongue,
         .Handler = Gestionnaire::LeveExceptionSurPremiere,
         .Verifie = [](const Sortie& s) {
             RunComplete(s, 1);
             EXPECT_EQ(s.Codes(), (std::vector<int>{1, 2, 6, 16}));
             // The source gives the module no error sink: the message goes to the notifier.
             EXPECT_EQ(s.Messages, std::vector<std::string>{"refus"});
         }},
        {.Nom = "an exception of another kind stops the run",
         .Activites = kJourneeLongue,
         .Handler = Gestionnaire::LeveEntierSurPremiere,
         .Verifie = [](const Sortie& s) {
             EXPECT_TRUE(s.Propage);
             EXPECT_EQ(s.Codes(), std::vector<int>{1});
             EXPECT_TRUE(s.S.Resultats.empty());
             EXPECT_EQ(s.S.Fins, 0);
             EXPECT_TRUE(s.Messages.empty());
         }},
    };
    for (const Cas& c : cas) Execute(c);
}

}  // namespace
}  // namespace karvelon::test_SourceScenarioSuisse
