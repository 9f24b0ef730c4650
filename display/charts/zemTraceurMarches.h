#pragma once
// Steps of one-pixel lines (a vertical line, then a horizontal one), collected in drawing order
// and drawn at once. Each pixel takes the colour of the last step that covers it, as when every
// step is drawn in turn with a one-pixel pen, but is drawn once: a day of one-second records puts
// dozens of steps on each pixel column, and drawing them one by one takes many frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QtCore/QRect>
#include <QtGui/QColor>

class QPainter;

namespace karvelon {

class TTraceurMarches {
public:
    // Pixels outside the area are left out (the area of the control).
    explicit TTraceurMarches(const QRect& zone = QRect()) : zone_(zone) {}
    void SetZone(const QRect& zone) { zone_ = zone; }

    // Room for that many steps.
    void Reserve(std::size_t steps) { traits_.reserve(steps); }
    // The number of a colour for the steps.
    std::uint16_t Couleur(const QColor& couleur);
    // With verticale, the line x1 from y1 to y2; then the line y2 from x1 to x2 (ends included),
    // in a colour numbered by Couleur since the last Dessine.
    void Marche(int x1, int y1, int x2, int y2, std::uint16_t couleur, bool verticale) {
        traits_.push_back({x1, y1, x2, y2, couleur, verticale});
    }
    // Draws what the steps leave visible with a one-pixel solid pen, then forgets the steps (its
    // memory is kept for the next ones).
    void Dessine(QPainter& painter);

private:
    struct Trait {
        int x1, y1, x2, y2;
        std::uint16_t couleur;  // index in couleurs_
        bool verticale;
    };
    class Grille;
    QRect Boite() const;  // of the steps

    QRect zone_;
    std::vector<Trait> traits_;
    std::vector<QColor> couleurs_;
    std::vector<QRgb> rgb_;  // of couleurs_
    std::vector<std::uint16_t> grilleCouleurs_;
    std::vector<int> grilleSuivants_;
};

}  // namespace karvelon
