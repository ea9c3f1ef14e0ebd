#pragma once
// The right-to-left fix routine: logical-order text with Arabic letters in, display-order text
// with Arabic presentation forms out, to be drawn left to right with no further reordering
// (TextRequest::direction = Direction::Visual). Each "\n"-separated line is fixed on its own with
// a right-to-left base direction.
//
// What each option changes:
// - farsi (default on): every digit, Western 0-9 and Arabic-Indic U+0660-U+0669, is written as a
//   Persian digit U+06F0-U+06F9. Off: digits keep the form they were written in. Letters, the
//   Persian ones (U+067E U+0686 U+0698 U+06A9 U+06AF U+06CC) included, are shaped either way.
// - preserve_numbers (default off): on, a number (its digits with the separators between them)
//   keeps its reading order, so "المستوى 12" shows 12. Off, digits count as right-to-left
//   characters and run reversed with the Arabic around them.
// - fix_tags (default on): rich-text tags (<b>, <color=..>, <size=..>, <sprite=..> and closers,
//   as the renderer understands them) are taken out before reordering and put back unchanged
//   around the display-order span of the characters they enclosed; a sprite keeps its place.
//   Off: tags are ordinary characters and get reordered and mirrored like any other text.
// - force_fix (default off): fix a text that holds no right-to-left letter too (it then only
//   gets the right-to-left base direction and the digit rules). Off, such a text is returned
//   exactly as given.
#include <string>
#include <string_view>

namespace brelm::engine::text {

struct RtlOptions {
  bool farsi = true;
  bool preserve_numbers = false;
  bool fix_tags = true;
  bool force_fix = false;
};

// True when the text holds a strong right-to-left letter (Arabic, Hebrew, ...); digits alone
// do not count.
bool HasRtlLetters(std::string_view utf8);

std::string RtlFix(std::string_view utf8, const RtlOptions& options = {});

// What a right-to-left text component shows for its assigned text: the fixed text when the text
// holds right-to-left letters or forced fixing is on (then `visual` is true: draw it with
// Direction::Visual), else the assigned text as it is.
struct RtlShown {
  std::string text;
  bool visual = false;
};
RtlShown RtlShownText(std::string_view assigned, const RtlOptions& options);

}  // namespace brelm::engine::text
