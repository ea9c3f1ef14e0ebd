/*
 * Picks the language at start-up, loads its JSON table next to the Chinese one and rewrites labels
 * through them. MultiLingual settles NowLanguage from the stored setting or the system locale,
 * then InitConfig loads TextChinese and GetLangData loads NowLangData, each step starting from the
 * callback of the one before. SetUILang and Convert turn a shown text into a key and the key into
 * the current text. On a language change the outgoing table moves to BeforeLangData, so labels
 * that already show a translation can still be traced to their key. All of this is shared static
 * state, so lookups are useful only after loading has called back.
 */
#include "src/ui/LangController.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "src/app/DebugUtil.h"
#include "src/app/ResManager.h"
#include "src/app/ToolUtil.h"
#include "src/data/service/SetService.h"
#include "src/ui/RTLSupportA.h"
#include "src/ui/RTLText.h"

namespace brelm {

// ---- LangTable ----

bool LangTable::Assign(const engine::Json& doc, std::vector<std::string>* skipped) {
  Clear();
  if (!doc.is_object()) return false;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!it.value().is_string()) {
      if (skipped) skipped->push_back(it.key());
      continue;
    }
    Add(it.key(), it.value().get<std::string>());
  }
  return true;
}

// Both indexes store positions, not pointers, because entries_ may reallocate as it grows. After
// Add("a", "Yes"), Add("b", "Yes") and Add("a", "No"), Find("a") gives "No" while
// FirstKeyOf("Yes") still gives "a".
void LangTable::Add(std::string key, std::string text) {
  size_t index = entries_.size();
  by_key_[key] = index;
  // try_emplace leaves an existing text alone, which is what keeps the first entry; the assignment
  // above overwrites instead.
  by_text_.try_emplace(text, index);
  // The strings are moved only here, after both maps have taken their own copies.
  entries_.emplace_back(std::move(key), std::move(text));
}

void LangTable::Clear() {
  entries_.clear();
  by_key_.clear();
  by_text_.clear();
}

// The pointer leads into entries_, so it must not be kept across a later Add, Clear or Assign of
// this table.
const std::string* LangTable::Find(const std::string& key) const {
  auto it = by_key_.find(key);
  return it == by_key_.end() ? nullptr : &entries_[it->second].second;
}

const std::string& LangTable::FirstKeyOf(const std::string& text) const {
  // Static, so the reference returned for an unknown text stays valid after the call.
  static const std::string kNone;
  auto it = by_text_.find(text);
  return it == by_text_.end() ? kNone : entries_[it->second].first;
}

// ---- state ----

const std::array<std::string, LangController::kLanguageCount> LangController::LangType = {
    "Chinese", "Traditional", "English", "Korean",     "Japanese", "German",     "Russian",
    "French",  "Persian",     "Thai",    "Spanish",    "Indonesian", "Portuguese", "Arabic",
    "Vietnamese", "Italian",  "Dutch",   "Turkish",    "Polish"};

// Shares its index with LangType, so both lists must keep the same order: 5 is "German" there and
// "Deutsch" here.
const std::array<std::string, LangController::kLanguageCount> LangController::LangName = {
    "中文简体", "中文繁體", "English",  "한국인",     "日本語",   "Deutsch",  "Русский",
    "Français", "فارسی",    "ไทย",      "Español",    "Indonesia", "Português", "عربي",
    "Tiếng Việt", "Italiano", "Nederlands", "Türk",   "Polski"};

// Index into LangType and LangName. Loading a table does not change it, so whoever switches
// language has to set it to match the table being loaded.
int LangController::NowLanguage = 0;
std::string LangController::CultureInfoString;
std::string LangController::CountryCode;
LangTable LangController::TextChinese;
LangTable LangController::NowLangData;
// The table that was current before the last load; SetUILang searches it when a label's text is
// not in TextChinese.
LangTable LangController::BeforeLangData;
// Texts SetUILang found in neither table, each held once.
std::vector<std::string> LangController::ChineseStr;
std::function<void()> LangController::SureCall;
std::vector<std::pair<std::string, std::function<void()>>> LangController::RefreshCall;
// Holds "language/key" pairs such as "German/k1", so the same key is reported again under another
// language.
std::unordered_set<std::string> LangController::warned_missing_;
// Keeps Translate quiet until a first table has arrived, when every key would otherwise count as
// missing.
bool LangController::now_loaded_ = false;
bool LangController::chosen_ = false;
// Upper-case country code kept for MultiLingual calls that come after the language is chosen.
std::string LangController::upper_code_;

