/*
 * Offers a rewarded video: a tap on play closes the panel when CheckVideo says no, and otherwise
 * starts the video and waits for its answer. `waiting_` spans that wait and is cleared by the
 * answer or by the next opening.
 */
#include "src/Script/UIScript/level/UIVideoOffer.h"

#include "src/app/UIMananger.h"
#include "src/shop/AdvertUtil.h"

namespace brelm {

void UIVideoOffer::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "AdPlayBtn"), AdPlayBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UIVideoOffer::Start() {
  engine::Handle<UIVideoOffer> self(this);
  if (AdPlayBtn)
    AdPlayBtn->onClick.AddListener([self] {
      if (UIVideoOffer* p = self.Get()) p->OnClickAdPlay();
    });
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      if (UIVideoOffer* p = self.Get()) p->OnClickClose();
    });
}

void UIVideoOffer::OnEnter(const Params& param) {
  waiting_ = false;
  UIEffectPanel::OnEnter(param);
}

void UIVideoOffer::OnClickAdPlay() {
  if (waiting_) return;
  AdvertUtil& ads = AdvertUtil::Instance();
  if (!ads.CheckVideo()) {
    OnClickClose();
    return;
  }
  // Set before ShowVideo: if the answer came inside the call, setting it afterwards would leave
  // the play button dead.
  waiting_ = true;
  engine::Handle<UIVideoOffer> self(this);
  // Copied now because the answer may come when the panel no longer exists to give its name.
  const std::string name = TypeName();
  ads.ShowVideo([self, name](bool rewarded) {
    if (UIVideoOffer* p = self.Get()) {
      p->waiting_ = false;
      if (rewarded) p->Grant();
    }
    UIMananger::Instance().HideByName(name);
  });
}

void UIVideoOffer::OnClickClose() { UIMananger::Instance().HideByName(TypeName()); }

}  // namespace brelm
