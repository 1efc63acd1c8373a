#include "support/PictureSwaps.hpp"

#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

std::string bigEndian(std::uint32_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    return bytes;
}

/// A PNG chunk with its checksum, so that a decoder takes it as written.
std::string chunk(const std::string& type, const std::string& data) {
    const std::string checked = type + data;
    const auto sum = static_cast<std::uint32_t>(crc32(
        0, reinterpret_cast<const Bytef*>(checked.data()), static_cast<uInt>(checked.size())));
    return bigEndian(static_cast<std::uint32_t>(data.size())) + checked + bigEndian(sum);
}

std::string compressed(const std::string& bytes) {
    uLongf length = compressBound(bytes.size());
    std::string out(length, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length,
              reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9);
    out.resize(length);
    return out;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// The signature and IHDR chunk of a PNG: its first 33 bytes.
constexpr std::size_t kHeaderBytes = 33;

}  // namespace

std::optional<PictureSwap> pictureSwapNamed(std::string_view name) {
    if (name == "link") return PictureSwap::link;
    if (name == "fifo") return PictureSwap::fifo;
    if (name == "sparse") return PictureSwap::sparse;
    if (name == "bomb") return PictureSwap::bomb;
    if (name == "textBomb") return PictureSwap::textBomb;
    return std::nullopt;
}

std::optional<std::string> swapPicture(const fs::path& picture, PictureSwap swap,
                                       const fs::path& linkTarget) {
    const std::string drawn = readAll(picture);
    if (drawn.size() < kHeaderBytes) return "no picture at " + picture.string();
    const std::string header = drawn.substr(0, kHeaderBytes);
    std::error_code error;
    // Written beside it and renamed over it, as a swap by another process would come.
    const fs::path beside = picture.string() + ".swap";
    switch (swap) {
        case PictureSwap::link:
            fs::create_symlink(linkTarget, beside, error);
            break;
        case PictureSwap::fifo:
            if (::mkfifo(beside.c_str(), 0600) != 0)
                error = std::error_code(errno, std::generic_category());
            break;
        case PictureSwap::sparse:
            std::ofstream(beside, std::ios::binary) << header;
            fs::resize_file(beside, std::uintmax_t{64} << 30, error);
            break;
        case PictureSwap::bomb: {
            std::string bomb = header;
            bomb.replace(16, 8, bigEndian(20000) + bigEndian(20000));
            bomb.replace(29, 4,
                         bigEndian(static_cast<std::uint32_t>(
                             crc32(0, reinterpret_cast<const Bytef*>(bomb.data() + 12), 17))));
            bomb += chunk("IDAT", compressed(std::string(20000 * 4 + 1, '\0'))) + chunk("IEND", "");
            std::ofstream(beside, std::ios::binary) << bomb;
            break;
        }
        case PictureSwap::textBomb: {
            const std::string text = compressed(std::string(7'900'000, '\0'));
            std::string texts;
            for (int i = 0; i < 200; ++i)
                texts += chunk("zTXt", "note" + std::to_string(i) + std::string(2, '\0') + text);
            std::ofstream(beside, std::ios::binary)
                << header << texts << drawn.substr(kHeaderBytes);
            break;
        }
    }
    if (!error) fs::rename(beside, picture, error);
    if (error) return "cannot swap " + picture.string() + ": " + error.message();
    return std::nullopt;
}

std::optional<std::string> swapFolder(const fs::path& folder, const fs::path& movedTo,
                                      const fs::path& target) {
    std::error_code error;
    fs::rename(folder, movedTo, error);
    if (!error) fs::create_directory_symlink(target, folder, error);
    if (error) return "cannot swap " + folder.string() + ": " + error.message();
    return std::nullopt;
}

}  // namespace testing_support
