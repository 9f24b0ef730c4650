// The "Activités" page's commands: card file, manual and disc entries, re-editing, shifting,
// deleting a source and the activity export.
#include "forms/driver/uOngletActivites.h"

#include "ui_uOngletActivites.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>

#include <exception>

#include "acquisition/disc/EnregistreDisque.h"
#include "acquisition/disc/gui/uDemandeImageDisque.h"
#include "acquisition/disc/gui/uFormGestionImagesDisque.h"
#include "acquisition/disc/uImagesDisque.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/controls/zemQtSupport.h"
#include "forms/driver/core/uReglesActivites.h"
#include "forms/driver/uFormConducteur.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "platform/TickCount.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uFormPreModify.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace karvelon {

namespace {

// The hook sits in a function-local static, built on first use and shared by the whole process.
// Returning a reference lets the setter below replace it and Montre read the same object.
TMontreDialogue& MontreDialogue() {
    static TMontreDialogue montre;
    return montre;
}

// An empty std::function tests false, so without a hook the dialog runs modally through exec. With
// one, the hook's return value stands as the dialog's result.
int Montre(QDialog& dialogue) { return MontreDialogue() ? MontreDialogue()(dialogue) : dialogue.exec(); }

// Built again at each call, so the working folder is read at the time of use rather than kept.
TDossiersImages DossiersImages() { return TDossiersImages(GetRepertoireTravail()); }

}  // namespace

void SetMontreDialogueActivites(TMontreDialogue montre) { MontreDialogue() = std::move(montre); }

// The form is the context object of these connections, so Qt drops them when the form is
// destroyed. The lambdas capture the page itself and call the command through its member pointer.
void TOngletActivites::LieCommandes() {
    const auto lie = [this](QPushButton* bouton, void (TOngletActivites::*commande)()) {
        QObject::connect(bouton, &QPushButton::clicked, &forme_, [this, commande] { (this->*commande)(); });
    };
    lie(ui_->BitBtnLectureFichierCarte, &TOngletActivites::BitBtnLectureFichierCarteClick);
    lie(ui_->BitBtnSaisieManuelle, &TOngletActivites::BitBtnSaisieManuelleClick);
    lie(ui_->BitBtnSaisieAuto, &TOngletActivites::BitBtnSaisieAutoClick);
    lie(ui_->BitBtnImagesDisque, &TOngletActivites::BitBtnImagesDisqueClick);
    lie(ui_->BitBtnSupprimerSource, &TOngletActivites::BitBtnSupprimerSourceClick);
    TzemBoldSortingGrid& grille = *ui_->zemBoldSortingGridLecture;
    QObject::connect(&grille, &QAbstractItemView::doubleClicked, &forme_, [this] { LectureDoubleClic(); });
    grille.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&grille, &QWidget::customContextMenuRequested, &forme_, [this, &grille](const QPoint& position) {
        // No menu is shown when MenuLecture returns nullptr. Since popup returns at once,
        // ownership leaves the unique_ptr and WA_DeleteOnClose frees the menu when it closes;
        // keeping the pointer here would destroy the menu as soon as it appeared. The position is
        // in viewport coordinates, hence the mapping through the viewport.
        if (std::unique_ptr<QMenu> menu = MenuLecture()) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu.release()->popup(grille.viewport()->mapToGlobal(position));
        }
    });
}

// ---- entries ----

void TOngletActivites::BitBtnLectureFichierCarteClick() {
    TImportControle* import = GetImportControle();
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    if (import == nullptr || module == nullptr)
        return;
    TArgumentsImport arguments;
    arguments.SourceType = "CF";
    // The starting folder comes from the settings of the current workstation, so the import needs
    // the persistence module as well as the import object.
    arguments.InitialDir = GetPoste(module->Reference()).GetCheminImportFichierCarteComplet();
    import->ImportLectureCarte(arguments);
}

void TOngletActivites::AlerteNombreDisques() {
    const TConducteur* conducteur = forme_.GetConducteur();
    // Without a driver the count is 0. The whole readings list is counted, with no filter on the
    // source type.
    const int nombre = conducteur != nullptr ? conducteur->GetrLecture().Count() : 0;
    // The namespace is spelled out because the method of the same name hides the free function
    // holding the rule. The warning only informs: callers go on with the entry afterwards.
    if (!karvelon::AlerteNombreDisques(ConfigPays().CP_AlerteNombreDisquesConducteur50, nombre))
        return;
    ZemMessageDlg(ToQString(GetTextesFormes().GetSNombreDisquesConducteur() + " : " + std::to_string(nombre)),
                  TMsgDlgType::mtWarning, TMsgDlgButtons{mbOK});
}

