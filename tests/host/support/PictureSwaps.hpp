#pragma once
// What a process that outlived its request can put where a picture was, for the tests that
// check the host reads only what it checked: the rigged extension does it before it answers,
// a test does it after the host has read the answer. Each swap keeps the picture's name.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

enum class PictureSwap {
    /// A symbolic link to another file (the decoy key).
    link,
    /// A FIFO, which holds a reader that opens it plainly until a writer comes.
    fifo,
    /// 64 GiB, all but the picture's own header a hole on disk.
    sparse,
    /// A header of 20000 x 20000 pixels over a few bytes of data: 1.6 GB once decoded.
    bomb,
    /// The picture with 200 compressed texts of 7.9 MB each before its pixels: 1.5 MB on disk,
    /// seconds of inflating for a decoder that reads them.
    textBomb,
};

[[nodiscard]] std::optional<PictureSwap> pictureSwapNamed(std::string_view name);

/// Replaces the PNG `picture` as `swap` says; `linkTarget` is what a link points at. Why it
/// could not, or nothing.
[[nodiscard]] std::optional<std::string> swapPicture(const std::filesystem::path& picture,
                                                     PictureSwap swap,
                                                     const std::filesystem::path& linkTarget);

/// Swaps the folder `folder` for a link to `target`, the folder itself moved to `movedTo`.
[[nodiscard]] std::optional<std::string> swapFolder(const std::filesystem::path& folder,
                                                    const std::filesystem::path& movedTo,
                                                    const std::filesystem::path& target);

}  // namespace testing_support
