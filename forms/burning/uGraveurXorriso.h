#pragma once
// The burner over the outside program xorriso: each operation is one run of it (started with an
// argument list, never through a shell), whose packet output is read line by line; the drive is
// held only while a run lasts. Erase and write runs go on in the background and are polled.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/burning/uGraveur.h"
#include "forms/burning/uSortieXorriso.h"

namespace karvelon::platform {
class Process;
}

namespace karvelon {

class TXorrisoBurner final : public IBurner {
public:
    // programme: xorriso's full name; nothing when it is missing (the burner is then not ready).
    // adresses: drives listed after those xorriso finds, by their address ("stdio:/path/disc.iso").
    explicit TXorrisoBurner(std::optional<std::filesystem::path> programme, std::vector<std::string> adresses = {});
    ~TXorrisoBurner() override;

    bool Initialise() override;
    std::vector<std::string> Lecteurs() const override;
    void SelectionneLecteur(const std::string& nom) override;
    TCapacitesLecteur Capacites() override;
    TTypeMedia TypeMedia() override;
    bool MediaEffacable() override;
    TInfosDisque InfosDisque() override;
    std::int64_t EspaceLibre() override;
    int VitesseEcritureMax() override;
    void SetVitesseEcriture(int kbs) override;
    int VitesseEcriture() override;
    void SetNomVolume(const std::string& nom) override;
    void VideImage() override;
    TImageGravure PrepareImage(const std::filesystem::path& dossier) override;
    void LanceEffacement() override;
    void LanceGravure(std::int64_t premierBloc) override;
    TAvancementGravure Avancement() override;
    void Ejecte() override;

private:
    struct TExecution {
        int Code = -1;
        TEtatXorriso Etat;
        std::string Erreur;  // empty when the run went well
    };
    enum class TOperation { Aucune, Effacement, Gravure };

    // Runs xorriso to its end with the commands after the common options.
    TExecution Execute(const std::vector<std::string>& commandes);
    // Starts xorriso in the background; its end is read by Avancement.
    void Demarre(const std::vector<std::string>& commandes, TOperation operation);
    // sortie: where the output goes besides the debug trace (nullptr: the trace only).
    std::unique_ptr<platform::Process> Lance(const std::vector<std::string>& commandes, TLecteurSortieXorriso* sortie,
                                             std::string& erreur) const;
    void AttendEjection();
    const TEtatXorriso& Media(bool relire);
    std::vector<std::string> Image() const;
    bool PseudoLecteur() const;

    std::optional<std::filesystem::path> programme_;
    std::vector<std::string> adressesAjoutees_;
    std::vector<TPeripheriqueXorriso> lecteurs_;
    std::string adresse_;  // of the selected drive
    std::optional<TEtatXorriso> media_;
    std::optional<std::int64_t> espaceLibre_;
    int vitesse_ = 0;
    std::string nomVolume_;
    std::filesystem::path racine_;            // of the prepared image
    std::vector<std::filesystem::path> ajouts_;  // files and folders it adds to the disc

    TOperation operation_ = TOperation::Aucune;
    std::unique_ptr<TLecteurSortieXorriso> sortie_;  // of the running operation
    std::unique_ptr<platform::Process> processus_;
    std::string erreurDemarrage_;
    std::optional<TAvancementGravure> fin_;  // of the last operation, until the next one
    std::unique_ptr<platform::Process> ejection_;
};

// The burner over the xorriso found along PATH (not ready when there is none).
std::unique_ptr<TXorrisoBurner> CreeGraveurXorriso(std::vector<std::string> adresses = {});

// Names a run's failure: its worst message of severity FAILURE or above, else a generic text.
std::string TexteEchecXorriso(const TEtatXorriso& etat, int code);

}  // namespace karvelon
