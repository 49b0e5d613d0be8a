// Hurt reactions to the sword's stroke (mortt) and the fireball (rasass),
// called by name as the player's sword and fireballs call them.
#include "enemies/change_color.h"
#include "enemies/hurt_reactions.h"
#include "enemy_stage.h"
#include "hazards/death/health.h"
#include "platform/render/mesh_renderer.h"

namespace afus::test {
namespace {

// Puts the enemy's and the player's animators into chosen states, calls a hurt method by name,
// then reads the life counter and the enemy's new state. A hit that lands moves the enemy into its
// hurt state, and that state is the gate that makes further hits cost nothing. Most tests freeze
// the animator and set the states by hand. The scorpion and fireball tests also step the world,
// for a timed removal and a collision.
class Hurt : public EnemyStage {
protected:
    Object& body = enemy("Walker", 0);
    Animator& anim = animator_of(body);

    Hurt() { anim.set_speed(0); }  // states stay as they are put

    // H must have the fields PL and player. The two animators are what a hit reads: the enemy's
    // for the gate, the player's for the kind of stroke.
    template <class H>
    H& counter() {
        auto& h = body.add_component<H>();
        h.PL = &anim;
        h.player = &hero_animator;
        return h;
    }
};

TEST_F(Hurt, StrokesAndFireballsCostTheirShareAndCloseTheGateUntilTheHurtEnds) {
    auto& h = counter<bliseeee>();
    struct Row {
        const char* what;
        const char* enemy_state;
        const char* player_state;
        const char* op;
        int mo_after;  // from 50
        const char* state_after;
    };
    // From 50, a stroke costs 7 and leaves 43, a fireball costs 14 and leaves 36, and the running
    // stroke costs 1007 and leaves -957. A hurt or dead enemy keeps its 50.
    const Row rows[] = {
        {"combo stroke while walking", "walk", "attack1", "mortt", 43, "blise"},
        {"combo stroke while attacking", "attack", "attack3", "mortt", 43, "blise"},
        {"stroke outside the combo", "walk", "Blend Tree", "mortt", 43, "blise"},
        {"running stroke", "walk", "attack4", "mortt", -957, "blise"},
        {"stroke while hurt", "blise", "attack1", "mortt", 50, "blise"},
        {"stroke while dead", "mort", "attack2", "mortt", 50, "mort"},
        {"fireball while walking", "walk", "Blend Tree", "rasass", 36, "blise"},
        {"fireball while attacking", "attack", "Blend Tree", "rasass", 36, "blise"},
        {"fireball while hurt", "blise", "Blend Tree", "rasass", 50, "blise"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Reset for each row, since the counter would otherwise carry the earlier losses.
        h.mo = 50;
        anim.play(r.enemy_state);
        hero_animator.play(r.player_state);
        EXPECT_TRUE(h.call_method(r.op));
        EXPECT_EQ(h.mo, r.mo_after);
        EXPECT_EQ(anim.current_state_name(), r.state_after);
        // No frame runs between the two calls, so the state set by the first one must already
        // close the gate.
        EXPECT_TRUE(h.call_method(r.op));
        EXPECT_EQ(h.mo, r.mo_after) << "a second call in the same stroke finds the gate closed";
    }
}

TEST_F(Hurt, AnArmedEnemyDiesOnceBelowZeroAndAnUnarmedOneNever) {
    auto& h = counter<bliseeee>();
    // Undoes the fixture's freeze, so that the hurt state can play out and lead back to walk.
    anim.set_speed(1);
    // Two fireballs and four strokes, each after the hurt has ended: 50 - 28 - 28 = -6.
    hero_animator.play("attack1");
    for (const char* op : {"rasass", "rasass", "mortt", "mortt", "mortt", "mortt"}) {
        // Stands in for the end of the hurt; without it the next hit would find the gate closed.
        anim.play("walk");
        h.call_method(op);
        run();
    }
    EXPECT_EQ(h.mo, -6);
    EXPECT_EQ(anim.current_state_name(), "blise") << "not armed";
    // Unarmed, the enemy recovers from its hurt as usual although its counter is below zero.
    run_seconds(1);
    EXPECT_EQ(anim.current_state_name(), "walk");
    // Arms it. The next frame finds the counter at -6, plays the death and clears the flag again.
    h.gg = true;
    run();
    EXPECT_EQ(anim.current_state_name(), "mort");
    EXPECT_FALSE(h.gg);
    // The counter is still -6, so only the cleared flag keeps the enemy from dying a second time.
    anim.play("walk");
    run();
    EXPECT_EQ(anim.current_state_name(), "walk") << "death happens once";
}

TEST_F(Hurt, TheGuardIsStruckOnlyWhileResting) {
    // Replaces the walker's controller from the fixture with the guard's own before its states are
    // played.
    ASSERT_TRUE(anim.set_controller_path("animators/enemies/guard.controller.json"));
    auto& h = counter<BliSEwaHCHE>();
    hero_animator.play("attack2");
    struct Row {
        const char* enemy_state;
        const char* op;
        int mo_after;
    };
    // The two hits depend on opposite states: the stroke costs 7 in nnSon and nothing in walk, the
    // fireball 14 in walk and nothing in nnSon.
    for (Row r : {Row{"walk", "mortt", 50}, Row{"nnSon", "mortt", 43}, Row{"walk", "rasass", 36},
                  Row{"nnSon", "rasass", 50}}) {
        SCOPED_TRACE(std::string(r.enemy_state) + " " + r.op);
        h.mo = 50;
        anim.play(r.enemy_state);
        h.call_method(r.op);
        EXPECT_EQ(h.mo, r.mo_after);
    }
}

TEST_F(Hurt, EveryHitFlashesTheEnemy) {
    auto& h = counter<bliseeee>();
    Object& skin = world.create_object("Skin", &body);
    auto& renderer = skin.add_component<MeshRenderer>();
    renderer.set_mesh_name("box");
    auto& flash = body.add_component<ChangeColor>();
    flash.targetRenderer = &renderer;
    flash.redMaterial = {"animators/enemies/flash_red.material.json"};
    // The counter starts the flash through this link; the test never calls the flash itself.
    h.cha = &flash;
    run();
    // Taken before a hit, as the colour that must come back.
    const Color own = renderer.material_in_use().color;
    for (const char* op : {"mortt", "rasass"}) {
        SCOPED_TRACE(op);
        anim.play("walk");
        h.call_method(op);
        EXPECT_NE(renderer.material_in_use().color, own);
        // Just past the 2 s flash, so the second hit starts from the enemy's own colour.
        run_seconds(2.1f);
        EXPECT_EQ(renderer.material_in_use().color, own);
    }
}

TEST_F(Hurt, ScorpionDiesAtOneHitAndIsRemovedSoonAfter) {
    Object& alive = world.create_object("Alive", &body);
    Object& corpse = world.create_object("Corpse", &body);
    corpse.set_active(false);
    auto& s = body.add_component<akrabbbbb>();
    s.AA = &alive;
    s.bb = &corpse;
    s.dd = &body;
    // Watches for the removal, after which the body must not be touched.
    ObjectRef gone = &body;
    EXPECT_TRUE(s.call_method("mortt"));
    EXPECT_FALSE(anim.enabled());
    EXPECT_FALSE(alive.active_self());
    EXPECT_TRUE(corpse.active_self());
    // The checks at 0.5 s and 0.65 s place the removal between them.
    run_seconds(0.5f);
    EXPECT_TRUE(gone.get());
    run_seconds(0.15f);
    EXPECT_FALSE(gone.get());
}

TEST_F(Hurt, FireballHandsItsHitToEveryReceiverOnTheObjectHit) {
    Object& target = world.create_object("Target");
    target.transform().set_position({5, 1, kPlaneZ});
    target.add_component<BoxCollider>();
    auto& health = target.add_component<Health>();
    auto& scorpion = target.add_component<akrabbbbb>();
    Object& corpse = world.create_object("Corpse");
    corpse.set_active(false);
    scorpion.bb = &corpse;
    auto& counter = target.add_component<bliseeee>();
    Animator& target_anim = target.add_component<Animator>();
    ASSERT_TRUE(target_anim.set_controller_path("animators/enemies/walker.controller.json"));
    target_anim.set_speed(0);
    counter.PL = &target_anim;
    auto& spider = target.add_component<EnirjeSpedd>();
    // The target already carries the walker's animator, so the spider's counter borrows one from a
    // separate body, out of the way at -50.
    Object& spider_body = enemy("SpiderBody", -50, "spider");
    spider.sppd = &animator_of(spider_body);
    animator_of(spider_body).set_speed(0);

    Object& ball = world.create_object("Fireball");
    ball.transform().set_position({-5, 1, kPlaneZ});
    // A trigger on a kinematic body overlaps the target without pushing it and stays where the
    // test puts it.
    ball.add_component<SphereCollider>().set_is_trigger(true);
    ball.add_component<RigidBody>().set_is_kinematic(true);
    auto& hit = ball.add_component<blissssss>();
    // One frame with the ball 10 away, so that the move below is an entry.
    run();
    const float health_before = health.currentHealth;
    ball.transform().set_position({5, 1, kPlaneZ});
    run(3);
    // One overlap must reach four different receivers: the health, the scorpion's corpse, the
    // walker's counter and the spider's counter.
    EXPECT_FLOAT_EQ(health.currentHealth, health_before - hit.damage);
    EXPECT_TRUE(corpse.active_self());
    EXPECT_EQ(counter.mo, 50 - enemy::kFireballDamage);
    EXPECT_EQ(spider.VidaSpder, 50);
    EXPECT_TRUE(ObjectRef(&ball).get()) << "the fireball itself stays";
}

TEST_F(Hurt, SpiderStrokeGoesToItsCounter) {
    Object& spider_body = enemy("Spider", 5, "spider");
    auto& life = spider_body.add_component<EnirjeSpedd>();
    life.sppd = &animator_of(spider_body);
    life.player = &hero_animator;
    auto& relay = spider_body.add_component<BlisiAnkabot>();
    hero_animator.play("attack1");
    // A true result says only that the method was found, not that the stroke reached a counter.
    EXPECT_TRUE(relay.call_method("mortt"));
    EXPECT_EQ(life.VidaSpder, 100) << "no counter set: nothing to hand the stroke to";
    relay.tt = &life;
    EXPECT_TRUE(relay.call_method("mortt"));
    // The stroke costs the spider 25 of its 100.
    EXPECT_EQ(life.VidaSpder, 75);
}

}  // namespace
}  // namespace afus::test
