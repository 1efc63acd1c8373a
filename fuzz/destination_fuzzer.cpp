// Feeds arbitrary text to the URL parser and the destination parser. An accepted link must
// name a destination whose own link is accepted again as the same destination.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)QuellinWidgetDestination::fromRawValue(text);
    const std::optional<foundation::URL> url = foundation::URL::fromString(text);
    if (!url) return 0;
    (void)url->appendingPathComponent(text);
    const std::optional<QuellinWidgetDestination> destination =
        QuellinWidgetDestination::fromURL(*url);
    if (!destination) return 0;
    const std::optional<QuellinWidgetDestination> again =
        QuellinWidgetDestination::fromURL(destination->url());
    if (!again || *again != *destination) abort();
    return 0;
}
