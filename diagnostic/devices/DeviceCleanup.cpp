/*
 * Carries out two separate user actions through the dialogs, port store, remover and driver-file
 * interfaces. Clean goes from an optional overall question to the absent devices, then the unused
 * ports, then a rescan request; its confirm flag decides whether the user is asked anything.
 * DeleteDriverFiles asks in every case, then passes one DeletionCount through the .inf step and
 * the system-file step and reports the totals. The class keeps no scan of its own: each action
 * works on the one it is given.
 */
#include "diagnostic/devices/DeviceCleanup.h"

#include <algorithm>
#include <cctype>

namespace karvelon::diagnostic {

namespace {

constexpr const char* kConfirmLines =
    "(La phrase \"RUX-Reader Ok\" doit apparaître en vert\n"
    "si le RUX-Reader et son pilote sont correctement installés.)\n"
    "\n"
    "Confirmez-vous cette opération ?";

// The names of the unit's inf files; "SERWPL.INF" twice, so a file naming it counts twice.
constexpr const char* kInfNames[] = {"RUWPL.INF", "RU2CR.INF", "RUXSPL.INF", "SERWPL.INF", "SERWPL.INF"};

// The unsigned char parameter matters: toupper is undefined for negative values, which accented
// bytes can give where char is signed.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The file name with its extension replaced ("C:\x\a.inf" -> "C:\x\a.pnf").
std::string ChangeExtension(const std::string& file, const std::string& extension) {
    // A dot before the last separator belongs to a folder name, so the extension is appended:
    // "C:\a.b\file" has its dot at 4 and its separator at 6 and becomes "C:\a.b\file.pnf".
    const auto dot = file.find_last_of('.');
    const auto separator = file.find_last_of("\\/");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return file + extension;
    return file.substr(0, dot) + extension;
}

// The text ends in mid-sentence on purpose: the caller appends one port name and " ?" for each
// question.
std::string UnusedPortsQuestion(const std::vector<std::string>& ports) {
    const std::string list = JoinPortNames(ports);
    if (ports.size() == 1)
        return "Le port " + list + " est inutilisé.\nSupprimer le port ";
    return "Les ports " + list + " sont inutilisés.\nSupprimer le port ";
}

}  // namespace

std::string CleanQuestion(const ScanResults& scan) {
    // Tested first, so a blank unit brings the warning even when ReaderOk() also holds.
    if (scan.blankCount > 0)
        return std::string("Un RUX-Reader non-programmé est connecté sur ce poste !\n"
                           "\n"
                           "Il n'est pas conseillé de procéder à l'opération de nettoyage.\n") +
               kConfirmLines;
    if (scan.ReaderOk())
        return "Le RUX-Reader et son pilote sont correctement installés.\n"
               "\n"
               "L'opération de nettoyage supprimera les informations\n"
               "d'installation concernant les RUX-Reader anciennement\n"
               "connectés à ce poste.\n"
               "\n"
               "Confirmez-vous cette opération ?";
    // The std::string wrapper is needed because kConfirmLines is a pointer, and two C strings
    // can't be joined with +.
    return std::string("Aucun RUX-Reader n'est connecté sur ce poste.\n"
                       "\n"
                       "Si vous souhaitez utiliser un RUX-Reader, il est conseillé\n"
                       "de le connecter avant l'opération de nettoyage.\n") +
           kConfirmLines;
}

DeviceCleanup::DeviceCleanup(DeviceDialogs& dialogs, PortNumberStore& ports, DeviceRemover* remover,
                             DriverFiles& files)
    : dialogs_(dialogs), ports_(ports), remover_(remover), files_(files) {}

void DeviceCleanup::Clean(const ScanResults& scan, const std::vector<std::string>& unusedPorts, bool confirm) {
    // Declining here leaves everything untouched and asks for no rescan. A Cancel later on ends
    // only the step it was given in, so the rescan request still follows.
    if (confirm && !ConfirmClean(scan))
        return;
    RemoveAbsentDevices(scan, confirm);
    ReleaseUnusedPorts(unusedPorts, confirm);
    if (OnRescanRequest)
        OnRescanRequest();
}

bool DeviceCleanup::ConfirmClean(const ScanResults& scan) {
    return dialogs_.AskYesNo(CleanQuestion(scan), DialogKind::Confirmation);
}

void DeviceCleanup::RemoveAbsentDevices(const ScanResults& scan, bool confirm) {
    for (const ListedDevice& item : scan.absent) {
        // Entries with this text are kept, whatever confirm or their flags say.
        if (item.text.find("Serial ROM Writing Driver") != std::string::npos)
            continue;
        // Three cases follow: with the maker flag the device is removed without its own question;
        // a blank one is asked about when confirm is set; one that is neither is kept.
        const bool blank = !item.flags.maker && item.flags.Blank();
        if (blank && confirm) {
            const DialogAnswer answer =
                dialogs_.AskYesNoCancel("Confirmez-vous la suppression du périphérique suivant ?\n" + item.text);
            // Cancel ends the device step, but devices removed earlier in the loop stay removed;
            // No skips just this one.
            if (answer == DialogAnswer::Cancel)
                return;
            if (answer != DialogAnswer::Yes)
                continue;
        } else if (!item.flags.maker && !blank) {
            continue;  // the download key stays
        }
        // Without a remover the questions are still asked, but nothing is removed.
        if (remover_ != nullptr)
            remover_->Remove(item.device);
    }
}

void DeviceCleanup::ReleaseUnusedPorts(const std::vector<std::string>& unusedPorts, bool confirm) {
    if (unusedPorts.empty()) {
        if (confirm)
            dialogs_.Inform("Il n'y a pas de numéro de port COM inutilisé !", DialogKind::Information);
        return;
    }
    // Built once from the full list, so each question names all the ports found at the start, even
    // those already released.
    const std::string question = UnusedPortsQuestion(unusedPorts);
    bool askEach = confirm;
    for (const std::string& port : unusedPorts) {
        if (askEach) {
            const DialogAnswer answer = dialogs_.AskYesNoOkYesToAll(question + port + " ?");
            // Ports released before a Cancel stay released. Yes to all covers this port and the
            // rest: with three ports, Yes then Yes to all releases all three after two questions.
            if (answer == DialogAnswer::Cancel)
                return;
            if (answer == DialogAnswer::YesToAll)
                askEach = false;
            else if (answer != DialogAnswer::Yes)
                continue;
        }
        ReleasePort(ports_, port, false);
    }
}

std::optional<DeletionCount> DeviceCleanup::DeleteDriverFiles(const ScanResults& scan) {
    // Any present device blocks the deletion before the user is even asked.
    if (!scan.present.empty()) {
        dialogs_.Inform("Veuillez d'abord débrancher le RUX-Reader du poste. Merci.", DialogKind::Warning);
        return std::nullopt;
    }
    if (!dialogs_.AskYesNo("Etes-vous sûr de vouloir supprimer les fichiers des pilotes du RUX-Reader ?",
                           DialogKind::Warning))
        return std::nullopt;
    DeletionCount count;
    DeleteInfFiles(count);
    if (!DeleteSystemFiles(count)) {
        dialogs_.Inform("Version de Windows non-géré !", DialogKind::Warning);
        return std::nullopt;
    }
    dialogs_.Inform("La procédure a supprimé " + std::to_string(count.deleted) + " fichiers sur " +
                        std::to_string(count.attempted) + ".",
                    DialogKind::Information);
    return count;
}

void DeviceCleanup::DeleteInfFiles(DeletionCount& count) {
    for (const std::string& file : files_.FindFiles(files_.WindowsFolder() + "\\inf\\*.inf")) {
        const auto text = files_.ReadText(file);
        if (!text)
            continue;
        const std::string upper = Upper(*text);
        // There is no break after a match, so each matching entry adds two attempts, the .inf and
        // its .pnf. A file naming just "RUWPL.INF" adds 2; one naming just "SERWPL.INF" adds 4, of
        // which at most 2 can be deletions, the files being gone by the second round.
        for (const char* name : kInfNames) {
            if (upper.find(name) == std::string::npos)
                continue;
            Delete(file, count);
            Delete(ChangeExtension(file, ".pnf"), count);
        }
    }
}

bool DeviceCleanup::DeleteSystemFiles(DeletionCount& count) {
    const std::string system = files_.SystemFolder();
    const std::string windows = files_.WindowsFolder();
    std::vector<std::string> names;
    switch (files_.Version()) {
    case WindowsVersion::Nt5OrLater:
        names = {system + "\\RUXFL2K.cat", system + "\\RUXCR2K.cat", system + "\\Drivers\\RUX2PL.sys",
                 system + "\\Drivers\\RUXCR2K.sys"};
        break;
    case WindowsVersion::Win9x:
        names = {system + "\\RUXCR9X.cat", system + "\\RDR_SVR.vxd", system + "\\RUXSPL.vxd",
                 windows + "\\System32\\Drivers\\RDR_SVR.sys", windows + "\\System32\\Drivers\\RUXCR9X.sys",
                 windows + "\\System32\\Drivers\\RUX9PL.sys"};
        break;
    // False makes the caller show its message and return no count.
    case WindowsVersion::Older:
        return false;
    // The list stays empty yet the result is true, so with SystemDriverFiles the user is told 0
    // files out of 0.
    case WindowsVersion::None:
        break;
    }
    for (const std::string& name : names)
        Delete(name, count);
    return true;
}

void DeviceCleanup::Delete(const std::string& file, DeletionCount& count) {
    // Counted before the outcome is known, so a missing or locked file still shows in the total.
    ++count.attempted;
    if (files_.DeleteFile(file))
        ++count.deleted;
}

}  // namespace karvelon::diagnostic
