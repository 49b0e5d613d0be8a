// UTF-8 <-> UTF-16 for typed text. Typed messages advance one 16-bit unit at a
// time, as mainstream engines count string length, so the game walks a
// message's UTF-16 form and shows each prefix as UTF-8.
//
// Neither direction fails:
//  - UTF-8 -> UTF-16: each ill-formed piece (a stray continuation byte, a
//    truncated or overlong sequence, an encoded surrogate, a value above
//    U+10FFFF) becomes one U+FFFD per maximal subpart, the Unicode
//    recommendation that mainstream runtimes follow, so unit counts agree.
//  - UTF-16 -> UTF-8: an unpaired surrogate is dropped, not replaced. A prefix
//    cut between the two halves of an emoji then shows the finished characters
//    only, and the emoji appears whole one unit later.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace afus {

std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);

// utf8_to_utf16(utf8).size(), without building the string.
std::size_t utf16_length(std::string_view utf8);

}  // namespace afus
