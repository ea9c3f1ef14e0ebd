#pragma once
// What the flight and widget tests stand on: the panel test ground (virtual clock, UI root,
// panel manager, silent sound), the motion templates of the game, and a loaded player profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/data/service/GameUserService.h"
#include "src/ui/MotionTypes.h"
#include "tests/src/panels/panel_fixture.h"

namespace brelm::motiontest {

class MotionEnv : public paneltest::PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    RegisterMotionTypes();
    for (const char* rel : {"Assets/UIPrefab/anim/CoinAnim.prefab",
                            "Assets/UIPrefab/anim/AddPropsAnim.prefab",
                            "Assets/UIPrefab/anim/AddLevelRewardAnim.prefab",
                            "Assets/UIPrefab/anim/RewardItemAnim.prefab",
                            "Assets/UIPrefab/common/GeneralRewardShow.prefab",
                            "Assets/OtherPrefab/StarLizi/starmove.prefab",
                            "Assets/OtherPrefab/RewardLizi/lizigoumaizakai.prefab",
                            "Assets/UITexture/common/icon_coin.png",
                            "Assets/UITexture/common/icon_gift.png",
                            "Assets/UITexture/common/icon_star.png",
                            "Assets/UITexture/common/white.png",
                            "Assets/UITexture/common/tips_bg.png",
                            "Assets/Music/coins_drop.mp3", "Assets/Music/hint.mp3"})
      assets_.CopyFromAssets(rel);
    GameUserService::Instance().Unload();
    bool loaded = false;
    GameUserService::Instance().GetCurUser("", "", "", [&](const GameUser*) { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
  }
  void TearDown() override {
    GameUserService::Instance().Unload();
    PanelEnv::TearDown();
  }
  // Objects directly under the UI root whose name begins with `prefix`.
  int CountUnderRoot(const std::string& prefix) const {
    int n = 0;
    for (auto* c : canvas_->children())
      if (!c->IsDestroyed() && c->name().rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

}  // namespace brelm::motiontest
