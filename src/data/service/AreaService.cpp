/*
 * Tracks the player's current area and the lists of open, finished and box entries that go with
 * it. Get loads the record or starts a new one, the setters save each change, and SetAreaIndex and
 * AddAreaOld also report progress to the analytics. Area names for those reports come from a
 * source set from outside through SetAreaNameSource, which all instances share.
 */
#include "src/data/service/AreaService.h"

#include <algorithm>

#include "src/app/PathUtil.h"
#include "src/app/TrackUtil.h"
#include "src/data/backend/ZoltAPI.h"

namespace brelm {
namespace {
// A function-local static is built on first use, so the source can be set even during static
// initialisation.
AreaService::AreaNameSource& Source() {
  static AreaService::AreaNameSource source;
  return source;
}
}  // namespace

using engine::json::Json;

void AreaService::SetAreaNameSource(AreaNameSource source) {
  Source() = std::move(source);
}

std::string AreaService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

// A new player starts with entry 1 open, and that record is saved and pushed before call runs.
void AreaService::Get(const std::function<void(const Area&)>& call) {
  CacheData = GetCacheData<Area>();
  if (!CacheData) {
    CacheData.emplace();
    CacheData->AreaNow.push_back(1);
    SaveCacheData();
    SynCacheData();
  }
  if (call) call(*CacheData);
}

void AreaService::SynCacheData(const std::function<void(const Area&)>& call) {
  (void)call;
  PushJson(kPushCommand);
}

void AreaService::SetAreaIndex(int32_t value) {
  Area* a = Loaded("SetAreaIndex");
  if (!a) return;
  a->AreaIndex = value;
  TrackUtil::FireUpTrack("user_scene_event", static_cast<int>(value));
  // Entering an area also puts the reported scene_child back to 1; AddAreaOld overwrites it later.
  ZoltAPI::UserSet(Json{{"scene", value}, {"scene_child", 1}});
  SaveCacheData();
}

void AreaService::AddAreaNow(int32_t value) {
  Area* a = Loaded("AddAreaNow");
  if (!a) return;
  engine::Log::Info("====AddAreaNow======" + std::to_string(value));
  a->AreaNow.push_back(value);
  SaveCacheData();
}

// Removes the first match only. AddAreaNow allows duplicates, so a value added twice is still
// listed after one removal.
void AreaService::RemoveAreaNow(int32_t value) {
  Area* a = Loaded("RemoveAreaNow");
  if (!a) return;
  auto it = std::find(a->AreaNow.begin(), a->AreaNow.end(), value);
  if (it != a->AreaNow.end()) a->AreaNow.erase(it);
  SaveCacheData();
}

void AreaService::ClearAreaNow() {
  if (Area* a = Loaded("ClearAreaNow")) {
    a->AreaNow.clear();
    SaveCacheData();
  }
}

std::string AreaService::AreaNameOf(int32_t areaIndex) const {
  // An unset source and one that returns null are treated alike, as a table that is not loaded.
  const std::vector<AreaNameCnf>* rows = Source() ? Source()() : nullptr;
  if (rows) {
    for (const AreaNameCnf& row : *rows) {
      // A row without a name gives an empty text with no warning; the warning below is for a
      // missing row or table.
      if (row.Key == areaIndex) return row.AreaName.value_or("");
    }
  }
  engine::Log::Warning("AreaService.AddAreaOld: no area name for area " +
                       std::to_string(areaIndex) +
                       (rows ? " in the area-name table" : " (the area-name table is not loaded)") +
                       "; unlock_area is sent with an empty scene_name");
  return "";
}

void AreaService::AddAreaOld(int32_t value) {
  Area* a = Loaded("AddAreaOld");
  if (!a) return;
  a->AreaOld.push_back(value);
  SaveCacheData();
  // The reports use the stored AreaIndex, so SetAreaIndex has to come before this when the area
  // changes. Area 3 with value 5 is sent as "3_5".
  const int32_t area = a->AreaIndex;
  TrackUtil::FireUpTrack("user_scene_child_event",
                         std::to_string(area) + "_" + std::to_string(value));
  ZoltAPI::UserSet("scene_child", Json(value));
  ZoltAPI::Track("unlock_area",
                 Json{{"scene_name", AreaNameOf(area)}, {"scene_child", std::to_string(value)}});
}

void AreaService::ClearAreaOld() {
  if (Area* a = Loaded("ClearAreaOld")) {
    a->AreaOld.clear();
    SaveCacheData();
  }
}

void AreaService::AddAreaBoxIndex(int32_t value) {
  if (Area* a = Loaded("AddAreaBoxIndex")) {
    a->AreaBoxIndex.push_back(value);
    SaveCacheData();
  }
}

void AreaService::ClearAreaBoxIndex() {
  if (Area* a = Loaded("ClearAreaBoxIndex")) {
    a->AreaBoxIndex.clear();
    SaveCacheData();
  }
}

int32_t AreaService::AreaIndex() const {
  return CacheData ? CacheData->AreaIndex : 0;
}
const std::vector<int32_t>& AreaService::AreaNow() const {
  // Matches the list a new record starts with, so callers see the same entry before and after the
  // first Get.
  static const std::vector<int32_t> fallback{1};
  return CacheData ? CacheData->AreaNow : fallback;
}
const std::vector<int32_t>& AreaService::AreaOld() const {
  static const std::vector<int32_t> empty;
  return CacheData ? CacheData->AreaOld : empty;
}
const std::vector<int32_t>& AreaService::BoxIndex() const {
  static const std::vector<int32_t> empty;
  return CacheData ? CacheData->AreaBoxIndex : empty;
}

}  // namespace brelm
