#pragma once
// Which doubles the JSON writers write as whole numbers, without a fraction ("787500000", not
// "787500000.0"): those that every reader, whether it reads integers into 64-bit integers or
// into doubles, reads back as the same value. One rule for the encoder and for the documents
// the extension prints. Pure.

#include <cmath>
#include <cstdint>
#include <optional>

namespace foundation {

/// `value` as a whole number, or nothing when it has a fraction, lies beyond 2^53 (where
/// doubles stop being exact integers) or is negative zero (whose sign only a double keeps).
[[nodiscard]] inline std::optional<std::int64_t> exactWholeNumber(double value) {
    constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53
    if (std::trunc(value) != value || !(std::fabs(value) < kLargestExactInteger) ||
        (value == 0 && std::signbit(value))) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace foundation
