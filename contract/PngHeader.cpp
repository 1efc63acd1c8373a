#include "contract/PngHeader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace contract {

namespace {

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
/// Signature, the IHDR chunk's length (13) and type, then width and height.
constexpr std::size_t kHeaderBytes = 24;
/// The PNG format caps either side at 2^31 - 1.
constexpr std::uint32_t kLargestSide = 0x7fffffff;

/// Closes the file however the reading ends.
struct OpenFile {
    int descriptor;
    explicit OpenFile(int opened) : descriptor(opened) {}
    ~OpenFile() {
        if (descriptor >= 0) ::close(descriptor);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
};

std::uint32_t bigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

std::optional<PixelSize> pngPixelSize(const std::filesystem::path& file) {
    const OpenFile opened(
        ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (opened.descriptor < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(opened.descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::array<unsigned char, kHeaderBytes> header{};
    std::size_t filled = 0;
    while (filled < header.size()) {
        const ssize_t got =
            ::read(opened.descriptor, header.data() + filled, header.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        filled += static_cast<std::size_t>(got);
    }
    if (!std::equal(kSignature.begin(), kSignature.end(), header.begin())) return std::nullopt;
    if (bigEndian(&header[8]) != 13 || std::memcmp(&header[12], "IHDR", 4) != 0)
        return std::nullopt;
    const std::uint32_t width = bigEndian(&header[16]);
    const std::uint32_t height = bigEndian(&header[20]);
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return PixelSize{static_cast<long>(width), static_cast<long>(height)};
}

}  // namespace contract
