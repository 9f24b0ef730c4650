#pragma once
// The dialog in which the user edits one vehicle context.
#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace karvelon {

class TContexteVehicule;

// "Km parcourus" between two odometer texts: "..." unless both are integers.
std::string DifferenceKms(const std::string& debut, const std::string& fin);

class TFormContexte : public QDialog {
    Q_OBJECT
public:
    explicit TFormContexte(QWidget* parent = nullptr);

    // Nation codes (decimal texts) parallel to the country names; vehicle countries parallel to
    // the registrations.
    void SetListes(const QStringList& codes, const QStringList& pays, const QStringList& immats,
                   const QStringList& paysVehicules);
    void Charge(TContexteVehicule& contexte);
    // The close query of OK: stores the fields; false (the dialog stays) on a bad odometer.
    bool Valide();

    QComboBox& ComboBoxPays() const { return *comboPays_; }
    QComboBox& ComboBoxImmat() const { return *comboImmat_; }
    QLineEdit& EditKmsD() const { return *kmsD_; }
    QLineEdit& EditKmsA() const { return *kmsA_; }
    QLineEdit& EditLieuDebut() const { return *lieuDebut_; }
    QLineEdit& EditLieuFin() const { return *lieuFin_; }
    QLabel& LabelDiffVal() const { return *diff_; }
    int Variante() const { return variante_; }
    // The registration combo changed, clicked or entered; left.
    void ImmatChange();
    void ImmatQuittee();

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ActiveChamps();
    void OrdreTabulation(int variante);
    void SelectionnePays(const QString& code);
    void KmsChange();

    TContexteVehicule* contexte_ = nullptr;
    QStringList codes_;
    QStringList paysVehicules_;
    QString immatMemorisee_;
    bool chargement_ = false;
    int variante_ = -1;
    bool immatConnue_ = false;
    QComboBox* comboPays_ = nullptr;
    QComboBox* comboImmat_ = nullptr;
    QLineEdit* kmsD_ = nullptr;
    QLineEdit* kmsA_ = nullptr;
    QLineEdit* lieuDebut_ = nullptr;
    QLineEdit* lieuFin_ = nullptr;
    QLabel* diff_ = nullptr;
    QCheckBox* aucuneInfo_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* annuler_ = nullptr;
};

// The lists the dialog offers: nation codes (decimal texts) parallel to the country names, and
// known registrations parallel to their countries.
struct TListesContexte {
    QStringList PaysCode;
    QStringList PaysIntitule;
    QStringList VehiculeImmat;
    QStringList VehiculePays;

    void SetListesPays(const QStringList& codes, const QStringList& intitules) {
        PaysCode = codes;
        PaysIntitule = intitules;
    }
    void SetListesVehicules(const QStringList& immats, const QStringList& pays) {
        VehiculeImmat = immats;
        VehiculePays = pays;
    }
};

// Shows the dialog modally; true after OK. Owners and tests may show it otherwise.
using TMontreContexte = std::function<bool(TFormContexte&)>;
bool MontreContexteModal(TFormContexte& form);

// Edits the context in the dialog placed with its top-left corner at the button's top-right
// corner less one pixel each way; true when the context was updated.
bool EditeContexteVehicule(QWidget& bouton, const TListesContexte& listes,
                           TContexteVehicule& contexte, const TMontreContexte& montre);

}  // namespace karvelon
