#pragma once
// The after-win star over the home page: starts the flight of FinishAnimController and, once
// the star has landed, hands back to the home screen (rating prompt at a few fixed levels, the
// event buttons, the home tutorial).
//
// Template fields: those of UIEffectPanel (no "PopUp": it plays no opening pop), "FinishStar"
// (object with a child image "StarIcon"), "OpenScoring" (ints).
#include <vector>

#include "engine/core/core.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIFinishAnim : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIFinishAnim";
  static constexpr const char* kScoring = "UIScoring";

  engine::Handle<engine::GameObject> FinishStar;
  // Player levels, reached by the win, at which the rating prompt opens.
  std::vector<int> OpenScoring{30, 80, 130, 180, 230, 300};

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void StartAnim();
  void AnimCall();
};

}  // namespace brelm
