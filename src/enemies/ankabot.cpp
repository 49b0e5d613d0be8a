/*
 * Each frame measures the player, chooses a goal (the player in a chase, else the current
 * waypoint), steps the patrol index on arrival and hands the goal's position to the agent. Fields
 * set by the scene are range-checked before they index the list.
 */
#include "enemies/ankabot.h"

#include "platform/core/object.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ankabot)

void ankabot::describe(Describe<ankabot>& d) {
    AFUS_FIELD(d, DistinationPoint);
    AFUS_FIELD(d, WayPoint);
    AFUS_FIELD(d, DestancePoint);
    AFUS_FIELD(d, PatrolPoints);
    AFUS_FIELD(d, ZOMBIE);
    AFUS_FIELD(d, TGT);
    AFUS_FIELD(d, DistancePlayer);
    AFUS_FIELD(d, Ywalath);
}

ObjectRef ankabot::waypoint(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= WayPoint.size()) return {};
    return WayPoint[static_cast<std::size_t>(i)];
}

void ankabot::wrap_index() {
    if (PatrolPoints < 0 || static_cast<std::size_t>(PatrolPoints) >= WayPoint.size()) PatrolPoints = 0;
}

void ankabot::start() {
    wrap_index();
    DistinationPoint = waypoint(PatrolPoints);
}

void ankabot::update() {
    const Vec3 here = transform().position();
    const Object* player = TGT.get();
    // Without a player the last distance stays, and the patrol runs even if Ywalath is set.
    if (player) DistancePlayer = distance(here, player->transform().position());

    bool chasing = Ywalath && player;
    if (chasing) {
        DistinationPoint = TGT;
        // Cleared during the chase so that the patrol resumes from the first waypoint after giving
        // up.
        PatrolPoints = 0;
        if (DistancePlayer > kGiveUpDistance) {
            Ywalath = false;
            chasing = false;
            DistinationPoint = waypoint(0);
        }
    } else {
        wrap_index();
        DistinationPoint = waypoint(PatrolPoints);
    }

    const Object* goal = DistinationPoint.get();
    if (!goal) return;
    DestancePoint = distance(here, goal->transform().position());
    if (!chasing && DestancePoint < kArrivalDistance && !WayPoint.empty()) {
        // With three waypoints, index 2 wraps to 0. An empty next entry leaves this frame's
        // destination unchanged.
        PatrolPoints = (PatrolPoints + 1) % static_cast<int>(WayPoint.size());
        if (ObjectRef next = waypoint(PatrolPoints); next.get()) DistinationPoint = next;
    }
    if (NavigationAgent* agent = ZOMBIE.get(); agent && DistinationPoint.get())
        agent->set_destination(DistinationPoint->transform().position());
}

}  // namespace afus
