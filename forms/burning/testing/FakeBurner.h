#pragma once
// A burner the tests script: the device layer, the drives and what they can do, the medium, the
// speeds and how the drive rounds them, the image of a folder, and erase and write runs that go on
// until the test ends them. It records what the dialog asked of it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "forms/burning/uGraveur.h"

namespace karvelon::testing {

class TFakeBurner final : public IBurner {
public:
    // ---- the script ----
    bool Ready = true;
    std::vector<std::string> DriveNames{"0,1,0 FAKE CDRW"};
    TCapacitesLecteur DriveCapabilities{TCapaciteLecteur::dcReadCDR, TCapaciteLecteur::dcReadCDRW,
                                        TCapaciteLecteur::dcWriteCDR, TCapaciteLecteur::dcWriteCDRW};
    TTypeMedia Medium = TTypeMedia::CD;
    bool Erasable = false;
    TInfosDisque Disc{true, 0, 0};
    std::int64_t FreeBlocks = 359846;  // a blank 700 MB CD
    int MaxSpeed = 7056;
    // The speeds the drive writes at: a request is rounded to the highest one not above it (empty:
    // taken as it is).
    std::vector<int> DriveSpeeds;
    // The image's size in blocks; nothing: one block per 2048 bytes of each file, one per folder
    // and 20 for the file system.
    std::optional<std::int64_t> ImageBlocks;

    // ---- the running erase or write ----
    void SetProgress(int percent, std::int64_t sectors);
    // Ends it, with the error text when failed.
    void Finish(bool failed, const std::string& errorText = {});
    bool Running() const { return running_; }

    // ---- what was asked ----
    std::string VolumeName;
    std::string SelectedDrive;
    std::vector<int> SpeedsSet;
    std::optional<std::filesystem::path> PreparedFolder;  // the image ready to be written
    std::optional<std::int64_t> WriteStartBlock;
    int Writes = 0;
    int Erases = 0;
    int Ejects = 0;

    bool Initialise() override { return Ready; }
    std::vector<std::string> Lecteurs() const override { return Ready ? DriveNames : std::vector<std::string>(); }
    void SelectionneLecteur(const std::string& nom) override { SelectedDrive = nom; }
    TCapacitesLecteur Capacites() override { return DriveCapabilities; }
    TTypeMedia TypeMedia() override { return Medium; }
    bool MediaEffacable() override { return Erasable; }
    TInfosDisque InfosDisque() override { return Disc; }
    std::int64_t EspaceLibre() override { return FreeBlocks; }
    int VitesseEcritureMax() override { return MaxSpeed; }
    void SetVitesseEcriture(int kbs) override;
    int VitesseEcriture() override;
    void SetNomVolume(const std::string& nom) override { VolumeName = nom; }
    void VideImage() override { PreparedFolder.reset(); }
    TImageGravure PrepareImage(const std::filesystem::path& dossier) override;
    void LanceEffacement() override;
    void LanceGravure(std::int64_t premierBloc) override;
    TAvancementGravure Avancement() override { return progress_; }
    void Ejecte() override { ++Ejects; }

private:
    int speed_ = 0;
    bool running_ = false;
    TAvancementGravure progress_;
};

}  // namespace karvelon::testing
