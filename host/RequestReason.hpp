#pragma once
// Why the host asks the extension, by the names its events give. A settings change (another
// family, scheme or mode asked for by a surface) is the user's own doing and is not counted
// against the budget. Compile-time constants.

#include "foundation/NameTable.hpp"

namespace host {

enum class RequestReason { start, policy, fileChange, retry, settings };

inline constexpr foundation::NameTable<RequestReason, 5> requestReasonNames{{
    {RequestReason::start, "start"},
    {RequestReason::policy, "policy"},
    {RequestReason::fileChange, "fileChange"},
    {RequestReason::retry, "retry"},
    {RequestReason::settings, "settings"},
}};

}  // namespace host
