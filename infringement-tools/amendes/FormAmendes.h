#pragma once
// The window of the fines calculator: infringement type, country and two durations give the fine.
#include <string>

#include <QtWidgets/QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace karvelon {

class TFormAmendes final : public QWidget {
    Q_OBJECT
public:
    explicit TFormAmendes(QWidget* parent = nullptr);

    // Shows the codes and the fine of the chosen case; nothing while no type is chosen.
    void Calculer();

    QComboBox* Types() const { return types_; }
    QComboBox* Pays() const { return pays_; }
    QLineEdit* Duree() const { return duree_; }
    QLineEdit* Repos() const { return repos_; }
    QLabel* CodeType() const { return codeType_; }
    QLabel* CodePays() const { return codePays_; }
    QLabel* Montant() const { return montant_; }
    QPushButton* BoutonCalculer() const { return calculer_; }
    // The "+" and "-" buttons of a duration field.
    QPushButton* Plus(const QLineEdit* champ) const { return champ == duree_ ? plusDuree_ : plusRepos_; }
    QPushButton* Moins(const QLineEdit* champ) const { return champ == duree_ ? moinsDuree_ : moinsRepos_; }

    // A field's text as typed: six characters, blanks for empty positions.
    static std::string TexteChamp(const QLineEdit& champ);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* ChampDuree(const char* aide);
    void LigneDuree(QGridLayout& grille, int ligne, const char* titre, QLineEdit* champ,
                    QPushButton*& plus, QPushButton*& moins, const char* note);

    QComboBox* types_ = nullptr;
    QComboBox* pays_ = nullptr;
    QLineEdit* duree_ = nullptr;
    QLineEdit* repos_ = nullptr;
    QPushButton* plusDuree_ = nullptr;
    QPushButton* moinsDuree_ = nullptr;
    QPushButton* plusRepos_ = nullptr;
    QPushButton* moinsRepos_ = nullptr;
    QLabel* codeType_ = nullptr;
    QLabel* codePays_ = nullptr;
    QLabel* montant_ = nullptr;
    QPushButton* calculer_ = nullptr;
};

}  // namespace karvelon
