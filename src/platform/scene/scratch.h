// Scratch instances: components made only to try values on while a scene
// file is checked, never part of a scene.
//
// Each one sits on its own object under an inactive root in a private world,
// so no lifecycle call runs, yet a setter that names its object in a refusal
// or looks at its object's other components works as on a real one. A bare
// instance with no object would crash there.
#pragma once

#include <memory>
#include <string>

#include "platform/core/reflect.h"
#include "platform/core/value.h"

namespace afus {

class World;
class Object;
class Component;

class ScratchInstances {
public:
    ScratchInstances();
    ~ScratchInstances();
    ScratchInstances(const ScratchInstances&) = delete;
    ScratchInstances& operator=(const ScratchInstances&) = delete;

    // A fresh instance of a concrete `type` on an object of its own; null for
    // an abstract type.
    Component* make(const TypeInfo& type);
    // Sets `field` of `c` to `v` as the scene loader would; "" or the field's
    // refusal. What the setter logs is dropped: the same value is set again,
    // and logged, on the real component when the scene is built.
    static std::string try_value(Component& c, const FieldInfo& field, const Value& v);

private:
    std::unique_ptr<World> world_;
    Object* parking_ = nullptr;
};

}  // namespace afus
