#pragma once
// The parameter strip above a block graph: one panel per graph of the holder kind's collection
// (drivers and vehicles have their own), each with a check box and, for the speed graph, curve
// buttons and a reference speed. Checking a box adds its block to the block graph, unchecking
// removes it; the whole choice reads and writes as one parameter text ("@" + graph type digit +
// the panel's text, per shown block, e.g. "@1O@5OONN090").
#include <functional>
#include <string>
#include <vector>

#include "display/charts/zemParamsBlockGraph2.h"
#include "display/panels/VisualContainers.h"

namespace karvelon {

class TzemBlockGraph;
class TzemPlage;
class TzemParamsBlockGraph;

// EventType 1: the reference speed of a speed panel changed (Value).
using TzemParamsBlockGraphEvent = std::function<void(TzemParamsBlockGraph& sender, int eventType, int value)>;

class TzemParamsBlockGraph : public TCustomVisualContainer {
public:
    explicit TzemParamsBlockGraph(QWidget* parent = nullptr);
    ~TzemParamsBlockGraph() override;

    TzemParamsBlockGraphEvent OnEventFired;
    TOnNeedList OnNeedList;

    // The block graph fed (a link).
    TzemBlockGraph* GetZemBlockGraph() const { return blockGraph_; }
    void SetZemBlockGraph(TzemBlockGraph* value) { blockGraph_ = value; }
    // The window of new blocks (a link).
    TzemPlage* GetzemPlage() const { return plage_; }
    void SetzemPlage(TzemPlage* value) { plage_ = value; }

    TTypeProprietaire GetTypeProprietaire() const { return typeProprietaire_; }
    // Frees the panels of the current collection, clears the block graph, then makes the panels
    // of the new kind's collection. EClassNotFound for an item whose class is not registered.
    void SetTypeProprietaire(TTypeProprietaire value);

    // The graphs of each holder kind, filled by the owner form.
    TzemParamsGraphs zemParamsGraphsConducteur;
    TzemParamsGraphs zemParamsGraphsVehicule;
    // The driver collection for drivers, the vehicle one for vehicles, else nullptr.
    TzemParamsGraphs* GraphesCourants();
    const TzemParamsGraphs* GraphesCourants() const;

    // The shown blocks in their order as a parameter text; empty without block graph.
    std::string GetParams() const;
    // Applies a parameter text entry by entry (nothing when it is the last one applied). A type
    // or speed that is not a number raises EConvertError after the entries before it are applied.
    void SetParams(const std::string& text);

    // Adds, removes and updates the blocks of the selected graphs (type 0: all).
    void UpdateGraphes(TTypeGraph type);
    // UpdateGraphes, then the block graph's refresh and read-only state.
    void Refresh(TTypeGraph type);
    // Halves (doubles) the amplitude of new blocks and zooms every shown block in (out).
    void ZoomPlus();
    void ZoomMoins();
    // Refreshes the block graph.
    void RefreshGraphes();

    // The amplitude of new blocks (days).
    double Amplitude() const { return amplitude_; }

    // The handler of every panel control.
    void CheckBoxGr1Click(QObject* sender);

    // All the panels on one row; at least the widest one.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreerPanneaux();
    // The panels side by side, on further rows when the strip is too narrow for them.
    void PlacePanneaux();
    void LiberePanneaux();
    std::vector<TzemParamsGraphPanel*> Panneaux() const;
    TzemParamsGraphPanel* PanneauDe(QObject* control) const;

    TzemBlockGraph* blockGraph_ = nullptr;  // not owned
    TzemPlage* plage_ = nullptr;            // not owned
    TTypeProprietaire typeProprietaire_ = tpInconnu;
    double amplitude_ = 0.25;
    std::string dernierParams_;
};

}  // namespace karvelon