// Common path of the manual, automatic and disc-image entries and of re-editing. A null existante
// means a new entry, and image is given only for a disc image. Once the main window returns, the
// driver's reading is selected again and, if the setting asks for it, the control is validated
// straight away.
void TOngletActivites::Saisie(const std::string& code, TzemDemandeImageDisque* image, bool option, TDateTime date,
                              TLecture* existante) {
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    if (fenetre == nullptr)
        return;
    TConducteur* conducteur = forme_.GetConducteur();
    fenetre->SaisieManuelleConducteur(conducteur, code, image, option, date, existante);
    forme_.SelectLecture(conducteur);
    if (ConfigPays().CP_SauvegardeModifsEnDirect)
        ValideControleSeul();
}

void TOngletActivites::BitBtnSaisieManuelleClick() {
    AlerteNombreDisques();
    Saisie("MV", nullptr, false, forme_.DateSaisieManuelle(), nullptr);
}

void TOngletActivites::BitBtnSaisieAutoClick() {
    AlerteNombreDisques();
    Saisie("4A", nullptr, false, forme_.DateSaisieManuelle(), nullptr);
}

void TOngletActivites::BitBtnImagesDisqueClick() {
    TConducteur* conducteur = forme_.GetConducteur();
    if (conducteur == nullptr)
        return;
    TFormGestionImagesDisque gestion(&forme_, *conducteur, DossiersImages());
    gestion.setObjectName(QStringLiteral("FormGestionImagesDisque") + QString::number(platform::TickCount()));
    // Called while the manager is still open, so an entry runs on top of it and several images can
    // be read in one session.
    gestion.OnLireImage = [this](TImageDiskData& image) { SaisieDepuisImageDisque(image); };
    Montre(gestion);
    // Done whatever the dialog's result, because images may have been read before it was closed.
    MajEtatImagesDisque(*conducteur);
}

void TOngletActivites::SaisieDepuisImageDisque(TImageDiskData& image) {
    AlerteNombreDisques();
    // The request lives on the stack, so the pointer passed on is valid only until Saisie returns.
    TzemDemandeImageDisque demande(image);
    Saisie("DI", &demande, false, forme_.DateSaisieManuelle(), nullptr);
}

void TOngletActivites::MajEtatImagesDisque(TConducteur& conducteur) {
    if (!ConfigPays().CP_EtatLectureImagesDisque)
        return;
    UpdateStatutImagesDisque(DossiersImages(), forme_.Controle(), &conducteur);
    // Only a repaint is asked for; the grid's rows are not rebuilt.
    forme_.Grille().viewport()->update();
}

void TOngletActivites::LectureDoubleClic() {
    TLecture* lecture = LectureCourante();
    if (lecture == nullptr)
        return;
    const std::optional<std::string> code = CodeResaisie(lecture->GetSourceType());
    // A source type without a re-entry code cannot be typed in again; in edition 2 the double
    // click opens the shift form instead, elsewhere it does nothing.
    if (!code) {
        if (GetModeApplication() == 2)
            OuvrePreModify(false);
        return;
    }
    IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    const TzemLecture* moteur = LectureMoteur(lecture);
    // The main window receives a pointer to the existing events before the entry starts, and it is
    // cleared afterwards so that a later new entry does not find them.
    if (fenetre != nullptr)
        fenetre->SetEvenementsAEditer(moteur != nullptr ? &moteur->Getevents() : nullptr);
    // The date passed is the day before the reading's first activity: a reading starting on the
    // 12th gives the 11th. This is the one call that sets option and names an existing reading.
    Saisie(*code, nullptr, true, lecture->GetactivityStartDate() - 1, lecture);
    if (fenetre != nullptr)
        fenetre->SetEvenementsAEditer(nullptr);
}

// ---- shifts ----

std::unique_ptr<QMenu> TOngletActivites::MenuLecture() {
    const TLecture* lecture = LectureCourante();
    const TConducteur* conducteur = forme_.GetConducteur();
    if (GetModeApplication() != 2 || lecture == nullptr || conducteur == nullptr || !EstFichierCarte(lecture->GetSourceType()))
        return nullptr;
    // The form is the Qt parent, but the caller owns the menu; deleting it through the unique_ptr
    // also detaches it from the form.
    auto menu = std::make_unique<QMenu>(&forme_);
    menu->setObjectName(QStringLiteral("PopupMenuLecture"));
    const bool avecLectures = conducteur->GetrLecture().Count() > 0;
    QAction* decale = menu->addAction(QStringLiteral("&Décaler la sélection"), &forme_, [this] { DecaleSelection(); });
    decale->setEnabled(avecLectures);
    menu->addAction(QStringLiteral("&Modifier un décalage"), &forme_, [this] { ModifieDecalage(); });
    menu->addSeparator()->setEnabled(avecLectures);
    QAction* supprime = menu->addAction(QStringLiteral("&Supprimer la source"), &forme_, [this] { BitBtnSupprimerSourceClick(); });
    // Copies the button's state, so the menu and the page offer the deletion under the same
    // conditions.
    supprime->setEnabled(ui_->BitBtnSupprimerSource->isEnabled());
    return menu;
}

