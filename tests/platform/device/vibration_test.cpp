// Vibration: counted always, handed to the front end's handler when there is one.
#include <gtest/gtest.h>

#include "platform/device/vibration.h"

namespace afus {
namespace {

struct VibrationTest : ::testing::Test {
    void SetUp() override {
        set_vibration_handler({});
        reset_vibration_count();
    }
    void TearDown() override { set_vibration_handler({}); }
};

TEST_F(VibrationTest, WithoutHandlerOnlyCounts) {
    vibrate();
    vibrate();
    EXPECT_EQ(vibration_count(), 2u);
    EXPECT_FALSE(has_vibration_handler());
}

TEST_F(VibrationTest, HandlerRunsOncePerCallUntilRemoved) {
    int rumbles = 0;
    set_vibration_handler([&] { ++rumbles; });
    vibrate();
    vibrate();
    EXPECT_EQ(rumbles, 2);
    set_vibration_handler({});
    vibrate();
    EXPECT_EQ(rumbles, 2);
    EXPECT_EQ(vibration_count(), 3u);
}

// A front end that shuts its controller down from inside the rumble call.
TEST_F(VibrationTest, HandlerMayRemoveItselfWhileRunning) {
    int rumbles = 0;
    set_vibration_handler([&rumbles] {
        ++rumbles;
        set_vibration_handler({});
    });
    vibrate();
    vibrate();
    EXPECT_EQ(rumbles, 1);
    EXPECT_EQ(vibration_count(), 2u);
}

}  // namespace
}  // namespace afus
