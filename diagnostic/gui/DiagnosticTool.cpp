/*
 * Builds the tool's objects and connects them to the core. Options left unset fall back to the
 * tool's own message boxes, clock, program starter and dispatcher. The maker's vendor id is read
 * from the settings once and given to both the device search and the bridge.
 */
#include "diagnostic/gui/DiagnosticTool.h"

namespace karvelon::diagnostic {

namespace {

DiagnosticSettings MakeSettings(const std::optional<std::filesystem::path>& file) {
    return file ? DiagnosticSettings(*file) : DiagnosticSettings();
}

}  // namespace

DiagnosticTool::DiagnosticTool(ToolOptions options)
    : programFolder_(options.programFolder.empty() ? ExecutableFolder() : options.programFolder),
      list_(options.sysRoot, options.devRoot),
      settings_(MakeSettings(options.settingsFile)) {
    const std::optional<std::uint16_t> maker = settings_.MakerVendorId();
    devices_ = std::make_unique<ReaderDevices>(list_, portStore_, maker);
    bridge_ = std::make_unique<SerialBridge>(programmer_, maker);
    DeviceDialogs& dialogs = options.dialogs ? *options.dialogs : messageBoxes_;
    cleanup_ = std::make_unique<DeviceCleanup>(dialogs, portStore_, nullptr, driverFiles_);
    programs_ = std::make_unique<FolderPrograms>(programFolder_, options.procRoot);
    // Works on a copy, so that gaps can be filled before it is moved into the factory.
    TestFormOptions test = options.test;
    if (test.updateFolder.empty())
        test.updateFolder = programFolder_.string();
    if (test.dispatcher == nullptr)
        test.dispatcher = &dispatcher_;
    tests_ = std::make_unique<TestFormFactory>(dialogs, std::move(test));
    core_ = std::make_unique<DiagnosticCore>(DiagnosticLinks{
        *devices_, *bridge_, settings_, *cleanup_, dialogs, options.starter ? *options.starter : *programs_,
        options.clock ? *options.clock : clock_, *tests_, {}, {}});
    watch_ = std::make_unique<TDeviceChange>(list_);
    core_->Watch(*watch_);
}

// Members go in reverse order of declaration: the watch first, then the core, then the objects the
// core was given.
DiagnosticTool::~DiagnosticTool() = default;

}  // namespace karvelon::diagnostic
