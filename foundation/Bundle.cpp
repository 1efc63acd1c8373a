#include "foundation/Bundle.hpp"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "foundation/Data.hpp"
#include "foundation/DiagnosticReporter.hpp"
#include "foundation/PropertyListBounds.hpp"
#include "foundation/URL.hpp"
#include "foundation/UniqueHandle.hpp"

namespace foundation {
namespace {

// An Info.plist is a few hundred bytes; anything near this size is not one.
constexpr std::size_t kLargestInfoPlist = 1 << 20;

// libplist hands out its nodes, iterators and key texts for the caller to release.
void freeMemory(void* memory) {
    std::free(memory);
}
using PlistHandle = UniqueHandle<void, plist_free>;
using PlistIterator = UniqueHandle<void, freeMemory>;
using PlistText = UniqueHandle<char, freeMemory>;

PropertyListValue typedValue(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            if (text == nullptr) return std::string();
            return std::string(text, static_cast<std::size_t>(length));
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return value;
        }
        case PLIST_UINT: {
            // libplist 2.2 keeps every integer in one 64-bit slot: a negative <integer> comes
            // back as its two's complement, which the cast restores.
            std::uint64_t value = 0;
            plist_get_uint_val(node, &value);
            return static_cast<std::int64_t>(value);
        }
        case PLIST_BOOLEAN: {
            std::uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return value != 0;
        }
        default:
            return OtherPropertyListValue{};
    }
}

/// The top-level dictionary of an XML or binary property list; empty when the bytes are not
/// one or the top level is another type.
std::map<std::string, PropertyListValue, std::less<>> readInfoDictionary(std::string_view bytes) {
    std::map<std::string, PropertyListValue, std::less<>> info;
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) return info;
    // Checked before libplist sees it: libplist recurses into every level and expands every
    // shared value, so a list past the bounds would end the process instead of being refused.
    if (!isWithinPropertyListBounds(bytes)) return info;
    plist_t rootNode = nullptr;
    // Looks at the "bplist00" magic and reads binary or XML accordingly.
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &rootNode);
    const PlistHandle root(rootNode);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return info;

    plist_dict_iter iteratorHandle = nullptr;
    plist_dict_new_iter(root.get(), &iteratorHandle);
    const PlistIterator iterator(iteratorHandle);
    if (!iterator) return info;
    for (;;) {
        char* keyText = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root.get(), iterator.get(), &keyText, &value);
        const PlistText key(keyText);
        if (value == nullptr) break;
        if (!key) continue;
        info.insert_or_assign(std::string(key.get()), typedValue(value));
    }
    return info;
}

std::filesystem::path executableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return executable.parent_path();
}

bool isSafeRelativePath(const std::filesystem::path& relativePath) {
    if (relativePath.empty() || relativePath.is_absolute() || relativePath.has_root_path())
        return false;
    for (const std::filesystem::path& part : relativePath) {
        if (part == "..") return false;
    }
    return relativePath.native().find('\0') == std::string::npos;
}

}  // namespace

const Bundle& Bundle::main() {
    static const Bundle bundle = atPath(executableFolder());
    return bundle;
}

Bundle Bundle::atPath(const std::filesystem::path& folder) {
    Bundle bundle;
    bundle.path_ = folder;
    try {
        std::error_code error;
        const std::filesystem::path absoluteFolder = std::filesystem::absolute(folder, error);
        if (error || folder.empty()) return bundle;
        const URL infoURL = URL::fileURL((absoluteFolder / "Info.plist").string());
        // The main bundle is read on first use, which may fall inside a reading being
        // explained; a missing Info.plist shows there as the missing value it leads to.
        const DiagnosticReporter::Pause notTheCallersRead;
        const std::optional<Data> contents = Data::contentsOf(infoURL, kLargestInfoPlist);
        if (contents && contents->count() <= kLargestInfoPlist) {
            bundle.info_ = readInfoDictionary(contents->bytes());
        }
    } catch (const std::exception&) {
        bundle.info_.clear();
    }
    return bundle;
}

std::optional<PropertyListValue> Bundle::object(std::string_view forInfoDictionaryKey) const {
    const auto found = info_.find(forInfoDictionaryKey);
    noteLookup(forInfoDictionaryKey, found == info_.end() ? nullptr : &found->second);
    if (found == info_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> Bundle::string(std::string_view forInfoDictionaryKey) const {
    const auto found = info_.find(forInfoDictionaryKey);
    noteLookup(forInfoDictionaryKey, found == info_.end() ? nullptr : &found->second);
    if (found == info_.end()) return std::nullopt;
    if (const std::string* text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

void Bundle::noteLookup(std::string_view key, const PropertyListValue* value) {
    if (!DiagnosticReporter::isRecording()) return;
    DiagnosticReporter::noteInfoLookup(
        key, value != nullptr, value != nullptr ? std::get_if<std::string>(value) : nullptr);
}

std::optional<std::filesystem::path> Bundle::pathForResource(
    const std::filesystem::path& relativePath) const {
    if (path_.empty() || !isSafeRelativePath(relativePath)) return std::nullopt;
    std::filesystem::path candidate = path_ / relativePath;
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error) || error) return std::nullopt;
    return candidate;
}

}  // namespace foundation
