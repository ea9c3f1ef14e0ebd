/*
 * Finds texts that would not change with the language, by comparing the language tables with the
 * C++ source and the JSON templates. CheckTables holds the tables against the first one given.
 * ScanSource and ScanTemplates gather texts as FoundText entries, and CheckFound turns those the
 * Chinese table does not cover into problems. Source is searched as plain text, not parsed as C++,
 * so a constant is known only by its unqualified name, and the constants of all files are
 * collected before the first call is looked at.
 */
#include "tools/lang/lang_check.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace brelm::langcheck {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// An empty file still succeeds, with an empty text: inserting nothing sets the fail bit of the
// string stream, which is not consulted. ParseJson then reports it as invalid JSON.
bool ReadFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool ParseJson(const fs::path& p, Json& out, std::string& error) {
  std::string text;
  if (!ReadFile(p, text)) {
    error = "cannot be read";
    return false;
  }
  try {
    out = Json::parse(text);
  } catch (const std::exception& e) {
    error = std::string("is not valid JSON: ") + e.what();
    return false;
  }
  return true;
}

// Reads one C++ string literal at `i` (prefixes u8/u/U/L, raw strings, escapes); false when
// there is none there.
bool ReadLiteral(const std::string& s, size_t& i, std::string& out) {
  // The scan moves j and sets i only on success, so a caller can try something else at the same
  // place after a false. Text is appended to out, which is what lets ScanSourceText join adjacent
  // literals.
  size_t j = i;
  if (s.compare(j, 2, "u8") == 0) j += 2;
  else if (j < s.size() && (s[j] == 'u' || s[j] == 'U' || s[j] == 'L')) ++j;
  if (j < s.size() && s[j] == 'R' && j + 1 < s.size() && s[j + 1] == '"') {
    size_t open = s.find('(', j + 2);
    if (open == std::string::npos) return false;
    // A raw string ends only at its own delimiter: for R"x(a)x" this builds )x" and the text is a,
    // taken without escape handling.
    std::string delim = ")" + s.substr(j + 2, open - (j + 2)) + "\"";
    size_t close = s.find(delim, open + 1);
    if (close == std::string::npos) return false;
    out += s.substr(open + 1, close - open - 1);
    i = close + delim.size();
    return true;
  }
  if (j >= s.size() || s[j] != '"') return false;
  ++j;
  while (j < s.size() && s[j] != '"') {
    // An escape is consumed as a pair, so an escaped quote does not end the literal.
    if (s[j] == '\\' && j + 1 < s.size()) {
      char e = s[j + 1];
      out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      j += 2;
      continue;
    }
    out += s[j++];
  }
  if (j >= s.size()) return false;
  i = j + 1;
  return true;
}

void SkipSpace(const std::string& s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
}

}  // namespace

// Decodes UTF-8 by hand and stops at the first code point in one of three Han ranges. The bytes E5
// 85 B3 give 0x5000 | 0x140 | 0x33 = 0x5173, which lies in the first range. A sequence cut off at
// the end of the string is stepped over one byte at a time, so nothing is read past the end.
bool HasHan(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    char32_t cp = c;
    int n = 1;
    if (c >= 0xF0 && i + 3 < utf8.size()) {
      cp = ((c & 7) << 18) | ((utf8[i + 1] & 63) << 12) | ((utf8[i + 2] & 63) << 6) | (utf8[i + 3] & 63);
      n = 4;
    } else if (c >= 0xE0 && i + 2 < utf8.size()) {
      cp = ((c & 15) << 12) | ((utf8[i + 1] & 63) << 6) | (utf8[i + 2] & 63);
      n = 3;
    } else if (c >= 0xC0 && i + 1 < utf8.size()) {
      cp = ((c & 31) << 6) | (utf8[i + 1] & 63);
      n = 2;
    }
    if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x20000 && cp <= 0x2A6DF))
      return true;
    i += size_t(n);
  }
  return false;
}

