/*
 * Holds the behaviour common to the forms that show a fresh reading and ask whom to assign it to.
 * A derived form builds its widgets and passes them to Initialise, which must come before the
 * other calls since they work through pieces_. SetLectureSource then binds the reading,
 * SetPlageSource places the week window and SetListe prepares the choice between a new holder and
 * one from the list. Showing the form refreshes what depends on its size and opens the anomalies
 * page if there is something to report; the two buttons record the answer and close it.
 */
#include "forms/readings/uFormLectureResultat.h"

#include <algorithm>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include "display/charts/uActiviteSemaine.h"
#include "display/core/zemLocalizer.h"
#include "display/controls/LocalizerBoldEdit.h"
#include "display/controls/zemBoldComboBox.h"
#include "display/controls/zemBoldMaskEdits.h"
#include "display/panels/uZemIdentCaract1B.h"
#include "display/panels/uZemListes1B.h"
#include "display/panels/uZemListesAnomaliesDetectees.h"
#include "forms/readings/uImpressionListesLecture.h"
#include "forms/readings/uOutilsLecture.h"
#include "model/control/BusinessClassesControle.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

TFormLectureResultat::TFormLectureResultat(QWidget* owner) : TFormAncetre(owner) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    query_.SetzemEventBase(&base_);
    plage_.SetAmplitudeMove(amSemaine);
    plage_.SetAmplitude(7);
    // The window may begin on any weekday: for a card, SemaineFin starts it six days before the
    // last activity, whatever day that is.
    plage_.SetCorrectionPosition(false);
}

