// The reach probe and its receiver, the hand button's one-shot receiver and
// the attack flags.
#include "context/bool_attack.h"
#include "context/dhagarrrrr.h"
#include "context/kol_yal_facron.h"
#include "context/ray_cast_ache.h"
#include "context/ray_cast_afus.h"
#include "platform/audio/audio.h"
#include "platform/core/content.h"
#include "probes_fixture.h"

namespace afus::test {
namespace {

class ReachProbe : public ProbeStage {
protected:
    RayCastAche& ache = probe.add_component<RayCastAche>();

    ReachProbe() {
        ache.FF = &animator;
        ache.dastons = 1.0f;
        ache.layermask = LayerMask::everything();
    }
};

TEST_F(ReachProbe, SetsAchheOnlyWhileAnAcheObjectIsInReach) {
    struct Row {
        const char* tag;  // nullptr: nothing in reach
        bool achhe;
    };
    Object& thing = target("Thing", 0.8f);
    // The rows share one object and one animator, so each false row after a true one also proves
    // that the flag is taken back. The last row differs from "Ache" only in case, and tags are
    // compared exactly.
    for (Row r : {Row{"Ache", true}, Row{"Untagged", false}, Row{"Ache", true}, Row{nullptr, false},
                  Row{"ache", false}}) {
        SCOPED_TRACE(r.tag ? r.tag : "nothing");
        journal(thing).heard.clear();
        // The row without a tag moves the box away and leaves the "Ache" tag of the row before on
        // it, so distance alone has to clear the flag.
        thing.transform().set_position({r.tag ? 0.8f : 4.0f, 0, 0});
        if (r.tag) thing.set_tag(r.tag);
        run();
        EXPECT_EQ(animator.get_bool("Achhe"), r.achhe);
        EXPECT_EQ(journal(thing).count("Achee"), r.achhe ? 1 : 0);
    }
}

TEST_F(ReachProbe, TagOfABodyCountsForItsCollidersAndTheMessageStartsAtTheCollider) {
    Object& body = world.create_object("Body");
    body.set_tag("Ache");
    body.add_component<RigidBody>().set_is_kinematic(true);
    journal(body);
    Object& part = target("Part", 0.8f, "Untagged", &body);
    auto& facron = part.add_component<KolYalFacron>();
    run();
    EXPECT_TRUE(animator.get_bool("Achhe"));
    // The tag was read from the body, yet the message starts at the untagged part that owns the
    // collider and climbs from there, so both journals note it once. A receiver on either object
    // hears it, as the countdown on the part shows.
    EXPECT_EQ(journal(part).count("Achee"), 1);
    EXPECT_EQ(journal(body).count("Achee"), 1);
    EXPECT_GT(facron.remaining(), 0.0f);
}

TEST_F(ReachProbe, WithoutAnimatorTheMessageStillGoesOut) {
    Object& thing = target("Thing", 0.8f, "Ache");
    ache.FF = nullptr;
    run();
    EXPECT_EQ(journal(thing).count("Achee"), 1);
}

TEST(KolYalFacronTest, CountdownRestartsOnAcheeAndRunsOut) {
    LogCapture quiet;
    World world;
    auto& facron = world.create_object("Facron").add_component<KolYalFacron>();
    EXPECT_TRUE(facron.call_method("Achee"));
    EXPECT_FLOAT_EQ(facron.remaining(), 1.0f);
    for (int i = 0; i < 30; ++i) world.step_frame(1.0f / 60);
    // Thirty frames use up half of the one second. The tolerance of 0.02 is a little more than one
    // frame (0.0167), so it does not matter whether the first frame counts.
    EXPECT_NEAR(facron.remaining(), 0.5f, 0.02f);
    for (int i = 0; i < 40; ++i) world.step_frame(1.0f / 60);
    // Seventy frames make about 1.17 s, past the end, and the exact comparison shows that the
    // countdown stops at zero instead of going negative.
    EXPECT_EQ(facron.remaining(), 0.0f);
}

// ---------------------------------------------------------------- DHAGARRRRR
class OneShotReceiver : public ProbeStage {
protected:
    // The members below are built before this body runs, so the content root is set after the rock
    // and its receiver exist but before the first frame or sound.
    OneShotReceiver() { set_content_root(AFUS_CONTENT_DIR); }

