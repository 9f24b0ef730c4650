#pragma once
// What the card and vehicle-unit read results share: a freshly decoded reading shown page by page
// (identification, characteristics, events and faults, records, the activities week by week, the
// detected anomalies), and the question whether its data go to a new holder or to one of the
// control's. The window stays on top of all others, centred on the screen.
#include <QtCore/QPointer>

#include "display/core/zemListHandle.h"
#include "display/core/zemPlages.h"
#include "model/framework/zemModelHandles.h"
#include "shell/forms/uDialoguesLecture.h"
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
    void SetLectureSource(TzemLecture& lecture, TLecture& lectureBold);
    // The window is bounded so that it may stand on position.
    void SetPlageSource(TDateTime debut, TDateTime fin, TDateTime position);
    // "&Valider" closed the form.
    bool Valide() const { return confirme_; }
    TzemLecture* Lecture() const { return lecture_; }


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

    // The control's holders, their current one being the match (not owned): with a match the
    // list choice is checked, without one the new holder is; the list choice and the combo are
    // disabled only when the list has no current holder.
    void SetListe(TModelListHandle& liste, bool trouve);
    bool AffecteALaListe() const;
    // The holder of the combo; nullptr for a new one.
    TModelObject* ElementChoisi() const;

    // Where the week window stands after a double click on the end date.
    virtual TDateTime SemaineFin(TDateTime dernierJour) const = 0;
    // At the showing, after the anomalies.
    virtual void Affichage() {}

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AfficheAnomalies();
    // The signature grids take their column widths from their shown size.
    void RafraichitIdentification();
    void Centre();
    void Termine(bool confirme);

    TPieces pieces_{};
    TzemLecture* lecture_ = nullptr;
    TModelReferenceHandle lectureModele_;
    TzemEventBase base_;
    TzemEventQuery query_;
    TzemPlage plage_;
    bool confirme_ = false;
};

// A read result form answering its interface (IFormeLectureCarteDC or IFormeLectureVU).
template <class Interface>
class TFormLectureResultatDe : public TFormLectureResultat, public Interface {
public:
    using TFormLectureResultat::TFormLectureResultat;
    void SetLecture(TzemLecture& lecture, TLecture& lectureBold) override { SetLectureSource(lecture, lectureBold); }
    void SetPlage(TDateTime debut, TDateTime fin, TDateTime position) override {
        SetPlageSource(debut, fin, position);
    }
    bool Confirme() const override { return Valide(); }
};

}  // namespace karvelon
