#include "QuellinWidgets/platform/widgetkit/PictureChecksum.hpp"

// Compiled into this file alone, so that the extension depends on no xxHash library at run time.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdint>
#include <cstdio>

namespace widgetkit {

std::string pictureChecksum(const ui::Picture& picture) {
    // On the stack, which the inlined definition allows: nothing to allocate, so nothing can
    // fail and leave a picture without its checksum.
    XXH3_state_t hashing;
    XXH3_INITSTATE(&hashing);
    XXH3_state_t* state = &hashing;
    XXH3_128bits_reset(state);
    // The size is part of the picture: two pictures with the same bytes in other shapes differ.
    unsigned char size[8];
    for (int i = 0; i < 4; ++i) {
        size[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(picture.width) >> (8 * i));
        size[4 + i] =
            static_cast<unsigned char>(static_cast<std::uint32_t>(picture.height) >> (8 * i));
    }
    XXH3_128bits_update(state, size, sizeof size);
    XXH3_128bits_update(state, picture.rgba.data(), picture.rgba.size());
    const XXH128_hash_t hash = XXH3_128bits_digest(state);
    char text[64];
    std::snprintf(text, sizeof text, "xxh3-128:%016llx%016llx",
                  static_cast<unsigned long long>(hash.high64),
                  static_cast<unsigned long long>(hash.low64));
    return text;
}

}  // namespace widgetkit
