#pragma once
// The level screen's tutorial owner: the first-level tutorial (step 40) and the four booster
// steps (140 hammer, 150 shuffle, 160 colour ball, 170 undo). Each shows at most once per run,
// two seconds after the level screen shows, or at once when the level callback runs.
//
// Template type "LevelGuide", fields "Guide1" ... "Guide5" (the overlays of 140, 150, 160, 170
// and 40).
#include <array>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"

namespace brelm {

class LevelGuide : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "LevelGuide";
  static constexpr double kStartDelay = 2.0;

  engine::Handle<engine::GameObject> Guide1, Guide2, Guide3, Guide4, Guide5;
  bool IsGuide1 = false, IsGuide2 = false, IsGuide3 = false, IsGuide4 = false, IsGuide5 = false;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void JudgeGuide();
  void Guide140();
  void Guide150();
  void Guide160();
  void Guide170();
  void Guide40();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine StartGuide();
};

}  // namespace brelm
