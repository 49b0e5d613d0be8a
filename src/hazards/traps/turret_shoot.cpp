/*
 * Casts one ray along the turret's forward axis each frame and lets its hit decide both the aiming
 * line and the shot. update counts the cooldown down and calls Shoot, which spawns the bullet and
 * starts Recoil as a sequence that finishes in a later frame. Recoil and on_disable share
 * isRecoiling and originalPosition, so start must have stored the rest position before either one
 * moves the turret.
 */
#include "hazards/traps/turret_shoot.h"

#include <memory>

#include "platform/core/check.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace afus {

AFUS_DEFINE_COMPONENT(TurretShoot)

void TurretShoot::describe(Describe<TurretShoot>& d) {
    AFUS_FIELD(d, bulletTemplate);
    AFUS_FIELD(d, muzzleSmokeEffect);
    AFUS_FIELD(d, firePoint);
    AFUS_FIELD(d, detectionRange);
    AFUS_FIELD(d, fireRate);
    AFUS_FIELD(d, bulletSpeed);
    AFUS_FIELD(d, visionMask);
    AFUS_FIELD(d, playerOnlyMask);
    AFUS_FIELD(d, shootSound);
    AFUS_FIELD(d, fireCooldown);
    AFUS_FIELD(d, isRecoiling);
    AFUS_FIELD(d, originalPosition);
    AFUS_FIELD(d, lineRenderer);
}

void TurretShoot::start() {
    // Recoil offsets from this stored value, not from the current position, so repeated kicks
    // cannot add up to a drift.
    originalPosition = transform().local_position();
    LineRenderer& line = object().add_component<LineRenderer>();
    line.start_width = 0.05f;
    line.end_width = 0.05f;
    auto material = std::make_shared<Material>();
    material->name = "Sprites/Default";
    material->lit = false;
    material->set_transparent(true);
    line.set_material(std::move(material));
    line.start_color = {1, 0, 0, 0.2f};
    line.end_color = {1, 0, 0, 0.2f};
    line.set_position_count(2);
    lineRenderer = &line;
}

void TurretShoot::update() {
    // Keeps falling below zero while no player is in sight, so the first sighting after a long gap
    // fires at once.
    fireCooldown -= world().time().delta_time;

    const Vec3 origin = transform().position();
    const Vec3 forward = transform().forward().normalized();
    Vec3 end = origin + forward * detectionRange;
    bool show_line = true;
    if (auto hit = PhysicsSystem::of(world()).raycast(origin, forward, detectionRange, visionMask)) {
        end = hit->point;
        // Only the object the ray hit is tested: a wall on a visionMask layer in front of the
        // player stops the shot, and the line ends at the wall.
        if (hit->object && playerOnlyMask.contains(hit->object->layer())) {
            if (fireCooldown <= 0) {
                Shoot();
                // At fireRate 4 the next shot waits 0.25 s. The value is set, not added, so time
                // already run below zero is not carried over.
                fireCooldown = 1.0f / fireRate;
            }
            // Also reached during the cooldown, so the line stays hidden for as long as the ray
            // meets the player.
            show_line = false;
        }
    }
    if (LineRenderer* line = lineRenderer.get()) {
        line->set_enabled(show_line);
        line->set_position(0, origin);
        line->set_position(1, end);
    }
}

void TurretShoot::on_disable() {
    // Acts only in mid-kick; a turret at rest keeps whatever position it has.
    if (!isRecoiling) return;
    transform().set_local_position(originalPosition);
    isRecoiling = false;
}

void TurretShoot::Shoot() {
    const Object* bullet_template = bulletTemplate.get();
    Object* point = firePoint.get();
    AFUS_FAIL_SOFT(bullet_template && point,
                   "no bulletTemplate or firePoint on \"" + object().path() + "\"; nothing fired");
    const Transform& at = point->transform();
    Object& bullet = world().instantiate(*bullet_template, at.position(), at.rotation());
    if (RigidBody* body = bullet.get_component<RigidBody>()) body->set_velocity(at.forward() * bulletSpeed);
    world().destroy(bullet, kBulletLife);

    if (const Object* smoke_template = muzzleSmokeEffect.get()) {
        Object& smoke = world().instantiate(*smoke_template, at.position(), at.rotation(), point);
        world().destroy(smoke, kSmokeLife);
    }
    if (AudioSource* s = shootSound.get()) s->play();
    // A shot during a kick still fires but starts no second sequence, so two of them never reset
    // the position and flag under each other.
    if (!isRecoiling) start_sequence(Recoil());
}

Sequence TurretShoot::Recoil() {
    isRecoiling = true;
    transform().set_local_position(originalPosition + Vec3{0, kRecoilLift, 0});
    co_await wait_seconds(kRecoilTime);
    transform().set_local_position(originalPosition);
    isRecoiling = false;
}

}  // namespace afus
