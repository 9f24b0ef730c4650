/*
 * Builds the download dialog and runs one reading from choices to import. The constructor creates
 * the widgets and fills them from the settings file. LectureAutomatique then configures and starts
 * a download thread, whose messages and end come back through dispatcher_ to be handled on the
 * form's side. FinLecture passes the data to import_ and closes the form, unless the reading
 * failed or was stopped. Both ways out, closeEvent and reject, stop the thread before writing the
 * settings. moi_ is shared with the callbacks so that one arriving late finds a null pointer
 * instead of a destroyed form.
 */
#include "acquisition/serial/gui/uFormTachygraphe.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "platform/DeviceList.h"
#include "platform/FileOps.h"
#include "tacho/download/zemFileName1B.h"

namespace karvelon::acquisition {

namespace {

// The parent owns the box; the layout only places it, so callers keep a plain pointer. The text is
// decoded as UTF-8 because the labels carry accents.
QCheckBox* Case(QWidget* parent, const char* texte, QLayout* layout) {
    auto* box = MakeChild<QCheckBox>(QString::fromUtf8(texte), parent);
    layout->addWidget(box);
    return box;
}

TDateTime Jour(const QDateEdit* edit) { return FromQDate(edit->date()); }

}  // namespace

// Keeps the order of the listing. When the result is passed as Ports it fills cbPort, and the
// settings remember the port by its index there, not by its name.
std::vector<std::string> PortsSerieSysteme() {
    std::vector<std::string> ports;
    for (const platform::SerialDevice& port : platform::DeviceList().SerialDevices()) {
        ports.push_back(port.port);
    }
    return ports;
}

TFormTachygraphe::TFormTachygraphe(IImportLectures& import, TOptionsTachygraphe options,
                                   QWidget* parent)
    : QDialog(parent),
      import_(import),
      options_(std::move(options)),
      moi_(std::make_shared<QPointer<TFormTachygraphe>>(this)) {
    setWindowTitle("Déchargement DuvoreZidoraduruz Numérique V1.0");
    Construit();
    // The whole part of a TDateTime is the day, so floor drops the time and leaves midnight of
    // today.
    const TDateTime aujourdhui = std::floor(NowLocalDateTime());
    AppliqueReglages(TReglagesTachy::Lit(options_.FichierIni, aujourdhui));
}

// The shared pointer is cleared before the thread is stopped, so a text or end report delivered
// from here on no longer reaches the form.
TFormTachygraphe::~TFormTachygraphe() {
    *moi_ = nullptr;
    ArreteLecture();
}

void TFormTachygraphe::Construit() {
    auto* layout = MakeChild<QVBoxLayout>(this);
    layout->addWidget(MakeChild<QLabel>("Zemora Werke", this));
    auto* ligne = AddChildLayout<QHBoxLayout>(*layout);
    cbPort = MakeChild<QComboBox>(this);
    for (const std::string& port : options_.Ports) cbPort->addItem(ToQString(port));
    ligne->addWidget(cbPort);
    ligne->addWidget(ConstruitDonnees());
    Trace = MakeChild<QPlainTextEdit>(this);
    Trace->setReadOnly(true);
    layout->addWidget(Trace);
    auto* boutons = AddChildLayout<QHBoxLayout>(*layout);
    BoutonLecture = MakeChild<QPushButton>("&Lecture Automatique", this);
    BoutonParametres = MakeChild<QPushButton>("&Paramètres", this);
    BoutonSauvegarde = MakeChild<QPushButton>("Sauvegarde du Texte ", this);
    for (QPushButton* b : {BoutonLecture, BoutonParametres, BoutonSauvegarde}) boutons->addWidget(b);
    // Height 119 is the raised state and 141 the pressed one. The bottom edge is the same in both,
    // 38 + 119 = 16 + 141 = 157.
    BoutonParametres->setGeometry(0, 38, 100, 119);
    connect(BoutonLecture, &QPushButton::clicked, this, &TFormTachygraphe::LectureAutomatique);
    connect(BoutonParametres, &QPushButton::clicked, this, &TFormTachygraphe::BasculeParametres);
    connect(BoutonSauvegarde, &QPushButton::clicked, this, &TFormTachygraphe::SauvegardeTexte);
}

QWidget* TFormTachygraphe::ConstruitDonnees() {
    auto* cadre = MakeChild<QWidget>(this);
    auto* layout = MakeChild<QVBoxLayout>(cadre);
    layout->addWidget(MakeChild<QLabel>("Date de début", cadre));
    dtDebut = MakeChild<QDateEdit>(cadre);
    layout->addWidget(dtDebut);
    layout->addWidget(MakeChild<QLabel>("Date de fin", cadre));
    dtFin = MakeChild<QDateEdit>(cadre);
    layout->addWidget(dtFin);
    cbRecapitulatifs = Case(cadre, "Récapitulatifs", layout);
    // Ticked and locked: the box only informs, and LectureAutomatique sets the matching thread
    // flag from the source alone.
    cbRecapitulatifs->setChecked(true);
    cbRecapitulatifs->setEnabled(false);
    cbActivites = Case(cadre, "Activités", layout);
    cbEvenements = Case(cadre, "Evènements et anomalies", layout);
    cbVitesse = Case(cadre, "Vitesse", layout);
    cbDonneesTechniques = Case(cadre, "Données techniques", layout);
    cbSource = MakeChild<QComboBox>(cadre);
    // The order counts: index 1 is compared as the card source when the thread is set up and when
    // its data are imported.
    cbSource->addItems({"Tachygraphe", "Carte conducteur"});
    layout->addWidget(cbSource);
    layout->addWidget(MakeChild<QLabel>("Niveau d'information", cadre));
    cbNiveau = MakeChild<QComboBox>(cadre);
    cbNiveau->addItems({"Général", "Détaillé", "Système"});
    layout->addWidget(cbNiveau);
    cbHeure = Case(cadre, "Heure dans les traces", layout);
    return cadre;
}

void TFormTachygraphe::AppliqueReglages(const TReglagesTachy& r) {
    cbActivites->setChecked(r.Activites);
    cbEvenements->setChecked(r.Evenements);
    cbVitesse->setChecked(r.Vitesse);
    cbDonneesTechniques->setChecked(r.DonneesTechniques);
    // A remembered index past the end of the list selects nothing: with two ports, a saved 3 gives
    // -1, and LectureAutomatique then does nothing until a port is chosen.
    cbPort->setCurrentIndex(r.ComPort < cbPort->count() ? r.ComPort : -1);
    dtDebut->setDate(ToQDate(r.DateDebut));
    dtFin->setDate(ToQDate(r.DateFin));
}

// Source, trace level and the time option are not stored. A write failure is swallowed because
// this runs while the form closes and must not prevent it.
void TFormTachygraphe::EcritReglages() const {
    TReglagesTachy r;
    r.Activites = cbActivites->isChecked();
    r.Evenements = cbEvenements->isChecked();
    r.Vitesse = cbVitesse->isChecked();
    r.DonneesTechniques = cbDonneesTechniques->isChecked();
    r.ComPort = cbPort->currentIndex();
    r.DateDebut = Jour(dtDebut);
    r.DateFin = Jour(dtFin);
    try {
        r.Ecrit(options_.FichierIni);
    } catch (const std::exception&) {
        // a read-only folder keeps the previous settings
    }
}

// A finished thread stays in thread_ so that FinLecture can still read its result; its presence
// alone therefore doesn't mean a reading is under way.
bool TFormTachygraphe::LectureEnCours() const { return thread_ && !thread_->Finished(); }

void TFormTachygraphe::LectureAutomatique() {
    if (LectureEnCours() || cbPort->currentIndex() < 0) return;
    Trace->clear();
    BoutonParametres->setGeometry(BoutonParametres->x(), 16, BoutonParametres->width(), 141);
    BoutonParametres->setEnabled(false);
    BoutonLecture->setEnabled(false);
    // The old thread is destroyed first; assigning directly would build the new one while the old
    // one still existed.
    thread_.reset();
    thread_ = std::make_unique<TTachy1BThread>(cbPort->currentText().toStdString(),
                                               options_.OptimisationVitesseSerie, 9600);
    if (options_.Delais) thread_->Delais = *options_.Delais;
    const auto moi = moi_;
    thread_->SetOnMessage([this, moi](const std::string& texte, int niveau) {
        // The time is taken when the message is raised, not when it is shown, so a busy interface
        // doesn't shift it. Level and time option are read on display, so changing them affects
        // the texts that follow.
        const TDateTime instant = NowLocalDateTime();
        dispatcher_.Post([moi, texte, niveau, instant] {
            if (TFormTachygraphe* form = *moi) {
                const auto ligne = LigneTrace(texte, niveau, form->cbNiveau->currentIndex(),
                                              form->cbHeure->isChecked(), instant);
                if (ligne) form->Trace->appendPlainText(ToQString(*ligne));
            }
        });
    });
    thread_->Dispatcher = &dispatcher_;
    thread_->OnTerminate = [moi](TTachy1BThread&) {
        if (TFormTachygraphe* form = *moi) form->FinLecture();
    };
    // With the card as source, every vehicle-unit flag is off whatever its box says. The dates are
    // passed in both cases.
    const bool carte = cbSource->currentIndex() == 1;
    thread_->SetAvecRecapitulatifs(!carte);
    thread_->SetAvecActivites(!carte && cbActivites->isChecked());
    thread_->SetDateDebut(Jour(dtDebut));
    thread_->SetDateFin(Jour(dtFin));
    thread_->SetAvecEvenements(!carte && cbEvenements->isChecked());
    thread_->SetAvecVitesse(!carte && cbVitesse->isChecked());
    thread_->SetAvecDonneesTechniques(!carte && cbDonneesTechniques->isChecked());
    thread_->SetAvecCarte(carte);
    thread_->Start();
}

// The buttons come back first, so a failed reading leaves the form open, its trace readable and
// another try possible.
void TFormTachygraphe::FinLecture() {
    BoutonLecture->setEnabled(true);
    BoutonParametres->setEnabled(true);
    if (!thread_ || thread_->Terminated()) return;  // stopped by closing: nothing imported
    if (!thread_->Resultat()) {
        ZemShowMessage("Erreur");
        return;
    }
    const TByteStream donnees = thread_->Donnees();
    if (cbSource->currentIndex() == 1) {
        import_.ImportLectureCarte("", donnees, 0, "CC");
    } else {
        import_.ImportLectureVU("", donnees, "TT");
    }
    close();
}

void TFormTachygraphe::BasculeParametres() {
    const bool haut = BoutonParametres->height() == 141;
    BoutonParametres->setGeometry(BoutonParametres->x(), haut ? 38 : 16, BoutonParametres->width(),
                                  haut ? 119 : 141);
}

// Does nothing without a save dialog or when it is cancelled. Unlike the settings, a failed write
// is shown, since the user asked for this file.
void TFormTachygraphe::SauvegardeTexte() {
    if (!options_.ChoixSauvegarde) return;
    const std::optional<std::filesystem::path> fichier = options_.ChoixSauvegarde();
    if (!fichier) return;
    try {
        platform::WriteFileAtomic(*fichier, Trace->toPlainText().toStdString());
    } catch (const std::exception& erreur) {
        ZemShowException(erreur);
    }
}

void TFormTachygraphe::ArreteLecture() {
    if (!thread_ || !thread_->Started()) return;
    // Terminate must precede WaitFor, or the wait would last until the download ended by itself.
    // It also makes FinLecture skip the import.
    thread_->Terminate();
    thread_->WaitFor();
}

void TFormTachygraphe::closeEvent(QCloseEvent* event) {
    ArreteLecture();
    EcritReglages();
    // For a visible dialog the base class calls reject(), which repeats both steps, so stopping
    // and writing must both bear being done twice.
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, hence the same two steps in the same order.
void TFormTachygraphe::reject() {  // Escape also writes the settings
    ArreteLecture();
    EcritReglages();
    QDialog::reject();
}

}  // namespace karvelon::acquisition
