// The shared pieces: the stored tick count's parse and the bounded retries.
#include "ads/ad_support.h"

#include <gtest/gtest.h>

namespace afus {
namespace {

// Surrounding white space and a single plus sign are accepted, and kMaxTicks itself is still in
// range. Anything left over after the digits refuses the whole text, so "12abc" gives no value
// rather than 12.
TEST(AdSupport, StoredTickCountsParseOnlyWhenTheyAreWholeNumbersInRange) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> ticks;
    };
    const Case cases[] = {
        {"638396640000000000", 638396640000000000},
        {"  638396640000000000\n", 638396640000000000},
        {"+5", 5},
        {"0", 0},
        {"3155378975999999999", kMaxTicks},
        {"3155378975999999999" "0", std::nullopt},  // past year 9999
        {"99999999999999999999", std::nullopt},     // past 64 bits
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"+-3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_ticks(c.text), c.ticks);
    }
}

TEST(AdSupport, TheSystemClockCountsTicksFromYearOne) {
    // Any run of these tests happens after 2024 and before 2200.
    EXPECT_GT(utc_now_ticks(), 638396640000000000);
    EXPECT_LT(utc_now_ticks(), 693792000000000000);
    // The override replaces the clock for the whole process. It is cleared again so that later
    // tests don't run at tick 42, and the last check shows that the real clock is back.
    set_utc_ticks_override(42);
    EXPECT_EQ(utc_now_ticks(), 42);
    set_utc_ticks_override(std::nullopt);
    EXPECT_GT(utc_now_ticks(), 42);
}

// The waits are 2, 4 and 8 seconds, 14 in all. Once used up, the retry keeps returning no value
// until reset brings back the first wait.
TEST(AdSupport, RetriesDoubleTheirWaitAndEndAfterThree) {
    AdRetry retry;
    EXPECT_EQ(retry.next_delay(), 2.0f);
    EXPECT_EQ(retry.next_delay(), 4.0f);
    EXPECT_EQ(retry.next_delay(), 8.0f);
    EXPECT_EQ(retry.next_delay(), std::nullopt);
    EXPECT_EQ(retry.next_delay(), std::nullopt);
    retry.reset();
    EXPECT_EQ(retry.next_delay(), 2.0f);
}

// format_amount drops a fraction that is not needed, while format_one_decimal keeps its digit
// after rounding: 179.96 becomes 180.0, not 180.
TEST(AdSupport, NumbersPrintAsTheLogLinesWantThem) {
    EXPECT_EQ(format_amount(10), "10");
    EXPECT_EQ(format_amount(2.5), "2.5");
    EXPECT_EQ(format_one_decimal(179.96), "180.0");
    EXPECT_EQ(format_one_decimal(59.94), "59.9");
}

}  // namespace
}  // namespace afus
