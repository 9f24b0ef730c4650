/*
 * Runs a form with a list, a detail panel and the buttons to create, modify, delete, validate and
 * cancel. Whether an edit is under way is kept in GestionGlobal, not in the form;
 * SetModeConsultation derives the state of the buttons from it and the list's count. An edit opens
 * with an undo point and ends in ValideModeles or AnnuleModeles. The form observes its list
 * handle, whose notifications reach Update and refresh the buttons and the name on the tab strip.
 */
#include "shell/forms/uFormAncetreListeDetail.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <utility>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/controls/zemQtSupport.h"
#include "model/control/BusinessClassesControle.h"
#include "shell/core/uArchiveControle.h"
#include "shell/core/uTextesShell.h"
#include "shell/forms/uDeuxModeles.h"

namespace karvelon {

namespace {

QPushButton* Bouton(QWidget* parent, QBoxLayout& layout, const char* texte) {
    QPushButton* bouton = MakeChild<QPushButton>(QString::fromUtf8(texte), parent);
    layout.addWidget(bouton);
    return bouton;
}

// The tab copies may not exist: SetModeConsultation already runs in the constructor, before
// AjouteBoutonsOnglet can be called.
void EtatOnglet(QPushButton* bouton, bool visible) {
    if (bouton != nullptr)
        bouton->setVisible(visible);
}

// The corner of a tab widget leaves the tabs the room they need, down to its buttons' own.
class TCoinOnglets final : public QWidget {
public:
    explicit TCoinOnglets(QTabWidget& onglets) : QWidget(&onglets), onglets_(onglets) {}
    QSize sizeHint() const override {
        const QSize naturelle = QWidget::sizeHint();
        const int libre = onglets_.width() - onglets_.tabBar()->sizeHint().width() - 4;
        // With 600 px of width and tabs needing 400, 196 px are free: a corner that would like 250
        // and needs at least 150 gets 196. If the tabs need 500, only 96 are free and it gets its
        // minimum of 150.
        return {std::clamp(libre, minimumSizeHint().width(), naturelle.width()), naturelle.height()};
    }

private:
    QTabWidget& onglets_;
};

}  // namespace

// The current object's name on the tab strip: its text cut with "…" to the width it is given.
class TLabelOnglet final : public QLabel {
public:
    TLabelOnglet(int largeurMax, QWidget* parent) : QLabel(parent), largeurMax_(largeurMax) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextFormat(Qt::PlainText);
        setMinimumWidth(0);
    }
    void SetTexte(const QString& texte) {
        complet_ = texte;
        Coupe();
        updateGeometry();
    }
    QSize sizeHint() const override {
        // With a limit of 150, a text of 60 px asks for 64 and one of 180 px for 150. The full
        // text is measured, not the cut one, so cutting does not shrink the next request.
        return {std::min(largeurMax_, fontMetrics().horizontalAdvance(complet_) + 4), QLabel::sizeHint().height()};
    }
    // A minimum width of zero lets the layout squeeze the name before the buttons beside it.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Coupe();
    }

private:
    // Cuts from the full text each time, so the missing end comes back when the label widens.
    void Coupe() { setText(fontMetrics().elidedText(complet_, Qt::ElideRight, width())); }

    int largeurMax_;
    QString complet_;
};

// Consultation and editing enable opposite buttons, and the grid is locked during an edit so that
// the current object cannot be changed there. In consultation with an empty list, only Creer,
// Fermer and the grid stay enabled.
TEtatBoutonsListe EtatBoutonsListe(bool consultation, bool listeNonVide) {
    TEtatBoutonsListe etat;
    etat.Creer = etat.Fermer = etat.Grille = consultation;
    etat.Modifier = etat.Supprimer = consultation && listeNonVide;
    etat.Valider = etat.Annuler = !consultation;
    return etat;
}

TFormAncetreListeDetail::TFormAncetreListeDetail(QWidget* owner, std::string titre, bool trie)
    : TFormAncetre(owner), titre_(std::move(titre)) {
    auto* principal = MakeChild<QVBoxLayout>(this);
    auto* haut = AddChildLayout<QHBoxLayout>(*principal);
    grille_ = trie ? MakeChild<TzemBoldSortingGrid>(this) : MakeChild<TzemBoldGrid>(this);
    grille_->SetBoldHandle(&listHandle_);
    grille_->SetReadOnly(true);
    haut->addWidget(grille_);
    detail_ = MakeChild<QWidget>(this);
    detail_->hide();
    haut->addWidget(detail_, 1);  // the details take the room the list leaves
    auto* droite = AddChildLayout<QVBoxLayout>(*haut);
    creer_ = Bouton(this, *droite, "&Créer");
    supprimer_ = Bouton(this, *droite, "&Supprimer");
    modifier_ = Bouton(this, *droite, "&Modifier");
    droite->addStretch(1);
    valider_ = Bouton(this, *droite, "&Valider");
    annuler_ = Bouton(this, *droite, "&Annuler");
    panneauBas_ = MakeChild<QWidget>(this);
    principal->addWidget(panneauBas_);
    auto* bas = MakeChild<QHBoxLayout>(panneauBas_);
    bas->setContentsMargins(0, 0, 0, 0);
    bas->addStretch(1);
    fermer_ = Bouton(panneauBas_, *bas, "&Fermer");

    connect(creer_, &QPushButton::clicked, this, [this] { BitBtnCreerClick(); });
    connect(modifier_, &QPushButton::clicked, this, [this] { BitBtnModifierClick(); });
    connect(supprimer_, &QPushButton::clicked, this, [this] { BitBtnSupprimerClick(); });
    ConnecteValider(*valider_, &TFormAncetreListeDetail::BitBtnValiderClick);
    connect(annuler_, &QPushButton::clicked, this, [this] { BitBtnAnnulerClick(); });
    connect(fermer_, &QPushButton::clicked, this, [this] { BitBtnFermerClick(); });
    // Attached only once the widgets exist, since a notification runs Update, which touches the
    // buttons and the grid.
    listHandle_.Attach(this);
    // Also clears the shared edit flag. Called from the constructor, SetModeConsultation resolves
    // to this class's version, not to a descendant's.
    PasseEnConsultation(true);
}

