// The store on the device: exact round trips, the documented layout, files that
// cannot be read, private modes, and flushes that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "prefs_test_util.h"

namespace afus {
namespace {

using prefs_test::file_mode;
using prefs_test::float_bits;
using prefs_test::LockHeldElsewhere;
using prefs_test::read_bytes;
using prefs_test::same_entries;
using prefs_test::TempFolder;
using prefs_test::write_bytes;

// Writes entries through a store, flushes, and reads them back with a new one.
std::vector<PrefsEntry> save_and_reload(const std::string& path, const std::vector<PrefsEntry>& entries) {
    // The writer is still open when the reader opens the same path, so what the reader returns has
    // come through the file and not from shared memory. The checks are EXPECT because gtest's
    // ASSERT macros need a function that returns void.
    PrefsStore writer;
    EXPECT_TRUE(writer.open(path));
    for (const PrefsEntry& e : entries) {
        // The type picks the one value field that counts, and the matching setter stores it under
        // that type.
        switch (e.type) {
            case PrefsType::Int: writer.set_int(e.key, e.int_value); break;
            case PrefsType::Float: writer.set_float(e.key, e.float_value); break;
            case PrefsType::String: writer.set_string(e.key, e.string_value); break;
        }
    }
    EXPECT_TRUE(writer.flush());
    PrefsStore reader;
    EXPECT_TRUE(reader.open(path));
    return reader.entries();
}

// Value fields not named in the initializer keep the defaults of PrefsEntry; same_entries never
// compares them, since it looks only at the field the type selects.
PrefsEntry int_entry(std::string key, int v) { return {.key = std::move(key), .type = PrefsType::Int, .int_value = v}; }
PrefsEntry float_entry(std::string key, float v) {
    return {.key = std::move(key), .type = PrefsType::Float, .float_value = v};
}
PrefsEntry string_entry(std::string key, std::string v) {
    return {.key = std::move(key), .type = PrefsType::String, .string_value = std::move(v)};
}

TEST(PrefsFile, EveryTypeRoundTripsExactly) {
    TempFolder tmp;
    // The escapes row needs the space after \x07: a hex escape takes every hex digit that follows,
    // so "\x07del" would swallow the d and the e.
    std::vector<PrefsEntry> entries = {
        int_entry("MyInt", 3),
        int_entry("int_max", INT_MAX),
        int_entry("int_min", INT_MIN),
        float_entry("MusicVolume", 0.75f),
        string_entry("arabic", "هذه جُمجُمة حيوان"),
        string_entry("emoji", "🐍💀🔥 ok"),
        string_entry("empty", ""),
        string_entry("escapes", "quote \" backslash \\ tab \t newline \n bell \x07 del \x7f"),
        string_entry("SavePoint_Save1_(10.00, 2.50, -4.00)", "keys keep spaces, commas and brackets"),
        string_entry("مفتاح", "Arabic key"),
        int_entry("", 5),  // the empty key is a key like any other
    };
    // The comparison below is by position, and the store is expected to list its entries in byte
    // order of their keys. The empty key therefore sorts first and the Arabic key last, because
    // its UTF-8 bytes are above all ASCII.
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.key < b.key; });
    std::vector<PrefsEntry> back = save_and_reload(tmp.file("prefs.json"), entries);
    EXPECT_TRUE(same_entries(back, entries));
    // same_entries gives one bool for the whole list. The loop after this names the key that is
    // out of place, and the size check keeps its index inside both vectors.
    ASSERT_EQ(back.size(), entries.size());
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].key, entries[i].key);
}

