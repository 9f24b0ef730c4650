#pragma once
// Layers of a chart: plain objects painted by their container (TzemConteneur) over one time
// axis, back-most first. TzemCalque takes the mouse actions the container hands it,
// TzemCalqueCustom adds margins, time window, coordinate conversion and drawing, TzemCalqueEvent
// binds a layer to an event query, which refreshes it.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QColor>

#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemSelectionActivite2.h"

class QImage;
class QPainter;
class QWidget;

namespace karvelon {

class TzemConteneur;
class TzemPlage;

// The chart's mark images by name ("BMP_REPOSJ"...), from the library's own resources; a null
// image for an unknown name.
QImage ChartImage(const char* name);

class EZEMCalqueCreate : public EZEMException {
public:
    EZEMCalqueCreate();
};

// A clickable rectangle of a layer (control coordinates): 0 the bar, 1 start, 2 end, 3 height.
struct TZoneMouse {
    TZoneMouse(QRect zone, std::int32_t idActivite, std::uint8_t poignee);
    QRect Zone;  // normalised; Right and Bottom exclusive
    std::int32_t IdActivite;
    std::uint8_t Poignee;
};

class TZoneMouseList {
public:
    void Add(const QRect& zone, std::int32_t idActivite, std::uint8_t poignee);
    void Clear() { zones_.clear(); }
    int GetCount() const { return static_cast<int>(zones_.size()); }
    const TZoneMouse& GetItem(int index) const { return *zones_.at(static_cast<size_t>(index)); }
    // The first zone holding (x, y), or nullptr.
    const TZoneMouse* ZoneAt(int x, int y) const;
    // Moves every handle to the front, the later-added ahead of the earlier.
    void PrioritePoignees();

private:
    std::vector<std::unique_ptr<TZoneMouse>> zones_;
};

// Appends the query's events of a class that overlap the local period and pass the filter.
// Activities go through the query; other events are taken from its base's list, since the
// base's version filter keeps nothing but activities.
void SelectEvenementsBase(const TzemEventQuery& query, TEventClass eventClass, TEventList& dest,
                          TDateTime debutLocal, TDateTime finLocal, const TZemEventFilterRef& filter);
template <class E>
void SelectEvenements(const TzemEventQuery& query, TEventList& dest, TDateTime debutLocal, TDateTime finLocal,
                      const TZemEventFilterRef& filter = nullptr) {
    if constexpr (std::is_base_of_v<TEventActivite, E>)
        query.SelectEvents(TEventClass::Of<E>(), dest, debutLocal, finLocal, filter);
    else
        SelectEvenementsBase(query, TEventClass::Of<E>(), dest, debutLocal, finLocal, filter);
}

// Rounds to the nearest integer, halves to even; 0 when the value is not a finite int.
int ArrondiPixel(double value);
// Chart x of date in a window of rwidth pixels: dates past 1000 days are taken at 1000 days.
int DateToXFenetre(TDateTime date, TDateTime debut, double amplitude, int rwidth);

class TzemCalque {
public:
    TzemCalque() = default;
    virtual ~TzemCalque();
    TzemCalque(const TzemCalque&) = delete;
    TzemCalque& operator=(const TzemCalque&) = delete;

    // The parent must be a container (EZEMCalqueCreate otherwise, the layer stays unparented);
    // nullptr unparents. The container links the layer, it does not own it.
    void SetParent(QWidget* parent);
    TzemConteneur* zemConteneur() const { return conteneur_; }

    bool GetReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // A hidden layer is not painted.
    bool GetVisible() const { return visible_; }
    void SetVisible(bool value);
    std::string Name;

    int Width() const;
    int Height() const;
    void Invalidate() const;
    virtual void Paint(QPainter& painter);

