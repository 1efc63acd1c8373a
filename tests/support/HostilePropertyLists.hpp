#pragma once
// Property lists that are valid to the letter but past what a reader can build: binary lists
// written object by object (so that they may nest or share without limit) and XML ones, each
// naming an app group, as an Info.plist would, beside its deep or wide part.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

/// A binary property list ("bplist00") built object by object, with 4-byte offsets and
/// references.
class BinaryPropertyList {
  public:
    /// Each adds one object and gives its index.
    std::uint32_t string(const std::string& ascii) {
        return add(counted(0x50, ascii.size()) + ascii);
    }
    std::uint32_t utf16String(const std::u16string& text) {
        std::string units;
        for (const char16_t unit : text) units += bigEndian(unit, 2);
        return add(counted(0x60, text.size()) + units);
    }
    std::uint32_t array(const std::vector<std::uint32_t>& items) {
        return add(counted(0xA0, items.size()) + references(items));
    }
    std::uint32_t dictionary(const std::vector<std::uint32_t>& keys,
                             const std::vector<std::uint32_t>& values) {
        return add(counted(0xD0, keys.size()) + references(keys) + references(values));
    }
    /// The index the next object will get, for one that refers ahead.
    [[nodiscard]] std::uint32_t nextIndex() const {
        return static_cast<std::uint32_t>(objects_.size());
    }

    /// The document with `top` as its top object.
    [[nodiscard]] std::string bytes(std::uint32_t top) const {
        std::string out = "bplist00";
        std::vector<std::uint32_t> offsets;
        for (const std::string& object : objects_) {
            offsets.push_back(static_cast<std::uint32_t>(out.size()));
            out += object;
        }
        const auto table = static_cast<std::uint64_t>(out.size());
        for (std::uint32_t offset : offsets) out += bigEndian(offset, 4);
        out += std::string(6, '\0') + '\x04' + '\x04';
        out += bigEndian(objects_.size(), 8) + bigEndian(top, 8) + bigEndian(table, 8);
        return out;
    }

  private:
    static std::string bigEndian(std::uint64_t value, int width) {
        std::string out;
        for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    }
    static std::string counted(unsigned marker, std::size_t count) {
        if (count < 15) return std::string(1, static_cast<char>(marker | count));
        return std::string(1, static_cast<char>(marker | 0x0F)) + '\x12' + bigEndian(count, 4);
    }
    static std::string references(const std::vector<std::uint32_t>& indices) {
        std::string out;
        for (std::uint32_t index : indices) out += bigEndian(index, 4);
        return out;
    }
    std::uint32_t add(std::string object) {
        objects_.push_back(std::move(object));
        return static_cast<std::uint32_t>(objects_.size() - 1);
    }

    std::vector<std::string> objects_;
};

/// An Info dictionary naming `appGroup`, with `Deep` holding arrays nested so that the
/// dictionary and they make `levels` levels (the dictionary is the first).
inline std::string nestedBinaryInfo(int levels, const std::string& appGroup) {
    BinaryPropertyList list;
    std::uint32_t inner = list.array({});
    for (int level = 3; level <= levels; ++level) inner = list.array({inner});
    const std::uint32_t groupKey = list.string("QuellinAppGroup");
    const std::uint32_t group = list.string(appGroup);
    const std::uint32_t deepKey = list.string("Deep");
    return list.bytes(list.dictionary({groupKey, deepKey}, {group, inner}));
}

/// An Info dictionary naming `appGroup`, with `Wide` holding `levels` arrays, each holding the
/// next one twice: a few hundred bytes that stand for 2^levels values once expanded.
inline std::string sharedBinaryInfo(int levels, const std::string& appGroup) {
    BinaryPropertyList list;
    std::uint32_t inner = list.array({});
    for (int level = 0; level < levels; ++level) inner = list.array({inner, inner});
    const std::uint32_t groupKey = list.string("QuellinAppGroup");
    const std::uint32_t group = list.string(appGroup);
    const std::uint32_t wideKey = list.string("Wide");
    return list.bytes(list.dictionary({groupKey, wideKey}, {group, inner}));
}

/// An Info dictionary naming `appGroup`, with another key of one NUL character in UTF-16.
inline std::string nulKeyBinaryInfo(const std::string& appGroup) {
    BinaryPropertyList list;
    const std::uint32_t groupKey = list.string("QuellinAppGroup");
    const std::uint32_t group = list.string(appGroup);
    const std::uint32_t nulKey = list.utf16String(std::u16string(1, u'\0'));
    const std::uint32_t value = list.string("x");
    return list.bytes(list.dictionary({groupKey, nulKey}, {group, value}));
}

/// The XML form of `nestedBinaryInfo`.
inline std::string nestedXMLInfo(int levels, const std::string& appGroup) {
    std::string deep;
    for (int level = 2; level <= levels; ++level) deep += "<array>";
    for (int level = 2; level <= levels; ++level) deep += "</array>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>QuellinAppGroup</key><string>" +
           appGroup + "</string><key>Deep</key>" + deep + "</dict></plist>\n";
}

}  // namespace testing_support
