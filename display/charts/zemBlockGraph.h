#pragma once
// The block graph: a column of chart blocks (TzemUniteBlockGraph), one per chosen graph, all on
// the same short window of a shared plage and stacked by their relative heights (Hauteur). A
// block holds a title, a container with its data layer (activities or speed), a time scale, an
// events layer for the activity graphs, a centre mark and, on demand, a drop-down list. Blocks
// are swapped by dragging one onto another.
#include <memory>
#include <string>
#include <vector>

#include <QtWidgets/QFrame>

#include "display/charts/zemParamsBlockGraph2.h"

class QComboBox;
class QLabel;

namespace karvelon {

class TzemCalque;
class TzemCalqueEchelleTemps;
class TzemCalqueEvent;
class TzemCalqueEventEvenement;
class TzemConteneur;
class TzemPlage;

class TzemUniteBlockGraph : public QFrame {
public:
    // item is a link: the strip's collection outlives its blocks.
    TzemUniteBlockGraph(TzemParamsGraph& item, QWidget* parent);
    ~TzemUniteBlockGraph() override;

    TzemParamsGraph& Item() const { return *item_; }
    // Builds the title, the container on plage with that amplitude, and the layers.
    void Construire(TzemPlage* plage, double amplitude);
    // Fills the drop-down list (made the first time), selects the first entry when none is and
    // runs the list's change handler.
    void SetListe(const std::vector<std::string>& liste);

    TzemConteneur* Conteneur() const { return conteneur_; }
    QLabel* Titre() const { return titre_; }
    QFrame* Centre() const { return centre_; }
    QComboBox* Liste() const { return liste_; }
    // The activity or speed layer; nullptr for the other graph kinds.
    TzemCalqueEvent* CalqueDonnees() const { return donnees_.get(); }
    TzemCalqueEchelleTemps* CalqueEchelle() const { return echelle_.get(); }
    TzemCalqueEventEvenement* CalqueEvenements() const { return evenements_.get(); }
    // Every layer of the block.
    std::vector<TzemCalque*> Calques() const;

    // Drag and drop between blocks, also reached by the Qt drag events.
    bool AccepteDepot(const TzemUniteBlockGraph& source) const;
    void Depose(const TzemUniteBlockGraph& source);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceCentre();
    void ListeChange();
    const TzemUniteBlockGraph* SourceDrag(const QDropEvent& event) const;

    TzemParamsGraph* item_;  // link
    TzemConteneur* conteneur_ = nullptr;  // children, owned by Qt
    QLabel* titre_ = nullptr;
    QFrame* centre_ = nullptr;
    QComboBox* liste_ = nullptr;
    std::unique_ptr<TzemCalqueEvent> donnees_;
    std::unique_ptr<TzemCalqueEchelleTemps> echelle_;
    std::unique_ptr<TzemCalqueEventEvenement> evenements_;
    QPoint pressPos_;
};

// The block graph's blocks in stacking order (links; the blocks are Qt children of the graph).
using TzemListUniteBlockGraph = std::vector<TzemUniteBlockGraph*>;

class TzemBlockGraph : public QFrame {
public:
    explicit TzemBlockGraph(QWidget* parent = nullptr);
    ~TzemBlockGraph() override;

    bool GetReadOnly() const { return readOnly_; }
    // Passes the value to every layer of every block when it changes.
    void SetReadOnly(bool value);
    // Every block's container recomputes its layers, then the blocks are laid out.
    void RefreshGraphes();

    // ---- used by the parameter strip ----
    const TzemListUniteBlockGraph& Blocs() const { return blocs_; }
    // The item's block, or nullptr.
    TzemUniteBlockGraph* Bloc(const TzemParamsGraph& item) const;
    TzemUniteBlockGraph& AjouterBloc(TzemParamsGraph& item, TzemPlage* plage, double amplitude);
    void SupprimerBloc(const TzemParamsGraph& item);
    // Updates the item's block when type is 0 or the item's: its list, and the curves and
    // reference speed of a speed layer from the panel's parameter text.
    void MiseAJourBloc(const TzemParamsGraph& item, TTypeGraph type, const std::vector<std::string>* liste);
    void Vider();
    // Swaps the last block tagged tagA with the last tagged tagB and lays the blocks out.
    void Echange(int tagA, int tagB);
    // Passes ReadOnly to every layer again.
    void AppliqueReadOnly();
    void Disposition();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TzemListUniteBlockGraph blocs_;
    bool readOnly_ = false;
};

}  // namespace karvelon
