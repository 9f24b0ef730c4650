/*
 * Serves the two file buttons of the control form, one exporting the control's files to a folder
 * and one burning them to a disc. Both collect the files through Fichiers, which asks the form's
 * callback for the control at that moment, and hand them to EcritFichiers; burning writes them to
 * a temporary folder first. Nothing here watches the main window, so the form has to call
 * MajBoutonsExport when a control opens or closes.
 */
#include "forms/control/uExportFichiersControle.h"

#include <filesystem>
#include <memory>

#include <QtCore/QScopeGuard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "forms/burning/gui/uFrmModuleGravure.h"
#include "forms/burning/uTextesGravure.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uFormeChoixChemin.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

namespace {

void MessageAucunFichier() { ZemShowMessage(ToQString(GetTextesFormes().GetSAucunFichierControle())); }

}  // namespace

TExportFichiersControle::TExportFichiersControle(QWidget& forme, QPushButton& exporter, QPushButton& graver,
                                                 std::function<TControle*()> controle)
    : forme_(forme), exporter_(exporter), graver_(graver), controle_(std::move(controle)) {
    // The handlers capture this but hang on the form, so this object has to live as long as the
    // form can still receive clicks.
    QObject::connect(&exporter_, &QPushButton::clicked, &forme_, [this] { Exporte(); });
    QObject::connect(&graver_, &QPushButton::clicked, &forme_, [this] { Grave(); });
}

void TExportFichiersControle::MajBoutonsExport() {
    const IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    const bool ouvert = fenetre != nullptr && fenetre->ControleOuvert();
    exporter_.setEnabled(ouvert);
    graver_.setEnabled(ouvert);
}

std::vector<TFichierControle> TExportFichiersControle::Fichiers() const {
    TControle* controle = controle_();
    if (controle == nullptr) return {};
    std::vector<TFichierControle> archive;
    // The archive is read only for a control in ZIP mode; otherwise FichiersControle gets an empty
    // one.
    if (const TDataModulePersistance* module = GetDataModulePersistanceGlobal(); module != nullptr && controle->GetModeZIP())
        archive = LitArchive(module->GetControleZIPFileName());
    return FichiersControle(*controle, archive, ConfigPays().CP_ArchivageCarteEntreprise);
}

void TExportFichiersControle::Exporte() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, early returns and exceptions included.
    const auto curseur = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        IFormeChoixChemin* choix = nullptr;
        const std::unique_ptr<TFormAncetre> chooser = CreeFormeInterface(kFormChoixChemin, &forme_, choix);
        if (!chooser) return;
        TPoste& poste = GetPoste();
        std::error_code erreur;
        // The error code keeps a remembered folder that is gone or out of reach from throwing; the
        // dialog then opens without it.
        if (!poste.GetCheminExport().empty() && std::filesystem::is_directory(poste.GetCheminExport(), erreur))
            choix->SetDossier(poste.GetCheminExport());
        MontreModal(*chooser);
        // A cancelled dialog gives an empty text, which leaves the remembered folder unchanged.
        const std::string dossier = choix->Valide() ? choix->GetDossier() : std::string();
        if (dossier.empty()) return;
        poste.SetCheminExport(dossier);
        const std::vector<TFichierControle> fichiers = Fichiers();
        const int ecrits = EcritFichiers(fichiers, dossier);
        if (ecrits == 0 && !fichiers.empty()) return;  // the files not written are named already
        if (ecrits == 0)
            MessageAucunFichier();
        else
            ZemShowMessage(ToQString(std::to_string(ecrits) + " " + GetTextesFormes().GetSFichiersExportes()));
    } catch (const std::exception& erreur) {
        ZemShowException(erreur);
    }
}

void TExportFichiersControle::Grave() {
    std::string racine;
    std::string date;
    try {
        CreeRepertoireTempDate(racine, date);
    } catch (const std::exception&) {
        return;
    }
    if (date.empty()) return;
    // Everything written goes, hidden names included, then the two folders.
    const auto nettoyage = qScopeGuard([&] {
        // This runs however the work below ends, so failures to delete are ignored. The dated
        // folder goes first, since remove takes a folder only when it is empty.
        std::error_code ignoree;
        std::filesystem::remove_all(CheminSysteme(date), ignoree);
        std::filesystem::remove(CheminSysteme(racine), ignoree);
    });
    try {
        const std::vector<TFichierControle> fichiers = Fichiers();
        if (fichiers.empty()) return MessageAucunFichier();
        if (EcritFichiers(fichiers, date) == 0) return;  // the files not written are named already
        // The files went into date but the disc is made from racine; the guard removes both on
        // return, so the burning must be done with them by then.
        GraveDossier(racine, Graveur, TTextesGravureCatalogue(GetTextesFormes()), &forme_);
    } catch (const std::exception& erreur) {
        ZemShowException(erreur);
    }
}

}  // namespace karvelon
