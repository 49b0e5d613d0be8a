// Two aids that put an identifier of the device on screen.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/graphic.h"

namespace afus {

// ---------------------------------------------------------------- GetAdID
// Writes a fixed notice into `adIdText` instead of the advertising
// identifier, which only the mobile ads SDK can read.
class GetAdID : public Component {
    AFUS_COMPONENT(GetAdID, Component)
    static void describe(Describe<GetAdID>& d);

    static constexpr const char* kNotice =
        "Running on Android: reading the advertising ID needs the mobile ads SDK.";

    // ---- settings
    Ref<Text> adIdText;  // empty: nothing is written

    // ---- phases
    void start() override;

private:
    Sequence write_notice();
};

// ---------------------------------------------------------------- ShowDeviceIDFull
// Builds its own overlay on start: a "Canvas" (screen overlay, scaled with
// the screen, hit by the pointer) holding a white "Background" behind a black
// "DeviceIDText" that reads "📱 Device ID:\n" and the MD5 digest of the
// device's unique identifier as 32 upper-case hexadecimal digits, or a notice
// when the device has none. It keeps no reference to what it built: each
// start builds one more overlay. The overlay is a child of this component's
// object, so a scene hides it by hiding that object.
class ShowDeviceIDFull : public Component {
    AFUS_COMPONENT(ShowDeviceIDFull, Component)
    static void describe(Describe<ShowDeviceIDFull>& d);

    static constexpr const char* kNoIdentifier = "⚠️ Device ID غير متوفر!";
    static constexpr const char* kHeading = "📱 Device ID:\n";

    // ---- phases
    void start() override;

    // ---- queries
    // The digest text of `identifier`, or "" for an empty one (or without MD5).
    static std::string hashed_identifier(const std::string& identifier);
    // What the overlay shows after the heading.
    static std::string message_for(const std::string& identifier);
};

}  // namespace afus
