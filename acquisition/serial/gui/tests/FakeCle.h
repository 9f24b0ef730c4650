/*
 * Implements the key interface over public fields that a test can fill beforehand and inspect
 * afterwards. Erase and update requests load occupeEncore from looksAvantLibre, and EstLibre then
 * counts it down while raising pourcentage, so progress depends on how often the dialog looks and
 * not on elapsed time.
 */
#pragma once
// A download key's source answering the dialogs from memory: requests are recorded and the key
// turns idle after a number of looks.
#include <string>
#include <vector>

#include "acquisition/serial/gui/RuxFlashCle.h"

namespace karvelon::acquisition::testing {

class FakeCle final : public IRuxFlashCle {
public:
    TRuxFlashParams ParamsInSlot() override { return params; }
    void SetParamsInSlot(const TRuxFlashParams& p) override { params = p; }
    std::vector<std::string> ListVersionFirmware() override { return versions; }
    // Recorded and granted at once; unlike an erase or an update, it leaves occupeEncore as it is.
    bool DemandeEcritureParametres() override {
        demandes.push_back("ecriture");
        return true;
    }
    void DemandeEffacement() override {
        demandes.push_back("effacement");
        occupeEncore = looksAvantLibre;
    }
    void DemandeMiseAJour(const std::string& version) override {
        demandes.push_back("maj " + version);
        occupeEncore = looksAvantLibre;
    }
    // With looksAvantLibre at 3, three calls after a request answer false and take pourcentage
    // from 0 to 30, and the fourth answers true. A new request does not reset pourcentage.
    bool EstLibre() override {
        if (occupeEncore < 0) return false;  // never idle again
        if (occupeEncore == 0) return true;
        --occupeEncore;
        pourcentage += 10;
        return false;
    }
    int PourcentageProg() override { return pourcentage; }
    bool ExecuteUpdate() override { return executeUpdate; }
    void SetExecuteUpdate(bool on) override { executeUpdate = on; }
    void SetAutorisationExecuteUpdate(bool on) override { autorisation = on; }
    std::vector<TResumeInsertion> ListeInsertions() override { return insertions; }
    // at() throws std::out_of_range for an index outside the list, and also for -1, which the cast
    // turns into a huge value.
    void SelectionneInsertion(int index, bool selection) override {
        insertions.at(static_cast<std::size_t>(index)).Selection = selection;
    }

    TRuxFlashParams params;
    std::vector<std::string> versions;
    std::vector<TResumeInsertion> insertions;
    std::vector<std::string> demandes;
    int looksAvantLibre = 3;  // -1: the key never turns idle
    int occupeEncore = 0;
    int pourcentage = 0;
    bool executeUpdate = false;
    bool autorisation = false;
};

}  // namespace karvelon::acquisition::testing
