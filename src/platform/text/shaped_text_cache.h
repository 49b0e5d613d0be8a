// Cache of shaped text, so text that does not change costs no shaping per frame.
//
// Keyed by the exact string, the chain and every layout option. Bounded: the
// least recently used entry goes when a new one would pass the capacity.
// Entries are shared, so a result stays valid for its holder after eviction.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"

namespace afus {

class ShapedTextCache {
public:
    // The library must outlive the cache.
    explicit ShapedTextCache(FontLibrary& fonts, std::size_t capacity = 256);
    ~ShapedTextCache();
    ShapedTextCache(const ShapedTextCache&) = delete;
    ShapedTextCache& operator=(const ShapedTextCache&) = delete;

    std::shared_ptr<const ShapedText> shape(const FontChain& chain, std::string_view utf8,
                                            const TextLayoutOptions& options);

    std::size_t hits() const;
    std::size_t misses() const;
    std::size_t size() const;
    std::size_t capacity() const;
    void clear();  // entries only; the counters keep counting

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace afus
