/*
 * Keeps six masked time fields in step with model_, which holds the values and decides the errors.
 * A text change is written to the model, then Affiche brings fields, error bars and context label
 * back in line with it. The comparison in the change handler and the signal blocker in Affiche
 * keep this round trip from looping. Keys pass through the event filter first, so arrows and
 * letters can move the focus between fields.
 */
#include "display/entry/zemActiviteResumes.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "display/entry/zemActiviteUpDowns.h"
#include "display/entry/zemActiviteUtils.h"

namespace karvelon {

namespace {
using C = TChampResume;

// With an input mask, text() leaves the blanks out, so an untouched field gives a lone colon.
// Mapping that to kHeureVide lets the result be compared with the model's text.
std::string TexteChampResume(const QLineEdit& edit) {
    const QString texte = edit.text();
    if (texte == QStringLiteral(":") || texte.isEmpty()) return std::string(kHeureVide);
    return texte.toStdString();
}

// Indexed by the number that is cast to TChampResume, so the order must follow that enum.
const char* const kLibelles[6] = {"Début", "Fin", "Durée", "Conduite", "Travail", "Disponibilité"};
}  // namespace

TzemActiviteResume::TzemActiviteResume(QWidget* parent) : TCustomVisualContainer(parent) {
    auto* grille = MakeChild<QGridLayout>(this);
    for (int i = 0; i < 6; ++i) {
        grille->addWidget(MakeChild<QLabel>(QString::fromUtf8(kLibelles[i]), this), i, 0);
        auto* edit = MakeChild<QLineEdit>(this);
        edit->setInputMask(QStringLiteral("99:99;_"));
        edit->installEventFilter(this);
        champs_[i] = edit;
        grille->addWidget(edit, i, 1);
        erreurs_[i] = MakeChild<QFrame>(this);
        erreurs_[i]->setStyleSheet(QStringLiteral("background: red"));
        erreurs_[i]->setFixedSize(48, 2);
        grille->addWidget(erreurs_[i], i, 2);
        const auto champ = static_cast<C>(i);
        // textChanged, unlike textEdited, also fires for text set by code; the clear() in Cle
        // reaches the model only this way.
        connect(edit, &QLineEdit::textChanged, this, [this, champ] {
            const std::string texte = TexteChampResume(Champ(champ));
            if (texte == model_.Texte(champ)) return;
            model_.SetTexte(champ, texte);
            Affiche();
        });
        // Rows 3 to 5 get steps of 15 and 1 in columns 3 and 4, rows 0 and 1 a step of 1 in column
        // 4, and row 2 none.
        const bool total = i >= 3;
        for (const int increment : total ? std::vector<int>{15, 1}
                                         : (i < 2 ? std::vector<int>{1} : std::vector<int>{})) {
            auto* upDown = MakeChild<TzemActiviteUpDown>(this);
            upDown->SetIncrement(increment);
            upDown->SetAssociate(edit);
            grille->addWidget(upDown, i, increment == 15 ? 3 : 4);
        }
    }
    contexte_ = MakeChild<QLabel>(this);
    contexte_->setTextFormat(Qt::PlainText);
    bouton_ = MakeChild<QToolButton>(this);
    bouton_->setText(QStringLiteral("..."));
    grille->addWidget(bouton_, 6, 0);
    grille->addWidget(contexte_, 6, 1, 1, 4);
    connect(bouton_, &QToolButton::clicked, this, [this] {
        // MontreContexte is read at the click, so an owner can replace it after construction.
        if (EditeContexteVehicule(*bouton_, listes_, model_.Contexte, MontreContexte) && OnChange)
            OnChange();
        Affiche();
    });
    model_.OnChange = [this] {
        if (OnChange) OnChange();
    };
    Affiche();
}

void TzemActiviteResume::SetLangues(const std::string& pasDeVehicule,
                                    const std::string& pasDInformation) {
    model_.Contexte.TextePasDeVehicule = pasDeVehicule;
    model_.Contexte.TextePasDInformation = pasDInformation;
    Affiche();
}

bool TzemActiviteResume::ErreurVisible(TChampResume champ) const {
    // isHidden tells the bar's own state; isVisible would be false for as long as the page itself
    // is not shown.
    return !erreurs_[static_cast<int>(champ)]->isHidden();
}

void TzemActiviteResume::Affiche() {
    for (int i = 0; i < 6; ++i) {
        const auto champ = static_cast<C>(i);
        const std::string& texte = model_.Texte(champ);
        // Rewriting an unchanged field would send the cursor to the end while the user is typing.
        if (TexteChampResume(*champs_[i]) != texte) {
            const QSignalBlocker bloque(champs_[i]);
            champs_[i]->setText(texte == kHeureVide ? QString() : QString::fromStdString(texte));
        }
        erreurs_[i]->setVisible(model_.EstErreur(champ));
    }
    contexte_->setText(QString::fromStdString(model_.Contexte.GetLibelle()));
}

void TzemActiviteResume::Focus(TChampResume champ) { Champ(champ).setFocus(); }

bool TzemActiviteResume::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return TCustomVisualContainer::eventFilter(watched, event);
    for (int i = 0; i < 6; ++i)
        if (watched == champs_[i]) return Cle(i, static_cast<QKeyEvent&>(*event));
    return false;
}

// Returns true when the key is used up; false lets the line edit handle it as usual.
bool TzemActiviteResume::Cle(int index, QKeyEvent& key) {
    // Focus targets by field index. The first entry of gauche and the third of droite are never
    // used, because Left at index 0 and Right at index 2 return earlier.
    static constexpr C gauche[6] = {C::Debut, C::Conduite, C::Fin, C::Debut, C::Debut, C::Debut};
    static constexpr C droite[6] = {C::Conduite, C::Duree, C::Duree, C::Fin, C::Fin, C::Fin};
    QLineEdit& edit = *champs_[index];
    const int longueur = static_cast<int>(edit.selectedText().size());
    const int debut = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const QString texte = key.text().toUpper();
    switch (key.key()) {
    case Qt::Key_Left:
        if (debut != 0 || longueur != 0 || index == 0) return false;
        Focus(gauche[index]);
        return true;
    case Qt::Key_Right:
        // The text has 5 positions: Right leaves the field when all of it is selected, when only
        // the last digit is, or when the cursor stands after it.
        if (!((debut == 0 && longueur == 5) || (debut == 4 && longueur == 1) ||
              (longueur == 0 && debut == 5)) || index == 2)
            return false;
        Focus(droite[index]);
        return true;
    case Qt::Key_Up:
        if (index == 4 || index == 5) Focus(static_cast<C>(index - 1));
        return true;
    case Qt::Key_Down:
        if (index == 3 || index == 4) Focus(static_cast<C>(index + 1));
        return true;
    case Qt::Key_Insert: return true;
    case Qt::Key_Delete:
        // A selected blank means there is no digit to delete at that position, so Delete empties
        // the whole field instead.
        if (edit.selectedText() != QStringLiteral("_")) return false;
        edit.clear();
        return true;
    default: break;
    }
    // The mask accepts digits only, which leaves letters free to act as jumps to the three totals.
    if (texte == QStringLiteral("C")) Focus(C::Conduite);
    else if (texte == QStringLiteral("D")) Focus(C::Dispo);
    else if (texte == QStringLiteral("T")) Focus(C::Travail);
    else return false;
    return true;
}

}  // namespace karvelon
