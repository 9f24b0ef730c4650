/*
 * Shows the statistics form and runs its report over the workstation's control files. A click goes
 * through BitBtnEditionClick, which catches errors, to Edition, which counts the infringements,
 * rewrites the report lines, fills the parameters and hands the project to the report services, in
 * that order. It stops early when nothing was counted or no report service exists. The form's
 * position and size pass from closeEvent to the next showEvent through the dictionary.
 */
#include "forms/storedcontrols/gui/uFormEditionStat.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QShortcut>

#include "display/controls/ZemMessageDlg.h"
#include "forms/storedcontrols/gui/uRechercheLogic.h"
#include "forms/storedcontrols/uBalisesControle.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "ui_uFormEditionStat.h"

namespace karvelon {

namespace {

TDateTime Jour(const QDate& date) { return EncodeDate(date.year(), date.month(), date.day()); }

TLibelles Libelles() {
    // The texts are asked for at each call and not captured, so the labels follow the language in
    // use when the report is run.
    return [](std::string_view nom) { return GetTextesFormes().Texte(nom); };
}

}  // namespace

TFormEditionStat::TFormEditionStat(QWidget* owner)
    : TFormAncetre(owner), ui_(std::make_unique<::Ui::TFormEditionStat>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog);
    const QDate aujourdHui = QDate::currentDate();
    // Both pickers start on today, so unticking the box gives a valid one-day period at once.
    ui_->DateTimePickerDebut->setDate(aujourdHui);
    ui_->DateTimePickerFin->setDate(aujourdHui);
    connect(ui_->CheckBoxTousLesControles, &QCheckBox::toggled, this, [this] { MajPeriode(); });
    connect(ui_->BitBtnEdition, &QPushButton::clicked, this, &TFormEditionStat::BitBtnEditionClick);
    connect(ui_->BitBtnFermer, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    // The toggled signal comes only with a change, so the starting state has to be applied once
    // here.
    MajPeriode();
}

TFormEditionStat::~TFormEditionStat() = default;

void TFormEditionStat::MajPeriode() {
    const bool actifs = PeriodeModifiable(Periode());
    // The casts give the list one element type, as the label and the pickers are of different
    // classes.
    for (QWidget* widget : {static_cast<QWidget*>(ui_->LabelPeriode), static_cast<QWidget*>(ui_->DateTimePickerDebut),
                            static_cast<QWidget*>(ui_->DateTimePickerFin)})
        widget->setEnabled(actifs);
}

// The two dates are filled in even when the box is ticked; readers have to test Tous before using
// them. Each is the picked day at midnight.
TPeriodeStat TFormEditionStat::Periode() const {
    return {ui_->CheckBoxTousLesControles->isChecked(), Jour(ui_->DateTimePickerDebut->date()),
            Jour(ui_->DateTimePickerFin->date())};
}

// Called from a Qt signal: an exception must be caught here, as it may not pass through the event
// loop.
void TFormEditionStat::BitBtnEditionClick() {
    try {
        Edition();
    } catch (const std::exception& erreur) {
        ZemShowException(erreur);
    }
}

void TFormEditionStat::Edition() {
    TSourceStat source;
    source.Periode = Periode();
    TPoste& poste = GetPoste();
    const TDataStatInfracList liste =
        StatInfracRepertoire(DossierControlesPoste(), !source.Periode.Tous, source.Periode.Debut, source.Periode.Fin);
    // Comes before the test for an empty count, so the user hears of the files left out even when
    // no statistics remain.
    SignaleFichiersEcartes(liste.Ecartes);
    // The lines are rewritten in the workstation's space before the report is run; false means
    // that there is nothing to print.
    if (!RemplitLignesStat(poste.Space(), liste)) {
        ZemShowMessage(QString::fromStdString(GetTextesFormes().Texte("LabelAucuneStat")));
        return;
    }
    const TConfigPays& pays = ConfigPays();
    source.PaysSet = pays.CP_PaysSet;
    source.TitreApplication = GetTitreApplication(pays.CP_NumeroModuleInf_Titre_OTR);
    source.EnableDecalage = poste.GetEnableDecalage();
    source.FDCNom = poste.GetFDCNom();
    // Null when the workstation has no department; the code then stays empty and the report shows
    // the name alone.
    if (const TLieuDepartement* departement = poste.GetrLieuDepartement())
        source.CodeDepartement = departement->GetCode();
    source.NombreCE = liste.NombreCE;
    source.NombreCR = liste.NombreCR;
    IServicesRapports* services = GetServicesRapports();
    if (services == nullptr)
        return;
    TReportProject& projet = services->Projet("RIS_SWI_EUR");
    // Blank parameters are set too, so a value from an earlier run cannot show through if the
    // project is kept.
    for (const auto& [nom, valeur] : ParametresRapportRIS(source, Libelles()).Valeurs)
        projet.SetParam(nom, valeur);
    TDemandeRapport demande;
    // Without a main window the viewer's folder keeps its default.
    if (const IFenetrePrincipale* fenetre = GetFenetrePrincipale())
        demande.RepertoireVisionneuse = fenetre->RepertoireExecutable();
    demande.Destination = pays.CP_RaveReportMode;
    demande.Orientation = 0;
    demande.TypeRapport = GetTextesFormes().Texte("LabelRapport_TitreRapportRIS");
    demande.PrevisualisationMaximisee = true;
    services->ImprimeRapport(projet, demande);
}

void TFormEditionStat::showEvent(QShowEvent* event) {
    TDictionnaire& dictionnaire = GetDictionnaire();
    // The present position and size serve as defaults, so a first opening without stored values
    // changes nothing.
    move(dictionnaire.GetValueInteger("PositionFormEditionStatX", x()),
         dictionnaire.GetValueInteger("PositionFormEditionStatY", y()));
    resize(dictionnaire.GetValueInteger("LargeurFormEditionStat", width()),
           dictionnaire.GetValueInteger("HauteurFormEditionStat", height()));
    TFormAncetre::showEvent(event);
    ui_->BitBtnEdition->setFocus();
}

void TFormEditionStat::changeEvent(QEvent* event) {
    // Qt sends ActivationChange both when the window gains and when it loses activation; the
    // second test keeps the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui_->BitBtnEdition->setFocus();
    TFormAncetre::changeEvent(event);
}

void TFormEditionStat::closeEvent(QCloseEvent* event) {
    TDictionnaire& dictionnaire = GetDictionnaire();
    // x() and y() include the window frame, as move() expects, while width() and height() leave it
    // out, as resize() expects. The stored values therefore bring the window back without drift.
    dictionnaire.SetValueInteger("PositionFormEditionStatX", x());
    dictionnaire.SetValueInteger("PositionFormEditionStatY", y());
    dictionnaire.SetValueInteger("LargeurFormEditionStat", width());
    dictionnaire.SetValueInteger("HauteurFormEditionStat", height());
    TFormAncetre::closeEvent(event);
}

}  // namespace karvelon
