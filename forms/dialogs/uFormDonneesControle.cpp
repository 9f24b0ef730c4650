/*
 * Gathers the main data of a control in one form whose edits adapt to the edition and the country
 * configuration. The constructor fixes masks, lengths and visibility once; SetDonnees then fills
 * the widgets and Donnees reads them back. SIREN and NIC are checked through an event filter when
 * the focus leaves them, with a flag per edit that stops a repeated warning until its text
 * changes. A third flag marks focus moves made by the form itself, so that they do not start
 * another check.
 */
#include "forms/dialogs/uFormDonneesControle.h"

#include "ui_uFormDonneesControle.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QFocusEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QButtonGroup>

#include "display/controls/zemBoldMaskEdits.h"
#include "display/controls/zemQtSupport.h"
#include "forms/dialogs/uOutilsDialogues.h"
#include "model/persistence/uDataModulePersistance.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uTextesUtils.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace {

constexpr int kLongueurSiren15 = 15;
constexpr int kLongueurNicLibre = 255;
constexpr int kLongueurNic = 9;

void MetMasque(QLineEdit& edit, const char* masque) { edit.setInputMask(ToQtInputMask(masque)); }

void SansMasque(QLineEdit& edit, int longueur) {
    // The mask goes first: while one is set, Qt takes the length from it and ignores setMaxLength.
    edit.setInputMask(QString());
    edit.setMaxLength(longueur);
}

// Letters typed go to upper case.
void EnMajuscules(QLineEdit& edit) {
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [&edit](const QString& texte) {
        const QString majuscules = texte.toUpper();
        if (majuscules == texte)
            return;
        // setText puts the cursor at the end, so its place is kept for someone typing in the
        // middle. It does not emit textEdited, so this handler is not called again.
        const int position = edit.cursorPosition();
        edit.setText(majuscules);
        edit.setCursorPosition(position);
    });
}

// The edit's text without the blank characters of its mask.
std::string Valeur(const QLineEdit& edit) {
    // Blanks are removed only under a mask, so an underscore typed in a free edit is kept. Under
    // the nine-digit mask, "1234_____" gives "1234".
    QString texte = ToQString(CanonicalEditText(edit));
    if (!edit.inputMask().isEmpty())
        texte.remove(QLatin1Char('_'));
    return texte.trimmed().toStdString();
}

// The ids are given explicitly because they are the values the getters return and SetDonnees
// expects: 0 for the first button, 1 for the second.
QButtonGroup& Groupe(QWidget& parent, QAbstractButton* premier, QAbstractButton* second) {
    auto* groupe = MakeChild<QButtonGroup>(&parent);
    groupe->addButton(premier, 0);
    groupe->addButton(second, 1);
    return *groupe;
}

// An index of 0 or 1 checks that button and the exclusive group clears the other. Any other value,
// such as the -1 that checkedId gives for no choice, clears both, so an unanswered question
// survives a reading and a preset.
void Coche(QButtonGroup& groupe, int index) {
    if (QAbstractButton* bouton = groupe.button(index)) {
        bouton->setChecked(true);
        return;
    }
    // None checked: the group must let its checked button go.
    groupe.setExclusive(false);
    for (QAbstractButton* bouton : groupe.buttons())
        bouton->setChecked(false);
    groupe.setExclusive(true);
}

}  // namespace

TFormDonneesControle::TFormDonneesControle(QWidget* owner)
    : TFormAncetreDetail(owner), ui_(std::make_unique<Ui::TFormDonneesControle>()) {
    ui_->setupUi(&Contenu());
    setWindowTitle(QString::fromUtf8("Données du contrôle"));
    BitBtn1().setText(QStringLiteral("OK"));
    // The getters and SetDonnees find the groups again by these object names, so a name changed
    // here must change there too.
    Groupe(*this, ui_->RadioButtonMarchandises, ui_->RadioButtonVoyageurs).setObjectName("GroupeTypeActivite");
    Groupe(*this, ui_->RadioButtonCompteAutrui, ui_->RadioButtonComptePropre).setObjectName("GroupeMode");

    const TConfigPays& config = ConfigPays();
    const int edition = GetModeApplication();
    const bool nicVisible = edition == 0;
    ui_->LabelNic->setVisible(nicVisible);
    ui_->EditNic->setVisible(nicVisible);
    QLineEdit& siren = *ui_->EditSiren;
    QLineEdit& nic = *ui_->EditNic;
    // Example: edition 1 gives a free SIREN of up to 15 characters; edition 0 gives nine masked
    // digits unless the configuration asks for 15 digits or lifts the restriction. In that last
    // case the edit keeps its designer settings.
    if (!nicVisible || config.CP_Siren15Chiffres)
        SansMasque(siren, kLongueurSiren15);
    else if (!config.CP_NumeroSirenNonBride)
        MetMasque(siren, "999999999;1;_");
    if (config.CP_NumeroSirenNonBride)
        SansMasque(nic, kLongueurNicLibre);
    else {
        nic.setMaxLength(kLongueurNic);
        MetMasque(nic, "99999;1;_");
    }
    // The pattern also matches an empty text, so the edit can still be cleared.
    if (config.CP_Siren15Chiffres)
        siren.setValidator(MakeChild<QRegularExpressionValidator>(QRegularExpression("[0-9]*"), &siren));
    // This matters where no digit mask or validator applies, as in edition 1 without the 15-digit
    // setting, where letters can be typed.
    if (edition != 2)
        EnMajuscules(siren);
    if (edition != 2 && !config.CP_PaysSet)
        EnMajuscules(nic);
    // textChanged also fires for setText, so new data from SetDonnees rearms the warning as typing
    // does.
    connect(&siren, &QLineEdit::textChanged, this, [this] { sirenSignale_ = false; });
    connect(&nic, &QLineEdit::textChanged, this, [this] { nicSignale_ = false; });
    siren.installEventFilter(this);
    nic.installEventFilter(this);

    // Without a persistence module the list stays empty and the form still opens. Each item shows
    // the title and carries the SystemeID as its data.
    if (TDataModulePersistance* module = GetDataModulePersistanceGlobal())
        for (const TInfractionReglementation* reglementation : module->Reference().AllInstances<TInfractionReglementation>())
            ui_->ComboBoxReglementation->addItem(ToQString(reglementation->GetIntitule()),
                                                 ToQString(reglementation->GetSystemeID()));
    // Qt selects the first item added to an empty combo box; this clears it so that no regulation
    // looks chosen.
    ui_->ComboBoxReglementation->setCurrentIndex(-1);
    // activated is emitted for a user's choice only, so the setCurrentIndex calls of this class
    // never overwrite reglementation_.
    connect(ui_->ComboBoxReglementation, &QComboBox::activated, this, [this](int index) { ChoisitReglementation(index); });
}

