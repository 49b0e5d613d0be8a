// DebugSilencer: while enabled, listens to every log line and ignores it.
// The line is still written wherever the log writes it; this is a hook a
// build can fill, not a mute.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace afus {

class DebugSilencer : public Component {
    AFUS_COMPONENT(DebugSilencer, Component)
    static void describe(Describe<DebugSilencer>& d);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // The listener: message text, stack trace, log kind.
    void SuppressLogs(std::string_view message, std::string_view stackTrace, LogLevel kind);

    bool listening() const { return listener_ != 0; }

private:
    LogListenerId listener_ = 0;
};

}  // namespace afus
