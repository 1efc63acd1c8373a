#pragma once
// The pipes a sandbox is set up through: the host hands bwrap and the launcher their policy
// and filter in pipes that hold them whole, and hears their word on others, which it reads to
// the end once they are done. Both ends are owned and closed on exec; a child inherits only the
// ends its spawn gives it.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/FileDescriptor.hpp"

namespace host::sandbox {

struct Pipe {
    foundation::FileDescriptor reading, writing;

    /// A pipe with `flags` beside O_CLOEXEC (O_NONBLOCK); nothing, with why in `problem`, when
    /// none can be made.
    [[nodiscard]] static std::optional<Pipe> make(int flags, std::string& problem);
};

/// The reading end of a pipe that holds `contents` and is closed for writing, so that a child
/// reads it to its end; reading it blocks. Nothing, with why in `problem`, when no pipe can be
/// made or `contents` is more than its buffer holds (64 KiB; a policy or a filter is a few).
[[nodiscard]] std::optional<foundation::FileDescriptor> pipeHolding(std::string_view contents,
                                                                    std::string& problem);

/// What can be read from `descriptor` now: up to its end, or, on a non-blocking one, up to what
/// its writers have written so far. Empty for no descriptor.
[[nodiscard]] std::string drain(const foundation::FileDescriptor& descriptor);

}  // namespace host::sandbox
