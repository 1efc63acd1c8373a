#pragma once
// What became of a link that a tap on the window's widget asked to open: opened by the
// desktop's handler of `quellin:` links, no handler for them, not a `quellin:` link (never
// opened), or a handler that could not start; by the names the window's events give.
// Compile-time constants.

#include "foundation/NameTable.hpp"

namespace host {

enum class LinkOutcome { opened, noHandler, notAppLink, launchFailed };

inline constexpr foundation::NameTable<LinkOutcome, 4> linkOutcomeNames{{
    {LinkOutcome::opened, "opened"},
    {LinkOutcome::noHandler, "noHandler"},
    {LinkOutcome::notAppLink, "notAppLink"},
    {LinkOutcome::launchFailed, "launchFailed"},
}};

}  // namespace host
