// Feeds arbitrary bytes to the bounds an Info.plist is held to before libplist parses it, as a
// bundle's Info.plist may hold them: the check itself must end on any bytes, and whatever it
// takes, libplist must parse into a tree no deeper and no larger than the bounds say.

#include <plist/plist.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/PropertyListBounds.hpp"

namespace {

/// The depth of the tree under `root` (containers counted) and its number of nodes, walked
/// with a stack of its own.
std::pair<int, std::size_t> measure(plist_t root) {
    int deepest = 0;
    std::size_t nodes = 0;
    std::vector<std::pair<plist_t, int>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        ++nodes;
        const plist_type type = plist_get_node_type(node);
        if (type == PLIST_ARRAY) {
            deepest = std::max(deepest, depth + 1);
            for (std::uint32_t i = 0; i < plist_array_get_size(node); ++i)
                pending.emplace_back(plist_array_get_item(node, i), depth + 1);
        } else if (type == PLIST_DICT) {
            deepest = std::max(deepest, depth + 1);
            plist_dict_iter iterator = nullptr;
            plist_dict_new_iter(node, &iterator);
            for (;;) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, iterator, &key, &value);
                std::free(key);
                if (value == nullptr) break;
                ++nodes;  // its key
                pending.emplace_back(value, depth + 1);
            }
            std::free(iterator);
        }
    }
    return {deepest, nodes};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!foundation::isWithinPropertyListBounds(bytes) || size == 0) return 0;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(size), &root);
    if (root == nullptr) return 0;
    const auto [depth, nodes] = measure(root);
    plist_free(root);
    if (depth > foundation::kPropertyListNestingLimit) abort();
    if (nodes > foundation::kPropertyListValueLimit) abort();
    return 0;
}
