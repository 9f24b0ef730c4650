/*
 * Shows the workstation's rest options as check boxes and its regulation as a combo, filled once
 * by the constructor through RemplitReglementations and Charge. The two are written at different
 * times: the combo changes the workstation at once, the boxes wait for BitBtn1Click. lignes_ keeps
 * the families found at loading with their detection flags, and BitBtn1Click writes those flags
 * back. The click handlers keep the 7 h box from being on together with box 19 or box 21, and the
 * save relies on that.
 */
#include "forms/settings/uFormInfractionListe.h"

#include "ui_uFormInfractionListe.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>

#include "display/controls/zemQtSupport.h"
#include "model/persistence/uDataModulePersistance.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uGestionGlobal.h"

namespace karvelon {

namespace {

constexpr int kHauteurForme = 278;
constexpr int kOptionNon = 1;  // an option off; OPTIONREPOSJOURNALIERNORMAL: not forced
constexpr int kOptionOui = 2;  // an option on; OPTIONREPOSJOURNALIERNORMAL: forced to 9 h
// A third value of OPTIONREPOSJOURNALIERNORMAL, beside off and forced to 9 h.
constexpr int kRepos7h = 3;
// The two values of OPTIONSREPOS45HVALUE: 45 with CheckBox22 off, 24 with it on.
constexpr int kRepos45hNormal = 45;
constexpr int kRepos45hForce = 24;

// The suffix of a regulation's families: none for the European one.
std::string Suffixe(const std::string& systemeID) { return systemeID == "UE" ? std::string() : "_" + systemeID; }

}  // namespace

const std::vector<std::string>& TFormInfractionListe::CodesFamilles() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The order is that of the rows, not of the numbers: "IL40" stands between "IL10" and "IL11".
    static const std::vector<std::string> codes = {"IL1",  "IL2",  "IL3",  "IL4",  "IL5",  "IL6",
                                                   "IL7",  "IL8",  "IL10", "IL40", "IL11", "IL12",
                                                   "IL16", "IL30", "IL20", "IL21", "IL22", "IL23"};
    return codes;
}

