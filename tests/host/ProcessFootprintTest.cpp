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

// Checks how memory figures, thread counts and process lineage are read from /proc texts, first
// from fixed strings and then from live processes. The parsers take plain text and return an empty
// optional when a needed line or number is absent, so odd kernels and ended processes can be
// tested without finding one. ProcessFootprint is then pointed at this process and at a forked
// child, where exact figures are unknown and the memory checks use lower bounds. This sample holds
// both the proportional lines and the older dirty-page lines, with different totals, so the result
// shows which set was used.
constexpr const char* kRollup =
    "55ca9641a000-7ffc59b4f000 ---p 00000000 00:00 0                          [rollup]\n"
    "Rss:               62340 kB\n"
    "Pss:               58000 kB\n"
    "Pss_Dirty:         55700 kB\n"
    "Pss_Anon:          50000 kB\n"
    "Pss_File:           2300 kB\n"
    "Pss_Shmem:          5700 kB\n"
    "Shared_Clean:       6640 kB\n"
    "Shared_Dirty:       8000 kB\n"
    "Private_Clean:         0 kB\n"
    "Private_Dirty:     55700 kB\n"
    "Swap:                100 kB\n"
    "SwapPss:              60 kB\n";

TEST(ProcessFootprintTest, ReadsAnonymousAndSharedMemoryByItsShare) {
    // The proportional lines win when present: 55'760 kB, or 57'098'240 bytes. Adding
    // Private_Dirty, Shared_Dirty and Swap instead would give 63'800 kB, and Pss_File is left out
    // of the sum.
    EXPECT_EQ(footprintFromSmapsRollup(kRollup), (50000u + 5700u + 60u) * 1024u)
        << "Pss_Anon + Pss_Shmem + SwapPss";
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::uint64_t> kilobytes;
    };
    // Without the Pss_Anon lines the sum falls back to private dirty, shared dirty and swap, 10 +
    // 4 + 1 = 15 kB. The other rows each lack a usable figure and must give nothing, since a
    // partial sum would pass for a smaller process.
    const Case cases[] = {
        {"a kernel before 5.9: shared dirty pages count whole",
         "Private_Dirty: 10 kB\nShared_Dirty: 4 kB\nSwap: 1 kB\n", 15},
        {"empty (the process has ended)", "", std::nullopt},
        {"no swap line", "Private_Dirty:  10 kB\nShared_Dirty: 0 kB\n", std::nullopt},
        {"no proportional swap beside the proportional memory",
         "Pss_Anon: 1 kB\nPss_Shmem: 1 kB\nPrivate_Dirty: 1 kB\n", std::nullopt},
        {"a number that is not one", "Pss_Anon: x kB\nPss_Shmem: 0 kB\nSwapPss: 0 kB\n",
         std::nullopt},
        {"only SwapPss, which is not Swap",
         "Private_Dirty: 1 kB\nShared_Dirty: 0 kB\nSwapPss: 0 kB\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::uint64_t> bytes =
            c.kilobytes ? std::optional<std::uint64_t>(*c.kilobytes * 1024) : std::nullopt;
        EXPECT_EQ(footprintFromSmapsRollup(c.text), bytes) << c.name;
    }
}

TEST(ProcessFootprintTest, ReadsTheCheapEstimateAndTheThreadsFromStatus) {
    const char* status =
        "Name:\tx\nThreads:\t7\nVmRSS:\t 900 kB\nRssAnon:\t  300 kB\nRssFile:\t 600 kB\n"
        "RssShmem:\t 40 kB\nVmSwap:\t 5 kB\n";
    // Adds RssAnon, RssShmem and VmSwap, 345 kB in all. VmRSS is not used, as it also contains the
    // 600 kB of file pages.
    EXPECT_EQ(anonymousMemoryFromStatus(status), (300u + 40u + 5u) * 1024u)
        << "shared memory counts: a shared mapping must make the estimate grow";
    EXPECT_EQ(host::threadsFromStatus(status), 7);
    EXPECT_FALSE(anonymousMemoryFromStatus("Name:\tzombie\nState:\tZ (zombie)\n"))
        << "a zombie has no memory lines";
    EXPECT_FALSE(anonymousMemoryFromStatus("RssAnon:\t1 kB\nVmSwap:\t0 kB\n"))
        << "no shared memory line";
}

TEST(ProcessFootprintTest, ReadsTheParentAndGroupFromStat) {
    struct Case {
        const char* name;
        const char* stat;
        std::optional<host::ProcessLineage> lineage;
    };
    // A command name may itself hold spaces and parentheses, so the fields have to be counted from
    // the last closing one: after it come the state, the parent and the group. In the second row
    // that gives R, 1 and 70. A bad group is not skipped in favour of the number after it.
    const Case cases[] = {
        {"a plain command", "4242 (sh) S 4200 4242 4200 34816 4242 4194304 120 0 0 0",
         host::ProcessLineage{4200, 4242}},
        {"a command with spaces and parentheses", "77 (a) b (c)) R 1 70 70 0 -1 4194560",
         host::ProcessLineage{1, 70}},
        {"cut short before the group", "77 (sh) S 1", std::nullopt},
        {"no command", "77 sh S 1 70", std::nullopt},
        {"a group that is not a number", "77 (sh) S 1 x7 70", std::nullopt},
        {"a parent that is not a number", "77 (sh) S one 70 70", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(host::lineageFromStat(c.stat), c.lineage) << c.name;
    const std::optional<host::ProcessLineage> own = ProcessFootprint(getpid()).lineage();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->group, getpgrp()) << "this test's own process";
    EXPECT_EQ(own->parent, getppid()) << "this test's own process";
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
        // Writes one byte in every 4096, because Linux gives an allocation real pages only once
        // they are touched. Untouched, the 48 MiB would hardly show in the footprint.
        for (std::size_t at = 0; at < kBytes; at += 4096) memory[at] = 1;
        (void)!write(ready[1], "x", 1);
        // Keeps the child alive, with its memory held, while the parent takes its readings; it
        // ends by the SIGKILL below.
        pause();
        _exit(0);
    }
    char byte = 0;
    // Blocks until the child has touched all its pages, so the readings cannot come too early.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    const ProcessFootprint reader(child);
    const auto footprint = reader.footprint();
    const auto estimate = reader.status();
    ASSERT_TRUE(footprint);
    ASSERT_TRUE(estimate);
    EXPECT_GE(*footprint, kBytes);
    EXPECT_GE(estimate->bytes, kBytes);
    kill(child, SIGKILL);
    int status = 0;
    // Until it is waited for, a killed child remains as a zombie with its /proc entry. Reaping it
    // first makes the next check about a process that is truly gone.
    waitpid(child, &status, 0);
    EXPECT_FALSE(reader.footprint())
        << "a reaped process reads as nothing, never as another process";
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
