#pragma once
// The four activity types with their pictures: the C/T/D/R selector (four toggle buttons, at most
// one down) and the totals display (each picture followed by a duration, then a distance).
#include <array>
#include <functional>

#include <QtWidgets/QFrame>

#include "tacho/model/zemActivites.h"

class QLabel;
class QToolButton;

namespace karvelon {

// The types in the panels' order: driving, work, availability, rest.
inline constexpr std::array<TActiviteType, 4> kTypesCTDR{atConduite, atTravail, atDispo, atRepos};

class TzemActivitePanel : public QFrame {
    Q_OBJECT
public:
    explicit TzemActivitePanel(QWidget* parent = nullptr);
};

class TzemActivitePanelCTDR : public TzemActivitePanel {
    Q_OBJECT
public:
    explicit TzemActivitePanelCTDR(QWidget* parent = nullptr);

    // Releasing the only button down reports atInconnu; without it the button stays down.
    bool AcceptInconnu() const { return acceptInconnu_; }
    void SetAcceptInconnu(bool value) { acceptInconnu_ = value; }

    // The first type down (driving, work, availability, rest), atInconnu when none is.
    TActiviteType ActiviteType() const;
    // Each button down exactly when its type is the value; no event.
    void SetActiviteType(TActiviteType type);
    TActiviteTypes ActiviteTypes() const;
    // Each button down exactly when its type is in the set; then OnCTDRClick with ActiviteType.
    void SetActiviteTypes(TActiviteTypes types);
    bool Flag(TActiviteType type) const;
    void SetFlag(TActiviteType type, bool down);
    bool FlagConduite() const { return Flag(atConduite); }
    bool FlagTravail() const { return Flag(atTravail); }
    bool FlagDispo() const { return Flag(atDispo); }
    bool FlagRepos() const { return Flag(atRepos); }

    QToolButton& Bouton(TActiviteType type) const;

    std::function<void(TzemActivitePanelCTDR& sender, TActiviteType type)> OnCTDRClick;

private:
    void BoutonClick(std::size_t index);
    void Report();

    bool acceptInconnu_ = true;
    std::array<QToolButton*, 4> buttons_{};  // Qt children of the panel
};

class TZemActiviteDisplayCTDR_Kms : public TzemActivitePanel {
    Q_OBJECT
public:
    explicit TZemActiviteDisplayCTDR_Kms(QWidget* parent = nullptr);

    // A duration in days, shown as the time of day it gives ("hh:nn").
    void SetConduite(TDateTime duree) { SetDuree(atConduite, duree); }
    void SetTravail(TDateTime duree) { SetDuree(atTravail, duree); }
    void SetDispo(TDateTime duree) { SetDuree(atDispo, duree); }
    void SetRepos(TDateTime duree) { SetDuree(atRepos, duree); }
    void SetDuree(TActiviteType type, TDateTime duree);
    // "(" + the distance + ")".
    void SetKms(int kms);

    QLabel& Label(TActiviteType type) const;
    QLabel& LabelKms() const { return *kms_; }
    QToolButton& Bouton(TActiviteType type) const;

private:
    void AjouterPaire(std::size_t index, int& left);

    std::array<QToolButton*, 4> buttons_{};  // Qt children of the panel
    std::array<QLabel*, 4> labels_{};
    QLabel* kms_ = nullptr;
    int pairWidth_ = 0;
};

}  // namespace karvelon
