#pragma once
// The pictures the host asks for are the contract's settings; the families it offers are the
// ones the widget declares.

#include <span>
#include <string_view>

#include "contract/PictureSettings.hpp"

namespace host {

using contract::PictureSettings;

/// The widget families the extension declares, by the names its command line takes.
[[nodiscard]] inline std::span<const std::string_view> widgetFamilyNames() {
    return contract::declaredFamilyNames;
}

}  // namespace host
