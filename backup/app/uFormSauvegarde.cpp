/*
 * Connects the widgets of the backup window to a TSauvegardeLogic, which holds the state and does
 * the work. The constructor fills the callbacks left empty, creates the logic, copies its state
 * into the widgets and then connects the signals. From there a user's change goes into the logic
 * first, and MontreEtat reads back what is enabled. The tree items are tied to the logic's
 * elements by a hash of raw pointers, so those elements must live as long as the items.
 */
#include "backup/app/uFormSauvegarde.h"

#include "ui_uFormSauvegarde.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>

#include "backup/app/uFormFichierExisteDeja.h"
#include "backup/core/uEditionSauvegarde.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "forms/burning/gui/uFrmModuleGravure.h"
#include "forms/burning/uTextesGravure.h"
#include "forms/dialogs/uFormChoixChemin.h"
#include "shell/core/uEdition.h"
#include "shell/forms/uExecuteurModal.h"

namespace karvelon {

class TFormSauvegarde::TMessages final : public IMessagesSauvegarde {
public:
    void Message(const std::string& texte) override { ZemShowMessage(ToQString(texte)); }
};

TFormSauvegarde::TFormSauvegarde(TOptionsSauvegarde logique, TOptionsFenetreSauvegarde options, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TFormSauvegarde>()),
      options_(std::move(options)),
      messages_(std::make_unique<TMessages>()),
      fichierExiste_(std::make_unique<TDialogueFichierExisteDeja>(this)) {
    ui_->setupUi(this);
    ui_->LabelVersion->setText(ToQString(GetFileVersion()));
    // The logic receives plain pointers to objects this window owns. They are declared before
    // logique_ in the class, so they are destroyed after it and stay valid for its whole life.
    if (logique.Messages == nullptr)
        logique.Messages = messages_.get();
    if (logique.FichierExiste == nullptr)
        logique.FichierExiste = fichierExiste_.get();
    if (!logique.Grave)
        logique.Grave = [this](const std::filesystem::path& racine) { return Grave(racine); };
    if (!options_.ChoisitDossier) {
        options_.ChoisitDossier = [this](const std::string& initial) -> std::optional<std::string> {
            TFormChoixChemin choix(this);
            choix.SetDossier(initial);
            MontreModal(choix);
            return choix.Valide() ? std::optional(choix.GetDossier()) : std::nullopt;
        };
    }
    // The options are moved away here, so every default has to be filled in above this line.
    logique_ = std::make_unique<TSauvegardeLogic>(std::move(logique));

    // The widgets take their first values before any signal is connected, so filling them does not
    // write back into the logic.
    ConstruitArbre();
    ui_->VirtualStringTree1->setEnabled(logique_->ArbreActif());
    ui_->CheckBoxPurge->setEnabled(logique_->ArbreActif());
    ui_->CheckBoxPurge->setChecked(logique_->Purge);
    ui_->EditRepertoire->setText(ToQString(logique_->Repertoire));
    (logique_->Destination == TDestination::CD ? ui_->RadioButtonCD : ui_->RadioButtonRepertoire)->setChecked(true);
    MontreEtat();

    connect(ui_->VirtualStringTree1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { CocheChange(item); });
    // One button is enough to follow both choices: when the folder is chosen instead, this one
    // toggles to false and the destination becomes Repertoire.
    connect(ui_->RadioButtonCD, &QRadioButton::toggled, this, [this](bool cd) {
        logique_->Destination = cd ? TDestination::CD : TDestination::Repertoire;
        MontreEtat();
    });
    connect(ui_->EditRepertoire, &QLineEdit::textChanged, this, [this](const QString& texte) {
        logique_->Repertoire = ToStdString(texte);
        MontreEtat();
    });
    connect(ui_->CheckBoxPurge, &QCheckBox::toggled, this, [this](bool purge) { logique_->Purge = purge; });
    connect(ui_->BitBtnParcourir, &QPushButton::clicked, this, [this] { BitBtnParcourirClick(); });
    connect(ui_->BitBtnExecution, &QPushButton::clicked, this, [this] { BitBtnExecutionClick(); });
    connect(ui_->BitBtnFermer, &QPushButton::clicked, this, [this] { close(); });
}

TFormSauvegarde::~TFormSauvegarde() = default;

void TFormSauvegarde::ConstruitArbre() {
    // Setting texts and boxes emits itemChanged. Blocking it keeps the filling of the tree from
    // being taken for ticks by the user.
    const QSignalBlocker bloque(ui_->VirtualStringTree1);
    AjouteElements(logique_->Annees(), nullptr);
    // The control named on the command line is made visible: each group above it is expanded, then
    // it is selected and scrolled to. It must be one of the elements just added, as Item finds
    // nothing else.
    if (const TElementControle* controle = logique_->ControleArgument()) {
        QTreeWidgetItem* item = Item(*controle);
        for (QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent())
            parent->setExpanded(true);
        item->setExpanded(true);
        ui_->VirtualStringTree1->setCurrentItem(item);
        ui_->VirtualStringTree1->scrollToItem(item);
    }
}

// A group's box is set before its children are added: set afterwards it would tick them all.
void TFormSauvegarde::AjouteElements(const TElementList& liste, QTreeWidgetItem* parent) {
    for (const auto& element : liste) {
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui_->VirtualStringTree1);
        item->setText(0, ToQString(TSauvegardeLogic::TexteNoeud(*element)));
        // Groups alone get the automatic third state: Qt then works out their box from the
        // children, mixed when these differ.
        const auto* groupe = dynamic_cast<const TGroupeControle*>(element.get());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                       (groupe != nullptr ? Qt::ItemIsAutoTristate : Qt::NoItemFlags));
        item->setCheckState(0, element->Checked ? Qt::Checked : Qt::Unchecked);
        elements_.insert(item, element.get());
        if (groupe != nullptr)
            AjouteElements(groupe->Children, item);
    }
}

