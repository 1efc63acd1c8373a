#pragma once
// The fonts that stand behind the system face for every character it lacks: Debian's Noto
// Sans faces for each script (regular and bold), Noto Sans CJK and Noto Color Emoji. They come
// from fontconfig's caches of their folders, so a start maps two cache files and scans no
// font; only a folder whose cache is missing or stale is scanned (and its cache written).
// Pango tries the face asked for first, then the faces that suit the text's language.

#include <fontconfig/fontconfig.h>

#include <string>
#include <string_view>

namespace ui {

/// Adds the fallback faces' folders and the rules that choose and order them to `config`,
/// which must not be in use yet; the faces come in when the configuration's fonts are built.
/// False when fontconfig refuses the rules. A missing folder only means fewer faces.
[[nodiscard]] bool addFallbackFonts(FcConfig* config);

/// The language tag a text in `locale` (an ICU identifier) is shaped and matched with: its
/// language and region in lower case ("ja_JP" gives "ja-jp", "zh_Hant" "zh-tw"), which is
/// what decides between the Chinese, Japanese and Korean forms of a shared character.
[[nodiscard]] std::string fallbackLanguageTag(std::string_view locale);

}  // namespace ui