TFormInfractionListe::TFormInfractionListe(QWidget* owner)
    : TFormAncetreDetail(owner), ui_(std::make_unique<Ui::TFormInfractionListe>()) {
    ui_->setupUi(&Contenu());
    setWindowTitle(QString::fromUtf8("Réglementation"));
    // No validation timer: "Valider" is always available.
    for (QTimer* timer : findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        timer->stop();
    const TConfigPays& config = ConfigPays();
    // A hidden box still takes its loaded state and is still read by BitBtn1Click, so a setting
    // the country does not show is carried through. Note the opposite senses: the first flag
    // hides, CP_Decoupage7hPossible shows.
    ui_->LabelConduiteContinue->setHidden(config.CP_HideCheckboxConduitecontinueDispoRepos);
    ui_->CheckBox20->setHidden(config.CP_HideCheckboxConduitecontinueDispoRepos);
    ui_->CheckBoxRepos7h->setVisible(config.CP_Decoupage7hPossible);
    RemplitReglementations();
    // Runs before the connections, so that loading does not set off the exclusion handlers or mark
    // the form as changed.
    Charge();
    // toggled also fires for changes made by code, so a box switched off by an exclusion handler
    // marks the form as changed too.
    for (QCheckBox* boite : {ui_->CheckBox19, ui_->CheckBoxRepos7h, ui_->CheckBox21, ui_->CheckBox22, ui_->CheckBox20})
        connect(boite, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(ui_->CheckBox19, &QCheckBox::toggled, this, [this] { CheckBox19Click(); });
    connect(ui_->CheckBox21, &QCheckBox::toggled, this, [this] { CheckBox21Click(); });
    connect(ui_->CheckBoxRepos7h, &QCheckBox::toggled, this, [this] { CheckBoxRepos7hClick(); });
    // activated is emitted for the user's choice only; setting the index from code does not write
    // to the workstation.
    connect(ui_->ComboBoxReglementation, &QComboBox::activated, this,
            [this](int index) { ComboBoxReglementationChange(index); });
    resize(width(), kHauteurForme);
}

// Placed here for the unique_ptr, which needs the complete Ui type.
TFormInfractionListe::~TFormInfractionListe() = default;

void TFormInfractionListe::RemplitReglementations() {
    TPoste& poste = GetPoste();
    // Without a persistence module the list stays empty and the combo has no items.
    if (TDataModulePersistance* module = GetDataModulePersistanceGlobal())
        reglementations_ = module->Reference().AllInstances<TInfractionReglementation>();
    // Items go in with the order of reglementations_, so a combo index is also an index into that
    // vector; ComboBoxReglementationChange depends on it.
    for (const TInfractionReglementation* reglementation : reglementations_)
        ui_->ComboBoxReglementation->addItem(ToQString(reglementation->GetIntitule()));
    // Stays -1, which shows no selection, when the workstation has no regulation or one that is
    // not in the list.
    int courant = -1;
    for (std::size_t i = 0; i < reglementations_.size(); ++i)
        if (reglementations_[i] == poste.GetrInfractionReglementation())
            courant = static_cast<int>(i);
    ui_->ComboBoxReglementation->setCurrentIndex(courant);
}

void TFormInfractionListe::Charge() {
    const TPoste& poste = GetPoste();
    const TInfractionReglementation* reglementation = poste.GetrInfractionReglementation();
    const std::string suffixe = Suffixe(GetReglementationPoste());
    std::vector<TInfractionListe*> familles;
    if (TDataModulePersistance* module = GetDataModulePersistanceGlobal())
        familles = module->Reference().AllInstances<TInfractionListe>();
    // Every row starts without a family; a code that finds no match keeps the null pointer, which
    // the other methods skip.
    lignes_.assign(CodesFamilles().size(), TLigne{});
    // A family belongs to a row when its SystemeID is the row's code plus the suffix: "IL1" under
    // "UE", "IL1_XX" under a regulation "XX". With no regulation set the code alone decides. The
    // search does not stop at a match, so the last of several wins.
    for (std::size_t ligne = 0; ligne < lignes_.size(); ++ligne)
        for (TInfractionListe* famille : familles)
            if ((reglementation == nullptr || famille->GetrInfractionReglementation() == reglementation) &&
                famille->GetSystemeID() == CodesFamilles()[ligne] + suffixe)
                lignes_[ligne] = {famille, famille->GetDetectionAFaire()};

    // One number feeds two boxes: 2 ticks CheckBox19, 3 ticks CheckBoxRepos7h, and another value
    // leaves both off.
    const int repos = poste.GetOPTIONREPOSJOURNALIERNORMAL();
    ui_->CheckBox19->setChecked(repos == kOptionOui);
    ui_->CheckBoxRepos7h->setChecked(repos == kRepos7h);
    // Needs the 7 h box set first. The handlers are not connected yet, so the exclusion is applied
    // by hand: with 7 h on, this box stays off even if OPTIONSREPOS8H holds 2.
    ui_->CheckBox21->setChecked(poste.GetOPTIONSREPOS8H() == kOptionOui && !ui_->CheckBoxRepos7h->isChecked());
    ui_->CheckBox22->setChecked(poste.GetOPTIONSREPOS45H() == kOptionOui);
    // The member stores the negation, so the box is ticked when it is false; BitBtn1Click turns it
    // back.
    ui_->CheckBox20->setChecked(!poste.GetNotConduiteContinueDispoEgaleRepos());
    modifie_ = false;
}

std::vector<TInfractionListe*> TFormInfractionListe::FamillesChargees() const {
    std::vector<TInfractionListe*> familles;
    for (const TLigne& ligne : lignes_)
        if (ligne.Famille != nullptr)
            familles.push_back(ligne.Famille);
    return familles;
}

// Switching the 7 h box off calls its own handler, which returns at once for an unticked box, so
// the handlers do not chase each other.
void TFormInfractionListe::CheckBox19Click() {
    if (ui_->CheckBox19->isChecked())
        ui_->CheckBoxRepos7h->setChecked(false);
}

// Boxes 19 and 21 exclude the 7 h box but not each other; both may be on.
void TFormInfractionListe::CheckBox21Click() {
    if (ui_->CheckBox21->isChecked())
        ui_->CheckBoxRepos7h->setChecked(false);
}

void TFormInfractionListe::CheckBoxRepos7hClick() {
    if (!ui_->CheckBoxRepos7h->isChecked())
        return;
    // Each of these calls may run the handler of that box, which does nothing once the box is off.
    ui_->CheckBox19->setChecked(false);
    ui_->CheckBox21->setChecked(false);
}

void TFormInfractionListe::ComboBoxReglementationChange(int index) {
    // The index is checked against the vector because it is used directly as a subscript; -1
    // changes nothing.
    if (index >= 0 && index < static_cast<int>(reglementations_.size()))
        GetPoste().SetrInfractionReglementation(reglementations_[index]);
}

void TFormInfractionListe::BitBtn1Click() {
    TFormAncetreDetail::BitBtn1Click();
    // Writes the flags as they were read by Charge; no control of this form changes them.
    for (const TLigne& ligne : lignes_)
        if (ligne.Famille != nullptr)
            ligne.Famille->SetDetectionAFaire(ligne.ADetecter);
    TPoste& poste = GetPoste();
    // Two boxes fold back into one number, the reverse of Charge: CheckBox19 gives 2, the 7 h box
    // 3, neither 1. The exclusion handlers see to it that the order of the tests does not matter.
    poste.SetOPTIONREPOSJOURNALIERNORMAL(ui_->CheckBox19->isChecked()       ? kOptionOui
                                         : ui_->CheckBoxRepos7h->isChecked() ? kRepos7h
                                                                             : kOptionNon);
    poste.SetOPTIONSREPOS8H(ui_->CheckBox21->isChecked() ? kOptionOui : kOptionNon);
    // One box sets two members that must agree: ticked gives 2 and 24, unticked gives 1 and 45.
    const bool force24h = ui_->CheckBox22->isChecked();
    poste.SetOPTIONSREPOS45H(force24h ? kOptionOui : kOptionNon);
    poste.SetOPTIONSREPOS45HVALUE(force24h ? kRepos45hForce : kRepos45hNormal);
    poste.SetNotConduiteContinueDispoEgaleRepos(!ui_->CheckBox20->isChecked());
}

void TFormInfractionListe::keyPressEvent(QKeyEvent* event) {
    // Escape acts as the cancel button and is not passed on to the base class.
    if (event->key() == Qt::Key_Escape) {
        BitBtn2Click();
        return;
    }
    TFormAncetreDetail::keyPressEvent(event);
}

}  // namespace karvelon
