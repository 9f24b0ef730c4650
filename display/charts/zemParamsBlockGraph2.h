#pragma once
// The graphs a block graph can show (TzemParamsGraph, kept in a TzemParamsGraphs collection) and
// the small panels of the parameter strip that choose them: a check box for every graph
// (TzemParamsGraphPanelStandard), plus curve buttons and a reference speed for the speed graph
// (TzemParamsGraphPanelVitesse). Panels are made by class name from a registry; each panel
// reads and writes its part of the strip's parameter text.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include "display/charts/zemCalquesEventVitesse.h"
#include "tacho/model/zemActivites.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace karvelon {

class TzemEventQuery;

// The handler every control of a panel takes; Sender is the control.
using TParamsGraphClick = std::function<void(QObject* sender)>;

class TzemParamsGraphPanel : public QFrame {
public:
    explicit TzemParamsGraphPanel(QWidget* parent = nullptr);

    TTypeGraph TypeGraph = tgNone;

    virtual void CreeControles(const std::string& caption, bool enabled, const std::string& captionAnnexe,
                               TParamsGraphClick onClick) = 0;
    virtual void MiseAJour(const std::string& caption, bool enabled, const std::string& captionAnnexe,
                           bool visible) = 0;
    virtual bool IsSelected() const = 0;
    virtual void SetSelected(bool value) = 0;
    virtual std::string GetParam() const = 0;
    // Reads the first GetTailleParam() characters of text (fewer when it is shorter).
    virtual void SetParam(const std::string& text) = 0;
    virtual int GetTailleParam() const = 0;
};

// A check box without caption and a label carrying it.
class TzemParamsGraphPanelStandard : public TzemParamsGraphPanel {
public:
    explicit TzemParamsGraphPanelStandard(QWidget* parent = nullptr);

    void CreeControles(const std::string& caption, bool enabled, const std::string& captionAnnexe,
                       TParamsGraphClick onClick) override;
    void MiseAJour(const std::string& caption, bool enabled, const std::string& captionAnnexe,
                   bool visible) override;
    bool IsSelected() const override;
    void SetSelected(bool value) override;
    std::string GetParam() const override;
    void SetParam(const std::string& text) override;
    int GetTailleParam() const override { return 1; }

    QCheckBox* CheckBox() const { return checkBox_; }
    QLabel* Label() const { return label_; }

protected:
    // Runs the click handler with sender (nothing before CreeControles).
    void Clique(QObject* sender) const;

private:
    QCheckBox* checkBox_ = nullptr;  // children, owned by Qt
    QLabel* label_ = nullptr;
    TParamsGraphClick onClick_;
};

// The standard panel plus the maximum, minimum and average curve buttons, the annex caption and
// the reference speed.
class TzemParamsGraphPanelVitesse : public TzemParamsGraphPanelStandard {
public:
    explicit TzemParamsGraphPanelVitesse(QWidget* parent = nullptr);

    void CreeControles(const std::string& caption, bool enabled, const std::string& captionAnnexe,
                       TParamsGraphClick onClick) override;
    void MiseAJour(const std::string& caption, bool enabled, const std::string& captionAnnexe,
                   bool visible) override;
    std::string GetParam() const override;
    void SetParam(const std::string& text) override;
    int GetTailleParam() const override { return 7; }

    QToolButton* BoutonMax() const { return boutons_[0]; }
    QToolButton* BoutonMin() const { return boutons_[1]; }
    QToolButton* BoutonMoy() const { return boutons_[2]; }
    QLabel* LabelAnnexe() const { return labelAnnexe_; }
    QSpinBox* SpinEdit() const { return spinEdit_; }

private:
    QToolButton* boutons_[3] = {nullptr, nullptr, nullptr};
    QLabel* labelAnnexe_ = nullptr;
    QSpinBox* spinEdit_ = nullptr;
};

// A decimal integer of a parameter text; EConvertError for any other text.
int ParamEntier(const std::string& text);

// ---- panel classes by name ----

using TParamsGraphPanelFactory = std::function<TzemParamsGraphPanel*(QWidget* parent)>;
// Registers (or replaces) a panel class; the standard and speed panels are registered from the
// start.
void RegisterParamsGraphPanelClass(const std::string& className, TParamsGraphPanelFactory factory);
// A new panel of that class owned by parent; EClassNotFound ("Classe %s non trouvée") when no
// class has that name.
TzemParamsGraphPanel* CreateParamsGraphPanel(const std::string& className, QWidget* parent);

// ---- graph items ----

class TzemParamsGraph {
public:
    TzemParamsGraph() = default;
    TzemParamsGraph(const TzemParamsGraph&) = delete;
    TzemParamsGraph& operator=(const TzemParamsGraph&) = delete;

    TzemEventQuery* zemEventQuery = nullptr;  // not owned
    TTypeGraph TypeGraph = tgNone;
    bool SelectionListe = false;
    std::string Hint;
    int Hauteur = 0;
    std::string ClassParams;
    TOnListChange OnListChange;
    std::string Name;
    TOnZoomSpeed OnZoomSpeed;

    // Setting these updates the panel.
    const std::string& GetCaptionCheckbox() const { return captionCheckbox_; }
    void SetCaptionCheckbox(const std::string& value);
    const std::string& GetCaptionGraph() const { return captionGraph_; }
    void SetCaptionGraph(const std::string& value);
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool value);
    const std::string& GetCaptionAnnexe() const { return captionAnnexe_; }
    void SetCaptionAnnexe(const std::string& value);
    bool GetVisible() const { return visible_; }
    void SetVisible(bool value);

    // The item's panel, owned by the strip (nullptr until made).
    TzemParamsGraphPanel* Panneau() const { return panneau_; }
    // Makes the panel from ClassParams on owner when there is none yet, records the graph type in
    // it and builds its controls. EClassNotFound for an unknown class.
    TzemParamsGraphPanel* CreePanneau(QWidget* owner, TParamsGraphClick onClick);
    // Frees the panel.
    void LiberePanneau();
    void MiseAJourPanneau();

private:
    std::string captionCheckbox_;
    std::string captionGraph_;
    bool enabled_ = true;
    std::string captionAnnexe_;
    bool visible_ = true;
    QPointer<TzemParamsGraphPanel> panneau_;  // child of the strip
};

class TzemParamsGraphs {
public:
    TzemParamsGraph& Add();
    int GetCount() const { return static_cast<int>(items_.size()); }
    TzemParamsGraph& GetItem(int index) const { return *items_.at(static_cast<size_t>(index)); }
    // The first item of that type, or nullptr.
    TzemParamsGraph* Find(TTypeGraph type) const;
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TzemParamsGraph>> items_;
};

}  // namespace karvelon
