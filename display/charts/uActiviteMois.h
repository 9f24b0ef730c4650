#pragma once
// The month view: a calendar of 6 x 7 day cells on its own month plage, each cell a tiny one-day
// chart with its day codes, under the day names, with a scroll bar that moves the month. A click
// or double click on a cell reaches the owner with the date under the mouse.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemCalquesEventActiviteCJ.h"
#include "display/charts/zemConteneurs.h"
#include "display/core/zemPlages.h"
#include "display/charts/zemScrollBars.h"
#include "display/panels/VisualContainers.h"

class QLabel;

namespace karvelon {

class TActiviteMois : public TCustomVisualContainer {
public:
    static constexpr int kCases = 42;

    explicit TActiviteMois(QWidget* parent = nullptr);
    ~TActiviteMois() override;

    virtual TDateTime GetPosition() const { return plage_.GetPositionAffectee(); }
    virtual void SetPosition(TDateTime date) { plage_.SetPositionAffectee(date); }
    // The month's "mmmm yyyy".
    virtual std::string GetLibellePeriode() { return plage_.GetLibellePeriode(); }

    // The query of the cells' layers (the first cell's).
    TzemEventQuery* GetzemEventQuery() const;
    void SetzemEventQuery(TzemEventQuery* query);
    const IZemLocalizer* GetZemLocalizer() const { return plage_.zemLocalizer; }
    void SetZemLocalizer(const IZemLocalizer* localizer) { plage_.zemLocalizer = localizer; }
    void RefreshConteneurs();

    std::function<void(TActiviteMois& sender, TDateTime position)> OnPositionChange;
    std::function<void(TActiviteMois& sender, TDateTime positionClick)> OnCalqueClick;
    std::function<void(TActiviteMois& sender, TDateTime positionClick)> OnCalqueDoubleClick;

    TzemPlage& Plage() { return plage_; }
    TzemConteneur& Case(int index) const { return *cases_.at(static_cast<size_t>(index)); }
    TzemCalqueEventActiviteUnJour& CalqueJour(int index) const { return *jours_.at(static_cast<size_t>(index)); }
    TzemCalqueEventActiviteCJ& CalqueCJ(int index) const { return *codes_.at(static_cast<size_t>(index)); }
    QLabel& LabelJour(int colonne) const { return *labels_.at(static_cast<size_t>(colonne)); }
    TzemNGScrollBar& ScrollBar() const { return *scrollBar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place();

    // The plage outlives the layers and goes before the cells (Qt children), which it tells.
    TzemPlage plage_;
    std::array<TzemConteneur*, kCases> cases_{};
    std::array<std::unique_ptr<TzemCalqueEventActiviteUnJour>, kCases> jours_;
    std::array<std::unique_ptr<TzemCalqueEventActiviteCJ>, kCases> codes_;
    std::array<QLabel*, 7> labels_{};
    TzemNGScrollBar* scrollBar_ = nullptr;
};

}  // namespace karvelon
