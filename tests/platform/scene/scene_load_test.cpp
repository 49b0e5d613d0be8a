/*
 * Loads small scenes into a fresh World and checks the objects, components, event bindings and
 * dump text that result. The fixture registers the component types and sets the content root
 * before each test body runs, so both are in place by the time a scene is loaded. load_now has
 * done its work when it returns, while the request calls only take effect when step_frame runs.
 * Objects are looked up again by scene id after such a frame, because a load destroys those of the
 * scene before it.
 */
#include <gtest/gtest.h>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "scene_test_components.h"

namespace afus {
namespace {

using test::Marker;
using test::Mode;
using test::Probe;

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        register_component<Probe>();
        register_component<Marker>();
        set_content_root(AFUS_TEST_DATA_DIR "/platform/scene/content");
    }
    World world;
    // Declared after world, since members are initialised in order and this reference is obtained
    // from it.
    SceneManager& scenes = world.system<SceneManager>();
};

TEST_F(SceneLoad, FileValuesOverrideCodeDefaultsAndReferencesResolve) {
    ASSERT_EQ(scenes.load_now("One"), "");
    EXPECT_EQ(scenes.active_scene_name(), "One");
    EXPECT_EQ(scenes.active_scene_index(), 0);
    Object* hero = world.find_by_scene_id("hero");
    Object* door = world.find_by_scene_id("door");
    // The checks below dereference both pointers, so the test stops here if either lookup failed.
    ASSERT_TRUE(hero && door);
    EXPECT_EQ(hero->tag(), "Player");
    EXPECT_EQ(hero->layer(), 8);
    EXPECT_NEAR(hero->transform().euler_angles().y, 90, 1e-3);
    auto* p = hero->get_component<Probe>();
    ASSERT_NE(p, nullptr);
    // The file's 7 replaces the 3 that Probe sets in its own initialiser. The speed, flag and
    // label values differ from their code defaults too, so a field the loader skipped would show.
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "هذه");
    EXPECT_NEAR(p->turn.euler().y, 45, 1e-3);
    EXPECT_EQ(p->tint, Color(1, 0, 0, 1));
    EXPECT_EQ(p->mode, Mode::Run);
    EXPECT_EQ(p->target.get(), door);
    // A component reference resolves to the Probe on the door, whereas target resolves to the door
    // object itself.
    EXPECT_EQ(p->other.get(), door->get_component<Probe>());
    EXPECT_EQ(p->controller.path, "animators/a.controller.json");
    // Layers 0 and 8, so 1 + 256 = 257, in place of the code default of -1.
    EXPECT_EQ(p->mask.bits, (1 << 0) | (1 << 8));
    EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1.0f}));
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[1].get(), hero);
    EXPECT_FLOAT_EQ(p->cameraSettings.distance, 4);
    EXPECT_FLOAT_EQ(p->cameraSettings.offset.y, 1.5f);  // unnamed fields keep code defaults
    EXPECT_FALSE(door->get_component<Probe>()->enabled());
    EXPECT_EQ(world.find_by_path("Hero/Eye"), world.find_by_scene_id("eye"));
    EXPECT_EQ(p->awakes, 1);
}

TEST_F(SceneLoad, EventBindingsCallMethodsAndShowOrHideObjects) {
    ASSERT_EQ(scenes.load_now("One"), "");
    auto* p = world.find_by_scene_id("hero")->get_component<Probe>();
    auto* door = world.find_by_scene_id("door")->get_component<Probe>();
    // Fire invokes the onHit event, and the poke, the hidden lamp, the aim and the label checked
    // below all follow from this one call.
    p->Fire();
    EXPECT_EQ(door->pokes, 1);  // disabled still receives
    EXPECT_FALSE(world.find_by_scene_id("lamp")->active_self());
    // "#lamp" is an object for a method that takes one, and text for one that takes text.
    EXPECT_EQ(door->aimed, world.find_by_scene_id("lamp"));
    EXPECT_EQ(door->label, "#lamp");
}

