#pragma once
// The two cleanup actions of the tool: removing stale devices and reserved port numbers, and
// deleting the unit's driver files.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagnostic/devices/DeviceDialogs.h"
#include "diagnostic/devices/ReaderDevices.h"
#include "diagnostic/devices/SerialPorts.h"

namespace karvelon::diagnostic {

// Removes an absent device from what the system remembers. This system remembers no absent
// device and has no remover.
class DeviceRemover {
public:
    virtual ~DeviceRemover() = default;
    // True when the device went.
    virtual bool Remove(const TDeviceEnumDevice& device) = 0;
};

enum class WindowsVersion {
    Nt5OrLater,  // 2000 and later
    Win9x,       // 98 up to 2000
    Older,
    None,        // no Windows: no system driver files
};

// The driver files of the workstation, by their Windows names ("C:\WINDOWS\inf\oem3.inf").
class DriverFiles {
public:
    virtual ~DriverFiles() = default;
    virtual WindowsVersion Version() const = 0;
    virtual std::string WindowsFolder() const = 0;
    virtual std::string SystemFolder() const = 0;
    // The files matching folder + "\*.ext" (the only pattern used), as full names.
    virtual std::vector<std::string> FindFiles(const std::string& pattern) const = 0;
    // The file's text; nothing when it can't be read.
    virtual std::optional<std::string> ReadText(const std::string& file) const = 0;
    // True when the file was deleted.
    virtual bool DeleteFile(const std::string& file) = 0;
};

// This system's: Windows driver files have no counterpart here, so there are none.
class SystemDriverFiles : public DriverFiles {
public:
    WindowsVersion Version() const override { return WindowsVersion::None; }
    std::string WindowsFolder() const override { return {}; }
    std::string SystemFolder() const override { return {}; }
    std::vector<std::string> FindFiles(const std::string&) const override { return {}; }
    std::optional<std::string> ReadText(const std::string&) const override { return std::nullopt; }
    bool DeleteFile(const std::string&) override { return false; }
};

struct DeletionCount {
    int deleted = 0;
    int attempted = 0;
};

class DeviceCleanup {
public:
    // remover may be null (nothing can be removed); the others outlive the object.
    DeviceCleanup(DeviceDialogs& dialogs, PortNumberStore& ports, DeviceRemover* remover, DriverFiles& files);

    // Asked after a cleanup.
    std::function<void()> OnRescanRequest;

    // "Nettoyer le système": the absent devices of the unit and the unused port numbers, each
    // asked for when confirm is set.
    void Clean(const ScanResults& scan, const std::vector<std::string>& unusedPorts, bool confirm);
    // "Supprimer les fichiers des pilotes": refused while a device of the unit is present;
    // nothing when the user declines or the system version is not handled.
    std::optional<DeletionCount> DeleteDriverFiles(const ScanResults& scan);

private:
    bool ConfirmClean(const ScanResults& scan);
    void RemoveAbsentDevices(const ScanResults& scan, bool confirm);
    void ReleaseUnusedPorts(const std::vector<std::string>& unusedPorts, bool confirm);
    void DeleteInfFiles(DeletionCount& count);
    bool DeleteSystemFiles(DeletionCount& count);
    void Delete(const std::string& file, DeletionCount& count);

    DeviceDialogs& dialogs_;
    PortNumberStore& ports_;
    DeviceRemover* remover_;
    DriverFiles& files_;
};

// The question before a cleanup, by the state of the scan.
std::string CleanQuestion(const ScanResults& scan);

}  // namespace karvelon::diagnostic
