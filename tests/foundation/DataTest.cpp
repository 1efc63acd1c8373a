// Data: the bounded whole-file read that never blocks, and the atomic write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "foundation/Data.hpp"
#include "foundation/DiagnosticRecorder.hpp"
#include "foundation/OwnerOnlyWrite.hpp"
#include "foundation/URL.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/UnreadableFiles.hpp"

namespace {

using foundation::Data;
using foundation::URL;
using testing_support::TemporaryDirectory;

// Exercises whole-file reads and atomic replacement on real files, pipes, devices and procfs
// entries. Reads are given this limit and may return one byte more, which is how a caller tells a
// document that fills the limit from one that exceeds it. Writes are judged by the target's
// contents and by a listing of its folder, which must show no leftover temporary file. Some tests
// change state that belongs to the whole process, such as standard input or the umask, and put it
// back through scoped objects. The last test runs a writer against two readers at once.
constexpr std::size_t kLimit = 16384;

// Makes a URL for a file, not a folder; the tests that need a folder URL call `URL::fileURL` with
// its second argument instead.
URL fileURL(const std::filesystem::path& path) {
    return URL::fileURL(path.string());
}

/// The names in `folder`, to check that no temporary file was left behind.
std::vector<std::string> entries(const std::filesystem::path& folder) {
    // The order of a directory listing is unspecified, so callers compare whole lists only when
    // one name is expected, and otherwise look at the count.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(DataReadTest, ReadsRegularFilesUpToOneBytePastTheLimit) {
    TemporaryDirectory folder;
    struct Case {
        const char* name;
        std::size_t size;
        std::optional<std::size_t> expectedCount;
    };
    // The last two rows differ in size but give the same count: 16385 and 65536 bytes both read as
    // 16385. The exact size is thus lost beyond the limit, and only the fact of exceeding it
    // remains.
    const Case cases[] = {
        {"empty", 0, 0},
        {"small", 183, 183},
        {"one under the limit", kLimit - 1, kLimit - 1},
        {"exactly the limit", kLimit, kLimit},
        {"one past the limit", kLimit + 1, kLimit + 1},
        {"four times the limit", 4 * kLimit, kLimit + 1},
    };
    for (const Case& c : cases) {
        std::string contents(c.size, 'x');
        // A repeating alphabet instead of one letter, so that bytes read twice, skipped or out of
        // order are likely to show in the comparison.
        for (std::size_t i = 0; i < c.size; ++i) contents[i] = static_cast<char>('a' + i % 26);
        const auto path = folder.write(c.name, contents);
        const std::optional<Data> data = Data::contentsOf(fileURL(path), kLimit);
        ASSERT_TRUE(data) << c.name;
        EXPECT_EQ(data->count(), *c.expectedCount) << c.name;
        EXPECT_EQ(data->bytes(), std::string_view(contents).substr(0, *c.expectedCount)) << c.name;
    }
}

TEST(DataReadTest, ALimitOfZeroStillTellsEmptyFromNonEmpty) {
    TemporaryDirectory folder;
    // With a limit of 0 the extra byte is the only one that can be read: an empty file gives 0 and
    // any other gives 1.
    EXPECT_EQ(Data::contentsOf(fileURL(folder.write("empty", "")), 0)->count(), 0u);
    EXPECT_EQ(Data::contentsOf(fileURL(folder.write("one", "x")), 0)->count(), 1u);
}

TEST(DataReadTest, AMissingFileOrAFolderReadsAsNothing) {
    TemporaryDirectory folder;
    EXPECT_FALSE(Data::contentsOf(fileURL(folder.path() / "missing"), kLimit)) << "missing";
    EXPECT_FALSE(Data::contentsOf(URL::fileURL(folder.path().string(), true), kLimit)) << "folder";
    EXPECT_FALSE(Data::contentsOf(fileURL(folder.path() / "missing" / "deeper"), kLimit))
        << "missing parent";
}

TEST(DataReadTest, OnlyFileURLsAreRead) {
    TemporaryDirectory folder;
    const auto path = folder.write("file", "x");
    // The path after the scheme and host leads to a file that exists, so it is the scheme that
    // gets this URL refused.
    EXPECT_FALSE(Data::contentsOf(*URL::fromString("quellin://map" + path.string()), kLimit));
    EXPECT_FALSE(Data::contentsOf(*URL::fromString(path.string()), kLimit)) << "no scheme";
    EXPECT_TRUE(Data::contentsOf(*URL::fromString("file://" + path.string()), kLimit));
    EXPECT_FALSE(Data::contentsOf(*URL::fromString("file:file"), kLimit)) << "relative path";
}

TEST(DataReadTest, EscapedNamesAreReadByTheirFileSystemName) {
    TemporaryDirectory folder;
    const auto path = folder.write("name with space #1%.json", "escaped");
    const URL url = fileURL(path);
    // Guards the test itself: if the URL held the name unescaped, the read and write below would
    // not show that escapes are undone.
    ASSERT_NE(url.path(), path.string()) << "the URL path is escaped";
    EXPECT_EQ(Data::contentsOf(url, kLimit)->bytes(), "escaped");
    EXPECT_TRUE(Data("rewritten").write(url, Data::WritingOptions::atomic));
    EXPECT_EQ(testing_support::readFile(path), "rewritten");
}

TEST(DataReadTest, UnreadableFilesReadAsNothingWithoutBlocking) {
    for (const testing_support::UnreadableFile& fault : testing_support::kUnreadableFiles) {
        TemporaryDirectory folder;
        const auto path = folder.path() / "snapshot";
        fault.make(path);
        // The read runs on another thread so that a blocked one turns into a timeout here instead
        // of hanging the whole run.
        auto read =
            std::async(std::launch::async, [&] { return Data::contentsOf(fileURL(path), kLimit); });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Release a reader blocked on a FIFO so the test can end, then fail.
            const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            // Opening the writing end wakes a reader waiting in `open`, and closing it gives that
            // reader end of file. This must come before `continue`, because the destructor of a
            // future from `std::async` waits for its thread. Without a reader the non-blocking
            // open fails and there is nothing to close.
            if (writer >= 0) close(writer);
            ADD_FAILURE() << fault.name << ": the read blocked";
            continue;
        }
        const std::optional<Data> data = read.get();
        if (fault.readsPastTheLimit) {
            // Read only to one byte past the limit, never loaded whole.
            ASSERT_TRUE(data) << fault.name;
            EXPECT_EQ(data->count(), kLimit + 1) << fault.name;
        } else {
            EXPECT_FALSE(data) << fault.name;
        }
    }
}

