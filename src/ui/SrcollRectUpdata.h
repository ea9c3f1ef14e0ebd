#pragma once
// The home screen's tab bar: selects a page (sizes the tab backgrounds, pops the tab buttons,
// moves the pages view) and, every frame, mirrors SCUtil::IsSlide onto the view's horizontal
// scrolling and follows one scroll bar with another.
//
// Template fields: "_scrollRect" (the pages view), "ReferToBar", "NowBar" (scroll bars),
// "DownArr" (five tab backgrounds), "BtnArr" (five tab buttons), "BGImg" (an object).
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/tween/tween.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"

namespace brelm {

class ScrollItemUpdata;
class ScrollUpItem;

class SrcollRectUpdata : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kTypeName = "SrcollRectUpdata";

  engine::Handle<engine::ScrollRect> _scrollRect;
  engine::Handle<engine::Scrollbar> ReferToBar;
  engine::Handle<engine::Scrollbar> NowBar;
  std::vector<engine::Handle<ScrollItemUpdata>> DownArr;
  std::vector<engine::Handle<ScrollUpItem>> BtnArr;
  engine::Handle<engine::GameObject> BGImg;

  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // At once: no motion, no SlideAction.
  void InitPageIndex(int index);
  // Animated, then SlideAction; selecting the current page again still moves and notifies.
  void SetPageIndex(int index);
  void SetBarValue();
  void SetBarValueNotAnim();
  void OnEndDrag(engine::PointerEventData& e, int index);
  void OnBeginDrag(engine::PointerEventData& e);

  // Moves `view` to the horizontal normalised position `to` over `seconds`, owning the view
  // (its inertia stops) until another move replaces it.
  static void MoveView(engine::ScrollRect* view, float to, float seconds, engine::Ease ease);

 protected:
  void Start() override;
  void Update() override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;

 private:
  static bool ValidPage(int index, const char* where);
  // True while Update would change something.
  bool OutOfStep() const;
};

}  // namespace brelm
