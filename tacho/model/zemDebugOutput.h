#pragma once
// The system's debug output channel: trace lines that a debugger may show. Silent until the
// shell installs a sink.
#include <functional>
#include <string>

namespace karvelon {

using TZemDebugSink = std::function<void(const std::string& line)>;

// Sends one trace line to the installed sink (nothing without one).
void ZemDebugOutput(const std::string& line);
// Installs the sink (an empty function restores the silent channel).
void SetZemDebugSink(TZemDebugSink sink);

}  // namespace karvelon
