/*
 * Registers the log tester and the log listener, so scene files can use them.
 */
#include "diagnostics/register.h"

#include "diagnostics/debug_silencer.h"
#include "diagnostics/log_tester.h"

namespace afus {

void register_diagnostics_components() {
    register_component<LogTester>();
    register_component<DebugSilencer>();
}

}  // namespace afus
