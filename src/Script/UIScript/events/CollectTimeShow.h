#pragma once
// The collection button's widget: the milestone bar with its item and reward icons, and the time
// left of the collection period. It also keeps the period going: it starts the first one and
// starts the next the second the old one runs out.
//
// Template fields: "ProImg" (rect, the fill), "ProText", "TimeText" (texts), "LeftIcon",
// "RightIcon" (images), "BoxProShowAnim" (the milestone bar).
#include <cstdint>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace brelm {

class BoxProShowAnim;

class CollectTimeShow : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "CollectTimeShow";

  engine::Handle<engine::RectTransform> ProImg;
  engine::Handle<engine::Text> ProText;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Image> LeftIcon;
  engine::Handle<engine::Image> RightIcon;
  engine::Handle<::brelm::BoxProShowAnim> BoxProShowAnim;
  int MaxTargetNum = -1;
  int NowNum = 0;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // Unlocks and starts the period when due, loads the table, draws the bar and starts the clock.
  void RefreshBtn();
  // Draws the bar for the count as it stands; the argument is not read.
  void InitUI(int num);
  void SetPro();
  // RefreshBtn again while shown; nothing while hidden.
  void RefreshAll();
  void SetActive(bool on);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine Period();
  uint64_t count_token_ = 0;
  bool started_ = false;
};

}  // namespace brelm
