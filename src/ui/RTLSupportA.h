#pragma once
// The game's own Arabic helpers: the Arabic-letter test the localisation uses (HasArabic), and
// a small contextual shaper and line layout kept beside it. Works on UTF-16 code units, as the
// shaping table and ranges are defined that way. Static state (the table, BaseDirection): main
// thread only.
#include <array>
#include <string>
#include <string_view>

namespace brelm {

class RTLSupportA {
 public:
  enum class DirectionType { UNKNOW = 0, LTR = 1, RTL = 2, NEUTRAL = 3 };
  // Also the column order of the shaping table.
  enum class CharState { isolated = 0, final = 1, lead = 2, middle = 3 };

  // The direction given to mixed text; starts as RTL.
  static DirectionType BaseDirection;

  // True at the first code unit in an Arabic range; null and "" give false.
  static bool HasArabic(const std::u16string* text);
  static bool HasArabic(const std::u16string& text) { return HasArabic(&text); }
  static bool HasArabic(const std::string& utf8);

  static bool isArabic(char16_t c);
  static bool IsArabicLetter(char16_t c);
  static bool ContainsArabicLetters(const std::u16string& text);
  static DirectionType DetectTextDirection(const std::u16string& text);
  static std::u16string ConvertNumber(const std::u16string& text);
  static bool CheckSeparator(char16_t c);
  static bool CheckSpecific(char16_t c);
  static bool _CheckSoundmark(char16_t c);

  static void InitChars();
  static std::u16string DoMapping(const std::u16string& text);

  static DirectionType _GetDirection(char16_t c, char16_t next, DirectionType previous,
                                     DirectionType base);
  static std::u16string ConvertLineL(const std::u16string& line);
  static std::u16string ConvertLineR(const std::u16string& line);
  static std::u16string _Reverse(const std::u16string& text);
  static std::u16string Reverse(const std::u16string& text);
  static bool _IsNeutrality(char16_t c);
  static bool _IsEndPunctuation(char16_t c, char16_t next);
  static bool _IsBracket(char16_t c);
  static char16_t _ProcessBracket(char16_t c);

  static std::u16string ToUtf16(std::string_view utf8);
  static std::string ToUtf8(std::u16string_view text);

  static constexpr size_t kShapedLetters = 43;
  struct ShapeRow {
    char16_t letter;
    std::array<char16_t, 4> forms;  // by CharState
  };
  // The shaping table (filled by InitChars; empty rows before).
  static const std::array<ShapeRow, kShapedLetters>& Table() { return table_; }

 private:
  static std::u16string ConvertLine(const std::u16string& line, DirectionType base);
  static const ShapeRow* Row(char16_t c);
  static std::array<ShapeRow, kShapedLetters> table_;
  static bool table_ready_;
};

}  // namespace brelm