    virtual void RefreshCalque() = 0;
    virtual bool CanCalqueClick() { return false; }
    virtual bool CanCalqueDblClick() { return false; }
    virtual bool CanCalqueMouseDown(TMouseButton, TShiftState, int, int) { return false; }
    virtual bool CanCalqueMouseMove(TShiftState, int, int) { return false; }
    virtual bool CanCalqueMouseUp(TMouseButton, TShiftState, int, int) { return false; }
    virtual bool CanCalqueContextPopup(QPoint) { return false; }
    virtual void DoCalqueClick() {}
    virtual void DoCalqueDblClick() {}
    virtual void DoCalqueMouseDown(TMouseButton, TShiftState, int, int) {}
    virtual void DoCalqueMouseMove(TShiftState, int, int) {}
    virtual void DoCalqueMouseUp(TMouseButton, TShiftState, int, int) {}
    virtual void DoCalqueContextPopup(QPoint, bool& handled) { (void)handled; }
    // True for a layer the container must pass over when dispatching clicks.
    virtual bool IsClickIgnore() const { return false; }

    // Where the mouse was last seen on the container (control coordinates).
    QPoint CursorPos() const;

    // The layer's hint, shown by the container when hints are on (see TzemConteneur::Bulle).
    const std::string& GetHint() const { return hint_; }
    void SetHint(const std::string& value);
    bool GetShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    // The mouse cursor over the container; the default arrow gives the container its own back.
    Qt::CursorShape GetCurseur() const { return curseur_; }
    void SetCurseur(Qt::CursorShape value);

private:
    friend class TzemConteneur;
    TzemConteneur* conteneur_ = nullptr;  // link; the container forgets the layer when it goes
    bool readOnly_ = false;
    bool visible_ = true;
    std::string hint_;
    bool showHint_ = false;
    Qt::CursorShape curseur_ = Qt::ArrowCursor;
};

class TzemCalqueCustom : public TzemCalque {
public:
    int GetMargeHaut() const;
    int GetMargeBas() const;
    int GetMargeGauche() const;
    int GetMargeDroite() const;
    void SetMargeHaut(int value);
    void SetMargeBas(int value);
    void SetMargeGauche(int value);
    void SetMargeDroite(int value);

    int RHeight() const { return Height() - GetMargeBas() - GetMargeHaut(); }
    int RWidth() const { return Width() - GetMargeGauche() - GetMargeDroite(); }
    // The container's window; 0 wide without container or plage.
    TDateTime Debut() const;
    double Amplitude() const;
    TDateTime Fin() const { return Debut() + Amplitude(); }
    bool HasFenetre() const;

    int EcranX(int x) const { return x + GetMargeGauche(); }
    int EcranY(int h) const { return Height() - GetMargeBas() - h; }
    int GraphX(int x) const { return x - GetMargeGauche(); }
    int GraphY(int y) const { return Height() - GetMargeBas() - y; }
    int DateToX(TDateTime date) const { return DateToXFenetre(date, Debut(), Amplitude(), RWidth()); }
    TDateTime XToDate(int x) const;
    double XToDuree(int w) const;

    void LigneHorizontale(QPainter& painter, const QColor& colour, int h, Qt::PenStyle style) const;
    void SegmentHorizontal(QPainter& painter, const QColor& colour, int h, int x1, int x2) const;
    // Draws the project image of that name (white or the colour of pixel key as transparent) at
    // chart (x, h) when inChart, else at control (x, h).
    void DessineBitmap(QPainter& painter, int x, int h, const char* name, QPoint key, bool inChart,
                       bool keyFromPixel) const;
};

class TzemCalqueEvent : public TzemCalqueCustom, public IZemEventQueryView {
public:
    ~TzemCalqueEvent() override;
    TzemEventQuery* GetzemEventQuery() const { return query_; }
    // Registers as a view of the query (after leaving the old one).
    void SetzemEventQuery(TzemEventQuery* value);

    void RefreshCalque() override { Invalidate(); }
    void RefreshView() override { RefreshCalque(); }
    bool IsViewShowing() const override;
    std::string GetViewName() const override { return Name; }
    void QueryDestroying(TzemEventQuery& query) override;

    // Fired by the container on every mouse move, with the date under x.
    void MouseMovePosition(TShiftState shift, int x, int y);
    std::function<void(TzemCalqueEvent& sender, TShiftState shift, int x, int y, TDateTime date)>
        OnMouseMovePosition;

private:
    TzemEventQuery* query_ = nullptr;  // not owned
};

}  // namespace karvelon
