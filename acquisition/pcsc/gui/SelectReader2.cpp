/*
 * Shows a modal list of card readers with their answers-to-reset, and hands the confirmed choice
 * back to the caller. TReaderDialog::Execute builds a form, gives it the filter, fills the list,
 * preselects a name and runs it; the fields of the dialog change only after acceptance. While the
 * form runs, a timer calls Rafraichit, which rebuilds the rows from LecteursListes and selects the
 * former choice again by name. The filter page feeds the same path: AppliqueFiltre checks the two
 * texts, replaces Filtre and refreshes.
 */
#include "acquisition/pcsc/gui/SelectReader2.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "display/controls/zemQtSupport.h"
#include "tacho/model/zemUtils.h"

namespace karvelon::acquisition {

namespace {

// "X" stands for a digit the filter does not look at.
bool OctetsDe(std::string hex, std::vector<std::uint8_t>& octets) {
    // The text is a copy, so the caller keeps its X digits; "3BXX" is parsed as "3B00" and yields
    // 2 bytes.
    for (char& c : hex) {
        if (c == 'X' || c == 'x') c = '0';
    }
    return HexTextToBytes(hex, octets);
}

bool HexValide(const std::string& hex) {
    std::vector<std::uint8_t> octets;
    return OctetsDe(hex, octets);
}

}  // namespace

std::vector<TLecteurListe> LecteursListes(TResourceManager& manager, const TAtr& filtre) {
    std::vector<TLecteurListe> lecteurs;
    if (!manager.Connected()) return lecteurs;
    // A manager of the dialog's own, so that the caller's selection and watch stay as they are.
    TResourceManager releve(manager.ApiPtr());
    releve.SetScope(manager.Scope());
    releve.SelectAllReaders();
    // The states read in the loop come from this call, which needs the readers selected first.
    releve.GetStatusChange(0);
    for (const std::string& nom : releve.Readers()) {
        const TSelectedReaderState* etat = releve.SelectedState(nom);
        // A reader without a state gets an empty answer-to-reset. It is still listed when the
        // filter is empty, with an empty text in the second column.
        const TAtr atr = etat ? etat->atr : TAtr();
        if (!filtre.Empty() && !filtre.Match(atr)) continue;
        lecteurs.push_back({nom, BytesToHexText(atr.Bytes())});
    }
    return lecteurs;
}

std::string CompteOctets(const std::string& hex) {
    std::vector<std::uint8_t> octets;
    if (!OctetsDe(hex, octets)) return "xxx";
    return std::to_string(octets.size());
}

TSelectReaderForm::TSelectReaderForm(TResourceManager& manager, TReaderDialogOptions options,
                                     QWidget* parent)
    : QDialog(parent), manager_(manager), options_(std::move(options)) {
    setWindowTitle("Select reader");
    auto* layout = MakeChild<QVBoxLayout>(this);
    Pages = MakeChild<QTabWidget>(this);
    Pages->addTab(PageLecteurs(), "Readers");
    QWidget* filtre = PageFiltre();
    if (options_.count(rdATRFIlterChange)) Pages->addTab(filtre, "ATR filter");
    layout->addWidget(Pages);
    auto* boutons = AddChildLayout<QHBoxLayout>(*layout);
    BoutonTaille = MakeChild<QPushButton>("&Less <<", this);
    BoutonTaille->setVisible(options_.count(rdSizeChange) != 0);
    BoutonOk = MakeChild<QPushButton>("&OK", this);
    // OK stays disabled until the list reports a current row, so the button cannot confirm an
    // empty choice.
    BoutonOk->setEnabled(false);
    auto* annuler = MakeChild<QPushButton>("Cancel", this);
    for (QPushButton* b : {BoutonTaille, BoutonOk, annuler}) boutons->addWidget(b);
    connect(BoutonTaille, &QPushButton::clicked, this, &TSelectReaderForm::BasculeTaille);
    connect(BoutonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    minuterie_ = MakeChild<QTimer>(this);
    connect(minuterie_, &QTimer::timeout, this, &TSelectReaderForm::Rafraichit);
    minuterie_->start(kRafraichissementMs);
}

QWidget* TSelectReaderForm::PageLecteurs() {
    auto* page = MakeChild<QWidget>(this);
    auto* layout = MakeChild<QVBoxLayout>(page);
    Lecteurs = MakeChild<QTreeWidget>(page);
    Lecteurs->setHeaderLabels({"Reader", "ATR"});
    Lecteurs->setRootIsDecorated(false);
    // The view orders the rows itself, by reader name at first, so the order in which Rafraichit
    // adds them does not matter.
    Lecteurs->setSortingEnabled(true);
    Lecteurs->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(Lecteurs);
    // BoutonOk is created after this page. The slot may use it because the list is still empty
    // here and no row can become current before the constructor has set the pointer.
    connect(Lecteurs, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { BoutonOk->setEnabled(item != nullptr); });
    connect(Lecteurs, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // The row is made current before accept, because Execute reads the answer from the current
        // row.
        Lecteurs->setCurrentItem(item);
        accept();
    });
    layout->addWidget(MakeChild<QLabel>("Reader groups :", page));
    Groupes = MakeChild<QListWidget>(page);
    // The groups are read once, when the form is built; Rafraichit leaves them and their check
    // marks alone.
    for (const std::string& groupe : manager_.Groups()) {
        auto* item = MakeChild<QListWidgetItem>(ToQString(groupe), Groupes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    layout->addWidget(Groupes);
    auto* tous = MakeChild<QPushButton>("&Select All", page);
    auto* aucun = MakeChild<QPushButton>("&Deselect All", page);
    // Both slots below capture this lambda by value, since the local is gone once the page is
    // built and the clicks come later.
    const auto coche = [this](Qt::CheckState etat) {
        for (int i = 0; i < Groupes->count(); ++i) Groupes->item(i)->setCheckState(etat);
    };
    connect(tous, &QPushButton::clicked, this, [coche] { coche(Qt::Checked); });
    connect(aucun, &QPushButton::clicked, this, [coche] { coche(Qt::Unchecked); });
    auto* boutons = AddChildLayout<QHBoxLayout>(*layout);
    boutons->addWidget(tous);
    boutons->addWidget(aucun);
    return page;
}

// Sets the edits and count labels that MontreCompte, AppliqueFiltre and CopieAtr use without a
// null check.
QWidget* TSelectReaderForm::PageFiltre() {
    auto* page = MakeChild<QWidget>(this);
    auto* layout = MakeChild<QVBoxLayout>(page);
    EditAtr = MakeChild<QLineEdit>(page);
    EditMasque = MakeChild<QLineEdit>(page);
    CompteAtr = MakeChild<QLabel>(page);
    CompteMasque = MakeChild<QLabel>(page);
    layout->addWidget(MakeChild<QLabel>("ATR Hex String", page));
    layout->addWidget(EditAtr);
    layout->addWidget(CompteAtr);
    layout->addWidget(MakeChild<QLabel>("ATR Mask Hex String", page));
    layout->addWidget(EditMasque);
    layout->addWidget(CompteMasque);
    layout->addWidget(MakeChild<QLabel>("Copy from selected reader", page));
    auto* copie = MakeChild<QPushButton>("Co&py", page);
    layout->addWidget(copie);
    connect(copie, &QPushButton::clicked, this, &TSelectReaderForm::CopieAtr);
    // textChanged also fires for setText, so the count follows a text copied from a reader as well
    // as typing.
    connect(EditAtr, &QLineEdit::textChanged, this, [this] { MontreCompte(EditAtr, CompteAtr); });
    connect(EditMasque, &QLineEdit::textChanged, this,
            [this] { MontreCompte(EditMasque, CompteMasque); });
    connect(EditAtr, &QLineEdit::returnPressed, this, &TSelectReaderForm::AppliqueFiltre);
    connect(EditMasque, &QLineEdit::returnPressed, this, &TSelectReaderForm::AppliqueFiltre);
    return page;
}

// An empty text counts as "0" and is not red; an odd number of digits or a letter outside the
// hexadecimal ones shows "xxx" in red.
void TSelectReaderForm::MontreCompte(QLineEdit* edit, QLabel* compte) {
    const std::string texte = CompteOctets(edit->text().toStdString());
    compte->setText(ToQString(texte));
    compte->setStyleSheet(texte == "xxx" ? "color: red" : "");
}

// Each check comes before Filtre is touched, so a refused text leaves the former filter at work.
// Malformed hexadecimal returns false without a beep or a message.
bool TSelectReaderForm::AppliqueFiltre() {
    const std::string atr = EditAtr->text().toStdString();
    const std::string masque = EditMasque->text().toStdString();
    if (!HexValide(atr) || !HexValide(masque)) return false;
    // Both texts are well formed by now, so two "xxx" counts cannot pass as equal. ATR "3B021450"
    // counts 4 and mask "FFFF" 2, which is refused; an empty mask is accepted with an ATR of
    // whatever length.
    const bool memeLongueur = masque.empty() || CompteOctets(masque) == CompteOctets(atr);
    EditMasque->setStyleSheet(memeLongueur ? "" : "color: red");
    EditMasque->setToolTip(memeLongueur ? QString() : "ATR Mask is of different length than ATR !!!");
    if (!memeLongueur) {
        QApplication::beep();
        // The pointer moves onto the mask field, where the tooltip set above can appear.
        QCursor::setPos(EditMasque->mapToGlobal(EditMasque->rect().center()));
        return false;
    }
    // A new TAtr drops the mask of an earlier call, which would otherwise remain when the mask
    // text is now empty.
    Filtre = TAtr(atr);
    if (!masque.empty()) Filtre.SetMaskHex(masque);
    Rafraichit();
    return true;
}

void TSelectReaderForm::CopieAtr() {
    EditAtr->setText(ToQString(AtrChoisi()));
}

void TSelectReaderForm::Rafraichit() {
    // Clearing the list loses the current row, so its name is kept first. If that reader is no
    // longer listed, Choisit finds nothing and selects no row.
    const std::string choisi = Choix();
    Lecteurs->clear();
    if (options_.count(rdNoneReader)) {
        MakeChild<QTreeWidgetItem>(Lecteurs, QStringList{kAucun, QString()});
    }
    std::vector<TLecteurListe> lecteurs;
    // This runs as a timer slot, and an exception must not escape into the Qt event loop. After a
    // failure only the "(none)" row, if asked for, remains.
    try {
        lecteurs = LecteursListes(manager_, Filtre);
    } catch (const std::exception&) {
        // the service went away: no reader until it is back
    }
    for (const TLecteurListe& lecteur : lecteurs) {
        MakeChild<QTreeWidgetItem>(Lecteurs, QStringList{ToQString(lecteur.Nom), ToQString(lecteur.Atr)});
    }
    if (!choisi.empty()) Choisit(choisi);
}

// The whole name must match in column 0; an unknown or empty name leaves the current row as it is.
void TSelectReaderForm::Choisit(const std::string& nom) {
    const QList<QTreeWidgetItem*> trouves = Lecteurs->findItems(ToQString(nom), Qt::MatchExactly, 0);
    if (!trouves.isEmpty()) Lecteurs->setCurrentItem(trouves.first());
}

std::string TSelectReaderForm::Choix() const {
    const QTreeWidgetItem* item = Lecteurs->currentItem();
    return item ? item->text(0).toStdString() : std::string();
}

std::string TSelectReaderForm::AtrChoisi() const {
    const QTreeWidgetItem* item = Lecteurs->currentItem();
    return item ? item->text(1).toStdString() : std::string();
}

std::vector<std::string> TSelectReaderForm::GroupesCoches() const {
    std::vector<std::string> groupes;
    for (int i = 0; i < Groupes->count(); ++i) {
        if (Groupes->item(i)->checkState() == Qt::Checked) {
            groupes.push_back(Groupes->item(i)->text().toStdString());
        }
    }
    return groupes;
}

void TSelectReaderForm::BasculeTaille() {
    // isHidden tells whether the list was hidden explicitly, so the toggle also works before the
    // form is shown, when isVisible would be false in both states.
    const bool montre = Groupes->isHidden();
    Groupes->setVisible(montre);
    BoutonTaille->setText(montre ? "&Less <<" : "&More >>");
}

bool TReaderDialog::Execute() {
    TSelectReaderForm form(manager_, Options);
    form.setWindowTitle(ToQString(Title));
    // The constructor does not fill the list. The filter must be set before the refresh, and the
    // rows must exist before Choisit can find the preset name.
    form.Filtre = ATRFilter;
    form.Rafraichit();
    form.Choisit(ReaderName);
    const int resultat = Montre ? Montre(form) : form.exec();
    if (resultat != QDialog::Accepted) return false;
    const std::string choix = form.Choix();
    // "(none)" becomes an empty name, which in turn empties the answer-to-reset.
    ReaderName = choix == TSelectReaderForm::kAucun ? std::string() : choix;
    ReaderATR = ReaderName.empty() ? std::string() : form.AtrChoisi();
    Groups = form.GroupesCoches();
    return true;
}

// Without readers the name becomes empty.
void TReaderDialog::SelectFirstReader() {
    manager_.UpdateReaders();
    ReaderName = manager_.Readers().empty() ? std::string() : manager_.Readers().front();
}

}  // namespace karvelon::acquisition