namespace {

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which a plain char can hold for
  // non-ASCII bytes.
  for (auto& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}
std::string Upper(std::string s) {
  for (auto& c : s) c = char(std::toupper((unsigned char)c));
  return s;
}
// An empty string counts as blank too, since all_of is true on an empty range.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

struct CultureRow {
  const char* prefix;
  // Position in LangController::LangType; reordering that list means changing these numbers as
  // well.
  int index;
  const char* logged;
};
// Chinese has no row because LanguageOfCulture decides between its two tables before it searches
// here.
constexpr CultureRow kCultures[] = {
    {"en", 2, "英语"},   {"ko", 3, "韩语"},     {"ja", 4, "日语"},   {"de", 5, "德语"},
    {"ru", 6, "俄语"},   {"fr", 7, "法语"},     {"fa", 8, "波斯语"}, {"th", 9, "泰语"},
    {"es", 10, "西班牙语"}, {"id", 11, "印尼语"}, {"pt", 12, "葡萄牙语"}, {"ar", 13, "阿拉伯语"},
    {"vi", 14, "越南语"}, {"it", 15, "意大利语"}, {"nl", 16, "荷兰语"}, {"tr", 17, "土耳其语"},
    {"pl", 18, "波兰语"}};

// English and native names of the languages the diagnostics log; anything else is "Unknown".
struct CultureNames {
  const char* english;
  const char* native;
};
// Hands out one static map by reference. MultiLingual compares an iterator from one call with
// end() from another, which is valid only because both calls reach the same map.
const std::map<std::string, CultureNames>& CultureNameTable() {
  static const std::map<std::string, CultureNames> t = {
      {"zh", {"Chinese", "中文"}},        {"en", {"English", "English"}},
      {"ko", {"Korean", "한국어"}},       {"ja", {"Japanese", "日本語"}},
      {"de", {"German", "Deutsch"}},      {"ru", {"Russian", "русский"}},
      {"fr", {"French", "français"}},     {"fa", {"Persian", "فارسی"}},
      {"th", {"Thai", "ไทย"}},            {"es", {"Spanish", "español"}},
      {"id", {"Indonesian", "Indonesia"}}, {"pt", {"Portuguese", "português"}},
      {"ar", {"Arabic", "العربية"}},      {"vi", {"Vietnamese", "Tiếng Việt"}},
      {"it", {"Italian", "italiano"}},    {"nl", {"Dutch", "Nederlands"}},
      {"tr", {"Turkish", "Türkçe"}},      {"pl", {"Polish", "polski"}}};
  return t;
}

// Chinese names of culture languages, for the first-start diagnostic only.
const std::map<std::string, std::string>& CultureLanguageNames() {
  static const std::map<std::string, std::string> t = {
      {"af", "南非荷兰语"}, {"am", "阿姆哈拉语"}, {"ar", "阿拉伯语"},   {"az", "阿塞拜疆语"},
      {"be", "白俄罗斯语"}, {"bg", "保加利亚语"}, {"bn", "孟加拉语"},   {"bs", "波斯尼亚语"},
      {"ca", "加泰罗尼亚语"}, {"cs", "捷克语"},   {"cy", "威尔士语"},   {"da", "丹麦语"},
      {"de", "德语"},       {"el", "希腊语"},     {"en", "英语"},       {"eo", "世界语"},
      {"es", "西班牙语"},   {"et", "爱沙尼亚语"}, {"eu", "巴斯克语"},   {"fa", "波斯语"},
      {"fi", "芬兰语"},     {"fil", "菲律宾语"},  {"fr", "法语"},       {"ga", "爱尔兰语"},
      {"gl", "加利西亚语"}, {"gu", "古吉拉特语"}, {"he", "希伯来语"},   {"hi", "印地语"},
      {"hr", "克罗地亚语"}, {"hu", "匈牙利语"},   {"hy", "亚美尼亚语"}, {"id", "印尼语"},
      {"is", "冰岛语"},     {"it", "意大利语"},   {"ja", "日语"},       {"ka", "格鲁吉亚语"},
      {"kk", "哈萨克语"},   {"km", "高棉语"},     {"kn", "卡纳达语"},   {"ko", "韩语"},
      {"ky", "吉尔吉斯语"}, {"lo", "老挝语"},     {"lt", "立陶宛语"},   {"lv", "拉脱维亚语"},
      {"mk", "马其顿语"},   {"ml", "马拉雅拉姆语"}, {"mn", "蒙古语"},   {"mr", "马拉地语"},
      {"ms", "马来语"},     {"my", "缅甸语"},     {"nb", "挪威语"},     {"ne", "尼泊尔语"},
      {"nl", "荷兰语"},     {"pa", "旁遮普语"},   {"pl", "波兰语"},     {"ps", "普什图语"},
      {"pt", "葡萄牙语"},   {"quz", "克丘亚语"},  {"ro", "罗马尼亚语"}, {"ru", "俄语"},
      {"si", "僧伽罗语"},   {"sk", "斯洛伐克语"}, {"sl", "斯洛文尼亚语"}, {"sq", "阿尔巴尼亚语"},
      {"sr", "塞尔维亚语"}, {"sv", "瑞典语"},     {"sw", "斯瓦希里语"}, {"ta", "泰米尔语"},
      {"te", "泰卢固语"},   {"th", "泰语"},       {"tr", "土耳其语"},   {"uk", "乌克兰语"},
      {"ur", "乌尔都语"},   {"uz", "乌兹别克语"}, {"vi", "越南语"},     {"zh", "中文"},
      {"zh-cn", "中文简体"}, {"zh-sg", "中文简体"}, {"zh-tw", "中文繁体"}, {"zh-hk", "中文繁体"},
      {"zh-mo", "中文繁体"}, {"zu", "祖鲁语"}};
  return t;
}

}  // namespace

