#pragma once
// Whether two texts are the same Unicode text: canonically equivalent texts are equal even when
// their bytes differ ("é" as one code point or as "e" and a combining accent). Text that is not
// valid UTF-8 has no characters to compare, so it equals only the very same bytes. A pure
// function, safe from any thread.

#include <string_view>

namespace foundation {

/// True when `a` and `b` are canonically equivalent UTF-8 texts, or byte for byte the same.
[[nodiscard]] bool canonicallyEquivalent(std::string_view a, std::string_view b);

}  // namespace foundation
