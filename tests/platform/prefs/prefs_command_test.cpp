// `afus prefs`: list, get, set, delete, --prefs anywhere, exit codes, and files
// the command must leave alone.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/prefs/prefs.h"
#include "prefs_test_util.h"

namespace afus {
namespace {

using prefs_test::LockHeldElsewhere;
using prefs_test::read_bytes;
using prefs_test::ScopedEnv;
using prefs_test::TempFolder;
using prefs_test::write_bytes;

// These tests call the prefs command in process with string streams, so the exit code, output and
// error text can be checked without starting a program. The fixture saves a small file through
// PrefsStore and keeps its exact bytes, which tests compare afterwards to show that a refused
// command changed nothing. Exit code 0 means done, 1 means the key is absent, and 2 covers bad
// usage as well as a file that cannot be read or is locked for writing.
struct Result {
    int code;
    std::string out;
    std::string err;
};

Result run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = run_prefs_command(args, out, err);
    return {code, out.str(), err.str()};
}

class PrefsCommand : public ::testing::Test {
protected:
    // The store is local, so it is gone before a test runs its first command on the same file.
    void SetUp() override {
        PrefsStore store;
        ASSERT_TRUE(store.open(path));
        store.set_int("MyInt", 3);
        store.set_float("MusicVolume", 0.75f);
        // 0.1 has no exact float form, unlike 0.75, so this key shows how rounding is printed.
        store.set_float("ButtonSize", 0.1f);
        store.set_string("greeting", "هذه جُمجُمة حيوان");
        store.set_string("BannerHideUntil", "638512345678901234");
        ASSERT_TRUE(store.flush());
        original = *read_bytes(path);
    }

