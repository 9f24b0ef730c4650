#pragma once
// The window of the reference-file builder: input and output names, the format, "Préparer / Build"
// and two message lines.
#include <array>
#include <filesystem>
#include <functional>

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include "infringement-tools/ConstructeurInfractions.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace karvelon {

class TFormInfrac final : public QWidget {
    Q_OBJECT
public:
    // avecArgument: the program was given an argument (other default names). The header and
    // internal-infringements files are looked up in dossierAnnexes; the file dialogs open in
    // dossierProgramme.
    TFormInfrac(bool avecArgument, std::filesystem::path dossierAnnexes, QString dossierProgramme,
                QWidget* parent = nullptr);

    // The file dialog: folder and proposed name in, chosen path out (empty when cancelled).
    std::function<QString(const QString& dossier, const QString& propose)> ChoisitFichier;

    void Preparer();
    void Parcourir(QLineEdit& champ);
    void ChoisitFormat(TFormatInfractions format);
    TFormatInfractions Format() const;

    QLineEdit* Entree() const { return entree_; }
    QLineEdit* Sortie() const { return sortie_; }
    QPushButton* ParcourirEntree() const { return parcourirEntree_; }
    QPushButton* ParcourirSortie() const { return parcourirSortie_; }
    QRadioButton* BoutonFormat(TFormatInfractions format) const { return formats_[static_cast<int>(format)]; }
    QPushButton* BoutonPreparer() const { return preparer_; }
    QLabel* Message1() const { return message1_; }
    QLabel* Message2() const { return message2_; }

private:
    QLineEdit* LigneFichier(QGridLayout& grille, int ligne, const char* titre, QPushButton*& parcourir);
    QWidget* GroupeFormats();
    void EffaceMessages();
    void FormatChange(TFormatInfractions format);

    std::filesystem::path dossierAnnexes_;
    QString dossierProgramme_;
    QLineEdit* entree_ = nullptr;
    QLineEdit* sortie_ = nullptr;
    QPushButton* parcourirEntree_ = nullptr;
    QPushButton* parcourirSortie_ = nullptr;
    std::array<QRadioButton*, 3> formats_{};
    QPushButton* preparer_ = nullptr;
    QLabel* message1_ = nullptr;
    QLabel* message2_ = nullptr;
};

}  // namespace karvelon