TFormDonneesControle::~TFormDonneesControle() = default;

void TFormDonneesControle::SetReglementation(const std::string& code) {
    // The code is kept even if the list lacks it: findData then gives -1, the box shows nothing
    // and Donnees still returns the code.
    reglementation_ = code;
    ui_->ComboBoxReglementation->setCurrentIndex(ui_->ComboBoxReglementation->findData(ToQString(code)));
}

void TFormDonneesControle::ChoisitReglementation(int index) {
    if (index >= 0)
        reglementation_ = ui_->ComboBoxReglementation->itemData(index).toString().toStdString();
}

bool TFormDonneesControle::GetMarchandiseDangereuse() const { return ui_->CheckBoxMarchandiseDangereuse->isChecked(); }

int TFormDonneesControle::GetTypeActivite() const {
    return findChild<QButtonGroup*>("GroupeTypeActivite")->checkedId();
}

int TFormDonneesControle::GetModeFonctionnement() const { return findChild<QButtonGroup*>("GroupeMode")->checkedId(); }

std::string TFormDonneesControle::GetSiren() const { return Valeur(*ui_->EditSiren); }

std::string TFormDonneesControle::GetNic() const { return Valeur(*ui_->EditNic); }

// isHidden tells whether the edit itself was hidden, so the answer is right before the dialog is
// shown, when isVisible would still be false.
bool TFormDonneesControle::IsNicVisible() const { return !ui_->EditNic->isHidden(); }

void TFormDonneesControle::SetDonnees(const TDonneesControle& donnees) {
    SetReglementation(donnees.Reglementation);
    ui_->CheckBoxMarchandiseDangereuse->setChecked(donnees.MarchandiseDangereuse);
    Coche(*findChild<QButtonGroup*>("GroupeTypeActivite"), donnees.TypeActivite);
    Coche(*findChild<QButtonGroup*>("GroupeMode"), donnees.ModeFonctionnement);
    ui_->EditSiren->setText(ToQString(donnees.SIREN));
    ui_->EditNic->setText(ToQString(donnees.NIC));
}

TDonneesControle TFormDonneesControle::Donnees() const {
    // Filled by position; the activity and the mode are both int, so swapping them would compile
    // unnoticed.
    return {reglementation_, GetMarchandiseDangereuse(), GetTypeActivite(), GetModeFonctionnement(),
            GetSiren(),      GetNic(),                   IsNicVisible()};
}

void TFormDonneesControle::EditSirenExit() {
    const std::string siren = GetSiren();
    // Only edition 0 checks the SIREN, and an empty one is accepted.
    if (GetModeApplication() != 0 || sirenSignale_ || siren.empty() || SirenSiretValide(siren))
        return;
    // Raised before the box opens, so that leaving the edit again with the same text stays silent.
    sirenSignale_ = true;
    Signale(GetTextesFormes().GetSSIRENIncorrect(), *ui_->EditSiren);
}

void TFormDonneesControle::EditNicExit() {
    const std::string siren = GetSiren();
    // The NIC is judged together with the SIREN: 123456789 and 00012 are checked as
    // 12345678900012. Without a SIREN there is nothing to check.
    if (nicSignale_ || siren.empty() || SirenSiretValide(siren + GetNic()))
        return;
    nicSignale_ = true;
    Signale(GetTextesFormes().GetSNICIncorrect(), *ui_->EditNic);
}

void TFormDonneesControle::Signale(const std::string& message, QLineEdit& edit) {
    // The focus goes back once the focus change under way is over; the edit it leaves then is
    // not being left by the user.
    const auto retour = [this, &edit] {
        // setFocus sends the FocusOut of the other edit at once. Going from SIREN to NIC with a
        // wrong SIREN, the return would otherwise also count as leaving the NIC and check it.
        retourFocus_ = true;
        edit.setFocus();
        retourFocus_ = false;
    };
    Avertit(message);
    retour();
    // Runs from the event loop, after the pending focus change, which could undo the first return.
    // With the edit as context, the call is dropped if the edit is destroyed before.
    QTimer::singleShot(0, &edit, retour);
}

bool TFormDonneesControle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !retourFocus_) {
        // Another window taking the focus is not leaving the edit.
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(event)->reason();
        if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason) {
            if (watched == ui_->EditSiren)
                EditSirenExit();
            else if (watched == ui_->EditNic)
                EditNicExit();
        }
    }
    // The event is only observed: it goes on to the ancestor, so the edit still gets its own
    // FocusOut.
    return TFormAncetreDetail::eventFilter(watched, event);
}

}  // namespace karvelon
