#pragma once
// One reward box of a milestone bar: still below its threshold (0), reached and waiting (1) or
// claimed (2). Children "IconAnim", "BoxIcon", "BoxLizi", "FinishImg", "BoxText".
#include <string>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace brelm {

class BoxFinishShowAnim : public engine::Component {
 public:
  static constexpr const char* kName = "BoxFinishShowAnim";
  std::string TypeName() const override { return kName; }

  void SetBoxText(int threshold);
  void SetState(int state);
  void SetInitInfo(const std::string& sprite, int threshold);

  engine::Handle<engine::Image> IconAnim;
  engine::Handle<engine::Image> BoxIcon;
  engine::Handle<engine::GameObject> BoxLizi;
  engine::Handle<engine::GameObject> FinishImg;
  engine::Handle<engine::Text> BoxText;

 protected:
  void Awake() override;

 private:
  void FindParts();
};

}  // namespace brelm