// An index outside the list yields the English address, which lets LoadTable name a path in its
// log before it gives up. Index 5 gives the folder followed by "German.json".
std::string LangController::TableAddress(int language) {
  if (language < 0 || language >= kLanguageCount) language = 2;
  return std::string(kTableFolder) + LangType[size_t(language)] + ".json";
}

// Works on the part before the first "-", compared whole: "pt-BR" becomes "pt" and gives 12, while
// "fil-PH" becomes "fil", matches no row and gives 2. A blank name is treated as "en".
int LangController::LanguageOfCulture(const std::string& cultureName) {
  std::string s = Lower(cultureName);
  if (Blank(s)) s = "en";
  std::string prefix = s.substr(0, s.find('-'));
  // Chinese is the one language where the region counts: "zh-TW" gives 1 and any other "zh" name
  // gives 0.
  if (prefix == "zh") return s == "zh-tw" ? 1 : 0;
  for (const auto& row : kCultures)
    if (prefix == row.prefix) return row.index;
  return 2;
}

std::pair<std::string, std::string> LangController::CountryCodes(const std::string& cultureName) {
  // Splitting keeps empty parts, so the last one always exists ("" for an empty name).
  size_t dash = cultureName.rfind('-');
  // A name without a dash is its own last part, so "en" gives "en" and "EN"; "zh-Hans-CN" gives
  // "cn" and "CN".
  std::string part = dash == std::string::npos ? cultureName : cultureName.substr(dash + 1);
  return {Lower(part), Upper(part)};
}

// ---- start-up ----

void LangController::MultiLingual(std::function<void(std::string, std::string)> call) {
  MultiLingual(std::move(call), nullptr);
}

