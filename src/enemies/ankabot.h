// The spider on the navigation mesh: it walks its waypoints in a cycle with a
// NavigationAgent and, while its chase flag Ywalath is set (only a scene sets
// it), walks at the player instead, giving up for good beyond 30 m.
//
// Arrival is measured against the destination chosen this frame, so each
// waypoint is reached once and the next is taken at once; near the player
// during a chase the destination stays the player.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/navigation/navigation_agent.h"

namespace afus {

// settings WayPoint, ZOMBIE, TGT, Ywalath; state DistinationPoint,
// DestancePoint, PatrolPoints, DistancePlayer; phases start, update
class ankabot : public Component {
    AFUS_COMPONENT(ankabot, Component)
    static void describe(Describe<ankabot>& d);

    static constexpr float kArrivalDistance = 4.5f;  // metres from a waypoint
    static constexpr float kGiveUpDistance = 30.0f;  // metres from the player

    ObjectRef DistinationPoint;      // the current destination
    std::vector<ObjectRef> WayPoint; // the patrol cycle
    float DestancePoint = 0;         // metres to the destination
    int PatrolPoints = 0;            // the waypoint walked to
    Ref<NavigationAgent> ZOMBIE;
    ObjectRef TGT;                   // the player
    float DistancePlayer = 0;        // metres to the player
    bool Ywalath = false;            // chasing

    void start() override;
    void update() override;

private:
    // WayPoint[i], or empty when there is no such entry.
    ObjectRef waypoint(int i) const;
    // PatrolPoints back inside the list (0 for an empty list).
    void wrap_index();
};

}  // namespace afus
