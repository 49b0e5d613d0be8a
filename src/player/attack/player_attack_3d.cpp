/*
 * Runs the throw from key or button press to the projectile's end. ShootFireball checks the
 * conditions and starts throw_fireball, a sequence that plays the pose, waits, then spawns the
 * copy and saves the lowered count. canShoot links the two: it is cleared while the sequence is
 * under way. The copy's own component destroys enemies on contact until its delayed call disables
 * the colliders, and a separate component polls the animator to hide a renderer during the pose.
 */
#include "player/attack/player_attack_3d.h"

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "player/contract/player_contract.h"
#include "progress/keys/progress_keys.h"

namespace afus {

// ---------------------------------------------------------------- PlayerAttack3D
AFUS_DEFINE_COMPONENT(PlayerAttack3D)

void PlayerAttack3D::describe(Describe<PlayerAttack3D>& d) {
    AFUS_FIELD(d, fireballTemplate);
    AFUS_FIELD(d, firePoint);
    AFUS_FIELD(d, fireballSpeed);
    AFUS_FIELD(d, pLAYERR);
    AFUS_FIELD(d, canShoot);
    AFUS_FIELD(d, JOZZZZ);
    AFUS_FIELD(d, Bbutton);
    AFUS_FIELD(d, myText);
    d.method("ShootFireball", &PlayerAttack3D::ShootFireball);
}

// The current value is passed as the default, so a scene count of 5 stays 5 when nothing is stored
// yet.
void PlayerAttack3D::start() { JOZZZZ = prefs().get_int(progress_keys::fireball_count, JOZZZZ); }

void PlayerAttack3D::update() {
    if (Text* text = myText.get()) text->set_text(std::to_string(JOZZZZ));
    if (Button* button = Bbutton.get()) button->interactable = JOZZZZ > 0;
    if (world().system<InputSystem>().key_pressed(Key::F)) ShootFireball();
}

void PlayerAttack3D::on_trigger_enter(Collider& other) {
    if (other.object().compare_tag(contract::tag::SAVE)) store_count();
}

void PlayerAttack3D::ShootFireball() {
    // The button greys out at 0 but the key does not: without this test the
    // key spent fireballs the player does not have and stored a negative count.
    if (JOZZZZ <= 0 || !canShoot) return;
    const Animator* anim = pLAYERR.get();
    if (!anim || !anim->is_in_state(contract::state::BlendTree)) return;
    start_sequence(throw_fireball());
}

void PlayerAttack3D::store_count() const {
    prefs().set_int(progress_keys::fireball_count, JOZZZZ);
    // progress_keys::flush_progress is this same flush, but lives in the
    // progress library, which builds on this one.
    prefs().flush();
}

Sequence PlayerAttack3D::throw_fireball() {
    // Cleared before the wait, so a second press while the sequence is suspended returns early in
    // ShootFireball.
    canShoot = false;
    if (Animator* anim = pLAYERR.get()) anim->play(contract::state::owatheJOZZ);
    co_await wait_seconds(0);  // the throw pose shows for a frame before the fireball leaves

    const Object* source = fireballTemplate.get();
    const Object* point = firePoint.get();
    // The count is tested again because it is a public field that may change during the wait. If
    // the template or fire point is missing, nothing is spent.
    if (source && point && JOZZZZ > 0) {
        const Transform& from = point->transform();
        Object& copy = world().instantiate(*source, from.position(), from.rotation());
        if (RigidBody* body = copy.get_component<RigidBody>()) body->set_velocity(from.forward() * fireballSpeed);
        JOZZZZ -= 1;
        // Stored after the decrement: a throw at 3 saves 2.
        store_count();
        world().destroy(copy, kFireballLifetime);
    }
    // Outside the spawn block, so a throw that spawned nothing still allows the next one.
    canShoot = true;
}

// ---------------------------------------------------------------- Fireball3D
AFUS_DEFINE_COMPONENT(Fireball3D)

void Fireball3D::describe(Describe<Fireball3D>& d) {
    AFUS_FIELD(d, lifeTime);
    d.method("DisableCollider", &Fireball3D::DisableCollider);
}

// The delayed call goes by name, so this string has to match the one registered in describe.
void Fireball3D::start() { invoke_later("DisableCollider", kHarmfulSeconds); }

void Fireball3D::on_collision_stay(const Collision& collision) {
    Object* other = collision.object;
    if (other && other->compare_tag(contract::tag::Enemy)) world().destroy(*other);
}

void Fireball3D::DisableCollider() {
    // An object may carry several colliders, and one left enabled could go on reporting contacts.
    std::vector<Collider*> colliders;
    object().get_components(colliders);
    for (Collider* c : colliders) c->set_enabled(false);
}

// ---------------------------------------------------------------- SAIFTRUEEEE
AFUS_DEFINE_COMPONENT(SAIFTRUEEEE)

void SAIFTRUEEEE::describe(Describe<SAIFTRUEEEE>& d) { AFUS_FIELD(d, sayff); }

void SAIFTRUEEEE::update() {
    const Animator* anim = sayff.get();
    Renderer* renderer = object().get_component<Renderer>();
    if (!anim || !renderer) return;
    // Set both ways each update, so the renderer comes back once the animator leaves the throw
    // state.
    renderer->set_enabled(!anim->is_in_state(contract::state::owatheJOZZ));
}

}  // namespace afus
