#pragma once
// Feature unlock and introduction flags and the tutorial step, stored under "ActivityData_" +
// the local data key and pushed whole as "ActivityService.SyncData". A new player's record
// lives in memory only until its first change.
//
// The flag and step properties need the loaded record: before it, each logs one error and
// answers false (0 for GuideID).
#include <cstdint>
#include <functional>
#include <string>

#include "src/data/model/Activity.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class ActivityService : public BaseService<ActivityService, Activity> {
 public:
  static constexpr const char* kName = "ActivityService";
  static constexpr const char* kRecordName = "Activity";
  static constexpr const char* kKeyPrefix = "ActivityData_";
  static constexpr const char* kPushCommand = "ActivityService.SyncData";

  std::string GetCacheDataKey() const override;

  void Get(const std::function<void(const Activity&)>& call);
  void SynCacheData(const std::function<void(const Activity&)>& call = nullptr);
  // Logs the step; a new step is saved and sent to the analytics once, a repeat changes nothing.
  void SetGuideID(int32_t value);
  int32_t GuideID() const;
  // IsGuideProps10003 = false in memory only.
  void Reset();

  bool IsUnlockTeam() const;
  void SetIsUnlockTeam(bool value);
  bool IsUnlockBrelmPlant() const;
  void SetIsUnlockBrelmPlant(bool value);
  bool IsUnlockPassport() const;
  void SetIsUnlockPassport(bool value);
  bool IsUnlockBadgeAct() const;
  void SetIsUnlockBadgeAct(bool value);
  bool IsUnlockFlyAct() const;
  void SetIsUnlockFlyAct(bool value);
  bool IsUnlockCupAct() const;
  void SetIsUnlockCupAct(bool value);
  bool IsUnlockRoad() const;
  void SetIsUnlockRoad(bool value);
  bool IsUnlockTreasure() const;
  void SetIsUnlockTreasure(bool value);
  bool IsUnlockCollect() const;
  void SetIsUnlockCollect(bool value);
  bool IsUnlockSaveKing() const;
  void SetIsUnlockSaveKing(bool value);
  bool IsGuideBrelmPlant() const;
  void SetIsGuideBrelmPlant(bool value);
  bool IsGuidePassport() const;
  void SetIsGuidePassport(bool value);
  bool IsGuideBadgeAct() const;
  void SetIsGuideBadgeAct(bool value);
  bool IsGuideFlyAct() const;
  void SetIsGuideFlyAct(bool value);
  bool IsGuideCupAct() const;
  void SetIsGuideCupAct(bool value);
  bool IsGuideRoad() const;
  void SetIsGuideRoad(bool value);
  bool IsGuideTreasure() const;
  void SetIsGuideTreasure(bool value);
  bool IsGuideCollect() const;
  void SetIsGuideCollect(bool value);
  bool IsGuideTeams() const;
  void SetIsGuideTeams(bool value);
  bool IsGuideSaveKing() const;
  void SetIsGuideSaveKing(bool value);
  bool IsGuideProps10003() const;
  void SetIsGuideProps10003(bool value);

 private:
  bool Flag(const char* op, bool Activity::*member) const;
  void SetFlag(const char* op, bool Activity::*member, bool value);
};

}  // namespace brelm
