// DiagnosticRecorder: what the base services report while one is open on the thread (the
// JSON decoder, whole-file reads, containers, Info dictionary lookups), that nothing is heard
// without one, that the first problem is the one kept, and that recorders nest and pause.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>

#include "foundation/Bundle.hpp"
#include "foundation/Data.hpp"
#include "foundation/DiagnosticRecorder.hpp"
#include "foundation/DiagnosticReporter.hpp"
#include "foundation/FileManager.hpp"
#include "foundation/JSONDecoder.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using foundation::DiagnosticRecorder;
using foundation::DiagnosticReporter;
using foundation::ReadingProblem;
using Reason = ReadingProblem::Reason;
using testing_support::TemporaryDirectory;

/// A record read the way the snapshot is: every member, in order, then refused as a whole.
struct Probe {
    static std::optional<Probe> decode(const foundation::KeyedDecodingContainer& c) {
        // All four members are decoded before any result is looked at, so a document with several
        // faults makes several reports. That is what lets the tests check that the first report is
        // the one kept.
        const auto number = c.decode<double>("number");
        const auto text = c.decode<std::string>("text");
        const auto flag = c.decode<bool>("flag");
        const auto optional = c.decodeIfPresent<double>("optional");
        // The last result has two layers: the outer one is empty when the value has the wrong
        // type, the inner one when the value is null. Testing the outer layer alone lets
        // "optional":null through and refuses "optional":"9".
        if (!number || !text || !flag || !optional) return std::nullopt;
        return Probe{};
    }
};

std::optional<ReadingProblem> decodingProblem(std::string_view document) {
    // The recorder must be open before decoding starts, as it hears only what is reported during
    // its life. The problem is returned by value, so it outlives the recorder.
    const DiagnosticRecorder recorder;
    EXPECT_FALSE(foundation::JSONDecoder().decode<Probe>(document)) << document;
    return recorder.problem();
}

// Turns a missing problem into "none", so that one string comparison covers both outcomes and a
// failure prints a readable reason.
std::string reasonName(const std::optional<ReadingProblem>& problem) {
    return problem ? std::string(foundation::readingProblemReasonNames.nameOf(problem->reason))
                   : "none";
}

TEST(DiagnosticRecorderTest, DecodingProblemsSayWhereAndWhich) {
    struct Case {
        const char* name;
        // An owning string with an explicit length is needed for the NUL case: its 14 bytes run
        // past the NUL at offset 12, where a plain literal would end.
        std::string document;
        Reason reason;
        // Counted from zero. The document cut short is 11 bytes long and is reported at 11, just
        // past its end; in the one with trailing text, the object fills bytes 0 to 11, a space is
        // at 12 and the stray x at 13.
        std::optional<std::size_t> byte;
        // Null here, or in the field below, means the problem must leave that detail empty, not
        // that the check is skipped.
        const char* member;
        const char* expected;
    };
    // Syntax faults carry a byte and no member, while member faults carry a member and no byte. In
    // the case with two problems, number is text and text is null; number is decoded first, so its
    // wrongType stays and the later nullMember is dropped. A missing member has no expected type,
    // unlike a null or mistyped one.
    const Case cases[] = {
        {"not JSON", "{not json", Reason::notJSON, 2, nullptr, nullptr},
        {"empty", "", Reason::notJSON, 0, nullptr, nullptr},
        {"cut short", R"({"number":1)", Reason::notJSON, 11, nullptr, nullptr},
        {"text after the object", R"({"number":1} x)", Reason::notJSON, 13, nullptr, nullptr},
        {"a NUL inside", std::string("{\"number\":1}\0{", 14), Reason::notJSON, 12, nullptr,
         nullptr},
        {"ill-formed UTF-8", "{\"text\":\"\xff\"}", Reason::notJSON, 9, nullptr, nullptr},
        {"an array", "[1]", Reason::notAnObject, std::nullopt, nullptr, nullptr},
        {"a bare number", "7", Reason::notAnObject, std::nullopt, nullptr, nullptr},
        {"the first member missing", R"({"text":"a","flag":true})", Reason::missingMember,
         std::nullopt, "number", nullptr},
        {"the first of two problems", R"({"number":"1","text":null,"flag":true})",
         Reason::wrongType, std::nullopt, "number", "number"},
        {"null text", R"({"number":1,"text":null,"flag":true})", Reason::nullMember, std::nullopt,
         "text", "string"},
        {"flag as 1", R"({"number":1,"text":"a","flag":1})", Reason::wrongType, std::nullopt,
         "flag", "boolean"},
        {"text as object", R"({"number":1,"text":{},"flag":true})", Reason::wrongType, std::nullopt,
         "text", "string"},
        {"optional as text", R"({"number":1,"text":"a","flag":true,"optional":"9"})",
         Reason::wrongType, std::nullopt, "optional", "number or null"},
    };
    for (const Case& c : cases) {
        const std::optional<ReadingProblem> problem = decodingProblem(c.document);
        // Ends the test before the dereferences below if nothing was recorded.
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(reasonName(problem), foundation::readingProblemReasonNames.nameOf(c.reason))
            << c.name;
        EXPECT_EQ(problem->byte, c.byte) << c.name << ": " << problem->message;
        EXPECT_EQ(problem->member, c.member ? std::optional<std::string>(c.member) : std::nullopt)
            << c.name;
        EXPECT_EQ(problem->expected,
                  c.expected ? std::optional<std::string>(c.expected) : std::nullopt)
            << c.name;
        EXPECT_FALSE(problem->message.empty()) << c.name;
        // Messages must fit on one line whatever the document held, so text taken from the input
        // may not bring a line break with it.
        EXPECT_EQ(problem->message.find('\n'), std::string::npos) << c.name << ": one line";
        if (c.member) {
            EXPECT_NE(problem->message.find(c.member), std::string::npos)
                << c.name << ": " << problem->message;
        }
        if (c.byte) {
            EXPECT_NE(problem->message.find("byte " + std::to_string(*c.byte)), std::string::npos)
                << c.name << ": " << problem->message;
        }
    }
}

