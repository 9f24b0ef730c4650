#pragma once
// What the card and vehicle-unit read results share: a freshly decoded reading shown page by page
// (identification, characteristics, events and faults, records, the activities week by week, the
// detected anomalies), and the question whether its data go to a new holder or to one of the
// control's. The window stays on top of all others, centred on the screen.
#include <QtCore/QPointer>

#include "display/core/zemListHandle.h"
#include "display/core/zemPlages.h"
#include "model/framework/zemModelHandles.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormAncetre.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"

class QAbstractButton;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace karvelon {

class TActiviteSemaine;
class TBoldMaskEditDateTime;
class TLecture;
class TLocalizerBoldEdit;
class TzemBoldComboBox;
class TzemIdentCaract1B;
class TzemLecture;
class TzemListes1B;
class TzemListesAnomaliesDetectees;

class TFormLectureResultat : public TFormAncetre {
    Q_OBJECT
public:
    ~TFormLectureResultat() override;

    // The decoded reading and the stored one (neither owned; both outlive the form).
    void SetLecture(TzemLecture* lecture, TLecture* lectureModele);
    TzemLecture* Lecture() const { return lecture_; }
    // The control's holders, their current one being the match (not owned; nullptr: none): with a
    // match the list choice is checked, without one the new holder is, the other choice and the
    // combo disabled.
    void SetListe(TModelListHandle* liste);
    // Valide (Valider), Annule (Annuler) or Aucun (closed otherwise).
    TResultatModal Resultat() const { return resultat_; }
    // The holder chosen in the list; nullptr for a new one.
    TModelObject* ElementChoisi() const;
    bool AffecteALaListe() const;

    TzemEventBase& zemEventBaseSource() { return base_; }
    TzemEventQuery& zemEventQuerySource() { return query_; }
    TzemPlage& zemPlageSource() { return plage_; }
    TModelReferenceHandle& BoldReferenceHandleLecture() { return lectureModele_; }

protected:
    // The form's own controls, found in its Designer layout.
    struct TPieces {
        QTabWidget* Pages;
        TzemIdentCaract1B* Identification;
        TzemIdentCaract1B* Caracteristiques;
        TzemListes1B* EvenementsAnomalies;
        TzemListes1B* Listes;
        TBoldMaskEditDateTime* Debut;
        TBoldMaskEditDateTime* Fin;
        TLocalizerBoldEdit* Jours;
        TActiviteSemaine* Semaine;
        QWidget* PageAnomalies;
        TzemListesAnomaliesDetectees* Anomalies;
        QRadioButton* Nouveau;
        QRadioButton* Affecter;
        TzemBoldComboBox* Combo;
        QPushButton* Valider;
        QPushButton* Annuler;
    };
    explicit TFormLectureResultat(QWidget* owner);
    // Wires the controls (after setupUi).
    void Initialise(const TPieces& pieces);
    const TPieces& Pieces() const { return pieces_; }

    // Where the week window stands first, and after a double click on the end date.
    virtual TDateTime SemaineFin(TDateTime dernierJour) const = 0;
    // The week window's bounds.
    virtual void BornePlageSource(TDateTime premierJour, TDateTime dernierJour) = 0;
    // At the showing, after the anomalies.
    virtual void Affichage() {}

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AfficheAnomalies();
    void Centre();
    void Termine(TResultatModal resultat);

    TPieces pieces_{};
    TzemLecture* lecture_ = nullptr;
    TModelReferenceHandle lectureModele_;
    TzemEventBase base_;
    TzemEventQuery query_;
    TzemPlage plage_;
    TResultatModal resultat_ = TResultatModal::Aucun;
};

}  // namespace karvelon
