/*
 * Keeps one process-wide raise counter that events stamp their listeners with, and logs what a
 * listener throws.
 */
#include "platform/core/Events.h"

namespace {
uint64_t g_raiseSerial = 0;
}

namespace detail {
uint64_t NextRaiseSerial() { return ++g_raiseSerial; }
uint64_t CurrentRaiseSerial() { return g_raiseSerial; }
void LogListenerException(const char* what) { Log::Error(fmt::format("Exception in an event listener: {0}", what)); }
}  // namespace detail
