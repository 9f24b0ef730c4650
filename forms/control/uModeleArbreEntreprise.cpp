/*
 * Keeps a tree of objects and texts in one flat vector and presents it to Qt views as three
 * columns. A node's number is its place in the vector and also the internal id of its Qt indexes,
 * so going from one to the other needs no search. Filling passes through Add and DeleteChildren,
 * which announce the row changes to the views. A user's tick arrives by setData and is reported to
 * OnCoche, while SetChecked changes a box silently for that handler. Texts and images are computed
 * from the objects on each read, so Repeint must be called once the objects have changed.
 */
#include "forms/control/uModeleArbreEntreprise.h"

#include <algorithm>
#include <array>

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include "display/controls/zemQtSupport.h"
#include "forms/control/core/uPreparationEntreprise.h"

namespace karvelon {

namespace {

// Text, start and end. The column cases in data() and headerData() must follow if this number
// changes.
constexpr int kColonnes = 3;

}  // namespace

// Draws a state's disc on first use and keeps it for later calls. Numbers outside the range are
// clamped: -2 gives the grey image 0 and 7 the green image 3. The cache has no lock and pixmaps
// belong to the GUI, so call it from the GUI thread with the application running.
QIcon IconeEtat(int etat) {
    static const std::array<QColor, 4> couleurs = {QColor(160, 160, 160), QColor(220, 40, 40), QColor(240, 160, 0),
                                                   QColor(30, 160, 60)};
    static std::array<QIcon, 4> icones;
    const auto i = static_cast<std::size_t>(std::clamp(etat, 0, 3));
    if (icones[i].isNull()) {
        QPixmap image(16, 16);
        image.fill(Qt::transparent);
        QPainter peintre(&image);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setBrush(couleurs[i]);
        peintre.setPen(couleurs[i].darker());
        peintre.drawEllipse(2, 2, 11, 11);
        if (i == 3) {  // a tick on the green
            peintre.setPen(QPen(Qt::white, 2));
            peintre.drawPolyline(QPolygon({QPoint(5, 8), QPoint(7, 10), QPoint(11, 5)}));
        }
        // Drawing must be finished before the pixmap is handed to the icon.
        peintre.end();
        icones[i] = QIcon(image);
    }
    return icones[i];
}

TModeleArbreEntreprise::TModeleArbreEntreprise(QString premiereColonne, QObject* parent)
    : QAbstractItemModel(parent), premiereColonne_(std::move(premiereColonne)) {
    // It takes slot 0 and is never removed, so a top-level node always has a parent entry to look
    // up.
    noeuds_.emplace_back();  // the root
}

TModeleArbreEntreprise::~TModeleArbreEntreprise() = default;

// ---- ITreeSink ----

std::vector<ITreeSink::TNode> TModeleArbreEntreprise::Children(TNode parent) const {
    return noeuds_.at(static_cast<std::size_t>(parent)).Enfants;
}

TTreeObject TModeleArbreEntreprise::ObjectOf(TNode node) const { return noeuds_.at(static_cast<std::size_t>(node)).Objet; }

// Null for an object node. The text lives on the heap, so the pointer survives growth of noeuds_,
// but not the deletion of its node.
TTreeText* TModeleArbreEntreprise::TextOf(TNode node) { return noeuds_.at(static_cast<std::size_t>(node)).Texte.get(); }

// Appends only: under a parent with two children the new node gets row 2. Its number is the
// vector's size before insertion.
ITreeSink::TNode TModeleArbreEntreprise::Add(TNode parent, Noeud noeud) {
    const int ligne = static_cast<int>(noeuds_.at(static_cast<std::size_t>(parent)).Enfants.size());
    beginInsertRows(IndexOf(parent), ligne, ligne);
    noeud.Parent = parent;
    const auto id = static_cast<TNode>(noeuds_.size());
    // This may move the whole vector, so the parent is looked up again by number afterwards
    // instead of through a reference taken earlier.
    noeuds_.push_back(std::move(noeud));
    noeuds_[static_cast<std::size_t>(parent)].Enfants.push_back(id);
    endInsertRows();
    return id;
}

ITreeSink::TNode TModeleArbreEntreprise::AddObject(TNode parent, TTreeObject object, bool checkBox) {
    Noeud noeud;
    noeud.Objet = object;
    noeud.CheckBox = checkBox;
    return Add(parent, std::move(noeud));
}

ITreeSink::TNode TModeleArbreEntreprise::AddText(TNode parent, TTreeText text) {
    Noeud noeud;
    noeud.Texte = std::make_unique<TTreeText>(std::move(text));
    return Add(parent, std::move(noeud));
}

void TModeleArbreEntreprise::SetChecked(TNode node, bool checked) {
    Noeud& noeud = noeuds_.at(static_cast<std::size_t>(node));
    // Nodes without a box and unchanged states are ignored. OnCoche is not called, so a tick
    // handler can set other boxes without calling itself again.
    if (!noeud.CheckBox || noeud.Coche == checked) return;
    noeud.Coche = checked;
    const QModelIndex index = IndexOf(node);
    emit dataChanged(index, index, {Qt::CheckStateRole});
}

// Empties the node but keeps it. Only its direct children are announced, since Qt drops their
// descendants with them.
void TModeleArbreEntreprise::DeleteChildren(TNode node) {
    Noeud& noeud = noeuds_.at(static_cast<std::size_t>(node));
    if (noeud.Enfants.empty()) return;
    beginRemoveRows(IndexOf(node), 0, static_cast<int>(noeud.Enfants.size()) - 1);
    // The list is detached first, then used as a stack to reach all descendants. With children A
    // and D, where A holds B and C, D is cleared first, then A, which adds B and C.
    std::vector<TNode> pile = std::move(noeud.Enfants);
    noeud.Enfants.clear();
    while (!pile.empty()) {  // the objects are forgotten: they may be gone already
        Noeud& retire = noeuds_[static_cast<std::size_t>(pile.back())];
        pile.pop_back();
        pile.insert(pile.end(), retire.Enfants.begin(), retire.Enfants.end());
        // The slot is reset, not erased: erasing would shift the later nodes and make their
        // numbers wrong.
        retire = Noeud();
    }
    endRemoveRows();
}

bool TModeleArbreEntreprise::IsChecked(TNode node) const { return noeuds_.at(static_cast<std::size_t>(node)).Coche; }

// ---- indexes ----

int TModeleArbreEntreprise::Row(TNode node) const {
    // Searches the siblings, so the cost grows with their count. The root must not be passed, as
    // its Parent is -1; IndexOf filters it out.
    const Noeud& noeud = noeuds_[static_cast<std::size_t>(node)];
    const std::vector<TNode>& freres = noeuds_[static_cast<std::size_t>(noeud.Parent)].Enfants;
    return static_cast<int>(std::find(freres.begin(), freres.end(), node) - freres.begin());
}

QModelIndex TModeleArbreEntreprise::IndexOf(TNode node, int column) const {
    // The root becomes the invalid index, which is how Qt designates the top level.
    if (node <= kRoot || static_cast<std::size_t>(node) >= noeuds_.size()) return {};
    return createIndex(Row(node), column, static_cast<quintptr>(node));
}

ITreeSink::TNode TModeleArbreEntreprise::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TNode>(index.internalId()) : kRoot;
}