void LangController::MultiLingual(std::function<void(std::string, std::string)> call,
                                  std::function<void()> failed) {
  // Set only after both tables have loaded, so a call made after a failed attempt goes through the
  // whole sequence again.
  if (chosen_) {
    if (call) call(CountryCode, upper_code_);
    return;
  }
  const std::string kBar = "初始语言信息===========================================";
  CultureInfoString = engine::App::SystemLocale();
  std::string language = Lower(CultureInfoString.substr(0, CultureInfoString.find('-')));
  auto names = CultureNameTable().find(language);
  std::string english = CultureInfoString.empty() ? "Invariant Language (Invariant Country)"
                        : names != CultureNameTable().end() ? names->second.english
                                                            : "Unknown Language (" + CultureInfoString + ")";
  std::string native = CultureInfoString.empty() ? "Invariant Language (Invariant Country)"
                       : names != CultureNameTable().end() ? names->second.native
                                                           : english;
  engine::Log::Warning(kBar);
  engine::Log::Warning("Name:" + CultureInfoString);
  engine::Log::Warning("EnglishName:" + english);
  engine::Log::Warning("NativeName:" + native);
  engine::Log::Warning(kBar);

  std::pair<std::string, std::string> codes = CountryCodes(CultureInfoString);
  CountryCode = codes.first;
  const std::string upper = codes.second;
  engine::Log::Warning("CountryCode:" + CountryCode);

  ToolUtil::SetDefaultCulture();
  engine::Log::Warning("Before:" + CultureInfoString + ",Later:" + ToolUtil::CurrentCulture());

  SetService& set = SetService::Instance();
  DebugUtil::LogWarning("SetModel.Instance.LanguageType:" + std::to_string(set.LanguageType()));
  // -1 means no language has been stored yet. Only then does the system locale decide; later
  // starts keep the stored choice even if the device language changes.
  if (set.LanguageType() == -1) {
    std::string s = Lower(CultureInfoString);
    if (Blank(s)) s = "en";
    std::string prefix = s.substr(0, s.find('-'));
    DebugUtil::LogWarning("SetModel.Instance.LanguageType StartStr:" + prefix);
    // The prefix worked out above serves the log lines alone; the stored index comes from this
    // call.
    int index = LanguageOfCulture(CultureInfoString);
    if (prefix == "zh") {
      engine::Log::Warning(index == 1 ? "中文繁体" : "中文简体");
    } else {
      for (const auto& row : kCultures)
        if (prefix == row.prefix) engine::Log::Warning(row.logged);
    }
    set.SetLanguageType(index);
    Language_Coding(CultureInfoString);
  }
  NowLanguage = set.LanguageType();
  if (NowLanguage < 0 || NowLanguage >= kLanguageCount) {
    // Never stored by the game; a hand-edited record falls back to English rather than crash.
    engine::Log::Warning("存储的语言编号无效:" + std::to_string(NowLanguage) + ",使用English");
    NowLanguage = 2;
  }
  // The callbacks are captured by value because they may run after this function has returned.
  InitConfig(
      NowLanguage,
      [call, upper] {
        // Set before the caller is told, so a callback that calls MultiLingual again is answered
        // at once instead of starting another load.
        chosen_ = true;
        upper_code_ = upper;
        if (call) call(CountryCode, upper);
      },
      std::move(failed));
}

// Loads the Chinese table first and the language's own table from its callback, so `call` runs
// only when both are in place. Language 0 reads the same address twice, once for each role. A
// failure in either step goes to `failed` when one was given.
void LangController::InitConfig(int language, std::function<void()> call, std::function<void()> failed) {
  LoadTable(
      0,
      [language, call, failed](const engine::Json& doc) {
        TextChinese.Assign(doc);
        DebugUtil::Log("初始化语言的配置表数据TextChinese");
        if (failed)
          GetLangData(language, call, failed);
        else
          GetLangData(language, call);
      },
      failed);
}

void LangController::GetLangData(int language, std::function<void()> call) {
  GetLangData(language, std::move(call), nullptr);
}

