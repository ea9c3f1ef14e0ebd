#include "src/Script/UIScript/level/UIAdGlod.h"

#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/level/LevelController.h"
#include "src/shop/AdvertUtil.h"

namespace brelm {

void UIAdGlod::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "AdPlayBtn"), AdPlayBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UIAdGlod::Start() {
  engine::Handle<UIAdGlod> self(this);
  if (AdPlayBtn)
    AdPlayBtn->onClick.AddListener([self] {
      if (UIAdGlod* p = self.Get()) p->OnClickAdPlay();
    });
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      if (UIAdGlod* p = self.Get()) p->OnClickClose();
    });
}

void UIAdGlod::OnEnter(const Params& param) {
  waiting_ = false;
  UIEffectPanel::OnEnter(param);
}

void UIAdGlod::OnClickAdPlay() {
  if (waiting_) return;
  AdvertUtil& ads = AdvertUtil::Instance();
  if (!ads.CheckVideo()) {
    UIMananger::Instance().Hide<UIAdGlod>();
    return;
  }
  waiting_ = true;
  engine::Handle<UIAdGlod> self(this);
  ads.ShowVideo([self](bool rewarded) {
    if (UIAdGlod* p = self.Get()) p->waiting_ = false;
    // Cleared before the coins arrive, so the coin change already hides the level's button.
    if (rewarded) {
      LevelController::Instance().IsShowAdGlod = false;
      GameUserService::Instance().AddCoin(kRewardGold, "");
    }
    UIMananger::Instance().Hide<UIAdGlod>();
  });
}

void UIAdGlod::OnClickClose() {
  UIMananger::Instance().Hide<UIAdGlod>();
}

}  // namespace brelm
