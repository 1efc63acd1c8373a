#include "QuellinWidgets/platform/ui/drawing/FallbackFonts.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>
#include <vector>

#include "QuellinWidgets/platform/ui/drawing/FontConfiguration.hpp"
#include "QuellinWidgets/platform/ui/drawing/SystemFontFiles.hpp"

namespace ui {

namespace {

// Debian's fonts-noto-core, fonts-noto-cjk and fonts-noto-color-emoji, where fontconfig found
// them when the build was configured (the @...@ names below). The folders are read through
// fontconfig's caches, which the system faces' configuration names.
//
// Only the upright regular and bold proportional Noto Sans faces are taken: the serif, display,
// Kufi, Naskh, looped, monospaced, condensed and italic faces would never be chosen for a
// sans-serif interface, and each face taken makes every fallback search a little longer. Other
// packages put faces into the same folders (fonts-noto-mono's Noto Sans Mono is named like a
// script face), and an accepted file name wins over every rejected one, so only the two single
// files are accepted by name; every other face is judged by what it is (its slant, width and
// weight) as well as by the family its file is named for. (Judging by what a face is applies to
// the two accepted files as well: neither is slanted, narrow or light. Spacing cannot be
// judged: fontconfig calls the emoji face and other picture faces monospaced.) These rules apply
// to every file scanned after they are read, so the library registers its bundle's fonts before
// it reads them, and the system faces' configuration accepts Inter at every weight by family.
// Bold is kept so that headlines stay heavier than body text in every script, except for CJK: each
// CJK face in use costs about a megabyte of FreeType's and HarfBuzz's tables, so the regular
// collection alone is taken and made bold by FreeType where a heavier weight is asked for (as
// fontconfig's own synthetic emboldening does for any face without a bold). The CJK collection also
// holds monospaced faces, which are left out by name.
//
// Pango asks for the face a text is set in and tries the sorted list of every other face for
// characters the first lacks. The families appended here are weak: the language of the text
// ranks first, so Arabic goes to Noto Sans Arabic and an emoji (language "und-zsye") to Noto
// Color Emoji, and the weak order then decides between faces that suit the language equally,
// as the five CJK faces do for a Han character: the one of the text's region wins, Simplified
// Chinese when the language names none. Inter leads them, so that the header's and the
// symbols' faces fall back to it, already loaded, for what Pango measures of a line (a sample
// text in the language) instead of loading a Noto face into a Latin render.
//
// Pango sets every emoji sequence (a ZWJ sequence, a keycap, a flag, a skin tone, a character
// with the emoji selector) in the generic family "emoji", so that the whole sequence comes
// from one face and is shaped into one glyph. Without that family the sequence is matched
// character by character, and its parts that a text face also has (♀, ♂, a digit) break away
// from it; so "emoji" is Noto Color Emoji, as in the system's own configuration.
constexpr const char* kConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>@NOTO@</dir>
  <dir>@CJK@</dir>


