#include "camera/camera_player.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "player/contract/player_contract.h"
#include "player/other_script.h"

namespace afus {

namespace {

constexpr std::string_view kLookHorizontal = "Horizontal1";
constexpr std::string_view kLookVertical = "Vertical1";

// Follow speeds by player state (blend factor per second).
constexpr float kFollowDead = 0;
constexpr float kFollowDebo = 19;
constexpr float kFollowLocomotion = 2.5f;

// Low bound tested first, as mainstream engines clamp: a scene that sets
// minAngle above maxAngle gets minAngle, not std::clamp's undefined behaviour.
float clamp_low_first(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// Shows or hides the skinned renderers of `o` and its active descendants.
// Walks the hierarchy itself: this runs every frame and must not allocate.
void show_skinned_meshes(Object& o, bool show) {
    if (!o.active_in_hierarchy()) return;
    for (const auto& c : o.components()) {
        if (c->is_destroyed() || !c->type().is_a(MeshRenderer::static_type())) continue;
        auto& renderer = static_cast<MeshRenderer&>(*c);
        if (renderer.skinned) renderer.set_enabled(show);
    }
    for (Object* child : o.children()) show_skinned_meshes(*child, show);
}

// "(x, y, z)" with two decimals each: how vectors read in log lines.
std::string vector_text(Vec3 v) {
    char buf[96];
    // + 0.0f: a negative zero reads "0.00", not "-0.00".
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x + 0.0f),
                  static_cast<double>(v.y + 0.0f), static_cast<double>(v.z + 0.0f));
    return buf;
}

}  // namespace

// ---------------------------------------------------------------- settings groups

void CameraSettings::describe(Describe<CameraSettings>& d) {
    AFUS_FIELD(d, camPositionOffsetLeft);
    AFUS_FIELD(d, camPositionOffsetRight);
    AFUS_FIELD(d, AknoCam);
    AFUS_FIELD(d, Normal);
    AFUS_FIELD(d, ShootingNormal);
    AFUS_FIELD(d, ShootingAkno);
    AFUS_FIELD(d, UICamera);
    AFUS_FIELD(d, mouseXSensitivity);
    AFUS_FIELD(d, mouseYSensitivity);
    AFUS_FIELD(d, minAngle);
    AFUS_FIELD(d, maxAngle);
    AFUS_FIELD(d, rotationSpeed);
    AFUS_FIELD(d, maxCheckDist);
    AFUS_FIELD(d, fieldOfView);
    AFUS_FIELD(d, zoomFieldOfView);
    AFUS_FIELD(d, zoomSpeed);
    AFUS_FIELD(d, hideMeshWhenDistance);
}

void MovementSettings::describe(Describe<MovementSettings>& d) { AFUS_FIELD(d, movementLerpSpeed); }

// ---------------------------------------------------------------- CameraPlayer

AFUS_DEFINE_COMPONENT(CameraPlayer)

void CameraPlayer::describe(Describe<CameraPlayer>& d) {
    AFUS_FIELD(d, otherScript);
    AFUS_FIELD(d, target);
    AFUS_FIELD(d, autoTargetPlayer);
    AFUS_FIELD(d, wallLayers);
    AFUS_FIELD(d, Mosades);
    d.enumeration("shoulder", &CameraPlayer::shoulder, {"Right", "Left"});
    AFUS_FIELD(d, cameraSettings);
    AFUS_FIELD(d, movement);
    AFUS_FIELD(d, newX);
    AFUS_FIELD(d, newY);
    d.property("mainCamera", &CameraPlayer::main_camera, &CameraPlayer::set_main_camera)
        .property("pivot", &CameraPlayer::pivot, &CameraPlayer::set_pivot);
    AFUS_FIELD(d, Player);
    AFUS_FIELD(d, Eyes);
    AFUS_FIELD(d, Ee);
    AFUS_FIELD(d, playerrrr);
    d.method("Zoom", &CameraPlayer::Zoom)
        .method("SwitchShoulders", &CameraPlayer::SwitchShoulders)
        .method("mosadesOn", &CameraPlayer::mosadesOn)
        .method("mosadesOff", &CameraPlayer::mosadesOff)
        .method("NormalShoot", &CameraPlayer::NormalShoot)
        .method("AknoShoot", &CameraPlayer::AknoShoot)
        .method("SOB", &CameraPlayer::SOB)
        .method("Ayi", &CameraPlayer::Ayi);
}

void CameraPlayer::start() {
    main_camera_ = Camera::main(world());
    pivot_ = object().child(0);
    if (OtherScript* other = otherScript.get()) {
        cameraSettings.AknoCam = other->AknoCam;
        log_message("AknoCam تم استلامه من سكربت آخر: " + vector_text(cameraSettings.AknoCam));
    }
}

Vec3 CameraPlayer::shoulder_offset() const {
    return shoulder == Shoulder::Left ? cameraSettings.camPositionOffsetLeft : cameraSettings.camPositionOffsetRight;
}

