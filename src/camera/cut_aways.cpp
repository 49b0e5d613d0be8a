/*
 * Stages timed moments by switching objects, cameras and animators on and off. For the main
 * cut-away, gfgfgfg::Afus enables the CameraAndKinematicWithList on its own object; once that
 * component's Afus has raised startSequence, late_update starts cut_away, which finally disables
 * both components. The pair must therefore share one object. The other three components work
 * independently: a call starts one, and the player's collider staying in a trigger drives two. An
 * empty reference just skips its step.
 */
#include "camera/cut_aways.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(CameraAndKinematicWithList)
AFUS_DEFINE_COMPONENT(gfgfgfg)
AFUS_DEFINE_COMPONENT(CameraToggle)
AFUS_DEFINE_COMPONENT(StopCameraaaa)
AFUS_DEFINE_COMPONENT(TruiFin)

namespace {

constexpr std::string_view kPlayerTag = "Player";

void disable_image(Object* o) {
    if (!o) return;
    if (Image* image = o->get_component<Image>()) image->set_enabled(false);
}

}  // namespace

// ---------------------------------------------------------------- CameraAndKinematicWithList

void CameraAndKinematicWithList::describe(Describe<CameraAndKinematicWithList>& d) {
    AFUS_FIELD(d, mainCamera);
    AFUS_FIELD(d, newCamera);
    AFUS_FIELD(d, targetRigidbody);
    AFUS_FIELD(d, objectsToHide);
    AFUS_FIELD(d, startSequence);
    AFUS_FIELD(d, hasStarted);
    AFUS_FIELD(d, starr);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, fff);
    d.method("Afus", &CameraAndKinematicWithList::Afus);
}

void CameraAndKinematicWithList::Afus() {
    starr = true;
    startSequence = true;
}

void CameraAndKinematicWithList::hide_list() {
    for (const ObjectRef& r : objectsToHide)
        if (Object* o = r.get()) {
            o->set_active(false);
            log_message("إخفاء: " + o->name());
        }
}

void CameraAndKinematicWithList::late_update() {
    // Repeated every late frame rather than set once, so an X written earlier in the same frame is
    // overwritten with 0.
    if (Animator* p = player.get()) p->set_float(contract::param::X, 0);
    disable_image(fff.get());
    hide_list();
    if (startSequence && !hasStarted) {
        // Set before the start because startSequence stays true until the sequence ends; without
        // this each frame in between would start another run.
        hasStarted = true;
        start_sequence(cut_away());
    }
}

// Counted from the first end of frame, the cameras swap at 2 s, the body is released at 4 s and
// the view returns at 5 s, so the second camera is on for 3 s. References are fetched again after
// each wait because their objects may have gone meanwhile.
Sequence CameraAndKinematicWithList::cut_away() {
    co_await end_of_frame();
    hide_list();
    co_await wait_seconds(2);
    if (Camera* c = mainCamera.get()) c->set_enabled(false);
    if (Camera* c = newCamera.get()) {
        c->object().set_active(true);
        c->set_enabled(true);
    }
    co_await wait_seconds(2);
    if (RigidBody* body = targetRigidbody.get()) body->set_is_kinematic(false);
    co_await wait_seconds(1);
    if (Camera* c = mainCamera.get()) c->set_enabled(true);
    bool swapped_back = false;
    if (Camera* c = newCamera.get()) {
        c->set_enabled(false);
        c->object().set_active(false);
        swapped_back = true;
    }
    // While enabled, late_update hides this list every frame, so no wait may come between showing
    // it and disabling the component, or the next frame would hide it again.
    for (const ObjectRef& r : objectsToHide)
        if (Object* o = r.get()) {
            o->set_active(true);
            log_message("إظهار: " + o->name());
        }
    startSequence = false;
    // Last, in the same frame: switching the pair off ends the cut-away.
    if (swapped_back) {
        if (gfgfgfg* arm = object().get_component<gfgfgfg>()) arm->set_enabled(false);
        set_enabled(false);
    }
}

// ---------------------------------------------------------------- gfgfgfg

void gfgfgfg::describe(Describe<gfgfgfg>& d) {
    AFUS_FIELD(d, pp);
    AFUS_FIELD(d, Player);
    AFUS_FIELD(d, ss1);
    AFUS_FIELD(d, ss2);
    AFUS_FIELD(d, ssahh);
    d.method("Afus", &gfgfgfg::Afus);
}

void gfgfgfg::Afus() {
    Animator* player = Player.get();
    // Outside this state nothing changes: the box stays enabled, so a later Afus can still do the
    // work.
    if (!player || !player->is_in_state(contract::state::BlendTree)) return;
    if (Object* o = ss1.get()) o->set_active(true);
    if (Object* o = ss2.get()) o->set_active(true);
    if (auto* cut = object().get_component<CameraAndKinematicWithList>()) cut->set_enabled(true);
    // With the box off, the probe's ray no longer meets it, so further presses do not arrive
    // through it.
    if (auto* box = object().get_component<BoxCollider>()) box->set_enabled(false);
    if (Object* o = ssahh.get()) o->set_active(false);
    if (Animator* a = pp.get()) a->play("1");
}

// ---------------------------------------------------------------- CameraToggle

void CameraToggle::describe(Describe<CameraToggle>& d) {
    AFUS_FIELD(d, cameraObject);
    AFUS_FIELD(d, mm);
    AFUS_FIELD(d, objectToShow);
    AFUS_FIELD(d, music);
    d.method("ShowCamera", &CameraToggle::ShowCamera);
}

void CameraToggle::ShowCamera() {
    if (Object* o = mm.get())
        if (Animator* a = o->get_component<Animator>()) a->set_enabled(true);
    start_sequence(show());
}

Sequence CameraToggle::show() {
    if (Object* o = cameraObject.get()) o->set_active(true);
    co_await wait_seconds(4);
    if (Object* o = cameraObject.get()) o->set_active(false);
    if (Object* o = music.get()) o->set_active(false);
    if (Object* o = objectToShow.get()) o->set_active(true);
}

// ---------------------------------------------------------------- StopCameraaaa

void StopCameraaaa::describe(Describe<StopCameraaaa>& d) { AFUS_FIELD(d, obj); }

// Runs on each step of contact; leaving the volume does not hide obj again.
void StopCameraaaa::on_trigger_stay(Collider& other) {
    if (!other.object().compare_tag(kPlayerTag)) return;
    if (Object* o = obj.get()) o->set_active(true);
}

// ---------------------------------------------------------------- TruiFin

void TruiFin::describe(Describe<TruiFin>& d) {
    AFUS_FIELD(d, obj);
    AFUS_FIELD(d, fade);
    AFUS_FIELD(d, imagesToHide);
    AFUS_FIELD(d, anim);
    AFUS_FIELD(d, VV);
}

void TruiFin::on_trigger_stay(Collider& other) {
    if (!other.object().compare_tag(kPlayerTag)) return;
    if (Object* o = VV.get()) o->set_active(false);
    if (Animator* f = fade.get()) f->play("finn");
    if (Animator* a = anim.get()) {
        a->set_float(contract::param::X, 0);
        a->set_float(contract::param::Z, 0);
    }
    for (const Ref<Image>& r : imagesToHide)
        if (Image* image = r.get()) image->set_enabled(false);
    // Each step of contact queues its own delayed show. The first to finish activates obj and
    // later ones repeat the call, so the 1.2 s count from entering, not from leaving.
    start_sequence(show_later());
}

Sequence TruiFin::show_later() {
    co_await wait_seconds(1.2f);
    if (Object* o = obj.get()) o->set_active(true);
}

}  // namespace afus