TEST_F(SceneLoad, TemplatesStayInactiveAndCopiesPointIntoThemselves) {
    ASSERT_EQ(scenes.load_now("One"), "");
    Object* tpl = world.find_by_scene_id("bullet");
    EXPECT_FALSE(tpl->active_in_hierarchy());
    // The template's component exists, but awake has not run on it.
    EXPECT_EQ(tpl->get_component<Probe>()->awakes, 0);
    Object& copy = world.instantiate(*tpl, Vec3{0, 0, 5}, Quat::identity());
    EXPECT_TRUE(copy.active_in_hierarchy());
    // The copied reference is remapped to the copy's own child; copying the field as it stands
    // would leave it pointing into the template.
    EXPECT_EQ(copy.get_component<Probe>()->target.get(), copy.child(0));
    EXPECT_EQ(copy.get_component<Probe>()->awakes, 1);
}

TEST_F(SceneLoad, RequestedLoadHappensAtTheEndOfTheFrameAndDestroysTheOldScene) {
    ASSERT_EQ(scenes.load_now("One"), "");
    // An ObjectRef tests false once its object is destroyed, so it can still be asked after the
    // load, where a raw pointer would dangle.
    ObjectRef hero(world.find_by_scene_id("hero"));
    scenes.request_load("Two");
    EXPECT_TRUE(hero);
    world.step_frame(0.016f);
    EXPECT_FALSE(hero);
    EXPECT_EQ(scenes.active_scene_name(), "Two");
    EXPECT_EQ(scenes.active_scene_index(), 1);
    scenes.request_load_by_index(0);
    world.step_frame(0.016f);
    EXPECT_EQ(scenes.active_scene_name(), "One");
}

TEST_F(SceneLoad, ALoadedSceneStartsUnpausedAndABadLoadKeepsThePause) {
    ASSERT_EQ(scenes.load_now("One"), "");
    // A time scale of 0 is the pause. Load requests are still handled while it is set, or the
    // reload below would never happen.
    world.time().time_scale = 0;
    scenes.request_load("NoSuchScene");
    world.step_frame(0.016f);
    EXPECT_EQ(world.time().time_scale, 0);  // still in the paused scene
    scenes.request_reload();
    world.step_frame(0.016f);
    EXPECT_EQ(world.time().time_scale, 1);
}

TEST_F(SceneLoad, ABadLoadDuringPlayKeepsTheCurrentScene) {
    ASSERT_EQ(scenes.load_now("Two"), "");
    LogCapture capture;
    scenes.request_load("NoSuchScene");
    world.step_frame(0.016f);
    EXPECT_EQ(scenes.active_scene_name(), "Two");
    EXPECT_NE(world.find_by_scene_id("only"), nullptr);
    EXPECT_TRUE(capture.contains_fragment("\"NoSuchScene\" is not in the build list"));
}

TEST_F(SceneLoad, ReloadRebuildsFromDefaultsAndFileValues) {
    ASSERT_EQ(scenes.load_now("One"), "");
    // 99 is neither the code default of 3 nor the file's 7, so reading 7 afterwards shows that the
    // runtime change was discarded.
    world.find_by_scene_id("hero")->get_component<Probe>()->count = 99;
    scenes.request_reload();
    world.step_frame(0.016f);
    // Looked up afresh, because the hero changed above belongs to the scene that the reload
    // replaced.
    EXPECT_EQ(world.find_by_scene_id("hero")->get_component<Probe>()->count, 7);
}

TEST_F(SceneLoad, DumpShowsEveryFieldWithDefaults) {
    ASSERT_EQ(scenes.load_now("Two"), "");
    std::string dump = scenes.dump();
    // Matching type and enabled as one run of text also fixes their order and spacing in the dump.
    EXPECT_NE(dump.find("\"type\": \"Marker\", \"enabled\": true"), std::string::npos) << dump;
    ASSERT_EQ(scenes.load_now("One"), "");
    dump = scenes.dump();
    EXPECT_NE(dump.find("\"target\": \"#door\""), std::string::npos) << dump;
    // A component reference is written as the object's id plus the type name, which tells it apart
    // from an object reference such as #door.
    EXPECT_NE(dump.find("\"other\": \"#door/Probe\""), std::string::npos) << dump;
}

}  // namespace
}  // namespace afus
