// The helpers around the attacks, and the bee that carries the player.
#include "enemies/enemy_support.h"
#include "enemies/nahla_scripttt.h"
#include "enemy_stage.h"

namespace afus::test {
namespace {

class Support : public EnemyStage {};

TEST_F(Support, SwordMarkerShowsExactlyWhileThePlayerSwings) {
    Object& marker = world.create_object("Marker");
    // The watcher sits on an object of its own, apart from the marker that it switches on and off.
    auto& s = world.create_object("Watcher").add_component<sayffffPatacll>();
    s.sayff = &hero_animator;
    s.ss = &marker;
    struct Row {
        const char* state;
        bool shown;
    };
    // The rows make the marker go both ways, and the run from attack2 to attack4 checks that it
    // stays up when one swing follows another.
    for (Row r : {Row{"attack1", true}, Row{"Blend Tree", false}, Row{"attack2", true}, Row{"attack3", true},
                  Row{"attack4", true}, Row{"MORT", false}}) {
        SCOPED_TRACE(r.state);
        hero_animator.play(r.state);
        run();
        EXPECT_EQ(marker.active_self(), r.shown);
    }
}

TEST_F(Support, WeaponShowsWhileItsFlagIsUpStaysInItsPlaneAndGoesAfterMmmm) {
    Object& holder = world.create_object("Holder");
    holder.transform().set_position({3, 1, 0});
    Object& weapon = world.create_object("Weapon");
    auto& a = holder.add_component<attack>();
    a.ss = &weapon;
    run();
    EXPECT_FALSE(weapon.active_self());
    // The holder starts at z 0 and one frame moves it to kPlaneZ, with x and y kept.
    EXPECT_EQ(holder.transform().position(), (Vec3{3, 1, attack::kPlaneZ}));
    a.attackk = true;
    run();
    EXPECT_TRUE(weapon.active_self());
    a.SonAttack();  // no source, no clip: silent, and no complaint
    EXPECT_TRUE(log.lines().empty());
    ObjectRef gone = &holder;
    // The removal is started by method name and takes effect about six seconds later: the holder
    // is still there after 5.9 s and gone by 6.1 s.
    EXPECT_TRUE(a.call_method("mmmm"));
    run_seconds(5.9f);
    EXPECT_TRUE(gone.get());
    run_seconds(0.2f);
    EXPECT_FALSE(gone.get());
}

TEST_F(Support, BeeCarriesThePlayerUnderItWhileItsFlightPlays) {
    Object& bee = enemy("Bee", 10, "bee");
    bee.transform().set_position({10, 3, kPlaneZ});
    auto& n = bee.add_component<nahlaScripttt>();
    n.playerACTOR = &hero;
    n.nahla = &bee;
    n.player = &hero_animator;
    n.nahlaAnim = &animator_of(bee);
    // The player starts out facing the other way, so the yaw of 90 below proves that the pickup
    // turned it.
    hero.transform().set_euler_angles({0, 270, 0});
    run();
    EXPECT_TRUE(n.call_method("Afus"));
    // No frame has run since the call, so the pickup itself must place the player, and the match
    // can be exact.
    EXPECT_EQ(hero.transform().position(), bee.transform().position() - nahlaScripttt::kHang);
    EXPECT_NEAR(yaw(hero), 90.0f, 0.5f);
    EXPECT_EQ(hero_animator.current_state_name(), "AyiThizizwitheee");
    EXPECT_EQ(animator_of(bee).current_state_name(), "rouhedddaa");
    run_seconds(2);
    const Vec3 under = bee.transform().position() - nahlaScripttt::kHang;
    EXPECT_GT(bee.transform().position().x, 13.0f) << "the bee flew on";
    EXPECT_LT(distance(hero.transform().position(), under), 0.1f);
    run_seconds(1.5f);  // the flight is over: the bee hovers and lets go
    const Vec3 left_at = hero.transform().position();
    // The bee is moved by hand after its flight. A player still attached would follow those 5 m,
    // so the unchanged position shows the release.
    bee.transform().translate({5, 0, 0});
    run();
    EXPECT_EQ(hero.transform().position(), left_at);
}

}  // namespace
}  // namespace afus::test
