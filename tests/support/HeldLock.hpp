#pragma once
// A live owner of a file or folder, as a writer or a host is while it works: the test process
// opens it and holds its exclusive lock (flock) until the value goes away, which is all that
// tells a live owner's file from one whose owner was killed.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace testing_support {

class HeldLock {
  public:
    explicit HeldLock(const std::filesystem::path& path)
        : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (descriptor_ < 0 || ::flock(descriptor_, LOCK_EX | LOCK_NB) != 0)
            throw std::runtime_error("cannot hold the lock of " + path.string());
    }
    ~HeldLock() { ::close(descriptor_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int descriptor_;
};

}  // namespace testing_support
