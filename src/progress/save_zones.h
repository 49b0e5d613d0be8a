// The two save volumes: trigger volumes with no settings that make the
// level's pending world changes permanent when the player walks in.
#pragma once

#include "platform/core/component.h"

namespace afus {

// ---- SaveZone: commits the coins collected since the last save (CoinManager)
class SaveZone : public Component {
    AFUS_COMPONENT(SaveZone, Component)
    void on_trigger_enter(Collider& other) override;  // "Player" only; nothing without a manager
};

// ---- zoneee: commits every broken barrel (barmillll.SaveAndDestroy) of the loaded scene
class zoneee : public Component {
    AFUS_COMPONENT(zoneee, Component)
    void on_trigger_enter(Collider& other) override;  // "Player" only; logs "🚩 اللاعب دخل منطقة الحفظ"
};

}  // namespace afus