QModelIndex TModeleArbreEntreprise::index(int row, int column, const QModelIndex& parent) const {
    const std::vector<TNode>& enfants = noeuds_[static_cast<std::size_t>(NodeOf(parent))].Enfants;
    if (row < 0 || row >= static_cast<int>(enfants.size()) || column < 0 || column >= kColonnes) return {};
    return createIndex(row, column, static_cast<quintptr>(enfants[static_cast<std::size_t>(row)]));
}

QModelIndex TModeleArbreEntreprise::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    // Always an index in column 0, the only column that has children.
    return IndexOf(noeuds_[static_cast<std::size_t>(NodeOf(child))].Parent);
}

int TModeleArbreEntreprise::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(noeuds_[static_cast<std::size_t>(NodeOf(parent))].Enfants.size());
}

int TModeleArbreEntreprise::columnCount(const QModelIndex&) const { return kColonnes; }

// ---- what shows ----

QVariant TModeleArbreEntreprise::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Noeud& noeud = noeuds_[static_cast<std::size_t>(NodeOf(index))];
    const TTreeText* texte = noeud.Texte.get();
    switch (role) {
        case Qt::DisplayRole:
            if (index.column() == 0) return ToQString(TexteNoeud(noeud.Objet, texte));
            return ToQString(index.column() == 1 ? TexteDebut(noeud.Objet) : TexteFin(noeud.Objet));
        case Qt::DecorationRole:
            return index.column() == 0 ? QVariant(IconeEtat(ImageNoeud(noeud.Objet, texte))) : QVariant();
        case Qt::ToolTipRole: {
            const std::string indice = IndiceNoeud(noeud.Objet);
            return indice.empty() ? QVariant() : QVariant(ToQString(indice));
        }
        case Qt::CheckStateRole:
            // An empty value, unlike Unchecked, makes the view draw no box at all.
            if (index.column() != 0 || !noeud.CheckBox) return {};
            return noeud.Coche ? Qt::Checked : Qt::Unchecked;
        default: return {};
    }
}

bool TModeleArbreEntreprise::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid()) return false;
    const TNode node = NodeOf(index);
    Noeud& noeud = noeuds_[static_cast<std::size_t>(node)];
    if (!noeud.CheckBox) return false;
    const bool coche = value.toInt() == Qt::Checked;
    noeud.Coche = coche;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // The new state is stored and signalled before the handler runs, so IsChecked already agrees
    // with it. The noeud reference is not used afterwards, because the handler may add nodes and
    // move the vector.
    if (OnCoche) OnCoche(node, coche);
    return true;
}

Qt::ItemFlags TModeleArbreEntreprise::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags drapeaux = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && noeuds_[static_cast<std::size_t>(NodeOf(index))].CheckBox)
        drapeaux |= Qt::ItemIsUserCheckable;
    return drapeaux;
}

QVariant TModeleArbreEntreprise::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case 0: return premiereColonne_;
        case 1: return QStringLiteral("Début");
        case 2: return QStringLiteral("Fin");
        default: return {};
    }
}

void TModeleArbreEntreprise::Repeint() { RepeintSous(kRoot); }

void TModeleArbreEntreprise::RepeintSous(TNode node) {
    const std::vector<TNode>& enfants = noeuds_[static_cast<std::size_t>(node)].Enfants;
    if (enfants.empty()) return;
    // A range must lie under a single parent, so one signal covers a group of siblings across all
    // columns and the recursion handles the levels below.
    emit dataChanged(IndexOf(enfants.front()), IndexOf(enfants.back(), kColonnes - 1));
    for (TNode enfant : enfants) RepeintSous(enfant);
}

}  // namespace karvelon
