/*
 * Keeps one process-wide sink in a function static, so it exists even for calls during static
 * initialisation.
 */
#include "tacho/model/zemDebugOutput.h"

#include <utility>

namespace karvelon {

namespace {

TZemDebugSink& Sink() {
    static TZemDebugSink sink;
    return sink;
}

}  // namespace

void ZemDebugOutput(const std::string& line) {
    if (Sink()) Sink()(line);
}

void SetZemDebugSink(TZemDebugSink sink) { Sink() = std::move(sink); }

}  // namespace karvelon
