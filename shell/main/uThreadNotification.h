#pragma once
// The watcher module of the main window: one folder watcher at most, stopped at program end.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/FolderWatcher.h"

namespace karvelon {

// Stops a running watcher, then watches the folder (its sub-folders with subtree) for the changes
// of the filter (platform::FolderChangeFilter); each batch of changes calls changement on the
// watcher's thread.
void StartThreadNotification(const std::string& dossier, bool subtree, std::uint32_t filtre,
                             std::function<void()> changement);
// Asks the running watcher to end, waits at most 10000 ms and forgets it.
void StopThreadNotification();
// True while a watcher runs.
bool ThreadNotificationActif();

using platform::SupprimeDelimiteurFinal;

}  // namespace karvelon
