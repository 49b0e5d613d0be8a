// Audio costs: mixing a device buffer, the headless twin's per-frame
// advance, WAV decoding, and a world frame with many playing sources.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/generated_sounds.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace afus {
namespace {

// One device buffer (1024 frames, about 21 ms) with N voices of mixed clip
// rates and pitches, so that every voice resamples.
void BM_MixDeviceBuffer(benchmark::State& state) {
    AudioMixer m;
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        VoiceSettings s;
        s.loop = true;
        s.pitch = 0.8f + 0.01f * i;
        s.volume = 0.05f;
        (void)m.play(generated_clip_shared(i % 2 ? "music" : "fan"), s);
    }
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        m.mix(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

void BM_HeadlessAdvance64Voices(benchmark::State& state) {
    AudioMixer m;
    for (int i = 0; i < kMaxVoices; ++i) (void)m.play(generated_clip_shared("lift"), {.loop = true});
    for (auto _ : state) m.advance(1.0 / 60);
}
BENCHMARK(BM_HeadlessAdvance64Voices);

void BM_DecodeWavOneSecondStereo16(benchmark::State& state) {
    const int frames = 48000;
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                     16, 0, 0, 0, 1, 0, 2, 0, 0x80, 0xBB, 0, 0, 0, 0xEE, 2, 0, 4, 0, 16, 0,
                                     'd', 'a', 't', 'a'};
    const std::uint32_t bytes = frames * 4;
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(bytes >> (8 * i)));
    for (int f = 0; f < frames * 2; ++f) {
        const auto v = static_cast<std::int16_t>(10000 * std::sin(f * 0.01));
        wav.push_back(static_cast<std::uint8_t>(v & 0xff));
        wav.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
    }
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(decode_wav(wav, "bench.wav", error));
}
BENCHMARK(BM_DecodeWavOneSecondStereo16);

// The audio system's end-of-frame upkeep with N playing spatial sources
// (settings pushed to every voice, then the headless advance).
void BM_WorldFrameWithPlayingSources(benchmark::State& state) {
    set_log_to_stderr(false);
    World world;
    const int sources = static_cast<int>(state.range(0));
    for (int i = 0; i < sources; ++i) {
        Object& o = world.create_object("speaker");
        o.transform().set_position({static_cast<float>(i), 0, 0});
        auto& s = o.add_component<AudioSource>();
        s.clip = AssetRef{"generated:fan"};
        s.loop = true;
        s.spatial_blend = 1.0f;
        s.play();
    }
    for (auto _ : state) world.step_frame(1.0f / 60);
}
BENCHMARK(BM_WorldFrameWithPlayingSources)->Arg(0)->Arg(16)->Arg(64);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
