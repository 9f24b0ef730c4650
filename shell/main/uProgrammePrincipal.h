#pragma once
// The entry of the main program: the modules and windows of one run in their fixed order, the
// single running copy, the language, the closing on SIGTERM or SIGINT and the message loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/main/uFormMain.h"

class QPlainTextEdit;

namespace karvelon {

class TDataModuleGestionSystemeID;
class TDataModulePersistance;
class TFormLocalisationConst;
class TGestionLangues;
class TInstanceUnique;
class TServicesShell;
class TTraductionFormes;
class TZemLocalizer;
namespace acquisition {
class TFichStatus;
}  // namespace acquisition

struct TOptionsDemarrage {
    std::vector<std::string> Arguments;  // after the program's name
    std::string RepertoireExecutable;    // with a trailing "/"
    std::function<bool(TSession& session)> FormSession;
    TAppartenanceGroupe Appartenance;
    // The source tray and the status window (off in tests that need no acquisition source).
    bool AvecSources = false;
};

// The modules and windows of one run, created in the program's order (the persistence opens the
// reference model, the texts, the seeding, then the main window); freed in the reverse order.
class TProgramme {
public:
    explicit TProgramme(TOptionsDemarrage options);
    ~TProgramme();
    TProgramme(const TProgramme&) = delete;
    TProgramme& operator=(const TProgramme&) = delete;

    TFormMain& FormMain() { return *formMain_; }
    TDataModulePersistance& Persistance() { return *persistance_; }
    TFormLocalisationConst& Textes() { return *textes_; }
    TGestionLangues& Langues() { return *langues_; }
    TInstanceUnique& Instance() { return *instance_; }
    QPlainTextEdit* FenetreDebugTrace() const { return debugTrace_.get(); }

    // Shows the main window and runs the message loop until it closes; the exit code.
    int Execute();

private:
    void CreeFenetreDebugTrace();
    void ActiveFenetre();
    void CreeSources();

    TOptionsDemarrage options_;
    std::unique_ptr<TFormLocalisationConst> textes_;
    std::unique_ptr<TZemLocalizer> vocabulaire_;
    std::unique_ptr<TGestionLangues> langues_;
    std::unique_ptr<TTraductionFormes> traduction_;  // the forms' own texts follow langues_
    std::unique_ptr<TServicesShell> services_;
    std::unique_ptr<TInstanceUnique> instance_;
    std::unique_ptr<TDataModulePersistance> persistance_;
    std::unique_ptr<TDataModuleGestionSystemeID> systemeID_;
    std::unique_ptr<QPlainTextEdit> debugTrace_;
    std::unique_ptr<TFormMain> formMain_;
    std::unique_ptr<TfrmSourcesTorva> sources_;
    std::unique_ptr<acquisition::TFichStatus> status_;
};

// The icon is optional: a readable "<name>.ICO" beside the program (found in any case) becomes
// the application's icon (true); a missing or unreadable one keeps the icon it had.
bool ChargeIcone(const std::string& dossier, const std::string& nomBase);

// The whole entry: application object, icon, language, single running copy, modules and windows,
// message loop. The process's exit code.
int ProgrammePrincipal(int argc, char** argv);

}  // namespace karvelon
