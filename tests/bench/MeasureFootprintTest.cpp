// The benchmarks' footprint meter (measure-footprint) on commands whose memory and ending are
// known: this program runs itself again as the measured command and, in that role, dirties
// memory and keeps or frees it, exits with a status or ends by a signal, as its arguments say.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.hpp"

namespace {

using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::runProcess;

constexpr long kMiB = 1024;  // in the KiB the report uses
constexpr const char* kWorkloadFlag = "--workload";
std::string thisProgram;

/// The measured command's side: "dirty MIB keep|free", "exit STATUS" or "signal NUMBER".
int runWorkload(const std::vector<std::string>& what) {
    if (what.at(0) == "exit") return std::stoi(what.at(1));
    if (what.at(0) == "signal") return raise(std::stoi(what.at(1)));
    const std::size_t bytes = std::stoul(what.at(1)) << 20;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return 100;
    std::memset(memory, 1, bytes);
    // Held long enough for the meter's samples to see it, however busy the machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (what.at(2) == "free") munmap(memory, bytes);
    return 0;
}

ProcessResult measure(const std::vector<std::string>& workload) {
    std::vector<std::string> arguments{QUELLIN_MEASURE_FOOTPRINT, "--", thisProgram, kWorkloadFlag};
    arguments.insert(arguments.end(), workload.begin(), workload.end());
    return runProcess(arguments);
}

TEST(MeasureFootprint, ReportsHowTheCommandEnded) {
    struct Case {
        const char* name;
        std::vector<std::string> workload;
        int exitStatus;
        json signal;
    };
    const Case cases[] = {
        {"success", {"exit", "0"}, 0, nullptr},
        {"a failure status", {"exit", "3"}, 3, nullptr},
        {"a signal", {"signal", "15"}, 128 + 15, 15},
    };
    for (const Case& c : cases) {
        const ProcessResult result = measure(c.workload);
        EXPECT_EQ(result.exitStatus, c.exitStatus)
            << c.name << ": the meter exits as the command did";
        const json report = json::parse(result.standardOutput);
        EXPECT_EQ(report["exitStatus"], c.exitStatus) << c.name;
        EXPECT_EQ(report["signal"], c.signal) << c.name;
        EXPECT_GT(report["finalFootprintKiB"].get<long>(), 0)
            << c.name << ": read at the exit stop";
    }
}

TEST(MeasureFootprint, FootprintAtTheEndAndAtThePeak) {
    struct Case {
        const char* name;
        const char* keepOrFree;
        long minimumFinalKiB, maximumFinalKiB;
    };
    // 64 MiB is far above what the program itself holds, so the two cases cannot be confused.
    const Case cases[] = {
        {"memory kept to the end counts at the end", "keep", 64 * kMiB, 96 * kMiB},
        {"memory freed before the end counts in the peak only", "free", 0, 32 * kMiB},
    };
    for (const Case& c : cases) {
        const ProcessResult result = measure({"dirty", "64", c.keepOrFree});
        ASSERT_EQ(result.exitStatus, 0) << c.name << ": " << result.standardError;
        const json report = json::parse(result.standardOutput);
        const long peak = report["peakFootprintKiB"], atTheEnd = report["finalFootprintKiB"];
        EXPECT_GE(peak, 64 * kMiB) << c.name;
        EXPECT_GE(atTheEnd, c.minimumFinalKiB) << c.name;
        EXPECT_LE(atTheEnd, c.maximumFinalKiB) << c.name;
        EXPECT_GE(report["peakResidentKiB"].get<long>(), 64 * kMiB) << c.name;
        EXPECT_GE(report["wallSeconds"].get<double>(), 0.3) << c.name << ": the workload's pause";
        EXPECT_GT(report["samples"].get<long>(), 0) << c.name;
    }
}

TEST(MeasureFootprint, ACommandThatCannotRunIsNotMeasured) {
    const ProcessResult result =
        runProcess({QUELLIN_MEASURE_FOOTPRINT, "--", "/nonexistent/command"});
    EXPECT_EQ(result.exitStatus, 127);
    EXPECT_TRUE(result.standardOutput.empty()) << result.standardOutput;
    EXPECT_NE(result.standardError.find("cannot run /nonexistent/command"), std::string::npos)
        << result.standardError;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kWorkloadFlag) == 0) {
        return runWorkload(std::vector<std::string>(argv + 2, argv + argc));
    }
    thisProgram = std::filesystem::read_symlink("/proc/self/exe").string();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