// Members are destroyed before QWidget gets to delete its children, so leaving the deletion to Qt
// would have the views outlive what they are linked to.
TFormLectureResultat::~TFormLectureResultat() {
    // The views and the bound edits leave the query, the window and the handle first.
    for (QWidget* enfant : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete enfant;
}

// Meant to run once, from the derived constructor after setupUi: a second call would connect the
// buttons twice, and pieces_ keeps plain pointers to the widgets.
void TFormLectureResultat::Initialise(const TPieces& pieces) {
    pieces_ = pieces;
    const IZemLocalizer& vocabulaire = GetZemLocalizer();
    const bool edition1 = GetModeApplication() == 1;
    for (TzemIdentCaract1B* ident : {pieces.Identification, pieces.Caracteristiques})
        ident->SetZemLocalizer(&vocabulaire);
    pieces.Identification->SetAffichageIdentCaract1B(aicIdent);
    pieces.Caracteristiques->SetAffichageIdentCaract1B(aicCaract);
    for (TzemListes1B* listes : {pieces.EvenementsAnomalies, pieces.Listes}) {
        listes->SetZemLocalizer(&vocabulaire);
        BrancheImpressionListes(*listes, {.Lecture = [this] { return static_cast<const TzemLecture*>(lecture_); },
                                          .AvecEntete = [] { return false; }});
    }
    pieces.EvenementsAnomalies->SetAffichageListe(alEventFault);
    pieces.Listes->SetAffichageListe(alList);

    for (TBoldMaskEditDateTime* date : {pieces.Debut, pieces.Fin}) {
        date->SetSaisieDate(true);
        date->SetSaisieHeure(false);
        if (edition1)
            date->SetNoMask(true);
        // Lets eventFilter catch double clicks on the two dates.
        date->installEventFilter(this);
    }
    using TLie = std::pair<TLocalizerBoldCustomEdit*, const char*>;
    // The three edits read their member through lectureModele_, which gets its value in
    // SetLectureSource; until then they are bound to an empty handle.
    for (auto [edit, membre] : {TLie{pieces.Debut, "activityStartDateLocal"}, TLie{pieces.Fin, "activityEndDateLocal"},
                                TLie{pieces.Jours, "activityDays"}}) {
        edit->SetBoldHandle(&lectureModele_);
        edit->SetExpression(membre);
        edit->SetReadOnly(true);
    }

    plage_.zemLocalizer = &vocabulaire;
    pieces.Semaine->SetzemPlage(&plage_);
    pieces.Semaine->SetzemEventQuery(&query_);
    pieces.Semaine->SetReadOnly(true);

    if (edition1)
        pieces.Combo->setItemDelegate(MakeChild<TComboItemDelegate>(pieces.Combo));
    HookComboBox(*pieces.Combo);

    const IFenetrePrincipale* principale = GetFenetrePrincipale();
    const bool alarme = principale != nullptr && !principale->Alarme().empty();
    // The page shows only when there is a main window with a non-empty Alarme(). AfficheAnomalies
    // later relies on this visibility alone, and the thresholds below are set in the same case
    // only.
    pieces.Pages->setTabVisible(pieces.Pages->indexOf(pieces.PageAnomalies), alarme);
    if (alarme) {
        const TAlarmes alarmes = principale->Alarmes();
        TzemListesAnomaliesDetectees& anomalies = *pieces.Anomalies;
        anomalies.SetZemLocalizer(&vocabulaire);
        anomalies.SetSeuilVitesse(alarmes.SeuilVitesse);
        anomalies.SetwithCoupuresCourant(alarmes.AvecCoupuresCourant);
        anomalies.SetwithSessionsTermineesIncorrectement(alarmes.AvecSessionsTermineesIncorrectement);
        anomalies.SetwithAnomalieGenerateurImpulsion(alarmes.AvecAnomalieGenerateurImpulsion);
        anomalies.SetUniteAcceleration(ConfigPays().CP_UniteAcceleration);
    }
    // Done before currentChanged is connected, so it triggers no refresh.
    pieces.Pages->setCurrentIndex(0);

    pieces.Valider->setDefault(true);
    connect(pieces.Valider, &QPushButton::clicked, this, [this] { Termine(true); });
    connect(pieces.Annuler, &QPushButton::clicked, this, [this] { Termine(false); });
    connect(pieces.Pages, &QTabWidget::currentChanged, this, [this] { RafraichitIdentification(); });
}

// Takes the same reading in two forms: lecture for the panels and the week view, lectureBold for
// the bound edits. Neither is owned, so both must stay alive while the form uses them.
void TFormLectureResultat::SetLectureSource(TzemLecture& lecture, TLecture& lectureBold) {
    lecture_ = &lecture;
    lectureModele_.SetValue(&lectureBold);
    base_.Setlecture(&lecture);
    const TTypeProprietaire proprietaire = lecture.GetTypeProprietaire();
    for (TzemIdentCaract1B* ident : {pieces_.Identification, pieces_.Caracteristiques}) {
        ident->SetLecture(&lecture);
        ident->SetTypeProprietaire(proprietaire);
        // The refresh comes last, as it draws from the reading and the owner kind just set.
        ident->RefreshAffichage();
    }
    for (TzemListes1B* listes : {pieces_.EvenementsAnomalies, pieces_.Listes}) {
        listes->SetLecture(&lecture);
        listes->SetTypeProprietaire(proprietaire);
        listes->RefreshListes();
    }
    pieces_.Semaine->RefreshConteneurs();
}

void TFormLectureResultat::SetPlageSource(TDateTime debut, TDateTime fin, TDateTime position) {
    // With the included end the window may start up to its amplitude before the last bound.
    const int jours = static_cast<int>(plage_.GetAmplitude());
    const int min = static_cast<int>(JourDe(debut));
    // Takes the latest of three days, so the range is never inverted and holds the whole week from
    // position. For 20 to 30 November with position on the 27th, 27 + 7 - 1 gives 33, that is 3
    // December; with position on the 24th it gives 30, and the range ends on the last day.
    const int max = std::max({min, static_cast<int>(JourDe(fin)), static_cast<int>(JourDe(position)) + jours - 1});
    plage_.SetPositionMinMax(min, max);
    plage_.SetPositionAffectee(JourDe(position));
    pieces_.Semaine->RefreshConteneurs();
}

// trouve decides only which button starts checked, whereas the presence of a current element
// decides whether assigning is possible at all. With an empty list the new holder is checked and
// both the other button and the combo are disabled.
void TFormLectureResultat::SetListe(TModelListHandle& liste, bool trouve) {
    pieces_.Combo->SetBoldListHandle(&liste);
    // The combo shows the list's current element, and a pick makes another one current.
    pieces_.Combo->SetBoldHandle(&liste.CurrentHandle());
    // Without a match a holder of the list may still be chosen (one entered by hand, say).
    const bool courant = liste.CurrentElement() != nullptr;
    (trouve && courant ? pieces_.Affecter : pieces_.Nouveau)->setChecked(true);
    pieces_.Affecter->setEnabled(courant);
    pieces_.Combo->setEnabled(courant);
}

bool TFormLectureResultat::AffecteALaListe() const { return pieces_.Affecter->isChecked(); }

// Null stands for a new holder, even if the combo still displays an element.
TModelObject* TFormLectureResultat::ElementChoisi() const {
    return AffecteALaListe() ? pieces_.Combo->SelectedObject() : nullptr;
}

// The anomalies come before the identification because they may change the current page, and only
// panels on that page are refreshed. Affichage runs last, for the derived form's own touches.
void TFormLectureResultat::showEvent(QShowEvent* event) {
    TFormAncetre::showEvent(event);
    Centre();
    AfficheAnomalies();
    RafraichitIdentification();
    Affichage();
}

void TFormLectureResultat::RafraichitIdentification() {
    // A panel on a hidden page is skipped and gets its refresh when its tab is opened, through
    // currentChanged.
    for (TzemIdentCaract1B* ident : {pieces_.Identification, pieces_.Caracteristiques})
        if (lecture_ != nullptr && pieces_.Pages->currentWidget()->isAncestorOf(ident))
            ident->RefreshAffichage();
}

void TFormLectureResultat::AfficheAnomalies() {
    QTabWidget& pages = *pieces_.Pages;
    if (!pages.isTabVisible(pages.indexOf(pieces_.PageAnomalies)))
        return;
    pieces_.Anomalies->SetLecture(lecture_);
    if (lecture_ != nullptr)
        pieces_.Anomalies->SetTypeProprietaire(lecture_->GetTypeProprietaire());
    // The form opens on this page only if RefreshListe returns true; otherwise the current page is
    // kept.
    if (pieces_.Anomalies->RefreshListe())
        pages.setCurrentWidget(pieces_.PageAnomalies);
}

// Centres the frame, title bar included, in the area the desktop leaves free. This works on the
// frame's corner because move() places a window by its frame.
void TFormLectureResultat::Centre() {
    const QScreen* ecran = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (ecran == nullptr)
        return;
    QRect cadre = frameGeometry();
    cadre.moveCenter(ecran->availableGeometry().center());
    move(cadre.topLeft());
}

// A double click on the start date puts the week on the first day; on the end date it goes through
// SemaineFin, so a card ending on 30 November shows the week from the 24th. Returning true keeps
// the click from the edit; without a reading it passes on as usual.
bool TFormLectureResultat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && lecture_ != nullptr) {
        if (watched == pieces_.Debut) {
            plage_.SetPositionAffectee(JourDe(lecture_->GetactivityStartDateLocal()));
            return true;
        }
        if (watched == pieces_.Fin) {
            plage_.SetPositionAffectee(SemaineFin(JourDe(lecture_->GetactivityEndDateLocal())));
            return true;
        }
    }
    return TFormAncetre::eventFilter(watched, event);
}

// The answer is stored before close(), so that anything run by the closing already sees it.
void TFormLectureResultat::Termine(bool confirme) {
    confirme_ = confirme;
    close();
}

}  // namespace karvelon
