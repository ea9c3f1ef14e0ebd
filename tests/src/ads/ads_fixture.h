#pragma once
// What the ad tests stand on: a virtual clock, a fresh object tree, the build's settings with
// the SDK stand-in answering at once, loaded player statistics and settings records, and an
// asset root with the game's art and ad templates plus a test panel for the no-ads offer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "engine/ui/screen.h"
#include "engine/ui/widgets.h"
#include "src/Script/UIScript/shop/RegisterAdTypes.h"
#include "src/app/GlobalUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/SetService.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/MaxBanner.h"
#include "src/shop/MaxInters.h"
#include "src/shop/MaxReward.h"
#include "src/shop/ads/AdSdk.h"
#include "tests/src/common/game_fixture.h"

namespace brelm::adstest {

namespace fs = std::filesystem;

using gametest::RunUntil;

// Stands in for the no-ads offer panel, which lands with later work.
class NoAdsGiftPanel : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UINoAdsGift";
  static inline int enters = 0;
  static inline Params lastParam;
  std::string TypeName() const override { return kName; }
  void OnEnter(const Params& p) override {
    ++enters;
    lastParam = p;
    UIEffectPanel::OnEnter(p);
  }
};

class AdsEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    gametest::ResetLoopAndWorld();
    engine::Settings::Get().Clear();
    ASSERT_TRUE(engine::Settings::Get().LoadDefaults());
    Set("ads.standin.ready_delay_seconds", 0.5);
    engine::App::SetMode(engine::PlatformMode::Editor);
    GlobalUtil::DEV_TEST = false;
    TrackUtil::IsAnalyticsUpTrack = true;

    MakeAssetRoot();
    engine::AssetStore::Get().Reset();
    engine::AssetStore::Get().SetRoot(root_);
    gametest::RegisterBaseTypes();
    RegisterAdTypes();
    gametest::Reg<NoAdsGiftPanel>();
    NoAdsGiftPanel::enters = 0;
    NoAdsGiftPanel::lastParam.clear();
    gametest::ResetPanelState();

    engine::App::SetDataDir(data_);
    ASSERT_TRUE(engine::Prefs::Open(data_ / "prefs.db"));
    SetService::Instance().Unload();
    SetService::Instance().Get(nullptr);
    AchiService::Instance().Unload();
    AchiService::Instance().Get(nullptr);

    AdvertUtil::Instance().ResetRun();
    canvas_ = engine::GameObject::Create("UICanvas");
    engine::UiScreen::MakeRootCanvas(canvas_);
  }

  void TearDown() override {
    AdvertUtil::Instance().ResetRun();
    AdvertUtil::Instance().AddVideoDataHook = nullptr;
    AdvertUtil::Instance().VideoBeforeHook = nullptr;
    GlobalUtil::DEV_TEST = false;
    engine::App::SetMode(engine::PlatformMode::Editor);
    gametest::TearDownPanels();
    gametest::RestoreSettings();
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  static void Set(const char* key, nlohmann::json value) {
    engine::Settings::Get().Set(key, std::move(value));
  }
  static void Advance(double seconds) { engine::Loop::Get().Advance(seconds); }

  // Init and run until the SDK is up and the wrappers have their first answers.
  void StartAds() {
    AdvertUtil::Instance().Init([] {});
    ASSERT_TRUE(RunUntil([] { return AdvertUtil::Instance().IsInitialized(); }));
    Advance(engine::Settings::Get().GetDouble("ads.standin.ready_delay_seconds") + 0.1);
  }

  // The panel manager with the wait overlay and the test no-ads panel registered.
  void StartPanels(bool withNoAds) {
    std::string reg = R"({"UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1})";
    if (withNoAds)
      reg += R"(, "UINoAdsGift": {"Path": "Assets/UIPrefab/TestNoAdsGift.prefab", "LoadType": 1})";
    reg += "}";
    std::ofstream(root_ / "Resources" / "UIPathInfo.json") << reg;
    bool done = false;
    UIMananger::Instance().Init([&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
  }

  // Analytics lines of one event in the data folder (device mode only writes them).
  std::vector<engine::Json> Events(const std::string& name) const {
    std::vector<engine::Json> out;
    std::ifstream in(TrackUtil::EventFile());
    for (std::string line; std::getline(in, line);) {
      engine::Json e = engine::Json::parse(line, nullptr, false);
      if (!e.is_discarded() && e.value("event", "") == name) out.push_back(e);
    }
    return out;
  }

  fs::path base_ = gametest::UniqueTempPath("brelm-ads-");
  fs::path root_ = base_ / "assets";
  fs::path data_ = base_ / "data";
  engine::GameObject* canvas_ = nullptr;

 private:
  // The game's art, the overlay and ad templates and the grey materials, copied (the store
  // refuses links that lead out of its root), plus a template for the test no-ads panel.
  void MakeAssetRoot() {
    fs::remove_all(base_);
    const fs::path real = BRELM_ASSET_ROOT;
    fs::create_directories(root_ / "Assets" / "UIPrefab");
    fs::create_directories(root_ / "Resources");
    fs::create_directories(data_);
    const auto rec = fs::copy_options::recursive;
    fs::copy(real / "Assets" / "UITexture", root_ / "Assets" / "UITexture", rec);
    fs::copy(real / "Resources" / "Other", root_ / "Resources" / "Other", rec);
    fs::create_directories(root_ / "Assets" / "Config" / "JsonCnf");
    fs::copy(real / "Assets" / "Config" / "JsonCnf" / "language",
             root_ / "Assets" / "Config" / "JsonCnf" / "language", rec);
    for (const char* t : {"UIWait", "UITips", "AdFullScreen", "AdBanner"})
      fs::copy_file(real / "Assets" / "UIPrefab" / (std::string(t) + ".prefab"),
                    root_ / "Assets" / "UIPrefab" / (std::string(t) + ".prefab"));
    std::ofstream(root_ / "Assets" / "UIPrefab" / "TestNoAdsGift.prefab") << R"({
      "name": "UINoAdsGift",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "CanvasGroup"}, {"type": "UINoAdsGift"}]})";
  }
};

}  // namespace brelm::adstest
