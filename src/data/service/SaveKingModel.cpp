/*
 * Keeps one local record with the tries left and the drawn king level, and saves it after each
 * change. Access goes through Need, which logs and gives null while no record is loaded. Both
 * refreshes end in DrawLevel, which asks the random-level controller for a grade and level and
 * stores them in its callback.
 */
#include "src/data/service/SaveKingModel.h"

#include "engine/platform/log.h"
#include "src/app/PathUtil.h"
#include "src/data/service/ActivityService.h"
#include "src/level/RandomLvController.h"

namespace brelm {

std::string SaveKingModel::GetLocalDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

void SaveKingModel::InitData() {
  // A record already in memory wins; defaults are created and saved only when there is none.
  if (localData) return;
  localData.emplace();
  SaveLocalData();
}

SaveKingData* SaveKingModel::Need(const char* op) {
  if (localData) return &*localData;
  engine::Log::Error(std::string(kName) + "." + op +
                     ": the record is not loaded yet; nothing done");
  return nullptr;
}

const SaveKingData* SaveKingModel::Need(const char* op) const {
  // The cast only shares the lookup and its log line; Need changes no member.
  return const_cast<SaveKingModel*>(this)->Need(op);
}

int32_t SaveKingModel::ToDayCount() const {
  const SaveKingData* d = Need("ToDayCount");
  return d ? d->ToDayCount : SaveKingData{}.ToDayCount;
}
int32_t SaveKingModel::LevelGrade() const {
  const SaveKingData* d = Need("LevelGrade");
  return d ? d->LevelGrade : SaveKingData{}.LevelGrade;
}
int32_t SaveKingModel::Level() const {
  const SaveKingData* d = Need("Level");
  return d ? d->Level : SaveKingData{}.Level;
}

void SaveKingModel::SetToDayCount(int32_t value) {
  if (SaveKingData* d = Need("SetToDayCount")) {
    d->ToDayCount = value;
    SaveLocalData();
  }
}
void SaveKingModel::SetLevelGrade(int32_t value) {
  if (SaveKingData* d = Need("SetLevelGrade")) {
    d->LevelGrade = value;
    SaveLocalData();
  }
}
void SaveKingModel::SetLevel(int32_t value) {
  if (SaveKingData* d = Need("SetLevel")) {
    d->Level = value;
    SaveLocalData();
  }
}

void SaveKingModel::DrawLevel() {
  // The end is exclusive, so grades 6, 7 and 8 can come. Callers check the record first, because
  // the callback uses localData without a test.
  RandomLvController::Instance().GetRandomLevel(kGradeMin, kGradeEnd,
                                                [this](int32_t grade, int32_t level) {
                                                  localData->LevelGrade = grade;
                                                  localData->Level = level;
                                                  SaveLocalData();  // also stores ToDayCount
                                                });
}

void SaveKingModel::ToDayRefresh() {
  // Tested before Need, so a player without king levels gets no error line for an unloaded record.
  if (!ActivityService::Instance().IsUnlockSaveKing()) return;
  SaveKingData* d = Need("ToDayRefresh");
  if (!d) return;
  // Changed in memory only; it reaches the store with the save in DrawLevel's callback.
  d->ToDayCount = kDailyTries;
  DrawLevel();
}

void SaveKingModel::RefreshLevel() {
  if (!Need("RefreshLevel")) return;
  DrawLevel();
}

void SaveKingModel::ResetData() {
  // The record must go first, since InitData returns early while one exists.
  localData.reset();
  InitData();
}

void SaveKingModel::ReverseTime(int32_t minute) {
  (void)minute;
  SaveLocalData();
}

}  // namespace brelm