TEST(DataReadTest, ADeviceReadsAsNothing) {
    // An empty result would be wrong here: `/dev/null` must give no data at all, not data of
    // length 0. `/dev/zero` has no end, so reading it like a file would give a full buffer of
    // zeros.
    EXPECT_FALSE(Data::contentsOf(fileURL("/dev/null"), kLimit)) << "/dev/null";
    EXPECT_FALSE(Data::contentsOf(fileURL("/dev/zero"), kLimit)) << "/dev/zero";
}

TEST(DataReadTest, ASymlinkToARegularFileIsFollowed) {
    TemporaryDirectory folder;
    const auto target = folder.write("target", "contents");
    std::filesystem::create_symlink(target, folder.path() / "link");
    EXPECT_EQ(Data::contentsOf(fileURL(folder.path() / "link"), kLimit)->bytes(), "contents");
}

TEST(DataReadTest, AFileWhoseReportedSizeIsWrongIsReadToItsEnd) {
    // procfs reports size 0 for files that do have contents: the buffer must grow as needed.
    const std::optional<Data> status = Data::contentsOf(fileURL("/proc/self/status"), kLimit);
    ASSERT_TRUE(status);
    EXPECT_GT(status->count(), 100u);
    EXPECT_TRUE(status->bytes().starts_with("Name:"));
    const std::optional<Data> clipped = Data::contentsOf(fileURL("/proc/self/status"), 10);
    ASSERT_TRUE(clipped);
    // The limit holds even when the reported size is 0: a limit of 10 gives 11 bytes.
    EXPECT_EQ(clipped->count(), 11u);
}

// Whether or not a write waits for the disk, it replaces the file the same way.
const struct {
    const char* name;
    Data::Durability durability;
} kDurabilities[] = {{"flushed", Data::Durability::flushed}, {"cached", Data::Durability::cached}};

