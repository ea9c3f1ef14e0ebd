#pragma once
// Remembers an element's look while it is greyed, so it can be put back. Added on demand, one
// per element.
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "src/app/UiMaterial.h"

namespace brelm {

class RecordGray : public engine::Component {
 public:
  static constexpr const char* kImageGrey = "Other/ColorGrayMat";
  static constexpr const char* kTextGrey = "Other/ZTZGray";

  engine::Handle<engine::Image> ThisImg;
  engine::Handle<engine::Text> ThisText;
  std::shared_ptr<const UiMaterial> LastMaterial;
  std::shared_ptr<const UiMaterial> NowMaterial;  // none when not greyed
  engine::Color LastColor;
  engine::Color NowColor;

  std::string TypeName() const override { return "RecordGray"; }

  void SetGray(engine::Image* img);
  void SetGray(engine::Text* text);
  void CancelGray(engine::Image* img);
  void CancelGray(engine::Text* text);

  // (m, m, m, 1) with m the mean of r, g and b.
  static engine::Color GetGrayColor(engine::Color c);
};

}  // namespace brelm
