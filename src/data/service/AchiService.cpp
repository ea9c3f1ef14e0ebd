/*
 * Keeps the player's statistics record in memory and changes it through small setters that save
 * after each change. Get has to run first, since it fills CacheData; until then the setters change
 * nothing and the getters answer with defaults. Pushing to the server is a separate step, which
 * only ResetDefault takes by itself. Day counts and event counts are stored as text, a label and a
 * number joined by a separator, and the helpers in the middle split, raise and read those entries.
 */
#include "src/data/service/AchiService.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/settings.h"
#include "src/app/PathUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/TrackUtil.h"

namespace brelm {

using engine::json::Json;

std::string AchiService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

// Each call replaces the record in memory with what GetCacheData returns. A player without a
// stored record gets a default one, which is saved and pushed before call runs.
void AchiService::Get(const std::function<void(const Achievement&)>& call) {
  CacheData = GetCacheData<Achievement>();
  if (!CacheData) {
    CacheData.emplace();
    // The record must exist before this call, because ResetDefault leaves early when Loaded finds
    // none.
    ResetDefault();
  }
  if (call) call(*CacheData);
}

// Statistics other than the purchase list keep their values. On the fresh record made by Get the
// list is already empty, so there the save and the push are what counts.
void AchiService::ResetDefault() {
  Achievement* a = Loaded("ResetDefault");
  if (!a) return;
  a->BuyIndexRecord.clear();
  SaveCacheData();
  SynCacheData();
}

// The callback is accepted but not run, so a caller cannot use it to wait for the push. Without a
// connection the method logs and returns, and it schedules no retry.
void AchiService::SynCacheData(const std::function<void(const Achievement&)>& call) {
  (void)call;
  if (!ZoltData::Instance().CheckConnect()) {
    engine::Log::Error("服务器未链接成功");
    return;
  }
  // Works on a copy; with no record loaded, the default values are sent.
  const Achievement a = CacheData.value_or(Achievement{});
  Json params = Json::object();
  params["EveryEnterNum"] = a.EveryEnterNum;
  params["UserDayNum"] = a.UserDayNum;
  params["RegistTime"] = a.RegistTime;
  params["DayTime"] = a.DayTime;
  params["RegistVersion"] = a.RegistVersion;
  params["SyncVersion"] = a.SyncVersion;
  params["PlayTime"] = a.PlayTime;
  params["ToDayInterval"] = a.ToDayInterval;
  params["OnlineLastTime"] = a.OnlineLastTime;
  // This key starts with a lowercase letter, unlike the other eleven.
  params["signIndex"] = JsonUtil::ToJson(a.SignIndex);
  params["AllSendIncome"] = a.AllSendIncome;
  params["SendIncome"] = a.SendIncome;
  ZoltData::Instance().Send(
      kPushCommand, params, [](const CmdDto&) {}, 1);
}

// Takes effect once per record: 0 means not registered yet, and any other stored value blocks both
// the change and the two tracking calls. The check reads CacheData directly instead of going
// through Loaded.
void AchiService::SetRegistTime(int64_t value) {
  if (!CacheData || CacheData->RegistTime != 0) return;
  CacheData->RegistTime = value;
  TrackUtil::AdUpTrack("user_reg",
                       TrackUtil::AttributionToken("user_reg"),
                       std::string_view{});
  TrackUtil::FireUpTrack("user_reg");
  SaveCacheData();
}

// The first non-empty version stays; later calls return without saving.
void AchiService::SetRegistVersion(std::string_view value) {
  Achievement* a = Loaded("SetRegistVersion");
  if (!a || !a->RegistVersion.empty()) return;
  a->RegistVersion = std::string(value);
  SaveCacheData();
}

void AchiService::SetSyncVersion(std::string_view value) {
  Achievement* a = Loaded("SetSyncVersion");
  if (!a || a->SyncVersion == value) return;
  a->SyncVersion = std::string(value);
  SaveCacheData();
}

void AchiService::SetDayTime() {
  if (Achievement* a = Loaded("SetDayTime")) {
    a->DayTime = ToolUtil::Instance().GetDayTime(1);
    SaveCacheData();
  }
}

void AchiService::SetUserDayNum(int32_t value) {
  if (Achievement* a = Loaded("SetUserDayNum")) {
    a->UserDayNum += value;
    SaveCacheData();
  }
}

void AchiService::AddEveryEnterNum(int32_t value) {
  if (Achievement* a = Loaded("AddEveryEnterNum")) {
    a->EveryEnterNum = value == 0 ? 0 : a->EveryEnterNum + value;
    SaveCacheData();
  }
}

void AchiService::AddPlayTime(int32_t value) {
  if (Achievement* a = Loaded("AddPlayTime")) {
    a->PlayTime += value;
    SaveCacheData();
  }
}

void AchiService::SetToDayInterval(int32_t value) {
  if (Achievement* a = Loaded("SetToDayInterval")) {
    a->ToDayInterval = value;
    SaveCacheData();
  }
}

void AchiService::SetOnlineLastTime(int64_t value) {
  if (Achievement* a = Loaded("SetOnlineLastTime")) {
    a->OnlineLastTime = value;
    SaveCacheData();
  }
}

// Scene 2 and area 5 are stored as "2_5". Duplicates are kept.
void AchiService::AddUnlockAreaRecord(int32_t sence, int32_t area) {
  Achievement* a = Loaded("AddUnlockAreaRecord");
  if (!a) return;
  a->UnlockAreaRecord.push_back(std::to_string(sence) + "_" + std::to_string(area));
  // One add removes at most one entry, the oldest. That holds a list at 200 when the 201st
  // arrives, but would not cut down a list that was already longer.
  if (a->UnlockAreaRecord.size() > kMaxUnlockEntries) {
    a->UnlockAreaRecord.erase(a->UnlockAreaRecord.begin());
  }
  SaveCacheData();
}

// Treats the list as a set: a value already present is neither added nor saved again.
void AchiService::AddBuyIndexRecord(int32_t value) {
  Achievement* a = Loaded("AddBuyIndexRecord");
  if (!a) return;
  auto& list = a->BuyIndexRecord;
  if (std::find(list.begin(), list.end(), value) != list.end()) return;
  list.push_back(value);
  SaveCacheData();
}

// Does not look for duplicates, so callers that want an event once have to ask IsOnceTrack first.
void AchiService::AddOnceTrack(std::string_view value) {
  if (Achievement* a = Loaded("AddOnceTrack")) {
    a->OnceTrack.emplace_back(value);
    SaveCacheData();
  }
}

void AchiService::AddDayOnceTrack(std::string_view value) {
  if (Achievement* a = Loaded("AddDayOnceTrack")) {
    a->DayOnceTrack.emplace_back(value);
    SaveCacheData();
  }
}

// No method of this class calls this on a change of day; the caller has to notice the new day.
void AchiService::ClearDayOnceTrack() {
  if (Achievement* a = Loaded("ClearDayOnceTrack")) {
    a->DayOnceTrack.clear();
    SaveCacheData();
  }
}

void AchiService::ClearEveryTrackNum() {
  if (Achievement* a = Loaded("ClearEveryTrackNum")) {
    a->EveryTrackNum.clear();
    SaveCacheData();
  }
}

// Two calls on the same day add the same index twice.
void AchiService::AddSignIndex() {
  if (Achievement* a = Loaded("AddSignIndex")) {
    a->SignIndex.push_back(TimeUtil::NowDayIndex);
    SaveCacheData();
  }
}

// The new entry becomes the last one, and the last one is what the counting overload raises and
// GetEveryDayADNum reads. The list is not trimmed here but at the next counted update.
void AchiService::AddEveryDayADNum(std::string_view value) {
  if (Achievement* a = Loaded("AddEveryDayADNum")) {
    a->EveryDayADNum.emplace_back(value);
    SaveCacheData();
  }
}

void AchiService::AddEveryDayADNum() {
  UpdateDayCount("AddEveryDayADNum", &Achievement::EveryDayADNum, 1);
}

void AchiService::AddEveryOnlineTime(std::string_view value) {
  if (Achievement* a = Loaded("AddEveryOnlineTime")) {
    a->EveryOnlineTime.emplace_back(value);
    SaveCacheData();
  }
}

void AchiService::AddEveryOnlineTime(int32_t addNum) {
  UpdateDayCount("AddEveryOnlineTime", &Achievement::EveryOnlineTime, addNum);
}

// The result has at least one part: "D__5" gives "D" and "5", "D" gives just "D", and an empty
// entry gives one empty part. Callers therefore accept an entry only when it has exactly two
// parts.
std::vector<std::string> AchiService::SplitDay(std::string_view entry) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = entry.find(kDaySeparator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(entry.substr(start));
      return parts;
    }
    parts.emplace_back(entry.substr(start, at - start));
    start = at + kDaySeparator.size();
  }
}