/// Standard input replaced by `fd` while the value lives.
class StandardInputFrom {
  public:
    // Takes over `fd`: once duplicated onto standard input the original is closed, leaving
    // standard input as its only descriptor in this object's care. A negative `fd` leaves standard
    // input closed. The earlier input is kept in `saved_` first, or it could not be restored.
    explicit StandardInputFrom(int fd) : saved_(::dup(STDIN_FILENO)) {
        if (fd >= 0) {
            ::dup2(fd, STDIN_FILENO);
            ::close(fd);
        } else {
            ::close(STDIN_FILENO);
        }
    }
    // `dup2` closes whatever standard input is by now and works just as well when it is closed, so
    // both ways of constructing are undone alike.
    ~StandardInputFrom() {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    StandardInputFrom(const StandardInputFrom&) = delete;
    StandardInputFrom& operator=(const StandardInputFrom&) = delete;

  private:
    int saved_;
};

/// A pipe already holding `bytes` (at most a pipe buffer's worth) with its writing end closed.
int pipeHolding(const std::string& bytes, bool nonBlocking = false) {
    int ends[2];
    // The flag applies to both ends, so in the non-blocking case the reader too gets a descriptor
    // that may answer "try again".
    if (::pipe2(ends, nonBlocking ? O_NONBLOCK : 0) != 0) return -1;
    // Nobody reads yet, so the bytes have to fit in the pipe's buffer; otherwise a blocking write
    // would wait forever and a non-blocking one would come up short.
    if (::write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        ::close(ends[0]);
        // Only the reading end is closed here. The writing end is closed below on both paths, and
        // the caller receives -1.
        ends[0] = -1;
    }
    ::close(ends[1]);
    // With no writer left, the reader meets end of file after the last byte, even on a
    // non-blocking pipe, which would otherwise report that no data is available yet.
    return ends[0];
}

TEST(DataReadTest, StandardInputIsReadLikeAFileFromAPipeOrAFile) {
    TemporaryDirectory folder;
    const std::string document(100, 'x');
    const std::string oversized(kLimit + 10, 'y');
    struct Case {
        const char* name;
        int fd;
        std::optional<std::string> bytes;
        std::optional<foundation::ReadingProblem::Reason> reason;
        std::optional<std::size_t> size;
    };
    // The descriptors are opened while the table is built, and each is used up by its own pass
    // through the loop. The oversized file has 16394 bytes: the read returns the first 16385, and
    // the problem still reports 16394, since a file's size can be known without reading it.
    const Case cases[] = {
        {"a pipe", pipeHolding(document), document, std::nullopt, std::nullopt},
        {"a non-blocking pipe", pipeHolding(document, true), document, std::nullopt, std::nullopt},
        {"an empty pipe", pipeHolding(""), std::string(), std::nullopt, std::nullopt},
        {"a file", ::open(folder.write("in", document).c_str(), O_RDONLY), document, std::nullopt,
         std::nullopt},
        {"a file over the limit", ::open(folder.write("big", oversized).c_str(), O_RDONLY),
         oversized.substr(0, kLimit + 1), foundation::ReadingProblem::Reason::tooLarge,
         oversized.size()},
        {"a closed standard input", -1, std::nullopt,
         foundation::ReadingProblem::Reason::unreadable, std::nullopt},
    };
    for (const Case& c : cases) {
        const StandardInputFrom input(c.fd);
        // Made before the read so that it is there when a problem is reported, and made anew for
        // each case so that no problem carries over.
        const foundation::DiagnosticRecorder recorder;
        const std::optional<Data> data = Data::contentsOfStandardInput(kLimit);
        ASSERT_EQ(data.has_value(), c.bytes.has_value()) << c.name;
        if (c.bytes) {
            EXPECT_EQ(data->bytes(), *c.bytes) << c.name;
        }
        const std::optional<foundation::ReadingProblem> problem = recorder.problem();
        // A problem and data are not exclusive: the oversized file yields both, the closed input
        // only a problem, and the other cases only data.
        ASSERT_EQ(problem.has_value(), c.reason.has_value()) << c.name;
        if (!problem) continue;
        EXPECT_EQ(problem->reason, *c.reason) << c.name;
        EXPECT_EQ(problem->size, c.size) << c.name;
        EXPECT_NE(problem->message.find("standard input"), std::string::npos) << c.name;
    }
}

TEST(DataReadTest, StandardInputOverTheLimitFromAPipeIsCutThereAndSaysSo) {
    // More than a pipe holds: a writer keeps it full while the read stops past the limit.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([fd = ends[1]] {
        // The reader closes its end early: the write is to fail, not to kill the test.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        // Blocks the signal for this thread only, so the rest of the process keeps its handling.
        // The failed write then returns an error, which ends the loop below.
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const std::string chunk(4096, 'z');
        // Offers 64 times 4096 bytes, 262144 in all, which is sixteen times the read limit.
        for (int i = 0; i < 64; ++i) {
            if (::write(fd, chunk.data(), chunk.size()) < 0) break;
        }
        ::close(fd);
    });
    // Declared outside the block so that the results survive it; the block has to end before the
    // writer is joined.
    std::optional<Data> data;
    std::optional<foundation::ReadingProblem> problem;
    {
        // Holds the pipe's only reading end. When the block ends, standard input is restored and
        // that end closes, which frees a writer waiting on a full pipe.
        const StandardInputFrom input(ends[0]);
        const foundation::DiagnosticRecorder recorder;
        data = Data::contentsOfStandardInput(kLimit);
        problem = recorder.problem();
    }
    // Joining any earlier could wait forever, as the writer may be stuck until the reading end is
    // closed.
    writer.join();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->count(), kLimit + 1);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->reason, foundation::ReadingProblem::Reason::tooLarge);
    EXPECT_FALSE(problem->size) << "a pipe's size is not known";
}

