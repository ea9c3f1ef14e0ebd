/*
 * Shows eight numbered logos and reports a confirmed change through the call the opener registered
 * with LogoController. The pick is shared as LogoController's LogoIndex: OnEnter sets it from the
 * parameter, Pick changes it, and the opener's call reads it. StartIndex keeps the value on entry,
 * so OnClickSure can tell whether anything changed. Both buttons that leave the panel clear the
 * call, so an opener has to register it again before each showing.
 */
#include "src/Script/UIScript/team/UIUnionLogo.h"

#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "src/app/GameObjectSp.h"
#include "src/app/LogoController.h"
#include "src/app/PathUtil.h"
#include "src/app/UIMananger.h"

namespace brelm {
namespace {

constexpr PanelHandler<UIUnionLogo> kHandlers[] = {
    {"OnClickSure", &UIUnionLogo::OnClickSure},
    {"OnClickClose", &UIUnionLogo::OnClickClose},
};
constexpr float kFadeSeconds = 0.3f;
// Longer than the fade, so taps stay blocked until the panel is fully visible.
constexpr float kMaskSeconds = 0.5f;

}  // namespace

// Parses by hand so that signs, spaces and letters are refused. Two characters at most keep n
// below 100, so it cannot overflow; "7" gives 7, while "12" parses but fails the range test. out
// is written on success alone, so a caller's default survives a failure.
bool UIUnionLogo::ReadLogo(const std::string& icon, int& out) {
  if (icon.empty() || icon.size() > 2) return false;
  int n = 0;
  for (char c : icon) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > kLogos) return false;
  out = n;
  return true;
}

void UIUnionLogo::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ReadPanelButtons<UIUnionLogo>(fields, ctx, kHandlers, Buttons_);
}

void UIUnionLogo::Start() { WirePanelButtons<UIUnionLogo>(this, kHandlers, Buttons_, UpMaskBtn); }

void UIUnionLogo::OnEnter(const Params& param) {
  TakeParts();
  if (UIGroup) {
    engine::CanvasGroup* group = UIGroup.Get();
    // Ends a fade still running from an earlier entry, which would otherwise write alpha alongside
    // the new one. It finds that fade by the target set at the end of the chain.
    engine::Tweens::Kill(group);
    group->alpha = 0;
    engine::Handle<engine::CanvasGroup> g(group);
    // If the group is gone the getter answers with the end value and the setter does nothing.
    engine::Tweens::To([g] { return g ? g->alpha : 1.0f; },
                       [g](float a) {
                         if (g) g->alpha = a;
                       },
                       1.0f, kFadeSeconds)
        .SetTarget(group);
  }
  // Stops a build still waiting from an earlier entry, which would add a second set of logos. It
  // has to come before the new InitLogos is started.
  engine::StopAllCoroutines(this);
  if (UpMaskBtn) {
    UpMaskBtn->SetActive(true);
    engine::Handle<engine::GameObject> mask = UpMaskBtn;
    engine::Invoke(kMaskSeconds, [mask] {
      if (mask) mask->SetActive(false);
    }, this);
  }
  LogoController& logo = LogoController::Instance();
  if (!param.empty()) {
    if (const int* n = std::any_cast<int>(&param[0])) logo.LogoIndex = *n;
  }
  // Taken after the parameter is applied; without an int parameter the pick left in LogoController
  // is the start.
  StartIndex = logo.LogoIndex;
  if (gameObject()->activeInHierarchy()) engine::StartCoroutine(this, InitLogos());
}

engine::Routine UIUnionLogo::InitLogos() {
  if (Grid) GameObjectSp::DestroyChild(Grid.Get());
  co_await engine::WaitFixedStep{};
  if (!Grid || !Item) co_return;
  // Read once after the wait, so one number decides the marker for the whole loop.
  const int picked = LogoController::Instance().LogoIndex;
  for (int n = 1; n <= kLogos; ++n) {
    engine::GameObject* cell = engine::Instantiate(Item.Get(), Grid->gameObject());
    cell->SetName("Logo" + std::to_string(n));
    if (auto* icon = GameObjectSp::Find<engine::Image>(cell, "Icon"))
      GameObjectSp::SetSprite(icon, PathUtil::Instance().GetLogoPath(std::to_string(n)));
    engine::GameObject* marker = GameObjectSp::FindGameObject(cell, "GetImg");
    if (marker) marker->SetActive(n == picked);
    // Remembered so that Pick can switch this marker off without searching the cells.
    if (n == picked) SelectImg = engine::Handle<engine::GameObject>(marker);
    if (auto* b = cell->GetComponent<engine::Button>()) {
      engine::Handle<UIUnionLogo> self(this);
      engine::Handle<engine::GameObject> m(marker);
      // The number and marker are captured by value, so each button keeps its own pair after the
      // loop moves on.
      b->onClick.AddListener([self, n, m] {
        if (UIUnionLogo* p = self.Get()) p->Pick(n, m.Get());
      });
    }
    cell->SetActive(true);
    cell->transform()->localScale = {1, 1, 1};
  }
}

void UIUnionLogo::Pick(int n, engine::GameObject* marker) {
  LogoController& logo = LogoController::Instance();
  if (n == logo.LogoIndex) return;
  // The shared index changes at the tap, but the opener hears of it only on confirmation.
  logo.LogoIndex = n;
  if (SelectImg) SelectImg->SetActive(false);
  SelectImg = engine::Handle<engine::GameObject>(marker);
  if (marker) marker->SetActive(true);
}

void UIUnionLogo::OnClickSure() {
  LogoController& logo = LogoController::Instance();
  // Compared with the start, not with the last tap: going from 3 to 5 and back to 3 runs nothing.
  // The call must run before it is cleared below.
  if (logo.LogoIndex != StartIndex) logo.RunSureCall();
  logo.ClearSureCall();
  UIMananger::Instance().Hide<UIUnionLogo>();
}

void UIUnionLogo::OnClickClose() {
  // Dropping the call without running it is what makes this a cancel.
  LogoController::Instance().ClearSureCall();
  UIMananger::Instance().Hide<UIUnionLogo>();
}

void UIUnionLogo::OnExit(const Params& param) {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  UIEffectPanel::OnExit(param);
}

}  // namespace brelm
