#pragma once
// The item model of a company-control tree ("Conducteurs" or "Véhicules"): the data object fills
// it through ITreeSink; it shows each node's text, bounds, state image and hint, and hands the
// user's ticks to OnCoche. Check boxes where the filling asks for them, no tri-state, no
// propagation to the children.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QAbstractItemModel>
#include <QtGui/QIcon>

#include "model/company-control/uArbreEntreprise.h"

namespace karvelon {

class TModeleArbreEntreprise final : public QAbstractItemModel, public ITreeSink {
    Q_OBJECT
public:
    // Column 0 is "Conducteur" or "Véhicule".
    TModeleArbreEntreprise(QString premiereColonne, QObject* parent = nullptr);
    ~TModeleArbreEntreprise() override;

    // ---- ITreeSink ----
    std::vector<TNode> Children(TNode parent) const override;
    TTreeObject ObjectOf(TNode node) const override;
    TTreeText* TextOf(TNode node) override;
    TNode AddObject(TNode parent, TTreeObject object, bool checkBox) override;
    TNode AddText(TNode parent, TTreeText text) override;
    void SetChecked(TNode node, bool checked) override;
    void DeleteChildren(TNode node) override;

    bool IsChecked(TNode node) const;
    QModelIndex IndexOf(TNode node, int column = 0) const;
    TNode NodeOf(const QModelIndex& index) const;
    // Every shown text and image read again (after the objects changed).
    void Repeint();

    // The user ticked or unticked the node.
    std::function<void(TNode node, bool coche)> OnCoche;

    // ---- QAbstractItemModel ----
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Noeud {
        TNode Parent = -1;
        std::vector<TNode> Enfants;
        TTreeObject Objet;
        std::unique_ptr<TTreeText> Texte;
        bool CheckBox = false;
        bool Coche = false;
    };

    TNode Add(TNode parent, Noeud noeud);
    int Row(TNode node) const;
    void RepeintSous(TNode node);

    QString premiereColonne_;
    std::vector<Noeud> noeuds_;  // a deleted node keeps its place, out of every list
};

// The state images 0 to 3: not checked, to check, partly covered, all right.
QIcon IconeEtat(int etat);

}  // namespace karvelon