TEST(DiagnosticRecorderTest, ReadableDocumentsAndUnopenedRecordersHearNothing) {
    {
        // The null for the optional member must count as an ordinary value and leave no report
        // behind.
        const DiagnosticRecorder recorder;
        EXPECT_TRUE(foundation::JSONDecoder().decode<Probe>(
            R"({"number":1,"text":"a","flag":true,"optional":null})"));
        EXPECT_FALSE(recorder.problem()) << reasonName(recorder.problem());
    }
    // Reports made while no recorder is open go nowhere; a recorder opened later starts clean.
    EXPECT_FALSE(DiagnosticReporter::isRecording());
    EXPECT_FALSE(foundation::JSONDecoder().decode<Probe>("{not json"));
    // Opened only after the failed decode above, so a problem found here would have been left over
    // from before its life.
    const DiagnosticRecorder later;
    EXPECT_TRUE(DiagnosticReporter::isRecording());
    EXPECT_FALSE(later.problem());
}

TEST(DiagnosticRecorderTest, RecordersNestPauseAndStayOnTheirThread) {
    const DiagnosticRecorder outer;
    {
        // While two recorders are open on a thread, the inner one takes the report and does not
        // pass it on, even when it closes.
        const DiagnosticRecorder inner;
        EXPECT_FALSE(foundation::JSONDecoder().decode<Probe>("[]"));
        EXPECT_EQ(reasonName(inner.problem()), "notAnObject");
    }
    EXPECT_FALSE(outer.problem()) << "the inner recorder heard it";
    {
        // The pause lasts as long as this value. The outer recorder is still open, yet isRecording
        // must answer false, so code that asks first does no work for a report.
        const DiagnosticReporter::Pause pause;
        EXPECT_FALSE(DiagnosticReporter::isRecording());
        EXPECT_FALSE(foundation::JSONDecoder().decode<Probe>("[]"));
    }
    EXPECT_FALSE(outer.problem()) << "nothing is heard during a pause";
    // The join makes sure the other thread has finished reading before the outer recorder is
    // checked.
    std::thread([] { EXPECT_FALSE(foundation::JSONDecoder().decode<Probe>("{}")); }).join();
    EXPECT_FALSE(outer.problem()) << "another thread's reading is its own";
    // With the inner recorder and the pause both gone, the outer one must hear again. It has kept
    // nothing so far, so this problem becomes its first.
    EXPECT_FALSE(foundation::JSONDecoder().decode<Probe>("{}"));
    EXPECT_EQ(reasonName(outer.problem()), "missingMember");
}

