/*
 * Sends all three functions to one function-local watcher, built at the first call of any of them.
 * The list of changes is dropped: the callback learns that something changed, not what. An empty
 * callback is allowed.
 */
#include "shell/main/uThreadNotification.h"

namespace karvelon {

namespace {

// Its destructor stops a running watcher at program end.
platform::FolderWatcher& Watcher() {
    static platform::FolderWatcher watcher;
    return watcher;
}

}  // namespace

void StartThreadNotification(const std::string& dossier, bool subtree, std::uint32_t filtre,
                             std::function<void()> changement) {
    Watcher().Start(dossier, subtree, filtre, [changement = std::move(changement)](const std::vector<platform::FolderChange>&) {
        if (changement) changement();
    });
}

void StopThreadNotification() { Watcher().Stop(); }

bool ThreadNotificationActif() { return Watcher().Running(); }

}  // namespace karvelon
