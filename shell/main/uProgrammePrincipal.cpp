/*
 * Builds the program's parts in order of need, runs the event loop and frees them in a set order.
 * ProgrammePrincipal prepares the Qt application and the options, leaves if a running copy
 * answers, and otherwise builds TProgramme: texts and language, services, persistence, main
 * window, then the source tray. The parts hold plain pointers to one another, so whatever uses
 * another part has to be freed or disconnected before it. Exceptions from event handlers are
 * caught in the application object, and termination signals are turned into ordinary window
 * closing.
 */
#include "shell/main/uProgrammePrincipal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include <QtCore/QSocketNotifier>
#include <QtGui/QIcon>
#include <QtGui/QImageReader>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"
#include "acquisition/sources/gui/uFicStatus.h"
#include "model/company-control/uClassesEntreprise.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModuleModel.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uDataModuleGestionSystemeID.h"
#include "model/reference/uPersistanceReference.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/qt/QtRegionalLocale.h"
#include "platform/qt/QtTranslations.h"
#include "shell/main/uImportMain.h"
#include "shell/main/uInstanceUnique.h"
#include "shell/main/uListeControlesMain.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/main/uServicesShell.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uLangues.h"
#include "shell/texts/uZemLocalizer.h"

namespace karvelon {

namespace {

// The persistence seen by the seeding; lives as long as the program's modules.
std::unique_ptr<IPersistanceReference> gPersistanceReference;

}  // namespace

// ---- TProgramme ----

TProgramme::TProgramme(TOptionsDemarrage options) : options_(std::move(options)) {
    const std::string& dossier = options_.RepertoireExecutable;
    textes_ = std::make_unique<TFormLocalisationConst>();
    vocabulaire_ = std::make_unique<TZemLocalizer>(TZemLocalizer::FenetrePrincipale());
    textes_->SetZemLocalizer(vocabulaire_.get());
    vocabulaire_->SetFormTextes(textes_.get());
    langues_ = std::make_unique<TGestionLangues>(*textes_, *vocabulaire_, dossier);
    services_ = std::make_unique<TServicesShell>(*textes_, *vocabulaire_);
    // Made before the persistence, so lines traced during its creation already have a window to go
    // to.
    CreeFenetreDebugTrace();
    // Qt's own texts (standard buttons, dialogs) follow the program's language, French by default.
    langues_->Abonne([](const std::string& code) { platform::InstallQtTranslations(code); });
    const std::string langue = GetLocalizerExt();
    // The subscriber above is registered before this load so that Qt's texts follow it. With no
    // stored language nothing is loaded, so they are installed directly.
    if (!langue.empty())
        langues_->ChargeLangue(langue);
    else
        platform::InstallQtTranslations(langues_->LangueCourante());
    instance_ = std::make_unique<TInstanceUnique>();

    if (GetZemFormatSettings() == nullptr)
        DataModuleModelCreate();
    persistance_ = std::make_unique<TDataModulePersistance>(TPersistanceConfig{
        GetExeBaseName(), dossier, nullptr, &services_->Etat(), FabriqueControleEntreprise()});
    persistance_->DataModuleCreate();
    SetDataModulePersistanceGlobal(persistance_.get());
    // Asks for the space at each call instead of keeping its address, so the answer is nullptr
    // once persistance_ has been reset.
    services_->SetReferenceLien([this] { return persistance_ ? &persistance_->Reference() : nullptr; });
    gPersistanceReference = std::make_unique<TPersistanceReferenceDe<TDataModulePersistance>>(*persistance_);
    systemeID_ = std::make_unique<TDataModuleGestionSystemeID>(*gPersistanceReference,
                                                               TGestionSystemeIDConfig{dossier, &services_->Etat()});
    systemeID_->DataModuleCreate();

    TConfigFormMain config;
    config.Arguments = options_.Arguments;
    config.RepertoireExecutable = dossier;
    config.Persistance = persistance_.get();
    config.SystemeID = systemeID_.get();
    config.Textes = textes_.get();
    config.Langues = langues_.get();
    config.Instance = instance_.get();
    config.FormSession = options_.FormSession;
    config.Appartenance = options_.Appartenance;
    config.MontreDebugTrace = [this] { debugTrace_->show(); };
    // By default Qt leaves its event loop when the last window closes, so a trace or status window
    // left open would keep the program running. status_ is tested at the call because it is made
    // later, or not at all without sources.
    config.SurFermeture = [this] {
        debugTrace_->close();
        if (status_)
            status_->close();
    };
    formMain_ = std::make_unique<TFormMain>(std::move(config));
    // The level comes from the window's user, so it can't be set before the window exists.
    services_->Etat().SetNiveauUtilisateur(formMain_->Utilisateur().Niveau);
    // The name waits in the list until an entry without a file name is opened.
    services_->Etat().SetReceveurNomEnAttente(
        [this](const std::string& nom) { formMain_->ListeControles().SetNomFichierEnAttente(nom); });
    services_->SetControleCourant([this] { return dynamic_cast<TControle*>(formMain_->HandleControle().Value()); });
    instance_->SetOnActivation([this] { ActiveFenetre(); });
    if (options_.AvecSources)
        CreeSources();
    // An address still in the settings file moves into the store (a file without one is left
    // unwritten). An error is shown and the start goes on.
    try {
        // GetUrlGreco is called for the move alone; its result is dropped.
        if (!platform::IniFile(GetNomFichierIni()).ReadString("PARAM_GRECO", "URL", "").empty())
            GetUrlGreco();
    } catch (const std::exception& erreur) {
        ZemShowMessage(ToQString(erreur.what()));
    }
}

// Needs the main window, whose import sink receives the tray's readings. The tray is handed back
// to the window as a plain pointer, which the destructor withdraws.
void TProgramme::CreeSources() {
    acquisition::TContexteSourcesTorva contexte;
    contexte.Quitter = [this] { formMain_->close(); };
    contexte.AvertirControleEntreprise = [] { return TImportControle::AvertirControleEntreprise(); };
    acquisition::TOptionsSourcesTorva options;
    options.Parametres = platform::IniFile(GetNomFichierIni());
    options.RepertoireExe = options_.RepertoireExecutable;
    sources_ = std::make_unique<TfrmSourcesTorva>(formMain_->Imports().Sink(), std::move(contexte), std::move(options));
    status_ = std::make_unique<acquisition::TFichStatus>();
    sources_->SetFichStatus(status_.get());
    formMain_->SetSourcesTorva(sources_.get());
}

TProgramme::~TProgramme() {
    // The window forgets the tray before the tray is freed. The tray in turn goes before the
    // status window and the main window, because it holds a pointer to the first and the sink of
    // the second.
    if (formMain_)
        formMain_->SetSourcesTorva(nullptr);
    sources_.reset();
    status_.reset();
    // The receiver reaches into formMain_, so it is removed while the window still exists.
    if (services_)
        services_->Etat().SetReceveurNomEnAttente({});
    formMain_.reset();
    // The models still write to the trace while they are freed: the sink goes with its window.
    if (services_ && debugTrace_)
        services_->SetDebugSink({});
    debugTrace_.reset();
    systemeID_.reset();
    gPersistanceReference.reset();
    // The global pointer is emptied before the object it names is freed.
    SetDataModulePersistanceGlobal(nullptr);
    persistance_.reset();
    instance_.reset();
    // Freed after the persistence and systemeID_, which were given the address of its state.
    services_.reset();
    langues_.reset();
    platform::RemoveQtTranslations();
    vocabulaire_.reset();
    textes_.reset();
}

void TProgramme::CreeFenetreDebugTrace() {
    debugTrace_ = std::make_unique<QPlainTextEdit>();
    debugTrace_->setReadOnly(true);
    debugTrace_->setWindowTitle(QStringLiteral("Debug and trace"));
    // Beyond 10000 lines Qt drops the oldest, which bounds the memory of a long run.
    debugTrace_->setMaximumBlockCount(10000);
    // The sink keeps a plain pointer to the window, so it must be replaced before the window is
    // freed.
    services_->SetDebugSink([edit = debugTrace_.get()](const std::string& line) {
        edit->appendPlainText(ToQString(line));
    });
}

void TProgramme::ActiveFenetre() {
    TFormMain& fenetre = *formMain_;
    if (!fenetre.isVisible())
        return;  // closed (or not shown yet): nothing to bring back
    // Takes away the minimized bit alone: a window both minimized (1) and maximized (2) has state
    // 3 and comes back as 2, still maximized.
    if (fenetre.isMinimized())
        fenetre.setWindowState(fenetre.windowState() & ~Qt::WindowMinimized);
    fenetre.raise();
    fenetre.activateWindow();
}

int TProgramme::Execute() {
    // An end already requested while the window was being built returns its code without showing
    // the window or starting the loop.
    if (formMain_->CodeFinDemandee() != 0)
        return formMain_->CodeFinDemandee();
    formMain_->show();
    return QApplication::exec();
}

// ---- the entry ----

namespace {

// Where Qt delivers events: an exception leaving a handler is shown, the program goes on.
class TApplicationKarvelon final : public QApplication {
public:
    TApplicationKarvelon(int& argc, char** argv) : QApplication(argc, argv) {}
    const TFormLocalisationConst* textes = nullptr;

