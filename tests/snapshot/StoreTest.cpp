// The snapshot store against real files: the test program's own Info.plist names its app
// group, and XDG_DATA_HOME points at a temporary folder, so every case has a fresh container.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <thread>

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"
#include "foundation/DiagnosticRecorder.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/UnreadableFiles.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnvironmentVariable;
using testing_support::TemporaryDirectory;

class Store : public ::testing::Test {
  protected:
    TemporaryDirectory dataHome;
    ScopedEnvironmentVariable xdg{"XDG_DATA_HOME", dataHome.path().string()};

    // Spells out where the store should keep its files instead of asking the store, so a changed
    // location makes tests fail. It creates nothing, which lets a test leave the place empty or
    // put a file there.
    [[nodiscard]] fs::path container() const {
        return dataHome.path() / "group-containers" / "group.com.quellin.tests";
    }
    [[nodiscard]] fs::path snapshotFile() const { return container() / "WidgetSnapshot.json"; }
    // Puts bytes in place without going through the store, for contents its write would not
    // produce. The folder is made first, since a stream does not create one.
    void writeFile(std::string_view contents) const {
        fs::create_directories(container());
        std::ofstream(snapshotFile(), std::ios::binary) << contents;
    }

    static QuellinWidgetSnapshot running() {
        return QuellinWidgetSnapshot{foundation::Date{787500000},
                                     "Spoofing",
                                     "running",
                                     true,
                                     "2.40 km",
                                     "Walk",
                                     0.35,
                                     900.0,
                                     "system"};
    }
};

// A valid document padded with spaces to exactly `size` bytes.
std::string documentOfSize(std::size_t size) {
    std::string document = *foundation::JSONEncoder().encode(QuellinWidgetSnapshot::empty());
    // The padding goes just before the closing brace, where JSON allows white space. The
    // subtraction is unsigned, so size must be no less than the length of the unpadded document.
    document.insert(document.size() - 1, size - document.size(), ' ');
    return document;
}

