#pragma once
// The events' tests stand on the fake data service with the player's records loaded, the
// device (and so the back end's) clock frozen at a known second, and the introduction panels
// recorded instead of opened.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "src/app/DateTime.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/BadgeService.h"
#include "src/data/service/BrelmCupService.h"
#include "src/data/service/BrelmPlantService.h"
#include "src/data/service/FlyService.h"
#include "src/data/service/RoadRaceService.h"
#include "src/data/service/ServerClaimService.h"
#include "src/events/CollectController.h"
#include "src/events/HomeActController.h"
#include "src/events/PassportController.h"
#include "src/events/ServerClaimSettle.h"
#include "src/level/LevelFinishController.h"
#include "tests/src/backend/backend_fixture.h"
#include "tests/src/data/data_fixture.h"

namespace brelm::testing {

using Json = fakes::FakeBackend::Json;
using Reply = fakes::FakeBackend::Reply;

// One panel the gatekeeper opened, with its first int parameter (-1 without one).
struct Opened {
  std::string panel;
  int param = -1;
  bool operator==(const Opened& o) const { return panel == o.panel && param == o.param; }
};
inline std::ostream& operator<<(std::ostream& os, const Opened& o) {
  return os << o.panel << "(" << o.param << ")";
}

// A schedule entry for the fake service: `left` seconds to go on the frozen clock.
inline Json Entry(int type, int64_t left, bool close = false) {
  return Json{{"type", type},
              {"close", close},
              {"endTime", DateTime::FromUnixToLocal(kNow + left).ToString()},
              {"timeZone", "Asia/Shanghai"}};
}

class EventsTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // After the back end's set-up: a clean store, UTC and the device clock frozen at kNow, so
    // the seconds left of an entry do not drift while frames run.
    ResetWorld();
    TimeUtil::NowTime = kNow;
    ActiveStateService::Instance().Unload();
    BadgeService::Instance().ClearCache();
    BrelmCupService::Instance().ClearRankCache();
    FlyService::Instance().ClearCache();
    RoadRaceService::Instance().ClearCache();
    BrelmPlantService::Instance().ClearCache();
    ServerClaimService::Instance().Unload();
    ServerClaimSettle::Instance().Reset();
    engine::AssetStore::Get().SetRoot(BRELM_ASSET_ROOT);

    auto& home = HomeActController::Instance();
    home.IsGuide = false;
    home.HomeRefreshBtn.clear();
    home.OpenPanel = [this](const std::string& panel, std::vector<std::any> param,
                            std::function<void()> shown) {
      int first = -1;
      if (!param.empty() && param[0].type() == typeid(int)) first = std::any_cast<int>(param[0]);
      opened_.push_back({panel, first});
      if (shown) shown();
    };
    auto& collect = CollectController::Instance();
    collect.homeCollectCnfs.reset();
    collect.TargetID = 0;
    auto& pass = PassportController::Instance();
    pass.FreePassCnfs.reset();
    pass.PayPassCnfs.reset();
    pass.PassKeyCnfs.reset();
    LevelFinishController::Instance().MatchClearNum = 0;
  }

  void TearDown() override {
    HomeActController::Instance().OpenPanel = nullptr;
    BackendTest::TearDown();
  }

  // Signs in as `uid` (connected) and loads every record as the loading chain does.
  void Connect(int64_t uid = 4242) {
    Open(uid);
    LoadRecords();
  }
  static void LoadRecords() { LoadAllRecords(); }

  static void SetLv(int lv) { GameUserService::Instance().SetLv(lv); }

  // Runs one scheduled judge to its answer; nullopt when it never answered.
  std::optional<bool> Ask(void (HomeActController::*judge)(HomeActController::CheckCall)) {
    struct Got {
      std::optional<bool> answer;
      int calls = 0;
    };
    auto got = std::make_shared<Got>();
    (HomeActController::Instance().*judge)([got](bool v) {
      got->answer = v;
      ++got->calls;
    });
    RunUntil([got] { return got->calls > 0; }, std::chrono::seconds(3));
    // A second answer, or the pushes, would come on the following frames.
    Advance(0.1);
    EXPECT_LE(got->calls, 1) << "a judge answered more than once";
    return got->answer;
  }

  std::vector<Opened> opened_;
};

}  // namespace brelm::testing
