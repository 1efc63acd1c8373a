#pragma once
// What the test's own process holds right now, read from /proc/self, for tests that check a
// part of the host gives back every thread and descriptor it took. Compare two counts taken
// the same way: each includes the descriptor opened to read it.

#include <cstddef>
#include <filesystem>
#include <iterator>

namespace testing_support {

inline std::size_t entriesIn(const std::filesystem::path& folder) {
    const std::filesystem::directory_iterator entries(folder);
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

/// The threads of this process.
inline std::size_t threadCount() {
    return entriesIn("/proc/self/task");
}

/// The open file descriptors of this process.
inline std::size_t openDescriptorCount() {
    return entriesIn("/proc/self/fd");
}

}  // namespace testing_support
