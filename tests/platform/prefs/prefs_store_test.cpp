// The store in memory: reads, writes, defaults, pending state, refused writes,
// and the process-wide store with its default path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "prefs_test_util.h"

// Counts heap allocations made by this test program, so a test can show that
// reads of existing keys allocate nothing.
namespace {
// Checks what a prefs store promises its callers while values are in memory, mostly with stores
// that have no file. Setters change the store at once and mark it dirty only for a real change,
// flush clears that mark, and getters return the caller's default for an absent key or another
// type. The replaced allocation functions count into this variable, which one test compares before
// and after a run of reads. The last tests use the process-wide store and the environment; both
// are shared by the whole program, so each is put back afterwards.
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc may return null for size 0, which would look like a lack of memory, so at least one
    // byte is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
// Memory from the replaced new comes from malloc, so each replaced form of delete has to hand it
// back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace afus {
namespace {

using prefs_test::ScopedEnv;
using prefs_test::TempFolder;

TEST(PrefsReads, AbsentAndWrongTypeReadsReturnTheDefault) {
    PrefsStore store;
    store.set_int("lives", 7);
    store.set_float("volume", 0.5f);
    store.set_string("until", "638000000000000000");

    struct Row {
        const char* key;
        bool present;
        int as_int;          // get_int(key, -1)
        float as_float;      // get_float(key, -2)
        const char* as_string;
    };
    // Every key is read through all getters. The number defaults -1 and -2 match no stored value,
    // so a result shows whether it came from the store or from the default.
    const Row rows[] = {
        {"lives", true, 7, -2.f, ""},
        {"volume", true, -1, 0.5f, ""},
        {"until", true, -1, -2.f, "638000000000000000"},
        {"missing", false, -1, -2.f, ""},
        {"Lives", false, -1, -2.f, ""},  // keys are case-sensitive
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(store.has_key(r.key), r.present);
        EXPECT_EQ(store.get_int(r.key, -1), r.as_int);
        EXPECT_EQ(store.get_float(r.key, -2.f), r.as_float);
        EXPECT_EQ(store.get_string(r.key), r.as_string);
        EXPECT_EQ(store.get_string_view(r.key), r.as_string);
    }
    EXPECT_EQ(store.get_float("missing"), 0.0f);  // the float default is 0 when not given
}

TEST(PrefsReads, ExistingKeysAreReadWithoutAllocating) {
    PrefsStore store;
    // These keys have at least 24 characters, more than common inline string buffers hold, so a
    // lookup that built a std::string from its argument would show up in the count.
    for (int i = 0; i < 50; ++i) store.set_int("coin_(" + std::to_string(i) + ".00, 0.00, -3.25)", i);
    store.set_int("MusicEnabled", 1);
    store.set_float("MusicVolume", 0.75f);
    store.set_string("BannerHideUntil", "638512345678901234");  // too long for a string's inline buffer
    store.set_string("lang", "ar");

    // Taken after the setters, which may allocate; only the reads below are measured.
    long before = g_allocations;
    int sum = 0;
    float volume = 0.f;
    std::size_t chars = 0;
    for (int frame = 0; frame < 100; ++frame) {
        sum += store.get_int("MusicEnabled", 1) + store.get_int("coin_(7.00, 0.00, -3.25)", 0);
        sum += store.get_int("MusicVolume", 0);  // wrong type: the default
        volume += store.get_float("MusicVolume", 0.75f);
        // The 18-character value is read as a view because copying it could allocate, while "ar"
        // fits inside a string object. Together they add 20 characters per frame.
        chars += store.get_string_view("BannerHideUntil").size() + store.get_string("lang").size();
        sum += store.has_key("BannerHideUntil");
    }
    EXPECT_EQ(g_allocations - before, 0);
    // Each frame adds 1 for MusicEnabled, 7 for the coin, 0 for the wrong type and 1 for has_key,
    // which makes 9.
    EXPECT_EQ(sum, 100 * 9);
    // Exact equality works because every partial sum is a multiple of 0.25, which a float holds
    // without rounding at this size.
    EXPECT_EQ(volume, 75.f);
    EXPECT_EQ(chars, 100u * 20);
}

TEST(PrefsWrites, AreReadableAtOnceAndMayChangeType) {
    PrefsStore store;
    store.set_int("k", 1);
    EXPECT_EQ(store.get_int("k", 0), 1);
    store.set_string("k", "now a string");
    EXPECT_EQ(store.get_string("k"), "now a string");
    // The default 42 differs from the earlier 1, so a leftover int value would be noticed.
    EXPECT_EQ(store.get_int("k", 42), 42);
    ASSERT_TRUE(store.find_entry("k"));
    EXPECT_EQ(store.find_entry("k")->type, PrefsType::String);
    store.set_float("k", 0.25f);
    EXPECT_EQ(store.get_float("k", 0.f), 0.25f);
    EXPECT_EQ(store.get_string("k"), "");
    // A change of type replaces the entry, so the key is still listed once.
    EXPECT_EQ(store.keys(), std::vector<std::string>{"k"});
}

TEST(PrefsWrites, DeleteRemovesTheKeyAndIsSaved) {
    TempFolder tmp;
    const std::string path = tmp.file("prefs.json");
    PrefsStore store;
    ASSERT_TRUE(store.open(path));
    store.set_string("BannerHideUntil", "638500000000000000");
    store.set_int("MyInt", 2);
    ASSERT_TRUE(store.flush());

    store.delete_key("BannerHideUntil");
    EXPECT_FALSE(store.has_key("BannerHideUntil"));
    EXPECT_EQ(store.get_string("BannerHideUntil"), "");
    // Removing a stored key counts as a change; without that the flush would leave it in the file.
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.flush());

