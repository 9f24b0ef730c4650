/*
 * Builds the window that makes an infringement reference file and hands its inputs to
 * ConstruitFichierInfractions. Preparer reads the two names and the format at each click, adds the
 * folder of the annex files and shows the outcome. Success and a missing input appear on the first
 * message line, a conversion error on the second. Browsing, changing the format and building each
 * clear both lines first. The chosen format is held by the radio buttons alone, without a copy
 * that could differ from them.
 */
#include "infringement-tools/infrac/FormInfrac.h"

#include <utility>

#include <QtCore/QDir>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "display/controls/zemQtSupport.h"
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace karvelon {

namespace {

QLabel* Texte(QWidget* parent, const char* texte) { return MakeChild<QLabel>(ToQString(texte), parent); }

std::filesystem::path Chemin(const QLineEdit& champ) { return champ.text().toStdString(); }

}  // namespace

TFormInfrac::TFormInfrac(bool avecArgument, std::filesystem::path dossierAnnexes, QString dossierProgramme,
                         QWidget* parent)
    : QWidget(parent), dossierAnnexes_(std::move(dossierAnnexes)), dossierProgramme_(std::move(dossierProgramme)) {
    setWindowTitle(QStringLiteral("TORVA - Liste des Infractions / Infringements Builder"));
    // The dialog is a replaceable function, so a caller can answer without opening a window. One
    // save dialog serves both fields: it accepts names that do not exist yet, and the option keeps
    // it from asking about overwriting when an existing input is picked. filePath leaves an
    // absolute proposal unchanged and puts a relative one in the folder.
    ChoisitFichier = [this](const QString& dossier, const QString& propose) {
        return QFileDialog::getSaveFileName(this, QString(), QDir(dossier).filePath(propose), QString(), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    auto* grille = new QGridLayout(this);  // owned by this
    grille->addWidget(Texte(this, "Préparation du fichier des infractions pour TORVA / RUX-Swiss"), 0, 0, 1, 3);
    grille->addWidget(Texte(this, "Infringements file builder for TORVA / RUX-Swiss"), 1, 0, 1, 3);
    grille->addWidget(Texte(this, "Version 1.3"), 2, 2);
    entree_ = LigneFichier(*grille, 3, "Fichier en entrée / Input file", parcourirEntree_);
    sortie_ = LigneFichier(*grille, 4, "Fichier en sortie / Output file", parcourirSortie_);
    entree_->setText(avecArgument ? QStringLiteral("torva-infrac-in.csv") : QStringLiteral(".csv"));
    sortie_->setText(avecArgument ? QStringLiteral("torva-infrac-out.txt") : QStringLiteral("INFRACTION-C.xxx.REF"));
    grille->addWidget(GroupeFormats(), 5, 0, 1, 3);
    preparer_ = new QPushButton(QString::fromUtf8("Préparer / Build"), this);  // owned by this
    connect(preparer_, &QPushButton::clicked, this, &TFormInfrac::Preparer);
    grille->addWidget(preparer_, 6, 1);
    message1_ = Texte(this, "");
    message2_ = Texte(this, "");
    grille->addWidget(message1_, 7, 0, 1, 3);
    grille->addWidget(message2_, 8, 0, 1, 3);
}

QLineEdit* TFormInfrac::LigneFichier(QGridLayout& grille, int ligne, const char* titre, QPushButton*& parcourir) {
    auto* champ = new QLineEdit(this);                                   // owned by this
    parcourir = new QPushButton(QStringLiteral("Parcourir / Browse"), this);  // owned by this
    // The field is captured as a pointer by value, because the local variable is gone by the time
    // of the click.
    connect(parcourir, &QPushButton::clicked, this, [this, champ] { Parcourir(*champ); });
    grille.addWidget(Texte(this, titre), ligne, 0);
    grille.addWidget(champ, ligne, 1);
    grille.addWidget(parcourir, ligne, 2);
    return champ;
}

QWidget* TFormInfrac::GroupeFormats() {
    auto* groupe = new QGroupBox(QStringLiteral("Type de fichier / File format"), this);  // owned by this
    auto* colonne = new QVBoxLayout(groupe);                                                // owned by groupe
    for (int i = 0; i < 3; ++i) {
        // Button i stands for the format with value i. BoutonFormat and Format convert by a plain
        // cast, so names, buttons and enumeration must keep the same order.
        formats_[i] = new QRadioButton(QString::fromUtf8(kNomsFormatsInfractions[i]), groupe);  // owned by groupe
        colonne->addWidget(formats_[i]);
    }
    // Checked before the connections below are made. Otherwise FormatChange would run while the
    // message labels are still null, and it would replace the default output name.
    formats_[2]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        connect(formats_[i], &QRadioButton::toggled, this, [this, i](bool choisi) {
            // A change emits toggled twice, for the button switched off and for the one switched
            // on; only the latter counts.
            if (choisi) FormatChange(static_cast<TFormatInfractions>(i));
        });
    return groupe;
}

void TFormInfrac::EffaceMessages() {
    message1_->clear();
    message2_->clear();
}

// Goes through the button, so the effect is that of a user's click. Choosing the format already
// checked emits no signal and leaves messages and output name alone.
void TFormInfrac::ChoisitFormat(TFormatInfractions format) { BoutonFormat(format)->setChecked(true); }

TFormatInfractions TFormInfrac::Format() const {
    for (int i = 0; i < 3; ++i)
        if (formats_[i]->isChecked()) return static_cast<TFormatInfractions>(i);
    return TFormatInfractions::Complement;
}

void TFormInfrac::FormatChange(TFormatInfractions format) {
    EffaceMessages();
    // Only the complementary format touches the output name: "sortie.txt" becomes
    // "INFRACTION-C.xxx.REF", while "INFRACTION-C.fra.ref" keeps its middle part and gets the
    // ending ".REF". Going back to another format does not restore the earlier name.
    if (format == TFormatInfractions::Complement)
        sortie_->setText(QString::fromStdString(NomSortieComplement(sortie_->text().toStdString())));
}

void TFormInfrac::Parcourir(QLineEdit& champ) {
    EffaceMessages();
    const QString choisi = ChoisitFichier(dossierProgramme_, champ.text());
    // A cancelled dialog returns an empty text and the field keeps its name, though the messages
    // are already cleared.
    if (!choisi.isEmpty()) champ.setText(choisi);
}

void TFormInfrac::Preparer() {
    EffaceMessages();
    // The build runs within the click, so the window does not react until it returns.
    switch (ConstruitFichierInfractions(Chemin(*entree_), Chemin(*sortie_), Format(), dossierAnnexes_)) {
        case TIssueConstruction::Terminee: message1_->setText(QString::fromUtf8(kConversionTerminee)); break;
        case TIssueConstruction::EntreeIntrouvable: message1_->setText(QString::fromUtf8(kEntreeIntrouvable)); break;
        case TIssueConstruction::ErreurConversion: message2_->setText(QString::fromUtf8(kErreurConversion)); break;
    }
}

}  // namespace karvelon
