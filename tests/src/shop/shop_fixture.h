#pragma once
// What the shop tests stand on: a virtual clock, a fresh object tree, the game's own templates,
// sprites and shop tables in a scratch asset root with a registry of our own (the real reward
// pop-up and shop panels; stand-ins for the home screen and a panel lying under the pop-up), and
// a loaded player with coins, energy and an inventory.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "engine/tween/tween.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_assets.h"
#include "engine/ui/widgets.h"
#include "src/Script/UIScript/shop/RegisterShopTypes.h"
#include "src/Script/UIScript/shop/UIReward.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GameUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PanelTypes.h"
#include "src/app/PosUtil.h"
#include "src/app/ResManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIEffectPanel.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/SetService.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/RewardController.h"
#include "src/shop/ShopController.h"
#include "src/ui/LangController.h"
#include "src/ui/LangTypes.h"

namespace brelm::shoptest {

namespace fs = std::filesystem;

class StubPanel : public UIEffectPanel {
 public:
  int enters = 0;
  void OnEnter(const Params& p) override {
    ++enters;
    UIEffectPanel::OnEnter(p);
  }
};

#define BRELM_SHOP_STUB(Cls, Name)                          \
  class Cls : public StubPanel {                            \
   public:                                                  \
    static constexpr const char* kName = Name;              \
    std::string TypeName() const override { return kName; } \
  }

BRELM_SHOP_STUB(HomeStub, "UIMainControl");
BRELM_SHOP_STUB(LowerStub, "UILower");

class FrameWaits : public GlobalUtil {
 protected:
  void Start() override { GlobalUtil::Instance = this; }
};

class LogLines {
 public:
  LogLines() {
    token_ = engine::Log::AddSink(
        [this](engine::LogLevel, const std::string& l) { lines.push_back(l); });
  }
  ~LogLines() { engine::Log::RemoveSink(token_); }
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  uint64_t token_ = 0;
};

inline std::string StubTemplate(const std::string& type) {
  return R"({"name": ")" + type + R"(",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "CanvasGroup"}, {"type": ")" + type + R"("}]})";
}

// Built once per process and kind: the game's files copied in (the store refuses links that
// leave its root). Without the spark, the reward particle's template is left out.
inline fs::path ScratchRoot(bool withSpark) {
  auto make = [](bool spark) {
    fs::path r = fs::temp_directory_path() /
                 ("brelm_shop_assets_" + std::to_string(::getpid()) + (spark ? "" : "_nospark"));
    fs::remove_all(r);
    const fs::path real = BRELM_ASSET_ROOT;
    const auto opts = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    std::vector<std::string> dirs = {"Assets/UIPrefab", "Assets/UITexture/common",
                                     "Assets/UITexture/level", "Assets/UITexture/shop",
                                     "Assets/Config/JsonCnf/shop"};
    if (spark) dirs.push_back("Assets/OtherPrefab/RewardLizi");
    for (const auto& d : dirs) {
      fs::create_directories(r / d);
      fs::copy(real / d, r / d, opts);
    }
    for (const char* stub : {"UIMainControl", "UILower"})
      std::ofstream(r / "Assets/UIPrefab" / (std::string("Stub") + stub + ".prefab"))
          << StubTemplate(stub);
    fs::create_directories(r / "Resources");
    std::ofstream(r / "Resources/UIPathInfo.json") << R"({
      "UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1},
      "UIReward": {"Path": "Assets/UIPrefab/UIReward.prefab", "LoadType": 1},
      "UILevelShop": {"Path": "Assets/UIPrefab/UILevelShop.prefab", "LoadType": 1},
      "UIPropsPurchase": {"Path": "Assets/UIPrefab/UIPropsPurchase.prefab", "LoadType": 1},
      "UIMainControl": {"Path": "Assets/UIPrefab/StubUIMainControl.prefab", "LoadType": 1},
      "UILower": {"Path": "Assets/UIPrefab/StubUILower.prefab", "LoadType": 1}})";
    return r;
  };
  static fs::path with = make(true);
  static fs::path without = make(false);
  return withSpark ? with : without;
}

class ShopEnv : public ::testing::Test {
 protected:
  virtual bool WithSpark() const { return true; }

