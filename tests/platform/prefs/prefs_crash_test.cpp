// A writer killed at any instant leaves the old file or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <random>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "prefs_test_util.h"

namespace afus {
namespace {

using prefs_test::same_entries;
using prefs_test::TempFolder;

// Two big states that differ in every value, in types and in which keys exist,
// so any mix of the two (a torn write) cannot pass for either.
void apply_state(PrefsStore& store, bool b) {
    for (int i = 0; i < 80; ++i) {
        std::string n = std::to_string(i);
        store.set_int("coin_" + n, b ? -i : i);
        store.set_float("f_" + n, b ? i * 0.37f : i * -1.5f);
        store.set_string("s_" + n, std::string(40 + i % 7, b ? 'B' : 'a') + "جُمجُمة" + n);
        if (b) store.set_float("mixed_" + n, 0.5f * i);
        else store.set_int("mixed_" + n, i);
        store.delete_key((b ? "only_a_" : "only_b_") + n);
        store.set_int((b ? "only_b_" : "only_a_") + n, 1);
    }
}

std::vector<PrefsEntry> state_entries(bool b) {
    PrefsStore s;
    apply_state(s, b);
    return s.entries();
}

TEST(PrefsCrash, KillDuringFlushLeavesTheOldOrTheNewState) {
    TempFolder tmp;
    const std::string path = tmp.file("prefs.json");
    const std::vector<PrefsEntry> state_a = state_entries(false);
    const std::vector<PrefsEntry> state_b = state_entries(true);
    // Each child inherits this store already loaded, so it starts writing at
    // once instead of spending the kill window parsing the file.
    PrefsStore writer;
    ASSERT_TRUE(writer.open(path));
    apply_state(writer, false);
    ASSERT_TRUE(writer.flush());

    std::mt19937 rng(7321);
    std::uniform_int_distribution<long> delay_us(0, 10000);
    int saw_a = 0, saw_b = 0;
    for (int round = 0; round < 200; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            set_log_to_stderr(false);
            for (bool b = true;; b = !b) {
                apply_state(writer, b);
                writer.flush();
            }
        }
        timespec pause{0, delay_us(rng) * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        PrefsStore check;
        ASSERT_TRUE(check.open(path)) << "round " << round << ": " << check.last_error();
        std::vector<PrefsEntry> found = check.entries();
        bool is_a = same_entries(found, state_a);
        bool is_b = same_entries(found, state_b);
        ASSERT_TRUE(is_a || is_b) << "round " << round << ": the file holds neither state (" << found.size()
                                  << " keys)";
        saw_a += is_a;
        saw_b += is_b;
    }
    // Every child starts by writing B over A: without any B the kills all came
    // before a first flush finished, and the test would have proved nothing.
    EXPECT_GT(saw_b, 0);
    EXPECT_GT(saw_a, 0);
}

}  // namespace
}  // namespace afus