TEST_F(Store, IsAvailableBeforeTheFirstWrite) {
    EXPECT_TRUE(QuellinWidgetStore::isAvailable());
    EXPECT_FALSE(QuellinWidgetStore::read());
    // No test step has made this folder, so the store's own calls must have done it.
    EXPECT_TRUE(fs::is_directory(container()));
    // The mask keeps the nine permission bits, and the result must be 0700: everything for the
    // owner, nothing for group or others.
    EXPECT_EQ(fs::status(container()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(Store, ReadsBackWhatItWrote) {
    ASSERT_TRUE(QuellinWidgetStore::write(running()));
    // Comparing the optional itself means that a failed read shows up as an unequal value, with no
    // dereference of an empty one.
    EXPECT_EQ(QuellinWidgetStore::read(), running());
    ASSERT_TRUE(QuellinWidgetStore::write(QuellinWidgetSnapshot::empty()));
    EXPECT_EQ(QuellinWidgetStore::read(), QuellinWidgetSnapshot::empty());
    // Only the file itself is left in the container: no temporary files.
    EXPECT_EQ(std::distance(fs::directory_iterator(container()), fs::directory_iterator()), 1);
}

// The limit is inclusive: 16384 bytes are read and 16385 are not. Both files hold the same valid
// document, so the padding alone decides.
TEST_F(Store, SizeLimitIsTestedOnTheBytesRead) {
    writeFile(documentOfSize(QuellinWidgetStore::maximumDocumentSize));
    EXPECT_EQ(QuellinWidgetStore::read(), QuellinWidgetSnapshot::empty()) << "exactly 16384 bytes";
    writeFile(documentOfSize(QuellinWidgetStore::maximumDocumentSize + 1));
    EXPECT_FALSE(QuellinWidgetStore::read()) << "one byte more";
}

// The size limit binds the reader and not the writer, so a true answer from write does not promise
// that the document can be read back.
TEST_F(Store, OversizedSnapshotIsWrittenButNotReadBack) {
    QuellinWidgetSnapshot large = running();
    large.status.assign(20000, 'x');
    EXPECT_TRUE(QuellinWidgetStore::write(large));
    EXPECT_GT(fs::file_size(snapshotFile()), QuellinWidgetStore::maximumDocumentSize);
    EXPECT_FALSE(QuellinWidgetStore::read());
}

TEST_F(Store, UnusableFilesReadAsNothing) {
    struct Case {
        const char* name;
        std::string contents;
    };
    // The rows fail at different depths: no bytes at all, bytes that are not JSON, and well-formed
    // JSON whose date is a text and whose other members are missing.
    const Case cases[] = {
        {"empty file", ""},
        {"not JSON", "hello"},
        {"rejected document", R"({"updatedAt":"2025-12-15T14:00:00Z"})"},
    };
    for (const Case& c : cases) {
        writeFile(c.contents);
        EXPECT_FALSE(QuellinWidgetStore::read()) << c.name;
    }
}

TEST_F(Store, UnreadableFilesReadAsNothingAndAreReplacedWhereTheyCanBe) {
    for (const testing_support::UnreadableFile& fault : testing_support::kUnreadableFiles) {
        // The round before may have left a good snapshot or a folder at this path, so each fault
        // starts from an empty container.
        fs::remove_all(container());
        fs::create_directories(container());
        fault.make(snapshotFile());
        EXPECT_FALSE(QuellinWidgetStore::read()) << fault.name;
        EXPECT_EQ(QuellinWidgetStore::write(running()), fault.replaceableByAWrite) << fault.name;
        if (fault.replaceableByAWrite) {
            EXPECT_EQ(QuellinWidgetStore::read(), running()) << fault.name;
        } else {
            // The fault that a write cannot replace is a folder in the file's place, and the
            // refused write must not have removed it.
            EXPECT_TRUE(fs::is_directory(snapshotFile())) << fault.name << ": left as it was";
        }
    }
}

TEST_F(Store, FailedEncodingLeavesTheOldFile) {
    ASSERT_TRUE(QuellinWidgetStore::write(running()));
    QuellinWidgetSnapshot broken = running();
    // JSON has no number for NaN, so this snapshot cannot be encoded, whatever the state of the
    // disk.
    broken.progress = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(QuellinWidgetStore::write(broken));
    EXPECT_EQ(QuellinWidgetStore::read(), running());
}

TEST_F(Store, ARecorderHearsWhyAWriteFailed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        // Spoils the snapshot in memory, while arrange spoils the place on disk; a row uses one or
        // the other, or neither.
        std::function<void(QuellinWidgetSnapshot&)> change;
        std::function<void()> arrange;
        // Empty means that the write must succeed and the recorder must hold no problem.
        std::optional<foundation::ReadingProblem::Reason> reason;
        // Null means that the problem must name no member, as with faults of the disk, which
        // concern the whole file.
        const char* member;
        // A part of the message, not all of it; the rows for the disk include the path and the
        // system's error text.
        std::string says;
    };
    using Reason = foundation::ReadingProblem::Reason;
    const auto nothing = [] {};
    // The byte 0xFF occurs nowhere in UTF-8, which makes the mode row fail. The date row uses
    // minus infinity, and the expected message does not mention the sign.
    const Case cases[] = {
        {"a whole snapshot", [](QuellinWidgetSnapshot&) {}, nothing, std::nullopt, nullptr, ""},
        {"progress NaN", [&](QuellinWidgetSnapshot& s) { s.progress = nan; }, nothing,
         Reason::notEncodable, "progress", "\"progress\" is NaN"},
        {"updatedAt infinite",
         [&](QuellinWidgetSnapshot& s) { s.updatedAt.timeIntervalSinceReferenceDate = -infinity; },
         nothing, Reason::notEncodable, "updatedAt", "\"updatedAt\" is infinite"},
        {"remaining infinite", [&](QuellinWidgetSnapshot& s) { s.remaining = infinity; }, nothing,
         Reason::notEncodable, "remaining", "\"remaining\" is infinite"},
        {"mode not UTF-8", [](QuellinWidgetSnapshot& s) { s.mode = "Walk\xff"; }, nothing,
         Reason::notEncodable, "mode", "\"mode\" is not UTF-8 text"},
        {"a folder where the file goes", [](QuellinWidgetSnapshot&) {},
         [this] { fs::create_directories(snapshotFile() / "inside"); }, Reason::notWritten, nullptr,
         "cannot write " + snapshotFile().string() + ": Is a directory"},
        {"a file where the container goes", [](QuellinWidgetSnapshot&) {},
         [this] {
             fs::create_directories(container().parent_path());
             std::ofstream(container()) << "in the way";
         },
         Reason::notWritten, nullptr, snapshotFile().string() + ": Not a directory"},
    };
    for (const Case& c : cases) {
        // Removes the parent of the container, because the container itself may be a plain file or
        // a folder with contents, depending on the row.
        fs::remove_all(dataHome.path() / "group-containers");
        c.arrange();
        QuellinWidgetSnapshot snapshot = running();
        c.change(snapshot);
        // Created after the arranging and just before the write, and anew for each row, so what it
        // holds comes from this write.
        const foundation::DiagnosticRecorder why;
        EXPECT_EQ(QuellinWidgetStore::write(snapshot), !c.reason) << c.name;
        const std::optional<foundation::ReadingProblem> problem = why.problem();
        // This has to stop the test on a mismatch, since the lines below dereference both the
        // problem and the expected reason.
        ASSERT_EQ(problem.has_value(), c.reason.has_value()) << c.name;
        if (!problem) continue;
        EXPECT_EQ(problem->reason, *c.reason) << c.name << ": " << problem->message;
        EXPECT_EQ(problem->member, c.member ? std::optional<std::string>(c.member) : std::nullopt)
            << c.name;
        EXPECT_NE(problem->message.find(c.says), std::string::npos)
            << c.name << ": " << problem->message;
        EXPECT_EQ(problem->message.find('\n'), std::string::npos) << c.name << ": one line";
    }
}

TEST_F(Store, NoContainerWithoutADataFolder) {
    // Hides the fixture's value for this test. A relative data folder does not count, and with
    // HOME empty there is nothing to fall back on, so all three calls must answer no.
    ScopedEnvironmentVariable noXdg("XDG_DATA_HOME", "relative/path");
    ScopedEnvironmentVariable noHome("HOME", "");
    EXPECT_FALSE(QuellinWidgetStore::isAvailable());
    EXPECT_FALSE(QuellinWidgetStore::read());
    EXPECT_FALSE(QuellinWidgetStore::write(running()));
}

TEST_F(Store, ContainerThatCannotBeCreatedMeansUnavailable) {
    // A file where the container folder should be: the platform cannot give a container.
    fs::create_directories(container().parent_path());
    std::ofstream(container()) << "in the way";
    EXPECT_FALSE(QuellinWidgetStore::read());
    EXPECT_FALSE(QuellinWidgetStore::write(running()));
    // Neither the read nor the write may clear the obstacle away to make room for a container.
    EXPECT_EQ(testing_support::readFile(container()), "in the way");
}

TEST_F(Store, ReadersSeeWholeDocumentsWhileTheWriterReplacesThem) {
    constexpr int kWrites = 2000;
    // Filled before the threads start and not changed afterwards, so the readers can index it
    // without a lock.
    std::vector<QuellinWidgetSnapshot> written;
    for (int i = 0; i < kWrites; ++i) {
        QuellinWidgetSnapshot snapshot = running();
        // Documents of different lengths, so a torn read could not pass as a whole one.
        snapshot.status =
            "report " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), '.');
        snapshot.progress = i / double(kWrites);
        written.push_back(snapshot);
    }
    // A document must exist before the first reader runs, because a read that finds nothing is
    // counted as torn.
    ASSERT_TRUE(QuellinWidgetStore::write(written[0]));

    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, torn{0};
    auto reader = [&] {
        while (!done) {
            const std::optional<QuellinWidgetSnapshot> snapshot = QuellinWidgetStore::read();
            ++reads;
            if (!snapshot) {
                ++torn;
                continue;
            }
            // The number starts after the seven characters of "report ", and stoul stops at the
            // first dot: "report 100..." gives 100, with three dots because 100 % 97 is 3.
            const std::size_t index = std::stoul(snapshot->status.substr(7));
            // The number only selects the candidate; the whole snapshot must equal it, so a mix of
            // two documents is caught even when its number is readable.
            if (index >= written.size() || !(written[index] == *snapshot)) ++torn;
        }
    };
    std::thread first(reader), second(reader);
    bool allWritten = true;
    // The write stands on the left of && so that it still runs after an earlier one has failed.
    for (const QuellinWidgetSnapshot& snapshot : written)
        allWritten = QuellinWidgetStore::write(snapshot) && allWritten;
    // The readers loop until they see this, so it must be set before the joins or those would wait
    // for ever.
    done = true;
    first.join();
    second.join();
    EXPECT_TRUE(allWritten);
    // Without at least one read, the count of zero torn reads would prove nothing.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0) << "every read is one whole document that was written";
    EXPECT_EQ(QuellinWidgetStore::read(), written.back());
}

TEST_F(Store, WriteThatHitsTheFileSizeLimitKeepsTheOldFile) {
    ASSERT_TRUE(QuellinWidgetStore::write(running()));
    const std::string before = testing_support::readFile(snapshotFile());
    // The limit applies to the whole process, so the write runs in a child of its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing
        // The limit is 64 bytes, soft and hard, so a document with a status of 4096 characters
        // cannot be written in full.
        const rlimit limit{64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        QuellinWidgetSnapshot large = running();
        large.status.assign(4096, 'x');
        // The exit code carries the result: 0 when write answers false as expected, 1 when it
        // answers true, 3 when the limit could not be set. _exit skips destructors and exit
        // handlers, so the child does not clean up the fixture's folder, which the parent still
        // needs.
        _exit(QuellinWidgetStore::write(large) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Fails when a signal ended the child, as SIGXFSZ would if it were not ignored.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "write answers false";
    EXPECT_EQ(testing_support::readFile(snapshotFile()), before) << "the old file is intact";
    EXPECT_EQ(std::distance(fs::directory_iterator(container()), fs::directory_iterator()), 1)
        << "no temporary file is left";
}

}  // namespace
