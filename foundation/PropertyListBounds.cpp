#include "foundation/PropertyListBounds.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace foundation {

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::size_t kTrailerSize = 32;

/// A big-endian unsigned integer of `width` bytes at `at`, or nothing past the end.
[[nodiscard]] std::optional<std::uint64_t> bigEndian(std::string_view bytes, std::size_t at,
                                                     std::size_t width) {
    if (width == 0 || width > 8 || at > bytes.size() || bytes.size() - at < width)
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

[[nodiscard]] bool isPowerOfTwoUpTo8(std::uint64_t width) {
    return width == 1 || width == 2 || width == 4 || width == 8;
}

/// One object of a binary list: its kind (the marker's high half), how many items, bytes or
/// characters it counts, and where they start.
struct BinaryObject {
    unsigned kind = 0;
    std::uint64_t count = 0;
    std::size_t contents = 0;
};

/// The object at `offset` (inside the object area, before `end`), or nothing past its end.
[[nodiscard]] std::optional<BinaryObject> objectAt(std::string_view bytes, std::size_t offset,
                                                   std::size_t end) {
    if (offset >= end) return std::nullopt;
    const auto marker = static_cast<unsigned char>(bytes[offset]);
    BinaryObject object{static_cast<unsigned>(marker >> 4), marker & 0x0Fu, offset + 1};
    if (object.count == 0x0F) {
        // A longer count follows as an integer object of 1, 2, 4 or 8 bytes.
        const auto integerMarker = bigEndian(bytes, object.contents, 1);
        if (!integerMarker || (*integerMarker >> 4) != 0x1 || (*integerMarker & 0x0F) > 3)
            return std::nullopt;
        const std::size_t width = std::size_t{1} << (*integerMarker & 0x0F);
        const auto longCount = bigEndian(bytes, object.contents + 1, width);
        if (!longCount) return std::nullopt;
        object.count = *longCount;
        object.contents += 1 + width;
    }
    if (object.contents > end) return std::nullopt;
    return object;
}

/// True when a text object holds a NUL character: libplist stops the process on an
/// assertion when it hands out a dictionary key that does.
[[nodiscard]] bool holdsNul(std::string_view bytes, const BinaryObject& text, std::size_t end) {
    const std::size_t unit = text.kind == 0x6 ? 2 : 1;           // UTF-16, or ASCII
    if (text.count > (end - text.contents) / unit) return true;  // runs past the objects
    for (std::size_t i = 0; i < text.count; ++i) {
        const std::string_view character = bytes.substr(text.contents + i * unit, unit);
        if (character.find_first_not_of('\0') == std::string_view::npos) return true;
    }
    return false;
}

/// The walk of a binary list: its trailer says where the objects are, each container object
/// lists the indices of the objects it holds, and the walk follows them with a stack of its
/// own, counting every object once for every reference to it.
bool binaryWithinBounds(std::string_view bytes) {
    if (bytes.size() < kBinaryMagic.size() + kTrailerSize) return false;
    const std::size_t trailer = bytes.size() - kTrailerSize;
    const std::uint64_t offsetWidth = *bigEndian(bytes, trailer + 6, 1);
    const std::uint64_t referenceWidth = *bigEndian(bytes, trailer + 7, 1);
    const std::uint64_t objectCount = *bigEndian(bytes, trailer + 8, 8);
    const std::uint64_t topObject = *bigEndian(bytes, trailer + 16, 8);
    const std::uint64_t offsetTable = *bigEndian(bytes, trailer + 24, 8);
    if (!isPowerOfTwoUpTo8(offsetWidth) || !isPowerOfTwoUpTo8(referenceWidth)) return false;
    if (objectCount == 0 || topObject >= objectCount) return false;
    if (offsetTable < kBinaryMagic.size() || offsetTable > trailer ||
        objectCount > (trailer - offsetTable) / offsetWidth) {
        return false;
    }
    const auto end = static_cast<std::size_t>(offsetTable);

    struct Pending {
        std::uint64_t object;
        int depth;  // containers above it, its own not counted
        bool isKey = false;
    };
    std::vector<Pending> pending{{topObject, 0}};
    std::size_t values = 1;
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const auto offset = bigEndian(bytes, end + next.object * offsetWidth,
                                      static_cast<std::size_t>(offsetWidth));
        if (!offset || *offset < kBinaryMagic.size()) return false;
        const std::optional<BinaryObject> object = objectAt(bytes, *offset, end);
        if (!object) return false;
        const bool text = object->kind == 0x5 || object->kind == 0x6;
        if (next.isKey && text && holdsNul(bytes, *object, end)) return false;
        // Arrays, sets and dictionaries hold other objects; every other kind is a leaf.
        const unsigned kind = object->kind;
        if (kind != 0xA && kind != 0xC && kind != 0xD) continue;
        if (next.depth + 1 > kPropertyListNestingLimit) return false;
        std::uint64_t count = object->count;
        if (kind == 0xD) {
            if (count > (end - object->contents) / (2 * referenceWidth)) return false;
            count *= 2;  // its keys, then its values
        } else if (count > (end - object->contents) / referenceWidth) {
            return false;
        }
        if (count > kPropertyListValueLimit - values) return false;
        values += static_cast<std::size_t>(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t child = *bigEndian(bytes, object->contents + i * referenceWidth,
                                                   static_cast<std::size_t>(referenceWidth));
            if (child >= objectCount) return false;
            pending.push_back({child, next.depth + 1, kind == 0xD && i < count / 2});
        }
    }
    return true;
}

