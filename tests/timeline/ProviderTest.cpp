// The timeline provider against a real shared file, with the clock pinned.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"
#include "QuellinWidgets/timeline/QuellinProvider.hpp"
#include "foundation/PinnedClock.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnvironmentVariable;
using testing_support::TemporaryDirectory;
using widgetkit::Timeline;
using widgetkit::TimelineProviderContext;
using widgetkit::TimelineReloadPolicy;

// Expected dates below are written as offsets from this moment, which works only while the clock
// is pinned to it.
constexpr double kNow = 787500000;

// Gives each test its own empty data folder, points XDG_DATA_HOME at it and pins the clock, so the
// store and the provider meet in a file that no other test sees.
class Provider : public ::testing::Test {
  protected:
    // Declaration order matters: the folder must exist before the variable takes its path, and
    // because members are destroyed in reverse, the variable is restored before the folder is
    // removed.
    TemporaryDirectory dataHome;
    ScopedEnvironmentVariable xdg{"XDG_DATA_HOME", dataHome.path().string()};
    QuellinProvider provider;

    // The pin is undone in TearDown so that it does not carry over into later tests.
    void SetUp() override { foundation::pinNow(foundation::Date{kNow}); }
    void TearDown() override { foundation::unpinNow(); }

    // A negative argument dates the report ahead of the pinned clock. The other fields are filled
    // in so that comparing whole snapshots also shows a field lost or changed on the way through
    // the file.
    static QuellinWidgetSnapshot reportedAt(double secondsBeforeNow) {
        return QuellinWidgetSnapshot{foundation::Date{kNow - secondsBeforeNow},
                                     "Spoofing",
                                     "running",
                                     true,
                                     "2.40 km",
                                     "Walk",
                                     0.35,
                                     900.0,
                                     "system"};
    }

    // Turns the callback into a return value. The completion writes to locals captured by
    // reference, so it has to run before getTimeline returns.
    Timeline<QuellinEntry> timeline() const {
        std::optional<Timeline<QuellinEntry>> answer;
        int calls = 0;
        provider.getTimeline(TimelineProviderContext{}, [&](Timeline<QuellinEntry> t) {
            ++calls;
            answer = std::move(t);
        });
        EXPECT_EQ(calls, 1) << "the completion is called exactly once, before the call returns";
        return *answer;
    }

    // The same for getSnapshot, where isPreview chooses between the built-in sample and the stored
    // report.
    QuellinEntry snapshotEntry(bool isPreview) const {
        std::optional<QuellinEntry> answer;
        int calls = 0;
        TimelineProviderContext context;
        context.isPreview = isPreview;
        provider.getSnapshot(context, [&](QuellinEntry e) {
            ++calls;
            answer = std::move(e);
        });
        EXPECT_EQ(calls, 1);
        return *answer;
    }
};

// Nothing has been written to the fresh folder. The empty snapshot brings no second entry, yet a
// reload is still asked for 900 s later, so a file written meanwhile can be picked up.
TEST_F(Provider, WithoutAFileTheTimelineShowsTheEmptySnapshot) {
    const Timeline<QuellinEntry> t = timeline();
    ASSERT_EQ(t.entries.size(), 1u);
    EXPECT_EQ(t.entries[0].date, foundation::Date{kNow});
    EXPECT_EQ(t.entries[0].snapshot, QuellinWidgetSnapshot::empty());
    EXPECT_EQ(t.policy, TimelineReloadPolicy::after(foundation::Date{kNow + 900}));
}

// A report turns stale 120 s after its own date, and the second entry marks that moment if it
// still lies ahead. Written 30 s ago it is due at -30 + 120 = 90 s from now; dated 1000 s ahead,
// at 1000 + 120 = 1120 s. At an age of exactly 120 s the first entry is already stale, so none is
// added.
TEST_F(Provider, SecondEntryAtTheMomentTheSnapshotTurnsStale) {
    struct Case {
        const char* name;
        double secondsBeforeNow;
        std::optional<double> secondEntryDate;
    };
    const Case cases[] = {
        {"written 30 s ago", 30, kNow + 90},
        {"written exactly 120 s ago", 120, std::nullopt},
        {"written an hour ago", 3600, std::nullopt},
        {"written in the future", -1000, kNow + 1120},  // later than the reload, still added
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QuellinWidgetStore::write(reportedAt(c.secondsBeforeNow))) << c.name;
        const Timeline<QuellinEntry> t = timeline();
        // Asserted rather than expected, because entries[1] is indexed below.
        ASSERT_EQ(t.entries.size(), c.secondEntryDate ? 2u : 1u) << c.name;
        EXPECT_EQ(t.entries[0].date, foundation::Date{kNow}) << c.name;
        EXPECT_EQ(t.entries[0].snapshot, reportedAt(c.secondsBeforeNow)) << c.name;
        EXPECT_EQ(t.entries[0].snapshot.isStale(t.entries[0].date), c.secondsBeforeNow >= 120)
            << c.name;
        if (c.secondEntryDate) {
            EXPECT_EQ(t.entries[1].date, foundation::Date{*c.secondEntryDate}) << c.name;
            EXPECT_EQ(t.entries[1].snapshot, t.entries[0].snapshot) << c.name;
            EXPECT_TRUE(t.entries[1].snapshot.isStale(t.entries[1].date)) << c.name;
        }
        // The reload time does not move with the second entry, even when that entry falls after
        // it.
        EXPECT_EQ(t.policy, TimelineReloadPolicy::after(foundation::Date{kNow + 900})) << c.name;
    }
}

// The valid write comes first because it creates the container folders, which an ofstream would
// not do, and leaves a good report for the bad one to replace.
TEST_F(Provider, RefusedFileFallsBackToTheEmptySnapshot) {
    ASSERT_TRUE(QuellinWidgetStore::write(reportedAt(30)));
    const fs::path file =
        dataHome.path() / "group-containers/group.com.quellin.tests/WidgetSnapshot.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the provider reads the file.
    std::ofstream(file, std::ios::trunc) << R"({"updatedAt":"yesterday"})";
    const Timeline<QuellinEntry> t = timeline();
    ASSERT_EQ(t.entries.size(), 1u);
    EXPECT_EQ(t.entries[0].snapshot, QuellinWidgetSnapshot::empty());
}

// The stored report is "running" and 30 s old while the sample is "paused" and dated now, so an
// answer taken from the file could not equal the sample.
TEST_F(Provider, PlaceholderAndPreviewShowTheSampleWithoutReadingTheStore) {
    ASSERT_TRUE(QuellinWidgetStore::write(reportedAt(30)));
    const QuellinWidgetSnapshot sample{foundation::Date{kNow},
                                       "Spoofing",
                                       "paused",
                                       true,
                                       "2.40 km",
                                       "Walk",
                                       0.35,
                                       900.0,
                                       "system"};
    const QuellinEntry placeholder = provider.placeholder(TimelineProviderContext{});
    EXPECT_EQ(placeholder.date, foundation::Date{kNow});
    EXPECT_EQ(placeholder.snapshot, sample);
    EXPECT_EQ(snapshotEntry(true).snapshot, sample);

    // Outside previews the snapshot request reads the file.
    EXPECT_EQ(snapshotEntry(false).snapshot, reportedAt(30));
}

TEST_F(Provider, PreviewNeverTouchesTheSharedContainer) {
    (void)snapshotEntry(true);
    (void)provider.placeholder(TimelineProviderContext{});
    // No test code has written to the store here, so this folder could only come from the
    // provider.
    EXPECT_FALSE(fs::exists(dataHome.path() / "group-containers"));
}

}  // namespace
