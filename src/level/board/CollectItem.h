#pragma once
// One collect counter of the level screen: its target, how many collectibles it still waits
// for, and its view ("x" and the number missing, then a tick).
//
// Template fields: "icon" (Image), "num" (Text), "ok" (Image). All optional: the level keeps
// bare counters when no collect bar is on screen.
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "src/level/TargetCnf.h"

namespace brelm {

class CollectItem : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "CollectItem";

  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> num;
  engine::Handle<engine::Image> ok;
  int CurNum = 0;
  int TargetNum = 0;
  TargetCnf Tcnf;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void Init(const TargetCnf& cnf);
  // One collectible arrived.
  void AddTarget();
  // Hides the tick and shows the count.
  void ResetDefault();

 private:
  void ShowCount();
  uint64_t iconToken_ = 0;
};

}  // namespace brelm
