// The sword combo, the running attack, the sword's targets and the throw.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../player_fixture.h"
#include "context/bool_attack.h"
#include "enemies/hurt_reactions.h"
#include "hazards/death/health.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "player/attack/attack_player.h"
#include "player/attack/player_attack_3d.h"
#include "player/attack/sword_damage.h"
#include "progress/barmillll.h"
#include "puzzles/activations/reactions.h"
#include "puzzles/statues/statue_puzzle.h"

namespace afus::test {
namespace {

// ---------------------------------------------------------------- AttackPlayer
class AttackPlayerTest : public PlayerFixture {
protected:
    AttackPlayer& attack = player.add_component<AttackPlayer>();
    AttackPlayerTest() {
        attack.animator = &animator;
        attack.attackAnimations = {"attack1", "attack2", "attack3"};
        // One frame passes with the fields already filled, so a test starts from a component that
        // has been through a frame. nextAttackTime is still 0 afterwards, so the first press meets
        // no cooldown.
        run(1);
    }
    // A press from locomotion, as the combo expects after each step.
    void press_from_locomotion() {
        // An accepted press takes the animator out of the Blend Tree, and Attack ignores presses
        // made elsewhere. Without this reset a second press would be dropped for its state, not
        // for the cooldown.
        animator.play("Blend Tree");
        attack.Attack();
    }
};

TEST_F(AttackPlayerTest, ComboStepsWalkTheListWithTheCooldownAndTheFastThirdStep) {
    struct Step {
        float wait;  // seconds since the previous press
        const char* state;  // expected after the press; "Blend Tree": ignored
        float speed;
        // currentAttackIndex after the press. It points at the next entry of attackAnimations, so
        // it is back at 0 once the third has played.
        int index_after;
    };
    // The third press comes 0.5 s after the second and is refused: the state stays and the index
    // remains 2. The fourth comes 0.6 s later, 1.1 s after the last accepted press, and plays
    // attack3 at speed 1.5. The fifth wraps round to attack1 at normal speed.
    const Step steps[] = {
        {0.0f, "attack1", 1.0f, 1}, {1.05f, "attack2", 1.0f, 2}, {0.5f, "Blend Tree", 1.0f, 2},
        {0.6f, "attack3", 1.5f, 0}, {1.05f, "attack1", 1.0f, 1},
    };
    for (const Step& s : steps) {
        // Adding 0.5 rounds to the nearest frame: 1.05 s gives 63 frames even if the float product
        // lands just short of 63.
        run(static_cast<int>(s.wait * 60 + 0.5f));
        press_from_locomotion();
        SCOPED_TRACE(s.state);
        EXPECT_EQ(state(), s.state);
        EXPECT_FLOAT_EQ(animator.speed(), s.speed);
        EXPECT_EQ(attack.currentAttackIndex, s.index_after);
    }
}

TEST_F(AttackPlayerTest, TheThirdStepSlowsBackAfterSixTenthsOfASecond) {
    // Setting the index jumps straight to the third step, without two earlier presses and their
    // cooldowns.
    attack.currentAttackIndex = 2;
    press_from_locomotion();
    // The speed checks below mean nothing unless the third step has started, so the test stops
    // here if it has not.
    ASSERT_EQ(state(), "attack3");
    // 30 frames are 0.5 s, still inside the fast stretch. The 8 after them make 38 frames, about
    // 0.63 s, just past the 0.6 s limit.
    run(30);
    EXPECT_FLOAT_EQ(animator.speed(), 1.5f);
    run(8);
    EXPECT_FLOAT_EQ(animator.speed(), 1.0f);
}

TEST_F(AttackPlayerTest, RunningAttackNeedsNoCooldownAndLeavesTheComboAlone) {
    axes(0.95f);
    // The presses are one frame apart, far closer than the combo allows, so an attack4 that obeyed
    // the cooldown would fail on the second pass.
    for (int i = 0; i < 3; ++i) {
        press_from_locomotion();
        EXPECT_EQ(state(), "attack4");
        run(1);
    }
    EXPECT_EQ(attack.currentAttackIndex, 0);
    // Still at its starting value, so a combo press straight after a running attack would not have
    // to wait.
    EXPECT_FLOAT_EQ(attack.nextAttackTime, 0);
    axes(-0.9f);
    press_from_locomotion();
    EXPECT_EQ(state(), "attack4") << "the stick's magnitude counts, either way";
}

TEST_F(AttackPlayerTest, APressOutsideLocomotionIsIgnoredAndStartsNoCooldown) {
    animator.play("sotiIri");
    attack.Attack();
    EXPECT_EQ(state(), "sotiIri");
    EXPECT_FLOAT_EQ(attack.nextAttackTime, 0);
    // No frame has passed since the refused press, so attack1 starting here shows that it cost
    // neither time nor a combo step.
    press_from_locomotion();
    EXPECT_EQ(state(), "attack1");
}

// ---------------------------------------------------------------- SwordDamage
class SwordTest : public PlayerFixture {
protected:
    Object& sword = world.create_object("Sword");
    BoolAttackPP& flag = sword.add_component<BoolAttackPP>();
    SwordDamage& damage = sword.add_component<SwordDamage>();
    // SwordDamage learns through SS whether the swing can hurt at this moment. The tests raise and
    // lower flag.attack by hand in place of an animation.
    SwordTest() { damage.SS = &flag; }

