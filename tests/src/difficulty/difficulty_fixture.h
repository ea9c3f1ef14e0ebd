#pragma once
// The player data loaded on a still clock, nothing cached, the developer texts empty, and helpers
// to put a level's information in the cache and read an eased copy back.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "../data/data_fixture.h"
#include "src/PluginTool/Scripts/TestController.h"
#include "src/app/JsonUtil.h"
#include "src/level/Config.h"
#include "src/level/LevelInfoCnf.h"

namespace brelm::testing {

class DifficultyTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    LoadAllRecords();
    Config::Instance().Reset();
    TestController::TestDebugText.clear();
    TestController::TestDebugText1.clear();
    TestController::TestDebugText2.clear();
    TestController::IsLevelDebugIcon = false;
  }
  void TearDown() override {
    TestController::IsLevelDebugIcon = false;
    DataTest::TearDown();
  }
};

// Level information with these triple counts on faces 1001, 1002, ... and one collect target.
inline LevelInfoCnf Info(const std::vector<int>& nums, int lv = 7) {
  LevelInfoCnf info;
  info.lv = lv;
  info.coin = 30;
  info.Scale = 0.9f;
  info.Location = -40;
  for (size_t i = 0; i < nums.size(); ++i)
    info.LevelTargetCnf.push_back({static_cast<int32_t>(1001 + i), nums[i]});
  info.FinishTargetCnf.push_back({2002, 6});
  return info;
}

// Puts `info` in the configuration cache under `key` (a level number or a random level code).
inline void CacheInfo(int key, const LevelInfoCnf& info) {
  Config::Instance()._levelInfos[key] = std::make_shared<LevelInfoCnf>(info);
}

inline std::vector<int> Nums(const LevelInfoCnf& info) {
  std::vector<int> out;
  for (const TargetCnf& t : info.LevelTargetCnf) out.push_back(t.num);
  return out;
}

inline int Sum(const LevelInfoCnf& info) {
  int s = 0;
  for (const TargetCnf& t : info.LevelTargetCnf) s += t.num;
  return s;
}

// The eased copy stored in the level record, read back.
inline LevelInfoCnf Eased() {
  auto info = JsonUtil::GetObject<LevelInfoCnf>(RecordService::Instance().LevelFailConfig());
  EXPECT_TRUE(info) << RecordService::Instance().LevelFailConfig();
  return info.value_or(LevelInfoCnf{});
}

}  // namespace brelm::testing
