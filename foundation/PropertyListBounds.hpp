#pragma once
// How deep and how large a property list may be before libplist parses it. libplist builds its
// tree by recursion, one stack frame per level, and expands every reference of a binary list
// into a node of its own: a 900 KB list nesting arrays 100,000 deep overflowed the stack, and
// a 220-byte one whose arrays each hold the next one twice made a million nodes (230 MB).
// The check walks the document without recursion or expansion, in time and memory bounded by
// the limits. Pure; safe on any thread.

#include <cstddef>
#include <string_view>

namespace foundation {

/// The deepest nesting of arrays and dictionaries taken, the top dictionary counting as one.
/// The deepest keys the platform defines nest five or six levels (a scene manifest's
/// configurations, an extension's activation rule), so every real Info.plist stays far
/// within it, and libplist needs a few kilobytes of stack at this depth.
inline constexpr int kPropertyListNestingLimit = 32;

/// The most values (keys included) the parsed tree may hold, counting a binary list's shared
/// values once for every place that refers to them, as libplist does. A real Info.plist holds
/// tens to a few thousand; this many take about 4 MB in libplist, an eighth of the
/// extension's 30 MB footprint cap.
inline constexpr std::size_t kPropertyListValueLimit = 16384;

/// True when `bytes`, an XML or binary property list, stays within both limits. A binary list
/// whose offsets or references lead outside it, or back into themselves, is false, as is one
/// with a dictionary key that holds a NUL character (libplist stops the process on an
/// assertion when it hands such a key out); bytes that are not a property list at all are left
/// for libplist to refuse.
[[nodiscard]] bool isWithinPropertyListBounds(std::string_view bytes);

}  // namespace foundation
