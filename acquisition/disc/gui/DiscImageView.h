#pragma once
// The view of a scanned disc: its front and back images, and over the front a 24-hour ring that
// shows the activity segments it was last sent. The user's gestures on the ring come back as
// events; the view itself recognises nothing in the images.
//
// Segments travel as a text of items "letter,start,end,km;" (minutes after midnight), the letters
// of the disc activity table: C driving, T work, D availability, R rest.
#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class QMenu;
class QPainter;

namespace karvelon {

// The events of a disc-image view, which its form relays to the form's user.
struct TEvenementsImageDisque {
    std::function<void(int index)> OnSelectionChange;
    // A limit dragged: the segment, whether its start (else its end) moved, the new minute.
    std::function<void(int index, bool debut, int minute)> OnSegmentSizeChange;
    std::function<void(int index)> OnSegmentDivide;
    std::function<void(int index, char lettre)> OnActivityTypeChange;
    // A new activity drawn on the ring, clockwise from start to end (end < start past midnight).
    std::function<void(int debut, int fin)> OnActivityInsertion;
    std::function<void()> OnManualCenter;
};

// The calls a disc-image form makes on its view (tests give the form a scripted double).
class IDiscImageView : public TEvenementsImageDisque {
public:
    virtual ~IDiscImageView();

    virtual QWidget& Widget() = 0;
    // Loads the front and back images (JPEG); the brand code is a one-character text.
    virtual void LoadImages(const QString& front, const QString& back, const QString& brandCode) = 0;
    // Query 128 answers the segments last sent (empty at first); other queries answer nothing.
    virtual QString Query(int code, const QString& text) = 0;
    // Zooms in percent of the image's own size; 0 fits the image to its place.
    virtual int frontZoom() const = 0;
    virtual void setFrontZoom(int zoom) = 0;
    virtual int backZoom() const = 0;
    virtual void setBackZoom(int zoom) = 0;
    // The selected segment, -1 for none; setting it raises no event.
    virtual int selectedIndex() const = 0;
    virtual void setSelectedIndex(int index) = 0;
    virtual QString activities() const = 0;
    virtual void setActivities(const QString& text) = 0;
};

inline constexpr int kQuerySegments = 128;

struct TSegmentVue {
    char Lettre = 'R';
    int Debut = 0;
    int Fin = 0;
    int Km = 0;
};
// The segments of an activities text; an item that is not "letter,start,end,km" is skipped, minutes
// are kept within 0..1440.
std::vector<TSegmentVue> LitSegments(const QString& text);
QString EcritSegments(const std::vector<TSegmentVue>& segments);

class DiscImageView final : public QWidget, public IDiscImageView {
    Q_OBJECT
public:
    explicit DiscImageView(QWidget* parent = nullptr);
    ~DiscImageView() override;

    QWidget& Widget() override { return *this; }
    void LoadImages(const QString& front, const QString& back, const QString& brandCode) override;
    QString Query(int code, const QString& text) override;
    int frontZoom() const override { return frontZoom_; }
    void setFrontZoom(int zoom) override;
    int backZoom() const override { return backZoom_; }
    void setBackZoom(int zoom) override;
    int selectedIndex() const override { return selected_; }
    void setSelectedIndex(int index) override;
    QString activities() const override { return EcritSegments(segments_); }
    void setActivities(const QString& text) override;

    bool FrontLoaded() const { return !front_.isNull(); }
    bool BackLoaded() const { return !back_.isNull(); }
    QString BrandCode() const { return brand_; }

    // Geometry of the ring in widget coordinates.
    QPointF Centre() const;
    double RayonInterieur() const;
    double RayonExterieur() const;
    // The point of the ring's middle circle at that minute, and the minute under a point.
    QPointF PointMinute(double minute) const;
    double MinuteAuPoint(QPointF point) const;
    // The segment under a point of the ring; -1 elsewhere.
    int SegmentAuPoint(QPointF point) const;

    // What the context menu offers at a point: divide the segment, change its type, centre there.
    std::unique_ptr<QMenu> MenuContextuel(QPointF point);
    // Puts the ring's centre at the point and tells the user of the view.
    void Recentre(QPointF point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Limite {
        int Index = -1;
        bool Debut = true;
    };
    enum class Geste { Aucun, Clic, Limite, Trace };

    QRectF ZoneFront() const;
    QRectF ZoneBack() const;
    QRectF Disque() const;
    bool SurAnneau(QPointF point) const;
    Limite LimiteAuPoint(QPointF point) const;
    void DessineAnneau(QPainter& painter) const;
    // The part of the ring from the minute on, clockwise for that many minutes.
    void DessineSegment(QPainter& painter, double debut, double duree, const QColor& couleur) const;
    void FinitGeste(QPointF point);

    QImage front_;
    QImage back_;
    QString brand_;
    int frontZoom_ = 0;
    int backZoom_ = 0;
    int selected_ = -1;
    std::vector<TSegmentVue> segments_;
    QPointF centre_{0.5, 0.5};  // in fractions of the front disc's square

    Geste geste_ = Geste::Aucun;
    QPointF appui_;
    Limite limite_;
    double minuteAppui_ = 0;
    double course_ = 0;  // minutes swept clockwise since the press
    double minuteCourante_ = 0;
};

}  // namespace karvelon
