// The contact traps that spring trap animations or open the floor: each
// reacts to its own kind of visitor only, and an empty reference skips its
// step without a word.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "hazards/traps/trap_triggers.h"
#include "platform/audio/audio_source.h"
#include "traps_stage.h"

namespace afus {
namespace {

using Traps = test::TrapStage;

TEST_F(Traps, TrapAnimationsSpringWhenThePlayerWalksInAndNotForAnyoneElse) {
    struct Case {
        const char* name;
        // Each trap type keeps its animator in a field of its own, so the callback adds the
        // component, wires it and returns the animator to check.
        std::function<Animator&(Object& volume, Object& trap)> place;
        const char* sprung_state;
    };
    // The lambdas spell out their return type because a deduced one would drop the reference and
    // return an Animator by value.
    const Case cases[] = {
        {"thakhefatttt", [&](Object& v, Object& t) -> Animator& {
             Animator& a = trap_animator(t);
             v.add_component<thakhefatttt>().hh = &a;
             return a;
         }, "2"},
        {"morthakhfattt", [&](Object& v, Object& t) -> Animator& {
             Animator& a = trap_animator(t);
             v.add_component<morthakhfattt>().thakhefatt = &a;
             return a;
         }, "open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& v = volume("Volume");
        Object& t = make("Trap", [](Object&) {});
        Animator& trap = c.place(v, t);
        // The frame gives the new objects a start before the first contact. The stranger's visit
        // must then leave the trap in its resting state "0", which shows that the tag matters and
        // not merely the contact.
        run(1);
        enter(v, stranger("Enemy"));
        run(1);
        EXPECT_EQ(trap.current_state_name(), "0");
        enter(v, player_collider());
        run(1);
        EXPECT_EQ(trap.current_state_name(), c.sprung_state);
        // Both objects are destroyed and a frame is run, so that the next row's contacts meet only
        // its own trap.
        world.destroy(v);
        world.destroy(t);
        run(1);
    }
}

TEST_F(Traps, KhafffaaaWakesTheHiddenMechanism) {
    Object& v = volume("Volume");
    Object& mechanism = make("Mechanism", [](Object&) {});
    // The false leaves the animator disabled, so it is the contact that has to enable it. The trap
    // is given the mechanism's object, not the animator itself.
    Animator& gears = trap_animator(mechanism, false);
    Object& rumble = make("Rumble", [](Object&) {});
    rumble.set_active(false);
    auto& trap = v.add_component<khafffaaa>();
    trap.cc = mechanism.ref();
    trap.son = rumble.ref();
    enter(v, stranger("Untagged"));
    EXPECT_FALSE(gears.enabled());
    EXPECT_FALSE(rumble.active_self());
    // No frame runs between the contact and the checks: both the animator and the rumble object
    // are switched on within the contact.
    enter(v, player_collider());
    EXPECT_TRUE(gears.enabled());
    EXPECT_TRUE(rumble.active_self());
}

// Plain pointers into objects the world owns. They stay usable while those objects exist;
// springing the trap removes colliders but not the volume itself.
struct NowaraTrap {
    Object* volume;
    Object* inner;  // a child volume: goes too
    Animator* nowara;
    Animator* gg;
    Animator* hh;
};

class Nowara : public test::TrapStage {
protected:
    NowaraTrap place() {
        Object& body = make("Body", [](Object&) {});
        Object& left = make("Left", [](Object&) {});
        Object& right = make("Right", [](Object&) {});
        NowaraTrap t{};
        // The body's animator runs from the start, while those on the two sides begin disabled.
        // Springing shows as "mort" on the first and as enabled on the other two.
        t.nowara = &trap_animator(body);
        t.gg = &trap_animator(left, false);
        t.hh = &trap_animator(right, false);
        t.volume = &make("Nowara", [&](Object& o) {
            o.add_component<BoxCollider>().set_is_trigger(true);
            auto& s = o.add_component<AudioSource>();
            // The source must stay quiet at the start, since the tests read voices() as the number
            // of cries.
            s.play_on_start = false;
            auto& m = o.add_component<mortnowarrr>();
            m.nowara = t.nowara;
            m.gg = left.ref();
            m.hh = right.ref();
            m.ache = AssetRef{"generated:hurt"};
        });
        t.inner = &world.create_object("Inner", t.volume);
        t.inner->add_component<SphereCollider>().set_is_trigger(true);
        run(1);
        return t;
    }
    static int colliders(const Object& o) {
        std::vector<Collider*> found;
        // The search includes the object itself as well as its children, so a placed trap counts
        // 2: its own box and the sphere on Inner.
        o.get_components_in_children(found);
        return static_cast<int>(found.size());
    }
};

TEST_F(Nowara, ANonoThingSpringsItOnceWithItsDeathAnimation) {
    NowaraTrap t = place();
    Collider& nono = stranger("nono");
    stay(*t.volume, stranger("Enemy"));
    EXPECT_EQ(colliders(*t.volume), 2) << "others are ignored";
    stay(*t.volume, nono);
    // Removal of the colliders waits for the frame, so a second stay can still arrive. The trap
    // has to remember that it has sprung, or it would cry twice.
    stay(*t.volume, nono);  // still inside before the colliders go
    run(1);
    EXPECT_EQ(t.nowara->current_state_name(), "mort");
    EXPECT_TRUE(t.gg->enabled());
    EXPECT_TRUE(t.hh->enabled());
    EXPECT_EQ(voices(), 1) << "one cry, not one per stay";
    EXPECT_EQ(colliders(*t.volume), 0) << "its own trigger volumes are gone, the child's too";
}

TEST_F(Nowara, ThePlayerSpringsItWithoutTheDeathAnimation) {
    NowaraTrap t = place();
    stay(*t.volume, player_collider());
    run(1);
    // The player sets off the same side animators, cry and collider removal as the "nono" visitor;
    // only the body's "mort" is left out.
    EXPECT_EQ(t.nowara->current_state_name(), "0");
    EXPECT_TRUE(t.gg->enabled());
    EXPECT_TRUE(t.hh->enabled());
    EXPECT_EQ(voices(), 1);
    EXPECT_EQ(colliders(*t.volume), 0);
}

TEST_F(Traps, HablllllAnswersOnlyAThingTaggedHAndNeverStandsUpTheDead) {
    Object& v = volume("Volume");
    v.add_component<hablllll>().PL = &player_animator;
    // The visitor and the one animated differ: a thing tagged "H" enters, and it is the player's
    // animator that goes to "AGLI". The player's own contact does nothing.
    stay(v, player_collider());
    run(1);
    EXPECT_EQ(player_animator.current_state_name(), "Blend Tree") << "the player is ignored";
    Collider& h = stranger("H");
    stay(v, h);
    run(1);
    EXPECT_EQ(player_animator.current_state_name(), "AGLI");
    // These are the four states in which GameOverr counts the player as dead. Forcing "AGLI" over
    // one of them would bring a dead body back to its feet, so each has to survive the stay.
    for (const char* death : {"agheliAmathe", "bommmmb", "MORT", "MortL9ODAM"}) {
        player_animator.play(death);
        stay(v, h);
        run(1);
        EXPECT_EQ(player_animator.current_state_name(), death);
    }
}

TEST_F(Traps, FalseFloorGivesWayUnderThePlayerOnly) {
    Object& floor = make("Floor", [](Object& o) { o.add_component<BoxCollider>(); });
    Object& v = volume("Volume");
    v.add_component<falseColideeeerrrr>().CC = floor.ref();
    stay(v, stranger("Box"));
    EXPECT_TRUE(floor.get_component<BoxCollider>()->enabled());
    stay(v, player_collider());
    // The floor's collider is disabled, not removed, so get_component still finds it. The change
    // is made during the stay, without a frame.
    EXPECT_FALSE(floor.get_component<BoxCollider>()->enabled());
}

TEST_F(Traps, ContactTrapsWithEmptyReferencesSkipTheirStepsQuietly) {
    // All six traps share one volume, so a single contact reaches them together. Both enter and
    // stay are sent, and the "nono" and "H" visitors get past the tag tests of the traps that
    // ignore the player.
    Object& v = volume("Volume");
    v.add_component<thakhefatttt>();
    v.add_component<morthakhfattt>();
    v.add_component<khafffaaa>();
    v.add_component<mortnowarrr>();
    v.add_component<hablllll>();
    v.add_component<falseColideeeerrrr>();
    run(1);
    enter(v, player_collider());
    stay(v, player_collider());
    stay(v, stranger("nono"));
    stay(v, stranger("H"));
    run(2);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(v.get_component<BoxCollider>() == nullptr) << "mortnowarrr still sprang";
}

}  // namespace
}  // namespace afus
