// The hand-button move, the doors behind the screen fade, the low passage
// and the launching machine.
#include "camera/camera_player.h"
#include "context/zones/AyiAsalom.h"
#include "context/zones/EntriTangeche.h"
#include "context/zones/MachinSoti.h"
#include "context/zones/door_entry.h"
#include "platform/audio/audio_system.h"
#include "zone_fixture.h"

namespace afus {
namespace {

namespace state = contract::state;
using test::expect_euler;

constexpr Vec3 kStart{10, 2, -0.98f};
constexpr Vec3 kFarSide{42, 3, -0.98f};
// The tests look these texts up in the log, so they must stay the same as what the components
// write, symbols included.
constexpr const char* kLinkWarning = "⚠️ يرجى ربط اللاعب والـ fade وأنيماتور اللاعب في السكربت.";
constexpr const char* kDone = "✅ Afus() تم تنفيذها، وتم تعطيل أنيماتور اللاعب مؤقتًا.";
constexpr const char* kBack = "✅ تم إعادة تفعيل أنيماتور اللاعب.";

// Adds a screen fade to the zone fixture. The fade starts in "1", so a door that plays "entrdoor"
// on it is plainly visible, and one that refuses leaves it at "1".
class Passages : public test::ZoneFixture {
protected:
    Object& screen = world.create_object("Fade");
    Animator& fade = screen.add_component<Animator>();

