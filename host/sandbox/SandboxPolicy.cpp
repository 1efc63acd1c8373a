#include "host/sandbox/SandboxPolicy.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace host::sandbox {

namespace fs = std::filesystem;

namespace {

/// The value of `name` in `environment`; nothing when it is not set.
std::optional<std::string_view> valueOf(const std::vector<std::string>& environment,
                                        std::string_view name) {
    for (const std::string& variable : environment) {
        const std::string_view text(variable);
        if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=')
            return text.substr(name.size() + 1);
    }
    return std::nullopt;
}

/// The variables passed on by name; every LC_ variable passes too.
constexpr std::array<std::string_view, 8> kPassedVariables{
    "LANG",          "LANGUAGE",     "TZ",           "ASAN_OPTIONS",
    "UBSAN_OPTIONS", "LSAN_OPTIONS", "MSAN_OPTIONS", "QUELLIN_TRACE_TIMING",
};

bool isPassed(std::string_view name) {
    if (name.starts_with("LC_")) return true;
    return std::find(kPassedVariables.begin(), kPassedVariables.end(), name) !=
           kPassedVariables.end();
}

/// Adds `path` as it is on this machine: a link as a link, a folder or a file as itself, and
/// nothing when it is missing.
void addIfPresent(std::vector<SystemPath>& paths, const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status)) return;
    if (fs::is_symlink(status)) {
        const fs::path target = fs::read_symlink(path, error);
        if (!error) paths.push_back({path, target});
        return;
    }
    paths.push_back({path, std::nullopt});
}

}  // namespace

std::vector<SystemPath> systemPaths(const std::optional<fs::path>& cacheHome) {
    std::vector<SystemPath> paths;
    addIfPresent(paths, "/usr");
    // On a merged /usr these are links into it; elsewhere folders of their own.
    for (const char* top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"})
        addIfPresent(paths, top);
    for (const char* file : {"/etc/ld.so.cache", "/etc/localtime", "/etc/timezone", "/etc/fonts"})
        addIfPresent(paths, file);
    addIfPresent(paths, "/var/cache/fontconfig");
    // The caches fontconfig wrote for folders the system's cache lacks: read-only, so a
    // request never rescans a folder the user's own programs have already scanned.
    if (cacheHome) addIfPresent(paths, *cacheHome / "fontconfig");
    return paths;
}

EnvironmentVariables sandboxEnvironment(const std::vector<std::string>& hostEnvironment,
                                        const std::optional<fs::path>& dataHome,
                                        const std::optional<fs::path>& cacheHome) {
    EnvironmentVariables passed;
    for (const std::string& variable : hostEnvironment) {
        const std::size_t equals = variable.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        const std::string name = variable.substr(0, equals);
        if (isPassed(name)) passed.emplace_back(name, variable.substr(equals + 1));
    }
    if (dataHome) passed.emplace_back("XDG_DATA_HOME", dataHome->string());
    if (cacheHome) passed.emplace_back("XDG_CACHE_HOME", cacheHome->string());
    return passed;
}

std::optional<fs::path> cacheHomeOf(const std::vector<std::string>& hostEnvironment) {
    if (const std::optional<std::string_view> cache = valueOf(hostEnvironment, "XDG_CACHE_HOME");
        cache && cache->starts_with('/')) {
        return fs::path(*cache);
    }
    if (const std::optional<std::string_view> home = valueOf(hostEnvironment, "HOME");
        home && home->starts_with('/')) {
        return fs::path(*home) / ".cache";
    }
    return std::nullopt;
}

}  // namespace host::sandbox
