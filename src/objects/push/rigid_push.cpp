/*
 * Lets the player push a rigid stone along X, with rays probing for obstacles. Each probe picks
 * its ray length from the player's facing and stores whether it hit; the push objects read the
 * right-hand result through darwat before moving. Both push types run the same push_frame template
 * and differ only in the offset function they pass, so a change to the shared steps affects both.
 * The body must be fetched in start before a push can move anything.
 */
#include "objects/push/rigid_push.h"

#include "context/probe_ray.h"
#include "objects/push/push_common.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(NnZizzAdarWATT)
AFUS_DEFINE_COMPONENT(NnzizzAgoucheee)
AFUS_DEFINE_COMPONENT(zizzDvelopiiiii)
AFUS_DEFINE_COMPONENT(zizzzzFinnnnn)

namespace {

constexpr float kShortRay = 0.5f;  // metres, on the side the player faces
constexpr float kLongRay = 2.0f;

// Without a facing the ray has no length to take: the flag keeps its value.
template <class Probe>
void side_probe(Probe& self, bool& flag, bool short_when_right) {
    // short_when_right is true for NnZizzAdarWATT and false for NnzizzAgoucheee. Facing right, the
    // first therefore casts 0.5 m and the second 2 m; facing left the lengths swap.
    const PlayerMovement* movement = self.coti.get();
    if (!movement) return;
    self.dastons = (movement->rr == short_when_right) ? kShortRay : kLongRay;
    flag = cast_probe_ray(self, self.dastons, self.layermask).has_value();
}

template <class Push>
void describe_push(Describe<Push>& d) {
    AFUS_FIELD(d, gouch);
    AFUS_FIELD(d, darwat);
    AFUS_FIELD(d, playerACTOR);
    AFUS_FIELD(d, pllayer);
    AFUS_FIELD(d, coti);
    AFUS_FIELD(d, HH);
    AFUS_FIELD(d, interactionDistance);
    AFUS_FIELD(d, isInteracting);
    AFUS_FIELD(d, moveSpeed);
    AFUS_FIELD(d, rb);
}

template <class Push>
void fetch_body(Push& self) {
    self.rb = self.object().template get_component<RigidBody>();
    // The error does not disable the component: push_frame still tracks the distance but returns
    // before moving the player or the stone.
    if (!self.rb) log_error("❌ لا يوجد جسم صلب على هذا الكائن: " + self.object().name());
}

// `offset(rr)` gives the player's X offset from the stone for a facing.
template <class Push, class Offset>
void push_frame(Push& self, Offset offset) {
    Object* player = self.playerACTOR.get();
    if (!player) return;
    const float apart = distance(self.transform().position(), player->transform().position());
    if (apart > self.interactionDistance) {
        // The flag is tested before it changes, so each message is logged once per crossing and
        // not every frame.
        if (self.isInteracting) {
            self.isInteracting = false;
            log_message("Player ابتعد، أوقف التفاعل");
        }
        return;
    }
    if (!self.isInteracting) {
        self.isInteracting = true;
        log_message("Player قريب، بدأ التفاعل");
    }

    // The guards come after the distance check, so isInteracting follows distance alone and stays
    // true while a pull is blocked.
    if (push::pull_blocked(self.HH)) return;
    RigidBody* body = self.rb.get();
    if (!body || !push::in_state(self.pllayer, contract::state::dhagar)) return;
    const PlayerMovement* movement = self.coti.get();
    if (!movement) return;
    // The player is placed from the stone's current position before this frame's movement is
    // requested, and even when the stick is at rest.
    push::set_world_x(*player, self.transform().position().x + offset(movement->rr));

    float h = self.world().template system<InputSystem>().axis_raw("Horizontal");
    const NnZizzAdarWATT* right_side = self.darwat.get();
    // With the right side blocked, h = 1 becomes 0 while h = -1 passes, so the stone can still be
    // moved away. An empty darwat blocks nothing.
    if (right_side && right_side->tuchiDarwat && h >= 0) h = 0;
    // Scaling by delta_time keeps the speed independent of frame rate: h = 1 at speed 2 over 0.02
    // s gives 0.04 m.
    const float dx = h * self.moveSpeed * self.world().time().delta_time;
    body->move_position(body->position() + Vec3{dx, 0, 0});
}

}  // namespace

// ---------------------------------------------------------------- side probes
void NnZizzAdarWATT::describe(Describe<NnZizzAdarWATT>& d) {
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
    AFUS_FIELD(d, coti);
    AFUS_FIELD(d, tuchiDarwat);
}
void NnZizzAdarWATT::update() { side_probe(*this, tuchiDarwat, true); }

void NnzizzAgoucheee::describe(Describe<NnzizzAgoucheee>& d) {
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
    AFUS_FIELD(d, coti);
    AFUS_FIELD(d, tuchiGouch);
}
void NnzizzAgoucheee::update() { side_probe(*this, tuchiGouch, false); }

// ---------------------------------------------------------------- push objects
void zizzDvelopiiiii::describe(Describe<zizzDvelopiiiii>& d) {
    describe_push(d);
    AFUS_FIELD(d, DsGoch);
    AFUS_FIELD(d, DsDarwat);
}
void zizzDvelopiiiii::start() { fetch_body(*this); }
void zizzDvelopiiiii::update() {
    push_frame(*this, [this](bool right) { return right ? DsDarwat : DsGoch; });
}

void zizzzzFinnnnn::describe(Describe<zizzzzFinnnnn>& d) { describe_push(d); }
void zizzzzFinnnnn::start() { fetch_body(*this); }
void zizzzzFinnnnn::update() {
    // With the stone at X = 10 the player is held at 7.3 facing right and at 12.7 facing left, so
    // the player faces the stone either way.
    push_frame(*this, [](bool right) { return right ? -kHold : kHold; });
}

}  // namespace afus
