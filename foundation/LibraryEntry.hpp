#pragma once
// Marks a library's entry point: the one function a program that loads the library looks up.
// The extension libraries are compiled with hidden symbols and linked with a version script
// that keeps only their entries, so a library binds nothing else at load time and none of the
// code inside it can be reached, or replaced, from outside. The version script decides what
// the library exports; the mark keeps the compiler from taking the entry for internal code.

#define QUELLIN_LIBRARY_ENTRY [[gnu::visibility("default")]]
