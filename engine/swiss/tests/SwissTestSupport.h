#pragma once
// Runs of the Swiss rule module over synthetic activities, and a door to the pieces of a run.
#include <functional>
#include <string>
#include <vector>

#include "engine/swiss/uZemModuleInfractionSuisse.h"
#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/SyntheticActivities.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

namespace testing {

TDateTime At(int y, int m, int d, int h = 0, int mi = 0);
// The Monday 06:00 most scenarios start on.
inline const TDateTime kLundi = At(2024, 3, 4, 6);

// One step of a day: an activity letter and its length in minutes.
struct Pas {
    char lettre;  // C T D R, or I for an activity of no known kind
    int minutes;
};
TActivite De(char lettre);
// The folder of the project's rule text file, with its trailing separator.
std::string EngineDataFolder();

// Answers REPFICHIERTEXTE with the project's folder and wires the answers to the module.
void UseEngineTexts(TZemModuleInfractionSuisse& module, ParameterAnswers& answers);

struct SwissResult {
    int Result = 0;
    int EndCalls = 0;
    std::vector<TDonneesInfraction> Infractions;

    std::vector<TDonneesInfraction> OfCode(int code) const;
    std::vector<int> Codes() const;
};

// Activities in, findings out. Parameter answers go in Parameters.Answers; the rule text file of
// the project is used unless the answers name another.
class SwissScenario {
public:
    explicit SwissScenario(TDateTime start) : Activities(start) {}

    SyntheticActivities Activities;
    ParameterAnswers Parameters;
    bool AnswerParameters = true;
    int Mode = 1;
    int Option = 0;
    std::function<TDateTime(TDateTime)> UtcToLocal;
    std::function<void(const TDonneesInfraction&)> OnInfraction;  // besides recording

    // Over the given period, or from the day of the first activity to the day of the last one.
    SwissResult Run(TDateTime periodStart, TDateTime periodEnd);
    SwissResult Run();
    // Wires a module like Run does (for runs driven by the test itself).
    void Wire(TZemModuleInfractionSuisse& module, SwissResult& result);
};

}  // namespace testing

// Door to the private pieces of a run, for unit checks.
class TZemModuleInfractionSuisseTest {
public:
    struct Segment {
        TDateTime Debut, Fin, Duree;
        int Code, MarqueFin, Lieu, Distance;
        bool Equipier;
    };

    explicit TZemModuleInfractionSuisseTest(TZemModuleInfractionSuisse& m) : m_(m) {}

    // Fetches the activities and prepares a run over the period without walking it.
    void Prepare(TDateTime debut, TDateTime fin, int option = 0, int mode = 1);
    // The segments of the table after the first (sentinel) row, with their day-end marks.
    std::vector<Segment> Segments();
    // The crew state that the look-ahead gives the first analysed day.
    int CrewState();
    TDateTime AnnouncedService();

    TParametresSuisse& Params() { return m_.p_; }
    void SetCrew(int equipage) { m_.e_.Equipage = equipage; }
    void SetDailyRestSlot(int i, TDateTime debut, TDateTime fin) {
        m_.reposJournalier_[static_cast<std::size_t>(i)] = TRep_J(debut, fin, fin - debut);
    }
    void AddBreak(TDateTime fin, TDateTime duree) { m_.AjouteReposCoupure(fin, duree); }
    void SetWeeklyDeadline(TDateTime d) { m_.e_.EcheanceHebdo = d; }
    void Add(const TLigneResultat& l) { m_.AjouteResultat(l); }
    TLigneResultat Line(int code, TDateTime debut, TDateTime fin, TDateTime valeur,
                        TDateTime norme) const {
        return m_.Ligne(code, 0, debut, fin, valeur, norme);
    }
    std::vector<TLigneInfraction> Rows() const {
        std::vector<TLigneInfraction> rows;
        for (const TLigneInfraction* r : m_.infractions_->Ordonnees()) rows.push_back(*r);
        return rows;
    }
    void Deliver() { m_.Livre(0); }
    void AddCompensation(const std::string& type, TDateTime debut, TDateTime fin, TDateTime montant,
                         int marque) {
        m_.AjouteRecup(type, debut, fin, montant, marque);
    }
    void ProcessCompensations() { m_.TraiteRecup(); }
    int RowCount() const { return m_.activites_->Count(); }

private:
    TZemModuleInfractionSuisse& m_;
};

}  // namespace karvelon
