/*
 * Builds the small world that the enemy tests run in and the objects they place there. The
 * constructor prepares content and component registration first, then the floor and a player whose
 * animator stands still. The helpers create further objects in the same world and return
 * references to them, so a test can add the component under test and step the frames itself.
 */
#include "enemy_stage.h"

#include <cmath>

#include "enemies/register.h"
#include "platform/core/content.h"

namespace afus::test {

namespace {

// Parses the controller from inline text, so the player's states do not depend on a content file.
// A parse error fails the test with its message, but the result is still returned.
std::shared_ptr<const AnimatorController> still_player() {
    // Every player state the enemies test, each standing still.
    static const char* const kText = R"({ "layers": [ { "defaultState": "Blend Tree", "states": [
        { "name": "Blend Tree", "loop": true, "length": 10 }, { "name": "attack1", "loop": true, "length": 10 },
        { "name": "attack2", "loop": true, "length": 10 }, { "name": "attack3", "loop": true, "length": 10 },
        { "name": "attack4", "loop": true, "length": 10 }, { "name": "AyiThizizwitheee", "loop": true, "length": 10 },
        { "name": "MORT", "loop": true, "length": 10 } ] } ] })";
    std::string error;
    auto c = parse_controller(kText, "still_player", error);
    EXPECT_TRUE(c) << error;
    return c;
}

}  // namespace

// Members are initialised in declaration order: the world must exist before the hero, and the hero
// before its two components.
EnemyStage::EnemyStage()
    : hero(world.create_object("Player")),
      hero_animator(hero.add_component<Animator>()),
      game(hero.add_component<GameOverr>()) {
    // Must come before enemy() is used, which names its controllers by a path relative to the
    // content root.
    set_content_root(AFUS_CONTENT_DIR);
    register_enemies_components();
    Object& floor = world.create_object("Floor");
    // The box is 1 thick and centred at -0.5, so its top lies at y = 0.
    floor.transform().set_position({0, -0.5f, 0});
    floor.add_component<BoxCollider>().set_size({400, 1, 20});
    hero.set_tag("Player");
    hero.set_layer(8);
    auto& capsule = hero.add_component<CharacterCapsule>();
    capsule.set_height(1.4f);
    capsule.set_radius(0.3f);
    // Centred on the origin, so that a ray aimed at the player's position
    // meets the body rather than grazing the floor at its feet.
    capsule.set_center({0, 0, 0});
    hero_animator.set_controller(still_player());
    // Parked away from x = 0, where many tests put their enemy. At y = 1 the body spans 0.3 to
    // 1.7, clear of the floor.
    put_player(50, 1);
}

Object& EnemyStage::enemy(const char* name, float x, std::string_view controller) {
    Object& o = world.create_object(name);
    o.transform().set_position({x, 0, kPlaneZ});
    o.transform().set_euler_angles({0, 90, 0});
    auto& a = o.add_component<Animator>();
    EXPECT_TRUE(a.set_controller_path("animators/enemies/" + std::string(controller) + ".controller.json"));
    return o;
}

Object& EnemyStage::wall(const char* name, float x, int layer, const char* tag) {
    Object& o = world.create_object(name);
    o.transform().set_position({x, 1, kPlaneZ});
    o.set_layer(layer);
    o.set_tag(tag);
    o.add_component<BoxCollider>().set_size({1, 2, 1});
    return o;
}

Object& EnemyStage::volume(Object& parent, Vec3 size) {
    Object& o = world.create_object("Volume", &parent);
    // Raised by 1, so that the default box, 2 high, spans 0 to 2 above the parent's origin.
    o.transform().set_local_position({0, 1, 0});
    auto& box = o.add_component<BoxCollider>();
    box.set_size(size);
    // A trigger reports overlaps without pushing the player back out.
    box.set_is_trigger(true);
    return o;
}

float EnemyStage::yaw(const Object& o) {
    const Vec3 f = o.transform().forward();
    // Measured from +z toward +x: a forward of +x gives 90, while -x gives -90, which wraps to
    // 270.
    return wrap_degrees_360(std::atan2(f.x, f.z) * kRadToDeg);
}

int EnemyStage::log_count(std::string_view text) const {
    int n = 0;
    // Counts lines equal to the whole text, not lines that merely contain it.
    for (const auto& line : log.lines())
        if (line.text == text) ++n;
    return n;
}

}  // namespace afus::test
