#pragma once
// A move-only owner of a file descriptor, closed exactly once: when the owner goes away, is
// reset or is given another, or by close(), which reports what closing said. Descriptors are
// ints, not pointers, so UniqueHandle cannot hold them; this is its counterpart for them.

#include <unistd.h>

#include <utility>

namespace foundation {

class FileDescriptor {
  public:
    FileDescriptor() = default;
    /// Takes over `fd`; a negative value (a failed call's result) owns nothing.
    explicit FileDescriptor(int fd) : fd_(fd < 0 ? -1 : fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    /// The descriptor, or -1.
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] explicit operator bool() const { return fd_ >= 0; }
    void reset() { (void)close(); }
    /// Closes now and reports the result, which can carry a delayed write error.
    [[nodiscard]] bool close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_ = -1;
};

}  // namespace foundation
