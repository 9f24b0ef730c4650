#pragma once
// A chart container: a sunken frame that shows one window of a shared plage, shifted by its
// Decalage and as wide as its Amplitude, with margins shared by its layers and a dated title.
// It paints its title, then its layers back to front, and hands them the mouse: a click, double
// click, press, release or context menu goes to the first layer that accepts it, a move to every
// accepting layer.
#include <functional>
#include <string>
#include <vector>

#include <QtWidgets/QFrame>

#include "display/charts/zemCalques.h"
#include "display/core/zemPlages.h"

namespace karvelon {

// Scoped: tpInconnu is taken by the reading kinds.
enum class TTitrePosition : int { tpInconnu = 0, tpLeft, tpCenter, tpNone };

struct TMarge {
    int Haut = 10;
    int Bas = 5;
    int Droite = 20;
    int Gauche = 20;
};

class TzemConteneur : public QFrame, public IObserver, public IzemPlageConteneur {
public:
    explicit TzemConteneur(QWidget* parent = nullptr);
    ~TzemConteneur() override;

    TzemPlage* GetzemPlage() const { return plage_; }
    void SetzemPlage(TzemPlage* value);
    double GetDecalage() const override { return decalage_; }
    void SetDecalage(double value);
    double GetAmplitude() const override { return amplitude_; }
    void SetAmplitude(double value) override;

    const TMarge& Marge() const { return marge_; }
    // Changes one margin (a member pointer of TMarge) and repaints.
    void SetMarge(int TMarge::*which, int value);
    void SetMarges(int haut, int bas, int gauche, int droite);

    TTitrePosition GetTitrePosition() const { return titrePosition_; }
    void SetTitrePosition(TTitrePosition value);
    const std::string& GetTitreFormat() const { return titreFormat_; }
    void SetTitreFormat(const std::string& value);
    void SetTitreComplement(const std::string& value);
    const std::string& Titre() const { return titre_; }
    QPoint TitrePos() const { return titrePos_; }
    bool IsTitreVisible() const { return titreVisible_; }
    bool LogoEteHiverVisible = false;
    TShiftState LastShift;

    // The layers in child order, back-most first (links).
    const std::vector<TzemCalque*>& Calques() const { return calques_; }
    // False when a tab page above it is not the shown one.
    bool IsVisible() const;

    void UpdateTitre();
    void RefreshCalques();

    // Mouse dispatch (control coordinates of the layers).
    void DispatchClick(TDateTime date);
    void DispatchDblClick(TDateTime date);
    void DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void DispatchMouseMove(TShiftState shift, int x, int y);
    void DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void DispatchContextPopup(QPoint pos, bool& handled);
    QPoint LastMousePos() const { return lastMousePos_; }

    // Observer of the plage.
    void Update(ISubject* subject, TSubjectStatus* status) override;

    // Raised by layers that open a menu over a hint window.
    std::function<void(TzemConteneur& sender)> OnDestroyHintWindow;
    // Set by forms that supply a hint window to the layers that want one; never raised here.
    std::function<void(TzemConteneur& sender, QWidget*& hintWindow)> OnNeedHintWindow;

    // The hint of the front-most layer whose hints are on and whose hint is not empty, else
    // empty; the container shows it as plain text (its tool tip).
    std::string Bulle() const;
    void AppliqueBulle();
    // A layer's cursor request: the arrow unsets the container's own cursor.
    void AppliqueCurseur(Qt::CursorShape shape);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class TzemCalque;
    void Lie(TzemCalque& calque);
    void Delie(TzemCalque& calque);
    void PlaceTitre();
    void PaintLogoEteHiver(QPainter& painter);
    TDateTime DateSouris(int x) const;

    TzemPlage* plage_ = nullptr;  // not owned
    double decalage_ = 0;
    double amplitude_ = 1.0;
    TMarge marge_;
    TTitrePosition titrePosition_ = TTitrePosition::tpLeft;
    std::string titreFormat_;
    std::string titreDate_;
    std::string titreComplement_;
    std::string titre_ = "???";
    QPoint titrePos_{4, 4};
    bool titreVisible_ = true;
    std::vector<TzemCalque*> calques_;
    QPoint lastMousePos_;
    bool pressed_ = false;
};

// Halves (plus) or doubles (moins) the container's width around the window's centre.
void ConteneurZoomPlus(TzemConteneur& conteneur);
void ConteneurZoomMoins(TzemConteneur& conteneur);

// Button and modifier state of a Qt mouse event.
TMouseButton ToMouseButton(Qt::MouseButton button);
TShiftState ToShiftState(Qt::KeyboardModifiers modifiers);

}  // namespace karvelon
