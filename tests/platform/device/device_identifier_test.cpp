// Device identifier: the machine-id files with their fallback, and the override.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/device_identifier.h"

namespace afus {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder for made-up machine-id files, and leaves neither the
// folder nor an override behind.
struct DeviceIdentifierTest : ::testing::Test {
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "afus-device-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and dir can
        // be set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        fs::remove_all(dir);
        set_device_identifier_override(std::nullopt);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir / name;
        // Binary mode keeps "\r\n" as written. The temporary stream closes at the end of the
        // statement, so the bytes are in the file before anyone reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    fs::path dir;
};

TEST_F(DeviceIdentifierTest, FirstUsableFileWins) {
    const std::string id = "4a1f0e9c2b7d4e8f9a0b1c2d3e4f5a6b";
    const std::string missing = (dir / "missing").string();
    const std::string folder = (dir / "folder").string();
    fs::create_directory(folder);
    struct Case {
        const char* what;
        std::string first;  // contents of the first file
        std::string expected;
    };
    const Case cases[] = {
        {"trailing line feed", id + "\n", id},
        {"white space around", "  \t" + id + "\r\n\n", id},
        {"empty first file falls back", "", "fallback-id"},
        {"blank first file falls back", " \n", "fallback-id"},
        {"first-boot marker falls back", "uninitialized\n", "fallback-id"},
        {"oversized first file falls back", std::string(5000, 'a'), "fallback-id"},
    };
    const std::string fallback = write("dbus-machine-id", "fallback-id\n");
    LogCapture quiet;
    for (const Case& c : cases) {
        // Writing the same name again replaces the earlier contents, so each case sees only its
        // own first file.
        const std::vector<std::string> paths = {write("machine-id", c.first), fallback};
        EXPECT_EQ(read_machine_id(paths), c.expected) << c.what;
    }

    // The cases above may have logged warnings; without this the next check would count them too.
    quiet.clear();
    EXPECT_EQ(read_machine_id(std::vector<std::string>{missing, fallback}), "fallback-id");
    EXPECT_TRUE(quiet.lines().empty()) << "a missing file is normal, not worth a warning";

    // A folder exists but cannot be read as a file, so unlike a missing path it earns a warning
    // before the fallback is used.
    EXPECT_EQ(read_machine_id(std::vector<std::string>{folder, fallback}), "fallback-id");
    EXPECT_TRUE(quiet.contains_fragment(folder)) << "an unreadable file is named in a warning";

    // With no usable file, or no paths at all, the answer is an empty string and not an error.
    EXPECT_EQ(read_machine_id(std::vector<std::string>{missing, folder}), "");
    EXPECT_EQ(read_machine_id({}), "");
}

TEST_F(DeviceIdentifierTest, OverridePinsTheAnswerIncludingNone) {
    set_device_identifier_override("scenario-device");
    EXPECT_EQ(device_unique_identifier(), "scenario-device");
    // An override without text still counts as set and is returned as it is; only std::nullopt
    // goes back to the files.
    set_device_identifier_override("");
    EXPECT_EQ(device_unique_identifier(), "");
    set_device_identifier_override(std::nullopt);
    // Compared with a fresh read of the default paths, so the test holds on any machine, with or
    // without those files.
    EXPECT_EQ(device_unique_identifier(), read_machine_id(default_machine_id_paths()));
}

}  // namespace
}  // namespace afus