  <selectfont>
    <acceptfont>
      <glob>@EMOJI_FILE@</glob>
      <glob>@CJK_FILE@</glob>
    </acceptfont>
    <rejectfont>
      <glob>@CJK@/*</glob>
      <glob>@NOTO@/*.otf</glob>
      <glob>@NOTO@/*.ttc</glob>
      <glob>@NOTO@/NotoSerif*</glob>
      <glob>@NOTO@/NotoKufi*</glob>
      <glob>@NOTO@/NotoNaskh*</glob>
      <glob>@NOTO@/NotoNastaliq*</glob>
      <glob>@NOTO@/NotoLooped*</glob>
      <glob>@NOTO@/NotoRashi*</glob>
      <glob>@NOTO@/NotoMusic*</glob>
      <glob>@NOTO@/NotoTraditional*</glob>
      <glob>@NOTO@/NotoMono*</glob>
      <glob>@NOTO@/NotoSansMono*</glob>
      <glob>@NOTO@/NotoSansDisplay*</glob>
      <pattern><patelt name="slant"><const>italic</const></patelt></pattern>
      <pattern><patelt name="slant"><const>oblique</const></patelt></pattern>
      <pattern><patelt name="width"><const>ultracondensed</const></patelt></pattern>
      <pattern><patelt name="width"><const>extracondensed</const></patelt></pattern>
      <pattern><patelt name="width"><const>condensed</const></patelt></pattern>
      <pattern><patelt name="width"><const>semicondensed</const></patelt></pattern>
      <pattern><patelt name="width"><const>semiexpanded</const></patelt></pattern>
      <pattern><patelt name="width"><const>expanded</const></patelt></pattern>
      <pattern><patelt name="width"><const>extraexpanded</const></patelt></pattern>
      <pattern><patelt name="width"><const>ultraexpanded</const></patelt></pattern>
      <pattern><patelt name="weight"><const>thin</const></patelt></pattern>
      <pattern><patelt name="weight"><const>extralight</const></patelt></pattern>
      <pattern><patelt name="weight"><const>light</const></patelt></pattern>
      <pattern><patelt name="weight"><const>demilight</const></patelt></pattern>
      <pattern><patelt name="weight"><const>book</const></patelt></pattern>
      <pattern><patelt name="weight"><const>medium</const></patelt></pattern>
      <pattern><patelt name="weight"><const>semibold</const></patelt></pattern>
      <pattern><patelt name="weight"><const>extrabold</const></patelt></pattern>
      <pattern><patelt name="weight"><const>black</const></patelt></pattern>
      <pattern><patelt name="family"><string>Noto Sans Display</string></patelt></pattern>
      <pattern><patelt name="family"><string>Noto Sans Mono CJK JP</string></patelt></pattern>
      <pattern><patelt name="family"><string>Noto Sans Mono CJK KR</string></patelt></pattern>
      <pattern><patelt name="family"><string>Noto Sans Mono CJK SC</string></patelt></pattern>
      <pattern><patelt name="family"><string>Noto Sans Mono CJK TC</string></patelt></pattern>
      <pattern><patelt name="family"><string>Noto Sans Mono CJK HK</string></patelt></pattern>
    </rejectfont>
  </selectfont>
  <match target="pattern">
    <test name="lang" compare="contains"><string>ja</string></test>
    <edit name="family" mode="append_last" binding="weak"><string>Noto Sans CJK JP</string></edit>
  </match>
  <match target="pattern">
    <test name="lang" compare="contains"><string>ko</string></test>
    <edit name="family" mode="append_last" binding="weak"><string>Noto Sans CJK KR</string></edit>
  </match>
  <match target="pattern">
    <test name="lang"><string>zh-tw</string></test>
    <edit name="family" mode="append_last" binding="weak"><string>Noto Sans CJK TC</string></edit>
  </match>
  <match target="pattern">
    <test name="lang"><string>zh-hk</string></test>
    <edit name="family" mode="append_last" binding="weak"><string>Noto Sans CJK HK</string></edit>
  </match>
  <match target="pattern">
    <test name="lang"><string>zh-mo</string></test>
    <edit name="family" mode="append_last" binding="weak"><string>Noto Sans CJK HK</string></edit>
  </match>
  <match target="pattern">
    <edit name="family" mode="append_last" binding="weak">
      <string>Inter</string>
      <string>Noto Sans</string>
      <string>Noto Sans CJK SC</string>
      <string>Noto Color Emoji</string>
    </edit>
  </match>
  <alias binding="same">
    <family>emoji</family>
    <prefer><family>Noto Color Emoji</family></prefer>
  </alias>
</fontconfig>
)";

/// `configuration` with each @NAME@ replaced by the file or folder it stands for.
[[nodiscard]] std::string withFontFiles(std::string_view configuration) {
    const std::pair<std::string_view, std::string> names[] = {
        {"@NOTO@", xmlEscaped(system_fonts::notoFolder)},
        {"@CJK@", xmlEscaped(system_fonts::notoCJKFolder)},
        {"@CJK_FILE@", xmlEscaped(system_fonts::notoCJKFile)},
        {"@EMOJI_FILE@", xmlEscaped(system_fonts::notoEmojiFile)},
    };
    std::string result;
    while (!configuration.empty()) {
        const std::size_t at = configuration.find('@');
        result += configuration.substr(0, at);
        if (at == std::string_view::npos) break;
        configuration.remove_prefix(at);
        const auto* name = std::find_if(std::begin(names), std::end(names), [&](const auto& entry) {
            return configuration.starts_with(entry.first);
        });
        if (name == std::end(names)) {
            result += '@';
            configuration.remove_prefix(1);
        } else {
            result += name->second;
            configuration.remove_prefix(name->first.size());
        }
    }
    return result;
}

[[nodiscard]] std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

[[nodiscard]] bool allOf(std::string_view text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

}  // namespace

bool addFallbackFonts(FcConfig* config) {
    const std::string configuration = withFontFiles(kConfiguration);
    return FcConfigParseAndLoadFromMemory(
               config, reinterpret_cast<const FcChar8*>(configuration.c_str()), FcFalse) == FcTrue;
}

std::string fallbackLanguageTag(std::string_view locale) {
    // Keywords ("@calendar=...") and a POSIX codeset (".UTF-8") say nothing about the language.
    locale = locale.substr(0, locale.find_first_of("@."));
    std::vector<std::string_view> parts;
    while (!locale.empty()) {
        const std::size_t end = locale.find_first_of("_-");
        parts.push_back(locale.substr(0, end));
        locale = end == std::string_view::npos ? std::string_view() : locale.substr(end + 1);
    }
    if (parts.empty() || parts.front().empty() || !allOf(parts.front(), std::isalpha)) return {};
    std::string tag = lowercase(parts.front());
    std::string script, region;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (script.empty() && region.empty() && part.size() == 4 && allOf(part, std::isalpha)) {
            script = lowercase(part);
        } else if (region.empty() && ((part.size() == 2 && allOf(part, std::isalpha)) ||
                                      (part.size() == 3 && allOf(part, std::isdigit)))) {
            region = lowercase(part);
        }
    }
    // Chinese named by its script alone is written as in Taiwan or in mainland China.
    if (region.empty() && tag == "zh" && script == "hant") region = "tw";
    if (region.empty() && tag == "zh" && script == "hans") region = "cn";
    if (!region.empty()) tag += "-" + region;
    return tag;
}

}  // namespace ui
