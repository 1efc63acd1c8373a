// The footprint of a process: the parsers of /proc texts, and real readings of a child that
// allocates and touches memory.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "host/ProcessFootprint.hpp"

namespace {

using host::anonymousMemoryFromStatus;
using host::footprintFromSmapsRollup;
using host::ProcessFootprint;

constexpr const char* kRollup =
    "55ca9641a000-7ffc59b4f000 ---p 00000000 00:00 0                          [rollup]\n"
    "Rss:               62340 kB\n"
    "Pss_Dirty:         55700 kB\n"
    "Shared_Clean:       6640 kB\n"
    "Private_Clean:         0 kB\n"
    "Private_Dirty:     55700 kB\n"
    "Swap:                100 kB\n"
    "SwapPss:             100 kB\n";

TEST(ProcessFootprintTest, ReadsPrivateDirtyPlusSwap) {
    EXPECT_EQ(footprintFromSmapsRollup(kRollup), (55700u + 100u) * 1024u);
    struct Case {
        const char* name;
        const char* text;
    };
    const Case unreadable[] = {
        {"empty (the process has ended)", ""},
        {"no swap line", "Private_Dirty:  10 kB\n"},
        {"no private dirty line", "Swap:  0 kB\n"},
        {"a number that is not one", "Private_Dirty:  x kB\nSwap: 0 kB\n"},
        {"only SwapPss, which is not Swap", "Private_Dirty: 1 kB\nSwapPss: 0 kB\n"},
    };
    for (const Case& c : unreadable) EXPECT_FALSE(footprintFromSmapsRollup(c.text)) << c.name;
}

TEST(ProcessFootprintTest, ReadsTheCheapEstimateFromStatus) {
    EXPECT_EQ(
        anonymousMemoryFromStatus(
            "Name:\tx\nVmRSS:\t 900 kB\nRssAnon:\t  300 kB\nRssFile:\t 600 kB\nVmSwap:\t 5 kB\n"),
        305u * 1024u);
    EXPECT_FALSE(anonymousMemoryFromStatus("Name:\tzombie\nState:\tZ (zombie)\n"))
        << "a zombie has no memory lines";
}

TEST(ProcessFootprintTest, ReadsTheProcessGroupFromStat) {
    struct Case {
        const char* name;
        const char* stat;
        std::optional<int> group;
    };
    const Case cases[] = {
        {"a plain command", "4242 (sh) S 4200 4242 4200 34816 4242 4194304 120 0 0 0", 4242},
        {"a command with spaces and parentheses", "77 (a) b (c)) R 1 70 70 0 -1 4194560", 70},
        {"cut short before the group", "77 (sh) S 1", std::nullopt},
        {"no command", "77 sh S 1 70", std::nullopt},
        {"a group that is not a number", "77 (sh) S 1 x7 70", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(host::processGroupFromStat(c.stat), c.group) << c.name;
    EXPECT_EQ(ProcessFootprint(getpid()).processGroup(), getpgrp()) << "this test's own process";
}

TEST(ProcessFootprintTest, SeesWhatAChildAllocatesAndNothingOnceItIsGone) {
    constexpr std::size_t kBytes = 48u << 20;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Written through a volatile pointer, so the compiler cannot leave the allocation out.
        volatile char* memory = static_cast<char*>(std::malloc(kBytes));
        for (std::size_t at = 0; at < kBytes; at += 4096) memory[at] = 1;
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    const ProcessFootprint reader(child);
    const auto footprint = reader.footprint();
    const auto estimate = reader.anonymousMemory();
    ASSERT_TRUE(footprint);
    ASSERT_TRUE(estimate);
    EXPECT_GE(*footprint, kBytes);
    EXPECT_GE(*estimate, kBytes);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_FALSE(reader.footprint())
        << "a reaped process reads as nothing, never as another process";
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
