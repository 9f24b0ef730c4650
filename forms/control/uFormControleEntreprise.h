#pragma once
// The control form's page "Préparation Contrôle Entreprise": the sources of a company's files,
// the analysis that groups them by driver and vehicle, the two trees where the files are ticked
// and the periods reviewed, and the import of the ticked files into the control. The logic is in
// core/uPreparationEntreprise.h; the page gives it its trees, its progress and its dialogs.
#include <functional>
#include <memory>
#include <string>

#include <QtWidgets/QWidget>

#include "display/core/zemListHandle.h"
#include "model/company-control/uArbreEntreprise.h"

class QMenu;
class QModelIndex;
class QTreeView;

namespace Ui {
class TFormControleEntreprise;
}  // namespace Ui

namespace karvelon {

class TControle;
class TImportControle;
class TModeleArbreEntreprise;
class TPreparationEntreprise;

class TFormControleEntreprise : public QWidget {
    Q_OBJECT
public:
    // handle: the control shown (not owned).
    TFormControleEntreprise(TModelReferenceHandle* handle, QWidget* parent = nullptr);
    ~TFormControleEntreprise() override;

    Ui::TFormControleEntreprise& ui() { return *ui_; }
    TModeleArbreEntreprise& Conducteurs() { return *conducteurs_; }
    TModeleArbreEntreprise& Vehicules() { return *vehicules_; }
    TPreparationEntreprise& Preparation() { return *preparation_; }

    // ---- what the control form asks ----
    // Both trees refilled from the company-control space (when there is one).
    void Rafraichit();
    // "Cloturer": both trees emptied, the buttons back.
    void Vide();
    // Right 5: the analysis, import and sources' buttons.
    void SetDroitSources(bool droit);
    // Before an import without an open control: the form opens the control read-only.
    std::function<void(TControle& controle)> OnOuvreControle;
    // The import used (nullptr: the main window's, else one of the page's own).
    void SetImport(TImportControle* import) { import_ = import; }

    // ---- handlers ----
    void BitBtnAnalyseClick();
    void BitBtnImportationClick();
    void BitBtnRepertoireClick();
    void InsereSource();
    void SupprimeSource();
    void DoubleClic(QTreeView& arbre, const QModelIndex& index);
    // "Changer l'état" on the selected period of the other party of the active sub-page's tree.
    void ChangeEtat();
    void AfficheProgression(const std::string& texte);

protected:
    bool eventFilter(QObject* cible, QEvent* event) override;

private:
    TControle* Controle() const;
    void Boutons(bool actifs);
    TControle* DebutTraitement();
    TImportControle& Import();
    void PrepareArbre(QTreeView& arbre, TModeleArbreEntreprise& modele);
    void Coche(TModeleArbreEntreprise& modele, ITreeSink::TNode noeud, bool coche);
    TModeleArbreEntreprise& ModeleDe(const QTreeView& arbre) const;
    QTreeView& ArbreDe(const ITreeSink& modele) const;
    void MenuContextuel(QTreeView& arbre, const QPoint& position);
    bool Raccourci(int touche);

    std::unique_ptr<Ui::TFormControleEntreprise> ui_;
    TModelReferenceHandle* handle_;
    TModelListHandle sources_;
    struct TComposants;
    std::unique_ptr<TComposants> composants_;  // the page's own analyser and file source
    std::unique_ptr<TImportControle> importPropre_;
    TImportControle* import_ = nullptr;
    TModeleArbreEntreprise* conducteurs_ = nullptr;
    TModeleArbreEntreprise* vehicules_ = nullptr;
    std::unique_ptr<TPreparationEntreprise> preparation_;
    QMenu* menu_ = nullptr;
    bool occupe_ = false;  // an analysis or an import runs
};

}  // namespace karvelon
