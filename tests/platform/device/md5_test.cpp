// MD5: published digests and our own Arabic text, in the upper-case hex form shown on screen.
#include <gtest/gtest.h>

#include "platform/device/md5.h"

namespace afus {
namespace {

TEST(Md5, KnownDigests) {
    struct Case {
        const char* text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
        // Digested as UTF-8 bytes; the digests come from md5sum.
        {"مرحبا بالعالم", "6DAE813A78AFAB836A3EB6023D07281E"},
        {"⚠️ Device ID غير متوفر!", "ED4C4E6DF4687A8FCAC6CD988D2B14B2"},
    };
    for (const Case& c : cases) EXPECT_EQ(md5_hex_upper(c.text), c.hex) << c.text;
}

TEST(Md5, BytesAreNotCutAtZero) {
    const std::string with_zero("a\0b", 3);
    EXPECT_NE(md5_hex_upper(with_zero), md5_hex_upper("a"));
    EXPECT_EQ(md5_hex_upper(with_zero).size(), 32u);
}

TEST(Md5, HexIsTwoUpperCaseDigitsPerByteInOrder) {
    const std::uint8_t bytes[] = {0x00, 0x0F, 0xA5, 0xFF};
    EXPECT_EQ(hex_upper(bytes), "000FA5FF");
}

}  // namespace
}  // namespace afus
