#include "contract/PictureFileReader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "contract/AnswerLimits.hpp"
#include "foundation/FileDescriptor.hpp"

namespace contract {

namespace {

std::string pixelText(PixelSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::string mismatch(PixelSize found, PixelSize expected) {
    return "which is " + pixelText(found) + " pixels, not " + pixelText(expected);
}

/// Reads `file` from its start to its end, holding at most `limit + 1` bytes, so a file that
/// grew past the limit since it was measured at `size` bytes is told from one that did not.
/// Nothing on an error.
std::optional<std::string> readAtMost(int file, std::size_t size, std::size_t limit) {
    // One byte past the size it had, so that its end is seen in one pass.
    std::string bytes(std::min(size, limit) + 1, '\0');
    std::size_t filled = 0;
    while (filled <= limit) {
        if (filled == bytes.size()) bytes.resize(std::min(limit + 1, 2 * bytes.size()));
        const ssize_t got = ::read(file, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace

std::variant<PictureBytes, std::string> PictureFileReader::read(std::string_view name,
                                                                PixelSize expected) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
        return std::string("which is no file name inside the picture folder");
    const std::string component(name);
    // Not following a final link, and not waiting for a writer should the name be a FIFO.
    const foundation::FileDescriptor file(::openat(
        folder_, component.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!file) {
        if (errno == ENOENT) return std::string("which is missing");
        if (errno == ELOOP) return std::string("which is not a regular file");
        return "which cannot be opened: " + std::string(std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::string("which is not a regular file");
    const auto identity = std::make_pair(status.st_dev, status.st_ino);
    if (const auto known = read_.find(identity); known != read_.end()) {
        if (known->second.pixels() != expected) return mismatch(known->second.pixels(), expected);
        return known->second;
    }
    // Measured before anything is read: a sparse file of many gigabytes costs nothing.
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > kPictureByteLimit) {
        return "which is " + std::to_string(size) + " bytes, over the limit of " +
               std::to_string(kPictureByteLimit);
    }
    if (total_ + size > kAnswerPicturesByteLimit) {
        return "which brings the answer's pictures over " +
               std::to_string(kAnswerPicturesByteLimit) + " bytes";
    }
    std::optional<std::string> bytes = readAtMost(file.get(), size, kPictureByteLimit);
    if (!bytes) return "which cannot be read: " + std::string(std::strerror(errno));
    if (bytes->size() > kPictureByteLimit) {
        return "which grew over the limit of " + std::to_string(kPictureByteLimit) +
               " bytes as it was read";
    }
    if (total_ + bytes->size() > kAnswerPicturesByteLimit) {
        return "which brings the answer's pictures over " +
               std::to_string(kAnswerPicturesByteLimit) + " bytes";
    }
    const std::optional<PixelSize> pixels = pngPixelSize(*bytes);
    if (!pixels) return std::string("which is not a PNG file");
    // The header decides what a decoder would allocate: a picture of another size is refused
    // before anyone decodes it.
    if (*pixels != expected) return mismatch(*pixels, expected);
    total_ += bytes->size();
    PictureBytes checked(std::move(*bytes), *pixels);
    read_.emplace(identity, checked);
    return checked;
}

}  // namespace contract
