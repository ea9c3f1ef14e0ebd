/*
 * Checks the start-up rules of Loading that need no full boot: the tutorial step correction, the
 * preload lists, and the changes SetOtherData makes to loaded records. The first two are static
 * functions compared with tables. SetOtherData works on the single service instances and a static
 * energy cap, so each of its cases runs in its own child process.
 */
#include "src/app/Loading.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/storage/storage.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/PassService.h"
#include "src/data/service/RecordService.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

// The answer depends on step and level together, and an empty optional differs from the value -1.
// At level 1 the correction changes between steps 80 and 81: 80 gives 0 and 81 gives -1.
TEST(LoadingRules, TutorialStepAgainstTheLevel) {
  struct Case { int step, level; std::optional<int> fixed; };
  const Case cases[] = {
      {95, 3, -1},            {195, 3, std::nullopt}, {50, 1, 0},   {120, 2, 121},
      {-1, 1, std::nullopt},  {-1, 2, std::nullopt},  {80, 1, 0},   {81, 1, -1},
      {110, 2, 100},          {0, 2, 100},            {190, 5, -1}, {191, 1, std::nullopt},
      {300, 2, 121},  // level 2 wins over the "above 190" row
  };
  for (const Case& c : cases)
    EXPECT_EQ(Loading::GuideFix(c.step, c.level), c.fixed) << "step " << c.step << " level " << c.level;
}

TEST(LoadingRules, PreloadListsInChainOrder) {
  auto ids = Loading::TileIconIds();
  // Fifteen ids from 1001 to 1015 are followed by four from 2001 to 2004, which puts the change of
  // range between indexes 14 and 15.
  ASSERT_EQ(ids.size(), 19u);
  EXPECT_EQ(ids.front(), 1001);
  EXPECT_EQ(ids[14], 1015);
  EXPECT_EQ(ids[15], 2001);
  EXPECT_EQ(ids.back(), 2004);
  ASSERT_EQ(Loading::PrefabAddresses().size(), 10u);
  EXPECT_EQ(Loading::PrefabAddresses().front(), "Assets/UIPrefab/level/RollIcon");
  EXPECT_EQ(Loading::PrefabAddresses().back(), "Assets/OtherPrefab/LevelPropsLizi/PropsBZSK10004");
}

// SetOtherData on freshly loaded records: the random-level reset at the level-600 edge and the
// season-pass energy cap.
void RunFixUps(int level, bool openRandom, bool passActive, bool& stillRandom, int& cap) {
  // The in-memory store must be open before the services load from it, and the three settings must
  // be in place before SetOtherData reads them.
  engine::Prefs::Open(":memory:");
  GameUserService::Instance().GetCurUser("CN", "cn", "Mia", nullptr);
  RecordService::Instance().Get(nullptr);
  ActivityService::Instance().Get(nullptr);
  PassService::Instance().Get(nullptr);
  GameUserService::Instance().SetLv(level);
  RecordService::Instance().SetIsOpenRandom(openRandom);
  PassService::Instance().SetIsActive(passActive);
  engine::GameObject* o = engine::GameObject::Create("Loading");
  Loading* loading = o->AddComponent<Loading>();
  loading->SetOtherData();
  stillRandom = RecordService::Instance().IsOpenRandom();
  cap = TimeUtil::MaxPhyNum;
}

TEST(LoadingRules, RandomLevelsResetOnlyBelowLevel600) {
  struct Case { int level; bool random, pass, stillRandom; int cap; };
  // Level 599 loses its random levels and 600 keeps them, which pins the edge. The last case never
  // had them on and checks the cap, 8 with an active pass against 5 without.
  for (Case c : {Case{599, true, false, false, 5}, Case{600, true, false, true, 5},
                 Case{1, false, true, false, 8}}) {
    testing::RunInChild([c] {
      engine::ScopedLogCapture log;
      bool stillRandom = false;
      int cap = 0;
      RunFixUps(c.level, c.random, c.pass, stillRandom, cap);
      EXPECT_EQ(stillRandom, c.stillRandom) << "level " << c.level;
      EXPECT_EQ(cap, c.cap) << "level " << c.level;
      bool warned = log.Contains("已经是随机关卡了，当前关卡:" + std::to_string(c.level) + ",MaxLevel:600");
      // The warning goes with an actual reset, so level 600, and level 1 with random levels off,
      // must stay silent.
      EXPECT_EQ(warned, c.random && c.level < 600) << "level " << c.level;
    });
  }
}

}  // namespace
}  // namespace brelm