/// `text` from `at` up to and past the first `end`, or its length when there is none.
[[nodiscard]] std::size_t past(std::string_view text, std::size_t at, std::string_view end) {
    const std::size_t found = text.find(end, at);
    return found == std::string_view::npos ? std::string_view::npos : found + end.size();
}

/// The scan of an XML list: its arrays and dictionaries opened and closed, every element
/// counted, past comments, CDATA sections, processing instructions and the document type.
bool xmlWithinBounds(std::string_view text) {
    int depth = 0;
    std::size_t values = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            at = past(text, at + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            at = past(text, at + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            at = past(text, at + 2, "?>");
        } else if (rest.starts_with("<!")) {
            // A document type may hold an internal subset in brackets, with '>' inside it.
            const std::size_t bracket = text.find_first_of("[>", at);
            at = bracket != std::string_view::npos && text[bracket] == '['
                     ? past(text, bracket, "]")
                     : bracket;
            if (at != std::string_view::npos) at = past(text, at, ">");
        } else {
            // A tag: its name, then attributes whose quoted values may hold '>'.
            const bool closing = rest.starts_with("</");
            std::size_t end = at + (closing ? 2 : 1);
            const std::size_t nameStart = end;
            while (end < text.size() && text[end] != '>' && text[end] != '/' && text[end] != ' ' &&
                   text[end] != '\t' && text[end] != '\n' && text[end] != '\r') {
                ++end;
            }
            const std::string_view name = text.substr(nameStart, end - nameStart);
            char quote = 0;
            while (end < text.size() && (quote != 0 || text[end] != '>')) {
                if (quote != 0 && text[end] == quote) {
                    quote = 0;
                } else if (quote == 0 && (text[end] == '"' || text[end] == '\'')) {
                    quote = text[end];
                }
                ++end;
            }
            if (end >= text.size()) return false;
            const bool empty = text[end - 1] == '/';
            at = end + 1;
            const bool container = name == "array" || name == "dict";
            if (closing) {
                if (container) --depth;
                continue;
            }
            if (name != "plist" && ++values > kPropertyListValueLimit) return false;
            // An empty array or dictionary is a level of its own too, as in a binary list.
            if (container && depth + 1 > kPropertyListNestingLimit) return false;
            if (container && !empty) ++depth;
        }
        // An unterminated comment or section: not a document libplist would take either.
        if (at == std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

bool isWithinPropertyListBounds(std::string_view bytes) {
    if (bytes.starts_with(kBinaryMagic)) return binaryWithinBounds(bytes);
    return xmlWithinBounds(bytes);
}

}  // namespace foundation
