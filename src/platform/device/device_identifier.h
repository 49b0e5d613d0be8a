// Device unique identifier: a string that stays the same for this device
// across runs, possibly empty when the device has none.
//
// On Linux it is the machine id: the contents of /etc/machine-id, else of
// /var/lib/dbus/machine-id, without surrounding white space. A file that is
// missing, empty, longer than 4 KiB or still says "uninitialized" (systemd's
// first-boot marker) does not count, and the next one is tried. A missing file
// is normal and silent; a file that exists but cannot be read logs one warning
// naming it.
//
// Main thread only.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace afus {

// The override when one is set, else read_machine_id() of the default paths.
std::string device_unique_identifier();

// Tests and scenarios pin the identifier; an empty string stands for a device
// without one. std::nullopt goes back to the device.
void set_device_identifier_override(std::optional<std::string> identifier);

// The first usable identifier among these files, in order; empty when none is.
std::string read_machine_id(std::span<const std::string> paths);

// /etc/machine-id, then /var/lib/dbus/machine-id.
std::span<const std::string> default_machine_id_paths();

}  // namespace afus
