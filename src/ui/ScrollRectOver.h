#pragma once
// The swipe handling of the home screen's pages view: at the end of a drag the view snaps to
// the nearest page, or one page further when the last movement was a flick.
//
// Template fields: "srcollRectUpdata" (the tab bar), "_InputField" (its text tunes the flick
// threshold), "DexText" (shows the last drag movement).
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/ui/events.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace brelm {

class SrcollRectUpdata;

class ScrollRectOver : public engine::Component, public engine::TemplateFields,
                       public engine::IBeginDragHandler, public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  static constexpr const char* kTypeName = "ScrollRectOver";

  engine::Handle<SrcollRectUpdata> srcollRectUpdata;
  engine::Handle<engine::ScrollRect> _scrollRect;
  engine::Handle<engine::InputField> _InputField;
  engine::Handle<engine::Text> DexText;
  // Horizontal pointer movement of the last drag event, in screen pixels.
  float DifferenceValue = 0;

  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  // The page whose position is nearest to `position`; a tie keeps the lower page.
  static int NearestPage(float position);

 protected:
  void Start() override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;

 private:
  engine::ScrollRect* view();
};

}  // namespace brelm