    PrefsStore reread;
    ASSERT_TRUE(reread.open(path));
    EXPECT_FALSE(reread.has_key("BannerHideUntil"));
    EXPECT_EQ(reread.get_int("MyInt", 3), 2);

    // This store has just been loaded and has nothing pending, so deleting an absent key must
    // leave it that way.
    reread.delete_key("never-there");
    EXPECT_FALSE(reread.dirty());
}

TEST(PrefsWrites, DirtyMeansAChangeIsWaitingForAFlush) {
    PrefsStore store;
    EXPECT_FALSE(store.dirty());
    store.set_float("MusicVolume", 0.75f);
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());

    // Rewriting the stored value (components do it every frame) leaves nothing pending...
    store.set_float("MusicVolume", 0.75f);
    EXPECT_FALSE(store.dirty());
    // ...but the sign of zero and a change of type are changes.
    store.set_float("zero", 0.0f);
    store.flush();
    // 0.0f == -0.0f is true, so a store that compared values with == would miss this change.
    store.set_float("zero", -0.0f);
    EXPECT_TRUE(store.dirty());
    store.flush();
    store.set_int("MusicVolume", 0);
    EXPECT_TRUE(store.dirty());
}

TEST(PrefsWrites, UnsavableValuesAreRefusedWithOneWarning) {
    PrefsStore store;
    store.set_float("f", 0.5f);
    store.set_string("s", "kept");
    // Starting with nothing pending makes dirty() reveal a refused write that still changed
    // something.
    store.flush();

    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas capture anything.
        void (*write)(PrefsStore&);
    };
    // The byte strings break UTF-8 in different ways: c0 af spells "/" (0x2F) in two bytes instead
    // of one, ed a0 80 would be the surrogate U+D800, e2 82 lacks its third byte, and f4 90 80 80
    // would be U+110000, one past the last code point.
    const Case cases[] = {
        {"float infinity", [](PrefsStore& s) { s.set_float("f", std::numeric_limits<float>::infinity()); }},
        {"float nan", [](PrefsStore& s) { s.set_float("f", std::nanf("")); }},
        {"stray continuation byte", [](PrefsStore& s) { s.set_string("s", "a\x80z"); }},
        {"overlong slash", [](PrefsStore& s) { s.set_string("s", "\xc0\xaf"); }},
        {"surrogate half", [](PrefsStore& s) { s.set_string("s", "\xed\xa0\x80"); }},
        {"cut-off sequence", [](PrefsStore& s) { s.set_string("s", "\xe2\x82"); }},
        {"past U+10FFFF", [](PrefsStore& s) { s.set_string("s", "\xf4\x90\x80\x80"); }},
        {"bad key", [](PrefsStore& s) { s.set_int("\xff", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.write(store);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_FALSE(store.dirty());
        EXPECT_EQ(store.get_float("f", 0.f), 0.5f);
        EXPECT_EQ(store.get_string("s"), "kept");
        // Still "f" and "s", so the refused key was not added.
        EXPECT_EQ(store.keys().size(), 2u);
    }
}

TEST(PrefsMemory, StoreWithoutAPathKeepsValuesAndFlushSucceeds) {
    PrefsStore plain;
    PrefsStore opened;
    ASSERT_TRUE(opened.open(""));
    // A store that was never opened and one opened with an empty path have to behave alike.
    for (PrefsStore* store : {&plain, &opened}) {
        EXPECT_TRUE(store->in_memory());
        store->set_int("MyInt", 1);
        EXPECT_TRUE(store->flush());
        EXPECT_FALSE(store->dirty());
        EXPECT_EQ(store->get_int("MyInt", 3), 1);
    }
}

TEST(PrefsGlobal, ChosenFileIsUsedAndFlushedOnExit) {
    TempFolder tmp;
    const std::string first = tmp.file("first.json");
    const std::string second = tmp.file("second.json");

    ASSERT_TRUE(set_prefs_path(first));
    EXPECT_EQ(prefs().path(), first);
    prefs().set_int("MyInt", 1);  // no flush of its own, like "MusicEnabled"
    // Nothing has flushed the value yet, so the file read below can only have it from this call.
    EXPECT_TRUE(flush_prefs_on_exit());
    PrefsStore check;
    ASSERT_TRUE(check.open(first));
    EXPECT_EQ(check.get_int("MyInt", 3), 1);

    // Switching files saves what was pending for the old one.
    prefs().set_int("language", 1);
    ASSERT_TRUE(set_prefs_path(second));
    // Opening again reloads the file, since the values that check already holds predate the
    // switch.
    ASSERT_TRUE(check.open(first));
    EXPECT_EQ(check.get_int("language", 0), 1);
    EXPECT_FALSE(prefs().has_key("language"));

    ASSERT_TRUE(set_prefs_path(""));  // leave the process-wide store in memory for other tests
    EXPECT_TRUE(prefs().in_memory());
}

TEST(PrefsGlobal, DefaultPathFollowsTheEnvironment) {
    struct Row {
        const char* afus_prefs;
        const char* xdg_data_home;
        const char* home;
        const char* expected;
    };
    // The rows fix the order of choice: AFUS_PREFS as given, then XDG_DATA_HOME, then HOME. An
    // empty variable counts as unset, and a relative XDG_DATA_HOME is passed over for HOME.
    const Row rows[] = {
        {"/x/mine.json", "/xdg", "/home/u", "/x/mine.json"},
        {nullptr, "/xdg", "/home/u", "/xdg/afus/prefs.json"},
        {"", "/xdg", "/home/u", "/xdg/afus/prefs.json"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/afus/prefs.json"},
        {nullptr, "", "/home/u", "/home/u/.local/share/afus/prefs.json"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/afus/prefs.json"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        // The three guards live for one row and restore the environment before the next row sets
        // its own.
        ScopedEnv a("AFUS_PREFS", r.afus_prefs);
        ScopedEnv x("XDG_DATA_HOME", r.xdg_data_home);
        ScopedEnv h("HOME", r.home);
        EXPECT_EQ(default_prefs_path(), r.expected);
    }
}

}  // namespace
}  // namespace afus