    // Must stay declared before path, whose initialiser calls it. Members are initialised in order
    // of declaration.
    TempFolder tmp;
    std::string path = tmp.file("prefs.json");
    std::string original;
};

TEST_F(PrefsCommand, ListPrintsEveryKeySortedWithTypeAndValue) {
    Result r = run({"list", "--prefs", path});
    EXPECT_EQ(r.code, 0) << r.err;
    // Keys sort by byte value, so capitals come first: greeting follows MyInt, where an order that
    // ignores case would put it before MusicVolume. Floats print with up to nine significant
    // digits, enough to tell any two floats apart, hence 0.100000001 for 0.1.
    EXPECT_EQ(r.out,
              "BannerHideUntil\tstring\t638512345678901234\n"
              "ButtonSize\tfloat\t0.100000001\n"
              "MusicVolume\tfloat\t0.75\n"
              "MyInt\tint\t3\n"
              "greeting\tstring\tهذه جُمجُمة حيوان\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(PrefsCommand, ArgumentsAndExitCodes) {
    struct Case {
        std::vector<std::string> args;  // "P" stands for the file
        int code;
        std::string out;
        std::string err_fragment;
    };
    // The first rows move --prefs before, between and after the other arguments, and join it with
    // an equals sign. The number rows sit on limits: 2147483648 is one above the largest 32-bit
    // int, and 1e39 is beyond the largest float, about 3.4e38. Text left over after a number, or a
    // space before it, is refused too.
    const Case cases[] = {
        {{"get", "MyInt", "--prefs", "P"}, 0, "3\n", ""},
        {{"--prefs", "P", "get", "MusicVolume"}, 0, "0.75\n", ""},
        {{"get", "--prefs", "P", "greeting"}, 0, "هذه جُمجُمة حيوان\n", ""},
        {{"--prefs=P", "get", "ButtonSize"}, 0, "0.100000001\n", ""},
        {{"--prefs", "P", "get", "myint"}, 1, "", "no key \"myint\""},
        {{"--prefs", "P", "delete", "absent"}, 1, "", "no key \"absent\""},
        {{"--prefs", "P"}, 2, "", "missing command"},
        {{"--prefs", "P", "frobnicate"}, 2, "", "unknown command \"frobnicate\""},
        {{"--prefs", "P", "get"}, 2, "", "takes one key"},
        {{"--prefs", "P", "list", "extra"}, 2, "", "takes no arguments"},
        {{"--prefs", "P", "set", "MyInt", "int"}, 2, "", "takes a key, a type and a value"},
        {{"get", "MyInt", "--prefs"}, 2, "", "--prefs needs a path"},
        {{"--prefs=", "get", "MyInt"}, 2, "", "--prefs needs a path"},
        {{"--prefs", "P", "--verbose", "list"}, 2, "", "unknown option"},
        {{"--prefs", "P", "set", "MyInt", "int", "three"}, 2, "", "bad int value \"three\""},
        {{"--prefs", "P", "set", "MyInt", "int", "2147483648"}, 2, "", "bad int value"},
        {{"--prefs", "P", "set", "MyInt", "int", "3.0"}, 2, "", "bad int value"},
        {{"--prefs", "P", "set", "MyInt", "int", ""}, 2, "", "bad int value"},
        {{"--prefs", "P", "set", "MyInt", "int", " 3"}, 2, "", "bad int value"},
        {{"--prefs", "P", "set", "MusicVolume", "float", "loud"}, 2, "", "bad float value \"loud\""},
        {{"--prefs", "P", "set", "MusicVolume", "float", "inf"}, 2, "", "bad float value"},
        {{"--prefs", "P", "set", "MusicVolume", "float", "nan"}, 2, "", "bad float value"},
        {{"--prefs", "P", "set", "MusicVolume", "float", "1e39"}, 2, "", "bad float value"},
        {{"--prefs", "P", "set", "MusicVolume", "float", "0.5x"}, 2, "", "bad float value"},
        {{"--prefs", "P", "set", "MyInt", "bool", "1"}, 2, "", "unknown type \"bool\""},
        {{"--prefs", "P", "set", "greeting", "string", "\xff"}, 2, "", "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        std::string shown;
        for (std::string& a : args) {
            // Collected before the swap, so a failure shows the short P instead of a temporary
            // path.
            shown += a + " ";
            if (a == "P") a = path;
            else if (a == "--prefs=P") a = "--prefs=" + path;
        }
        SCOPED_TRACE(shown);
        Result r = run(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.out, c.out);
        // An empty fragment means that nothing at all may be written to the error stream.
        // Searching for it would match any text.
        if (c.err_fragment.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.err_fragment), std::string::npos) << r.err;
        }
        if (c.code == 2) {
            EXPECT_NE(r.err.find("usage: afus prefs"), std::string::npos) << r.err;
        }
        EXPECT_EQ(read_bytes(path), original);  // none of these may change the file
    }
}

TEST_F(PrefsCommand, SetAndDeleteAreSavedExactly) {
    struct Case {
        std::string key, type, value, printed;
    };
    // The rows run in order on one file, so MusicVolume is a float before it becomes a string. A
    // leading plus is accepted but not kept, and -0 keeps its sign. 1e-38 lies below the smallest
    // normal float, about 1.18e-38, and must not turn into zero, while 3.4e38 is just under the
    // largest.
    const Case cases[] = {
        {"MyInt", "int", "-7", "-7"},
        {"MyInt", "int", "+2147483647", "2147483647"},
        {"MusicVolume", "float", "0.1", "0.100000001"},
        {"zero", "float", "-0", "-0"},
        {"tiny", "float", "1e-38", "9.99999935e-39"},
        {"huge", "float", "3.4e38", "3.39999995e+38"},
        {"MusicVolume", "string", "now text", "now text"},  // a set may change the type
        {"language", "string", "🐍 عربي", "🐍 عربي"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.type + " " + c.value);
        Result set = run({"set", c.key, c.type, c.value, "--prefs", path});
        ASSERT_EQ(set.code, 0) << set.err;
        EXPECT_EQ(set.out, "");
        Result get = run({"--prefs", path, "get", c.key});
        EXPECT_EQ(get.code, 0) << get.err;
        EXPECT_EQ(get.out, c.printed + "\n");

        // Opened afresh to check the saved type, which get does not print: -7 would look the same
        // stored as a string. The store goes out of scope before the next row writes.
        PrefsStore store;
        ASSERT_TRUE(store.open(path));
        std::optional<PrefsEntry> e = store.find_entry(c.key);
        ASSERT_TRUE(e);
        EXPECT_STREQ(prefs_type_name(e->type), c.type.c_str());
    }

    EXPECT_EQ(run({"delete", "BannerHideUntil", "--prefs", path}).code, 0);
    EXPECT_EQ(run({"get", "BannerHideUntil", "--prefs", path}).code, 1);
    PrefsStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_FALSE(store.has_key("BannerHideUntil"));
    EXPECT_EQ(store.get_string("greeting"), "هذه جُمجُمة حيوان");  // the rest is untouched
}

TEST_F(PrefsCommand, FileThatCannotBeReadIsReportedAndLeftAlone) {
    // Reads and writes must both refuse. A set that took the broken file for an empty one would
    // save over whatever could still be rescued by hand.
    const std::vector<std::vector<std::string>> commands = {
        {"list"}, {"get", "MyInt"}, {"set", "MyInt", "int", "1"}, {"delete", "MyInt"}};
    // Cut short, and a number the JSON library refuses with an exception of its own.
    for (const std::string broken : {"{\"version\": 1, \"values\": {\"MyInt\": {\"int\": 3",
                                     "{\"version\": 1, \"values\": {\"MyInt\": {\"float\": 1e999}}}"})
    for (const auto& command : commands) {
        SCOPED_TRACE(broken + " " + command[0]);
        // Written again for each command, so every one starts from the same broken bytes whatever
        // the last one did.
        write_bytes(path, broken);
        std::vector<std::string> args = command;
        args.insert(args.begin(), {"--prefs", path});
        Result r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("left as it is"), std::string::npos) << r.err;
        EXPECT_EQ(read_bytes(path), broken);
        // Nothing moved aside and no temporary file; the lock file the
        // fixture's store left is all there is beside it.
        EXPECT_EQ(tmp.names_starting("prefs.json."), std::vector<std::string>{"prefs.json.lock"});
    }
}

