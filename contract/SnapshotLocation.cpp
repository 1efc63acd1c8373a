/*
 * Reads the app group from a bundle's Info dictionary and puts it through checks in a fixed order,
 * the first failure deciding which problem is reported.
 */
#include "contract/SnapshotLocation.hpp"

namespace contract {

namespace {
constexpr std::string_view kAppGroupPrefix = "group.";
constexpr std::string_view kUnexpandedVariable = "$(";
}  // namespace

AppGroupLookup appGroupOf(const foundation::Bundle& bundle) {
    const std::optional<foundation::PropertyListValue> value = bundle.object(kAppGroupKey);
    if (!value) return {std::nullopt, AppGroupProblem::noAppGroup};
    const std::string* group = std::get_if<std::string>(&*value);
    if (group == nullptr) return {std::nullopt, AppGroupProblem::appGroupNotText};
    if (!group->starts_with(kAppGroupPrefix)) return {std::nullopt, AppGroupProblem::badPrefix};
    // An Info.plist whose build variable was never expanded names no real group.
    if (group->find(kUnexpandedVariable) != std::string::npos)
        return {std::nullopt, AppGroupProblem::unexpandedVariable};
    // On success `problem` still reads noAppGroup, so callers must test `appGroup` before they
    // look at it.
    return {*group, AppGroupProblem::noAppGroup};
}

}  // namespace contract
