#pragma once
// The starter pack as a card under the level start panel, to be taken without leaving for the
// home screen. Each time it shows it asks whether the starter pack is on offer: then it fills
// with the pack the rotation stands at and drops in to EndVal; otherwise its card stays hidden
// and the holder drops to DefaultEndVal. Like the starter panel, it refills when the rotation
// moves on under it, so its button grants the pack it shows.
//
// Template fields: "enableAnim" (UILevelEnableAnim of the holder), "Card" (object), "Tile",
// "time", "rebatenum" (Texts), "topIcon", "bottomIcon" (lists of Images), "topNum", "bottomNum"
// (lists of Texts), "GetBtn" (Button), "EndVal", "DefaultEndVal" (numbers).
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/Script/Config/model/GiftPopClass.h"

namespace brelm {

class UILevelEnableAnim;

class LevelGift : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "LevelGift";

  engine::Handle<UILevelEnableAnim> enableAnim;
  engine::Handle<engine::GameObject> Card;
  engine::Handle<engine::Text> Tile, time, rebatenum;
  std::vector<engine::Handle<engine::Image>> topIcon, bottomIcon;
  std::vector<engine::Handle<engine::Text>> topNum, bottomNum;
  engine::Handle<engine::Button> GetBtn;
  float EndVal = 0;
  float DefaultEndVal = -1800;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void Init();
  void ResetDefault();
  // Refills after a grant (or a window that ran out) has moved the rotation on.
  void Reflash();
  void OnClickGet();
  int ShownIndex() const { return shown_; }

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  engine::Routine updTime();
  void Drop(bool withCard);
  std::optional<GiftPopClass> config_;
  int shown_ = -1;
};

}  // namespace brelm
