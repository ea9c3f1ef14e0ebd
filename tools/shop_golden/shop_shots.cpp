#include "tools/shop_golden/shop_shots.h"

#include <any>

#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/StartTypes.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/shop/RewardController.h"
#include "src/ui/LangController.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

namespace {

// Past the items' float-in (at most 2 s); the loop that follows is seeded too.
constexpr double kSettleSeconds = 2.5;

bool HomeUp() { return UIMananger::Instance().GetPeekUIPanel() == "UIMainControl"; }

bool OpenShot(const std::string& name) {
  UIMananger& ui = UIMananger::Instance();
  if (name == "reward_four") {
    // Only the pop-up is under test: the home screen beneath makes way for a plain backdrop, so
    // that the image does not change whenever the home screen does.
    ui.CloseAll();
    if (GameObject* root = ObjectUtil::Instance().UICanvas.Get()) {
      GameObject* bg = GameObject::Create("ShotBackdrop", root);
      bg->transform()->StretchToParent();
      bg->SetAsFirstSibling();
      Image* img = bg->AddComponent<Image>();
      GameObjectSp::SetSprite(img, "Assets/UITexture/bg/sky_garden.png");
    }
    RewardController& q = RewardController::Instance();
    q.ClearRewardList();
    q.AddRewardList(PropsClass{std::string(), 10001, 3});
    q.AddRewardList(PropsClass{std::string(), 10002, 2});
    q.AddRewardList(PropsClass{std::string(), 10004, 1});
    q.AddRewardList(PropsClass{std::string(), 10005, 1800});
    ui.ShowByName("UIReward");
    return true;
  }
  if (name == "level_shop") {
    ui.ShowByName("UILevelShop");
    return true;
  }
  if (name == "props_purchase") {
    GameUserService::Instance().AddCoin(1000 - GameUserService::Instance().Coin(), "shot");
    ui.ShowByName("UIPropsPurchase", {}, {std::any(10001)});
    return true;
  }
  if (name == "energy_purchase") {
    GameUserService::Instance().AddCoin(300 - GameUserService::Instance().Coin(), "shot");
    ui.ShowByName("UIPropsPurchase", {}, {std::any(10006)});
    return true;
  }
  if (name == "free_energy_join") {
    // Out of unlimited energy with two of five left: the refill prices three.
    TimeUtil::FreeEnergyTime = TimeUtil::NowNetTime;
    GameUserService::Instance().SetEnergy(2, "shot");
    GameUserService::Instance().AddCoin(1000 - GameUserService::Instance().Coin(), "shot");
    ui.ShowByName("UIFreeEnergyJoin");
    return true;
  }
  return false;
}

}  // namespace

const std::vector<ShopShot>& ShopShots() {
  static const std::vector<ShopShot> shots = {{"reward_four", true, 404u},
                                              {"level_shop", false, 7u},
                                              {"props_purchase", false, 7u},
                                              {"energy_purchase", false, 7u},
                                              {"free_energy_join", false, 7u}};
  return shots;
}

Bitmap RenderShopShot(const ShopShot& shot, const std::string& work_dir,
                      const std::string& language) {
  return RenderInChild({shot.name, work_dir, "", "the home screen never came up"}, [&] {
    GlobalUtil::Seed(shot.seed);
    BootGame();
    if (!testing::AdvanceUntil(HomeUp, 20)) return false;
    for (int i = 0; i < LangController::kLanguageCount; ++i)
      if (LangController::LangType[i] == language) {
        bool switched = false;
        LangController::InitConfig(i, [&] { switched = true; });
        testing::AdvanceUntil([&] { return switched; }, 5);
      }
    testing::AdvanceUntil([] { return false; }, 0.5);
    GlobalUtil::Seed(shot.seed);
    if (!OpenShot(shot.name)) return false;
    // The backdrop's sprite arrives a frame later; the pop-up's own timing starts at its open.
    Loop::Get().Advance(kSettleSeconds);
    return true;
  });
}

}  // namespace brelm