    // Qt doesn't support exceptions passing through its event loop, so they stop here. The event
    // is then reported as not handled; something thrown that isn't a std::exception is shown as
    // "?".
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            AfficheExceptionApplication(error.what());
        } catch (...) {
            AfficheExceptionApplication("?");
        }
        return false;
    }

private:
    void AfficheExceptionApplication(const std::string& message) const {
        const std::string entete = textes != nullptr ? textes->GetSException() : "Exception: ";
        ZemShowMessage(ToQString(entete + message));
    }
};

// SIGTERM and SIGINT close the open modal forms, then the main window through its close query.
int gSignalPipe[2] = {-1, -1};

void SurSignal(int) {
    // Very little may be called inside a signal handler, and write is allowed. The pipe doesn't
    // block: when it is full the byte is lost, which does no harm because those already waiting
    // wake the notifier.
    const char octet = 1;
    (void)!write(gSignalPipe[1], &octet, 1);
}

std::unique_ptr<QSocketNotifier> InstalleSignaux(QWidget& fenetre) {
    // Without a pipe no handler is installed, and both signals keep the action they had.
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    struct sigaction action {};
    action.sa_handler = SurSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are resumed where the system allows it, instead of
    // failing.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    auto notifier = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
    // Runs in the event loop, not in the signal handler, so Qt may be used. With the window as
    // context, the connection ends when the window does.
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &fenetre, [&fenetre] {
        char octets[16];
        // Empties the pipe until read finds nothing, so several signals close together make one
        // request.
        while (read(gSignalPipe[0], octets, sizeof(octets)) > 0) {
        }
        // A modal form open (the session form at the first showing) closes first, as by its close
        // box; the window closes once its loop has ended and its showing is over.
        bool modale = false;
        // The limit of 16 keeps a form that refuses to close from holding the loop for good.
        for (int i = 0; i < 16; ++i) {
            QWidget* forme = QApplication::activeModalWidget();
            if (forme == nullptr || forme == &fenetre)
                break;
            forme->close();
            modale = true;
        }
        if (modale)
            QTimer::singleShot(100, &fenetre, [&fenetre] { fenetre.close(); });
        else
            fenetre.close();
    });
    return notifier;
}

}  // namespace

