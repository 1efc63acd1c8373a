#pragma once
// The atomic write of Data::write, for a file that is one person's own: a new file is made
// readable and writable by its owner alone (mode 0600), whatever the umask would allow, where
// Data::write gives it the mode any program's new file gets (0666 less the umask). The store
// keeps the widget's snapshot so. Not part of the app's public API. Safe on any thread.

#include "foundation/Data.hpp"
#include "foundation/URL.hpp"

namespace foundation {

/// As `data.write(fileURL, Data::WritingOptions::atomic, durability)`, the new file mode 0600.
[[nodiscard]] bool writeOwnerOnly(const Data& data, const URL& fileURL,
                                  Data::Durability durability = Data::Durability::flushed);

}  // namespace foundation
