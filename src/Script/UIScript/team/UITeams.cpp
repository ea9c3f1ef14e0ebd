/*
 * Runs the team page's own part in the home pager: it registers the page with ScriptUtil, plays
 * the entry and exit animations, and passes a resume on to UnionController, which holds the index
 * of the view to show.
 */
#include "src/Script/UIScript/team/UITeams.h"

#include "src/app/ScriptUtil.h"
#include "src/team/UnionController.h"
#include "src/ui/LangController.h"
#include "src/ui/UIMainAnim.h"

namespace brelm {

void UITeams::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  const engine::Json& anims = TemplateContext::Field(fields, "MainAnims");
  if (anims.is_array()) {
    // Sized in one step before binding, so the elements do not move while BindRef is given
    // references to them.
    MainAnims.resize(anims.size());
    for (size_t i = 0; i < anims.size(); ++i) ctx.BindRef(anims[i], MainAnims[i]);
  }
  ctx.BindRef(TemplateContext::Field(fields, "UnlockText"), UnlockText);
}

void UITeams::Awake() {
  UIEffectPanel::Awake();
  ScriptUtil::UITeams = engine::Handle<UITeams>(this);
  UnionController::Instance();  // the settings panel's team button needs its hook
}

void UITeams::OnEnter(const Params&) {
  // Unbound entries in the list are skipped, here and in OnExit.
  for (auto& a : MainAnims)
    if (a) a->ToStart();
  // Built from the same constant that UITeamInfo::Buttons tests, so the level shown and the level
  // required for joining agree.
  if (UnlockText)
    UnlockText->SetText(LangController::Convert("关卡") + std::to_string(UnionController::kUnlockLevel) +
                        LangController::Convert("解锁公会"));
}

void UITeams::OnResume(const Params&) { UnionController::Instance().OnPageResume(); }

void UITeams::OnExit(const Params&) {
  for (auto& a : MainAnims)
    if (a) a->ToEnd();
}

}  // namespace brelm