    Passages() {
        fade.set_controller(test::contract_controller());
        fade.play("1");
    }
    // The start pose differs from a door's target in both place and heading (yaw 90 against 270),
    // so a snap that happens, or fails to, shows in either.
    void reset_player(std::string_view s) {
        player.transform().set_position(kStart);
        player.transform().set_euler_angles({0, 90, 0});
        force(s);
    }
    // Works for door types that share these field names. Each call adds another component to the
    // same zone, so a test that calls it in a loop has to destroy the door of the round before.
    template <class Door>
    Door& add_door() {
        Door& d = zone.add_component<Door>();
        d.player = &player;
        d.fade = &fade;
        d.playerAnimator = &anim;
        d.pos = kFarSide;
        d.Y = 270;
        return d;
    }
    // Frames until just before and just after `seconds` of scaled time.
    int frames_for(float seconds) const { return static_cast<int>(seconds / test::kFrame); }
};

// ---------------------------------------------------------------- AyiAsalom
TEST_F(Passages, HandButtonMoveAnswersAfusFromGroundLocomotionOnly) {
    // The message arrives the way the probe sends it: upwards from a child collider.
    Object& handle = world.create_object("Handle", &zone);
    auto& move = zone.add_component<AyiAsalom>();
    move.player = &player;
    move.PL = &anim;
    move.pos = kFarSide;
    move.Y = 270;
    move.NomAnimation = std::string(state::ayiAsalom);

    reset_player(state::sotiRun);
    // The returned 1 means that one receiver took the message, so the unchanged pose below is a
    // refusal by the component and not a message that got lost.
    EXPECT_EQ(world.send_message_upwards(handle, contract::message::Afus), 1);
    run(2);
    EXPECT_EQ(state(), state::sotiRun);
    EXPECT_EQ(position(), kStart);

    reset_player(state::BlendTree);
    world.send_message_upwards(handle, contract::message::Afus);
    EXPECT_EQ(state(), state::ayiAsalom);
    // State and heading change inside the call itself, before any frame has run. Only the position
    // is put off.
    expect_euler(euler(), {0, 270, 0});
    EXPECT_EQ(position(), kStart) << "the position waits 0.01 s";
    run(1);
    EXPECT_EQ(position(), kFarSide);
}

// ---------------------------------------------------------------- Entridoor
TEST_F(Passages, DoorHoldsThePoseBehindTheFadeFor1Point6Seconds) {
    auto& door = add_door<Entridoor>();
    reset_player(state::BlendTree);
    door.Afus();
    // The animator is switched off in the same call that snaps the player, and it stays off until
    // the hold ends.
    EXPECT_FALSE(anim.enabled());
    EXPECT_EQ(position(), kFarSide);
    expect_euler(euler(), {0, 270, 0});
    EXPECT_EQ(fade.current_state_name(), "entrdoor");
    EXPECT_EQ(log.count(kDone), 1u);

    // frames_for rounds down, so one frame fewer is still short of 1.6 s. The two frames after it
    // bring the total to one more than the rounded count, which is past the mark.
    run(frames_for(1.6f) - 1);
    EXPECT_FALSE(anim.enabled());
    EXPECT_EQ(log.count(kBack), 0u);
    run(2);
    EXPECT_TRUE(anim.enabled());
    EXPECT_EQ(log.count(kBack), 1u);
}

TEST_F(Passages, DoorWaitsWhileTheGameIsPaused) {
    auto& door = add_door<Entridoor>();
    door.Afus();
    // Three seconds' worth of frames, nearly twice the hold, pass at scale 0 without advancing it.
    // The full 1.6 s is therefore still ahead when the scale returns to 1.
    world.time().time_scale = 0;
    run(frames_for(3));
    EXPECT_FALSE(anim.enabled());
    world.time().time_scale = 1;
    run(frames_for(1.6f) + 1);
    EXPECT_TRUE(anim.enabled());
}

TEST_F(Passages, SecondPressRepeatsTheSnapAndTheFirstSequenceReenables) {
    auto& door = add_door<Entridoor>();
    door.Afus();
    run(frames_for(1.0f));
    player.transform().set_position(kStart);
    door.Afus();
    EXPECT_EQ(position(), kFarSide);
    // The presses are at 0 s and 1.0 s, and a second press does not cancel the first sequence. The
    // first one ends at 1.6 s, 0.6 s after the second press, and enables the animator in the
    // middle of the second hold. The second ends at 2.6 s and logs its own message, which makes
    // two.
    run(frames_for(0.6f) + 1);
    EXPECT_TRUE(anim.enabled()) << "the first sequence ends 1.6 s after the first press";
    run(frames_for(1.0f) + 1);
    EXPECT_EQ(log.count(kBack), 2u);
}

TEST_F(Passages, DoorWithAMissingReferenceWarnsAndMovesNothing) {
    // Each round takes away one of the three references. Any one missing has to stop the door
    // before it touches the player, the animator or the fade.
    for (int missing = 0; missing < 3; ++missing) {
        SCOPED_TRACE(missing);
        auto& door = add_door<Entridoor>();
        if (missing == 0) door.player = nullptr;
        if (missing == 1) door.fade = nullptr;
        if (missing == 2) door.playerAnimator = nullptr;
        reset_player(state::BlendTree);
        log.clear();
        door.Afus();
        EXPECT_EQ(log.count(kLinkWarning), 1u);
        EXPECT_EQ(log.count(kDone), 0u);
        EXPECT_TRUE(anim.enabled());
        EXPECT_EQ(position(), kStart);
        EXPECT_EQ(fade.current_state_name(), "1");
        world.destroy(door);
        run(1);
    }
}

// ---------------------------------------------------------------- enterrdOOR
TEST_F(Passages, WalkInDoorPassesOnceAndOnlyForThePlayer) {
    auto& door = add_door<enterrdOOR>();
    reset_player(state::sotiRun);
    // The trigger handlers are called directly with a body, so no overlap has to be staged in
    // physics. The crate must not use up the single passage.
    door.on_trigger_enter(crate_body);
    EXPECT_FALSE(door.hasEntered);
    door.on_trigger_enter(body);
    EXPECT_TRUE(door.hasEntered);
    EXPECT_FALSE(anim.enabled());
    EXPECT_EQ(position(), kFarSide);
    EXPECT_EQ(fade.current_state_name(), "entrdoor");
    EXPECT_EQ(log.count(kDone), 0u) << "only the hand-button door says so";
    run(frames_for(1.6f) + 1);
    EXPECT_TRUE(anim.enabled());

    // Fade and player go back to their starting values while hasEntered stays set, so anything a
    // second entry did would show.
    fade.play("1");
    reset_player(state::sotiRun);
    door.on_trigger_enter(body);
    EXPECT_EQ(position(), kStart);
    EXPECT_TRUE(anim.enabled());
    EXPECT_EQ(fade.current_state_name(), "1");
}

TEST_F(Passages, WalkInDoorWithMissingReferencesStaysDead) {
    auto& door = add_door<enterrdOOR>();
    door.fade = nullptr;
    door.on_trigger_enter(body);
    // The entry that found the reference missing has used up the door's one chance. Filling the
    // reference afterwards does not revive it: the second entry neither warns again nor moves the
    // player.
    EXPECT_EQ(log.count(kLinkWarning), 1u);
    door.fade = &fade;
    door.on_trigger_enter(body);
    EXPECT_EQ(log.count(kLinkWarning), 1u);
    EXPECT_EQ(position(), kStart);
    EXPECT_TRUE(anim.enabled());
}

// ---------------------------------------------------------------- EntriTangeche
class LowPassage : public Passages {
protected:
    Object& rig = world.create_object("Rig");
    CameraPlayer& camera = rig.add_component<CameraPlayer>();
    EntriTangeche& passage = zone.add_component<EntriTangeche>();
    LowPassage() {
        passage.player = &player;
        passage.PL = &anim;
        passage.lolou = 1.25f;
        passage.CameraPos = &camera;
        passage.X = 0;
        passage.Y = 90;
        passage.Z = 15;
    }
};

TEST_F(LowPassage, JumpInSqueezesAndLowersTheCameraAnyExitRestores) {
    for (std::string_view s : {state::sotiRun, state::Edelsoti}) {
        SCOPED_TRACE(s);
        reset_player(s);
        passage.on_trigger_enter(body);
        EXPECT_EQ(state(), state::t3angechh);
        // Only the height is replaced, by lolou: y goes from 2 to 1.25 while x and z stay as they
        // were at the jump.
        EXPECT_EQ(position(), (Vec3{kStart.x, 1.25f, kStart.z}));
        expect_euler(euler(), {0, 90, 15});
        EXPECT_EQ(camera.cameraSettings.Normal, (Vec3{0, -3.3f, 0}));
        passage.on_trigger_exit(body);
        EXPECT_EQ(state(), state::BlendTree);
        EXPECT_EQ(camera.cameraSettings.Normal, (Vec3{0, 0, 0}));
    }
}

TEST_F(LowPassage, WalkingInChangesNothingButLeavingStillResets) {
    reset_player(state::BlendTree);
    // A value other than zero, to show that leaving writes zeros and does not bring back what the
    // camera had before.
    camera.cameraSettings.Normal = {0, 1, 0};
    passage.on_trigger_enter(body);
    EXPECT_EQ(position(), kStart);
    expect_euler(euler(), {0, 90, 0});
    EXPECT_EQ(camera.cameraSettings.Normal, (Vec3{0, 1, 0}));
    // The entry did nothing, so this state is not the passage's own work, yet the player's exit
    // still ends it. The crate's exit further down leaves the same state alone.
    force(state::dhagar);
    passage.on_trigger_exit(body);
    EXPECT_EQ(state(), state::BlendTree);
    EXPECT_EQ(camera.cameraSettings.Normal, (Vec3{0, 0, 0}));

    force(state::dhagar);
    passage.on_trigger_exit(crate_body);
    EXPECT_EQ(state(), state::dhagar);
}

// ---------------------------------------------------------------- MachinSoti
class Machine : public Passages {
protected:
    Object& machine = world.create_object("Machine");
    Animator& machine_anim = machine.add_component<Animator>();
    Object& platform = world.create_object("Platform");
    MachinSoti& launcher = zone.add_component<MachinSoti>();
    AudioSource& speaker = zone.add_component<AudioSource>();

