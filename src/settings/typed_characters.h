// Where the next whole character of a UTF-8 message ends, for text typed one
// character at a time: a code point never loses half of itself (the 4-byte
// characters beyond the basic plane, emoji among them), and the marks and
// joiners that belong to a character arrive with it, so a letter appears with
// its vowel sign and an emoji with its variation selector, skin tone or the
// rest of its joined sequence. Not the full Unicode segmentation rules, but
// every case the game's messages meet.
#pragma once

#include <cstddef>
#include <string_view>

namespace afus {

// The byte offset just past the character that starts at `pos` (a position
// inside `text`); text.size() at the end. A byte that starts no valid UTF-8
// sequence is a character of its own, so bad input still moves on.
std::size_t next_typed_character_end(std::string_view text, std::size_t pos);

// The number of whole characters in `text`, as typing counts them.
std::size_t typed_character_count(std::string_view text);

}  // namespace afus