void TOngletActivites::OuvrePreModify(bool avecSelection) {
    TLecture* lecture = LectureCourante();
    if (lecture == nullptr)
        return;
    // Holds pointers to the selected events, not copies. Three selected events give one shift over
    // the three; an empty selection opens no dialog. Without avecSelection the selection is not
    // looked at.
    std::vector<const TEventZEM*> evenements;
    if (avecSelection) {
        const TzemSelectionActiviteEvent& selection = forme_.GetSelectionSource();
        for (int i = 0; i < selection.GetCount(); ++i)
            evenements.push_back(selection.GetItem(i));
        if (evenements.empty())
            return;
    }
    TFormPreModify dialogue(&forme_);
    dialogue.SetLecture(lecture);
    if (avecSelection)
        dialogue.AjoutePreModifyActivity(evenements);
    Montre(dialogue);
}

void TOngletActivites::DecaleSelection() { OuvrePreModify(true); }

void TOngletActivites::ModifieDecalage() { OuvrePreModify(false); }

// ---- deleting a source ----

void TOngletActivites::BitBtnSupprimerSourceClick() {
    TConducteur* conducteur = forme_.GetConducteur();
    TLecture* lecture = LectureCourante();
    if (conducteur == nullptr || lecture == nullptr)
        return;
    // Anything but an explicit Yes, closing the box included, leaves the reading in place.
    if (ZemMessageDlg(ToQString(GetTextesFormes().GetValidationSuppressionSource()), TMsgDlgType::mtConfirmation,
                      TMsgDlgButtons{mbYes, mbNo}) != mrYes)
        return;
    SupprimeSource(*conducteur, *lecture);
}

void TOngletActivites::SupprimeSource(TConducteur& conducteur, TLecture& lecture) {
    // The engine reading goes with its pair while the manager, the queries and the views still
    // point into it: nothing may run an event loop or refresh before the merge rebuilds them.
    TLinkZemBold* lien = forme_.Lien();
    TImportControle* import = GetImportControle();
    {
        // The flag is raised only for this block. The guard lowers it on every way out, exceptions
        // included, and the closing brace does so before the refreshes below run.
        suppressionEnCours_ = true;
        const auto fin = qScopeGuard([this] { suppressionEnCours_ = false; });
        // The file name and source type are noted while the reading can still be read; nothing
        // uses it after Delete.
        forme_.LecturesRetirees().push_back({lecture.GetFileName(), lecture.GetSourceType()});
        conducteur.GetrLecture().Remove(&lecture);
        // Both event bases let go of their engine reading before the link is removed, since that
        // removal takes the engine reading with it.
        baseSource_->Setlecture(nullptr);
        baseSM_->Setlecture(nullptr);
        if (lien != nullptr)
            lien->LiensLectures().Remove(&lecture);
        lecture.Delete();
        // Rebuilds the links from the remaining readings, with a null analysis when there is no
        // import object.
        if (lien != nullptr)
            lien->Remplissage(import != nullptr ? &import->Analyse() : nullptr);
    }
    MajEtatImagesDisque(conducteur);
    forme_.RecalculeDecoupage();
    forme_.AppliqueEtatsEdition(forme_.EstEnConsultation());
    // Comes last, once the links, the division and the editing states are up to date; true asks
    // for the lists to be rebuilt.
    forme_.RafraichitOngletActif(true);
}

// ---- activity export ----

void TOngletActivites::ExporteActivites(const TEventList& activites) {
    std::vector<TActiviteAExporter> aExporter;
    for (int i = 0; i < activites.GetCount(); ++i)
        if (const auto* activite = dynamic_cast<const TEventActivite*>(activites.GetItem(i)))
            aExporter.push_back({activite->GetTypeActivite(), activite->GetstartDateLocal(), activite->GetendDateLocal(),
                                 activite->GetKms()});
    const std::string nom = NomFichierExport(aExporter);
    // An empty name means there is nothing to write, and no file is created.
    if (nom.empty())
        return;
    std::vector<TPeriodeExport> periodes = PeriodesExport(aExporter);
    try {
        // The name is appended as is, so the folder path must bring its own trailing separator. A
        // failed write is shown to the user and does not reach the caller.
        SaveActivitesDBF(GetRepertoireTravail() + nom, periodes);
    } catch (const std::exception& erreur) {
        ZemShowException(erreur);
    }
}

}  // namespace karvelon
