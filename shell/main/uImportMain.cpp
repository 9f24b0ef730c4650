/*
 * Connects the import sequence to the main window. Clicks on the card and vehicle-unit file
 * buttons go straight to one shared TImportControle, while the download and file-recovery forms
 * receive a sink built over that same object. The sequence reaches back to the window and its
 * embedded form through one adapter and gets its texts through another. The PDA import uses the
 * same object with its own set of callbacks. The constructor makes the object available to the
 * program, and the destructor withdraws it.
 */
#include "shell/main/uImportMain.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QPushButton>

#include "acquisition/pda/gui/uFicFatPDA.h"
#include "acquisition/serial/gui/uFormTachygraphe.h"
#include "acquisition/sources/gui/uFormImportFichier.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportPDA.h"
#include "shell/forms/uDeuxModeles.h"
#include "shell/forms/uDialoguesLecture.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uFormeEmbarquee.h"
#include "shell/main/uCadreMain.h"
#include "shell/main/uFormMain.h"
#include "shell/main/uImportSources.h"
#include "shell/main/uListeControlesMain.h"
#include "shell/main/uSaisieManuelleMain.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uLangues.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {

// A button's command; a failure (a save that can't be written) is shown, not thrown into the loop.
void Clic(const std::function<void()>& commande) {
    // Only exceptions derived from std::exception are shown; another type would pass through.
    try {
        commande();
    } catch (const std::exception& erreur) {
        ZemShowException(erreur);
    }
}

}  // namespace

// What the import sequence asks of the main window.
class TImportMain::TFenetre final : public IFenetreImport {
public:
    explicit TFenetre(TFormMain& main) : main_(main) {}

    bool ControleOuvert() const override { return main_.ControleOuvert(); }
    bool ModeExpress() const override { return main_.Reglages().ModeExpress; }
    void SelectionneEntree(TControleRef& entree) override { main_.ListeControles().Liste().SetCurrentElement(&entree); }
    // Gives nullptr when nothing is selected or when the selected element is not a TControleRef.
    TControleRef* EntreeCourante() const override {
        return dynamic_cast<TControleRef*>(main_.ListeControles().Liste().CurrentElement());
    }
    // The namespace is needed: without it the method would call itself without end.
    void ValideModeles() override { karvelon::ValideModeles(); }
    // With no embedded form, or one that lacks the IFormeEmbarquee interface, this and the two
    // similar methods below do nothing.
    void RefreshEntete() override {
        if (IFormeEmbarquee* forme = Embarquee()) forme->RefreshEntete();
    }
    void UpdateEtatControles() override {
        if (IFormeEmbarquee* forme = Embarquee()) forme->UpdateEtatControles(true, main_.ControleOuvert());
    }
    void SelectionneLecture(TConducteur* conducteur) override {
        if (IFormeEmbarquee* forme = Embarquee()) forme->SelectionneLecture(conducteur);
    }
    bool FormeConducteurEmbarquee() const override {
        const TFormAncetre* forme = main_.Cadre().FormeCourante();
        return forme != nullptr && forme->NomClasseForme() == kFormConducteur;
    }
    void MetEnAttente(TActionImport action) override {
        // Only ConducteurImport has its own menu action; any other value becomes Entreprise, so a
        // value added to TActionImport needs its own case here if it should lead elsewhere.
        main_.Cadre().MetEnAttente(action == TActionImport::ConducteurImport ? TActionMenu::ConducteurImport
                                                                             : TActionMenu::Entreprise);
    }
    // Ownership of the reading passes to the frame; the caller's pointer is empty afterwards.
    void PosteAfficheActivitesLecture(std::unique_ptr<TzemLecture> lecture) override {
        main_.Cadre().PosteAfficheActivitesLecture(std::move(lecture));
    }
    // Handles the events already waiting, so the window can repaint during an import. Waiting
    // clicks are handled too, so their commands can run before this call returns.
    void TraiteMessages() override { QCoreApplication::processEvents(); }

private:
    // Looked up again at each call because the embedded form can change during an import. The
    // result may be nullptr, and the callers test it.
    IFormeEmbarquee* Embarquee() const { return dynamic_cast<IFormeEmbarquee*>(main_.Cadre().FormeCourante()); }

    TFormMain& main_;
};

// The import's texts from the translatable-texts form.
class TImportMain::TTextes final : public ITextesImport {
public:
    // Keeps a reference, not a copy: the texts form must outlive this adapter.
    explicit TTextes(const TFormLocalisationConst& textes) : textes_(textes) {}
    std::string GetSControleContientDejaConducteursContinuer() const override {
        return textes_.GetSControleContientDejaConducteursContinuer();
    }
    std::string GetSControleContientDejaVehiculesContinuer() const override {
        return textes_.GetSControleContientDejaVehiculesContinuer();
    }
    std::string GetSControleEntrepriseContinuer() const override { return textes_.GetSControleEntrepriseContinuer(); }
    std::string GetSErrArchCart() const override { return textes_.GetSErrArchCart(); }
    std::string GetSErrArchVehi() const override { return textes_.GetSErrArchVehi(); }
    std::string GetSErrArchEnt() const override { return textes_.GetSErrArchEnt(); }
    std::string GetSArchivePasComplete() const override { return textes_.GetSArchivePasComplete(); }
    std::string GetFiltreArchiveConducteur() const override { return textes_.GetFiltreArchiveConducteur(); }
    std::string GetFiltreArchiveVehicule() const override { return textes_.GetFiltreArchiveVehicule(); }
    std::string GetFiltreArchivesEntreprise() const override { return textes_.GetFiltreArchivesEntreprise(); }

private:
    const TFormLocalisationConst& textes_;
};

