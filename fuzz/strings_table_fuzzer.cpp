// Feeds arbitrary bytes to the string-table parser, as a bundle the widget does not control
// may hold them. Every key and value it yields must be valid UTF-8, since they go on to the
// JSON writer and to Pango unchecked.

#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/StringsTable.hpp"

namespace {

bool isValidUTF8(const std::string& text) {
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, value] : foundation::parseStringsTable(bytes)) {
        if (!isValidUTF8(key) || !isValidUTF8(value)) abort();
    }
    return 0;
}