  void SetUp() override {
    engine::Loop::Get().Reset();
    engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
    engine::World::Get().Reset();
    engine::Tweens::Reset();
    engine::Settings::Get().Clear();
    ASSERT_TRUE(engine::Settings::Get().LoadDefaults());
    engine::App::SetMode(engine::PlatformMode::Editor);
    GlobalUtil::DEV_TEST = false;
    GlobalUtil::Seed(7);

    engine::AssetStore::Get().Reset();
    engine::AssetStore::Get().SetRoot(ScratchRoot(WithSpark()));
    engine::RegisterUiTypes();
    RegisterLangTypes();
    RegisterPanelTypes();
    RegisterShopTypes();
    Reg<HomeStub>();
    Reg<LowerStub>();
    engine::UiScreen::Set(1920, 0, 1080, 1920);
    GameUtil::Reset();
    UIMananger::Instance().Reset();
    ResManager::Instance().Reset();
    ComUtil::Reset();
    LangController::ResetForTests();
    ShopController::Instance().Reset();
    RewardController::Instance().ClearRewardList();
    RewardController::Instance().RewardCall.clear();
    PosUtil& pos = PosUtil::Instance();
    pos.MainDownHomBtn = pos.HomeProps10006 = pos.HomeLevelPos = {0, 0};
    pos.LevelProps10001 = pos.LevelProps10002 = pos.LevelProps10003 = pos.LevelProps10004 = {0, 0};
    ObjectUtil::Instance().LevelProps10001 = {};
    ObjectUtil::Instance().LevelProps10002 = {};
    ObjectUtil::Instance().LevelProps10003 = {};
    ObjectUtil::Instance().LevelProps10004 = {};
    TimeUtil::IsFreePhy = false;
    TimeUtil::MaxPhyNum = 5;

    fs::create_directories(data_);
    engine::App::SetDataDir(data_);
    ASSERT_TRUE(engine::Prefs::Open(data_ / "prefs.db"));
    GameUserService::Instance().Unload();
    BagService::Instance().Unload();
    AchiService::Instance().Unload();
    SetService::Instance().Unload();
    GameUserService::Instance().GetCurUser("", "", "", [](const GameUser*) {});
    BagService::Instance().Get(nullptr);
    AchiService::Instance().Get(nullptr);
    SetService::Instance().Get(nullptr);

    canvas_ = engine::GameObject::Create("UICanvas");
    engine::UiScreen::MakeRootCanvas(canvas_);
    engine::GameObject::Create("Global")->AddComponent<FrameWaits>();
    bool ready = false;
    UIMananger::Instance().Init([&] { ready = true; });
    ASSERT_TRUE(RunUntil([&] { return ready; }));
  }

  void TearDown() override {
    UIMananger::Instance().Reset();
    ComUtil::Reset();
    engine::World::Get().Reset();
    engine::Tweens::Reset();
    engine::AssetStore::Get().Reset();
    engine::Loop::Get().Reset();
    engine::Settings::Get().Clear();
    engine::Settings::Get().LoadDefaults();
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  static bool RunUntil(const std::function<bool()>& done, double limit = 5) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (done()) return true;
      engine::Loop::Get().Advance(1.0 / 60);
    }
    return done();
  }
  static void Advance(double seconds) { RunUntil([] { return false; }, seconds); }
  static double Now() { return engine::Time::time(); }

  static void SetCoins(int coins) {
    GameUserService& u = GameUserService::Instance();
    u.AddCoin(coins - u.Coin(), "test");
  }
  static int Bag(int id) { return BagService::Instance().GetPropsNum(id); }

  template <class T>
  static T* Created() {
    return UIMananger::Instance().GetUIPanle<T>();
  }
  static bool Active(const char* name) { return UIMananger::Instance().GetActiveByName(name); }

  // Opens a panel by name and runs until it is on screen.
  static UIPanel* Open(const char* name, UIPanel::Params param = {}) {
    UIPanel* got = nullptr;
    UIMananger::Instance().ShowByName(name, [&](UIPanel* p) { got = p; }, std::move(param));
    RunUntil([&] { return got != nullptr; });
    return got;
  }

  // A screen object that the rewards may pulse, standing in for a counter.
  engine::GameObject* Counter(const char* name) {
    engine::GameObject* o = engine::GameObject::Create(name, canvas_);
    o->transform()->sizeDelta = {120, 120};
    return o;
  }

  fs::path base_ = fs::temp_directory_path() /
                   ("brelm-shop-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
  fs::path data_ = base_ / "data";
  engine::GameObject* canvas_ = nullptr;

 private:
  template <class T>
  static void Reg() {
    engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
  }
  inline static int counter_ = 0;
};

}  // namespace brelm::shoptest
