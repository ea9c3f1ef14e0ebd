/*
 * Connects the tab buttons to the tab bar on the same object. Start finds the bar, publishes it
 * for other screens and gives each button a listener that selects the page matching its place in
 * ItemBtn.
 */
#include "src/ui/ScrollItemBtn.h"

#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"

namespace brelm {

std::unique_ptr<engine::Component> ScrollItemBtn::Clone() const {
  auto c = std::make_unique<ScrollItemBtn>();
  // These handles still point at the source's buttons until RemapReferences swaps in the copies; a
  // button without a mapped copy keeps its old handle.
  c->ItemBtn = ItemBtn;
  c->SetEnabled(enabled());
  return c;
}

void ScrollItemBtn::RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) {
  for (auto& h : ItemBtn)
    if (auto* b = h.Get())
      if (auto* m = map(b)) h = engine::Handle<engine::Button>(static_cast<engine::Button*>(m));
}

void ScrollItemBtn::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRefs(engine::TemplateContext::Field(fields, "ItemBtn"), ItemBtn);
}

SrcollRectUpdata* ScrollItemBtn::tabBar() const { return srcollRectUpdata_.Get(); }

void ScrollItemBtn::Start() {
  srcollRectUpdata_ = engine::Handle<SrcollRectUpdata>(gameObject()->GetComponent<SrcollRectUpdata>());
  SCUtil::srcollRectUpdata = srcollRectUpdata_;
  AddItemEvent();
}

void ScrollItemBtn::AddItemEvent() {
  engine::Handle<ScrollItemBtn> self(this);
  for (size_t i = 0; i < ItemBtn.size(); ++i) {
    engine::Button* b = ItemBtn[i].Get();
    if (!b) continue;
    // Clears every listener on the button, so repeated wiring cannot select a page twice per tap.
    b->onClick.RemoveAllListeners();
    const int page = int(i);
    b->onClick.AddListener([self, page] {
      // Read at each tap, so changing the flag needs no new wiring.
      if (!SCUtil::IsSlide) return;
      if (ScrollItemBtn* s = self.Get())
        if (SrcollRectUpdata* bar = s->tabBar()) bar->SetPageIndex(page);
    });
  }
}

void ScrollItemBtn::InitIndex(int index) {
  // Unlike OnClickItem, this works even while IsSlide is off.
  if (SrcollRectUpdata* bar = tabBar()) bar->InitPageIndex(index);
}

void ScrollItemBtn::OnClickItem(int index) {
  if (!SCUtil::IsSlide) return;
  if (SrcollRectUpdata* bar = tabBar()) bar->SetPageIndex(index);
}

}  // namespace brelm