// Succeeds only if the whole trimmed text is a number that fits 32 bits: " +7 " gives 7, while
// "7a", "" and "2147483648" fail. On failure out keeps its old value.
bool AchiService::ParseInt(std::string_view text, int32_t& out) {
  // Surrounding white space and a leading sign are allowed, as the game's number parser does.
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return false;
  size_t e = text.find_last_not_of(" \t\r\n");
  text = text.substr(b, e - b + 1);
  // std::from_chars reads a minus sign itself but rejects a plus, so the plus is removed first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int32_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Overflow shows up in ec, trailing characters in ptr, so both have to be checked.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

// Raises the count in the last entry of the chosen list. The day in that entry is not compared
// with today; a new day begins when one of the string overloads appends its entry.
void AchiService::UpdateDayCount(const char* op, std::vector<std::string> Achievement::*member,
                                 int32_t increment) {
  Achievement* a = Loaded(op);
  if (!a) return;
  std::vector<std::string>& list = (*a).*member;
  // The blank entry makes back() valid. It splits into one part, so the last branch below replaces
  // it with today's date and the increment.
  if (list.empty()) list.emplace_back();
  std::vector<std::string> parts = SplitDay(list.back());
  const std::string sep(kDaySeparator);
  int32_t n = 0;
  // With an increment of 2, "D__3" becomes "D__5".
  if (parts.size() == 2 && ParseInt(parts[1], n)) {
    list.back() = parts[0] + sep + std::to_string(n + increment);
  } else if (parts.size() == 2) {
    // The count could not be read, so the day is kept and counting restarts at the increment.
    list.back() = parts[0] + sep + std::to_string(increment);
  } else {
    list.back() = TimeUtil::NowNetTime.ToShortDateString() + sep + std::to_string(increment);
  }
  if (list.size() > kMaxDayEntries) list.erase(list.begin());
  SaveCacheData();
}

// Reads the last entry only. An empty list, a malformed entry and an unreadable count all give 0.
int32_t AchiService::ReadDayCount(const std::vector<std::string>& list) {
  if (list.empty()) return 0;
  std::vector<std::string> parts = SplitDay(list.back());
  int32_t n = 0;
  if (parts.size() == 2 && ParseInt(parts[1], n)) return n;
  return 0;
}

// Returns the index of the first entry with this name and a readable count, or -1, in which case
// count is left untouched.
int AchiService::FindTrackEntry(const std::vector<std::string>& list, std::string_view name,
                                int32_t* count) {
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& entry = list[i];
    // Splitting at the last underscore lets names contain underscores themselves: "lv_1_4" is name
    // "lv_1" with count 4.
    size_t last = entry.rfind('_');
    // The whole name before the count: "lv_1" must not find the entry of "lv_12".
    if (last == std::string::npos || std::string_view(entry).substr(0, last) != name) continue;
    int32_t n = 0;
    // An entry with an unreadable count is passed over, so AddEveryTrackNum appends a new entry
    // for that name.
    if (!ParseInt(std::string_view(entry).substr(last + 1), n)) continue;
    if (count) *count = n;
    return static_cast<int>(i);
  }
  return -1;
}