// A missing file or an unreadable image gives false without a message and leaves the icon as it
// was.
bool ChargeIcone(const std::string& dossier, const std::string& nomBase) {
    const auto fichier = platform::FindNoCase(dossier, nomBase + ".ICO");
    if (!fichier)
        return false;
    QImageReader lecteur(QString::fromStdString(fichier->string()));
    const QImage image = lecteur.read();
    if (image.isNull())
        return false;
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    return true;
}

int ProgrammePrincipal(int argc, char** argv) {
    GetRepertoireTravail();  // the folder current at start, kept for the run
    // Qt removes the options it knows from argc and argv here, so the loop below copies what is
    // left.
    TApplicationKarvelon application(argc, argv);
    InstalleFormatsSysteme();
    platform::InstallRegionalLocale();
    TOptionsDemarrage options;
    for (int i = 1; i < argc; ++i)
        options.Arguments.emplace_back(argv[i]);
    if (argc > 0)
        SetNomProgramme(argv[0]);
    options.RepertoireExecutable = GetRepertoireExe();
    options.AvecSources = true;
    ChargeIcone(options.RepertoireExecutable, GetExeBaseName());
    // Done before TProgramme is built, since its constructor reads the stored language.
    MigreLangueRegistre();
    if (ActiveInstancePrecedente())
        return 0;  // the running copy shows its window
    TProgramme programme(std::move(options));
    application.textes = &programme.Textes();
    // Declared after programme, so the notifier is destroyed before the window it closes.
    const auto signaux = InstalleSignaux(programme.FormMain());
    const int code = programme.Execute();
    // The texts go with programme on return, while the application object lives a little longer;
    // messages shown in between use the built-in prefix.
    application.textes = nullptr;
    return code;
}

}  // namespace karvelon