TEST(DataWriteTest, ReplacesTheFileAndLeavesNoTemporaryFile) {
    for (const auto& d : kDurabilities) {
        TemporaryDirectory folder;
        // The old contents are longer than the new, so writing in place without truncating would
        // leave a visible tail.
        const auto path = folder.write("WidgetSnapshot.json", "old contents that are longer");
        EXPECT_TRUE(Data("new").write(fileURL(path), Data::WritingOptions::atomic, d.durability))
            << d.name;
        EXPECT_EQ(testing_support::readFile(path), "new") << d.name;
        EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"WidgetSnapshot.json"})
            << d.name;
    }
}

/// The process's umask for as long as it lives.
class ScopedUmask {
  public:
    // `umask` sets the new mask and returns the old one in the same call. The mask belongs to the
    // whole process, so it affects files made by other threads as well.
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    mode_t previous_;
};

mode_t permissionsOf(const std::filesystem::path& path) {
    struct stat status {};
    // An `ASSERT_` macro cannot be used in a function that returns a value. If `stat` fails, the
    // zeroed structure gives mode 0, which none of the callers expects.
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // Drops the file type and keeps the permission bits together with set-user-ID, set-group-ID
    // and sticky, so one of those set by mistake would fail the comparison.
    return status.st_mode & 07777;
}

TEST(DataWriteTest, AFileTakesTheModeTheUmaskAllowsAndAnOwnersOwnStaysTheOwners) {
    // Pictures and documents are read by others (a status bar, a web page of the sheet), as any
    // program's files are; the snapshot is the user's own.
    struct Case {
        mode_t umask;
        mode_t everyones;
    };
    // The expected mode is 0666 without the bits in the mask: 022 leaves 0644, 002 leaves 0664,
    // 077 leaves 0600, and 0 leaves all of 0666.
    const Case cases[] = {{022, 0644}, {002, 0664}, {077, 0600}, {0, 0666}};
    for (const Case& c : cases) {
        const ScopedUmask mask(c.umask);
        TemporaryDirectory folder;
        const auto picture = folder.path() / "systemSmall-light.png";
        const auto snapshot = folder.path() / "WidgetSnapshot.json";
        // The first pass creates both files and the second replaces them, so the mode is checked
        // on either path. The step's name also serves as the contents.
        for (const char* step : {"made", "replaced"}) {
            ASSERT_TRUE(Data(step).write(fileURL(picture), Data::WritingOptions::atomic));
            ASSERT_TRUE(foundation::writeOwnerOnly(Data(step), fileURL(snapshot)));
            EXPECT_EQ(permissionsOf(picture), c.everyones)
                << std::oct << "umask " << c.umask << ", " << step;
            // Stays 0600 even under umask 0, where the picture beside it becomes readable and
            // writable by all.
            EXPECT_EQ(permissionsOf(snapshot), 0600u)
                << std::oct << "umask " << c.umask << ", " << step;
            EXPECT_EQ(testing_support::readFile(snapshot), step);
        }
        EXPECT_EQ(entries(folder.path()).size(), 2u) << "no temporary file is left";
    }
    // A file replaced takes the new file's mode, not the one it had.
    const ScopedUmask mask(022);
    TemporaryDirectory folder;
    const auto path = folder.write("entry0-systemSmall-light.png", "old");
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The file starts at 0600, and under umask 022 its replacement comes out as 0644.
    ASSERT_TRUE(Data("new").write(fileURL(path), Data::WritingOptions::atomic));
    EXPECT_EQ(permissionsOf(path), 0644u);
}

