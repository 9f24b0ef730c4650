/*
 * Links the widgets of the search window to the search functions. The find button gathers the
 * edits into criteria, runs the search and fills the list of the tab named by the result, which
 * may not be the active one. Each tab's rows and its entry in resultats_ keep the same order, so a
 * double click finds its result by row number and passes it on to be opened. The tab's enum value
 * also serves as page number, list index and row of the width table, so all these orders must
 * agree.
 */
#include "forms/storedcontrols/gui/uFormRecherche.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QHeaderView>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "forms/storedcontrols/gui/uFormEditionStat.h"
#include "forms/storedcontrols/uBalisesControle.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uRegistreFormes.h"
#include "ui_uFormRecherche.h"

namespace karvelon {

namespace {

// One row per tab in enum order, one width per column. The zeros fill the rows of lists with fewer
// than five columns and are not applied, since the constructor stops at columnCount(). A list must
// not have more than five columns.
constexpr std::array<std::array<int, 5>, kNbOngletsRecherche> kLargeurs{{
    {200, 120, 120, 150, 0},
    {200, 120, 180, 0, 0},
    {200, 120, 120, 150, 0},
    {200, 120, 120, 150, 150},
}};

std::size_t Index(TOngletRecherche onglet) { return static_cast<std::size_t>(onglet); }

std::string Texte(const QLineEdit* edit) { return edit->text().toStdString(); }

// Gives the picked day at midnight, without a time of day.
TDateTime Jour(const QDateEdit* picker) {
    const QDate date = picker->date();
    return EncodeDate(date.year(), date.month(), date.day());
}

// The control form is the main window's embedded form.
bool FormeControleEmbarquee() {
    // A form inside another widget is not a window of its own, so isWindow() tells the embedded
    // control form from a separate one.
    for (const TFormAncetre* forme : TFormAncetre::ListeFormsAncetre())
        if (forme->NomClasseForme() == "TFormControle" && !forme->isWindow()) return true;
    return false;
}

}  // namespace

TFormRecherche::TFormRecherche(QWidget* owner) : TFormAncetre(owner), ui_(std::make_unique<::Ui::TFormRecherche>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    // The size is fixed, so showEvent has only the position to restore.
    setFixedSize(774, 294);
    const QDate aujourdHui = QDate::currentDate();
    ui_->DateTimePickerStartDate->setDate(aujourdHui);
    ui_->DateTimePickerEndDate->setDate(aujourdHui);
    for (int t = 0; t < kNbOngletsRecherche; ++t) {
        const auto onglet = static_cast<TOngletRecherche>(t);
        QTreeWidget& liste = ListView(onglet);
        for (int c = 0; c < liste.columnCount(); ++c) liste.setColumnWidth(c, kLargeurs[Index(onglet)][c]);
        // The tab is captured by value, because the loop's variable is gone by the time a double
        // click comes.
        connect(&liste, &QTreeWidget::itemDoubleClicked, this, [this, onglet] { ListViewDblClick(onglet); });
    }
    connect(ui_->CheckBoxFiltragePeriode, &QCheckBox::toggled, this, [this](bool coche) {
        ui_->DateTimePickerStartDate->setEnabled(coche);
        ui_->DateTimePickerEndDate->setEnabled(coche);
    });
    connect(ui_->BitBtnFind, &QPushButton::clicked, this, &TFormRecherche::BitBtnFindClick);
    connect(ui_->BitBtn1, &QPushButton::clicked, this, &QWidget::close);
}

TFormRecherche::~TFormRecherche() = default;

QTreeWidget& TFormRecherche::ListView(TOngletRecherche onglet) const {
    // In enum order: the tab's value picks the list.
    const std::array<QTreeWidget*, kNbOngletsRecherche> listes{ui_->ListView1, ui_->ListView2, ui_->ListView3,
                                                               ui_->ListView4};
    return *listes[Index(onglet)];
}

// Reads the edits of all the tabs, whichever is active; Recherche then picks those that count. The
// dates are read even with the period box unticked, and Periode tells whether to use them.
TCriteresRecherche TFormRecherche::Criteres() const {
    TCriteresRecherche c;
    c.NumeroBulletin = Texte(ui_->EditNumeroBulletin);
    c.Onglet = static_cast<TOngletRecherche>(ui_->PageControl1->currentIndex());
    // One flag per tab, in enum order; true asks for results that meet all the criteria of the
    // tab.
    c.TousLesCriteres = {ui_->RadioGroup1Tous->isChecked(), ui_->RadioGroup2Tous->isChecked(),
                         ui_->RadioGroup3Tous->isChecked(), ui_->RadioGroup4Tous->isChecked()};
    c.Nom = Texte(ui_->EditNom);
    c.Prenom = Texte(ui_->EditPrenom);
    c.NumeroCarte = Texte(ui_->EditNumeroCarte);
    c.Immatriculation = Texte(ui_->EditImmatriculation);
    c.VIN = Texte(ui_->EditVIN);
    c.RaisonSociale = Texte(ui_->EditRaisonSociale);
    c.SIREN = Texte(ui_->EditSIREN);
    c.CodePostal = Texte(ui_->EditCodePostal);
    c.Periode = ui_->CheckBoxFiltragePeriode->isChecked();
    c.Debut = Jour(ui_->DateTimePickerStartDate);
    c.Fin = Jour(ui_->DateTimePickerEndDate);
    c.NomControleur = Texte(ui_->EditNomControleur);
    c.PrenomControleur = Texte(ui_->EditPrenomControleur);
    return c;
}

void TFormRecherche::BitBtnFindClick() {
    try {
        // The search is finished before any widget is touched, so an error thrown here leaves the
        // previous rows and results in step.
        const TResultatRecherche resultat = Recherche(Criteres(), DossierControlesPoste());
        Remplit(resultat);
        // Comes after the filling, so the rows found are already in the list when the message
        // appears.
        SignaleFichiersEcartes(resultat.Ecartes);
    } catch (const std::exception& erreur) {
        ZemShowException(erreur);
    }
}

void TFormRecherche::Remplit(const TResultatRecherche& resultat) {
    // Brings the control tab forward after a search by bulletin number started from another tab.
    ui_->PageControl1->setCurrentIndex(static_cast<int>(resultat.Onglet));
    QTreeWidget& liste = ListView(resultat.Onglet);
    liste.clear();
    for (const TDataFind& item : resultat.Liste) {
        QStringList colonnes;
        for (const std::string& valeur : LigneResultat(resultat.Onglet, item)) colonnes << ToQString(valeur);
        liste.addTopLevelItem(new QTreeWidgetItem(colonnes));  // the list owns its rows
    }
    // Must hold the same results in the same order as the rows just added, as ListViewDblClick
    // goes from one to the other by index. The other tabs keep their earlier rows and results.
    resultats_[Index(resultat.Onglet)] = resultat.Liste;
}

void TFormRecherche::ListViewDblClick(TOngletRecherche onglet) {
    QTreeWidget& liste = ListView(onglet);
    const QList<QTreeWidgetItem*> choisis = liste.selectedItems();
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    if (choisis.isEmpty() || fenetre == nullptr) return;
    const int ligne = liste.indexOfTopLevelItem(choisis.front());
    const TDataFindList& resultats = resultats_[Index(onglet)];
    // The index is -1 for an item that is not a top-level row; the upper bound guards against a
    // list longer than its stored results.
    if (ligne < 0 || ligne >= resultats.Count()) return;
    // A copy, so the opening does not depend on resultats_, which a new search replaces.
    const TDataFind resultat = resultats.Items(ligne);
    try {
        // The embedding is worked out before the call, so it describes the control form as it was
        // before OuvreResultat closes the open control.
        OuvreResultat(onglet, resultat, *fenetre, FormeControleEmbarquee());
    } catch (const std::exception& erreur) {
        ZemShowException(erreur);
    }
}

void TFormRecherche::showEvent(QShowEvent* event) {
    TDictionnaire& dictionnaire = GetDictionnaire();
    // Without a stored position the window stays where it is.
    move(dictionnaire.GetValueInteger("PositionFormRechercheX", x()),
         dictionnaire.GetValueInteger("PositionFormRechercheY", y()));
    TFormAncetre::showEvent(event);
}

void TFormRecherche::closeEvent(QCloseEvent* event) {
    TDictionnaire& dictionnaire = GetDictionnaire();
    dictionnaire.SetValueInteger("PositionFormRechercheX", x());
    dictionnaire.SetValueInteger("PositionFormRechercheY", y());
    dictionnaire.SetValueInteger("LargeurFormRecherche", width());
    dictionnaire.SetValueInteger("HauteurFormRecherche", height());
    TFormAncetre::closeEvent(event);
}

void EnregistreFormRecherche() {
    // The factories run when a form is asked for by its name, so this registration has to come
    // first.
    EnregistreForme("TFormRecherche", [](QWidget* owner) -> TFormAncetre* { return new TFormRecherche(owner); });
    EnregistreForme("TFormEditionStat", [](QWidget* owner) -> TFormAncetre* { return new TFormEditionStat(owner); });
}

}  // namespace karvelon
