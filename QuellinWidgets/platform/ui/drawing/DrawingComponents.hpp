#pragma once
// What decides a widget's pixels besides its tree: the versions of the drawing libraries and the
// font files the renderer draws with. A record of reference pictures keeps it, so that pictures
// that stop matching after a system update can say which part changed.

#include <map>
#include <string>

namespace ui {

/// Library name to version ("cairo": "1.16.0"), and font file to its size in bytes (for the
/// folder of the faces for every script: its number of files and their bytes).
[[nodiscard]] std::map<std::string, std::string> drawingComponents();

}  // namespace ui
