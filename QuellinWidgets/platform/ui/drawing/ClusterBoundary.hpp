#pragma once
// Where a text may be cut without splitting what shows as one character: the grapheme-cluster
// boundaries Pango finds (a base with its combining marks, an emoji sequence joined by ZWJ,
// a flag's pair of regional indicators, a CR LF), as a layout of that text places its cursor.
// Looks only as far into the text as the answer needs, and never shapes it. Pure; safe on any
// thread.

#include <pango/pango.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace ui {

/// The first grapheme-cluster boundary in `text` at or after byte `offset`, in bytes: the
/// text's length when none comes before its end. A text that is not UTF-8 has no boundary
/// but its end.
[[nodiscard]] std::size_t clusterBoundaryAtOrAfter(std::string_view text, std::size_t offset,
                                                   PangoLanguage* language);

/// Every grapheme-cluster boundary of `text`, a UTF-8 text without NUL, in bytes: ascending,
/// from 0 to its length, where a layout of it lets a cursor stand
/// (`TextLayout::cutPositions`), found without shaping it.
[[nodiscard]] std::vector<int> clusterBoundaries(std::string_view text, PangoLanguage* language);

}  // namespace ui
