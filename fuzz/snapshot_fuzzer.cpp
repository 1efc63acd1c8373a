// Feeds arbitrary bytes to the snapshot decoder. Whatever it accepts must survive a round trip
// through the encoder unchanged: the format's writers and readers must agree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<QuellinWidgetSnapshot> snapshot =
        foundation::JSONDecoder().decode<QuellinWidgetSnapshot>(bytes);
    if (!snapshot) return 0;
    // Every derived value is defined for every decodable document.
    (void)snapshot->hasUpdate();
    (void)snapshot->routeTitle();
    (void)snapshot->remainingText();
    (void)snapshot->safeProgress();
    (void)snapshot->isStale(foundation::Date{0});

    const std::optional<std::string> encoded = foundation::JSONEncoder().encode(*snapshot);
    if (!encoded) abort();  // a decoded document holds only finite numbers and UTF-8 text
    const std::optional<QuellinWidgetSnapshot> again =
        foundation::JSONDecoder().decode<QuellinWidgetSnapshot>(*encoded);
    if (!again || !(*again == *snapshot)) abort();
    return 0;
}
