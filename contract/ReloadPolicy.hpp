#pragma once
// When the extension asks to be asked again, as its timeline gives it: after a date, at the end
// of the timeline (the last entry's date), or never (only when the app's data changes). The one
// type of it: the provider proposes it, the answer carries it, the host's scheduler follows it.
// A plain value; the kinds that are not a date are named by `reloadPolicyNames`.

#include "foundation/Date.hpp"
#include "foundation/NameTable.hpp"

namespace contract {

struct ReloadPolicy {
    enum class Kind { after, atEnd, never };
    Kind kind = Kind::never;
    /// The date of `after`; unused otherwise.
    foundation::Date date;

    /// Ask again at or after `date`.
    [[nodiscard]] static ReloadPolicy after(foundation::Date at) { return {Kind::after, at}; }
    /// Ask again once the last entry's date has passed.
    [[nodiscard]] static ReloadPolicy atEnd() { return {Kind::atEnd, {}}; }
    [[nodiscard]] static ReloadPolicy never() { return {Kind::never, {}}; }

    friend bool operator==(const ReloadPolicy&, const ReloadPolicy&) = default;
};

/// The answer and the host's events write a date for `after` and these names for the others.
inline constexpr foundation::NameTable<ReloadPolicy::Kind, 2> reloadPolicyNames{{
    {ReloadPolicy::Kind::atEnd, "atEnd"},
    {ReloadPolicy::Kind::never, "never"},
}};

}  // namespace contract
