#pragma once
// The home page's strip of event and offer buttons: decides which of them show. The level-gated
// events and the offers answer at once; the scheduled events answer one after another (some after
// a server reply), and the home arrival chain runs once the last of them has answered.
//
// Template fields: "CollectBtn", "PassportBtn", "BadgeBtn", "TreasureBtn", "RoadRaceBtn",
// "TrophyBtn", "FlyBtn", "PlantBtn", "KingBtn", "NoAdBtn", "ZhouBtn", "HotSellBtn", "NoviceBtn"
// (objects).
#include <functional>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class UIHomeActControl : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UIHomeActControl";

  engine::Handle<engine::GameObject> CollectBtn;
  engine::Handle<engine::GameObject> PassportBtn;
  engine::Handle<engine::GameObject> BadgeBtn;
  engine::Handle<engine::GameObject> TreasureBtn;
  engine::Handle<engine::GameObject> RoadRaceBtn;
  engine::Handle<engine::GameObject> TrophyBtn;
  engine::Handle<engine::GameObject> FlyBtn;
  engine::Handle<engine::GameObject> PlantBtn;
  engine::Handle<engine::GameObject> KingBtn;
  engine::Handle<engine::GameObject> NoAdBtn;
  engine::Handle<engine::GameObject> ZhouBtn;
  engine::Handle<engine::GameObject> HotSellBtn;
  engine::Handle<engine::GameObject> NoviceBtn;

  // The end of every chain; the home arrival chain unless a test swaps it.
  std::function<void()> ChainDone;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // Decides every button; the scheduled chain may finish later.
  void RefreshBtn();
  // A scheduled chain still waits for an answer (its end, and the arrival chain, still to come).
  bool Deciding() const { return chains_open_ > 0; }
  // The remove-ads rule: not bought, and far enough for interstitials.
  static bool ShowNoAd(bool noAd, int lv);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ChainBadge();
  void HideWithoutTables();
  bool subscribed_ = false;
  int chains_open_ = 0;
};

}  // namespace brelm
