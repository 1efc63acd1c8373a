#include "foundation/StringFormat.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>

namespace foundation {
namespace {

// Widths beyond this are taken for a mistake in the format and left as written, so a typo
// can never ask for a gigantic allocation.
constexpr std::size_t kLargestWidth = 4096;

struct Conversion {
    bool zeroPadded = false;
    std::size_t width = 0;
    std::size_t length = 0;  // characters of the format it spans, "%" and "d" included
};

/// Reads `%[0][width]d` at the start of `text` (which begins with '%'); nothing when the text
/// there is not such a conversion.
std::optional<Conversion> readConversion(std::string_view text) {
    Conversion conversion;
    std::size_t position = 1;
    if (position < text.size() && text[position] == '0') {
        conversion.zeroPadded = true;
        ++position;
    }
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        conversion.width = conversion.width * 10 + static_cast<std::size_t>(text[position] - '0');
        if (conversion.width > kLargestWidth) return std::nullopt;
        ++position;
    }
    if (position >= text.size() || text[position] != 'd') return std::nullopt;
    conversion.length = position + 1;
    return conversion;
}

void appendInteger(std::string& out, std::int64_t value, const Conversion& conversion) {
    // std::to_chars never consults the locale: the digits are always ASCII.
    std::array<char, std::numeric_limits<std::int64_t>::digits10 + 3> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    (void)error;  // cannot fail: the buffer holds any 64-bit integer
    std::string_view text(digits.data(), static_cast<std::size_t>(end - digits.data()));
    const std::size_t padding = conversion.width > text.size() ? conversion.width - text.size() : 0;
    if (conversion.zeroPadded) {
        // As printf: the sign comes before the zeros ("-05").
        if (!text.empty() && text.front() == '-') {
            out.push_back('-');
            text.remove_prefix(1);
        }
        out.append(padding, '0');
    } else {
        out.append(padding, ' ');
    }
    out.append(text);
}

}  // namespace

std::string stringWithFormat(std::string_view format,
                             std::initializer_list<std::int64_t> arguments) {
    std::string out;
    out.reserve(format.size() + 8 * arguments.size());
    const std::int64_t* nextArgument = arguments.begin();
    std::size_t position = 0;
    while (position < format.size()) {
        const std::size_t percent = format.find('%', position);
        if (percent == std::string_view::npos) {
            out.append(format.substr(position));
            break;
        }
        out.append(format.substr(position, percent - position));
        const std::string_view rest = format.substr(percent);
        if (rest.size() >= 2 && rest[1] == '%') {
            out.push_back('%');
            position = percent + 2;
            continue;
        }
        const std::optional<Conversion> conversion = readConversion(rest);
        if (!conversion) {
            // Not a conversion this formatter knows: keep the '%' and carry on after it.
            out.push_back('%');
            position = percent + 1;
            continue;
        }
        if (nextArgument == arguments.end()) {
            out.append(rest.substr(0, conversion->length));
        } else {
            appendInteger(out, *nextArgument, *conversion);
            ++nextArgument;
        }
        position = percent + conversion->length;
    }
    return out;
}

}  // namespace foundation