TEST(DataWriteTest, ALinkAtTheTargetIsReplacedNeverWrittenThrough) {
    // A folder others can write into may hold a link where the file goes; the write must
    // neither follow it nor leave the linked file changed.
    TemporaryDirectory folder;
    const auto elsewhere = folder.write("elsewhere/victim.txt", "untouched");
    std::filesystem::create_directories(folder.path() / "out");
    const auto target = folder.path() / "out" / "systemSmall-light.png";
    std::filesystem::create_symlink(elsewhere, target);
    EXPECT_TRUE(Data("picture").write(fileURL(target), Data::WritingOptions::atomic));
    EXPECT_EQ(testing_support::readFile(elsewhere), "untouched");
    // The rename replaces the directory entry, so a regular file now stands where the link was.
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(testing_support::readFile(target), "picture");
    EXPECT_EQ(entries(folder.path() / "out"), std::vector<std::string>{"systemSmall-light.png"});
}

TEST(DataWriteTest, CreatesAMissingFileAndWritesEmptyData) {
    TemporaryDirectory folder;
    const auto path = folder.path() / "new.json";
    EXPECT_TRUE(Data("{}").write(fileURL(path), Data::WritingOptions::atomic));
    EXPECT_EQ(testing_support::readFile(path), "{}");
    // Writing no bytes over an existing file must still replace it, leaving an empty file and not
    // the old contents or a missing one.
    EXPECT_TRUE(Data().write(fileURL(path), Data::WritingOptions::atomic));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(entries(folder.path()).size(), 1u);
}

TEST(DataWriteTest, WritesBinaryBytesExactly) {
    TemporaryDirectory folder;
    std::string bytes;
    // Gives 196615 bytes. Because 7 is odd, `i * 7` runs through all 256 byte values, NUL and
    // newline included, and the extra 7 bytes keep the total from being a multiple of 65536.
    for (int i = 0; i < 3 * 65536 + 7; ++i) bytes.push_back(static_cast<char>(i * 7));
    const auto path = folder.path() / "binary";
    ASSERT_TRUE(Data(bytes).write(fileURL(path), Data::WritingOptions::atomic));
    EXPECT_EQ(testing_support::readFile(path), bytes);
}

TEST(DataWriteTest, RefusedTargetsFailAndCreateNothing) {
    TemporaryDirectory folder;
    struct Case {
        const char* name;
        URL url;
    };
    // The second and last rows differ: one URL is marked as a folder and names nothing that
    // exists, while the other is an unmarked file URL whose path happens to be a folder.
    const Case cases[] = {
        {"folder missing", fileURL(folder.path() / "missing" / "file")},
        {"folder URL", URL::fileURL((folder.path() / "sub").string(), true)},
        {"not a file URL", *URL::fromString("quellin://map/file")},
        {"relative file URL", *URL::fromString("file:relative")},
        {"target is a folder", URL::fileURL(folder.path().string())},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Data("x").write(c.url, Data::WritingOptions::atomic)) << c.name;
        // The folder starts out empty, so any entry at all would be something a refused write had
        // left behind.
        EXPECT_TRUE(entries(folder.path()).empty()) << c.name;
    }
}

TEST(DataWriteTest, RenamingOverAFolderFailsAndLeavesNoTemporaryFile) {
    for (const auto& d : kDurabilities) {
        TemporaryDirectory folder;
        std::filesystem::create_directory(folder.path() / "occupied");
        folder.write("occupied/inside", "keep");
        // A regular file cannot be renamed over a directory, so this write fails late, at the
        // point where a temporary file may already exist and has to be removed.
        EXPECT_FALSE(Data("x").write(fileURL(folder.path() / "occupied"),
                                     Data::WritingOptions::atomic, d.durability))
            << d.name;
        EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"occupied"}) << d.name;
        EXPECT_EQ(testing_support::readFile(folder.path() / "occupied" / "inside"), "keep")
            << d.name;
    }
}

