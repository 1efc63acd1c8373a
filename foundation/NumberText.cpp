#include "foundation/NumberText.hpp"

#include <array>
#include <charconv>

namespace foundation {

std::string shortestNumberText(double value) {
    if (value == 0) value = 0;  // no "-0"
    // The longest shortest form of a double ("-2.2250738585072014e-308") fits with room.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace foundation
