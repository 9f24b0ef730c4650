#pragma once
// The list forms: model objects in a grid with Créer, Modifier, Supprimer, Valider, Annuler and
// Fermer. An edit starts with Créer or Modifier (an undo point in both spaces, the process-wide
// edit flag set, only Valider and Annuler enabled) and ends with Valider (both spaces saved) or
// Annuler (both undone). A form closed from its own window during an edit cancels it first.
#include <QtWidgets/QPushButton>

#include <string>

#include "display/core/zemListHandle.h"
#include "model/framework/zemModel.h"
#include "shell/forms/uFormAncetre.h"

class QLabel;
class QTabWidget;

namespace karvelon {

class TLabelOnglet;  // the current object's name on the tab strip
class TzemBoldGrid;

// Which buttons a list form enables.
struct TEtatBoutonsListe {
    bool Creer = false;
    bool Modifier = false;
    bool Supprimer = false;
    bool Valider = false;
    bool Annuler = false;
    bool Fermer = false;
    bool Grille = false;
    bool operator==(const TEtatBoutonsListe&) const = default;
};
TEtatBoutonsListe EtatBoutonsListe(bool consultation, bool listeNonVide);

class TFormAncetreListeDetail : public TFormAncetre, private IObserver {
    Q_OBJECT

public:
    // With trie, the grid sorts its rows by a click on a column title.
    TFormAncetreListeDetail(QWidget* owner, std::string titre, bool trie = true);
    ~TFormAncetreListeDetail() override;

    // The list the form shows; the descendant gives it its root or class and its columns.
    TModelListHandle& BoldListHandle() { return listHandle_; }
    TzemBoldGrid& Grille() { return *grille_; }
    // The host of the detail, right of the grid: hidden and empty until a descendant fills and
    // shows it (its setupUi or its own layout goes there).
    QWidget& Detail() { return *detail_; }
    const std::string& Titre() const { return titre_; }
    bool EnCreation() const { return enCreation_; }

    bool SetModeConsultation(bool consultation) override;
    void PasseEnConsultation(bool consultation);
    bool EstEnConsultation() const;
    virtual void SetAvecBoutonsOnglet(bool value);
    bool AvecBoutonsOnglet() const { return avecBoutonsOnglet_; }
    // Valider, Annuler and Modifier buttons and a label of the current object on the corner of
    // the tab widget (the driver and vehicle forms).
    void AjouteBoutonsOnglet(QTabWidget& onglets, int largeurLabel);

    // A command by its design name: the record buttons ("BitBtnCreer", "BitBtnModifier",
    // "BitBtnSupprimer"), else the child of that object name; nullptr.
    QWidget* Commande(const std::string& nom);
    QPushButton& BitBtnCreer() { return *creer_; }
    QPushButton& BitBtnSupprimer() { return *supprimer_; }
    QPushButton& BitBtnModifier() { return *modifier_; }
    QPushButton& BitBtnValider() { return *valider_; }
    QPushButton& BitBtnAnnuler() { return *annuler_; }
    QPushButton& BitBtnFermer() { return *fermer_; }
    // The bottom panel that holds Fermer.
    QWidget& PanelBoutonsBas() { return *panneauBas_; }

    // The buttons' actions; descendants call or replace them.
    virtual void BitBtnCreerClick();
    virtual void BitBtnModifierClick();
    virtual void BitBtnValiderClick();
    virtual void BitBtnAnnulerClick();
    virtual void BitBtnSupprimerClick();
    virtual void BitBtnFermerClick();
    // The tab-strip Valider (a form whose pages validate otherwise replaces it).
    virtual void BitBtnValiderOngletClick() { BitBtnValiderClick(); }

protected:
    // The readings of a deleted driver or vehicle go to the control's archive first.
    virtual bool ArchiveLecturesAvantSuppression() const { return true; }
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Update(ISubject* subject, TSubjectStatus* status) override;
    void ArchiveLectures(TModelObject& objet) const;
    // Valider's click (also by its Alt key) writes the fields being edited first.
    void ConnecteValider(QPushButton& bouton, void (TFormAncetreListeDetail::*valide)());

    std::string titre_;
    bool enCreation_ = false;
    bool avecBoutonsOnglet_ = false;
    TModelListHandle listHandle_;
    TzemBoldGrid* grille_;
    QWidget* detail_;
    QPushButton* creer_;
    QPushButton* supprimer_;
    QPushButton* modifier_;
    QPushButton* valider_;
    QPushButton* annuler_;
    QPushButton* fermer_;
    QWidget* panneauBas_;
    // The tab-strip controls, none until AjouteBoutonsOnglet.
    QPushButton* ongletValider_ = nullptr;
    QPushButton* ongletAnnuler_ = nullptr;
    QPushButton* ongletModifier_ = nullptr;
    TLabelOnglet* ongletLabel_ = nullptr;
};

// The same over a grid without sorting, whose deletion archives nothing.
class TFormAncetreListeDetailNoSort : public TFormAncetreListeDetail {
    Q_OBJECT

public:
    TFormAncetreListeDetailNoSort(QWidget* owner, std::string titre) : TFormAncetreListeDetail(owner, std::move(titre), false) {}

protected:
    bool ArchiveLecturesAvantSuppression() const override { return false; }
};

}  // namespace karvelon