TEST_F(PrefsCommand, WithoutPrefsTheDefaultFileIsUsed) {
    {
        // The inner block ends this override before the next one is set.
        ScopedEnv env("AFUS_PREFS", path.c_str());
        Result r = run({"get", "MyInt"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "3\n");
    }
    // A missing file is an empty store: list prints nothing but says which
    // file it looked at, set creates it.
    const std::string fresh = tmp.file("new/prefs.json");
    ScopedEnv env("AFUS_PREFS", fresh.c_str());
    Result empty = run({"list"});
    // A missing file is no error for list. The note goes to the error stream, so a script reading
    // the output sees just an empty list.
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_NE(empty.err.find(fresh), std::string::npos) << empty.err;
    EXPECT_NE(empty.err.find("does not exist"), std::string::npos) << empty.err;
    EXPECT_EQ(run({"set", "MyInt", "int", "1"}).code, 0);
    Result listed = run({"list"});
    EXPECT_EQ(listed.out, "MyInt\tint\t1\n");
    // The note is gone once set has created the file.
    EXPECT_EQ(listed.err, "");
}

TEST_F(PrefsCommand, WhileTheGameHoldsTheFileOnlyReadsWork) {
    LockHeldElsewhere game(path);
    // Without the lock really held, the refusals below would prove nothing.
    ASSERT_TRUE(game.held());
    EXPECT_EQ(run({"--prefs", path, "get", "MyInt"}).out, "3\n");
    // The element type is spelled out because a range-for over a braced list has to deduce one
    // type from its elements.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"set", "MyInt", "int", "1"}, std::vector<std::string>{"delete", "MyInt"}}) {
        SCOPED_TRACE(command[0]);
        std::vector<std::string> args = command;
        args.insert(args.begin(), {"--prefs", path});
        Result r = run(args);
        EXPECT_EQ(r.code, 2);
        // Bad usage also exits with 2, so the message is what shows that the lock was the reason.
        EXPECT_NE(r.err.find("another program"), std::string::npos) << r.err;
        EXPECT_EQ(read_bytes(path), original);
    }
}

}  // namespace
}  // namespace afus
