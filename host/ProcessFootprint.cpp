#include "host/ProcessFootprint.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <string>

namespace host {

namespace {

std::optional<std::uint64_t> sum(std::optional<std::uint64_t> a, std::optional<std::uint64_t> b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

/// Reads a small /proc file relative to the process's folder; nothing once the process is gone.
std::optional<std::string> readProcFile(const foundation::FileDescriptor& procFolder,
                                        const char* name) {
    if (!procFolder) return std::nullopt;
    const foundation::FileDescriptor file(::openat(procFolder.get(), name, O_RDONLY | O_CLOEXEC));
    if (!file) return std::nullopt;
    std::string contents;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
        if (got <= 0) break;
        contents.append(buffer.data(), static_cast<std::size_t>(got));
    }
    if (contents.empty()) return std::nullopt;  // a process that has ended reads as empty
    return contents;
}

}  // namespace

std::optional<std::uint64_t> procKilobytesField(std::string_view text, std::string_view name) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() <= name.size() || !line.starts_with(name) || line[name.size()] != ':')
            continue;
        std::size_t digits = line.find_first_not_of(" \t", name.size() + 1);
        if (digits == std::string_view::npos) return std::nullopt;
        std::uint64_t kilobytes = 0;
        const auto [stop, error] =
            std::from_chars(line.data() + digits, line.data() + line.size(), kilobytes);
        if (error != std::errc()) return std::nullopt;
        (void)stop;
        return kilobytes * 1024;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> footprintFromSmapsRollup(std::string_view text) {
    return sum(procKilobytesField(text, "Private_Dirty"), procKilobytesField(text, "Swap"));
}

std::optional<std::uint64_t> anonymousMemoryFromStatus(std::string_view text) {
    return sum(procKilobytesField(text, "RssAnon"), procKilobytesField(text, "VmSwap"));
}

ProcessFootprint::ProcessFootprint(int pid)
    : procFolder_(
          ::open(("/proc/" + std::to_string(pid)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

std::optional<int> processGroupFromStat(std::string_view text) {
    // "pid (comm) state ppid pgrp ...": the command may hold spaces and parentheses, so the
    // fields are counted from the last ')'.
    const std::size_t commandEnd = text.rfind(')');
    if (commandEnd == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(commandEnd + 1);
    constexpr int kGroupField = 2;  // state, ppid, pgrp
    for (int field = 0; field <= kGroupField; ++field) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (field == kGroupField) {
            int group = 0;
            const auto [stop, error] = std::from_chars(rest.data(), rest.data() + end, group);
            if (error != std::errc() || stop != rest.data() + end) return std::nullopt;
            return group;
        }
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> ProcessFootprint::footprint() const {
    const std::optional<std::string> text = readProcFile(procFolder_, "smaps_rollup");
    return text ? footprintFromSmapsRollup(*text) : std::nullopt;
}

std::optional<std::uint64_t> ProcessFootprint::anonymousMemory() const {
    const std::optional<std::string> text = readProcFile(procFolder_, "status");
    return text ? anonymousMemoryFromStatus(*text) : std::nullopt;
}

std::optional<int> ProcessFootprint::processGroup() const {
    const std::optional<std::string> text = readProcFile(procFolder_, "stat");
    return text ? processGroupFromStat(*text) : std::nullopt;
}

}  // namespace host
