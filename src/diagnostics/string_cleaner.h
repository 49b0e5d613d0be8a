// StringCleaner: takes the error lines out of a log text, for showing a log
// to a player or a tester without the alarming parts.
#pragma once

#include <string>
#include <string_view>

namespace afus {

struct StringCleaner {
    // Splits at every line feed and carriage return (so "\r\n" separates and
    // blank lines vanish), drops the lines that contain "Error" or
    // "Exception" in any letter case, and joins the rest with "\n".
    static std::string RemoveErrorLines(std::string_view text);
};

}  // namespace afus