// A val of 0 sets the count back to 0, and other values are added: "lv_1_4" with 2 becomes
// "lv_1_6". An unknown name starts at val.
void AchiService::AddEveryTrackNum(std::string_view value, int32_t val) {
  Achievement* a = Loaded("AddEveryTrackNum");
  if (!a) return;
  int32_t count = 0;
  int index = FindTrackEntry(a->EveryTrackNum, value, &count);
  const std::string name(value);
  if (index >= 0) {
    a->EveryTrackNum[index] =
        name + "_" + (val == 0 ? std::string("0") : std::to_string(count + val));
  } else {
    a->EveryTrackNum.push_back(name + "_" + std::to_string(val));
  }
  SaveCacheData();
}

void AchiService::SetAllSendIncome(double value) {
  if (Achievement* a = Loaded("SetAllSendIncome")) {
    a->AllSendIncome = value;
    SaveCacheData();
  }
}

void AchiService::SetSendIncome(double value) {
  if (Achievement* a = Loaded("SetSendIncome")) {
    a->SendIncome = value;
    SaveCacheData();
  }
}

bool AchiService::IsOnceTrack(std::string_view value) {
  Achievement* a = Loaded("IsOnceTrack");
  if (!a) return false;
  return std::find(a->OnceTrack.begin(), a->OnceTrack.end(), value) != a->OnceTrack.end();
}

