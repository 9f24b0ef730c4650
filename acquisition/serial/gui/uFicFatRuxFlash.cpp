/*
 * Lets the user tick the insertions to transfer from the key, and leads to the key's parameters
 * and its erasure. Remplit builds lignes_ and the list items in the same order, and Valide walks
 * both by index to write the ticks back to the key. Execute calls Valide after the dialog has been
 * accepted. Opening the parameters or erasing ends the choice through Ferme with mrCancel, so
 * nothing is transferred afterwards. While an erasure runs, occupe_ makes reject and closeEvent
 * refuse to close the window.
 */
#include "acquisition/serial/gui/uFicFatRuxFlash.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "acquisition/serial/gui/uFicParamRuxFlash.h"
#include "acquisition/sources/gui/ListeCochee.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"

namespace karvelon::acquisition {

TDialoguesCle DialoguesCleParDefaut() {
    TDialoguesCle dialogues;
    dialogues.SaisieMasquee = [](const QString& titre, const QString& invite, QString& saisie) {
        bool ok = false;
        // The box has no parent, as ParametresCle has hidden the choice by the time it opens. ok
        // tells a cancelled entry from an empty one that was confirmed.
        saisie = QInputDialog::getText(nullptr, titre, invite, QLineEdit::Password, QString(), &ok);
        return ok;
    };
    dialogues.OuvreParametres = &TformParamRuxflash::Execute;
    return dialogues;
}

TFicheChoixFatRuxFlash::TFicheChoixFatRuxFlash(IRuxFlashCle& cle, QString langue,
                                               TVerrouAcces verrou, THashMotDePasse hash,
                                               TDialoguesCle dialogues, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      cle_(cle),
      langue_(std::move(langue)),
      verrou_(std::move(verrou)),
      hash_(std::move(hash)),
      dialogues_(std::move(dialogues)) {
    setWindowTitle("Déchargement RuxFlash");
    auto* layout = MakeChild<QVBoxLayout>(this);
    layout->addWidget(MakeChild<QLabel>("Cocher les fichiers à décharger", this));
    Liste = MakeChild<QListWidget>(this);
    layout->addWidget(Liste);
    auto* boutons = AddChildLayout<QHBoxLayout>(*layout);
    BoutonTout = MakeChild<QPushButton>("Tout sélectionner", this);
    BoutonParametres = MakeChild<QPushButton>("Paramètres clé", this);
    BoutonEffacer = MakeChild<QPushButton>("Effacer", this);
    auto* ok = MakeChild<QPushButton>("OK", this);
    auto* annuler = MakeChild<QPushButton>("Annuler", this);
    for (QPushButton* b : {BoutonTout, BoutonParametres, BoutonEffacer, ok, annuler}) {
        boutons->addWidget(b);
    }
    connect(BoutonTout, &QPushButton::clicked, this, &TFicheChoixFatRuxFlash::ToutSelectionner);
    connect(BoutonParametres, &QPushButton::clicked, this, &TFicheChoixFatRuxFlash::ParametresCle);
    connect(BoutonEffacer, &QPushButton::clicked, this, &TFicheChoixFatRuxFlash::Effacer);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it fills Liste and sets the state of BoutonTout, which must exist by
    // then.
    Remplit();
}

void TFicheChoixFatRuxFlash::Remplit() {
    // Item i of Liste must stay line i of lignes_, so the two are rebuilt together here.
    lignes_ = LignesChoix(cle_.ListeInsertions(), cle_.ParamsInSlot().ModeDebug);
    Liste->clear();
    for (const TLigneChoix& ligne : lignes_) {
        auto* item = MakeChild<QListWidgetItem>(ToQString(ligne.Texte), Liste);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ligne.Coche ? Qt::Checked : Qt::Unchecked);
    }
    BoutonTout->setEnabled(!lignes_.empty());
}

void TFicheChoixFatRuxFlash::ToutSelectionner() { BasculeToutesCoches(*Liste); }

int TFicheChoixFatRuxFlash::Valide(bool& avecDump) {
    avecDump = false;
    bool unBloc = false;
    for (std::size_t i = 0; i < lignes_.size(); ++i) {
        const bool coche = Liste->item(static_cast<int>(i))->checkState() == Qt::Checked;
        // The system line has a negative index and no insertion to select; its tick becomes the
        // dump flag.
        if (lignes_[i].Insertion < 0) {
            avecDump = coche;
            continue;
        }
        // Unticked insertions are written too, which clears a selection the key held before.
        cle_.SelectionneInsertion(lignes_[i].Insertion, coche);
        unBloc = unBloc || coche;
    }
    // The system line alone is enough for mrOk: with no insertion ticked, the dump can still be
    // wanted.
    return unBloc || avecDump ? mrOk : mrCancel;
}

void TFicheChoixFatRuxFlash::Ferme(int resultat) {
    // Stored first, so that Resultat is already right when done ends the dialog.
    resultat_ = resultat;
    done(resultat == mrOk ? QDialog::Accepted : QDialog::Rejected);
}

void TFicheChoixFatRuxFlash::ParametresCle() {
    if (verrou_.Hash) {
        // Hiding a dialog also ends the event loop of exec once this call returns, so each path
        // from here on must finish with Ferme.
        hide();
        QString saisie;
        // An absent entry function counts as a cancelled entry, so the lock stays shut.
        const bool confirme = dialogues_.SaisieMasquee &&
                              dialogues_.SaisieMasquee(ToQString(verrou_.Titre),
                                                       ToQString(verrou_.Invite + " :"), saisie);
        if (!confirme || !MotDePasseAccepte(verrou_, saisie.toStdString(), hash_)) {
            Ferme(mrCancel);
            return;
        }
        show();
    }
    if (dialogues_.OuvreParametres) dialogues_.OuvreParametres(cle_, langue_);
    Ferme(mrCancel);
}

void TFicheChoixFatRuxFlash::Effacer() {
    // Closing is barred and the child widgets are disabled together, since messages are still
    // processed during the wait.
    const auto verrouille = [this](bool on) {
        occupe_ = on;
        for (QWidget* enfant : findChildren<QWidget*>()) enfant->setEnabled(!on);
    };
    // True means the user confirmed, not that the key was erased: the choice closes even after a
    // failure, and stays open if the user declined.
    if (EffaceCle(cle_, langue_, DelaiEffacementMs, verrouille)) Ferme(mrCancel);
}

void TFicheChoixFatRuxFlash::reject() {
    if (occupe_) return;
    resultat_ = mrCancel;
    QDialog::reject();
}

void TFicheChoixFatRuxFlash::closeEvent(QCloseEvent* event) {
    if (occupe_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The OK button accepts without setting resultat_, which stays 0, so the check on mrCancel lets it
// through. The ticks are read after exec, while the hidden dialog still holds its items.
int TFicheChoixFatRuxFlash::Execute(IRuxFlashCle& cle, const QString& langue, bool& avecDump,
                                    const TVerrouAcces& verrou, const THashMotDePasse& hash) {
    TFicheChoixFatRuxFlash choix(cle, langue, verrou, hash);
    avecDump = false;
    if (choix.exec() != QDialog::Accepted) return mrCancel;
    if (choix.Resultat() == mrCancel) return mrCancel;
    return choix.Valide(avecDump);
}

}  // namespace karvelon::acquisition
