#pragma once
// The week view: seven day rows (activities with their day codes, daily-rest marks and event
// icons) over a time scale, with a vertical scroll bar on the shared plage; the mouse wheel
// scrolls the week through the wheel frame that holds them all.
#include <array>
#include <memory>

#include "display/charts/UnitFrameMouseWheel.h"
#include "display/charts/zemCalqueEventEvenement.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemCalquesEventActiviteCJ.h"
#include "display/charts/zemCalquesEventReposJ.h"
#include "display/charts/zemConteneurs.h"
#include "display/charts/zemScrollBars.h"
#include "display/panels/VisualContainers.h"

namespace karvelon {

class TActiviteSemaine : public TCustomVisualContainer {
public:
    static constexpr int kJours = 7;
    static constexpr int kHauteurEchelle = 30;

    explicit TActiviteSemaine(QWidget* parent = nullptr);
    ~TActiviteSemaine() override;

    // The first row's plage; setting one gives it to the rows (with the summer/winter change
    // logo), the scale row and the scroll bar.
    TzemPlage* GetzemPlage() const { return lignes_[0]->GetzemPlage(); }
    void SetzemPlage(TzemPlage* plage);
    TzemEventQuery* GetzemEventQuery() const { return activites_[0]->GetzemEventQuery(); }
    void SetzemEventQuery(TzemEventQuery* query);
    bool GetReadOnly() const { return activites_[0]->GetReadOnly(); }
    void SetReadOnly(bool value);
    void RefreshConteneurs();

    TFrameMouseWheel& FrameMouseWheel() const { return *frame_; }
    TzemConteneur& Ligne(int jour) const { return *lignes_.at(static_cast<size_t>(jour)); }
    TzemCalqueEventActivite& CalqueActivite(int jour) const { return *activites_.at(static_cast<size_t>(jour)); }
    TzemCalqueEventActiviteCJ& CalqueCJ(int jour) const { return *codes_.at(static_cast<size_t>(jour)); }
    TzemCalqueEventReposJ& CalqueReposJ(int jour) const { return *repos_.at(static_cast<size_t>(jour)); }
    TzemCalqueEventEvenement& CalqueEvenement(int jour) const { return *evenements_.at(static_cast<size_t>(jour)); }
    TzemConteneur& LigneEchelle() const { return *ligneEchelle_; }
    TzemCalqueEchelleTemps& Echelle() const { return *echelle_; }
    TzemNGScrollBar& ScrollBar() const { return *scrollBar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreeLigne(size_t jour);
    void Place();

    TFrameMouseWheel* frame_ = nullptr;
    std::array<TzemConteneur*, kJours> lignes_{};
    std::array<std::unique_ptr<TzemCalqueEventActivite>, kJours> activites_;
    std::array<std::unique_ptr<TzemCalqueEventActiviteCJ>, kJours> codes_;
    std::array<std::unique_ptr<TzemCalqueEventReposJ>, kJours> repos_;
    std::array<std::unique_ptr<TzemCalqueEventEvenement>, kJours> evenements_;
    TzemConteneur* ligneEchelle_ = nullptr;
    std::unique_ptr<TzemCalqueEchelleTemps> echelle_;
    TzemNGScrollBar* scrollBar_ = nullptr;
};

}  // namespace karvelon
