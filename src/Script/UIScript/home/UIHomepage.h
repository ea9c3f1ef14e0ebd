#pragma once
// The home page of the home screen: the counters of energy, coins and stars, the area button
// and the big level button. While loading runs it reports its two steps to the loading
// progress: 50 once its estate view is built, 49 once its area button is refreshed.
//
// Template fields: "AreaBtn" (the area button's object, which holds the text "AreaText"),
// "CoinText", "EnergyText", "EnergyTimeText", "StarText" (texts).
#include <string>

#include "engine/ui/text.h"
#include "src/app/UIPanel.h"

namespace brelm {

class UIHomepage : public UIPanel {
 public:
  static constexpr const char* kName = "UIHomepage";
  static constexpr float kEstateBuiltProgress = 50;
  static constexpr float kAreaButtonProgress = 49;
  static constexpr double kCounterRefreshSeconds = 0.25;

  engine::Handle<engine::GameObject> AreaBtn;
  engine::Handle<engine::Text> CoinText;
  engine::Handle<engine::Text> EnergyText;
  engine::Handle<engine::Text> EnergyTimeText;
  engine::Handle<engine::Text> StarText;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnResume(const Params& param) override;

  // Builds the estate view (the backdrop, for now) and refreshes the area button.
  void InitHome();
  // Subscribes RefashAreaText to language changes, sets it and reports the area button.
  void RefreshAreaBtn();
  // "AreaText" under the area button: "区域" in the player's language, a blank and the area.
  void RefashAreaText();
  // The big level button ("LevelBtn").
  static void OnClickLevel();
  // The counters from the player's profile and the energy timer.
  void RefreshCounters();

  bool EstateBuilt() const { return estate_built_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool estate_built_ = false;
  double next_refresh_ = 0;
};

}  // namespace brelm
