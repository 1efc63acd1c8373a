#pragma once
// Marks what the app's library exports: the types and functions its installed headers declare.
// The library is compiled with hidden symbols and linked with a version script, so whatever is
// not marked stays inside it: an app can neither bind to nor replace the library's internals,
// which may then change without breaking an app. Where the code is linked into a program or
// into the extension, whose own version script keeps only its entry, the mark changes nothing.

#define QUELLIN_PUBLIC_API [[gnu::visibility("default")]]
