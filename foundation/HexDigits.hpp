#pragma once
// Hexadecimal digits as percent escapes, colour codes, string-table escapes and the host's
// escaped lines spell them: one place that turns a nibble into its digit and a digit back into
// its value.

#include <string>

namespace foundation {

/// The upper-case digit of `nibble` (0 to 15).
[[nodiscard]] constexpr char hexDigit(unsigned nibble) {
    return "0123456789ABCDEF"[nibble & 0xFu];
}

/// The lower-case digit of `nibble` (0 to 15), as escapes in text for people spell it.
[[nodiscard]] constexpr char lowercaseHexDigit(unsigned nibble) {
    return "0123456789abcdef"[nibble & 0xFu];
}

/// Appends the two upper-case digits of `byte` to `out`.
inline void appendHexByte(std::string& out, unsigned char byte) {
    out.push_back(hexDigit(byte >> 4u));
    out.push_back(hexDigit(byte));
}

/// The value of a hexadecimal digit in either case, or -1 when `c` is none.
[[nodiscard]] constexpr int hexDigitValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

}  // namespace foundation
