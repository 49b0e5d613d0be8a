// SwordDamage: the sword's trigger volume. Each physics step a collider stays
// in it while the swing's flag (`attack` of the BoolAttackPP in SS) is up, it
// calls, on the collider's object, the first of these it carries, once:
//
//   Health.TakeDamage(damage)   akrabbbbb.mortt      bliseeee.mortt
//   EnirjeSpedd.blise           barmillll.razzz      ObjectMover.MoveUpAndReturn
//   BliSEwaHCHE.mortt           StatueMovement.siff
//
// So a target stays hit on every step of the swing's active part. Any other
// object is left alone.
//
//   settings  damage (25), SS (the swing's BoolAttackPP; empty: never hits)
//   phases    trigger stay
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace afus {

class SwordDamage : public Component {
    AFUS_COMPONENT(SwordDamage, Component)
    static void describe(Describe<SwordDamage>& d);

    struct Operation {
        std::string_view type;
        std::string_view method;
    };
    static constexpr Operation kOperations[] = {
        {"Health", "TakeDamage"},  {"akrabbbbb", "mortt"},        {"bliseeee", "mortt"},
        {"EnirjeSpedd", "blise"},  {"barmillll", "razzz"},        {"ObjectMover", "MoveUpAndReturn"},
        {"BliSEwaHCHE", "mortt"},  {"StatueMovement", "siff"},
    };

    // ---- settings
    float damage = 25.0f;
    // A BoolAttackPP (context subsystem), read by its field name: the
    // context subsystem builds on the player, not the other way round.
    Ref<Component> SS;

    // ---- phases
    void on_trigger_stay(Collider& other) override;

    // ---- queries
    bool swinging() const;
};

}  // namespace afus