// The helpers build on one another: import_ takes plain pointers to the window adapter, dialogues
// and texts, and the sink and manual entry take import_. C++ initialises members in the order the
// class declares them, so that order must keep each helper after those it uses. Without a texts
// form, import_ receives a null texts pointer.
TImportMain::TImportMain(TFormMain& main, const TFormLocalisationConst* textes, std::filesystem::path repertoireExe)
    : main_(main),
      repertoireExe_(std::move(repertoireExe)),
      fenetre_(std::make_unique<TFenetre>(main)),
      textes_(textes != nullptr ? std::make_unique<TTextes>(*textes) : nullptr),
      dialogues_(std::make_unique<TDialoguesImportFormes>(&main)),
      import_(std::make_unique<TImportControle>(fenetre_.get(), dialogues_.get(), textes_.get())),
      sink_(std::make_unique<TImportSourcesMain>(*import_)),
      saisieManuelle_(std::make_unique<TSaisieManuelleMain>(main, *import_)) {
    // exec() returns only once the form is closed. A replacement must also finish with the form
    // before returning, because Dechargement and RecupereFichiers pass local objects.
    MontreModal = [](QDialog& forme) { forme.exec(); };
    ChoixPDA = [this](acquisition::TControlePDAList& controles) {
        const TGestionLangues* langues = main_.Config().Langues;
        // The language is read at each choice, so a change made while the program runs is
        // followed; without a language manager an empty string is passed.
        return acquisition::TFicheChoixFatPDA::Execute(
            controles, langues != nullptr ? ToQString(langues->LangueCourante()) : QString());
    };
    SetImportControle(import_.get());
    QObject::connect(main_.BoutonLectureCarte(), &QPushButton::clicked, [this] { Clic([this] { import_->LectureFichierCarte(); }); });
    QObject::connect(main_.BoutonLectureTachy(), &QPushButton::clicked, [this] { Clic([this] { import_->LectureFichierTachy(); }); });
    QObject::connect(main_.BoutonDechargement(), &QPushButton::clicked, [this] { Clic([this] { Dechargement(); }); });
    btnRecupFiles_ = MakeChild<QPushButton>(QString::fromUtf8("Recuperer des fichiers"), &main_);
    btnRecupFiles_->setObjectName(QStringLiteral("ButtonRecupFiles"));
    // Hidden but still connected below, so the recovery form opens if the button is shown and
    // clicked, or clicked from code.
    btnRecupFiles_->hide();
    QObject::connect(btnRecupFiles_, &QPushButton::clicked, [this] { Clic([this] { RecupereFichiers(); }); });
}

TImportMain::~TImportMain() {
    // Clears the shared pointer only if it still designates this object's import, so one
    // registered since then stays in place.
    if (GetImportControle() == import_.get()) SetImportControle(nullptr);
}

acquisition::IImportSourcesTorva& TImportMain::Sink() { return *sink_; }

// The options are gathered at each opening, so the list of serial ports and the speed setting are
// those of the moment. The INI file is looked for in the program's folder.
void TImportMain::Dechargement() {
    acquisition::TOptionsTachygraphe options;
    options.FichierIni = repertoireExe_ / "VideTachy.INI";
    options.Ports = acquisition::PortsSerieSysteme();
    options.OptimisationVitesseSerie = main_.Reglages().OptimisationVitesseSerie;
    acquisition::TFormTachygraphe forme(*sink_, std::move(options), &main_);
    MontreModal(forme);
}

void TImportMain::RecupereFichiers() {
    acquisition::TFormImportFichier forme(*sink_, acquisition::ChoixDossierSysteme(), &main_);
    MontreModal(forme);
}

void TImportMain::ImportePDA(acquisition::TControlePDAList& controles) {
    TServicesImportPDA services;
    services.Choix = ChoixPDA;
    // These callbacks ask for the embedded form when they are called, since MenuControle can
    // replace it during the import.
    services.FormeControleEmbarquee = [this] {
        const TFormAncetre* forme = main_.Cadre().FormeCourante();
        return forme != nullptr && forme->NomClasseForme() == kFormControle;
    };
    services.MenuControle = [this] { main_.Cadre().Execute(TActionMenu::Controle); };
    services.UpdateEtatControles = [this] {
        // The second argument is a fixed false here, whereas TFenetre::UpdateEtatControles passes
        // the window's control-open flag.
        if (auto* forme = dynamic_cast<IFormeEmbarquee*>(main_.Cadre().FormeCourante()))
            forme->UpdateEtatControles(true, false);
    };
    // Capturing by reference is enough because Clic runs the command before returning. A
    // std::exception is shown there, so the caller of ImportePDA does not receive it.
    Clic([&] { karvelon::ImportePDA(*import_, controles, services); });
}

}  // namespace karvelon
