#include "display/charts/zemTraceurMarches.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPen>

namespace karvelon {

// The pixels of an area, painted from the last step back to the first: a pixel keeps the first
// colour it gets. Each column keeps, for every pixel, the next one down that may still be free,
// so a vertical line skips what later steps already cover. The memory is the plotter's, kept
// from one paint to the next.
class TTraceurMarches::Grille {
public:
    Grille(const QRect& zone, std::vector<std::uint16_t>& couleur, std::vector<int>& suivant)
        : zone_(zone), largeur_(zone.width()), hauteur_(zone.height()), couleur_(couleur), suivant_(suivant) {
        couleur_.assign(static_cast<std::size_t>(largeur_) * hauteur_, 0);
        suivant_.resize(static_cast<std::size_t>(largeur_) * (hauteur_ + 1));
        for (int x = 0; x < largeur_; ++x)
            for (int y = 0; y <= hauteur_; ++y) suivant_[Case(x, y)] = y;
    }

    void Verticale(int x, int y1, int y2, std::uint16_t couleur) {
        x -= zone_.left();
        if (x < 0 || x >= largeur_) return;
        const int debut = std::max(std::min(y1, y2) - zone_.top(), 0);
        const int fin = std::min(std::max(y1, y2) - zone_.top(), hauteur_ - 1);
        if (debut > fin) return;
        for (int y = Libre(x, debut); y <= fin; y = Libre(x, y + 1)) Peint(x, y, couleur);
    }

    void Horizontale(int x1, int x2, int y, std::uint16_t couleur) {
        y -= zone_.top();
        if (y < 0 || y >= hauteur_) return;
        const int debut = std::max(std::min(x1, x2) - zone_.left(), 0);
        const int fin = std::min(std::max(x1, x2) - zone_.left(), largeur_ - 1);
        for (int x = debut; x <= fin; ++x)
            if (couleur_[Pixel(x, y)] == 0) Peint(x, y, couleur);
    }

    // Index + 1 of the colour of the pixel, 0 when none.
    std::uint16_t Couleur(int x, int y) const { return couleur_[Pixel(x, y)]; }

private:
    std::size_t Pixel(int x, int y) const { return static_cast<std::size_t>(x) * hauteur_ + y; }
    std::size_t Case(int x, int y) const { return static_cast<std::size_t>(x) * (hauteur_ + 1) + y; }

    // The first free pixel of column x from y on (hauteur_ when none).
    int Libre(int x, int y) {
        const std::size_t colonne = Case(x, 0);
        while (suivant_[colonne + y] != y) {
            const int saut = suivant_[colonne + suivant_[colonne + y]];
            suivant_[colonne + y] = saut;
            y = saut;
        }
        return y;
    }

    void Peint(int x, int y, std::uint16_t couleur) {
        couleur_[Pixel(x, y)] = couleur;
        suivant_[Case(x, y)] = y + 1;
    }

    QRect zone_;
    int largeur_;
    int hauteur_;
    std::vector<std::uint16_t>& couleur_;  // by column
    std::vector<int>& suivant_;
};

std::uint16_t TTraceurMarches::Couleur(const QColor& couleur) {
    const QRgb rgb = couleur.rgba();
    const auto trouvee = std::find(rgb_.begin(), rgb_.end(), rgb);
    if (trouvee != rgb_.end()) return static_cast<std::uint16_t>(trouvee - rgb_.begin());
    couleurs_.push_back(couleur);
    rgb_.push_back(rgb);
    return static_cast<std::uint16_t>(couleurs_.size() - 1);
}

QRect TTraceurMarches::Boite() const {
    if (traits_.empty()) return {};
    int gauche = traits_.front().x1, droite = gauche, haut = traits_.front().y2, bas = haut;
    for (const Trait& t : traits_) {
        const int y1 = t.verticale ? t.y1 : t.y2;
        gauche = std::min({gauche, t.x1, t.x2});
        droite = std::max({droite, t.x1, t.x2});
        haut = std::min({haut, y1, t.y2});
        bas = std::max({bas, y1, t.y2});
    }
    return QRect(QPoint(gauche, haut), QPoint(droite, bas));
}

void TTraceurMarches::Dessine(QPainter& painter) {
    const QRect etendue = Boite() & zone_;
    if (!traits_.empty() && !etendue.isEmpty()) {
        Grille grille(etendue, grilleCouleurs_, grilleSuivants_);
        for (auto t = traits_.rbegin(); t != traits_.rend(); ++t) {
            const auto couleur = static_cast<std::uint16_t>(t->couleur + 1);
            // A step within one column is its vertical line, which holds the horizontal one.
            if (!t->verticale || t->x1 != t->x2) grille.Horizontale(t->x1, t->x2, t->y2, couleur);
            if (t->verticale) grille.Verticale(t->x1, t->y1, t->y2, couleur);
        }
        // On a raster device moved at most by whole pixels, a one-pixel rectangle leaves the
        // pixels of the line and is filled row by row without the pen's spans.
        const bool remplit = painter.paintEngine() != nullptr &&
                             painter.paintEngine()->type() == QPaintEngine::Raster &&
                             painter.transform().type() <= QTransform::TxTranslate &&
                             painter.transform().dx() == std::trunc(painter.transform().dx()) &&
                             painter.transform().dy() == std::trunc(painter.transform().dy()) &&
                             !painter.testRenderHint(QPainter::Antialiasing);
        int stylo = -1;
        const auto trace = [&](int x, int debut, int fin, std::uint16_t couleur) {
            if (couleur == 0) return;
            x += etendue.left();
            if (remplit) {
                painter.fillRect(QRect(x, debut + etendue.top(), 1, fin - debut + 1), couleurs_[couleur - 1u]);
                return;
            }
            if (couleur != stylo) {
                painter.setPen(QPen(couleurs_[couleur - 1u], 1, Qt::SolidLine));
                stylo = couleur;
            }
            if (debut == fin) painter.drawPoint(x, debut + etendue.top());
            else painter.drawLine(x, debut + etendue.top(), x, fin + etendue.top());
        };
        for (int x = 0; x < etendue.width(); ++x) {
            int debut = 0;
            for (int y = 1; y <= etendue.height(); ++y) {
                if (y < etendue.height() && grille.Couleur(x, y) == grille.Couleur(x, debut)) continue;
                trace(x, debut, y - 1, grille.Couleur(x, debut));
                debut = y;
            }
        }
    }
    traits_.clear();
    couleurs_.clear();
    rgb_.clear();
}

}  // namespace karvelon
