// The policy the host hands the launcher: what a Landlock sandbox lets the extension reach, and
// the document that carries it, which the launcher refuses whole when it is not one.

#include <gtest/gtest.h>

#include <algorithm>

#include "host/sandbox/PolicyHandOver.hpp"

namespace {

using namespace host::sandbox;
namespace fs = std::filesystem;

// A policy with something in every field the hand-over tests look at. A system path's second value
// is its link target: "/lib" is a link to "usr/lib", while "/usr" and the loader's cache are
// reached directly.
SandboxPolicy samplePolicy() {
    SandboxPolicy policy;
    policy.system = {
        {"/usr", std::nullopt}, {"/lib", "usr/lib"}, {"/etc/ld.so.cache", std::nullopt}};
    policy.bundle = "/opt/Quellin Widgets.appex";
    policy.container = "/home/a/.local/share/group-containers/group.x";
    policy.pictures = "/tmp/quellin-host-1/request-1";
    policy.tasks = 64;
    return policy;
}

// Looks for the exact path, not for a folder above it: with "/proc/self" in the list, "/proc"
// still counts as absent, which is what the cases for "/proc" and "/home/a" rely on.
bool holds(const std::vector<fs::path>& paths, const fs::path& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST(PolicyHandOverTest, LandlockReachesWhatBubblewrapsViewHolds) {
    const HandedOverPolicy handed = handOverOf(SandboxKind::landlock, samplePolicy());
    EXPECT_EQ(handed.kind, SandboxKind::landlock);
    EXPECT_EQ(handed.tasks, 64);
    EXPECT_EQ(handed.statusDescriptor, kStatusDescriptor);
    const LandlockRules& rules = handed.rules;
    struct Case {
        const char* name;
        fs::path path;
        bool readable, writable;
    };
    // The two flags are independent, so a path can be in one list, in the other or in neither.
    // "/lib" is in neither although the policy names it: it leads into "/usr", which has its own
    // rule.
    const Case cases[] = {
        {"the system's libraries", "/usr", true, false},
        {"the loader's cache", "/etc/ld.so.cache", true, false},
        {"a link is reached through what it points into", "/lib", false, false},
        {"the bundle", "/opt/Quellin Widgets.appex", true, false},
        {"the container", "/home/a/.local/share/group-containers/group.x", true, false},
        {"the pictures", "/tmp/quellin-host-1/request-1", false, true},
        {"randomness", "/dev/urandom", true, false},
        {"the null device", "/dev/null", false, true},
        {"its own /proc folder", "/proc/self", true, false},
        {"the rest of /proc", "/proc", false, false},
        {"the home folder", "/home/a", false, false},
    };
    // Both lists are checked for every case, so a path that slips from the readable ones into the
    // writable ones fails twice.
    for (const Case& c : cases) {
        EXPECT_EQ(holds(rules.readable, c.path), c.readable) << c.name;
        EXPECT_EQ(holds(rules.writable, c.path), c.writable) << c.name;
    }
    // The same policy under the other kind must give empty rules, so what fills them above is the
    // kind and not the policy alone.
    EXPECT_TRUE(handOverOf(SandboxKind::bubblewrap, samplePolicy()).rules == LandlockRules{})
        << "bubblewrap's view is mounted from outside";
}

TEST(PolicyHandOverTest, TheDocumentComesBackAsItWent) {
    SandboxPolicy policy = samplePolicy();
    // No path may be cut by what it holds: NUL alone ends a record.
    policy.pictures = "/tmp/odd\nname with spaces/request-1";
    // One kind carries filled rules and the other empty ones, so the round trip covers both
    // shapes.
    for (const SandboxKind kind : {SandboxKind::landlock, SandboxKind::bubblewrap}) {
        const HandedOverPolicy handed = handOverOf(kind, policy);
        EXPECT_EQ(decodeHandOver(encodeHandOver(handed)), handed) << sandboxKindNames.nameOf(kind);
    }
}

TEST(PolicyHandOverTest, ADocumentThatIsNoneIsRefusedWhole) {
    using namespace std::string_literals;
    // The s suffix keeps the NULs, where a plain literal would end at the first. In "\0004" the
    // escape takes three octal digits, which leaves a NUL and then the character 4; "\04" would be
    // a single character.
    const std::string kind = "kind\0landlock\0"s, status = "status\0004\0"s;
    struct Case {
        const char* name;
        std::string document;
    };
    // Each document drops, replaces or adds one record against the valid kind and status pair.
    // "read\0" ends after its key and so has no value at all, while "write\0\0" has one of zero
    // length: two different ways to be refused.
    const Case cases[] = {
        {"empty", ""},
        {"no kind", status},
        {"no status", kind},
        {"no sandbox", "kind\0none\0"s + status},
        {"a kind it does not know", "kind\0chroot\0"s + status},
        {"a key it does not know", kind + status + "mount\0/\0"s},
        {"a record cut short", kind + status + "read\0/usr"s},
        {"a key with no value", kind + status + "read\0"s},
        {"a relative path", kind + status + "read\0usr\0"s},
        {"an empty path", kind + status + "write\0\0"s},
        {"tasks that are no number", kind + status + "tasks\0many\0"s},
        {"a negative descriptor", kind + "status\0-1\0"s},
    };
    for (const Case& c : cases) EXPECT_FALSE(decodeHandOver(c.document)) << c.name;
    // The control for the cases above: the two records most of them begin with decode by
    // themselves, so the refusals come from the record that was added.
    EXPECT_TRUE(decodeHandOver(kind + status)) << "the least a policy says";
}

}  // namespace
