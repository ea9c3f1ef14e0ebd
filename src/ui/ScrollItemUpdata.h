#pragma once
// One tab background of the home screen's tab bar: wide behind the selected tab, narrow
// behind the others.
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"

namespace brelm {

class ScrollItemUpdata : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ScrollItemUpdata";

  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;

  void SetUp();
  void SetDown();
  void SetScaleUp();
  void SetScaleDown();

  engine::RectTransform* rect() const { return rect_.Get(); }
  engine::Image* image() const { return image_.Get(); }

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::RectTransform> rect_;
  engine::Handle<engine::Image> image_;
};

}  // namespace brelm
