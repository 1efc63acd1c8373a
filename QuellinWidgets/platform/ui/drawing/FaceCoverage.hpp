#pragma once
// Whether a text comes out the same without the fallback faces behind the system's and the
// bundle's own faces, so that a request whose texts need none of them never loads them: with
// them, fontconfig reads the caches of some two hundred faces and Pango sorts them all for
// every face it is asked for, 1.5 ms of a small widget's 13 ms. Pure functions; any thread.
//
// Pango draws a character from the face its text is set in whenever that face has it, and only
// then looks further along its sorted list of faces, where the fallback faces come in. It picks
// no face at all for spaces, controls, format characters, line and paragraph separators and
// variation selectors, which take the face around them. A run it finds to be an emoji sequence
// it sets in the family "emoji" whatever the text's own face, and that family is a fallback
// face. So a text is drawn alike with the fallback faces or without them when its own face has
// every character that takes a face and nothing in it can make an emoji sequence.

#include <fontconfig/fontconfig.h>

#include <string_view>

namespace ui {

/// True when Pango takes no face for `c` (it is drawn in the face of the text around it, or as
/// nothing).
[[nodiscard]] bool takesNoFace(char32_t c);

/// True when `c` can make Pango set a run in the emoji face: a character shown as emoji by
/// default, a base or modifier of skin tones, a regional indicator, or a joiner, the emoji
/// variation selector, a keycap, an enclosing circle or a tag of a sequence. Text-style emoji
/// (©, ™, a digit) stand alone in their text's face and are not among them.
[[nodiscard]] bool mayMakeEmoji(char32_t c);

/// True when every character of `text` (UTF-8) that takes a face is in `face`'s characters and
/// none can make an emoji sequence; false for a text that is not UTF-8.
[[nodiscard]] bool drawnByFaceAlone(std::string_view text, const FcCharSet* face);

}  // namespace ui
