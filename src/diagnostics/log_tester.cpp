/*
 * Passes the fixed sample through the error-line filter on start and discards the result.
 */
#include "diagnostics/log_tester.h"

#include "diagnostics/string_cleaner.h"
#include "platform/core/reflect.h"

namespace afus {

AFUS_DEFINE_COMPONENT(LogTester)

void LogTester::describe(Describe<LogTester>&) {}

void LogTester::start() { (void)StringCleaner::RemoveErrorLines(kSample); }

}  // namespace afus
