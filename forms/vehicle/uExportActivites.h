#pragma once
// The export of activities selected on the vehicle's charts to a driver: a manual reading ("IR")
// of copies of them, made by the manual-entry source for the driver chosen in the driver choice.
class QWidget;

namespace karvelon {

class TEventList;
class TLecture;
class TVehicule;

// The reading added to the chosen driver; nullptr when cancelled or when the analysis failed
// ("Erreur" shown then). The vehicle's events are left as they are.
TLecture* ExporteActivitesConducteur(QWidget* owner, const TVehicule& vehicule, TEventList& selection);

}  // namespace karvelon
