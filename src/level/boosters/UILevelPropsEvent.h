#pragma once
// One booster button of the level screen: locked or not, the count held, and with none held its
// coin price or a free video; a tap on a locked button wiggles the lock and names the level that
// unlocks it. It publishes the button and its centre point for the effects that fly from it.
// Using the booster is the level screen's business.
//
// Template type "UILevelPropsEvent", fields "PropsId", "NumText" (Text), "RedDot", "UnlockImg",
// "GoldObj", "GoldIcon", "AdIcon" (objects), "UnlockImgRect" (rectangle), "goldNum" (Text).
#include <optional>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "src/Script/Config/model/PropsCnf.h"

namespace brelm {

class UILevelPropsEvent : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UILevelPropsEvent";

  int PropsId = 0;
  engine::Handle<engine::Text> NumText;
  engine::Handle<engine::GameObject> RedDot;
  engine::Handle<engine::GameObject> UnlockImg;
  engine::Handle<engine::RectTransform> UnlockImgRect;
  engine::Handle<engine::GameObject> GoldObj;
  engine::Handle<engine::GameObject> GoldIcon;
  engine::Handle<engine::GameObject> AdIcon;
  engine::Handle<engine::Text> goldNum;

  std::optional<PropsCnf> propsCnf;
  bool IsUnlock = false;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void Refresh(int propsId, int propsNum);
  void IsPlayUnlockAnim();
  void ShowAdAndGold();
  void ChangeState();
  void SetObjectUtil();

  // The player's level that unlocks a booster; none for an id outside the four.
  static std::optional<int> UnlockLevel(int propsId);

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  engine::Routine PublishLater();
  bool started_ = false;
  engine::RoutineId publish_{};
};

}  // namespace brelm
