/*
 * Takes an object as a child when the linking message arrives.
 */
#include "context/linck_positionnnn.h"

#include "platform/core/object.h"

namespace afus {

AFUS_DEFINE_COMPONENT(linckPositionnnn)

void linckPositionnnn::describe(Describe<linckPositionnnn>& d) {
    AFUS_FIELD(d, pp);
    d.method("sotiLinc", &linckPositionnnn::sotiLinc);
}

void linckPositionnnn::sotiLinc() {
    Object* attached = pp.get();
    // Refuses itself and its own ancestors, since either would make the hierarchy a loop.
    if (attached && attached != &object() && !object().is_descendant_of(*attached))
        attached->set_parent(&object(), true);
}

}  // namespace afus
