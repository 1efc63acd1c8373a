#pragma once
// The bytes of one picture file as the host read them when it checked the answer, with the
// pixel size their PNG header declares. The host copies and decodes these bytes, never the file
// again, so what it shows is what it checked. Immutable; copies share the bytes.

#include <memory>
#include <string>
#include <string_view>

#include "contract/PngHeader.hpp"

namespace contract {

class PictureBytes {
  public:
    /// No bytes: a picture the extension describes, which no host has read yet.
    PictureBytes() = default;
    PictureBytes(std::string bytes, PixelSize pixels)
        : bytes_(std::make_shared<const std::string>(std::move(bytes))), pixels_(pixels) {}

    [[nodiscard]] std::string_view bytes() const {
        return bytes_ ? std::string_view(*bytes_) : std::string_view();
    }
    [[nodiscard]] PixelSize pixels() const { return pixels_; }
    [[nodiscard]] bool empty() const { return bytes().empty(); }

    /// Equal when they hold the same bytes, wherever each was read.
    friend bool operator==(const PictureBytes& a, const PictureBytes& b) {
        return a.pixels_ == b.pixels_ && a.bytes() == b.bytes();
    }

  private:
    std::shared_ptr<const std::string> bytes_;
    PixelSize pixels_;
};

}  // namespace contract
