/*
 * Exposes the one offset field; nothing here runs per frame.
 */
#include "player/other_script.h"

namespace afus {

AFUS_DEFINE_COMPONENT(OtherScript)

void OtherScript::describe(Describe<OtherScript>& d) { AFUS_FIELD(d, AknoCam); }

}  // namespace afus