TEST(PrefsFile, FloatsKeepTheirBitsAndPrintWithNineDigits) {
    const float awkward[] = {0.1f,    1e-38f,  3.4e38f,  -0.0f,    0.0f,     0.75f, 1 / 3.f, FLT_MAX,
                             -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 1.0f, 16777216.f, -2.5e-7f, 123456.789f};
    std::vector<PrefsEntry> entries;
    char name[32];
    for (std::size_t i = 0; i < std::size(awkward); ++i) {
        // Zero-padded names make key order equal insertion order: a00 to a14 for the fixed values,
        // then r0015 to r2999. The reloaded entries can then be compared by index without sorting.
        std::snprintf(name, sizeof name, "a%02zu", i);
        entries.push_back(float_entry(name, awkward[i]));
    }
    // And a spread of random finite bit patterns, all exponents and signs.
    std::mt19937 rng(20240611);
    // The size grows only when a value is accepted, so a skipped infinity or NaN is replaced by
    // another draw and the list still ends at 3000. Non-finite values must be skipped because
    // set_float refuses them.
    while (entries.size() < 3000) {
        std::uint32_t bits = rng();
        float f;
        // Copying the bytes reads the integer as a float without breaking the aliasing rules.
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) continue;
        std::snprintf(name, sizeof name, "r%04zu", entries.size());
        entries.push_back(float_entry(name, f));
    }
    TempFolder tmp;
    std::vector<PrefsEntry> back = save_and_reload(tmp.file("prefs.json"), entries);
    ASSERT_EQ(back.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(back[i].type, PrefsType::Float) << back[i].key;
        // Bits are compared because == would accept 0.0f for -0.0f. ASSERT stops at the first
        // difference instead of printing up to 3000 of them.
        ASSERT_EQ(float_bits(back[i].float_value), float_bits(entries[i].float_value))
            << back[i].key << " = " << format_prefs_value(entries[i]);
    }
    for (float f : awkward) {
        char expected[32];
        // Nine significant digits are enough to tell any two floats apart; 0.1f, for example,
        // prints as 0.100000001. Whole numbers print without a point here, so 1.0f gives "1",
        // while the saved file has "1.0".
        std::snprintf(expected, sizeof expected, "%.9g", static_cast<double>(f));
        EXPECT_EQ(format_prefs_value(float_entry("x", f)), expected);
    }
}

TEST(PrefsFile, HandWrittenFileInTheDocumentedLayoutLoads) {
    TempFolder tmp;
    const std::string path = tmp.file("prefs.json");
    write_bytes(path, R"({"values": {"MyInt": {"int": 2}, "MusicVolume": {"float": 0.5},
        "ButtonSize": {"float": 1}, "language": {"int": 1}, "greeting": {"string": "\u0645\u0631\u062d\u0628\u0627"}},
        "version": 1, "comment": "extra top-level fields are ignored"})");
    PrefsStore store;
    ASSERT_TRUE(store.open(path));
    // The defaults passed for the numbers differ from the values in the file, so a failed lookup
    // cannot pass for a successful one.
    EXPECT_EQ(store.get_int("MyInt", 3), 2);
    EXPECT_EQ(store.get_float("MusicVolume", 0.75f), 0.5f);
    EXPECT_EQ(store.get_float("ButtonSize", 0.f), 1.0f);  // a whole number is a valid float
    EXPECT_EQ(store.get_string("greeting"), "مرحبا");
    // Only the five names inside "values" are keys; "version" and "comment" do not count.
    EXPECT_EQ(store.keys().size(), 5u);

    // What we write is the same layout, readable by any JSON reader.
    store.set_int("MyInt", 1);
    ASSERT_TRUE(store.flush());
    // The flush just succeeded, so the file exists and the optional can be dereferenced.
    std::string text = *read_bytes(path);
    EXPECT_NE(text.find("\"version\": 1"), std::string::npos);
    EXPECT_NE(text.find("\"MyInt\": {\"int\": 1}"), std::string::npos);
    // The file was loaded with a bare 1 and is written back with a point, which keeps the number
    // recognisable as a float to other readers.
    EXPECT_NE(text.find("\"ButtonSize\": {\"float\": 1.0}"), std::string::npos);
    EXPECT_NE(text.find("\"greeting\": {\"string\": \"مرحبا\"}"), std::string::npos);
}

