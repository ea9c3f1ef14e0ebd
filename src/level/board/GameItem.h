#pragma once
// One tile on the board: its face, cell, layer and stack place, the covered overlay, the tap,
// the press feedback, the reveal reel and the breathing of a free collectible.
#include <functional>
#include <memory>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "src/app/EventData.h"
#include "src/level/LevelLayer.h"
#include "src/level/RenderTarget.h"

namespace brelm {

class GameLayer;
class GameItemRollAnim;

class GameItem : public engine::Component,
                 public engine::TemplateFields,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
 public:
  static constexpr const char* kName = "GameItem";
  static constexpr const char* kCollectAnimPath = "Assets/LiziPrefab/teshuwupin_paopao";

  engine::Handle<engine::Image> bg;
  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::GameObject> mask;
  engine::Handle<engine::Button> Button;
  engine::Handle<engine::GameObject> SmearLizi;
  engine::Handle<engine::RectTransform> rectTransform;
  int LPoint = 0;
  int ItemPosType = 1;
  int LNextPoint = 0;
  int LayerIndex = 0;
  const LevelLayer* Layer = nullptr;
  engine::Handle<GameLayer> GLayer;
  int OldLayerData = 0;
  RenderTarget Target;
  engine::Vec2 IconPos{0, 0};
  engine::Handle<engine::GameObject> CollectAnim;
  engine::Handle<GameItemRollAnim> gameItemRollAnim;
  bool IsInitFinish = true;
  engine::Handle<engine::RectTransform> IconRect;
  bool IsFirstCreate = false;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void Init(RenderTarget face, std::function<void()> callback, int cell, int layerNumber,
            const LevelLayer* layoutLayer, GameLayer* boardLayer, int stackType, int stackPos);
  void ResetDefalut();
  void RegissterEvent();
  void UnRegissterEvent();
  void OnClick();
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void CheckUnlockItem(const EventDataPtr& data);
  void SetMaskActive(bool on);
  void JudgeMaskActive();
  void PlayRollAnim(std::function<void()> callback = {});
  void PlayBreatheAnim();
  void StopCollectAnim();
  void ClearScale(std::function<void()> callback);
  void JudgeGuideItem();
  void JudgeGuideCollect();

  bool MaskOn() const;
  bool Registered() const { return registered_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void EnsureParts();
  void LoopsAnim();
  // The breathing rule for a mask known to be on or off.
  void ApplyBreathing(bool maskOn);
  bool registered_ = false;
  uint64_t iconToken_ = 0;  // drops an icon that arrives after the tile was reset
};

}  // namespace brelm
