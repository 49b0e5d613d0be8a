#include "platform/core/check.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"

namespace afus::detail {

std::string function_label(std::string_view f) {
    // The parameter list starts at the first '(' outside template brackets.
    int depth = 0;
    std::size_t open = f.size();
    for (std::size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == '(' && depth == 0) {
            // "operator()" keeps its own brackets.
            if (f.substr(0, i).ends_with("operator")) continue;
            open = i;
            break;
        }
    }
    std::string_view name = f.substr(0, open);
    // Drop the return type: the name starts after the last space outside brackets.
    depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == ' ' && depth == 0) start = i + 1;
    }
    name = name.substr(start);
    while (name.starts_with("afus::")) name.remove_prefix(6);
    return std::string(name);
}

void fail_soft(std::string_view pretty_function, std::string_view message) {
    std::string line = function_label(pretty_function);
    line += ": ";
    line += message;
    log_error(line);
}

void assert_failed(const char* condition, const char* file, int line, std::string_view pretty_function) {
    std::fprintf(stderr, "afus: %s:%d: %s: assertion failed: %s\n", file, line,
                 function_label(pretty_function).c_str(), condition);
    std::abort();
}

}  // namespace afus::detail
