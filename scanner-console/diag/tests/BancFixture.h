#pragma once
// The hardware tests' bench: the simulated scanner loaded into the test process, the scripted
// console and a clock whose pace the test sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner-console/diag/LiaisonDiag.h"
#include "scanner-console/diag/TestsMateriel.h"
#include "scanner-console/testing/CardPortsLog.h"
#include "scanner-console/testing/ConsoleScript.h"
#include "scanner-tools/testing/Lumo7Bench.h"

namespace karvelon::testing {

// The hundredths move on by one every `Pas` readings; the pace may change once calibrated.
class HorlogeReglable : public console::IHorloge {
public:
    console::THeureDos GetTime() override {
        const long long centiemes = centiemes_ + (lectures_++ / Pas);
        return {static_cast<int>(centiemes / 360000 % 24), static_cast<int>(centiemes / 6000 % 60),
                static_cast<int>(centiemes / 100 % 60), static_cast<int>(centiemes % 100)};
    }
    // Sets a new pace from now on.
    void Rythme(long long pas) {
        centiemes_ += lectures_ / Pas;
        lectures_ = 0;
        Pas = pas;
    }
    long long Lectures() const { return lectures_; }
    long long Pas = 160;

private:
    long long centiemes_ = 0;
    long long lectures_ = 0;
};

class BancDiag : public ::testing::Test {
protected:
    BancDiag() { bench.BindHere(); }
    ~BancDiag() override { liaison.Ferme(); }

    // The library link opened on the scenario, the delay unit calibrated to `unite`.
    void Ouvre(const std::string& scenario, bool horloge = false, long long unite = 1) {
        liaison.Ferme();  // the scenario is read at the open
        bench.Scenario(scenario);
        temps_horloge.Pas = 160 * unite;
        temps.Calibre([] {});
        liaison.Fixe(console::TLiaison::Bibliotheque, 0, horloge);
        liaison.Ouvre();
        bench.ClearCalls();
    }
    // The card link on the empty bus.
    void OuvreCarte() {
        temps.Calibre([] {});
        liaison.Fixe(console::TLiaison::Carte, 0, false);
        liaison.Ouvre();
    }
    // The values of port 0 or port 2 written, in order, from the call log.
    std::vector<int> Ecritures(int port) const {
        std::vector<int> valeurs;
        const std::string debut = "lumo7EcrirePort(" + std::to_string(port) + ", 0x";
        for (const std::string& ligne : bench.CallsOf("lumo7EcrirePort"))
            if (ligne.rfind(debut, 0) == 0)
                valeurs.push_back(std::stoi(ligne.substr(debut.size(), 2), nullptr, 16));
        return valeurs;
    }
    // A screen line from a column.
    std::string Texte(int colonne, int ligne, int longueur) const { return ecran.Text(colonne, ligne, longueur); }
    bool EcranContient(const std::string& texte) const {
        for (const std::string& ligne : ecran.Screen())
            if (ligne.find(texte) != std::string::npos)
                return true;
        return false;
    }

    Lumo7Bench bench{{"LUMO7DLL.DLL"}};
    ConsoleScript ecran;
    console::TFenetres fenetres{ecran};
    diag::TMessages messages;
    HorlogeReglable temps_horloge;
    diag::TTemporisation temps{temps_horloge};
    CardPortsLog carte;
    diag::TLiaisonDiag liaison{carte, temps};
    diag::TBancTests banc{fenetres, messages, liaison, temps};
};

}  // namespace karvelon::testing
