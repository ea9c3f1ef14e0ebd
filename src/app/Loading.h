#pragma once
// The loading scene's component: the progress watch, the three-dot animation, the version text
// and the loading chain (preloads, settings, language, city icon, default name, every player
// record, the fix-ups, the music, the launch analytics, the home screen). Each step starts when
// the previous one reports completion. At a progress of 100 the watch switches to "GameMain".
//
// Template type "Loading", fields "DotObj" (three objects), "VersionText" (a text), "PrivacyObj"
// (an object), "ProgressBar" (a filled image that shows how far the chain has come),
// "LoadConfigPath", "LoadPrefabPath", "LoadSpritePath" (further addresses to preload).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace brelm {

class Loading : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "Loading";
  static constexpr const char* kGameMainScene = "GameMain";
  static constexpr const char* kShopTable = "Assets/Config/JsonCnf/shop/ShopCnf.json";
  static constexpr int kMaxLevel = 600;
  static constexpr int kSeasonPassEnergyCap = 8;
  static constexpr double kWatchSeconds = 0.01;
  static constexpr double kDotSeconds = 0.5;
  static constexpr int kChainSteps = 20;
  // Drawn above the kept UI root, so the home screen built during loading stays hidden behind
  // the loading screen until the switch.
  static constexpr int kSortingOrder = 10;
  // The ten templates of step 2, in order.
  static const std::vector<std::string>& PrefabAddresses();
  // The tile faces of step 3: 1001 to 1015, then 2001 to 2004.
  static std::vector<int> TileIconIds();

  std::vector<engine::Handle<engine::GameObject>> DotObj;
  engine::Handle<engine::Text> VersionText;
  engine::Handle<engine::GameObject> PrivacyObj;
  engine::Handle<engine::Image> ProgressBar;
  std::vector<std::string> LoadConfigPath;
  std::vector<std::string> LoadPrefabPath;
  std::vector<std::string> LoadSpritePath;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void StartLoadContent();
  void LoadConfig(std::function<void()> call);
  void LoadPrefab(std::function<void()> call);
  void LoadSprite(std::function<void()> call);
  void StartLoadConfig(std::function<void()> call);
  void StartLoadPrefab(std::function<void()> call);
  void StartLoadSprite(std::function<void()> call);
  void LoadData(std::string regtion, std::string icon, std::function<void()> call);
  void SetOtherData();
  void SetGuide();
  void LoadFinishCall();
  // Dot i (0, 1, 2) is active exactly when num > i.
  void ShowDot(int num);

  // The tutorial step SetGuide stores for `step` at `level`; none when it stays as it is.
  static std::optional<int> GuideFix(int step, int level);

  // The chain step running now (1..20; 0 before the chain starts).
  int ChainStep() const { return chain_step_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine loading();
  engine::Routine UpDot();
  // Marks step `n` as running: a log line and the bar.
  void Step(int n, const char* what);
  // A preload of step `n`: names the step and the address of any asset that fails.
  void Preload(int n, const char* kind, const std::vector<std::string>& list,
               std::function<void()> call);
  void StopWatchingFailures();
  // "Loading" and its dots in the chosen language's reading order (once).
  void FollowReadingOrder();
  // The scene's texts in the chosen language and reading order (once).
  void ShowInChosenLanguage();

  int chain_step_ = 0;
  bool mirrored_ = false;
  bool localised_ = false;
  uint64_t fail_token_ = 0;
};

}  // namespace brelm