void CameraPlayer::update() {
    const InputSystem& input = world().system<InputSystem>();
    float h = input.axis(kLookHorizontal);
    float v = input.axis(kLookVertical);
    // Keys and a stick pushed straight sideways give one look axis, which the
    // both-axes rule never counts as looking, so after a look the counter
    // never restarts and the view stays turned away. For the keyboard and the
    // gamepad (the device axes) any look counts; the on-screen look control,
    // where a finger always drifts on both axes, keeps the rule.
    bool device_look = input.device_axis_raw(kLookHorizontal) != 0 || input.device_axis_raw(kLookVertical) != 0;
    if (device_look || (h != 0 && v != 0)) {
        Eyes = true;
        Ee = 0;
    } else if (h == 0 && v == 0) {
        Eyes = false;
        // Saturates: after years of idle frames a wrapped counter would pass 1
        // again and yank the orbit back (and signed overflow is undefined).
        if (Ee < INT_MAX) ++Ee;
    }

    if (target) {
        orbit(h, v);
        wall_check();
        mesh_check();
    }

    // The first idle frame only: the orbit target swings back to the player's facing.
    if (Ee == 1) {
        if (Object* p = Player.get()) {
            Vec3 e = p->transform().local_euler_angles();
            newX = e.y;
            newY = e.x;
        }
    }
}

void CameraPlayer::orbit(float h, float v) {
    Object* p = pivot_.get();
    if (!p) return;
    const CameraSettings& s = cameraSettings;
    if (!Mosades) {
        newX += s.mouseXSensitivity * h;
        newY -= s.mouseYSensitivity * v;  // pushing the look control up lowers the pitch value
    }
    newX = repeat(newX, 360.0f);
    newY = clamp_low_first(newY, s.minAngle, s.maxAngle);
    Transform& t = p->transform();
    Quat goal = Quat::from_euler(newY, newX, 0);
    t.set_local_rotation(slerp(t.local_rotation(), goal, world().time().delta_time * s.rotationSpeed));
}

void CameraPlayer::wall_check() {
    Object* p = pivot_.get();
    Camera* cam = main_camera_.get();
    if (!p || !cam) return;
    float reach = std::fabs(shoulder_offset().z);
    Vec3 from = p->transform().position();
    Transform& ct = cam->transform();
    Vec3 dir = ct.position() - from;
    std::optional<PhysicsHit> hit =
        PhysicsSystem::of(world()).sphere_cast(from, cameraSettings.maxCheckDist, dir, reach, wallLayers);
    if (hit) {
        // No blend on the way in: a lerp would show the wall's inside for a few frames.
        ct.set_position(from + dir.normalized() * hit->distance);
        return;
    }
    shoulder_offset_step();
}

void CameraPlayer::shoulder_offset_step() {
    Camera* cam = main_camera_.get();
    if (!cam) return;
    Transform& ct = cam->transform();
    float t = world().time().delta_time * movement.movementLerpSpeed;
    ct.set_local_position(lerp(ct.local_position(), shoulder_offset(), t));
}

void CameraPlayer::mesh_check() {
    Camera* cam = main_camera_.get();
    Object* t = target.get();
    if (!cam || !t) return;
    // One metre up the target's axis: about the player's chest.
    Vec3 body = t->transform().position() + t->transform().up();
    bool show = distance(cam->transform().position(), body) > cameraSettings.hideMeshWhenDistance;
    show_skinned_meshes(*t, show);
}

void CameraPlayer::late_update() {
    if (Animator* a = playerrrr.get()) {
        const std::string& state = a->current_state_name();
        if (state == contract::state::agheliAmathe) movement.movementLerpSpeed = kFollowDead;
        else if (state == contract::state::debo) movement.movementLerpSpeed = kFollowDebo;
        else if (state == contract::state::BlendTree) movement.movementLerpSpeed = kFollowLocomotion;
    }
    cameraSettings.camPositionOffsetRight = cameraSettings.Normal;

    Object* t = target.get();
    if (!t) {
        if (autoTargetPlayer)
            if (Object* player = world().find_first_with_tag(contract::tag::Player)) target = player;
        return;
    }
    Transform& rig = transform();
    float blend = world().time().delta_time * movement.movementLerpSpeed;
    rig.set_position(lerp(rig.position(), t->transform().position(), blend));
}

// ---------------------------------------------------------------- entry points

void CameraPlayer::Zoom(bool isZooming) {
    Camera* cam = main_camera_.get();
    if (!cam) return;
    const CameraSettings& s = cameraSettings;
    float goal = isZooming ? s.zoomFieldOfView : s.fieldOfView;
    cam->field_of_view += (goal - cam->field_of_view) * clamp01(world().time().delta_time * s.zoomSpeed);
    if (Camera* ui = s.UICamera.get()) ui->field_of_view = cam->field_of_view;
}

void CameraPlayer::SwitchShoulders() { shoulder = shoulder == Shoulder::Left ? Shoulder::Right : Shoulder::Left; }

void CameraPlayer::mosadesOn() { Mosades = false; }

void CameraPlayer::mosadesOff() {
    Mosades = false;
    shoulder_offset_step();
}

void CameraPlayer::NormalShoot() { cameraSettings.camPositionOffsetLeft = cameraSettings.ShootingNormal; }

void CameraPlayer::AknoShoot() { cameraSettings.camPositionOffsetLeft = cameraSettings.ShootingAkno; }

}  // namespace afus
