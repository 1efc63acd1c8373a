#pragma once
// The rule that locates the shared snapshot file, in one place for the store that reads it and
// the host that watches it: the Info dictionary's "QuellinAppGroup" text, which must begin with
// "group." and hold no unexpanded build variable "$(", names the app group; the file is
// `WidgetSnapshot.json` in that group's container. Pure apart from reading the Info dictionary.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Bundle.hpp"

namespace contract {

inline constexpr std::string_view kAppGroupKey = "QuellinAppGroup";
inline constexpr std::string_view kSnapshotFileName = "WidgetSnapshot.json";

enum class AppGroupProblem { noAppGroup, appGroupNotText, badPrefix, unexpandedVariable };

/// The app group `bundle`'s Info dictionary names, or why it names none the store accepts.
struct AppGroupLookup {
    std::optional<std::string> appGroup;
    AppGroupProblem problem = AppGroupProblem::noAppGroup;
};

[[nodiscard]] AppGroupLookup appGroupOf(const foundation::Bundle& bundle);

}  // namespace contract
