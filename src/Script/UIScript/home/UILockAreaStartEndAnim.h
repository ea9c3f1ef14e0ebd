#pragma once
// One row of the unlock panel: pops in when filled; when the panel reopens after its item was
// bought, the row is stamped finished, bursts, fades out, runs its end action and is destroyed.
//
// Template type "UILockAreaStartEndAnim" on the row's root (with a CanvasGroup); children "Item",
// "ShowSpend", "GetBtn", "FinishIcon".
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace brelm {

class UILockAreaStartEndAnim : public engine::Component {
 public:
  static constexpr const char* kName = "UILockAreaStartEndAnim";
  static constexpr const char* kStampBurst = "Assets/OtherPrefab/AreaLizi/FinishLizi";
  static constexpr float kPop = 0.3f;
  static constexpr float kBase = 0.5f;
  static constexpr float kStartScale = 0.9f;

  int AreaIndex = -1;
  std::function<void()> EndAction;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;

  void StartAnim();
  void PlayFinishEndAnim();
  void FinishEndAnim(std::function<void()> action);
  void SetAreaIndex(int v) { AreaIndex = v; }
  int GetAreaIndex();

 private:
  void Parts();
  void PlayDesappear();
  engine::CanvasGroup* Group() const;
  engine::Handle<engine::RectTransform> item_, spend_, btn_;
  engine::Handle<engine::GameObject> stamp_;
};

}  // namespace brelm