std::vector<Problem> CheckTables(const fs::path& folder, const std::vector<std::string>& languages) {
  std::vector<Problem> problems;
  if (languages.empty()) return {{folder.string(), "no languages given"}};
  std::map<std::string, Json> tables;
  for (const auto& name : languages) {
    fs::path file = folder / (name + ".json");
    Json doc;
    std::string error;
    if (!ParseJson(file, doc, error)) {
      problems.push_back({file.string(), error});
      // A table that cannot be used stays out of the map, so it gets this one problem and not a
      // "key missing" for each key.
      continue;
    }
    if (!doc.is_object()) {
      problems.push_back({file.string(), "is not a JSON object of key-text pairs"});
      continue;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (!it.value().is_string())
        problems.push_back({file.string() + " [" + it.key() + "]", "value is not a text"});
      else if (it.value().get<std::string>().find_first_not_of(" \t\r\n") == std::string::npos)
        problems.push_back({file.string() + " [" + it.key() + "]", "empty text"});
    }
    // Entries with a bad value were reported above but stay in the table, so the comparison below
    // does not call their keys missing as well.
    tables[name] = std::move(doc);
  }
  // The first language is the reference. Without it there is nothing to compare keys with, and
  // only the problems found so far are returned.
  auto chinese = tables.find(languages.front());
  if (chinese == tables.end()) return problems;
  for (const auto& name : languages) {
    auto t = tables.find(name);
    if (t == tables.end() || name == languages.front()) continue;
    for (auto it = chinese->second.begin(); it != chinese->second.end(); ++it)
      if (!t->second.contains(it.key()))
        problems.push_back({(folder / (name + ".json")).string() + " [" + it.key() + "]", "key missing"});
    // The other direction: a key that only the translation has, for example one left behind after
    // a rename.
    for (auto it = t->second.begin(); it != t->second.end(); ++it)
      if (!chinese->second.contains(it.key()))
        problems.push_back({(folder / (name + ".json")).string() + " [" + it.key() + "]",
                            "key not in the Chinese table"});
  }
  return problems;
}

namespace {

// The cast matters because std::isalnum is undefined for negative values, which the bytes of UTF-8
// text become where char is signed.
bool IsIdent(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

}  // namespace

Constants ScanConstants(const std::string& text) {
  Constants out;
  for (const char* lead : {"constexpr ", "const char* ", "const char *"}) {
    for (size_t at = text.find(lead); at != std::string::npos; at = text.find(lead, at + 1)) {
      size_t eq = text.find('=', at);
      size_t semi = text.find(';', at);
      // A semicolon before the equals sign means that the sign belongs to a later statement, as
      // after a constexpr function whose body holds a return.
      if (eq == std::string::npos || semi == std::string::npos || semi < eq) continue;
      size_t end = eq;
      while (end > at && text[end - 1] == ' ') --end;
      // The name is read backwards from the equals sign, so the type in between does not matter:
      // constexpr const char* kTip = "x" gives kTip.
      size_t begin = end;
      while (begin > at && IsIdent(text[begin - 1])) --begin;
      if (begin == end) continue;
      size_t i = eq + 1;
      SkipSpace(text, i);
      std::string literal;
      // One definition can match two of the leads, and emplace then keeps the entry already there.
      // Values that are not string literals, such as numbers, are dropped here.
      if (ReadLiteral(text, i, literal)) out.emplace(text.substr(begin, end - begin), literal);
    }
  }
  return out;
}

namespace {
void ScanLabelCalls(const std::string& text, const std::string& file, std::vector<FoundText>& out);
}  // namespace

std::vector<FoundText> ScanSourceText(const std::string& text, const std::string& file,
                                      const Constants& constants) {
  std::vector<FoundText> out;
  for (const char* call : {"LangController::Convert", "ComUtil::Tips"}) {
    std::string needle = std::string(call) + "(";
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
      size_t i = at + needle.size();
      SkipSpace(text, i);
      std::string literal;
      bool any = false;
      // Adjacent literals are one text.
      while (ReadLiteral(text, i, literal)) {
        any = true;
        SkipSpace(text, i);
      }
      if (!any) {
        // A named constant: Class::kName or kName, alone as the first argument.
        size_t j = i;
        while (j < text.size() && (IsIdent(text[j]) || text[j] == ':')) ++j;
        // The constant must be the whole argument. TimeUtil::kFullText followed by a comma is
        // looked up as kFullText, while kFullText + x is skipped because the next character is a
        // plus sign.
        size_t k = j;
        SkipSpace(text, k);
        std::string name = text.substr(i, j - i);
        if (size_t c = name.rfind("::"); c != std::string::npos) name = name.substr(c + 2);
        auto it = constants.find(name);
        if (k < text.size() && (text[k] == ',' || text[k] == ')') && it != constants.end()) {
          literal = it->second;
          any = true;
        }
      }
      // Arguments that are neither a literal nor a known constant, such as a variable, cannot be
      // judged from the text and are passed over.
      if (!any || !HasHan(literal)) continue;
      int line = 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
      out.push_back({file, line, call, literal});
    }
  }
  ScanLabelCalls(text, file, out);
  return out;
}

