#pragma once
// Checks over the language tables and the texts that reach them: every table holds every key of
// the Chinese table with a non-empty text; every Chinese literal the game passes to
// LangController::Convert or ComUtil::Tips, and every Chinese text a template gives a
// right-to-left text (unless isChangeLang), is a value of the Chinese table. A template text of
// the composed form "<value> <number>" (the placeholder of a label that code rebuilds, "关卡 1")
// passes when its word is a value. Plain Text components are left out: localisation never
// touches them, which is how names that must stay as written ("中文简体") are shown.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace brelm::langcheck {

struct Problem {
  std::string where;  // file (and line or key)
  std::string what;
};

// A Chinese text found in the source or in a template.
struct FoundText {
  std::string file;
  int line = 0;          // source line; 0 for templates
  std::string via;       // "LangController::Convert", "ComUtil::Tips", "RTLText"
  std::string text;
};

bool HasHan(const std::string& utf8);

// `languages`: the table file names, Chinese first.
std::vector<Problem> CheckTables(const std::filesystem::path& folder,
                                 const std::vector<std::string>& languages);

// Text constants of the source: `NAME = "literal"` in a constexpr or const char* definition, by
// their plain name.
using Constants = std::map<std::string, std::string>;
Constants ScanConstants(const std::string& text);

// Literals passed to the two calls in every .h/.cpp under `srcRoot` (Chinese ones only); a
// named constant passed instead (kLoadFailTip, TimeUtil::kFullText) counts with its text. Also
// every worded literal handed straight to SetText or SetShadowedText (via "SetText" or
// "SetShadowedText"), which CheckFound always reports: such a label never changes language.
std::vector<FoundText> ScanSource(const std::filesystem::path& srcRoot);
// The same over one text (for tests of the scanner).
std::vector<FoundText> ScanSourceText(const std::string& text, const std::string& file,
                                      const Constants& constants = {});

// Worded "text" fields (Chinese, or two Latin letters in a row) of RTLText components (unless
// isChangeLang) in every .prefab under `assetsRoot`.
std::vector<FoundText> ScanTemplates(const std::filesystem::path& assetsRoot);

// Every found text checked against the Chinese table.
std::vector<Problem> CheckFound(const std::vector<FoundText>& found,
                                const std::filesystem::path& chineseTable);

std::string Describe(const std::vector<Problem>& problems);

}  // namespace brelm::langcheck
