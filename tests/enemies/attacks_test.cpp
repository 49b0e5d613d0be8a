// Attack starters: the player stepping into an enemy's volume starts its
// attack only while it walks and the player lives; the lurker strikes what
// stays in reach.
#include "enemies/attack_starters.h"
#include "enemy_stage.h"

namespace afus::test {
namespace {

// Moves the shared player into trigger volumes hung on enemies and judges the result by the enemy
// animator's current state name. The first test attaches one starter component per table row and
// checks that it fires only from the walk state with a living player. The second calls the brute's
// random pick directly, then steps in once with no attack names left. The third keeps the hero
// inside the lurker's reach and changes its tag, the player's death flag and the lurker's own
// state.
class Attacks : public EnemyStage {
protected:
    // Far away, then inside the volume at x, for a few physics steps.
    void step_in(float x) {
        // The volumes here are at most 3 wide, so 30 away is clearly outside. The steps spent
        // there make the next move count as a fresh entry.
        put_player(x + 30);
        run(3);
        put_player(x);
        run(3);
    }
};

TEST_F(Attacks, EnterStartsTheAttackOnlyFromWalkWithALivingPlayer) {
    enum class Kind { Ataackkk, AttackSpd, AttackWahch };
    struct Row {
        const char* what;
        Kind kind;
        bool walking, dead, attacks;
    };
    const Row rows[] = {
        {"Ataackkk", Kind::Ataackkk, true, false, true},
        {"Ataackkk, dead player", Kind::Ataackkk, true, true, false},
        {"Ataackkk, busy", Kind::Ataackkk, false, false, false},
        {"AttackSpd", Kind::AttackSpd, true, false, true},
        {"AttackSpd, dead player", Kind::AttackSpd, true, true, false},
        {"AttackSpd, busy", Kind::AttackSpd, false, false, false},
        {"AttackWahch", Kind::AttackWahch, true, false, true},
        {"AttackWahch, dead player", Kind::AttackWahch, true, true, false},
        {"AttackWahch, busy", Kind::AttackWahch, false, false, false},
    };
    float x = -150;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Enemies of earlier rows stay in the world, so each row moves 40 further along, starting
        // at -110. The player then meets the current row's volume alone.
        x += 40;
        const char* controller = r.kind == Kind::AttackSpd ? "spider" : r.kind == Kind::AttackWahch ? "brute" : "walker";
        Object& body = enemy(r.what, x, controller);
        Animator& anim = animator_of(body);
        Object& reach = volume(body, {2, 2, 2});
        switch (r.kind) {
            case Kind::Ataackkk: {
                auto& a = reach.add_component<Ataackkk>();
                a.PL = &anim;
                a.player = &game;
                break;
            }
            case Kind::AttackSpd: {
                auto& a = reach.add_component<AttackSpd>();
                a.spd = &anim;
                a.rr = &game;
                break;
            }
            case Kind::AttackWahch: {
                auto& a = reach.add_component<AttackWahch>();
                a.PL = &anim;
                a.player = &game;
                break;
            }
        }
        anim.set_speed(0);  // stands where it is, in whatever state it is put
        // The spider's controller spells this state differently from the other two.
        const char* busy = r.kind == Kind::AttackSpd ? "blisi" : "blise";
        anim.play(r.walking ? "walk" : busy);
        // Written on every row, so that a dead player in one row does not carry over into the
        // next.
        game.matt = r.dead;
        // A copy, since it must outlive the state change it is compared with.
        const std::string before = anim.current_state_name();
        step_in(body.transform().position().x);
        const std::string& now = anim.current_state_name();
        if (r.attacks) {
            EXPECT_NE(now, before);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(now.rfind("at", 0), 0u) << now;  // "attack", "atackGouche", "attack1".."attack3"
        } else {
            EXPECT_EQ(now, before);
        }
    }
}

TEST_F(Attacks, WahchNeverRepeatsItsLastAttackAndNeverHangs) {
    Object& body = enemy("Brute", 0, "brute");
    auto& a = volume(body).add_component<AttackWahch>();
    // One frame lets the component set itself up before its audio source is checked.
    run();
    ASSERT_TRUE(a.audioSource.get()) << "its own source, added when missing";
    std::vector<int> counts(3, 0);
    for (int i = 0; i < 300; ++i) {
        const int pick = a.pick_attack();
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 3);
        // The pick does not store itself as the last one. The test does that below, as the
        // feedback that rules out a repeat.
        ASSERT_NE(pick, a.lastAttackIndex);
        a.lastAttackIndex = pick;
        ++counts[static_cast<std::size_t>(pick)];
    }
    // 300 picks over three names average 100 each, so 60 leaves room for chance but still catches
    // a neglected name.
    for (int c : counts) EXPECT_GT(c, 60);
    a.attackAnimations = {"attack2"};
    EXPECT_EQ(a.pick_attack(), 0);
    // With a single name, insisting on a different index would leave nothing to choose.
    a.lastAttackIndex = 0;
    EXPECT_EQ(a.pick_attack(), 0) << "one name: that one, again";
    a.attackAnimations.clear();
    EXPECT_EQ(a.pick_attack(), -1);
    a.PL = &animator_of(body);
    // A value that the empty list could not have produced, to show that stepping in leaves it
    // alone.
    a.lastAttackIndex = 2;
    step_in(0);
    EXPECT_EQ(animator_of(body).current_state_name(), "walk") << "no names: no attack";
    EXPECT_EQ(a.lastAttackIndex, 2);
}

TEST_F(Attacks, LurkerStrikesWhatStaysInReachFromEdelAndStopsBlockingWhenDead) {
    Object& body = enemy("Lurker", 0, "lurker");
    Animator& anim = animator_of(body);
    Object& block = world.create_object("Block", &body);
    auto& box = block.add_component<BoxCollider>();
    auto& a = volume(body, {3, 2, 3}).add_component<AttackNowarr>();
    a.Player = &anim;
    a.cc = &block;
    struct Row {
        const char* what;
        const char* tag;
        bool strikes;
    };
    for (Row r : {Row{"the player", "Player", true}, Row{"a thakhefatt", "thakhefatt", true},
                  Row{"anything else", "Untagged", false}}) {
        SCOPED_TRACE(r.what);
        // The same body plays each part by changing its tag. Moving to 30 and back to 1, inside
        // the half width of 1.5, gives each row its own entry.
        hero.set_tag(r.tag);
        put_player(30);
        anim.play("edel");
        run(3);
        put_player(1);
        run(3);
        EXPECT_EQ(anim.current_state_name(), r.strikes ? "Attack" : "edel");
    }
    game.matt = true;
    hero.set_tag("Player");
    // The hero has stood inside since the last row, untagged and ignored. No new entry happens
    // here, so the strike must come from staying in reach.
    run_seconds(1.1f);
    EXPECT_EQ(anim.current_state_name(), "Attack") << "a dead player is still struck";
    EXPECT_TRUE(box.enabled());
    // The state alone marks the lurker as dead; one frame later its blocking collider must be off.
    anim.play("mort");
    run();
    EXPECT_FALSE(box.enabled());
}

}  // namespace
}  // namespace afus::test
