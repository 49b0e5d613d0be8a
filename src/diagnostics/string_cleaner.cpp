/*
 * Filters a text line by line, leaving out lines in which a case-blind search finds a marker word.
 */
#include "diagnostics/string_cleaner.h"

#include <algorithm>
#include <cctype>

namespace afus {
namespace {

bool contains_ignoring_case(std::string_view line, std::string_view word) {
    auto same = [](char a, char b) {
        // std::tolower is undefined for negative values other than EOF, which the bytes of Arabic
        // text can be as plain char, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(line.begin(), line.end(), word.begin(), word.end(), same) != line.end();
}

}  // namespace

std::string StringCleaner::RemoveErrorLines(std::string_view text) {
    std::string out;
    bool first = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A match inside a longer word counts too, so a line with "Terror" is dropped.
        if (!line.empty() && !contains_ignoring_case(line, "Error") && !contains_ignoring_case(line, "Exception")) {
            if (!first) out += '\n';
            out += line;
            first = false;
        }
        // After the last line end is text.size(), so start passes it and the loop ends, for empty
        // text as well.
        start = end + 1;
    }
    return out;
}

}  // namespace afus
