/*
 * Keeps the list of living forms and does the work they share. Constructor and destructor maintain
 * the list, which MajDroitsFormulaires walks. Each showing queues two calls on the form,
 * ApresAffichage and then the rights answer installed with SetReponseMajDroits, so both run after
 * the show event has returned.
 */
#include "shell/forms/uFormAncetre.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include <algorithm>

#include "display/controls/zemSaisieEnCours.h"
#include "shell/forms/uImpressionFenetre.h"
#include "shell/forms/uTraductionFormes.h"

namespace karvelon {

namespace {

constexpr int kDureeBulle = 30000;  // a tool tip stays 30 s

std::vector<TFormAncetre*>& Liste() {
    static std::vector<TFormAncetre*> liste;
    return liste;
}

std::function<void()>& ReponseMajDroits() {
    static std::function<void()> reponse;
    return reponse;
}

// Runs on the form's own queue: nothing once the form is gone.
void PosteSurForme(TFormAncetre* form, std::function<void(TFormAncetre&)> appel) {
    QPointer<TFormAncetre> garde(form);
    QMetaObject::invokeMethod(
        form,
        [garde, appel = std::move(appel)] {
            if (garde)
                appel(*garde);
        },
        Qt::QueuedConnection);
}

void Retire(TFormAncetre* form) {
    std::vector<TFormAncetre*>& liste = Liste();
    liste.erase(std::remove(liste.begin(), liste.end(), form), liste.end());
}

}  // namespace

TFormAncetre::TFormAncetre(QWidget* owner) : QWidget(owner) { Liste().push_back(this); }

TFormAncetre::~TFormAncetre() {
    // Set first, so SetModeConsultation answers false from here on. The form then leaves the list
    // and the shared current-form pointer, which would otherwise point to a freed object.
    enDestruction_ = true;
    Retire(this);
    if (GestionGlobal().GetFormCourante() == this)
        GestionGlobal().SetFormCourante(nullptr);
}

void TFormAncetre::AncetreKeyDown(QObject*, int&, Qt::KeyboardModifiers) {}

bool TFormAncetre::SetModeConsultation(bool) { return !enDestruction_; }

void TFormAncetre::EcritSaisies() {
    EcritSaisieEnCours(*this);
    EcritChampsNonLies();
}

void TFormAncetre::ImprimeFormulaire(const std::string& titre) { ImprimeFenetre(*this, titre); }

std::string TFormAncetre::NomClasseForme() const {
    const std::string nom = metaObject()->className();
    // For "karvelon::TFormControle" the last "::" is at 8, so the name starts at 10:
    // "TFormControle". A name without "::" is returned whole.
    const std::size_t fin = nom.rfind("::");
    return fin == std::string::npos ? nom : nom.substr(fin + 2);
}

const std::vector<TFormAncetre*>& TFormAncetre::ListeFormsAncetre() { return Liste(); }

void TFormAncetre::showEvent(QShowEvent* event) {
    if (!traduite_) {
        traduite_ = true;
        if (const TTraductionFormes* traduction = GetTraductionFormes())
            traduction->TraduitForme(*this);
        setToolTipDuration(kDureeBulle);
        // Children at every depth are covered, but only those that exist at the first showing; one
        // added later keeps its own duration.
        for (QWidget* enfant : findChildren<QWidget*>())
            enfant->setToolTipDuration(kDureeBulle);
    }
    QWidget::showEvent(event);
    PosteSurForme(this, [](TFormAncetre& form) { form.ApresAffichage(); });
    // The answer is looked up when the call runs, so one installed or removed after the showing
    // counts.
    PosteSurForme(this, [](TFormAncetre&) {
        if (const std::function<void()> reponse = ReponseMajDroits())
            reponse();
    });
}

void SetReponseMajDroits(std::function<void()> reponse) { ReponseMajDroits() = std::move(reponse); }

void MajDroitsFormulaires() {
    // A copy: a form may open or close another while it updates.
    const std::vector<TFormAncetre*> formes = Liste();
    for (TFormAncetre* form : formes) {
        // Skips a form destroyed earlier in the walk. Its pointer is only compared here, not
        // followed.
        if (std::find(Liste().begin(), Liste().end(), form) == Liste().end())
            continue;
        try {
            form->UpdateRights();
        } catch (const std::exception&) {
            // Removed from the live list, not the copy being walked, so later rights updates skip
            // this form too.
            Retire(form);
        }
    }
}

}  // namespace karvelon
