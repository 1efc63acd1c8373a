#pragma once
// The clock a request is reproduced at: from `pinNow` on, `Date::now()` answers that one moment
// for the rest of the process. The request server pins it for `--now`, and tests pin it; it is
// no part of the app's library, whose apps read the system's clock. Call before any thread
// reads the clock.

#include "foundation/Date.hpp"

namespace foundation {

/// Pins `Date::now()` to `moment` for the rest of the process.
void pinNow(Date moment);
/// Lets `Date::now()` follow the system clock again.
void unpinNow();

}  // namespace foundation
