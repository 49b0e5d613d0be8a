/*
 * Checks the helpers around logging: a filter that drops error lines from a text, log calls that
 * stay silent, and a component that listens to the log while it is enabled. Where output matters,
 * a LogCapture is created before the World, so it sees what the test writes and outlives the
 * objects in it.
 */
#include <gtest/gtest.h>

#include "diagnostics/debug_silencer.h"
#include "diagnostics/log_tester.h"
#include "diagnostics/safe_debug.h"
#include "diagnostics/string_cleaner.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {
namespace {

TEST(StringCleaner, DropsErrorAndExceptionLinesInAnyCase) {
    struct Case {
        std::string_view text, expected;
    } cases[] = {
        {LogTester::kSample, "اللعبة بدأت\nتمت المرحلة بنجاح\nمرحلة جديدة بدأت"},
        {"ok\nERROR here\nan exception\nErr only\nfine", "ok\nErr only\nfine"},
        {"", ""},
        {"\r\n\n\r", ""},
        {"\r\none\r\n\r\ntwo\r", "one\ntwo"},
        {"ErRoR", ""},
    };
    // The words match anywhere in a line, but "Err" alone does not. Both \r and \n end a line,
    // blank lines go, and the rest is joined by single \n: "\r\none\r\n\r\ntwo\r" gives
    // "one\ntwo".
    for (const Case& c : cases) EXPECT_EQ(StringCleaner::RemoveErrorLines(c.text), c.expected) << c.text;
}

TEST(SafeDebug, CallsWriteNothing) {
    LogCapture capture;
    World world;
    Object& o = world.create_object("o");
    SafeDebug::Log("hello");
    SafeDebug::LogWarning(42, &o);
    SafeDebug::LogError(std::string("bad"), &o);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(DebugSilencer, ListensOnlyWhileEnabledAndLeavesTheLineWritten) {
    LogCapture capture;
    World world;
    Object& o = world.create_object("o");
    auto& silencer = o.add_component<DebugSilencer>();
    world.step_frame(0.016f);
    EXPECT_TRUE(silencer.listening());
    log_error("still written");
    EXPECT_TRUE(capture.contains("still written"));
    silencer.set_enabled(false);
    EXPECT_FALSE(silencer.listening());
    silencer.set_enabled(true);
    EXPECT_TRUE(silencer.listening());
    world.destroy(o);
    world.step_frame(0.016f);
    log_message("after the silencer is gone");  // no listener calls into a destroyed component
    EXPECT_TRUE(capture.contains("after the silencer is gone"));
}

}  // namespace
}  // namespace afus