// Checks CacheData directly, so asking before Get answers false without going through Loaded,
// unlike IsOnceTrack.
bool AchiService::IsDayOnceTrack(std::string_view value) const {
  if (!CacheData) return false;
  const auto& list = CacheData->DayOnceTrack;
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool AchiService::GetBuyIndex(int32_t value) {
  Achievement* a = Loaded("GetBuyIndex");
  if (!a) return false;
  const auto& list = a->BuyIndexRecord;
  return std::find(list.begin(), list.end(), value) != list.end();
}

int32_t AchiService::GetEveryDayADNum() const {
  const Achievement* a = Loaded("GetEveryDayADNum");
  return a ? ReadDayCount(a->EveryDayADNum) : 0;
}

int32_t AchiService::GetToDayOnlineTime() const {
  return CacheData ? ReadDayCount(CacheData->EveryOnlineTime) : 0;
}

// A name never recorded and a name whose count is 0 both give 0.
int32_t AchiService::GetEveryTrackNum(std::string_view value) const {
  const Achievement* a = Loaded("GetEveryTrackNum");
  if (!a) return 0;
  int32_t count = 0;
  return FindTrackEntry(a->EveryTrackNum, value, &count) >= 0 ? count : 0;
}

// The plain getters from here on skip Loaded and fall back to a default when there is no record.
int32_t AchiService::UserDayNum() const {
  return CacheData ? CacheData->UserDayNum : 0;
}
int32_t AchiService::EveryEnterNum() const {
  return CacheData ? CacheData->EveryEnterNum : 0;
}
int64_t AchiService::PlayTime() const {
  return CacheData ? CacheData->PlayTime : 0;
}
int32_t AchiService::ToDayInterval() const {
  return CacheData ? CacheData->ToDayInterval : 0;
}
int64_t AchiService::RegistTime() const {
  return CacheData ? CacheData->RegistTime : TimeUtil::NowTime;
}
int64_t AchiService::DayTime() const {
  return CacheData ? CacheData->DayTime : TimeUtil::NowTime;
}
int64_t AchiService::OnlineLastTime() const {
  return CacheData ? CacheData->OnlineLastTime : TimeUtil::NowTime;
}
std::string AchiService::RegistVersion() const {
  return CacheData ? CacheData->RegistVersion : "";
}
std::string AchiService::SyncVersion() const {
  return CacheData ? CacheData->SyncVersion : "";
}
// The static empty list gives the reference something lasting to point to when there is no record.
// Otherwise it refers into CacheData, so it must not be kept across a call to Get, which replaces
// the record.
const std::vector<std::string>& AchiService::ResetRecord() const {
  static const std::vector<std::string> empty;
  return CacheData ? CacheData->ResetRecord : empty;
}
const std::vector<int32_t>& AchiService::SignIndex() const {
  static const std::vector<int32_t> empty;
  return CacheData ? CacheData->SignIndex : empty;
}
const std::vector<int32_t>& AchiService::BuyIndexRecord() const {
  static const std::vector<int32_t> empty;
  return CacheData ? CacheData->BuyIndexRecord : empty;
}
const std::vector<std::string>& AchiService::UnlockAreaRecord() const {
  static const std::vector<std::string> empty;
  return CacheData ? CacheData->UnlockAreaRecord : empty;
}
double AchiService::AllSendIncome() const {
  return CacheData ? CacheData->AllSendIncome : 0;
}
double AchiService::SendIncome() const {
  return CacheData ? CacheData->SendIncome : 0;
}

}  // namespace brelm
