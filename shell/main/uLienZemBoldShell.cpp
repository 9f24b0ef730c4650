/*
 * Answers the link's questions by reading the shell's global state and country settings at the
 * time of each call, so a changed setting is seen at the next call. Texts are found by using the
 * enumeration value as an index into a table of form labels. Separately, TSuiviReglementation
 * follows the start of the control's period and pushes the resulting flag to the link, which
 * therefore doesn't have to ask for it.
 */
#include "shell/main/uLienZemBoldShell.h"

#include <array>

#include <QtGui/QGuiApplication>

#include "display/core/zemModelWatch.h"
#include "model/control/BusinessClassesControle.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace {

// The labels of the texts form, in the order of TTexteModif.
constexpr std::array<const char*, 27> kLabelsModif{
    "LabelSInconnu",       "LabelStmReposType",      "LabelStmReposLieu",    "LabelStmTypeActivite",
    "LabelStmTypeHorsChamps", "LabelStmDHDebut",     "LabelStmDuree",        "LabelStmReposEquipage",
    "LabelStmEquipage",    "LabelStmReposModifManuelle", "LabelSrtJournalier", "LabelSrtHebdomadaire",
    "LabelSrhltDomicile",  "LabelSrhltDeplacement",  "LabelSOui",            "LabelSNon",
    "LabelSConduite",      "LabelSRepos",            "LabelSTravail",        "LabelSDispo",
    "LabelSMultiple",      "LabelSSegmentConcerne",  "LabelShcInconnu",      "LabelShcHorsChamps",
    "LabelShcFerryTrain",  "LabelShcTrajetPrive",    "LabelShcActiviteFerryTrain",
};
// The last enumeration value must be 26 for the 27 labels. A text added at the end of only one
// side stops the build; two labels swapped inside the table would not be noticed.
static_assert(kLabelsModif.size() == static_cast<std::size_t>(TTexteModif::ShcActiviteFerryTrain) + 1);

}  // namespace

TModelSpace* TLienZemBoldShellMain::Reference() const { return reference_ ? reference_() : nullptr; }

// The namespace is written out because the plain name would find this member first and call itself
// without end. The next two methods do the same.
int TLienZemBoldShellMain::GetModeApplication() const { return karvelon::GetModeApplication(); }

bool TLienZemBoldShellMain::IsModeMiseAuPoint() const { return karvelon::IsModeMiseAuPoint(); }

bool TLienZemBoldShellMain::GraviteEUApplicable() const { return karvelon::GraviteEUApplicable(); }

// Copies the settings by value, so what the link holds is a snapshot and doesn't follow later
// changes. A new setting has to be added to the structure and to this list.
TParametresPaysLien TLienZemBoldShellMain::ParametresPays() const {
    const TConfigPays& cp = ConfigPays();
    TParametresPaysLien p;
    p.CP_FerryTrainNormal = cp.CP_FerryTrainNormal;
    p.CP_InfractionVerifyPreviousWR = cp.CP_InfractionVerifyPreviousWR;
    p.CP_ReplaceCodInf6_17_Double = cp.CP_ReplaceCodInf6_17_Double;
    p.CP_GenerateOrderedDailyRestOver4th = cp.CP_GenerateOrderedDailyRestOver4th;
    p.CP_GravityThresholdManagement = cp.CP_GravityThresholdManagement;
    p.CP_GravityThreshold1 = cp.CP_GravityThreshold1;
    p.CP_GravityThreshold2 = cp.CP_GravityThreshold2;
    p.CP_GravityThreshold3 = cp.CP_GravityThreshold3;
    p.CP_NormalDailyRestMethod = cp.CP_NormalDailyRestMethod;
    p.CP_ContinuousDrivingMethod = cp.CP_ContinuousDrivingMethod;
    p.CP_WeeklyServiceMaxTime = cp.CP_WeeklyServiceMaxTime;
    p.CP_ManyWeeklyServiceAverageTime = cp.CP_ManyWeeklyServiceAverageTime;
    p.CP_AllAvailabilityInWorkInfringment = cp.CP_AllAvailabilityInWorkInfringment;
    p.CP_WorkTime6h9hOnWholeDay = cp.CP_WorkTime6h9hOnWholeDay;
    p.CP_ParamInf_Mode_ReposJournalierPlusDe4FoisParSemaine = cp.CP_ParamInf_Mode_ReposJournalierPlusDe4FoisParSemaine;
    p.CP_HideCheckboxConduitecontinueDispoRepos = cp.CP_HideCheckboxConduitecontinueDispoRepos;
    p.CP_ManageRestInDailyDriveInfringment = cp.CP_ManageRestInDailyDriveInfringment;
    p.CP_ActiveInfractionService26Semaines = cp.CP_ActiveInfractionService26Semaines;
    // The one field whose name differs between the two sides.
    p.CodePaysMontant = cp.CodeProfilPays;
    return p;
}

std::string TLienZemBoldShellMain::Texte(TTexteModif texte) const {
    const auto index = static_cast<std::size_t>(texte);
    // A value outside the table falls back to index 0, LabelSInconnu. A negative value is covered
    // too, since the cast to an unsigned type makes it very large.
    return textes_.Texte(kLabelsModif[index < kLabelsModif.size() ? index : 0]);
}

void TLienZemBoldShellMain::Sablier(bool actif) const {
    // Without an application, or with a console one, there is no cursor to change.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    // Qt stacks override cursors: two calls with true need two with false before the normal cursor
    // is back. A false without a matching true finds no cursor and does nothing.
    if (actif)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QGuiApplication::overrideCursor() != nullptr)
        QGuiApplication::restoreOverrideCursor();
}

// ---- the regulation flag ----

TSuiviReglementation::TSuiviReglementation(TModelReferenceHandle& controle)
    : periode_(std::make_unique<TModelMemberFollower>([this] { Maj(); })) {
    // A control being destroyed is not read: the flag falls back as without a control.
    periode_->SetOnLost([] { SetReglementationEnVigueur(karvelon::IsModeMiseAuPoint()); });
    periode_->SetExpression("DebutPeriodeControle");
    periode_->SetHandle(&controle);
}

// Defined here because the header only declares TModelMemberFollower, and unique_ptr needs the
// full type to delete it.
TSuiviReglementation::~TSuiviReglementation() = default;

void TSuiviReglementation::Maj() {
    // Covers a call arriving while the follower is still being built, before periode_ points to
    // it.
    if (!periode_)
        return;
    // An empty handle and an element of another class both give nullptr here, and so the value
    // used without a control.
    const auto* controle = dynamic_cast<const TControle*>(periode_->Element());
    SetReglementationEnVigueur(controle != nullptr ? ReglementationApplicable(GetReglementationPoste(),
                                                                              controle->GetDebutPeriodeControle())
                                                   : karvelon::IsModeMiseAuPoint());
}

}  // namespace karvelon
