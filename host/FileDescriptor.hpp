#pragma once
// A move-only owner of a file descriptor the host opens with a system call of its own (an
// eventfd, a pidfd), closed exactly once when the owner goes away or is reset, so no early
// return leaks one. Descriptors that GLib opens stay with GLib.

#include <unistd.h>

#include <utility>

namespace host {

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
    void reset() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

private:
    int fd_ = -1;
};

}  // namespace host