// The hash leads from item to element, so the way back is a linear search. It compares addresses:
// an equal copy of an element is not found.
QTreeWidgetItem* TFormSauvegarde::Item(const TElement& element) const {
    for (auto it = elements_.cbegin(); it != elements_.cend(); ++it)
        if (it.value() == &element)
            return it.key();
    return nullptr;
}

// A box ticked or cleared takes its element's subtree along; a mixed state changes nothing.
void TFormSauvegarde::CocheChange(QTreeWidgetItem* item) {
    TElement* element = elements_.value(item, nullptr);
    // Example: of two ticked files in a month one is cleared. The file's item is unchecked, so its
    // element is cleared; the month's item becomes partial, and its element is left alone, since
    // setting it would change the other file too.
    const Qt::CheckState etat = item->checkState(0);
    if (element != nullptr && etat != Qt::PartiallyChecked)
        element->SetChecked(etat == Qt::Checked);
}

// Must follow each change of the destination or the folder, because the logic works out these
// states from its current values.
void TFormSauvegarde::MontreEtat() {
    ui_->EditRepertoire->setEnabled(logique_->ParcourirActif());
    ui_->BitBtnParcourir->setEnabled(logique_->ParcourirActif());
    ui_->BitBtnExecution->setEnabled(logique_->ExecutionActive());
}

void TFormSauvegarde::BitBtnParcourirClick() {
    // Setting the text is enough: textChanged stores the folder in the logic and refreshes the
    // buttons. A cancelled choice leaves everything as it was.
    if (const auto dossier = options_.ChoisitDossier(logique_->Repertoire))
        ui_->EditRepertoire->setText(ToQString(*dossier));
}

void TFormSauvegarde::BitBtnExecutionClick() { logique_->Execute(); }

bool TFormSauvegarde::Grave(const std::filesystem::path& racine) {
    return GraveDossier(racine, options_.Graveur, TTextesGravureSauvegarde(), this, [](TfrmModuleGravure& dialogue) {
        dialogue.Logique().ModeMiseAuPoint = {};
        dialogue.FermeParEchap = false;
    });
}

void TFormSauvegarde::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QApplication::setApplicationDisplayName(ToQString(GetTitreApplicationSauvegarde()));
    // A window can be shown several times, but Affiche runs for the first one alone. The zero
    // timer delays it until the event loop is back in control, so whatever it opens does not run
    // inside the show event; with this window as context, the call is dropped if the window is
    // destroyed first.
    if (!affichee_) {
        affichee_ = true;
        QTimer::singleShot(0, this, [this] { logique_->Affiche(); });
    }
}

void TFormSauvegarde::closeEvent(QCloseEvent* event) {
    // The close button goes through close() as well, so both ways of closing write the settings.
    logique_->EcritReglages();
    QWidget::closeEvent(event);
}

}  // namespace karvelon
