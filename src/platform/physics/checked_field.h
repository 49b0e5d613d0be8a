// Private to the physics module: a scene field whose value has a rule beyond
// its type (a mass above zero, an axis 0..2, a file of the right kind).
//
// The scene loader tries every value on a scratch component that belongs to
// no object, and reports the field's refusal as the file's one located error.
// A setter can only log, and logging through the object is what a scratch
// instance cannot do; so the rule lives in the field's own type, where the
// loader sees its reason, and the setter checks the same rule for calls
// from code.
//
//     std::string mass_refusal(const float& kg);   // "" when the value is fine
//     using MassField = Checked<float, mass_refusal>;
//     d.property("mass", &RigidBody::mass_field, &RigidBody::set_mass_field);
#pragma once

#include <string>

#include "platform/core/reflect.h"

namespace afus {

template <class M, std::string (*Rule)(const M&)>
struct Checked {
    M value{};
};

template <class M, std::string (*Rule)(const M&)>
struct FieldTraits<Checked<M, Rule>> {
    static constexpr FieldKind kind = FieldTraits<M>::kind;
    static Value to_value(const Checked<M, Rule>& m) { return FieldTraits<M>::to_value(m.value); }
    static std::string from_value(Checked<M, Rule>& m, const Value& v) {
        M candidate = m.value;
        std::string error = FieldTraits<M>::from_value(candidate, v);
        if (error.empty()) error = Rule(candidate);
        if (error.empty()) m.value = std::move(candidate);
        return error;
    }
};

// Who refused, for a setter's log line: "Level/Crate (RigidBody)", or
// "RigidBody (no object)" on a component that belongs to no object yet.
std::string owner_label(const Component& c);

// A number as a level designer wrote it: "-1", "0.25", not "-1.000000".
std::string number_text(double v);

}  // namespace afus
