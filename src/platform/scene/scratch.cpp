/*
 * Creates throwaway components in a private world and runs field setters on them with logging
 * muted.
 */
#include "platform/scene/scratch.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace afus {

ScratchInstances::ScratchInstances() : world_(std::make_unique<World>()) {
    // Deactivated before make() parents anything here, so a new holder already has an inactive
    // parent when its component is added.
    parking_ = &world_->create_object("(scratch)");
    parking_->set_active(false);
}

ScratchInstances::~ScratchInstances() = default;

Component* ScratchInstances::make(const TypeInfo& type) {
    if (!type.create) return nullptr;
    Object& holder = world_->create_object(type.name, parking_);
    return holder.add_component(type);
}

std::string ScratchInstances::try_value(Component& c, const FieldInfo& field, const Value& v) {
    LogMute mute;
    return field.set(c.type().self(&c), v);
}

}  // namespace afus
