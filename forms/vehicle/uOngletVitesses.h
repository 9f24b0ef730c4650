#pragma once
// The "Diagramme vitesses" page of the vehicle form: the speed of the vehicle's slot 0 by time
// (the stops removed) and by distance, with the speed range, the three curves, the reference line
// and the zoom of each chart.
#include <array>
#include <memory>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace karvelon {

class TEvenementsVehicule;
class TzemCalqueEchelleDistance;
class TzemCalqueEchelleTemps;
class TzemCalqueEventVitesse;
class TzemConteneur;
class TzemPlage;

class TOngletVitesses {
public:
    // Builds the page on its tab; the sources outlive it.
    TOngletVitesses(QWidget& page, TEvenementsVehicule& sources);
    ~TOngletVitesses();
    TOngletVitesses(const TOngletVitesses&) = delete;
    TOngletVitesses& operator=(const TOngletVitesses&) = delete;

    // Entering the page and its refresh: the reference line on both layers, both recomputed, the
    // distance scale on the distance layer's range, both charts repainted.
    void Rafraichit();
    // Both layers redrawn (after "&Annuler").
    void Redessine();
    // The reference line of both layers (0 to 150).
    void SetRepere(int vitesse);
    int Repere() const;

    // ---- handlers ----
    void PlageChange();
    void CourbesChange();
    // A zoom of one chart (0 time, 1 distance), in (plus) or out.
    void Zoom(int graphique, bool plus);

    TzemConteneur& Conteneur(int graphique) const { return *conteneurs_[static_cast<std::size_t>(graphique)]; }
    TzemCalqueEventVitesse& Calque(int graphique) const { return *vitesses_[static_cast<std::size_t>(graphique)]; }
    TzemCalqueEchelleDistance& EchelleDistance() const { return *echelleDistance_; }
    QLineEdit& EditMin() const { return *min_; }
    QLineEdit& EditMax() const { return *max_; }
    QSpinBox& SpinRepere() const { return *repere_; }
    QToolButton& BoutonCourbe(int index) const { return *courbes_[static_cast<std::size_t>(index)]; }
    QPushButton& BoutonZoom(int graphique, bool plus) const {
        return *zooms_[static_cast<std::size_t>(graphique * 2 + (plus ? 0 : 1))];
    }

private:
    QWidget& CreeGraphique(QWidget& parent, int graphique, const char* titre);

    TEvenementsVehicule& sources_;
    std::unique_ptr<TzemCalqueEchelleTemps> echelleTemps_;
    std::unique_ptr<TzemCalqueEchelleDistance> echelleDistance_;
    std::array<std::unique_ptr<TzemCalqueEventVitesse>, 2> vitesses_;
    // Qt children of the page.
    std::array<TzemConteneur*, 2> conteneurs_{};
    std::array<QPushButton*, 4> zooms_{};
    std::array<QToolButton*, 3> courbes_{};
    QLineEdit* min_ = nullptr;
    QLineEdit* max_ = nullptr;
    QSpinBox* repere_ = nullptr;
};

}  // namespace karvelon
