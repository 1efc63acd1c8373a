#pragma once
// Things that can stand where a snapshot file is expected, other than a readable document: the
// one table of file faults that both the bounded file read and the store are tested against, so
// that the two levels can never drift apart in what they cover.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

struct UnreadableFile {
    const char* name;
    /// Puts the fault at `path`; its folder exists.
    void (*make)(const std::filesystem::path& path);
    /// True when the bounded read yields bytes (one past its limit) rather than nothing: only
    /// the size test of the reader then refuses the file.
    bool readsPastTheLimit;
    /// True when an atomic write may replace the thing with a file.
    bool replaceableByAWrite;
};

inline const UnreadableFile kUnreadableFiles[] = {
    {"missing", [](const std::filesystem::path&) {}, false, true},
    {"FIFO", [](const std::filesystem::path& path) { ::mkfifo(path.c_str(), 0600); }, false, true},
    {"link to /dev/zero",
     [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); },
     false, true},
    {"dangling link",
     [](const std::filesystem::path& path) {
         std::filesystem::create_symlink(path.string() + ".gone", path);
     },
     false, true},
    {"folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
     false, false},
    {"1 GiB sparse file",
     [](const std::filesystem::path& path) {
         { std::ofstream create(path); }
         std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
     },
     true, true},
};

}  // namespace testing_support
