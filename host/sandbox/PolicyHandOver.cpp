/*
 * Carries a sandbox policy across a process boundary as flat text. handOverOf reduces the host's
 * SandboxPolicy to what the launcher needs, encodeHandOver writes that as NUL-ended keys and
 * values, and decodeHandOver reads it back, giving up the whole document at the first record it
 * cannot accept. The two directions share nothing but the key words, so a key added to the encoder
 * must be added to the decoder too.
 */
#include "host/sandbox/PolicyHandOver.hpp"

#include <charconv>

namespace host::sandbox {

namespace {

void record(std::string& document, std::string_view key, std::string_view value) {
    document.append(key).push_back('\0');
    document.append(value).push_back('\0');
}

// The whole text must be one non-negative decimal that fits an int: "12" gives 12, while "",
// "12x", "+1", "-1" and a number too large give nothing.
std::optional<int> numberIn(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

/// The next NUL-ended field of `document`, taken off its front; nothing when none is ended.
std::optional<std::string_view> takeField(std::string_view& document) {
    const std::size_t end = document.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view field = document.substr(0, end);
    // The NUL goes with the field: "kind", NUL, "landlock", NUL leaves "landlock", NUL for the
    // next call. The field is a view into the caller's bytes and must not outlive them.
    document.remove_prefix(end + 1);
    return field;
}

}  // namespace

HandedOverPolicy handOverOf(SandboxKind kind, const SandboxPolicy& policy) {
    HandedOverPolicy handed;
    handed.kind = kind;
    handed.tasks = policy.tasks;
    handed.statusDescriptor = kStatusDescriptor;
    // Under bubblewrap the rules stay empty, so its document holds just the kind, tasks and status
    // records.
    if (kind != SandboxKind::landlock) return handed;
    LandlockRules& rules = handed.rules;
    for (const SystemPath& path : policy.system) {
        // A link's target is reached through the path it points into.
        if (!path.linkTarget) rules.readable.push_back(path.path);
    }
    // An empty path means there is none; handed over, it would become an empty value, for which
    // decodeHandOver refuses the whole document.
    if (!policy.bundle.empty()) rules.readable.push_back(policy.bundle);
    if (policy.container) rules.readable.push_back(*policy.container);
    rules.readable.insert(rules.readable.end(), kReadableDevices.begin(), kReadableDevices.end());
    rules.readable.emplace_back("/proc/self");
    if (!policy.pictures.empty()) rules.writable.push_back(policy.pictures);
    rules.writable.emplace_back(kNullDevice);
    return handed;
}

std::string encodeHandOver(const HandedOverPolicy& policy) {
    std::string document;
    record(document, "kind", sandboxKindNames.nameOf(policy.kind));
    for (const std::filesystem::path& path : policy.rules.readable)
        record(document, "read", path.string());
    for (const std::filesystem::path& path : policy.rules.writable)
        record(document, "write", path.string());
    record(document, "tasks", std::to_string(policy.tasks));
    record(document, "status", std::to_string(policy.statusDescriptor));
    return document;
}

std::optional<HandedOverPolicy> decodeHandOver(std::string_view document) {
    HandedOverPolicy policy;
    bool kindGiven = false, statusGiven = false;
    while (!document.empty()) {
        const std::optional<std::string_view> key = takeField(document);
        const std::optional<std::string_view> value = key ? takeField(document) : std::nullopt;
        if (!value) return std::nullopt;
        if (*key == "kind") {
            const std::optional<SandboxKind> kind = sandboxKindNames.valueNamed(*value);
            // The name table knows "none" too, so it has to be refused here.
            if (!kind || *kind == SandboxKind::none) return std::nullopt;
            policy.kind = *kind;
            kindGiven = true;
        } else if (*key == "read" || *key == "write") {
            // A relative path would mean something different in each working directory.
            if (value->empty() || value->front() != '/') return std::nullopt;
            (*key == "read" ? policy.rules.readable : policy.rules.writable).emplace_back(*value);
        } else if (*key == "tasks") {
            const std::optional<int> tasks = numberIn(*value);
            if (!tasks) return std::nullopt;
            policy.tasks = *tasks;
        } else if (*key == "status") {
            const std::optional<int> descriptor = numberIn(*value);
            if (!descriptor) return std::nullopt;
            policy.statusDescriptor = *descriptor;
            statusGiven = true;
        } else {
            return std::nullopt;
        }
    }
    // An empty document ends up here as well. Tasks may be missing and then stay 0; a repeated
    // kind, tasks or status takes the last value, while read and write records add up.
    if (!kindGiven || !statusGiven) return std::nullopt;
    return policy;
}

}  // namespace host::sandbox
