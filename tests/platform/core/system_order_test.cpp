/*
 * Checks that world systems run in the order given by their frame_order, whatever order they were
 * first requested in. Small systems push a word into one shared list from begin_frame or
 * end_frame; one_frame builds a World, requests the systems in a given order, steps once and
 * returns the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace afus {
namespace {

std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

// Two systems that share the end of the frame (as scene loading and audio
// do) and one that declares no place at all.
struct LoadsScenes : WorldSystem {
    static constexpr int frame_order = system_order::scene_loading;
    explicit LoadsScenes(World&) {}
    void end_frame(World&) override { calls().push_back("scenes"); }
};
struct MixesAudio : WorldSystem {
    static constexpr int frame_order = system_order::audio;
    explicit MixesAudio(World&) {}
    void end_frame(World&) override { calls().push_back("audio"); }
    void begin_frame(World&) override { calls().push_back("audio begins"); }
};
// Has no frame_order member, so frame_order_of has to fall back to system_order::unspecified.
struct Undeclared : WorldSystem {
    explicit Undeclared(World&) {}
    void end_frame(World&) override { calls().push_back("undeclared"); }
};
struct SamplesInput : WorldSystem {
    static constexpr int frame_order = system_order::input;
    explicit SamplesInput(World&) {}
    void begin_frame(World&) override { calls().push_back("input begins"); }
};

std::vector<std::string> one_frame(const std::vector<int>& touch_order) {
    World world;
    // Each number stands for one system, and the first system<T>() call for a type is what brings
    // it into this world.
    for (int which : touch_order) {
        if (which == 0) world.system<LoadsScenes>();
        if (which == 1) world.system<MixesAudio>();
        if (which == 2) world.system<Undeclared>();
        if (which == 3) world.system<SamplesInput>();
    }
    // Drops what earlier runs left in the shared list, so the result holds this one frame only.
    calls().clear();
    world.step_frame(0.016f);
    return calls();
}

TEST(SystemOrder, IsTheDeclaredPlaceWhicheverSystemWasTouchedFirst) {
    // Both begin_frame entries come before the end_frame ones. Audio takes part in both rounds,
    // while scenes and undeclared have no begin entry because they do not override it.
    const std::vector<std::string> expected{"input begins", "audio begins", "audio", "undeclared", "scenes"};
    for (const std::vector<int>& touch : {std::vector<int>{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}})
        EXPECT_EQ(one_frame(touch), expected) << "touched " << touch[0] << touch[1] << touch[2] << touch[3];
}

TEST(SystemOrder, UndeclaredSystemsRunBeforeSceneLoading) {
    EXPECT_LT(World::frame_order_of<Undeclared>(), World::frame_order_of<LoadsScenes>());
    EXPECT_EQ(World::frame_order_of<Undeclared>(), system_order::unspecified);
}

}  // namespace
}  // namespace afus
