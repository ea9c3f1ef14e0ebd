#include "src/Script/UIScript/home/UIMainControl.h"

#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/ui/SCUtil.h"

namespace brelm {

void UIMainControl::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  ctx.BindRef(engine::TemplateContext::Field(fields, "HomePage"), HomePage);
}

void UIMainControl::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  // Held once: remove before adding, since the home screen is entered again and again.
  const std::string id = "UIMainControl.SlideIndex";
  SCUtil::RemoveSlideAction(id);
  engine::Handle<UIMainControl> self(this);
  SCUtil::AddSlideAction(id, [self] {
    if (UIMainControl* c = self.Get()) c->SlideIndex();
  });
  SlideIndex();
}

void UIMainControl::SlideIndex() {
  if (SCUtil::PageIndex == current_page_) return;
  current_page_ = SCUtil::PageIndex;
  // One page so far: the home page stands for every index until the other pages exist.
  if (UIHomepage* page = HomePage.Get()) page->OnResume({});
}

}  // namespace brelm
