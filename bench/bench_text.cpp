// Text shaping cost per call: the full pipeline (bidi, font runs, HarfBuzz,
// wrapping) against a cache hit, which is what unchanged text costs each frame.
#include <benchmark/benchmark.h>

#include <string_view>

#include "platform/core/log.h"
#include "platform/text/font_library.h"
#include "platform/text/shaped_text_cache.h"
#include "platform/text/text_layout.h"

namespace {

// Right-to-left text with vowel marks and punctuation, to exercise more of the pipeline than the
// English line does.
constexpr std::string_view kArabic = "هذه جُمجُمة حيوان، لا شيء مهم هنا.";
constexpr std::string_view kEnglish = "This is an animal skull. Nothing important here.";
// One set of options for every benchmark, so that their figures differ only by text and by
// caching.
const afus::TextLayoutOptions kOptions{.pixel_size = 28, .wrap_width = 600, .horizontal = afus::HorizontalAlignment::Centre};

afus::FontLibrary& fonts() {
    // Created on first use and kept until exit, so the chain references taken from it below stay
    // valid.
    static afus::FontLibrary library;
    return library;
}

void shape_uncached(benchmark::State& state, std::string_view text) {
    // Fetched before the loop, which leaves only shaping in the measured time.
    const afus::FontChain& chain = fonts().default_chain();
    for (auto _ : state) benchmark::DoNotOptimize(afus::shape_text(fonts(), chain, text, kOptions));
}

void shape_cached(benchmark::State& state, std::string_view text) {
    const afus::FontChain& chain = fonts().default_chain();
    afus::ShapedTextCache cache(fonts());
    // Fills the cache, so that the calls in the loop, with the same chain, text and options, are
    // hits.
    cache.shape(chain, text, kOptions);
    for (auto _ : state) benchmark::DoNotOptimize(cache.shape(chain, text, kOptions));
}

// The typing message: every frame a new prefix, so every call misses.
void shape_growing_prefix(benchmark::State& state, std::string_view text) {
    const afus::FontChain& chain = fonts().default_chain();
    std::size_t length = 0;
    for (auto _ : state) {
        // Runs 1, 2, 3 up to the full size, then starts again at 1. The length counts bytes, not
        // letters.
        length = length >= text.size() ? 1 : length + 1;
        // Calls shape_text directly, with no cache involved; substr on a view copies no
        // characters.
        benchmark::DoNotOptimize(afus::shape_text(fonts(), chain, text.substr(0, length), kOptions));
    }
}

BENCHMARK_CAPTURE(shape_uncached, arabic, kArabic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shape_uncached, english, kEnglish)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shape_cached, arabic, kArabic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shape_cached, english, kEnglish)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shape_growing_prefix, arabic, kArabic)->Unit(benchmark::kMicrosecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN so that logging is off before any benchmark runs.
// Initialize must come before the run, as it reads the library's own flags from the command line.
int main(int argc, char** argv) {
    afus::set_log_to_stderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