// Replaces NowLangData and keeps the old content in BeforeLangData. The result of Assign can be
// ignored because LoadTable passes on objects only.
void LangController::GetLangData(int language, std::function<void()> call, std::function<void()> failed) {
  auto apply = [language, call](const engine::Json& doc) {
    std::vector<std::string> skipped;
    NowLangData.Assign(doc, &skipped);
    now_loaded_ = true;
    if (!skipped.empty())
      engine::Log::Warning("语言表" + LangType[size_t(language)] + "有" + std::to_string(skipped.size()) +
                           "个不是文本的值,已跳过,第一个:" + skipped.front());
    DebugUtil::Log("初始化语言的配置表数据NowLangData:" + LangType[size_t(language)]);
    if (call) call();
  };
  if (!failed) {
    // The start-up path: a table that never comes keeps loading from finishing, as before.
    CloneStr();
    LoadTable(language, apply);
    return;
  }
  // The previous table is copied only once the new one is here, so a failure changes nothing.
  LoadTable(language, [apply](const engine::Json& doc) {
    // Must come before apply, which overwrites NowLangData; the other way round BeforeLangData
    // would hold the new table and labels in the old language would find no key.
    CloneStr();
    apply(doc);
  }, std::move(failed));
}

// Adds the entries again in their order, so a text shared by several keys resolves to the same
// first key in the copy.
void LangController::CloneStr() {
  BeforeLangData.Clear();
  for (const auto& [k, v] : NowLangData.entries()) BeforeLangData.Add(k, v);
}

// `done` runs only with a JSON object. With `failed` set, a bad index, a load error or a
// non-object all end there; without it they end without either callback, and a bad index or a
// non-object is logged here.
void LangController::LoadTable(int language, std::function<void(const engine::Json&)> done,
                               std::function<void()> failed) {
  if (language < 0 || language >= kLanguageCount) {
    engine::Log::Error("语言编号超出范围:" + std::to_string(language));
    engine::Log::Error("LoadJson==========" + TableAddress(language));
    if (failed) failed();
    return;
  }
  const std::string address = TableAddress(language);
  if (failed) {
    ResManager::Instance().Load<engine::JsonAsset>(
        address,
        [address, done, failed](std::shared_ptr<const engine::JsonAsset> asset) {
          if (!asset || !asset->value.is_object()) {
            engine::Log::Error("语言表不是JSON对象:" + address);
            failed();
            return;
          }
          done(asset->value);
        },
        ResLoadType::ADDRESS_ABLES, [address, failed](const std::string&, const std::string&) {
          engine::Log::Error("语言表加载失败:" + address);
          failed();
        });
    return;
  }
  ResManager::Instance().LoadJson<engine::Json>(
      address,
      [address, done](const engine::Json& table) {
        if (!table.is_object()) {
          engine::Log::Error("语言表不是JSON对象:" + address);
          engine::Log::Error("LoadJson==========" + address);
          return;
        }
        done(table);
      },
      ResLoadType::ADDRESS_ABLES);
}

// ---- lookups ----

std::string LangController::FindChineseKey(const std::string& text) { return TextChinese.FirstKeyOf(text); }

std::string LangController::FindBeforeKey(const std::string& text) { return BeforeLangData.FirstKeyOf(text); }

// Expects a key already found in TextChinese or BeforeLangData; `asWritten` is what the player
// sees when the current table lacks it.
std::string LangController::Translate(const std::string& key, const std::string& asWritten) {
  if (const std::string* t = NowLangData.Find(key)) return *t;
  // A table that lacks a key shows the text as written; say so once per key.
  if (now_loaded_ && warned_missing_.insert(LangType[size_t(NowLanguage)] + "/" + key).second)
    engine::Log::Warning("语言表" + LangType[size_t(NowLanguage)] + "缺少键:" + key + ",显示原文:" + asWritten);
  return asWritten;
}

// Searches the Chinese table alone, unlike SetUILang, so a text that is already translated
// normally comes back unchanged.
std::string LangController::Convert(const std::string& text) {
  const std::string& key = TextChinese.FirstKeyOf(text);
  if (key.empty()) return text;
  return Translate(key, text);
}

bool LangController::HasArabic(const std::string& text) { return RTLSupportA::HasArabic(text); }

// Clamped so that a bad index still names a language: -1 gives "Chinese" and 19 gives "Polish".
std::string LangController::GetLang() { return LangType[size_t(std::clamp(NowLanguage, 0, kLanguageCount - 1))]; }

// ---- localisation passes ----