namespace {

// A shown text in its own words: Chinese, or two Latin letters in a row once markup is gone.
bool HasWords(const std::string& text) {
  // Tags are removed first, or their names would count as words: <b>12</b> becomes 12 and has
  // none. A "<" with no ">" after it is kept as text.
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    plain.push_back(text[i]);
  }
  if (HasHan(plain)) return true;
  for (size_t i = 0; i + 1 < plain.size(); ++i)
    if (std::isalpha((unsigned char)plain[i]) && std::isalpha((unsigned char)plain[i + 1])) return true;
  return false;
}

// Literals handed straight to a label: in the last argument of SetText or SetShadowedText (the
// one shown; a helper's earlier ones name the child object) and not inside a nested
// LangController::Convert or ComUtil::Tips.
void ScanLabelCalls(const std::string& text, const std::string& file, std::vector<FoundText>& out) {
  for (const char* call : {"SetText", "SetShadowedText"}) {
    const std::string needle = std::string(call) + "(";
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
      // Skips longer identifiers that merely end in the searched name.
      if (at > 0 && IsIdent(text[at - 1])) continue;
      // One entry for each open parenthesis, the first being the call's own, and true inside
      // Convert or Tips at any depth. The closing parenthesis of the call empties it and ends the
      // loop. In SetText("Title", Convert("A text") + " ok"), the comma discards Title, the nested
      // literal is ignored and " ok" is kept.
      std::vector<bool> translated{false};
      std::vector<FoundText> shown;
      for (size_t i = at + needle.size(); i < text.size() && !translated.empty();) {
        char c = text[i];
        // Only a comma at the call's own level starts a new argument; those inside nested calls
        // leave the collected literals alone.
        if (c == ',' && translated.size() == 1) {
          shown.clear();
          ++i;
        } else if (c == '(') {
          size_t b = i;
          while (b > 0 && IsIdent(text[b - 1])) --b;
          const std::string name = text.substr(b, i - b);
          translated.push_back(translated.back() || name == "Convert" || name == "Tips");
          ++i;
        } else if (c == ')') {
          translated.pop_back();
          ++i;
        } else if (c == '\'') {
          // Character literals are jumped over so that a quoted parenthesis or comma is not
          // counted. The search starts after the character, or after the escaped one, so '\'' ends
          // at its last quote.
          size_t close = text.find('\'', i + (text[i + 1] == '\\' ? 3 : 2));
          i = close == std::string::npos ? text.size() : close + 1;
        } else if (c == '"' || (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' &&
                                !IsIdent(text[i - 1]))) {
          size_t start = i;
          std::string literal;
          if (!ReadLiteral(text, i, literal)) break;
          if (!translated.back() && HasWords(literal)) {
            // Counted from the literal and not from the call, so a call spread over several lines
            // is reported where its text stands.
            int line = 1 + int(std::count(text.begin(), text.begin() + long(start), '\n'));
            shown.push_back({file, line, call, literal});
          }
        } else {
          ++i;
        }
      }
      out.insert(out.end(), shown.begin(), shown.end());
    }
  }
}

}  // namespace

