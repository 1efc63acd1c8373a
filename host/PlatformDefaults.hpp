#pragma once
// The limits the platform puts on a widget unless the host is told otherwise: how many reloads
// a day, how much memory, how much time and how many processes one request may take. Defined here
// once; the command line, the runner and the host's configuration all start from them.

#include <chrono>
#include <cstdint>

namespace host {

/// Requests per 24 clock hours.
inline constexpr int kDefaultDailyBudget = 72;
/// The footprint cap of one request's processes, in bytes (30 MB).
inline constexpr std::uint64_t kDefaultFootprintBytes = 30'000'000;
/// The time one request may take.
inline constexpr std::chrono::milliseconds kDefaultTimeLimit{10'000};
/// The most processes and threads one request may run at once. The platform publishes none;
/// ours is well above the dozen threads the extension's text shaping starts, and low enough
/// that a fork bomb is ended long before it takes the machine's process ids.
inline constexpr int kDefaultTaskLimit = 64;

}  // namespace host
