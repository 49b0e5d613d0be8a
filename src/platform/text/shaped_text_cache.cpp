/*
 * Looks up shaped text by its full set of inputs and calls shape_text only on a miss. A list holds
 * the entries in order of use, and a hash map finds them through views that point into the list's
 * own nodes. A hit moves its node to the front; a miss shapes, drops the back node if the list is
 * full, then adds a new front node. List and map must therefore change together, and a node may go
 * only after its map entry has gone.
 */
#include "platform/text/shaped_text_cache.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace afus {
namespace {

struct OwnedKey {
    std::string text;
    std::vector<int> fonts;
    TextLayoutOptions options;
};

// Points into an OwnedKey (in the map) or at the caller's arguments (a look-up).
struct KeyView {
    std::string_view text;
    std::span<const int> fonts;
    const TextLayoutOptions* options;

    bool operator==(const KeyView& o) const {
        return text == o.text && std::equal(fonts.begin(), fonts.end(), o.fonts.begin(), o.fonts.end()) &&
               *options == *o.options;
    }
};

// The result depends on the order of the values, so chains with the same fonts in another order
// normally hash apart. Unsigned overflow simply wraps.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001B3ull + (h >> 23); }
// 0.0f and -0.0f compare equal but differ in bits, so both must hash as 0.0f, or equal keys could
// land in different buckets.
std::uint64_t float_bits(float v) { return std::bit_cast<std::uint32_t>(v == 0 ? 0.0f : v); }

struct KeyViewHash {
    std::size_t operator()(const KeyView& k) const {
        std::uint64_t h = std::hash<std::string_view>{}(k.text);
        for (int f : k.fonts) h = mix(h, static_cast<std::uint32_t>(f));
        const TextLayoutOptions& o = *k.options;
        h = mix(h, float_bits(o.pixel_size));
        h = mix(h, float_bits(o.wrap_width));
        h = mix(h, float_bits(o.box_width));
        h = mix(h, float_bits(o.box_height));
        h = mix(h, float_bits(o.line_spacing));
        // Each enum has three values, 0 to 2, so four bits apiece keep them apart: Right (2) with
        // Middle (1) and Auto (0) gives 2 | 1 << 4 = 18.
        h = mix(h, static_cast<std::uint64_t>(o.horizontal) | static_cast<std::uint64_t>(o.vertical) << 4 |
                       static_cast<std::uint64_t>(o.direction) << 8);
        return static_cast<std::size_t>(h);
    }
};

struct Entry {
    OwnedKey key;
    std::shared_ptr<const ShapedText> value;
};

}  // namespace

struct ShapedTextCache::State {
    FontLibrary* fonts = nullptr;
    std::size_t capacity = 0;
    std::list<Entry> recent;  // most recently used first; nodes never move, so map keys may point into them
    std::unordered_map<KeyView, std::list<Entry>::iterator, KeyViewHash> index;
    std::size_t hits = 0;
    std::size_t misses = 0;
};

ShapedTextCache::ShapedTextCache(FontLibrary& fonts, std::size_t capacity) : state_(std::make_unique<State>()) {
    state_->fonts = &fonts;
    // At least one entry: with 0, the first miss would call back() on an empty list.
    state_->capacity = capacity == 0 ? 1 : capacity;
    state_->index.reserve(state_->capacity + 1);
}

ShapedTextCache::~ShapedTextCache() = default;

std::shared_ptr<const ShapedText> ShapedTextCache::shape(const FontChain& chain, std::string_view utf8,
                                                         const TextLayoutOptions& options) {
    State& s = *state_;
    // Borrows the caller's arguments, so it serves for this look-up only and must not be stored in
    // the map.
    const KeyView query{utf8, chain.fonts, &options};
    if (auto found = s.index.find(query); found != s.index.end()) {
        ++s.hits;
        // splice relinks the node without moving it, so the iterator and the key views in the
        // index stay valid.
        s.recent.splice(s.recent.begin(), s.recent, found->second);
        return found->second->value;
    }
    ++s.misses;
    // Shaped before anything is evicted, so an exception here leaves the entries as they were.
    auto value = std::make_shared<const ShapedText>(shape_text(*s.fonts, chain, utf8, options));
    if (s.recent.size() >= s.capacity) {
        const Entry& oldest = s.recent.back();
        // Erased before pop_back because the key view points into the node, and the map reads it
        // to find the entry.
        s.index.erase(KeyView{oldest.key.text, oldest.key.fonts, &oldest.key.options});
        s.recent.pop_back();
    }
    s.recent.push_front(Entry{OwnedKey{std::string(utf8), chain.fonts, options}, value});
    const Entry& added = s.recent.front();
    // The stored key views the new node's own copies, not the query, whose memory belongs to the
    // caller.
    s.index.emplace(KeyView{added.key.text, added.key.fonts, &added.key.options}, s.recent.begin());
    return value;
}

std::size_t ShapedTextCache::hits() const { return state_->hits; }
std::size_t ShapedTextCache::misses() const { return state_->misses; }
std::size_t ShapedTextCache::size() const { return state_->recent.size(); }
std::size_t ShapedTextCache::capacity() const { return state_->capacity; }

void ShapedTextCache::clear() {
    state_->index.clear();
    state_->recent.clear();
}

}  // namespace afus