// Each bad file gets a folder of its own and goes through the same steps: open fails with one
// error line, the file is renamed with its bytes unchanged, and the store can then save under the
// original path.
TEST(PrefsFile, UnreadableFilesAreMovedAsideWithTheirBytesAndLogged) {
    const std::string good = R"({"version": 1, "values": {"MyInt": {"int": 2}, "language": {"int": 1}}})";
    struct Case {
        const char* name;
        // A std::string and not a char pointer, because one case contains a NUL byte.
        std::string bytes;
        const char* problem;  // fragment of the error line
    };
    // The good text is 71 bytes, so the truncated case keeps 35 and stops right after "MyInt": and
    // its space. The binary junk passes its length because the leading NUL would otherwise end the
    // string at once. The number cases sit past different limits: 3000000000 is above INT_MAX
    // (2147483647), 1e39 fits a double but not a float, and 1e999 fits neither. The bad UTF-8 case
    // is an ordinary literal, since a raw string would keep \xff as four characters.
    const Case cases[] = {
        {"not json", "{ this is not json", "line 1, column"},
        {"truncated", good.substr(0, good.size() / 2), "unexpected end of input"},
        {"empty", "", "empty"},
        {"binary junk", std::string("\0\xff\x13", 3), "parse error"},
        {"array at top", "[1, 2]", "top level"},
        {"no version", R"({"values": {}})", "\"version\""},
        {"newer version", R"({"version": 2, "values": {}})", "expected 1, got 2"},
        {"no values", R"({"version": 1})", "\"values\""},
        {"values not an object", R"({"version": 1, "values": [1]})", "expected an object"},
        {"wrong value type", R"({"version": 1, "values": {"MyInt": {"int": "three"}}})", "values.\"MyInt\""},
        {"bare value", R"({"version": 1, "values": {"MyInt": 3}})", "values.\"MyInt\""},
        {"two types", R"({"version": 1, "values": {"k": {"int": 1, "float": 2.0}}})", "values.\"k\""},
        {"unknown type", R"({"version": 1, "values": {"k": {"bool": true}}})", "values.\"k\""},
        {"int too big", R"({"version": 1, "values": {"k": {"int": 3000000000}}})", "32-bit range"},
        {"int with a point", R"({"version": 1, "values": {"k": {"int": 3.5}}})", "values.\"k\""},
        {"float too big", R"({"version": 1, "values": {"k": {"float": 1e39}}})", "float range"},
        {"bad utf-8", "{\"version\": 1, \"values\": {\"k\": {\"string\": \"\xff\"}}}", "parse error"},
        // The JSON library throws something other than a parse error for these.
        {"float past the double range", R"({"version": 1, "values": {"k": {"float": 1e999}}})", "1e999"},
        {"version past the double range", R"({"version": -1e999, "values": {}})", "1e999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const std::string path = tmp.file("prefs.json");
        write_bytes(path, c.bytes);

        // The capture must exist before open so that it sees the error, and a new one per case
        // lets the count be exactly one.
        LogCapture log;
        PrefsStore store;
        EXPECT_FALSE(store.open(path));
        EXPECT_TRUE(store.keys().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        const std::string& line = log.lines()[0].text;
        EXPECT_NE(line.find(path), std::string::npos) << line;
        // The fragment ties the failure to its intended cause, so a case that is rejected for some
        // other reason does not pass.
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;

        EXPECT_FALSE(std::filesystem::exists(path));
        std::vector<std::string> moved = tmp.names_starting("prefs.json.broken-");
        // ASSERT, because moved[0] is used from here on.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NE(line.find(moved[0]), std::string::npos) << line;
        // read_bytes gives nullopt for a file that cannot be opened, and that compares unequal to
        // every string, even to the empty bytes of the "empty" case.
        EXPECT_EQ(read_bytes(tmp.file(moved[0])), c.bytes);

        // The game goes on with an empty store and saves normally; the moved file stays.
        store.set_int("MyInt", 3);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(read_bytes(tmp.file(moved[0])), c.bytes);
        PrefsStore reread;
        EXPECT_TRUE(reread.open(path));
        EXPECT_EQ(reread.get_int("MyInt", 0), 3);
    }
}

// Builds the UTC stamp that the store puts into the names of moved files; time 0 gives
// "19700101T000000Z". The test below relies on both formats being identical to predict those
// names.
std::string utc_stamp(std::time_t t) {
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

TEST(PrefsFile, MovingAsideNeverReplacesAnEarlierBrokenFile) {
    TempFolder tmp;
    const std::string path = tmp.file("prefs.json");
    // Take every name the move could pick in the next few seconds.
    std::time_t now = std::time(nullptr);
    std::vector<std::string> earlier;
    // The stamps cover the current second and the two after it, so open finds its first choice
    // taken if it runs within that window.
    for (int s = 0; s < 3; ++s) {
        std::string name = "prefs.json.broken-" + utc_stamp(now + s);
        // The content carries the index, so the loop below can check that each earlier file still
        // has its own bytes and not those of a neighbour.
        write_bytes(tmp.file(name), "earlier " + std::to_string(s));
        earlier.push_back(name);
    }
    write_bytes(path, "{broken");
    LogCapture log;
    PrefsStore store;
    EXPECT_FALSE(store.open(path));

    std::vector<std::string> moved = tmp.names_starting("prefs.json.broken-");
    // Three earlier files and the one just moved.
    ASSERT_EQ(moved.size(), 4u);
    int found = 0;
    for (const std::string& name : moved) {
        auto at = std::find(earlier.begin(), earlier.end(), name);
        if (at != earlier.end()) {
            EXPECT_EQ(read_bytes(tmp.file(name)), "earlier " + std::to_string(at - earlier.begin()));
        } else {
            EXPECT_EQ(read_bytes(tmp.file(name)), "{broken");
            // A plain stamp ends in Z, so a final "-2" can only be the suffix added when the first
            // name was taken.
            EXPECT_EQ(name.substr(name.size() - 2), "-2") << name;
            ++found;
        }
    }
    EXPECT_EQ(found, 1);
}

TEST(PrefsFile, FileIsPrivateAndMissingFoldersAreCreatedPrivate) {
    TempFolder tmp;
    // Neither data nor data/afus exists yet, so the store has to create two levels, and the modes
    // of both are checked below.
    const std::string path = tmp.file("data/afus/prefs.json");
    PrefsStore store;
    ASSERT_TRUE(store.open(path));  // missing file: empty store
    store.set_int("MyInt", 3);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(file_mode(path), 0600u);
    EXPECT_EQ(file_mode(tmp.file("data")), 0700u);
    EXPECT_EQ(file_mode(tmp.file("data/afus")), 0700u);

    // A file that someone made readable by others becomes private at the next flush,
    // and no temporary file is left beside it.
    ::chmod(path.c_str(), 0644);
    // The value must differ from the stored 3, because setting an equal value leaves nothing
    // pending.
    store.set_int("MyInt", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(file_mode(path), 0600u);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tmp.file("data/afus")))
        names.push_back(e.path().filename().string());
    // A directory iterator has no defined order.
    std::sort(names.begin(), names.end());
    // The exact list proves that no ".tmp-" file remains; the lock file is expected to be there.
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
    EXPECT_EQ(file_mode(path + ".lock"), 0600u);
}

TEST(PrefsFile, FailedFlushKeepsTheValuesAndTheOldFile) {
    TempFolder tmp;
    const std::string path = tmp.file("prefs.json");
    PrefsStore store;
    ASSERT_TRUE(store.open(path));
    store.set_int("MyInt", 3);
    ASSERT_TRUE(store.flush());
    // The bytes with MyInt = 3, kept to show that the failed flush did not touch the file.
    const std::string old_bytes = *read_bytes(path);

    // A folder where the temporary file must go makes the write fail, even as root.
    const std::string blocker = path + ".tmp-" + std::to_string(::getpid());
    std::filesystem::create_directory(blocker);
    store.set_int("MyInt", 2);
    {
        LogCapture log;
        // The temporary name is built from this process's pid, so the folder made above sits
        // exactly where the store wants to create its file.
        EXPECT_FALSE(store.flush());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find(path), std::string::npos);
    }
    EXPECT_EQ(read_bytes(path), old_bytes);
    // Memory and file now differ on purpose: the store answers 2 while the file still says 3.
    EXPECT_EQ(store.get_int("MyInt", 0), 2);
    // The change must stay pending, or the next flush would have nothing to write and the 2 would
    // be lost.
    EXPECT_TRUE(store.dirty());

    std::filesystem::remove(blocker);
    // No setter runs between the two flushes, so this one writes the value left over from the
    // failure.
    EXPECT_TRUE(store.flush());
    PrefsStore reread;
    ASSERT_TRUE(reread.open(path));
    EXPECT_EQ(reread.get_int("MyInt", 0), 2);
}

TEST(PrefsFile, FileThatWasNotReadIsNeverWrittenOver) {
    TempFolder tmp;
    const std::string path = tmp.file("prefs.json");
    write_bytes(path, "{truncated");

    // Tools leave a bad file where it is: no log, no move, and no flush over it.
    PrefsStore tool;
    {
        LogCapture log;
        // In this mode the problem is reported through last_error() and not the log, and the path
        // must be part of that text.
        EXPECT_FALSE(tool.open(path, BrokenPrefsFile::LeaveInPlace));
        EXPECT_TRUE(log.lines().empty());
        EXPECT_NE(tool.last_error().find(path), std::string::npos);
        tool.set_int("MyInt", 3);
        // There is a path and a pending change, yet the flush has to fail: saving would destroy
        // content that was never read.
        EXPECT_FALSE(tool.flush());
    }
    EXPECT_EQ(read_bytes(path), "{truncated");
    EXPECT_TRUE(tmp.names_starting("prefs.json.broken-").empty());

    // Something that is not a file cannot be moved aside safely either.
    const std::string folder_path = tmp.file("folder.json");
    std::filesystem::create_directory(folder_path);
    LogCapture log;
    PrefsStore game;
    // This open uses the default mode, the one that moves broken files aside, and still has to
    // leave a folder alone.
    EXPECT_FALSE(game.open(folder_path));
    EXPECT_EQ(log.lines().size(), 1u);
    game.set_int("MyInt", 3);
    EXPECT_FALSE(game.flush());
    EXPECT_TRUE(std::filesystem::is_directory(folder_path));
}

TEST(PrefsFile, TemporaryFilesOfKilledWritersAreRemoved) {
    TempFolder tmp;
    const std::string path = tmp.file("prefs.json");
    pid_t dead = ::fork();
    // _exit ends the child without running the exit handlers or flushing the output buffers it
    // copied from the test process.
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    // The child has been waited for, so its pid no longer belongs to a process; an unreaped child
    // would stay a zombie and keep it.
    const std::string stale = path + ".tmp-" + std::to_string(dead);
    const std::string alive = path + ".tmp-1";  // pid 1 is always running
    write_bytes(stale, "{\"version\": 1, \"val");
    write_bytes(alive, "in progress");

    PrefsStore store;
    ASSERT_TRUE(store.open(path));
    store.set_int("MyInt", 3);
    ASSERT_TRUE(store.flush());
    // The check comes after both open and flush, so it does not fix which of the two does the
    // cleaning.
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(alive));
}

