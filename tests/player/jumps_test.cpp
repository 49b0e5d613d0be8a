// The level's jump helpers: JumpTrigger chains a second jump near the end of
// the first; RaycastJump watches ahead for death zones and link targets.
#include <cmath>

#include "platform/animation/animation_controller.h"
#include "platform/scene/scene_manager.h"
#include "player/contract/player_contract.h"
#include "player/jump_trigger.h"
#include "player/raycast_jump.h"
#include "player_fixture.h"

namespace afus {
namespace {

// The stepped frames in these tests share this one length. The death-zone test also writes it into
// delta_time by hand, because it calls update() without stepping the world.
constexpr float kDt = test::kFrame;

// "Jump" loops (so its normalised time runs past 1), "jumbSpi" is the chain.
constexpr const char* kJumpController = R"({
  "parameters": [],
  "layers": [ { "defaultState": "Blend Tree", "states": [
    { "name": "Blend Tree", "length": 1, "loop": true },
    { "name": "Jump", "length": 1, "loop": true },
    { "name": "jumbSpi", "length": 1 } ] } ] })";
constexpr const char* kLevelController = R"({
  "parameters": [],
  "layers": [ { "states": [ { "name": "0", "length": 1 }, { "name": "1", "length": 1 } ] } ] })";

std::shared_ptr<const AnimatorController> parse(const char* text) {
    std::string error;
    auto c = parse_controller(text, "test.controller.json", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Members are built in the order written, so world must stay above the objects made from it, and
// each object above its components. log comes first and is therefore destroyed last, after the
// world.
class SecondJump : public ::testing::Test {
protected:
    LogCapture log;
    World world;
    Object& player = world.create_object("Player");
    Animator& anim = player.add_component<Animator>();
    BoxCollider& body = player.add_component<BoxCollider>();
    Object& lever = world.create_object("Lever");
    Animator& lever_anim = lever.add_component<Animator>();
    Object& zone = world.create_object("JumpZone");
    JumpTrigger& trigger = zone.add_component<JumpTrigger>();

    SecondJump() {
        player.set_tag("Player");
        player.transform().set_position({400, 0, -0.98f});
        anim.apply_root_motion = false;
        anim.set_controller(parse(kJumpController));
        lever_anim.set_controller(parse(kLevelController));
        // The zone sits 50 up and 400 along x from the player, so the tests enter it by calling
        // on_trigger_enter themselves instead of waiting for an overlap.
        zone.transform().set_position({0, 50, 0});
        zone.add_component<BoxCollider>().set_is_trigger(true);
        trigger.anim = &anim;
        trigger.oo = &lever_anim;
        trigger.Player = &player;
        // One frame runs before the log is cleared, so lines written while the components start
        // cannot upset the exact line counts in the tests.
        world.step_frame(kDt);
        log.clear();
    }
    // No frame passes between setting the clip time and calling the handler, so the trigger reads
    // exactly the time given here.
    void enter_at(float normalized_time) {
        anim.play_from("Jump", normalized_time);
        trigger.on_trigger_enter(body);
    }
};

TEST_F(SecondJump, EntryInTheLastFifthOfTheCycleChainsAtOnce) {
    // 0.85 lies in the first pass of the looping clip, and 1.9 is nine tenths of the way through
    // the second. Both are in the last fifth of their cycle.
    for (float t : {0.85f, 1.9f}) {
        SCOPED_TRACE(t);
        // The first round leaves the lever in "1", so without this reset the second round's check
        // for "1" would prove nothing.
        lever_anim.play("0");
        enter_at(t);
        EXPECT_EQ(anim.current_state_name(), "jumbSpi");
        EXPECT_FLOAT_EQ(anim.normalized_time(), 0) << "restarted from its start";
        EXPECT_EQ(lever_anim.current_state_name(), "1");
        EXPECT_FALSE(trigger.waitForJumpEnd);
        EXPECT_EQ(log.count("✅ الشرط تحقق — تم تشغيل الحركة الثانية"), 1u);
        log.clear();
        // One frame later the player lands on the level's point, keeping its depth.
        EXPECT_NEAR(player.transform().position().x, 400, 1e-4f);
        world.step_frame(kDt);
        EXPECT_NEAR(player.transform().position().x, 422.4f, 1e-4f);
        EXPECT_NEAR(player.transform().position().y, -10.53f, 1e-4f);
        EXPECT_NEAR(player.transform().position().z, -0.98f, 1e-4f);
        // The next round again expects x to be 400 before its frame runs. Left at 422.4, it would
        // fail there.
        player.transform().set_position({400, 0, -0.98f});
    }
}

TEST_F(SecondJump, EarlyEntryWaitsForTheFirstFrameAtEightTenths) {
    lever_anim.play("0");
    enter_at(0.5f);
    EXPECT_EQ(log.count("⏳ الشرط لم يتحقق — انتظر حتى يقترب من النهاية"), 1u);
    EXPECT_TRUE(trigger.waitForJumpEnd);
    EXPECT_EQ(anim.current_state_name(), "Jump");
    // seen is sampled before each step, so when the loop ends it holds the time at which the chain
    // fired, and before holds the sample one frame earlier. The chain is on time if before < 0.8
    // <= seen. The limit of 60 frames ends the loop even if the chain never comes.
    float seen = anim.normalized_time(), before = seen;
    for (int i = 0; i < 60 && anim.current_state_name() == "Jump"; ++i) {
        before = seen;
        seen = anim.normalized_time();  // what this frame's check reads
        world.step_frame(kDt);
    }
    ASSERT_EQ(anim.current_state_name(), "jumbSpi");
    EXPECT_GE(seen, 0.8f - 1e-5f);
    EXPECT_LT(before, 0.8f) << "not a frame later than needed";
    EXPECT_FALSE(trigger.waitForJumpEnd);
    EXPECT_EQ(log.count("🚀 وصلنا لآخر 20% — تم تشغيل الحركة الثانية"), 1u);
    EXPECT_EQ(lever_anim.current_state_name(), "0") << "the waiting path leaves the level animator";
}

TEST_F(SecondJump, LeavingTheJumpWhileWaitingGivesUp) {
    enter_at(0.3f);
    ASSERT_TRUE(trigger.waitForJumpEnd);
    anim.play("Blend Tree");
    world.step_frame(kDt);
    EXPECT_FALSE(trigger.waitForJumpEnd);
    // 0.9 is past the threshold, so a wait that was still armed would chain on this frame. Staying
    // in "Jump" shows that the wait was dropped for good, not just paused.
    anim.play_from("Jump", 0.9f);
    world.step_frame(kDt);
    EXPECT_EQ(anim.current_state_name(), "Jump");
}

TEST_F(SecondJump, OutsideTheJumpOnlyLogsAndOthersAreIgnored) {
    anim.play("Blend Tree");
    trigger.on_trigger_enter(body);
    EXPECT_EQ(log.count("❌ اللاعب ليس في حركة القفز — تجاهل"), 1u);
    EXPECT_EQ(anim.current_state_name(), "Blend Tree");
    EXPECT_FALSE(trigger.waitForJumpEnd);

    log.clear();
    Object& crate = world.create_object("Crate");
    BoxCollider& crate_body = crate.add_component<BoxCollider>();
    // At 0.9 the player's own entry would chain at once, so the silence here comes from who
    // entered and not from the state or the time.
    anim.play_from("Jump", 0.9f);
    trigger.on_trigger_enter(crate_body);
    EXPECT_TRUE(log.lines().empty()) << "only the player counts";
    EXPECT_EQ(anim.current_state_name(), "Jump");
}

// ---------------------------------------------------------------- RaycastJump
class LinkTarget : public Component {
    AFUS_COMPONENT(LinkTarget, Component)
    static void describe(Describe<LinkTarget>& d) { d.method("LINCE", &LinkTarget::LINCE); }
    // A count rather than a flag, so that a test can tell one message per frame from several.
    int calls = 0;
    void LINCE() { ++calls; }
};
AFUS_DEFINE_COMPONENT(LinkTarget)

class Lookout : public test::PlayerFixture {
protected:
    Object& eye = world.create_object("Eye", &player);
    RaycastJump& lookout = eye.add_component<RaycastJump>();
    Object& target = world.create_object("Platform");
    Object& link = world.create_object("Link", &target);
    // The receiver sits on the parent and the collider on the child Link, so a call counted here
    // must have travelled up from the object that was hit.
    LinkTarget& receiver = target.add_component<LinkTarget>();

    Lookout() {
        animator.apply_root_motion = false;
        eye.transform().set_local_position({0, 1, 0});  // faces +x with the player
        lookout.player = &animator;
        lookout.dastons = 3;
        lookout.layermask = LayerMask::everything();
        link.transform().set_position({0, 1, kDepth});
        // The box is 1 high around y = 1, so it spans 0.5 to 1.5 and leaves some margin around the
        // height of the eye's ray.
        link.add_component<BoxCollider>().set_size({0.2f, 1, 1});
    }
};

TEST_F(Lookout, AHitSendsLinceUpwardsAndSotiLastsUntilAMissInBlendTree) {
    run(3);
    EXPECT_EQ(receiver.calls, 3) << "once a frame, to the parent of the hit collider";
    EXPECT_TRUE(lookout.soti);
    link.set_active(false);
    animator.play(contract::state::sotiIri);
    run(1);
    EXPECT_TRUE(lookout.soti) << "a miss mid-air keeps it";
    animator.play(contract::state::BlendTree);
    run(1);
    EXPECT_FALSE(lookout.soti);
    EXPECT_EQ(receiver.calls, 3);
}

TEST_F(Lookout, ADeathZoneAheadReloadsTheLevel) {
    link.set_tag("DeathZone");
    SceneManager& scenes = world.system<SceneManager>();
    // update() is called directly, so its time step has to be set by hand. No frame is stepped,
    // which lets the test see the load while it is still pending.
    world.time().delta_time = kDt;
    lookout.update();
    EXPECT_TRUE(scenes.load_pending());
    EXPECT_EQ(receiver.calls, 1) << "the message still goes out";
}

TEST_F(Lookout, TheLookoutGoesWithTheFatalFall) {
    animator.play(contract::state::agheliAmathe);
    // The ray runs first and the eye goes afterwards, so the count still reaches 1. From here on
    // eye and lookout refer to a removed object, which is why the check looks it up by name.
    run(1);
    EXPECT_EQ(receiver.calls, 1) << "that frame's ray still runs";
    EXPECT_TRUE(player.get_component<CharacterCapsule>());
    EXPECT_EQ(world.find_by_name("Eye"), nullptr);
}

}  // namespace
}  // namespace afus
