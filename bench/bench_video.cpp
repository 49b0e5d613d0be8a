// Video costs: decoding one picture of the intro (to RGBA, as the decoder
// thread does), opening a clip (what a headless Play costs), decoding the
// whole sound track, and the headless per-frame advance of playing players.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/video/video.h"
#include "platform/video/video_decoder_local.h"
#include "platform/video/video_player.h"

namespace afus {
namespace {

constexpr const char* kIntro = "video/intro.webm";

video_detail::MediaBytes intro_bytes() {
    static const video_detail::MediaBytes bytes = [] {
        auto path = resolve_asset_path(kIntro);
        FileText file = path ? read_data_file(*path) : FileText{};
        return std::make_shared<const std::string>(file.text.value_or(std::string()));
    }();
    return bytes;
}

// One 640 x 360 picture decoded and converted; at the end of the clip the
// decoder goes back to the start, as a looping player's thread does.
void BM_DecodeIntroPicture(benchmark::State& state) {
    video_detail::PictureDecoder decoder;
    std::string error;
    if (!decoder.open(intro_bytes(), error)) {
        state.SkipWithError(("cannot open the intro: " + error).c_str());
        return;
    }
    video_detail::DecodedPicture picture;
    for (auto _ : state) {
        if (!decoder.next(picture, error)) {
            decoder.seek(0.0, error);
            decoder.next(picture, error);
        }
        benchmark::DoNotOptimize(picture.rgba.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeIntroPicture)->Unit(benchmark::kMicrosecond);

void BM_ProbeIntro(benchmark::State& state) {
    video_detail::MediaInfo info;
    for (auto _ : state) benchmark::DoNotOptimize(video_detail::probe_media(intro_bytes(), info));
}
BENCHMARK(BM_ProbeIntro)->Unit(benchmark::kMicrosecond);

void BM_DecodeIntroSoundTrack(benchmark::State& state) {
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(video_detail::decode_sound_track(intro_bytes(), "intro", error));
}
BENCHMARK(BM_DecodeIntroSoundTrack)->Unit(benchmark::kMillisecond);

// A world frame with N looping players and nothing else, decoding off: the
// cost a scenario pays per frame for its videos.
void BM_HeadlessAdvance(benchmark::State& state) {
    set_log_to_stderr(false);
    set_video_decoding(false);
    World world;
    world.begin_batch();
    for (int i = 0; i < state.range(0); ++i) {
        auto& p = world.create_object("Video").add_component<VideoPlayer>();
        p.clip = AssetRef{kIntro};
        p.loop = true;
    }
    world.end_batch();
    for (auto _ : state) world.step_frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessAdvance)->Arg(1)->Arg(16);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