    Machine() {
        machine_anim.set_controller(test::contract_controller());
        machine_anim.play("1");
        platform.transform().set_position({5, 1, 2});
        launcher.player = &anim;
        launcher.machin = &machine_anim;
        launcher.pp = &platform;
        launcher.sotiAWT = 6.5f;
        launcher.rosor = AssetRef{"generated:coin"};
        // One frame lets the launcher start up and find the AudioSource beside it, which no line
        // here assigns. The sound test relies on that.
        run(1);
    }
};

TEST_F(Machine, JumpStartsTheLaunchOnlyWhileTheMachineRests) {
    struct Case {
        std::string_view player_state;
        const char* machine_state;
        const char* after;
    } cases[] = {
        {state::sotiRun, "1", "2"},        {state::Edelsoti, "1", "2"},
        {state::BlendTree, "1", "1"},      {state::sotiRun, "2", "2"},
        {state::sotiRun, "Blend Tree", "Blend Tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.player_state << " machine " << c.machine_state);
        force(c.player_state);
        machine_anim.play(c.machine_state);
        launcher.on_trigger_enter(body);
        EXPECT_EQ(machine_anim.current_state_name(), c.after);
        EXPECT_EQ(state(), c.player_state) << "the launch itself throws the player";
    }
}

TEST_F(Machine, AnimationEventsThrowThePlayerLiftThePlatformAndSound) {
    EXPECT_EQ(launcher._audioSource.get(), &speaker);
    EXPECT_EQ(launcher.sonRosorVolume, 1);
    force(state::BlendTree);
    // Called directly, as the machine's animation would do it. It works from the Blend Tree too,
    // so the throw does not ask which state the player is in.
    launcher.sotiMachin();
    EXPECT_EQ(state(), state::sotiMachinn);
    // sotiAWT replaces the height alone: the platform goes from y 1 to 6.5 and keeps x 5 and z 2.
    EXPECT_EQ(platform.transform().position(), (Vec3{5, 6.5f, 2}));

    // The count is taken relative to what already sounds, so the check needs exactly one new voice
    // whatever was playing before.
    const int before = audio_system(world).mixer().active_voice_count();
    launcher.rossor();
    EXPECT_EQ(audio_system(world).mixer().active_voice_count(), before + 1);
}

}  // namespace
}  // namespace afus