TEST(PrefsFile, FifosAndDevicesAreRefusedWithoutWaitingOrReading) {
    TempFolder tmp;
    const std::string fifo = tmp.file("fifo.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = tmp.file("zero.json");
    // A link needs no special rights, unlike making a device node, and it also shows that the
    // check looks at what the link leads to.
    std::filesystem::create_symlink("/dev/zero", zero);
    // Opening the FIFO for reading would wait for a writer forever, and
    // /dev/zero never ends: both must come back at once with one error line.
    for (const std::string& path : {fifo, zero}) {
        SCOPED_TRACE(path);
        LogCapture log;
        PrefsStore game;
        EXPECT_FALSE(game.open(path));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find("not a regular file"), std::string::npos) << log.lines()[0].text;
        // A pending value gives flush a reason to write, so its refusal below is not just a lack
        // of work.
        game.set_int("MyInt", 1);
        EXPECT_FALSE(game.flush());
    }
    struct stat st {};
    // lstat reads the entry itself without opening it or following links. Finding the FIFO and the
    // link unchanged shows that flush did not put a regular file in their place.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(zero));
}

TEST(PrefsFile, SavingThroughASymlinkWritesTheLinkedFile) {
    TempFolder tmp;
    std::filesystem::create_directory(tmp.file("real"));
    std::filesystem::create_directory(tmp.file("links"));
    const std::string target = tmp.file("real/prefs.json");
    const std::string link = tmp.file("links/prefs.json");
    {
        // The inner scope ends this store before the file is opened again through the link.
        PrefsStore first;
        ASSERT_TRUE(first.open(target));
        first.set_int("MyInt", 1);
        ASSERT_TRUE(first.flush());
    }
    // A relative link, as dotfile managers make them.
    std::filesystem::create_symlink("../real/prefs.json", link);

    PrefsStore store;
    // The link text is relative to the folder holding the link, so it resolves as
    // links/../real/prefs.json and not from the working directory.
    ASSERT_TRUE(store.open(link));
    EXPECT_EQ(store.get_int("MyInt", 0), 1);
    store.set_int("MyInt", 2);
    ASSERT_TRUE(store.flush());

    // Renaming a finished temporary file onto the link's own path would have replaced the link
    // with a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(file_mode(target), 0600u);
    PrefsStore reread;
    ASSERT_TRUE(reread.open(target));
    EXPECT_EQ(reread.get_int("MyInt", 0), 2);
    // The temporary file and the lock live beside the target, not the link.
    std::vector<std::string> beside_link;
    for (const auto& e : std::filesystem::directory_iterator(tmp.file("links")))
        beside_link.push_back(e.path().filename().string());
    EXPECT_EQ(beside_link, std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(std::filesystem::exists(target + ".lock"));
}

TEST(PrefsFile, SecondProgramReadsButNeverWrites) {
    TempFolder tmp;
    const std::string path = tmp.file("prefs.json");
    {
        // This store has to be gone before LockHeldElsewhere runs, or its lock would make held()
        // false.
        PrefsStore first;
        ASSERT_TRUE(first.open(path));
        first.set_int("MyInt", 1);
        ASSERT_TRUE(first.flush());
    }
    const std::string saved = *read_bytes(path);
    {
        LockHeldElsewhere other(path);
        // Without the lock in other hands, the checks below would say nothing about being locked
        // out.
        ASSERT_TRUE(other.held());
        LogCapture log;
        PrefsStore second;
        // Being locked out is not a failure to read: open returns true, the saved value is
        // available, and only writing is refused.
        EXPECT_TRUE(second.open(path));
        EXPECT_TRUE(second.locked_out());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find("another program"), std::string::npos) << log.lines()[0].text;
        EXPECT_EQ(second.get_int("MyInt", 0), 1);
        second.set_int("MyInt", 2);
        EXPECT_EQ(second.get_int("MyInt", 0), 2);  // in memory only
        EXPECT_FALSE(second.flush());
        EXPECT_EQ(log.lines().size(), 1u);  // the one line at open is all
        EXPECT_EQ(read_bytes(path), saved);

        // A broken file is not moved aside under the other program's feet either.
        write_bytes(path, "{broken");
        // The broken file now calls for a move, which the lock forbids, so open fails and the file
        // stays as it is.
        PrefsStore third;
        EXPECT_FALSE(third.open(path));
        EXPECT_EQ(read_bytes(path), "{broken");
        EXPECT_TRUE(tmp.names_starting("prefs.json.broken-").empty());
        // The two stores below must open this file successfully, so the valid bytes go back first.
        write_bytes(path, saved);
    }
    // Two stores of one program share the lock, and it goes with the last one.
    PrefsStore a, b;
    ASSERT_TRUE(a.open(path));
    ASSERT_TRUE(b.open(path));
    EXPECT_FALSE(a.locked_out());
    EXPECT_FALSE(b.locked_out());
    b.set_int("MyInt", 3);
    EXPECT_TRUE(b.flush());
    // Opening an empty path detaches a store from its file, which makes it give up its share of
    // the lock.
    a.open("");
    b.open("");
    LockHeldElsewhere after(path);
    // This holds only if both stores have let go, because flock conflicts between separate
    // descriptors even within one process.
    EXPECT_TRUE(after.held());
}

}  // namespace
}  // namespace afus
