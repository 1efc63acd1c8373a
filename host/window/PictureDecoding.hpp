#pragma once
// Decodes a picture on show for the window from the bytes the host checked when it read the
// answer, never from the file, so nothing done to the file since (a link, a FIFO, a sparse
// file, a larger picture) can block the window or make it allocate. Before the decoder runs,
// the bytes must be within the size limit and their PNG header must declare the family's size
// at the asked scale, so the decoder's pixels are bounded by what the widget can show; only the
// chunks that make the pixels reach it, so no compressed text or profile can expand in it; the
// picture decoded must have that size. Pure but for the decoder; use from the GTK main thread.

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <string_view>

#include "contract/Answer.hpp"
#include "contract/WidgetFamily.hpp"
#include "host/GLibHandles.hpp"

namespace host {

/// The texture, or why there is none (one line for people).
struct DecodedPicture {
    GObjectPtr<GdkTexture> texture;
    std::string problem;
};

/// Decodes `picture` of `family`, asked for at `scale` pixels per point.
[[nodiscard]] DecodedPicture decodePicture(const contract::AnsweredPicture& picture,
                                           contract::WidgetFamily family, int scale);

/// The PNG in `png` with only the chunks its pixels need (IHDR, PLTE, tRNS, IDAT, IEND), in
/// their order; nothing when its chunks do not run from the signature to IEND within it.
[[nodiscard]] std::optional<std::string> pngPixelChunks(std::string_view png);

}  // namespace host
