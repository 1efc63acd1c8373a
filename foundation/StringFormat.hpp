#pragma once
// printf-style formatting of integers, in ASCII digits whatever the locale.
// Supports `%d`, `%0Nd` (zero-padded to N), `%Nd` and `%%`; arguments are taken in order.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace foundation {

/// Formats `format` with the given integers; a conversion without an argument is left as
/// written, so a mistake in a format shows instead of crashing. Arguments are never used twice
/// and a width above 4,096 is left as written too, so the result is at most the format's
/// length plus 4,096 bytes for each argument, whatever the format.
[[nodiscard]] std::string stringWithFormat(std::string_view format,
                                           std::initializer_list<std::int64_t> arguments);

}  // namespace foundation
