// Coin: a persistent coin with a trigger volume. Picked up, it hides and tells
// the level's CoinManager; it stays gone in later runs only once a SaveZone
// has committed it. Its key is "coin_" + its position text, so two coins that
// print the same position share one key.
//
// Coin, in order:
//   state   coinID (on creation; also its store key)
//   phases  awake, start (hides when stored, while a manager exists)
//   events  trigger enter (colliders tagged "Player" only); plays no sound
#pragma once

#include <string>

#include "platform/core/component.h"

namespace afus {

class Coin : public Component {
    AFUS_COMPONENT(Coin, Component)
    static void describe(Describe<Coin>& d);

    // ---- state
    std::string coinID;

    // ---- phases
    void awake() override;
    void start() override;

    // ---- events
    void on_trigger_enter(Collider& other) override;
};

}  // namespace afus
