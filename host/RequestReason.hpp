#pragma once
// Why the host asks the extension, by the names its events give. A settings change (another
// family, scheme or mode asked for by a surface) is the user's own doing and is not counted
// against the budget; a reload the companion app asks for through the widget center is
// counted, as a file change is. A new build of the extension's code is the developer's own
// doing too, and is not counted. Compile-time constants.

#include "foundation/NameTable.hpp"

namespace host {

enum class RequestReason {
    start,
    policy,
    fileChange,
    retry,
    settings,
    appReload,
    extensionChanged
};

inline constexpr foundation::NameTable<RequestReason, 7> requestReasonNames{{
    {RequestReason::start, "start"},
    {RequestReason::policy, "policy"},
    {RequestReason::fileChange, "fileChange"},
    {RequestReason::retry, "retry"},
    {RequestReason::settings, "settings"},
    {RequestReason::appReload, "appReload"},
    {RequestReason::extensionChanged, "extensionChanged"},
}};

}  // namespace host
