#pragma once
// The acquisition status window: one line per running reading session (what is read, its holder,
// its period, the current step and a progress bar), shown while a line exists.
#include <QFrame>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/sources/uZemSources.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace karvelon::acquisition {

// The frame of one status line.
class TframeCardStatus : public QFrame {
    Q_OBJECT
public:
    explicit TframeCardStatus(QWidget* parent = nullptr);

    QLabel* labelTypeCarte;
    QLabel* labelCardHolder;
    QLabel* labelPeriode;
    QLabel* labelEtat;
    QProgressBar* ProgressBar1;
};

// One status line.
struct TSessionStatus {
    std::uint32_t SessionID = 0;  // 0 once the session has ended
    std::string NomSource;
    std::string Nom;
    std::string Detenteur;
    std::string Periode;
    std::string Etat;
    std::string DernierTexte;
    std::string TypeLibelle;
    bool Termine = false;
    std::chrono::steady_clock::time_point HeureFin{};
    // On the window's panel; the line frees it (a frame leaves its parent when freed).
    std::unique_ptr<TframeCardStatus> Frame;
};

class TFichStatus : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodeTimerMs = 1000;
    static constexpr int kPositionInitiale = 22;

    explicit TFichStatus(QWidget* parent = nullptr);
    ~TFichStatus() override;

    // A line for the session unless it has one; state: source name + " : insertion".
    void AjouteSession(std::uint32_t sessionID, const std::string& nomSource);
    // Updates the session's line from a source event; a session without a line is ignored.
    void MajSession(std::uint32_t sessionID, TZem_SourceEventType evType, int valeur,
                    const std::string& texte);
    void SetNom(std::uint32_t sessionID, const std::string& texte);
    void SetTypeLibelle(std::uint32_t sessionID, const std::string& texte);
    void SetDetenteur(std::uint32_t sessionID, const std::string& texte);
    void SetPeriode(std::uint32_t sessionID, const std::string& texte);
    // Two digits: tens horizontal, units vertical (0 near the start, 1 centred, 2 near the end).
    void SetPosition(int code);
    int Position() const { return position_; }

    // One tick of the window's timer: ended lines go, the others' state texts turn, the frames
    // are laid out and the window shown, or hidden when no line is left.
    void Tick();

    int NombreLignes() const { return static_cast<int>(lignes_.size()); }
    const TSessionStatus& Ligne(int i) const { return *lignes_.at(static_cast<std::size_t>(i)); }
    // The line of a running session; nullptr when it has none.
    const TSessionStatus* LigneSession(std::uint32_t sessionID) const;
    QTimer* Timer1() const { return timer_; }
    QWidget* Panel() const { return panel_; }

private:
    TSessionStatus* Trouve(std::uint32_t sessionID);
    void Modifie(std::uint32_t sessionID, std::string TSessionStatus::*champ, const std::string& texte);
    void AfficheLigne(TSessionStatus& ligne);
    void Dispose();

    std::vector<std::unique_ptr<TSessionStatus>> lignes_;
    QLabel* titre_;
    QWidget* panel_;
    QTimer* timer_;
    int position_ = kPositionInitiale;
};

}  // namespace karvelon::acquisition
