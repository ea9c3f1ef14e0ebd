#pragma once
// The first level's tutorial, steps 40 to 70: two dialogue steps (40 and 60) and two tapping
// steps (50: the tutorial triple; 70: the collectible tiles) with a finger that follows the
// tiles. Parts of the level screen are lifted above its dark mask by their own sorting; while a
// finger points at a tile, a second dim layer over the board leaves a lit hole around that tile
// (the whole board when the finger has nothing to point at). The level's end restores the
// screen and writes step 90. The level code reaches it through ScriptUtil::LevelGuideLv1 only
// while the player is on level 1.
//
// Template type "LevelGuideLv1", fields "MaskBtn" (button), "UpMaskBtn", "Container",
// "FingerCom" (objects), "DesText" (text), "ShowItem" (four objects, each with a canvas),
// "HoleMask" (an ImageMask over the board, lifted by its own sorting), "HoleRect" (its hole).
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace brelm {

class GameItem;
class ImageMask;

class LevelGuideLv1 : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "LevelGuideLv1";
  static constexpr float kMaskAlpha = 0.8f;
  static constexpr float kFadeTime = 0.5f;
  static constexpr double kLookPeriod = 0.2;
  static constexpr float kTypeInterval = 0.03f;
  // Sorting: below the mask, above it, and above everything the tutorial lifts.
  static constexpr int kBelow = 102, kLifted = 111, kTop = 113, kTopRest = 109;
  // The lit margin around a pointed tile, design units.
  static constexpr float kHoleMargin = 14;

  engine::Handle<engine::Button> MaskBtn;
  engine::Handle<engine::GameObject> UpMaskBtn, Container, FingerCom;
  engine::Handle<engine::Text> DesText;
  std::vector<engine::Handle<engine::GameObject>> ShowItem;
  engine::Handle<ImageMask> HoleMask;
  engine::Handle<engine::RectTransform> HoleRect;
  float Waits = kTypeInterval;
  int StrIndex = 0;  // code points shown
  std::string AllStr;
  using ItemList = std::vector<engine::Handle<GameItem>>;
  ItemList* GameItem50 = nullptr;  // the level's own lists, so removals act on them
  ItemList* GameItem70 = nullptr;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter() { SetGuide40(); }
  void SetGuide40();
  void SetGuide50();
  void SetGuide60();
  void SetGuide70();
  void OnClick40();
  void OnClick60();
  void RestoreCanvas(int type);
  void JudgeItem50(GameItem* item);
  void JudgeAllItem50();
  void JudgeItem70(GameItem* item);
  void MaskAlpha(float alpha);
  void ChangeCanvas(engine::GameObject* obj, int layer);
  void EndCanvas(engine::GameObject* obj, int layer, bool isOverride);
  void SetFingerPos(engine::Vec3 world);

  // The tile the finger points at now, or null.
  GameItem* Pointed() const { return pointed_.Get(); }
  bool Skipped() const { return skipped_; }

 protected:
  void OnEnable() override;

 private:
  engine::Routine StartTypeWriter();
  engine::Routine FindGameItem();
  engine::Routine RefreshItemEvent();
  engine::Routine FindCollectItem();
  // The dialogue steps: box, text request, and the mask's handler once the text has faded in.
  void Talk(void (LevelGuideLv1::*onClick)());
  void Point(ItemList* list);
  void ShowHole(bool on);
  void Skip();
  static GameItem* FirstFree(ItemList* list);
  static void Remove(ItemList* list, GameItem* item);

  std::u32string all32_;
  engine::Handle<GameItem> pointed_;
  bool skipped_ = false;
};

}  // namespace brelm