// Stops the notifications before the form's members are destroyed.
TFormAncetreListeDetail::~TFormAncetreListeDetail() { listHandle_.Detach(this); }

bool TFormAncetreListeDetail::SetModeConsultation(bool consultation) {
    // The base answers false while the form is being destroyed; the shared flag and the widgets
    // are then left alone.
    if (!TFormAncetre::SetModeConsultation(consultation))
        return false;
    GestionGlobal().SetEnEdition(!consultation);
    const TEtatBoutonsListe etat = EtatBoutonsListe(consultation, listHandle_.Count() > 0);
    modifier_->setEnabled(etat.Modifier);
    supprimer_->setEnabled(etat.Supprimer);
    creer_->setEnabled(etat.Creer);
    fermer_->setEnabled(etat.Fermer);
    grille_->setEnabled(etat.Grille);
    valider_->setEnabled(etat.Valider);
    annuler_->setEnabled(etat.Annuler);
    EtatOnglet(ongletValider_, avecBoutonsOnglet_ && etat.Valider);
    EtatOnglet(ongletAnnuler_, avecBoutonsOnglet_ && etat.Annuler);
    EtatOnglet(ongletModifier_, avecBoutonsOnglet_ && etat.Modifier);
    return true;
}

void TFormAncetreListeDetail::PasseEnConsultation(bool consultation) {
    // Written before the virtual call, so that a descendant's override already reads the new mode
    // through EstEnConsultation.
    GestionGlobal().SetEnEdition(!consultation);
    SetModeConsultation(consultation);
}

// Reads the shared flag, so SetModeConsultation(EstEnConsultation()) refreshes the buttons without
// changing the mode.
bool TFormAncetreListeDetail::EstEnConsultation() const { return !GestionGlobal().GetEnEdition(); }

void TFormAncetreListeDetail::SetAvecBoutonsOnglet(bool value) {
    avecBoutonsOnglet_ = value;
    SetModeConsultation(EstEnConsultation());
}

// Puts the current object's name and copies of three buttons in the corner of a tab widget, so an
// edit can be started and ended from there. The copies call this form's own handlers; their
// visibility follows SetModeConsultation.
void TFormAncetreListeDetail::AjouteBoutonsOnglet(QTabWidget& onglets, int largeurLabel) {
    auto* coin = MakeChild<TCoinOnglets>(onglets);
    auto* layout = MakeChild<QHBoxLayout>(coin);
    layout->setContentsMargins(0, 0, 0, 0);
    ongletLabel_ = MakeChild<TLabelOnglet>(largeurLabel, coin);
    ongletLabel_->setStyleSheet("QLabel { color: green; font-weight: bold; }");
    layout->addWidget(ongletLabel_);
    // Copies without the Alt keys: two buttons with one mnemonic would only share the focus.
    ongletModifier_ = Bouton(coin, *layout, "");
    ongletValider_ = Bouton(coin, *layout, "");
    ongletAnnuler_ = Bouton(coin, *layout, "");
    for (auto [copie, bouton] : {std::pair{ongletModifier_, modifier_}, std::pair{ongletValider_, valider_},
                                 std::pair{ongletAnnuler_, annuler_}}) {
        copie->setText(bouton->text().remove(QLatin1Char('&')));
        // No wider than their texts: the tabs beside them need the room.
        copie->setMaximumWidth(copie->fontMetrics().horizontalAdvance(copie->text()) + 16);
    }
    connect(ongletModifier_, &QPushButton::clicked, this, [this] { BitBtnModifierClick(); });
    ConnecteValider(*ongletValider_, &TFormAncetreListeDetail::BitBtnValiderOngletClick);
    connect(ongletAnnuler_, &QPushButton::clicked, this, [this] { BitBtnAnnulerClick(); });
    onglets.setCornerWidget(coin, Qt::TopRightCorner);
    // No notification comes with the new widgets, so Update is called by hand to fill the label
    // and set which copies show.
    Update(nullptr, nullptr);
}

