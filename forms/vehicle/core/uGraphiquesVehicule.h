#pragma once
// The rules of the vehicle form's chart and speed pages that need no widget: the display date
// derived from the last activity, the chart sub-page of the control, the speed range typed and
// the zoom buttons of the speed charts.
#include <optional>
#include <string_view>

#include "forms/driver/core/uReglesConducteur.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// The sub-page (the driver form's order) of the control's Visu_OngletActivite: 1 week, 2 day, any
// other month.
int SousPageGraphique(int visuOnglet);

// The display date of a control without one (0): the last slot-0 activity's local end, or its
// local start when the end lies after 1 January 2500. Stored only after 1 January 2000.
struct TDateAffichage {
    TDateTime Date = 0;
    bool Stockee = false;
};
TDateAffichage DateAffichageVehicule(TDateTime debutLocal, TDateTime finLocal);

// The speed range of the two edits: both trimmed texts integers and the first below the second.
struct TPlageVitesse {
    int Min = 0;
    int Max = 0;
};
std::optional<TPlageVitesse> PlageVitesseSaisie(std::string_view min, std::string_view max);

// The zoom buttons of a speed chart after a zoom: "+" while the amplitude is above 1/256 day,
// "-" while it is below 1 day.
struct TBoutonsZoom {
    bool Plus = true;
    bool Moins = true;
};
TBoutonsZoom BoutonsZoomVitesse(double amplitude);

}  // namespace karvelon
