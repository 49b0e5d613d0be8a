// LogTester: runs the error-line filter once on a fixed bilingual sample at
// start, so a build that breaks the filter's handling of "\r\n" or Arabic
// text shows it in the first frame rather than in a player's log.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace afus {

class LogTester : public Component {
    AFUS_COMPONENT(LogTester, Component)
    static void describe(Describe<LogTester>& d);

    static constexpr std::string_view kSample =
        "اللعبة بدأت\r\nError: فشل التحميل\r\nException: لم يتم العثور\r\nتمت المرحلة بنجاح\r\nمرحلة جديدة بدأت";

    void start() override;
};

}  // namespace afus
