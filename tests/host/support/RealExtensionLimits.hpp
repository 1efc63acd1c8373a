#pragma once
// The limits the host's tests put on requests to the build's real extension: a time limit
// generous enough for a loaded machine, and in a sanitizer build a footprint cap above the
// sanitizers' own shadow memory, which the platform's cap is not about. Tests of the caps
// themselves use the rigged extension instead.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

#ifdef QUELLIN_SANITIZED_EXTENSION
inline constexpr std::uint64_t kRealExtensionFootprintBytes = 4'000'000'000;
#else
inline constexpr std::uint64_t kRealExtensionFootprintBytes = 30'000'000;
#endif
inline constexpr std::chrono::seconds kRealExtensionTimeLimit{60};

/// The same limits as quellin-host's options.
[[nodiscard]] inline std::vector<std::string> realExtensionLimitArguments() {
    return {"--time-limit", std::to_string(kRealExtensionTimeLimit.count()) + "s", "--memory-limit",
            std::to_string(kRealExtensionFootprintBytes)};
}

}  // namespace testing_support