void LangController::SetUILang(engine::GameObject* root) {
  if (!root) return;
  for (RTLText* t : root->GetComponentsInChildren<RTLText>(true)) {
    // Labels with this flag are left entirely alone: neither translated nor collected in
    // ChineseStr.
    if (t->isChangeLang) continue;
    const std::string assigned = t->OriginalText();
    std::string key = TextChinese.FirstKeyOf(assigned);
    if (key.empty()) key = BeforeLangData.FirstKeyOf(assigned);
    if (!key.empty()) {
      SetTextAlignment(t, Translate(key, assigned));
      continue;
    }
    if (std::find(ChineseStr.begin(), ChineseStr.end(), assigned) == ChineseStr.end())
      ChineseStr.push_back(assigned);
  }
}

// Right-to-left layout needs both a right-to-left language and Arabic script in the value, so a
// value without such script keeps the left-to-right setup even in Persian. Alignment and options
// are set before the text goes in.
void LangController::SetTextAlignment(RTLText* text, const std::string& value) {
  if (!text) return;
  ChangeArabic(text, IsRightToLeft(NowLanguage) && RTLSupportA::HasArabic(value));
  text->SetText(value);
}

// Can be called repeatedly: IsAlignment and the farsi option record which mode the label is in, so
// a second call with the same value changes neither alignment nor options.
void LangController::ChangeArabic(RTLText* text, bool arabic) {
  if (!text) return;
  engine::text::RtlOptions o = text->options();
  if (arabic) {
    // Only middle-left labels are mirrored, and IsAlignment remembers it. The way back resets just
    // those, so a label designed as middle-right stays where it was.
    if (!text->IsAlignment && text->alignment == engine::TextAnchor::MiddleLeft) {
      text->alignment = engine::TextAnchor::MiddleRight;
      text->IsAlignment = true;
      text->SetVerticesDirty();
    }
    if (o.farsi) {
      o.farsi = false;
      o.preserve_numbers = true;
      o.force_fix = true;
      o.fix_tags = true;
    }
  } else {
    if (text->IsAlignment) {
      text->alignment = engine::TextAnchor::MiddleLeft;
      text->IsAlignment = false;
      text->SetVerticesDirty();
    }
    if (!o.farsi) {
      o.farsi = true;
      o.preserve_numbers = false;
      o.force_fix = false;
    }
  }
  text->SetOptions(o);
}

// Logs the Chinese name of a culture and returns an empty string in every case. The full name is
// tried first so that "zh-TW" gets its own entry; "de-AT" has none and falls back to "de".
std::string LangController::Language_Coding(const std::string& cultureName) {
  const std::string kBar = "当前语言==========================================";
  engine::Log::Warning(kBar);
  const auto& names = CultureLanguageNames();
  std::string lower = Lower(cultureName);
  auto it = names.find(lower);
  if (it == names.end()) it = names.find(lower.substr(0, lower.find('-')));
  if (it != names.end())
    engine::Log::Warning(it->second);
  else
    engine::Log::Warning("未找到语言:" + cultureName);
  engine::Log::Warning(kBar);
  return "";
}

// ---- refresh callbacks ----

void LangController::AddRefreshCall(const std::string& id, std::function<void()> call) {
  if (!call) return;
  RefreshCall.erase(std::remove_if(RefreshCall.begin(), RefreshCall.end(),
                                   [&](const auto& entry) { return entry.first == id; }),
                    RefreshCall.end());
  RefreshCall.emplace_back(id, std::move(call));
}

void LangController::ExecuteRefreshCall() {
  // A callback may subscribe others; run the list as it stood.
  auto calls = RefreshCall;
  for (auto& [id, call] : calls) call();
}

// The language stored in SetService is not touched; a test of the first start has to set it to -1
// itself.
void LangController::ResetForTests() {
  NowLanguage = 0;
  CultureInfoString.clear();
  CountryCode.clear();
  TextChinese.Clear();
  NowLangData.Clear();
  BeforeLangData.Clear();
  ChineseStr.clear();
  SureCall = nullptr;
  RefreshCall.clear();
  warned_missing_.clear();
  now_loaded_ = false;
  chosen_ = false;
  upper_code_.clear();
}

}  // namespace brelm