TEST(DiagnosticRecorderTest, FileReadsSayWhyNothingWasRead) {
    const TemporaryDirectory folder;
    const auto small = folder.write("small.json", "{}");
    // 100 bytes against the limit of 64 passed below, so the reported size must be the file's own
    // and not the limit.
    const auto large = folder.write("large.json", std::string(100, ' '));
    // A plain blocking open of a FIFO waits for a writer, and none ever comes here. A reader that
    // opened it that way would hang this test instead of failing it.
    const auto fifo = folder.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::filesystem::path path;
        // Empty means that the read succeeds and nothing may be reported.
        std::optional<Reason> reason;
        std::optional<std::size_t> size;
    };
    // A path that runs through a regular file, as small.json/inside.json does, counts as noFile,
    // the same as a name that does not exist.
    const Case cases[] = {
        {"a small file", small, std::nullopt, std::nullopt},
        {"no file", folder.path() / "missing.json", Reason::noFile, std::nullopt},
        {"under a file", small / "inside.json", Reason::noFile, std::nullopt},
        {"a folder", folder.path(), Reason::notRegularFile, std::nullopt},
        {"a FIFO", fifo, Reason::notRegularFile, std::nullopt},
        {"over the limit", large, Reason::tooLarge, 100},
    };
    for (const Case& c : cases) {
        // Each case needs its own recorder, because one that already held a problem would keep it
        // and hide the next.
        const DiagnosticRecorder recorder;
        (void)foundation::Data::contentsOf(foundation::URL::fileURL(c.path.string()), 64);
        const std::optional<ReadingProblem> problem = recorder.problem();
        ASSERT_EQ(problem.has_value(), c.reason.has_value())
            << c.name << ": " << reasonName(problem);
        if (!problem) continue;
        EXPECT_EQ(problem->reason, *c.reason) << c.name << ": " << problem->message;
        EXPECT_EQ(problem->size, c.size) << c.name;
        EXPECT_NE(problem->message.find(c.path.string()), std::string::npos)
            << c.name << ": names the file";
    }
    if (geteuid() != 0) {  // root reads any file, whatever its mode
        const auto locked = folder.write("locked.json", "{}");
        // Mode 0 leaves the file in place but refuses the open, which must be told apart from
        // noFile.
        ASSERT_EQ(chmod(locked.c_str(), 0), 0);
        const DiagnosticRecorder recorder;
        EXPECT_FALSE(foundation::Data::contentsOf(foundation::URL::fileURL(locked.string()), 64));
        EXPECT_EQ(reasonName(recorder.problem()), "unreadable");
    }
}

TEST(DiagnosticRecorderTest, AnInfoValueThatNeverReachesAContainerNamesNoAppGroup) {
    const TemporaryDirectory folder;
    // Containers asked for below are created on disk, so the data home is moved into the temporary
    // folder first.
    testing_support::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME",
                                                        (folder.path() / "data").string());
    folder.write("bundle/Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Group</key><string>Group.wrong</string><key>Number</key><integer>7</integer>
<key>Good</key><string>group.good</string></dict></plist>)");
    const foundation::Bundle bundle = foundation::Bundle::atPath(folder.path() / "bundle");
    struct Case {
        const char* name;
        const char* key;
        const char* containerAskedFor;  // what the caller then asked for, if anything
        const char* reason;
        const char* says;
    };
    const Case cases[] = {
        {"no such key", "Missing", nullptr, "noAppGroup", "no Missing value"},
        {"a number", "Number", nullptr, "noAppGroup",
         "Number in the Info dictionary is not a text"},
        {"a text its caller refused", "Group", nullptr, "noAppGroup", "\"Group.wrong\""},
        {"a text that found a container", "Good", "group.good", "none", ""},
        {"a text that found no container", "Group", "a/b", "noContainer", "not one path component"},
    };
    // Reading a value is only half of the story, and the container lookup settles it. "Good"
    // followed by a container that is found ends with no problem, "Group" with no lookup after it
    // ends as noAppGroup quoting the refused text, and "Group" followed by "a/b" ends as
    // noContainer, so there the later report wins over noAppGroup.
    for (const Case& c : cases) {
        const DiagnosticRecorder recorder;
        (void)bundle.string(c.key);
        if (c.containerAskedFor)
            (void)foundation::FileManager::defaultManager().containerURL(c.containerAskedFor);
        EXPECT_EQ(reasonName(recorder.problem()), c.reason) << c.name;
        if (recorder.problem()) {
            EXPECT_NE(recorder.problem()->message.find(c.says), std::string::npos)
                << c.name << ": " << recorder.problem()->message;
        }
    }
}

}  // namespace
