#pragma once
// The bounds of a timeline answer that the host holds every answer to, defined once: the
// runner stops reading past the size cap, and the reader refuses deeper nesting, more entries
// than a timeline has, dates outside the years 1 to 9999, picture files larger than a picture
// can be, and more links than a widget can hold. Compile-time constants.

#include <cstddef>

namespace contract {

/// More standard output than this is no answer the host can use.
inline constexpr std::size_t kAnswerByteLimit = std::size_t{8} << 20;
/// The answer's own structure nests six deep (entries, entry, pictures, picture, links,
/// frame) and a snapshot is one flat object; anything far deeper is no answer.
inline constexpr std::size_t kAnswerNestingLimit = 16;
/// 0001-01-01T00:00:00Z and 10000-01-01T00:00:00Z in seconds since 2001-01-01.
inline constexpr double kEarliestAnswerDate = -63'113'904'000;
inline constexpr double kEndOfAnswerDates = 252'423'993'600;
/// No PNG of a widget at three pixels per point comes near this.
inline constexpr std::size_t kPictureByteLimit = std::size_t{16} << 20;
/// The host keeps the pictures of the timeline on show in memory, as it checked them. Two
/// entries of every family in both schemes at three pixels per point come to under 1 MB.
inline constexpr std::size_t kAnswerPicturesByteLimit = std::size_t{64} << 20;
/// A finger needs about 44 x 44 points to hit a target, so even the largest family (338 x
/// 354) holds fewer than 64 links side by side; a picture with more is no layout anyone taps.
inline constexpr std::size_t kLinkLimit = 64;
/// A timeline has a handful to a few dozen entries; one every five minutes for a whole day is
/// 288. Every picture an answer names is opened on the host's main loop as the answer is
/// checked, so the count is refused before any is: 1024 entries of the five families are
/// checked in about a quarter of the time parsing an answer at the size cap takes, where an
/// answer at the size cap can name some 9,000 entries (45,000 pictures) and held the loop a
/// third of a second.
inline constexpr std::size_t kEntryLimit = 1024;
/// A widget's kind is a short identifier; a longer one is no declaration's.
inline constexpr std::size_t kKindByteLimit = 256;
/// A URL longer than this is no link a widget shows.
inline constexpr std::size_t kURLByteLimit = 2048;

[[nodiscard]] constexpr bool isAnswerDate(double seconds) {
    return seconds >= kEarliestAnswerDate && seconds < kEndOfAnswerDates;
}

}  // namespace contract