// Shared by Valider and its tab copy, which differ only in the handler given; the pending input is
// written before that handler runs, so it is part of what gets saved.
void TFormAncetreListeDetail::ConnecteValider(QPushButton& bouton, void (TFormAncetreListeDetail::*valide)()) {
    // The focus stays in the field being edited: its value is written here, without the message
    // leaving it would show.
    bouton.setFocusPolicy(Qt::NoFocus);
    connect(&bouton, &QPushButton::clicked, this, [this, valide] {
        EcritSaisies();
        (this->*valide)();
    });
}

void TFormAncetreListeDetail::BitBtnCreerClick() {
    // The undo point comes before AddNew, so that cancelling also takes back the new object.
    PoseAnnulationModeles();
    // A role gets the new object; a class's list gets a new instance in its space.
    if (TModelObject* nouveau = listHandle_.AddNew())
        listHandle_.SetCurrentElement(nouveau);
    // Set before the mode changes, so it already holds while SetModeConsultation runs.
    enCreation_ = true;
    PasseEnConsultation(false);
}

void TFormAncetreListeDetail::BitBtnModifierClick() {
    PoseAnnulationModeles();
    PasseEnConsultation(false);
    enCreation_ = false;
}

void TFormAncetreListeDetail::BitBtnValiderClick() {
    PasseEnConsultation(true);
    ValideModeles();
}

void TFormAncetreListeDetail::BitBtnAnnulerClick() {
    // Undone before the buttons are refreshed: if the cancelled creation was the only object, the
    // count is taken after it has gone, and Modifier and Supprimer stay disabled.
    AnnuleModeles();
    SetModeConsultation(true);
}

void TFormAncetreListeDetail::BitBtnSupprimerClick() {
    TModelObject* objet = listHandle_.CurrentElement();
    // Without a current object there is nothing to delete, and no undo point is set.
    if (objet == nullptr)
        return;
    PoseAnnulationModeles();
    const std::string question = GetTextesShell().GetSSupprimer() + " " + objet->AsString() + "\" ?";
    TZemMessage message{ToQString(question), TMsgDlgType::mtConfirmation, TMsgDlgButtons{mbYes, mbNo}};
    message.Caption = ToQString(titre_);
    if (ZemMessageDlg(message) == mrYes) {
        // Archived before Delete, because the readings are reached through the object.
        if (ArchiveLecturesAvantSuppression())
            ArchiveLectures(*objet);
        objet->Delete();
        ValideModeles();
    } else {
        // Nothing was changed, but the undo point set above has to be closed.
        AnnuleModeles();
    }
    // The mode stays the same; the call recounts the list, which may now be empty, and disables
    // Modifier and Supprimer if so.
    SetModeConsultation(EstEnConsultation());
}

// Three commands are found by fixed names; another name is looked up among the children's object
// names, giving nullptr when none matches.
QWidget* TFormAncetreListeDetail::Commande(const std::string& nom) {
    if (nom == "BitBtnCreer")
        return creer_;
    if (nom == "BitBtnModifier")
        return modifier_;
    if (nom == "BitBtnSupprimer")
        return supprimer_;
    return findChild<QWidget*>(QString::fromStdString(nom));
}

void TFormAncetreListeDetail::BitBtnFermerClick() { close(); }

void TFormAncetreListeDetail::ArchiveLectures(TModelObject& objet) const {
    auto* controlable = dynamic_cast<TControlable*>(&objet);
    // Only drivers and vehicles have their readings archived; for another kind of object the
    // deletion goes on without an archive.
    if (controlable == nullptr || (dynamic_cast<TConducteur*>(controlable) == nullptr && dynamic_cast<TVehicule*>(controlable) == nullptr))
        return;
    for (TLecture* lecture : controlable->GetrLecture())
        ArchiveFichierLecture(GetControleCourant(), lecture);
}

void TFormAncetreListeDetail::closeEvent(QCloseEvent* event) {
    // Closed from its own window during an edit: the edit is cancelled, so the flag and the undo
    // points do not outlive the form.
    if (!EstEnConsultation() && valider_->isEnabled())
        BitBtnAnnulerClick();
    TFormAncetre::closeEvent(event);
}

void TFormAncetreListeDetail::keyPressEvent(QKeyEvent* event) {
    // An embedded form is not a window and passes Escape to the base class. In its own window,
    // close() leads to closeEvent, which cancels an edit under way.
    if (event->key() == Qt::Key_Escape && isWindow()) {
        close();
        return;
    }
    TFormAncetre::keyPressEvent(event);
}

// Both arguments are ignored: the state is read afresh from the list handle, which is why
// AjouteBoutonsOnglet can pass null pointers. An empty selection clears the name.
void TFormAncetreListeDetail::Update(ISubject*, TSubjectStatus*) {
    SetModeConsultation(EstEnConsultation());
    if (ongletLabel_ != nullptr) {
        const TModelObject* courant = listHandle_.CurrentElement();
        ongletLabel_->SetTexte(courant != nullptr ? ToQString(courant->AsString()) : QString());
    }
}

}  // namespace karvelon
