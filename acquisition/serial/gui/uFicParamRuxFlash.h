#pragma once
// The download key's parameter and firmware dialog.
#include <QDialog>
#include <array>
#include <functional>

#include "acquisition/serial/gui/RuxFlashCle.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace karvelon::acquisition {

class TformParamRuxflash : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLargeurDetail = 616;
    static constexpr int kLargeurReduite = 338;
    static constexpr int kDelaiEffacementMs = 60000;
    static constexpr int kDelaiMiseAJourMs = 900000;

    TformParamRuxflash(IRuxFlashCle& cle, QString langue, QWidget* parent = nullptr);

    // Fills, shows modally and on OK writes the parameters to the key; the modal result.
    static int Execute(IRuxFlashCle& cle, const QString& langue);

    // Fills the controls from the key's parameters.
    void Remplit();
    // The OK of the dialog: the controls back into the parameters, written to the key.
    void Applique();
    void Effacer();
    void MiseAJour();
    void BasculeDetail();
    bool Occupe() const { return occupe_; }

    // Deadlines of the waits (tests shorten them).
    int DelaiEffacementMs = kDelaiEffacementMs;
    int DelaiMiseAJourMs = kDelaiMiseAJourMs;

    QSpinBox* spedDureePeriodeCourte;
    QSpinBox* spedDureePeriodeLongue;
    std::array<QComboBox*, 3> cmbPeriode{};
    std::array<QCheckBox*, 3> cbAvecVitesse{};
    std::array<QComboBox*, 3> ComboBox{};
    QLabel* lbModeDechargement;
    QCheckBox* CheckBoxModeDebug;
    QCheckBox* CheckBox1;
    QLabel* lbSerialNumber;
    QListWidget* ListVersions;
    QProgressBar* Progression;
    QPushButton* BoutonEffacer;
    QPushButton* BoutonMAJ;
    QPushButton* BoutonDetail;

    // Refused while the key is being erased.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Construit();
    QWidget* ConstruitModes();
    QWidget* ConstruitVersion();
    void ActiveSelonVersion();
    void ContenuChoisi(QComboBox* liste, int index);
    void Verrouille(bool occupe);

    IRuxFlashCle& cle_;
    QString langue_;
    std::string version_;
    bool occupe_ = false;
};

// The erase of the key, asked and awaited as both key dialogs do it: true when it was confirmed.
// verrouille(on) disables the caller's controls meanwhile.
bool EffaceCle(IRuxFlashCle& cle, const QString& langue, int delaiMs,
               const std::function<void(bool)>& verrouille);

}  // namespace karvelon::acquisition
