/*
 * Shows a stretch of speeds at one pixel per second and lets the user scroll, mark, export and
 * print it. InitZoom has to be called first: it keeps the bounds of the period, gives the query to
 * the layers and sets the scroll range. From then on the scroll bar moves the time window in
 * minutes, a resize recomputes the visible duration, and the exports take either the selection or
 * the whole period.
 */
#include "forms/common/uFormZoomVitesse.h"

#include "ui_uFormZoomVitesse.h"

#include <QtWidgets/QFileDialog>

#include <cmath>

#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventVitesse.h"
#include "display/charts/zemConteneurs.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemPlages.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileOps.h"
#include "shell/core/uConfigPays.h"
#include "model/company-control/uControleCourant.h"
#include "shell/forms/uImpressionFenetre.h"

namespace karvelon {

namespace {

constexpr int kMinutesParJour = 1440;

// The dialog gives an empty name when the user cancels, which Exporte takes as "write nothing".
std::string ChoixParDialogue() {
    return QFileDialog::getSaveFileName(nullptr, QString(), QString(), QStringLiteral("Fichier texte (*.TXT);;Fichier CSV (*.CSV)"))
        .toStdString();
}

}  // namespace

// ChoisitFichier starts with the file dialog but is a replaceable function, so an export can also
// run without one.
TFormZoomVitesse::TFormZoomVitesse(QWidget* owner)
    : TFormAncetre(owner),
      ChoisitFichier(&ChoixParDialogue),
      ui_(std::make_unique<Ui::TFormZoomVitesse>()),
      plage_(std::make_unique<TzemPlage>()),
      echelle_(std::make_unique<TzemCalqueEchelleTemps>()),
      vitesse_(std::make_unique<TzemCalqueEventVitesse>()) {
    ui_->setupUi(this);
    setWindowTitle(QString::fromUtf8("Zoom des vitesses à la seconde ..."));
    resize(650, 430);
    // Done after the resize, as the centre is computed from the final size.
    if (owner != nullptr && owner->window() != nullptr)
        move(owner->window()->geometry().center() - rect().center());
    TzemConteneur& conteneur = *ui_->zemConteneur1;
    conteneur.SetzemPlage(plage_.get());
    echelle_->SetParent(&conteneur);
    vitesse_->SetParent(&conteneur);
    vitesse_->UniteAcceleration = ConfigPays().CP_UniteAcceleration;
    connect(ui_->BitBtnExporter, &QPushButton::clicked, this, [this] { BitBtnExporterClick(); });
    connect(ui_->BitBtnExportTotal, &QPushButton::clicked, this, [this] { BitBtnExportTotalClick(); });
    connect(ui_->BitBtnImprimer, &QPushButton::clicked, this, [this] { BitBtnImprimerClick(); });
    connect(ui_->BitBtnAnnulSelect, &QPushButton::clicked, this, [this] { BitBtnAnnulSelectClick(); });
    connect(ui_->ScrollBar1, &QScrollBar::valueChanged, this, [this](int position) { ScrollBarChange(position); });
    connect(ui_->SpinEditRepereVitesse, &QSpinBox::valueChanged, this, [this] { RepereChange(); });
    // editingFinished also fires when the value has not changed, so the marker is applied again
    // when the user leaves the field.
    connect(ui_->SpinEditRepereVitesse, &QSpinBox::editingFinished, this, [this] { RepereChange(); });
}

// The container is a child widget and is deleted by the QWidget base after the layers and the
// window, so it must not point to them any more.
TFormZoomVitesse::~TFormZoomVitesse() {
    // The layers and the container leave the query and the window before these go.
    echelle_->SetParent(nullptr);
    vitesse_->SetParent(nullptr);
    ui_->zemConteneur1->SetzemPlage(nullptr);
}

QScrollBar& TFormZoomVitesse::ScrollBar() const { return *ui_->ScrollBar1; }
TzemConteneur& TFormZoomVitesse::Conteneur() const { return *ui_->zemConteneur1; }

int TFormZoomVitesse::Repere() const { return ui_->SpinEditRepereVitesse->value(); }

void TFormZoomVitesse::SetRepere(int valeur) {
    ui_->SpinEditRepereVitesse->setValue(valeur);
    // setValue signals nothing when the value is already there; the direct call makes sure the
    // marker reaches the control and the layer in that case too.
    RepereChange();
}

void TFormZoomVitesse::AmplitudeSeconde() {
    TzemConteneur& conteneur = *ui_->zemConteneur1;
    // The drawing width is what remains between the two margins.
    const int largeur = conteneur.width() - conteneur.Marge().Droite - conteneur.Marge().Gauche;
    // A day has 86400 seconds, so 600 usable pixels give 600 / 86400 of a day, which is 10
    // minutes. The minimum of 1 keeps the amplitude above zero when the widget is narrower than
    // its margins.
    conteneur.SetAmplitude(std::max(1, largeur) / 86400.0);
}

void TFormZoomVitesse::InitZoom(TzemEventQuery* query, const std::string& titreComplement, TDateTime debut, TDateTime fin) {
    debut_ = debut;
    fin_ = fin;
    QScrollBar& barre = *ui_->ScrollBar1;
    // Changing the range or the value would otherwise call ScrollBarChange through the signal,
    // before the window and the layers are set up. The explicit call further down does it once.
    const QSignalBlocker bloque(barre);
    // The bar counts minutes from the start: a period of one hour gives 60 - 10, a range of 0 to
    // 50. Rounding absorbs the small errors of dates held as fractions of a day.
    barre.setRange(0, static_cast<int>(std::lround((fin - debut) * kMinutesParJour)) - 10);
    echelle_->SetzemEventQuery(query);
    vitesse_->SetzemEventQuery(query);
    plage_->SetPositionAffectee(debut);
    plage_->SetAmplitude(fin - debut);
    // The time window spans the whole period, while the container shows only as much of it as its
    // width allows.
    AmplitudeSeconde();
    vitesse_->ZoomSeconde = true;
    vitesse_->showVMin = false;
    vitesse_->showVMax = false;
    vitesse_->showVAvg = false;
    vitesse_->ShowActiviteIncertaine = true;
    // The view opens at the end of the scroll range, 50 minutes after the start in the one-hour
    // example.
    barre.setValue(barre.maximum());
    ScrollBarChange(barre.value());
    ui_->zemConteneur1->SetTitreComplement(titreComplement);
}

void TFormZoomVitesse::ScrollBarChange(int position) {
    // Computed from the start of the period and not from the last position, so scrolling adds up
    // no errors. Position 90 is 90 / 1440 = 0.0625 of a day, or an hour and a half.
    plage_->SetPositionAffectee(debut_ + static_cast<double>(position) / kMinutesParJour);
}

void TFormZoomVitesse::resizeEvent(QResizeEvent* event) {
    TFormAncetre::resizeEvent(event);
    // A wider window shows more seconds instead of stretching them.
    AmplitudeSeconde();
}

void TFormZoomVitesse::RepereChange() {
    // The marker is stored in the current control when there is one; the layer draws it in either
    // case.
    if (TControle* controle = GetControleCourant())
        controle->SetMarqueurVitesseControle(Repere());
    vitesse_->ligneRepere = Repere();
    ui_->zemConteneur1->update();
}

void TFormZoomVitesse::BitBtnAnnulSelectClick() { vitesse_->ClearSelection(); }

void TFormZoomVitesse::Exporte(TDateTime debut, TDateTime fin) {
    // An unset function counts as a cancelled choice.
    const std::string fichier = ChoisitFichier ? ChoisitFichier() : std::string();
    if (fichier.empty())
        return;
    std::vector<std::string> lignes;
    vitesse_->ExportVitesses(lignes, debut, fin);
    std::string texte;
    // Every line, the last included, ends with the Windows line break.
    for (const std::string& ligne : lignes)
        texte += ligne + "\r\n";
    platform::WriteFileAtomic(fichier, texte);
}

// Exports what lies between the two bounds of the layer's reticule, where the total export takes
// the bounds given to InitZoom.
void TFormZoomVitesse::BitBtnExporterClick() { Exporte(vitesse_->ReticuleMin(), vitesse_->ReticuleMax()); }

void TFormZoomVitesse::BitBtnExportTotalClick() { Exporte(debut_, fin_); }

// The title is that of the window owning the form, with " - UTC" added when the workstation's
// GetEnableDecalage is 1. Without a parent it starts empty, and without a persistence module the
// suffix is left out.
std::string TFormZoomVitesse::TitreImpression() const {
    QWidget* principale = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    std::string titre = principale != nullptr ? principale->windowTitle().toStdString() : std::string();
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    if (module != nullptr && GetPoste(module->Reference()).GetEnableDecalage() == 1)
        titre += " - UTC";
    return titre;
}

void TFormZoomVitesse::BitBtnImprimerClick() { ImprimeFenetre(*ui_->ScrollBox1, TitreImpression()); }

}  // namespace karvelon
