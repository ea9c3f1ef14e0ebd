/*
 * Keeps the player's feature flags and tutorial step in one record, which Get must load before the
 * accessors are of use. The flag accessors all go through Flag and SetFlag, which pick the field
 * by member pointer, so the checks and the saving are written once. SetGuideID is the exception,
 * as it also reports to the analytics. Changes are saved locally, and the server sees them only
 * when SynCacheData is called.
 */
#include "src/data/service/ActivityService.h"

#include "src/app/PathUtil.h"
#include "src/app/TrackUtil.h"

namespace brelm {

std::string ActivityService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

// Each call replaces the record in memory with what GetCacheData returns, or with defaults when
// there is none. The callback runs before Get returns.
void ActivityService::Get(const std::function<void(const Activity&)>& call) {
  CacheData = GetCacheData<Activity>();
  if (!CacheData) CacheData.emplace();  // written at the first change
  if (call) call(*CacheData);
}

// The callback is not run, so it cannot signal the end of the push.
void ActivityService::SynCacheData(const std::function<void(const Activity&)>& call) {
  (void)call;
  PushJson(kPushCommand);
}

void ActivityService::SetGuideID(int32_t value) {
  Activity* a = Loaded("SetGuideID");
  if (!a) return;
  DebugUtil::LogWarning("SetGuideID:" + std::to_string(value));
  // Only the current step is compared, not the earlier ones. Going from 3 to 4 and back to 3
  // therefore counts as a new step each time, with a save and an analytics event. The logging
  // above happens for repeats too.
  if (value == a->GuideID) {
    DebugUtil::LogWarning("已经有SetGuideID:" + std::to_string(value));
    return;
  }
  a->GuideID = value;
  SaveCacheData();
  TrackUtil::FireUpTrack("user_guide", static_cast<int>(value));
}

// A result of 0 can mean a stored 0 or a record that is not loaded.
int32_t ActivityService::GuideID() const {
  const Activity* a = Loaded("GuideID");
  return a ? a->GuideID : 0;
}

// Nothing is saved here, but the changed value sits in the shared record, so the next setter that
// saves the record includes it. Without a record this does nothing.
void ActivityService::Reset() {
  if (CacheData) CacheData->IsGuideProps10003 = false;
}

// The op text names the calling accessor for Loaded. A false result does not tell a cleared flag
// from a missing record.
bool ActivityService::Flag(const char* op, bool Activity::*member) const {
  const Activity* a = Loaded(op);
  return a && a->*member;
}

// Saves even if the flag already had this value, and does not push to the server.
void ActivityService::SetFlag(const char* op, bool Activity::*member, bool value) {
  if (Activity* a = Loaded(op)) {
    a->*member = value;
    SaveCacheData();
  }
}

// In each accessor below, the text and the member pointer have to name the same flag. The compiler
// cannot catch a mix-up, since all these members are plain bools of the same class.
bool ActivityService::IsUnlockTeam() const {
  return Flag("IsUnlockTeam", &Activity::IsUnlockTeam);
}
void ActivityService::SetIsUnlockTeam(bool value) {
  SetFlag("SetIsUnlockTeam", &Activity::IsUnlockTeam, value);
}
bool ActivityService::IsUnlockBrelmPlant() const {
  return Flag("IsUnlockBrelmPlant", &Activity::IsUnlockBrelmPlant);
}
void ActivityService::SetIsUnlockBrelmPlant(bool value) {
  SetFlag("SetIsUnlockBrelmPlant", &Activity::IsUnlockBrelmPlant, value);
}
bool ActivityService::IsUnlockPassport() const {
  return Flag("IsUnlockPassport", &Activity::IsUnlockPassport);
}
void ActivityService::SetIsUnlockPassport(bool value) {
  SetFlag("SetIsUnlockPassport", &Activity::IsUnlockPassport, value);
}
bool ActivityService::IsUnlockBadgeAct() const {
  return Flag("IsUnlockBadgeAct", &Activity::IsUnlockBadgeAct);
}
void ActivityService::SetIsUnlockBadgeAct(bool value) {
  SetFlag("SetIsUnlockBadgeAct", &Activity::IsUnlockBadgeAct, value);
}
bool ActivityService::IsUnlockFlyAct() const {
  return Flag("IsUnlockFlyAct", &Activity::IsUnlockFlyAct);
}
void ActivityService::SetIsUnlockFlyAct(bool value) {
  SetFlag("SetIsUnlockFlyAct", &Activity::IsUnlockFlyAct, value);
}
bool ActivityService::IsUnlockCupAct() const {
  return Flag("IsUnlockCupAct", &Activity::IsUnlockCupAct);
}
void ActivityService::SetIsUnlockCupAct(bool value) {
  SetFlag("SetIsUnlockCupAct", &Activity::IsUnlockCupAct, value);
}
bool ActivityService::IsUnlockRoad() const {
  return Flag("IsUnlockRoad", &Activity::IsUnlockRoad);
}
void ActivityService::SetIsUnlockRoad(bool value) {
  SetFlag("SetIsUnlockRoad", &Activity::IsUnlockRoad, value);
}
bool ActivityService::IsUnlockTreasure() const {
  return Flag("IsUnlockTreasure", &Activity::IsUnlockTreasure);
}
void ActivityService::SetIsUnlockTreasure(bool value) {
  SetFlag("SetIsUnlockTreasure", &Activity::IsUnlockTreasure, value);
}
bool ActivityService::IsUnlockCollect() const {
  return Flag("IsUnlockCollect", &Activity::IsUnlockCollect);
}
void ActivityService::SetIsUnlockCollect(bool value) {
  SetFlag("SetIsUnlockCollect", &Activity::IsUnlockCollect, value);
}
bool ActivityService::IsUnlockSaveKing() const {
  return Flag("IsUnlockSaveKing", &Activity::IsUnlockSaveKing);
}
void ActivityService::SetIsUnlockSaveKing(bool value) {
  SetFlag("SetIsUnlockSaveKing", &Activity::IsUnlockSaveKing, value);
}
// The guide flags are independent of the unlock flags: setting one leaves its counterpart as it
// was, and neither is checked against the other.
bool ActivityService::IsGuideBrelmPlant() const {
  return Flag("IsGuideBrelmPlant", &Activity::IsGuideBrelmPlant);
}
void ActivityService::SetIsGuideBrelmPlant(bool value) {
  SetFlag("SetIsGuideBrelmPlant", &Activity::IsGuideBrelmPlant, value);
}
bool ActivityService::IsGuidePassport() const {
  return Flag("IsGuidePassport", &Activity::IsGuidePassport);
}
void ActivityService::SetIsGuidePassport(bool value) {
  SetFlag("SetIsGuidePassport", &Activity::IsGuidePassport, value);
}
bool ActivityService::IsGuideBadgeAct() const {
  return Flag("IsGuideBadgeAct", &Activity::IsGuideBadgeAct);
}
void ActivityService::SetIsGuideBadgeAct(bool value) {
  SetFlag("SetIsGuideBadgeAct", &Activity::IsGuideBadgeAct, value);
}
bool ActivityService::IsGuideFlyAct() const {
  return Flag("IsGuideFlyAct", &Activity::IsGuideFlyAct);
}
void ActivityService::SetIsGuideFlyAct(bool value) {
  SetFlag("SetIsGuideFlyAct", &Activity::IsGuideFlyAct, value);
}
bool ActivityService::IsGuideCupAct() const {
  return Flag("IsGuideCupAct", &Activity::IsGuideCupAct);
}
void ActivityService::SetIsGuideCupAct(bool value) {
  SetFlag("SetIsGuideCupAct", &Activity::IsGuideCupAct, value);
}
bool ActivityService::IsGuideRoad() const {
  return Flag("IsGuideRoad", &Activity::IsGuideRoad);
}
void ActivityService::SetIsGuideRoad(bool value) {
  SetFlag("SetIsGuideRoad", &Activity::IsGuideRoad, value);
}
bool ActivityService::IsGuideTreasure() const {
  return Flag("IsGuideTreasure", &Activity::IsGuideTreasure);
}
void ActivityService::SetIsGuideTreasure(bool value) {
  SetFlag("SetIsGuideTreasure", &Activity::IsGuideTreasure, value);
}
bool ActivityService::IsGuideCollect() const {
  return Flag("IsGuideCollect", &Activity::IsGuideCollect);
}
void ActivityService::SetIsGuideCollect(bool value) {
  SetFlag("SetIsGuideCollect", &Activity::IsGuideCollect, value);
}
// The field name is plural here, while its unlock counterpart is the singular IsUnlockTeam.
bool ActivityService::IsGuideTeams() const {
  return Flag("IsGuideTeams", &Activity::IsGuideTeams);
}
void ActivityService::SetIsGuideTeams(bool value) {
  SetFlag("SetIsGuideTeams", &Activity::IsGuideTeams, value);
}
bool ActivityService::IsGuideSaveKing() const {
  return Flag("IsGuideSaveKing", &Activity::IsGuideSaveKing);
}
void ActivityService::SetIsGuideSaveKing(bool value) {
  SetFlag("SetIsGuideSaveKing", &Activity::IsGuideSaveKing, value);
}
bool ActivityService::IsGuideProps10003() const {
  return Flag("IsGuideProps10003", &Activity::IsGuideProps10003);
}
// Setting false here is saved, whereas Reset clears the same flag in memory only.
void ActivityService::SetIsGuideProps10003(bool value) {
  SetFlag("SetIsGuideProps10003", &Activity::IsGuideProps10003, value);
}

}  // namespace brelm
