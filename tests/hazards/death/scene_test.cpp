// The death components as level designers write them: a fixture scene that
// sets every field of every one of them loads and runs without a line.
#include <gtest/gtest.h>

#include "death_fixture.h"

namespace afus {
namespace {

using test::DeathTest;

TEST_F(DeathTest, EveryComponentLoadsWithEveryFieldFromASceneFile) {
    world.clear();
    const std::string error = scenes().load_now("scenes/fixtures/death_wiring.scene.json");
    ASSERT_EQ(error, "");
    run(3);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

}  // namespace
}  // namespace afus
