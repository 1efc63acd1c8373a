#pragma once
// The system's own faces the renderer draws with: Inter at each weight, upright, as the system
// face, and Material Icons for symbols. Their folders are read through fontconfig's caches, as
// the fallback faces' are, so a start scans no font file: registering the ten files one by one
// made FreeType read each of them, 10 to 18 ms of every first picture. Rules pick the ten files
// out of their folders (Inter's italics and any other cut stay out) and keep them whatever the
// fallback configuration turns away.

#include <fontconfig/fontconfig.h>

namespace ui {

/// Adds the folders and their rules to `config`, which must not be in use yet; the faces come
/// in when the configuration's fonts are built. False when fontconfig refuses the rules.
[[nodiscard]] bool addSystemFaces(FcConfig* config);

}  // namespace ui
