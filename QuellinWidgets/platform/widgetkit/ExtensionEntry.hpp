#pragma once
// The extension process entry. The launcher loads the extension library and calls
// `NSExtensionMain` with its arguments; the platform keeps them for the host and enters the
// extension's own `extension::main`, which the extension library defines once, like a
// program's `main`. The process exit status is the host's: 0, or non-zero for a bad request.
// `NSExtensionMain` is the one symbol the extension library exports.

#include "foundation/LibraryEntry.hpp"

namespace extension {
/// Defined by the extension: hands its widget to the host, returns 0 when the host is done.
int main();
}  // namespace extension

extern "C" QUELLIN_LIBRARY_ENTRY int NSExtensionMain(int argc, char* argv[]);