std::vector<FoundText> ScanSource(const fs::path& srcRoot) {
  std::vector<FoundText> out;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(srcRoot)) {
    if (!e.is_regular_file()) continue;
    auto ext = e.path().extension().string();
    if (ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".cc") files.push_back(e.path());
  }
  // Directory iteration has no fixed order. Sorting makes the report repeatable and also settles
  // which constant wins when two files use the same name, since merge keeps the entry it already
  // has.
  std::sort(files.begin(), files.end());
  Constants constants;
  for (const auto& f : files) {
    std::string text;
    if (ReadFile(f, text)) constants.merge(ScanConstants(text));
  }
  for (const auto& f : files) {
    std::string text;
    if (!ReadFile(f, text)) continue;
    auto found = ScanSourceText(text, f.string(), constants);
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

namespace {

// Visits the components of a node, then its children recursively. Parts that are absent or of
// another JSON type are passed over, and the line is 0 because parsed JSON no longer holds
// positions.
void WalkTemplate(const Json& node, const std::string& file, std::vector<FoundText>& out) {
  if (!node.is_object()) return;
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
    for (const auto& c : *comps) {
      if (!c.is_object()) continue;
      std::string type = c.value("type", "");
      if (type != "RTLText" || c.value("isChangeLang", false)) continue;
      auto t = c.find("text");
      // Latin words count too: a template text the tables cannot translate stays as written.
      if (t == c.end() || !t->is_string() || !HasWords(t->get<std::string>())) continue;
      out.push_back({file, 0, type, t->get<std::string>()});
    }
  }
  if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
    for (const auto& k : *kids) WalkTemplate(k, file, out);
}

}  // namespace

std::vector<FoundText> ScanTemplates(const fs::path& assetsRoot) {
  std::vector<FoundText> out;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(assetsRoot))
    if (e.is_regular_file() && e.path().extension() == ".prefab") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    Json doc;
    std::string error;
    if (!ParseJson(f, doc, error)) continue;  // the asset store reports broken templates
    WalkTemplate(doc, f.string(), out);
  }
  return out;
}

std::vector<Problem> CheckFound(const std::vector<FoundText>& found, const fs::path& chineseTable) {
  std::vector<Problem> problems;
  Json doc;
  std::string error;
  if (!ParseJson(chineseTable, doc, error) || !doc.is_object())
    return {{chineseTable.string(), error.empty() ? "is not a JSON object" : error}};
  // Texts are matched against the values of the table, not its keys, because the source and the
  // templates carry the Chinese wording itself.
  std::set<std::string> values;
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.value().is_string()) values.insert(it.value().get<std::string>());
  for (const auto& f : found) {
    std::string where = f.file + (f.line ? ":" + std::to_string(f.line) : "");
    if (f.via == "SetText" || f.via == "SetShadowedText") {
      // Whatever its words, a label set this way shows them in every language alike.
      problems.push_back({where, f.via + " text set by code past the language tables: " + f.text});
      continue;
    }
    if (values.count(f.text)) continue;
    if (f.via == "RTLText") {
      // "关卡 1" splits at its last space into "关卡" and "1", and passes when "关卡" is a value.
      // Without a space the number stays empty, digits is false and the text is reported.
      size_t space = f.text.rfind(' ');
      std::string number = space == std::string::npos ? "" : f.text.substr(space + 1);
      bool digits = !number.empty() && std::all_of(number.begin(), number.end(),
                                                     [](unsigned char c) { return std::isdigit(c); });
      if (digits && values.count(f.text.substr(0, space))) continue;
    }
    problems.push_back({where, f.via + " text not in the Chinese table: " + f.text});
  }
  return problems;
}

std::string Describe(const std::vector<Problem>& problems) {
  std::string s;
  for (const auto& p : problems) s += p.where + ": " + p.what + "\n";
  return s;
}

}  // namespace brelm::langcheck
