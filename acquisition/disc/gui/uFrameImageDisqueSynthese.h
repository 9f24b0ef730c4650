#pragma once
// One thumbnail of the disc-image management form: a disc drawn as a circle with its date and start
// time; blue when ticked for reading, silver once read.
#include <functional>
#include <string>

#include <QtWidgets/QFrame>

#include "acquisition/disc/uGestionImagesDisque.h"

class QLabel;
class QMenu;

namespace karvelon {

class TFrameImageDisqueSynthese : public QFrame {
    Q_OBJECT
public:
    static constexpr int kCote = 90;

    // Named "FrameDisque" + numero.
    TFrameImageDisqueSynthese(QWidget* parent, int numero);

    void Affiche(const std::string& date, const std::string& heure, TEtatVignette etat);
    int Numero() const { return numero_; }
    TEtatVignette Etat() const { return etat_; }
    // The colour of the circle for the state.
    static QColor CouleurDisque(TEtatVignette etat);

    QLabel* LabelDate = nullptr;
    QLabel* LabelHeureDebut = nullptr;
    QMenu* PopupMenu = nullptr;  // "Afficher images disque"

    std::function<void()> OnClic;
    std::function<void()> OnDoubleClic;
    std::function<void()> OnAfficherImages;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int numero_;
    TEtatVignette etat_ = TEtatVignette::Normale;
};

}  // namespace karvelon
