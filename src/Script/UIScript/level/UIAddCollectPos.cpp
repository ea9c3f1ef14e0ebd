#include "src/Script/UIScript/level/UIAddCollectPos.h"

#include "src/app/UIMananger.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameFinish.h"
#include "src/shop/AdvertUtil.h"

namespace brelm {

void UIAddCollectPos::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "AdPlayBtn"), AdPlayBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UIAddCollectPos::Start() {
  engine::Handle<UIAddCollectPos> self(this);
  if (AdPlayBtn)
    AdPlayBtn->onClick.AddListener([self] {
      if (UIAddCollectPos* p = self.Get()) p->OnClickAdPlay();
    });
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      if (UIAddCollectPos* p = self.Get()) p->OnClickClose();
    });
}

void UIAddCollectPos::OnEnter(const Params& param) {
  waiting_ = false;
  UIEffectPanel::OnEnter(param);
}

void UIAddCollectPos::OnClickAdPlay() {
  if (waiting_) return;
  AdvertUtil& ads = AdvertUtil::Instance();
  if (!ads.CheckVideo()) {
    UIMananger::Instance().Hide<UIAddCollectPos>();
    return;
  }
  waiting_ = true;
  engine::Handle<UIAddCollectPos> self(this);
  ads.ShowVideo([self](bool rewarded) {
    if (UIAddCollectPos* p = self.Get()) p->waiting_ = false;
    LevelFinishController& finish = LevelFinishController::Instance();
    if (rewarded && finish.PlaceMax < kMaxPlace) {
      ++finish.PlaceMax;
      if (GameFinish* tray = finish.GameFinishRef.Get()) tray->ReflashAddPos();
    }
    UIMananger::Instance().Hide<UIAddCollectPos>();
  });
}

void UIAddCollectPos::OnClickClose() {
  UIMananger::Instance().Hide<UIAddCollectPos>();
}

}  // namespace brelm