    Object& rock = target("Rock", 0.8f, "AfusTouch");
    DHAGARRRRR& receiver = rock.add_component<DHAGARRRRR>();
    Object& shown = world.create_object("Shown");
};

TEST_F(OneShotReceiver, HandPressHidesPlaysAndPutsThePlayerIntoItsState) {
    Animator& own = object_animator(rock);
    AudioSource& source = rock.add_component<AudioSource>();
    // Without this the source could start a voice by itself, and the count of one below would no
    // longer speak for the receiver.
    source.play_on_start = false;
    receiver.SS = &shown;
    receiver.AJMOUR = &own;
    receiver.PL = &animator;
    receiver.audioSource = &source;
    receiver.playSound = AssetRef{"generated:door"};
    auto& afus = probe.add_component<RayCastAfus>();
    afus.player = &animator;
    afus.layermask = LayerMask::everything();
    run();
    afus.button();
    run(12);
    EXPECT_FALSE(shown.active_self());
    EXPECT_EQ(own.current_state_name(), "2");
    EXPECT_EQ(animator.current_state_name(), "GhagarrrKan");
    EXPECT_EQ(world.system<AudioSystem>().mixer().active_voice_count(), 1);
    EXPECT_FALSE(log.contains_fragment("door"));  // the clip was found
}

TEST_F(OneShotReceiver, EachMissingReferenceSkipsOnlyItsOwnStep) {
    receiver.SS = &shown;  // the rest empty
    EXPECT_TRUE(receiver.call_method("Afus"));
    EXPECT_FALSE(shown.active_self());
    // PL is empty here, so the player's animator keeps its default state although the same call
    // has just hidden the object.
    EXPECT_EQ(animator.current_state_name(), "Blend Tree");

    receiver.SS = nullptr;
    receiver.PL = &animator;
    AudioSource& source = rock.add_component<AudioSource>();
    receiver.audioSource = &source;  // but no clip: silent
    receiver.call_method("Afus");
    EXPECT_EQ(animator.current_state_name(), "GhagarrrKan");
}

// ---------------------------------------------------------------- attack flags
TEST_F(ProbeStage, AttackFlagsShowOnTheirAnimatorAfterAnimation) {
    Object& sword = world.create_object("Sword");
    auto& pp = sword.add_component<BoolAttackPP>();
    pp.cc = &object_animator(sword);
    Object& blade = world.create_object("Blade");
    auto& plain = blade.add_component<BoolAttack>();
    plain.cc = &object_animator(blade);
    // On, off and on again covers both directions. The animators start in "0", so even the first
    // round needs a real switch to reach "2".
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        pp.attack = on;
        plain.attack = on;
        run();
        EXPECT_EQ(pp.cc->current_state_name(), on ? "2" : "1");
        EXPECT_EQ(plain.cc->current_state_name(), on ? "2" : "1");
    }
    // Missing animator: nothing to show, nothing to fail.
    pp.cc = nullptr;
    run();
}

TEST_F(ProbeStage, BoolAttackHoldsItsPlaneAndRemovesItselfSixSecondsAfterMmm) {
    Object& blade = world.create_object("Blade");
    auto& flag = blade.add_component<BoolAttack>();
    blade.transform().set_position({2, 1, 0.5f});
    run();
    // The blade was placed at z 0.5, and one frame pulls it onto the plane while x keeps its
    // value.
    EXPECT_EQ(blade.transform().position().z, BoolAttack::kPlaneZ);
    EXPECT_EQ(blade.transform().position().x, 2.0f);

    // The blade is destroyed during this test, so its life is followed through an ObjectRef. The
    // plain reference must not be used after the last run.
    ObjectRef ref = blade.ref();
    flag.call_method("mmm");
    // 354 frames are 5.9 s and the 12 that follow bring it to 6.1 s, so the six-second mark falls
    // between the two checks.
    run(354);  // 5.9 s
    EXPECT_TRUE(ref.get());
    run(12);
    EXPECT_FALSE(ref.get());
}

TEST(RayCastMortTest, LoadsAndDoesNothing) {
    LogCapture quiet;
    World world;
    register_context_components();
    const TypeInfo* type = TypeRegistry::instance().find("RayCastMort");
    ASSERT_TRUE(type);
    EXPECT_TRUE(world.create_object("Mort").add_component(*type));
    world.step_frame(1.0f / 60);
    // The type has to be found by name and added like the others, but it signs up for no phase of
    // the frame.
    EXPECT_EQ(type->phases, 0u);
}

}  // namespace
}  // namespace afus::test