// Exit codes of the child in the file-size-limit test.
enum ChildResult { kChildWriteFailed = 0, kChildWriteSucceeded = 1, kChildSetupFailed = 2 };

TEST(DataWriteTest, AWriteCutShortByTheFileSizeLimitFailsAndKeepsTheOldFile) {
    TemporaryDirectory folder;
    const auto path = folder.write("WidgetSnapshot.json", "old");
    const URL url = fileURL(path);
    // Sixteen times the 4096 bytes the child may write, so the write is certain to hit the limit.
    const Data big(std::string(64 * 1024, 'n'));

    // The limit and the ignored signal are process-wide, so they are set in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit small{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(kChildSetupFailed);
        // Ignored, SIGXFSZ turns into EFBIG from write() instead of killing the process.
        if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR) _exit(kChildSetupFailed);
        // `_exit` skips destructors and exit handlers. With a normal return the child would
        // destroy its copy of `folder` and could delete the directory that the parent is about to
        // inspect.
        _exit(big.write(url, Data::WritingOptions::atomic) ? kChildWriteSucceeded
                                                           : kChildWriteFailed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended by itself, so this is settled before
    // the code is read.
    ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kChildWriteFailed)
        << "1: the write reported success, 2: setup failed";
    // Checked in the parent, after the child is gone: the failed write must have touched neither
    // the old file nor the list of names beside it.
    EXPECT_EQ(testing_support::readFile(path), "old");
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"WidgetSnapshot.json"});
}

TEST(DataWriteTest, ReadersSeeOnlyWholeDocumentsWhileAWriterReplacesTheFile) {
    TemporaryDirectory folder;
    const auto path = folder.path() / "WidgetSnapshot.json";
    const URL url = fileURL(path);

    constexpr int kWrites = 3000;
    std::vector<std::string> documents;
    documents.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        // Distinct contents of varying length, so a mixture of two could not pass for either.
        documents.push_back("{\"write\":" + std::to_string(i) + ",\"pad\":\"" +
                            std::string(static_cast<std::size_t>((i * 7919) % 9000),
                                        static_cast<char>('a' + i % 26)) +
                            "\"}");
    }
    const std::unordered_set<std::string> written(documents.begin(), documents.end());
    // Written before any reader starts, so the file exists from the first read on and a missing
    // one counts as a failure. The writer accordingly begins at 1.
    ASSERT_TRUE(Data(documents[0]).write(url, Data::WritingOptions::atomic));

    std::atomic<bool> writing{true};
    std::atomic<int> failedWrites{0};
    std::thread writer([&] {
        for (int i = 1; i < kWrites; ++i) {
            if (!Data(documents[static_cast<std::size_t>(i)])
                     .write(url, Data::WritingOptions::atomic))
                ++failedWrites;
        }
        // Set after the last write, so the readers overlap the whole run of replacements before
        // they stop.
        writing = false;
    });
    auto reader = [&] {
        int reads = 0, torn = 0, missing = 0;
        // The second condition guarantees at least one read, even if the writer finishes before
        // this thread is scheduled.
        while (writing || reads == 0) {
            const std::optional<Data> data = Data::contentsOf(url, kLimit);
            ++reads;
            if (!data) {
                ++missing;
            } else if (!written.contains(std::string(data->bytes()))) {
                ++torn;
            }
        }
        // The counts are local to each reader and returned by value, so the two threads share no
        // counters.
        return std::tuple{reads, torn, missing};
    };
    auto firstReader = std::async(std::launch::async, reader);
    auto secondReader = std::async(std::launch::async, reader);
    writer.join();
    // `get` waits for each reader to finish, so the folder is listed below only when nothing is
    // reading or writing any more.
    for (auto* result : {&firstReader, &secondReader}) {
        const auto [reads, torn, missing] = result->get();
        EXPECT_GT(reads, 0);
        EXPECT_EQ(torn, 0) << "of " << reads << " reads";
        EXPECT_EQ(missing, 0) << "of " << reads << " reads";
    }
    EXPECT_EQ(failedWrites, 0);
    // The last document must be the one that stays, which shows that the replacements took effect
    // in order.
    EXPECT_EQ(testing_support::readFile(path), documents.back());
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"WidgetSnapshot.json"});
}

}  // namespace
