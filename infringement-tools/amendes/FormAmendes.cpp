/*
 * Builds the fines window and recomputes the fine from its four inputs. Calculer reads both lists
 * and both duration fields, then fills the two code labels and the amount. It runs on a click on
 * the "Calculer" button, and through the event filter whenever a duration field gains or loses the
 * focus. The "+" and "-" buttons only rewrite their field's text and do not call Calculer
 * themselves.
 */
#include "infringement-tools/amendes/FormAmendes.h"

#include <QtCore/QEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "display/controls/zemQtSupport.h"
#include <QtWidgets/QPushButton>

#include "infringement-tools/amendes/CalculAmendes.h"

namespace karvelon {

namespace {

QLabel* Texte(QWidget* parent, const char* texte) { return MakeChild<QLabel>(ToQString(texte), parent); }

QComboBox* Liste(QWidget* parent, const auto& elements) {
    auto* liste = new QComboBox(parent);  // owned by parent
    for (const char* element : elements) liste->addItem(QString::fromUtf8(element));
    return liste;
}

}  // namespace

TFormAmendes::TFormAmendes(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Calcul des Veveziz"));
    auto* grille = new QGridLayout(this);  // owned by this
    QLabel* titre = Texte(this, "Calcul des amendes (temps de conduite et de repos)");
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    grille->addWidget(titre, 0, 0, 1, 5);

    types_ = Liste(this, kTypesInfraction);
    // A combo box selects its first item when items are added to an empty list. Index -1 undoes
    // that, so Calculer does nothing until a type is chosen.
    types_->setCurrentIndex(-1);
    types_->setToolTip(QString::fromUtf8("Type d'infraction et code selon directive 2009-5"));
    codeType_ = Texte(this, "");
    grille->addWidget(Texte(this, "Type d'infraction :"), 1, 0);
    grille->addWidget(types_, 1, 1, 1, 3);
    grille->addWidget(codeType_, 1, 4);

    duree_ = ChampDuree("Durée de conduite ou repos constatée et à contrôler");
    LigneDuree(*grille, 2, "Durée constatée :", duree_, plusDuree_, moinsDuree_, "(suivant la période de conduite)");
    repos_ = ChampDuree("Durée du repos ou pause associé au temps de conduite constaté");
    LigneDuree(*grille, 3, "Repos jour. / pause", repos_, plusRepos_, moinsRepos_, "(conduite ou repos)");

    pays_ = Liste(this, kPaysAmendes);
    pays_->setCurrentIndex(0);
    codePays_ = Texte(this, "");
    grille->addWidget(Texte(this, "Pays :"), 4, 0);
    grille->addWidget(pays_, 4, 1, 1, 3);
    grille->addWidget(codePays_, 4, 4);

    montant_ = Texte(this, "");
    montant_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grille->addWidget(Texte(this, "Montant de l'amende :"), 5, 0);
    grille->addWidget(montant_, 5, 1);

    calculer_ = new QPushButton(QStringLiteral("Calculer"), this);  // owned by this
    connect(calculer_, &QPushButton::clicked, this, &TFormAmendes::Calculer);
    grille->addWidget(calculer_, 6, 1);
    grille->addWidget(Texte(this, "ZEM-Merovant V1.0"), 6, 4);
}

QLineEdit* TFormAmendes::ChampDuree(const char* aide) {
    auto* champ = new QLineEdit(this);  // owned by this
    // The mask fixes the colon as the fourth character and shows an empty position as "_".
    // DecaleHeures cuts the text by position and depends on this layout.
    champ->setInputMask(QStringLiteral("990:00;_"));
    champ->setMaxLength(6);
    champ->setText(QStringLiteral("000:00"));
    champ->setToolTip(QString::fromUtf8(aide));
    // Without the filter, focus changes of this field would not reach eventFilter and the fine
    // would not follow them.
    champ->installEventFilter(this);
    return champ;
}

// plus and moins are references to the window's members, so the buttons created here are the ones
// that Plus() and Moins() return.
void TFormAmendes::LigneDuree(QGridLayout& grille, int ligne, const char* titre, QLineEdit* champ,
                              QPushButton*& plus, QPushButton*& moins, const char* note) {
    plus = new QPushButton(QStringLiteral("+"), this);   // owned by this
    moins = new QPushButton(QStringLiteral("-"), this);  // owned by this
    // The field pointer is captured by value, since the clicks come long after this call has
    // ended.
    const auto decale = [champ](int delta) {
        champ->setText(QString::fromStdString(DecaleHeures(TexteChamp(*champ), delta)));
    };
    // With the field as context object, Qt drops the connection when the field is destroyed, so
    // the captured pointer is not used after that.
    connect(plus, &QPushButton::clicked, champ, [decale] { decale(1); });
    connect(moins, &QPushButton::clicked, champ, [decale] { decale(-1); });
    grille.addWidget(Texte(this, titre), ligne, 0);
    grille.addWidget(champ, ligne, 1);
    grille.addWidget(plus, ligne, 2);
    grille.addWidget(moins, ligne, 3);
    grille.addWidget(Texte(this, note), ligne, 4);
}

std::string TFormAmendes::TexteChamp(const QLineEdit& champ) {
    // text() would drop the empty positions and shift the rest: " 10:30" would come back as
    // "10:30", whose first three characters "10:" read as 0 hours. displayText() keeps all six
    // places.
    return champ.displayText().replace(QLatin1Char('_'), QLatin1Char(' ')).toStdString();
}

void TFormAmendes::Calculer() {
    // A focus change can come before any type is chosen; the labels then stay as they are.
    if (types_->currentIndex() < 0) return;
    const std::string type = types_->currentText().toStdString();
    const std::string pays = pays_->currentText().toStdString();
    codeType_->setText(QString::fromStdString(CodeElement(type)));
    codePays_->setText(QString::fromStdString(CodeElement(pays)));
    montant_->setText(QString::number(MontantAmende(pays, type, TexteChamp(*duree_), TexteChamp(*repos_))));
}

bool TFormAmendes::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == duree_ || watched == repos_) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Calculer();
    // The event is passed on after the computation, because the field still has to handle its own
    // focus change.
    return QWidget::eventFilter(watched, event);
}

}  // namespace karvelon
