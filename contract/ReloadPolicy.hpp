#pragma once
// When the extension asks to be asked again, as its timeline answer gives it: after a date, at
// the end of the timeline (the last entry's date), or never (only when the app's data changes).

#include "foundation/Date.hpp"

namespace contract {

struct ReloadPolicy {
    enum class Kind { after, atEnd, never };
    Kind kind = Kind::never;
    /// The date of `after`; unused otherwise.
    foundation::Date date;

    friend bool operator==(const ReloadPolicy&, const ReloadPolicy&) = default;
};

}  // namespace contract
