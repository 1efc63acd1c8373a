/*
 * Makes close-on-exec pipes, fills one with a short message for a child, and reads descriptors
 * until they yield no more. Failures to make or fill a pipe return nothing and leave the reason in
 * `problem`.
 */
#include "host/sandbox/Pipe.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace host::sandbox {

using foundation::FileDescriptor;

std::optional<Pipe> Pipe::make(int flags, std::string& problem) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | flags) != 0) {
        problem = std::string("cannot make a pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    return Pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

std::optional<FileDescriptor> pipeHolding(std::string_view contents, std::string& problem) {
    // Written without blocking: what does not fit the buffer is refused, never waited on.
    std::optional<Pipe> pipe = Pipe::make(O_NONBLOCK, problem);
    if (!pipe) return std::nullopt;
    // A full buffer gives a short count or -1, and both differ from the size. Empty contents write
    // 0 of 0 bytes and pass.
    if (::write(pipe->writing.get(), contents.data(), contents.size()) !=
        static_cast<ssize_t>(contents.size())) {
        problem = "cannot hand the sandbox its policy: it does not fit a pipe";
        return std::nullopt;
    }
    // The child's end blocks: the launcher and bwrap read it plainly.
    const int flags = ::fcntl(pipe->reading.get(), F_GETFL);
    // Each end has status flags of its own, so this leaves the writing end as it was.
    if (flags < 0 || ::fcntl(pipe->reading.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        problem = std::string("cannot hand the sandbox its policy: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Only the reading end moves out; the writing end closes with `pipe` on return, which lets the
    // reader meet the end.
    return std::move(pipe->reading);
}

std::string drain(const FileDescriptor& descriptor) {
    std::string text;
    if (!descriptor) return text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(descriptor.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        // End of file, an empty non-blocking pipe and a read error all finish here with the text
        // so far.
        if (got <= 0) return text;
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

}  // namespace host::sandbox
