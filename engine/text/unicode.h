#pragma once
// Small Unicode helpers the text layer needs: UTF-8 <-> UTF-32 / UTF-16, script classes and
// cluster boundaries. Invalid UTF-8 decodes to U+FFFD per bad byte, so no input can throw.
#include <cstdint>
#include <string>
#include <string_view>

namespace brelm::engine::text {

std::u32string Utf8ToUtf32(std::string_view s);
std::string Utf32ToUtf8(std::u32string_view s);
void AppendUtf8(std::string& out, char32_t cp);
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// The writing system a code point asks for; Common covers spaces, digits and punctuation that
// every font has and that should stay with their neighbours.
enum class Script { Common, Latin, Arabic, Thai, Cjk, Hangul, Emoji };

Script ScriptOf(char32_t cp);
// True for code points that belong to the character before them: combining marks, joiners,
// variation selectors, emoji modifiers and tags.
bool IsClusterExtender(char32_t cp);
bool IsSpace(char32_t cp);
// CJK punctuation that must not start a line (、。」 ...) or end one (「（ ...).
bool IsNoLineStart(char32_t cp);
bool IsNoLineEnd(char32_t cp);
// True when `utf8` is one or more word characters and nothing else: letters of any script,
// decimal digits, non-spacing marks and connector punctuation (the underscore). Categories come
// from ICU. Empty or invalid UTF-8 is false.
bool IsWordText(std::string_view utf8);
// Four-letter script tag for HarfBuzz ("Latn", "Arab", ...).
const char* ScriptTag(char32_t cp);

}  // namespace brelm::engine::text