    // The box matters because touch() hands it to the sword; an object made without one cannot be
    // passed there.
    Object& target(const char* name) {
        Object& o = world.create_object(name);
        o.add_component<BoxCollider>().set_size({1, 1, 1});
        return o;
    }
    // Calls the trigger handler directly, which stands for one physics step of contact and keeps
    // the number of hits exact.
    void touch(Object& o) { damage.on_trigger_stay(*o.get_component<BoxCollider>()); }
    // Gives the target an animator already in a state from which its reaction can start. A
    // controller that does not load fails the test here rather than later as a missed hit.
    Animator& enemy_animator(Object& o, const char* controller, const char* state_name) {
        Animator& a = o.add_component<Animator>();
        EXPECT_TRUE(a.set_controller_path(controller));
        a.play(state_name);
        return a;
    }
};

TEST_F(SwordTest, EachKindOfTargetIsStruckThroughItsOperationOnlyWhileTheFlagIsUp) {
    struct Case {
        const char* kind;
        // Adds the component to the object and returns a probe that reads it by reference. The
        // probe is called twice, before and after the hit that counts, so it must look at the live
        // value.
        std::function<std::function<bool()>(Object&)> make;  // gives "was it struck?"
    };
    // Each probe looks for the effect of exactly one hit. Health, for example, must read 75 after
    // a single loss of 25, so a second hit by mistake would fail as surely as none. The spider
    // also needs the player's animator in an attack state, which its row sets up.
    const Case cases[] = {
        {"Health", [this](Object& o) {
             Health& h = o.add_component<Health>();
             run(1);
             return std::function<bool()>([&h] { return h.currentHealth == 75.0f; });
         }},
        {"akrabbbbb", [this](Object& o) {
             akrabbbbb& k = o.add_component<akrabbbbb>();
             Object& alive = world.create_object("alive");
             k.AA = &alive;
             return std::function<bool()>([&alive] { return !alive.active_self(); });
         }},
        {"bliseeee", [this](Object& o) {
             bliseeee& b = o.add_component<bliseeee>();
             b.PL = &enemy_animator(o, "animators/enemy.controller.json", "walk");
             return std::function<bool()>([&b] { return b.mo == 43; });
         }},
        {"EnirjeSpedd", [this](Object& o) {
             EnirjeSpedd& s = o.add_component<EnirjeSpedd>();
             s.sppd = &enemy_animator(o, "animators/enemies/spider.controller.json", "walk");
             s.player = &animator;
             animator.play("attack1");  // the spider tells the strokes apart by the player's state
             return std::function<bool()>([&s] { return s.VidaSpder < 100; });
         }},
        {"barmillll", [this](Object& o) {
             barmillll& b = o.add_component<barmillll>();
             run(1);
             return std::function<bool()>([&b] { return b.isBroken; });
         }},
        {"ObjectMover", [this](Object& o) {
             ObjectMover& m = o.add_component<ObjectMover>();
             run(1);
             return std::function<bool()>([&m] { return m.isMoving; });
         }},
        {"BliSEwaHCHE", [this](Object& o) {
             BliSEwaHCHE& b = o.add_component<BliSEwaHCHE>();
             b.PL = &enemy_animator(o, "animators/enemies/guard.controller.json", "nnSon");
             return std::function<bool()>([&b] { return b.mo == 43; });
         }},
        {"StatueMovement", [this](Object& o) {
             StatueMovement& s = o.add_component<StatueMovement>();
             run(1);
             return std::function<bool()>([&s] { return s.isPulled; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new object for each row, so no target carries a component from an earlier one.
        Object& o = target(c.kind);
        std::function<bool()> struck = c.make(o);
        // The previous row left the flag up, so it has to come down before the touch that must do
        // nothing.
        flag.attack = false;
        touch(o);
        EXPECT_FALSE(struck()) << "struck outside the swing's active part";
        flag.attack = true;
        // The same contact again with only the flag changed, so the flag alone explains the
        // different result.
        touch(o);
        EXPECT_TRUE(struck());
    }
}

TEST_F(SwordTest, OnlyTheFirstOperationInPreferenceRunsAndEveryStepHitsAgain) {
    Object& o = target("barrel with health");
    Health& health = o.add_component<Health>();
    barmillll& barrel = o.add_component<barmillll>();
    run(1);
    flag.attack = true;
    // Two touches with the flag up and no frame between them: 100 falls to 75, then to 50. Nothing
    // limits a swing to one hit per target.
    touch(o);
    touch(o);
    EXPECT_FLOAT_EQ(health.currentHealth, 50.0f) << "25 on each physics step in the volume";
    // A barrel on its own breaks at the first touch, so an unbroken one here shows that finding
    // Health ended the search.
    EXPECT_FALSE(barrel.isBroken);
}

TEST_F(SwordTest, NoFlagOrNoKnownTargetDoesNothing) {
    Object& plain = target("wall");
    flag.attack = true;
    touch(plain);  // carries none of the operations
    Object& o = target("statue");
    StatueMovement& statue = o.add_component<StatueMovement>();
    run(1);
    // The flag component is still up but can no longer be reached, so a missing SS has to count as
    // no active swing.
    damage.SS = nullptr;
    touch(o);
    EXPECT_FALSE(statue.isPulled);
    // Both touches must also pass without a log line, since a sword brushing a wall is normal
    // play.
    EXPECT_TRUE(quiet.lines().empty());
}

// ---------------------------------------------------------------- PlayerAttack3D
class ThrowTest : public PlayerFixture {
protected:
    Object& fireball = world.create_object("Fireball");
    Object& point = world.create_object("FirePoint");
    Object& ui = world.create_object("Ui");
    Button& button = ui.add_component<Button>();
    Text& text = ui.add_component<Text>();
    // Null until make() runs; after a second call it points at the newer component.
    PlayerAttack3D* thrower = nullptr;

    ThrowTest() {
        set_prefs_path("");  // a fresh store in memory
        fireball.add_component<SphereCollider>();
        fireball.add_component<RigidBody>().set_use_gravity(false);
        fireball.add_component<Fireball3D>();
        // As a template the object stays out of the world's searches: copies() gives 0 while
        // nothing but this one exists.
        fireball.set_template(true);
        point.transform().set_position({1, 1, kDepth});
        // A yaw of 90 degrees turns the forward axis from +z to +x, which is why a throw's speed
        // is later looked for in x.
        point.transform().set_euler_angles({0, 90, 0});  // forward is +x
    }
    ~ThrowTest() override { set_prefs_path(""); }
    // Adds the thrower to the player, or to another object to play the part of a later level. The
    // fields are filled before the frame runs, and that frame may replace the scene's count with
    // the stored one, so the returned JOZZZZ can differ from count.
    PlayerAttack3D& make(int count, Object* on = nullptr) {
        thrower = &(on ? *on : player).add_component<PlayerAttack3D>();
        thrower->fireballTemplate = &fireball;
        thrower->firePoint = &point;
        thrower->pLAYERR = &animator;
        thrower->Bbutton = &button;
        thrower->myText = &text;
        thrower->JOZZZZ = count;
        run(1);
        return *thrower;
    }
    int copies() {
        std::vector<Fireball3D*> all;
        world.find_all_of_type(all);
        return static_cast<int>(all.size());
    }
};

TEST_F(ThrowTest, TheStoredCountWinsOverTheScenesAndTheSceneCountIsTheFallback) {
    EXPECT_EQ(make(5).JOZZZZ, 5);
    EXPECT_EQ(text.text, "5");
    prefs().set_int("JOZZZZ_Count", 2);  // as a throw in an earlier level left it
    // The scene offers 5 and the store holds 2. A second component is needed because the stored
    // count is taken up when a thrower starts.
    EXPECT_EQ(make(5, &world.create_object("Next level's player")).JOZZZZ, 2);
}

TEST_F(ThrowTest, AThrowAtOneSpendsItStoresZeroAndGreysTheButtonNextFrame) {
    PlayerAttack3D& t = make(1);
    EXPECT_TRUE(button.interactable);
    t.ShootFireball();
    // The animation starts and canShoot drops inside the call itself, while the copy, the count
    // and the store wait for the next frame.
    EXPECT_EQ(state(), "owatheJOZZ");
    EXPECT_FALSE(t.canShoot);
    EXPECT_EQ(copies(), 0) << "the fireball leaves on the next frame";
    run(1);
    EXPECT_EQ(copies(), 1);
    EXPECT_EQ(t.JOZZZZ, 0);
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(prefs().get_int("JOZZZZ_Count", -1), 0);
    EXPECT_TRUE(t.canShoot);
    // The button and the text follow the count one frame late, so they need this second frame.
    run(1);
    EXPECT_FALSE(button.interactable);
    EXPECT_EQ(text.text, "0");

    std::vector<Fireball3D*> all;
    world.find_all_of_type(all);
    // Exactly one copy was counted above, so the first entry is the thrown fireball.
    RigidBody* body = all.front()->object().get_component<RigidBody>();
    EXPECT_NEAR(body->velocity().x, 20.0f, 0.5f);
    // 360 frames on top of those already run take the copy past the end of its 6 s.
    run(6 * 60);
    EXPECT_EQ(copies(), 0) << "each copy lives 6 s";
}

TEST_F(ThrowTest, TheKeyNeverThrowsAtZeroAndTheCountNeverGoesNegative) {
    PlayerAttack3D& t = make(0);
    // Both ways to throw are tried at zero: the key, held over two frames, and then the direct
    // call.
    input().feed_key("F", true);
    run(2);
    input().feed_key("F", false);
    t.ShootFireball();
    run(2);
    EXPECT_EQ(t.JOZZZZ, 0);
    EXPECT_EQ(copies(), 0);
    // Not even a zero was written, so a refused throw leaves the store untouched.
    EXPECT_FALSE(prefs().has_key("JOZZZZ_Count"));
}

TEST_F(ThrowTest, ThrowsOutsideLocomotionOrWhileOneIsPendingAreIgnored) {
    PlayerAttack3D& t = make(3);
    animator.play("sotiIri");
    t.ShootFireball();
    run(1);
    EXPECT_EQ(t.JOZZZZ, 3);
    animator.play("Blend Tree");
    t.ShootFireball();
    // Back to locomotion by hand, since the first throw changed the state. Now only the pending
    // throw can be the reason for refusing the second.
    animator.play("Blend Tree");
    t.ShootFireball();  // the first throw's frame is pending
    run(2);
    // Three accepted calls would leave 0 and two would leave 1; one throw leaves 2 and a single
    // copy.
    EXPECT_EQ(t.JOZZZZ, 2);
    EXPECT_EQ(copies(), 1);
}

TEST_F(ThrowTest, ASaveVolumeStoresTheCount) {
    PlayerAttack3D& t = make(3);
    t.JOZZZZ = 9;  // a pickup since the last throw
    Object& other = world.create_object("Volume");
    BoxCollider& volume = other.add_component<BoxCollider>();
    t.on_trigger_enter(volume);
    EXPECT_FALSE(prefs().has_key("JOZZZZ_Count")) << "an untagged volume";
    other.set_tag("SAVE");
    t.on_trigger_enter(volume);
    EXPECT_EQ(prefs().get_int("JOZZZZ_Count", -1), 9);
}

// ---------------------------------------------------------------- Fireball3D, SAIFTRUEEEE
TEST_F(ThrowTest, AFireballHurtsForTwoSecondsThenItsColliderIsOff) {
    Object& copy = world.instantiate(fireball);
    run(1);
    Fireball3D& f = *copy.get_component<Fireball3D>();
    Object& enemy = world.create_object("Enemy");
    enemy.set_tag("Enemy");
    Object& box = world.create_object("Box");
    // These references turn null once their object is destroyed, so they can be checked after the
    // hit where a plain pointer would dangle.
    const ObjectRef enemy_ref = &enemy, box_ref = &box;
    Collision contact;
    contact.object = &box;
    // The same contact goes in twice with only the object swapped, the untagged box first, so the
    // tag alone decides.
    f.on_collision_stay(contact);
    contact.object = &enemy;
    f.on_collision_stay(contact);
    run(1);
    EXPECT_EQ(enemy_ref.get(), nullptr);
    EXPECT_NE(box_ref.get(), nullptr) << "only objects tagged Enemy";
    EXPECT_TRUE(copy.get_component<SphereCollider>()->enabled());
    // 150 frames are 2.5 s: past the 2 s in which it hurts but well short of the 6 s it lives, so
    // the copy still exists to be asked.
    run(static_cast<int>(2.5f * 60));
    EXPECT_FALSE(copy.get_component<SphereCollider>()->enabled());
}

TEST_F(PlayerFixture, TheSwordModelHidesExactlyWhileTheThrowPlays) {
    Object& model = world.create_object("Sword");
    MeshRenderer& mesh = model.add_component<MeshRenderer>();
    // The component sits on the model and watches the player's animator through sayff. It switches
    // the renderer and not the object, so it keeps running and can show the sword again.
    model.add_component<SAIFTRUEEEE>().sayff = &animator;
    animator.play("owatheJOZZ");
    run(1);
    EXPECT_FALSE(mesh.enabled());
    animator.play("attack1");
    run(1);
    EXPECT_TRUE(mesh.enabled());
}

}  // namespace
}  // namespace afus::test
