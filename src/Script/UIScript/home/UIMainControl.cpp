/*
 * Brings the main screen in and out and passes page events to the panels in HomeList.
 * SCUtil::PageIndex is the shared page number: OnEnter enters that page, SlideIndex resumes the
 * page it has changed to, and OnExit leaves the current one. OnEnter and OnExit mirror each other
 * in moving the backdrop, sliding the MainAnims, setting IsSlide and fading UIGroup. OnEnter also
 * registers SlideIndex with SCUtil, which is how page turns reach this class.
 */
#include "src/Script/UIScript/home/UIMainControl.h"

#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/app/ObjectUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/home/HomeController.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"
#include "src/ui/UIMainAnim.h"

namespace brelm {
namespace {
// The key under which the slide action is added and removed; both calls must use the same one.
constexpr const char* kSlideId = "UIMainControl.SlideIndex";

// The group is reached through a handle on each step, so a group destroyed in mid-fade is skipped.
// Making it the tween's target lets Kill(group) stop the fade.
engine::TweenRef FadeGroup(engine::CanvasGroup* group, float to, float seconds) {
  engine::Handle<engine::CanvasGroup> g(group);
  return engine::Tweens::To([g] { return g ? g->alpha : 0.0f; },
                            [g](float a) {
                              if (g) g->alpha = a;
                            },
                            to, seconds)
      .SetTarget(group);
}
}  // namespace

void UIMainControl::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "srcollRectUpdata"), srcollRectUpdata);
  ctx.BindRefs(TemplateContext::Field(fields, "HomeList"), HomeList);
  ctx.BindRefs(TemplateContext::Field(fields, "MainAnims"), MainAnims);
}

// Gives null both for an index outside HomeList and for an entry whose panel is gone, so callers
// need one check.
UIEffectPanel* UIMainControl::Page(int index) const {
  if (index < 0 || index >= static_cast<int>(HomeList.size())) return nullptr;
  return HomeList[index].Get();
}

// The estate backdrop lives in the home page while the main screen is up and under the UI root
// (behind every panel) while it is away, so a level is played in front of the estate.
void UIMainControl::MoveHomeBG(engine::GameObject* to) {
  ObjectUtil& objects = ObjectUtil::Instance();
  engine::GameObject* bg = objects.UIHomePageBG.Get();
  if (!to || !objects.UICanvas || !objects.UIHomePage || !bg) return;
  // Already in place, so its order among its siblings is left alone too.
  if (bg->parent() == to) return;
  bg->SetParent(to, true);
  bg->SetAsFirstSibling();
}

void UIMainControl::OnEnter(const Params& param) {
  TakeParts();
  ScriptUtil::UIMainControl = engine::Handle<UIMainControl>(this);
  ObjectUtil::Instance().UIMainControl = engine::Handle<engine::GameObject>(gameObject());
  MoveHomeBG(ObjectUtil::Instance().UIHomePage.Get());
  SCUtil::IsSlide = true;
  if (engine::CanvasGroup* group = UIGroup.Get()) {
    // A fade-out still running from OnExit would go on to switch this object off after the screen
    // has come back, so it is stopped first.
    engine::Tweens::Kill(group);
    group->alpha = 0;
    FadeGroup(group, 1, kFadeInSeconds);
  }
  if (!srcollRectUpdata) srcollRectUpdata = gameObject()->GetComponent<SrcollRectUpdata>();
  SetShow();
  if (SrcollRectUpdata* bar = srcollRectUpdata.Get())
    bar->InitPageIndex(SCUtil::PageIndex);
  else
    engine::Log::Warning("UIMainControl: no tab bar; the pages cannot be turned");
  // All pages are sized here, though only the current one is entered; the others get OnResume when
  // they are turned to.
  for (const auto& page : HomeList)
    if (UIEffectPanel* p = page.Get()) {
      p->TakeParts();
      p->SetUIRect(kPageTopInset);
    }
  HomeController::Instance().JudgeToDay();
  if (UIEffectPanel* page = Page(SCUtil::PageIndex))
    page->OnEnter(param);
  else
    engine::Log::Warning("UIMainControl: no page panel at index " + std::to_string(SCUtil::PageIndex));
  // The estate rules' show/hide and the page-changed call are each held once.
  SCUtil::RemoveSlideAction(kSlideId);
  engine::Handle<UIMainControl> self(this);
  // OnExit leaves this action registered, so it holds a handle and does nothing once the screen is
  // destroyed.
  SCUtil::AddSlideAction(kSlideId, [self] {
    if (UIMainControl* c = self.Get()) c->SlideIndex();
  });
}

// The object stays active until the fade-out ends and is switched off by its completion, as an
// earlier switch would cut the fade short on screen.
void UIMainControl::OnExit(const Params& param) {
  TakeParts();
  MoveHomeBG(ObjectUtil::Instance().UICanvas.Get());
  SetHide();
  SCUtil::IsSlide = false;
  if (engine::CanvasGroup* group = UIGroup.Get()) {
    engine::Tweens::Kill(group);
    engine::Handle<engine::GameObject> obj(gameObject());
    FadeGroup(group, 0, kFadeOutSeconds).OnComplete([obj] {
      if (obj) obj->SetActive(false);
    });
  }
  if (UIEffectPanel* page = Page(SCUtil::PageIndex)) page->OnExit(param);
}

// Repeated calls for the same page are dropped. Going from page 2 to page 1 resumes page 1 once,
// and page 2 gets no call.
void UIMainControl::SlideIndex() {
  if (SCUtil::PageIndex == NowPageIndex) return;
  NowPageIndex = SCUtil::PageIndex;
  if (UIEffectPanel* page = Page(NowPageIndex)) page->OnResume({});
}

void UIMainControl::SetHomeShow(bool isShow) {
  if (isShow)
    SetShow();
  else
    SetHide();
}

void UIMainControl::SetShow() {
  for (const auto& anim : MainAnims)
    if (UIMainAnim* a = anim.Get()) a->ToStart();
}

void UIMainControl::SetHide() {
  for (const auto& anim : MainAnims)
    if (UIMainAnim* a = anim.Get()) a->ToEnd();
}

// Slides the parts out and exits the page, but leaves the backdrop, IsSlide and the group's alpha
// untouched, unlike OnExit.
void UIMainControl::SetExit() {
  SetHide();
  if (UIEffectPanel* page = Page(SCUtil::PageIndex)) page->OnExit({});
}

}  // namespace brelm
