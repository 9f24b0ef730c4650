/*
 * Lets the user edit one vehicle context in a modal dialog and writes it back on OK. The lists are
 * filled first, then the context is loaded into the widgets and its address kept for the final
 * store. While the user types, the registration handlers compare the text with a remembered one to
 * decide whether to reset the odometers, pick a country or change the tab order. A loading flag
 * silences those handlers while the fields are being filled. Cancelling leaves the context
 * untouched.
 */
#include "display/entry/zemFormContexte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "display/entry/zemActiviteTypes.h"

namespace karvelon {

namespace {
const QString kErreurKmsStart = QStringLiteral("Erreur de saisie du kilométrage départ");
const QString kErreurKmsEnd = QStringLiteral("Erreur de saisie du kilométrage arrivée");

bool LitEntier(const QString& texte, int& valeur) {
    bool ok = false;
    // A failed conversion yields 0, so valeur is overwritten even when the result is false.
    valeur = texte.trimmed().toInt(&ok);
    return ok;
}

void NettoieEdit(QLineEdit& edit) {
    const std::string propre = NettoieLieu(edit.text().toStdString());
    // This return ends the recursion: setText emits textChanged, which calls this function again
    // with a text that is already stripped.
    if (propre == edit.text().toStdString()) return;
    edit.setText(QString::fromStdString(propre));
    edit.setCursorPosition(static_cast<int>(edit.text().size()));
}
}  // namespace

std::string DifferenceKms(const std::string& debut, const std::string& fin) {
    int d = 0;
    int f = 0;
    if (!LitEntier(QString::fromStdString(debut), d) || !LitEntier(QString::fromStdString(fin), f))
        return "...";
    // "1200" and "1350" give "150"; an arrival below the departure gives a negative number.
    return std::to_string(f - d);
}

TFormContexte::TFormContexte(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Contexte véhicule"));
    auto* form = MakeChild<QFormLayout>(this);
    comboPays_ = MakeChild<QComboBox>(this);
    comboImmat_ = MakeChild<QComboBox>(this);
    comboImmat_->setEditable(true);
    // An editable combo gets a completer by default, which would extend the typed text to a listed
    // registration. Without it the text stays as typed.
    comboImmat_->setCompleter(nullptr);
    kmsD_ = MakeChild<QLineEdit>(this);
    kmsA_ = MakeChild<QLineEdit>(this);
    diff_ = MakeChild<QLabel>(this);
    lieuDebut_ = MakeChild<QLineEdit>(this);
    lieuFin_ = MakeChild<QLineEdit>(this);
    aucuneInfo_ = MakeChild<QCheckBox>(QStringLiteral("Aucune information véhicule"), this);
    aucuneInfo_->setVisible(false);
    ok_ = MakeChild<QPushButton>(QStringLiteral("OK"), this);
    annuler_ = MakeChild<QPushButton>(QStringLiteral("Annuler"), this);
    form->addRow(QStringLiteral("Pays"), comboPays_);
    form->addRow(QStringLiteral("Immatriculation"), comboImmat_);
    form->addRow(QStringLiteral("Km départ"), kmsD_);
    form->addRow(QStringLiteral("Km arrivée"), kmsA_);
    form->addRow(QStringLiteral("Km parcourus :"), diff_);
    form->addRow(QStringLiteral("Lieu de début"), lieuDebut_);
    form->addRow(QStringLiteral("Lieu de fin"), lieuFin_);
    form->addRow(ok_, annuler_);
    connect(ok_, &QPushButton::clicked, this, &TFormContexte::accept);
    connect(annuler_, &QPushButton::clicked, this, &TFormContexte::reject);
    connect(aucuneInfo_, &QCheckBox::clicked, this, &TFormContexte::ActiveChamps);
    connect(comboImmat_, &QComboBox::currentTextChanged, this, &TFormContexte::ImmatChange);
    // A choice from the list also fires this when the same entry is picked again. ImmatChange must
    // come first, because ImmatQuittee overwrites the remembered text it compares with.
    connect(comboImmat_, &QComboBox::activated, this, [this] {
        ImmatChange();
        ImmatQuittee();
    });
    connect(kmsD_, &QLineEdit::textChanged, this, &TFormContexte::KmsChange);
    connect(kmsA_, &QLineEdit::textChanged, this, &TFormContexte::KmsChange);
    connect(lieuDebut_, &QLineEdit::textChanged, this, [this] { NettoieEdit(*lieuDebut_); });
    connect(lieuFin_, &QLineEdit::textChanged, this, [this] { NettoieEdit(*lieuFin_); });
}

void TFormContexte::SetListes(const QStringList& codes, const QStringList& pays,
                              const QStringList& immats, const QStringList& paysVehicules) {
    codes_ = codes;
    paysVehicules_ = paysVehicules;
    comboPays_->clear();
    comboPays_->addItems(pays);
    // Refilling the combo changes its text; with signals blocked, ImmatChange cannot zero the
    // odometers in response.
    const QSignalBlocker bloque(comboImmat_);
    comboImmat_->clear();
    comboImmat_->addItems(immats);
}

void TFormContexte::SelectionnePays(const QString& code) {
    const int index = static_cast<int>(codes_.indexOf(code));
    // A code absent from the list leaves the current country selected.
    if (index >= 0) comboPays_->setCurrentIndex(index);
}

// The context is held by address until OK, so it must outlive the dialog's use of it. Setting the
// odometer texts still refreshes the difference label, since KmsChange ignores the loading flag.
void TFormContexte::Charge(TContexteVehicule& contexte) {
    chargement_ = true;
    contexte_ = &contexte;
    aucuneInfo_->setChecked(contexte.GetAucuneInfo());
    ActiveChamps();
    SelectionnePays(QString::number(contexte.GetPays()));
    immatMemorisee_ = comboImmat_->currentText();
    comboImmat_->setEditText(QString::fromStdString(contexte.GetImmatriculation()));
    kmsD_->setText(QString::number(contexte.GetKmDebut()));
    kmsA_->setText(QString::number(contexte.GetKmFin()));
    lieuDebut_->setText(QString::fromStdString(contexte.GetLieuDebut()));
    lieuFin_->setText(QString::fromStdString(contexte.GetLieuFin()));
    immatConnue_ = !comboImmat_->currentText().isEmpty();
    // Forgetting the previous variant forces the tab order to be applied again, even if the same
    // one is chosen.
    variante_ = -1;
    OrdreTabulation(immatConnue_ ? 1 : 0);
    // The loaded registration becomes the reference for later edits.
    immatMemorisee_ = comboImmat_->currentText();
    chargement_ = false;
}

void TFormContexte::showEvent(QShowEvent* event) {
    immatMemorisee_ = comboImmat_->currentText();
    chargement_ = false;
    QDialog::showEvent(event);
}

void TFormContexte::ActiveChamps() {
    for (QWidget* w : {static_cast<QWidget*>(comboPays_), static_cast<QWidget*>(comboImmat_),
                       static_cast<QWidget*>(kmsD_), static_cast<QWidget*>(kmsA_)})
        w->setEnabled(true);
}

// Variant 0 starts at the country, for a blank registration. Variant 1 goes from a known
// registration straight to the arrival odometer and leaves country and departure for last. Variant
// 2, for a changed registration, asks for country and both odometers next.
void TFormContexte::OrdreTabulation(int variante) {
    if (variante == variante_) return;
    variante_ = variante;
    QWidget* pays = comboPays_;
    QWidget* immat = comboImmat_;
    std::vector<QWidget*> ordre;
    switch (variante) {
    case 0: ordre = {pays, immat, kmsD_, kmsA_, lieuDebut_, lieuFin_, ok_, annuler_}; break;
    case 1: ordre = {immat, kmsA_, lieuDebut_, lieuFin_, ok_, annuler_, pays, kmsD_}; break;
    default: ordre = {immat, pays, kmsD_, kmsA_, lieuDebut_, lieuFin_, ok_, annuler_}; break;
    }
    // setTabOrder links just two widgets, so the chain is built pair by pair from the front.
    for (std::size_t i = 1; i < ordre.size(); ++i) setTabOrder(ordre[i - 1], ordre[i]);
}

void TFormContexte::ImmatChange() {
    if (chargement_) return;
    const QString texte = comboImmat_->currentText();
    // A different vehicle makes the old odometers meaningless. A change of case alone, "ab12" for
    // "AB12", keeps them.
    if (texte.isEmpty() || texte.compare(immatMemorisee_, Qt::CaseInsensitive) != 0) {
        kmsD_->setText(QStringLiteral("0"));
        kmsA_->setText(QStringLiteral("0"));
    }
    if (texte.isEmpty()) return;
    // This comparison is case-sensitive, so a change of case alone still selects variant 2.
    if (texte != immatMemorisee_) {
        immatConnue_ = true;
        OrdreTabulation(2);
        return;
    }
    int debut = 0;
    int fin = 0;
    LitEntier(kmsD_->text(), debut);
    LitEntier(kmsA_->text(), fin);
    // Back on the remembered registration, an arrival not above the departure is cleared for
    // retyping: 1500 and 1500 leave 1500 and 0. Unreadable texts count as 0 here.
    if (debut >= fin) kmsA_->setText(QStringLiteral("0"));
    if (immatConnue_) OrdreTabulation(1);
}

void TFormContexte::ImmatQuittee() {
    if (chargement_) return;
    immatMemorisee_ = comboImmat_->currentText();
    const int index = comboImmat_->currentIndex();
    // In an editable combo the index can still point to an earlier choice while other text is
    // typed. Comparing the texts keeps that entry's country from being applied to another
    // registration.
    if (index >= 0 && index < paysVehicules_.size() &&
        comboImmat_->itemText(index) == comboImmat_->currentText()) {
        const int pays = comboPays_->findText(paysVehicules_.at(index));
        if (pays >= 0) comboPays_->setCurrentIndex(pays);
    }
}

void TFormContexte::KmsChange() {
    diff_->setText(QString::fromStdString(
        DifferenceKms(kmsD_->text().toStdString(), kmsA_->text().toStdString())));
}

bool TFormContexte::Valide() {
    // With no context loaded there is nothing to store, and the dialog may close.
    if (!contexte_) return true;
    contexte_->SetAucuneInfo(false);
    contexte_->SetImmatriculation(comboImmat_->currentText().toStdString());
    const int index = comboPays_->currentIndex();
    int code = 0;
    // Code 0 stands in when no country is selected or its code is unreadable or outside one byte.
    // The range test must precede the cast, which would turn 300 into 44.
    if (index < 0 || index >= codes_.size() || !LitEntier(codes_.at(index), code) || code < 0 ||
        code > 255)
        code = 0;
    contexte_->SetPays(static_cast<std::uint8_t>(code));
    int km = 0;
    // Pairs each odometer edit with its message and setter. Departure is checked first, so with
    // two bad texts its message is the one shown, and focus goes to that field.
    for (auto [edit, message, set] :
         {std::make_tuple(kmsD_, &kErreurKmsStart, &TContexteVehicule::SetKmDebut),
          std::make_tuple(kmsA_, &kErreurKmsEnd, &TContexteVehicule::SetKmFin)}) {
        if (!LitEntier(edit->text(), km)) {
            ZemShowMessage(*message);
            edit->setFocus();
            return false;
        }
        (contexte_->*set)(km);
    }
    contexte_->SetLieuDebut(lieuDebut_->text().toStdString());
    contexte_->SetLieuFin(lieuFin_->text().toStdString());
    return true;
}

void TFormContexte::accept() {
    // The dialog closes with OK only once the fields are stored.
    if (Valide()) QDialog::accept();
}

bool MontreContexteModal(TFormContexte& form) { return form.exec() == QDialog::Accepted; }

bool EditeContexteVehicule(QWidget& bouton, const TListesContexte& listes,
                           TContexteVehicule& contexte, const TMontreContexte& montre) {
    TFormContexte form(bouton.window());
    // The lists must be set before Charge, which finds the country by looking up the nation code
    // in them.
    form.SetListes(listes.PaysCode, listes.PaysIntitule, listes.VehiculeImmat, listes.VehiculePays);
    form.move(bouton.mapToGlobal(QPoint(bouton.width(), 0)) - QPoint(1, 1));
    form.Charge(contexte);
    // The form is local and destroyed on return, so a supplied montre must be finished with it by
    // then.
    return montre ? montre(form) : MontreContexteModal(form);
}

}  // namespace karvelon
