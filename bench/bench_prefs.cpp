// Preferences reads: components such as the music loader read the store every
// frame, so a read of an existing key must be a memory look-up with no heap
// allocation. Goal: at most 50 ns per read, in a store the size of a played game.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/prefs/prefs.h"

namespace {

// About fifty keys, shaped like the game's: the settings plus coin and save-point families.
afus::PrefsStore& played_store() {
    static afus::PrefsStore store;
    static bool filled = false;
    if (!filled) {
        filled = true;
        store.set_int("MyInt", 2);
        store.set_int("MusicEnabled", 1);
        store.set_float("MusicVolume", 0.75f);
        store.set_float("ButtonSize", 1.25f);
        store.set_int("RenderTextureQuality", 3);
        store.set_int("language", 0);
        store.set_int("JOZZZZ_Count", 5);
        store.set_string("BannerHideUntil", "638512345678901234");
        store.set_string("lang", "ar");
        store.set_float("xn9m21222451299ry", 12.5f);
        store.set_float("yn9m21222451299ry", 0.f);
        store.set_float("zn9m2122251299ry", -3.25f);
        for (int i = 0; store.keys().size() < 50; ++i) {
            std::string p = std::to_string(i) + ".50, 0.00, -3.25)";
            store.set_int("coin_(" + p, 1);
            if (i % 4 == 0) store.set_int("SavePoint_Save" + std::to_string(i) + "_(" + p, 1);
        }
    }
    return store;
}

void BM_PrefsReadInt(benchmark::State& state) {
    const afus::PrefsStore& store = played_store();
    for (auto _ : state) benchmark::DoNotOptimize(store.get_int("MusicEnabled", 1));
}
BENCHMARK(BM_PrefsReadInt);

void BM_PrefsReadIntLongKey(benchmark::State& state) {
    const afus::PrefsStore& store = played_store();
    for (auto _ : state) benchmark::DoNotOptimize(store.get_int("coin_(7.50, 0.00, -3.25)", 0));
}
BENCHMARK(BM_PrefsReadIntLongKey);

void BM_PrefsReadFloat(benchmark::State& state) {
    const afus::PrefsStore& store = played_store();
    for (auto _ : state) benchmark::DoNotOptimize(store.get_float("MusicVolume", 0.75f));
}
BENCHMARK(BM_PrefsReadFloat);

// Copy of a short string (fits in the string's own buffer: no allocation).
void BM_PrefsReadStringShort(benchmark::State& state) {
    const afus::PrefsStore& store = played_store();
    for (auto _ : state) benchmark::DoNotOptimize(store.get_string("lang"));
}
BENCHMARK(BM_PrefsReadStringShort);

// Copy of a long string: allocates, which is why get_string_view exists.
void BM_PrefsReadStringLongCopy(benchmark::State& state) {
    const afus::PrefsStore& store = played_store();
    for (auto _ : state) benchmark::DoNotOptimize(store.get_string("BannerHideUntil"));
}
BENCHMARK(BM_PrefsReadStringLongCopy);

void BM_PrefsReadStringView(benchmark::State& state) {
    const afus::PrefsStore& store = played_store();
    for (auto _ : state) benchmark::DoNotOptimize(store.get_string_view("BannerHideUntil"));
}
BENCHMARK(BM_PrefsReadStringView);

void BM_PrefsHasKeyAbsent(benchmark::State& state) {
    const afus::PrefsStore& store = played_store();
    for (auto _ : state) benchmark::DoNotOptimize(store.has_key("coin_(99.50, 0.00, -3.25)"));
}
BENCHMARK(BM_PrefsHasKeyAbsent);

}  // namespace

BENCHMARK_MAIN();
