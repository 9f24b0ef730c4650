#pragma once
// The coupling of a record form's month, week and day charts: clicks in the views move the other
// windows and store the control's display date, the date button moves the week, day and zoom
// windows, the tab titles follow the windows and the month view follows the week into another
// week number. The driver and vehicle forms share it.
#include <functional>

#include "tacho/model/zemDates.h"

class QTabWidget;
class QWidget;

namespace karvelon {

class TActiviteMois;
class TControle;
class TzemPlage;
class TzemSpeedDateTime;

class TCouplageGraphiques {
public:
    struct TVues {
        TActiviteMois* Mois = nullptr;
        TzemPlage* Semaine = nullptr;
        TzemPlage* Jour = nullptr;
        TzemPlage* Zoom = nullptr;
        TzemSpeedDateTime* Navigateur = nullptr;
        QTabWidget* Pages = nullptr;  // month, week and day sub-pages, in that order
    };
    // controle: the control whose display date is stored; borne: gives a window the days of the
    // holder's activities.
    TCouplageGraphiques(TVues vues, std::function<TControle*()> controle, std::function<void(TzemPlage&)> borne);
    ~TCouplageGraphiques();
    TCouplageGraphiques(const TCouplageGraphiques&) = delete;
    TCouplageGraphiques& operator=(const TCouplageGraphiques&) = delete;

    // ---- the handlers ----
    void ClicMois(TDateTime date, bool double_);
    void ClicSemaine(TDateTime date, bool double_);
    void ClicJour(TDateTime date);
    void DateChange(TDateTime date);
    void SemaineDeplacee(TDateTime position);
    // The sub-page's tab title from its window's period.
    void RenommeOnglet(int sousPage, TzemPlage& plage);
    // Moves the window of the sub-page (1 month, 2 week, 3 day) one page (sens < 0 back); false
    // without one.
    bool PageFenetre(int vue, int sens);

private:
    void Positionne(TDateTime jour);

    TVues vues_;
    std::function<TControle*()> controle_;
    std::function<void(TzemPlage&)> borne_;
};

}  // namespace karvelon
