// OtherScript: holds the camera's shoulder offset for a level; the camera
// rig copies it into its settings once, on start.
#pragma once

#include "platform/core/component.h"

namespace afus {

class OtherScript : public Component {
    AFUS_COMPONENT(OtherScript, Component)
    static void describe(Describe<OtherScript>& d);

    Vec3 AknoCam{1, 2, 3};  // metres, in the camera rig's frame
};

}  // namespace afus
