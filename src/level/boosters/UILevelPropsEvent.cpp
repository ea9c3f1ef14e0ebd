/*
 * Keeps a booster button in step with the player's level, the number held in the bag and the price
 * row from the shop. Start subscribes once to bag and coin changes and asks for the price table;
 * OnEnable works out the lock again and redraws. Refresh writes the number and ends in
 * ShowAdAndGold, which chooses between lock, badge, price and video. SetObjectUtil stores the
 * button and its position in ObjectUtil and PosUtil for use elsewhere.
 */
#include "src/level/boosters/UILevelPropsEvent.h"

#include <cstdio>

#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "src/app/ComUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PosUtil.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/level/boosters/LevelPropsAnim10001.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/ShopController.h"
#include "src/ui/LangController.h"

namespace brelm {

using engine::Tweens;

namespace {
// Ignores an unbound object and one already in the wanted state, so repeated redraws cause no
// extra SetActive calls.
void Show(const engine::Handle<engine::GameObject>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
bool Shown(const engine::Handle<engine::GameObject>& o) { return o && o->activeSelf(); }
// "100" for a whole price, "80.5" otherwise.
std::string PriceText(float price) {
  // %g keeps six significant digits, so whole prices up to 999999 print without an exponent.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(price));
  return buf;
}
}  // namespace

// The levels do not follow the order of the ids: 10004 opens at level 4, before 10003 at level 6.
std::optional<int> UILevelPropsEvent::UnlockLevel(int propsId) {
  switch (propsId) {
    case 10001: return 2;
    case 10002: return 3;
    case 10003: return 6;
    case 10004: return 4;
    default: return std::nullopt;
  }
}

void UILevelPropsEvent::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.Read(fields, "PropsId", PropsId);
  ctx.BindRef(TemplateContext::Field(fields, "NumText"), NumText);
  ctx.BindRef(TemplateContext::Field(fields, "RedDot"), RedDot);
  ctx.BindRef(TemplateContext::Field(fields, "UnlockImg"), UnlockImg);
  ctx.BindRef(TemplateContext::Field(fields, "UnlockImgRect"), UnlockImgRect);
  ctx.BindRef(TemplateContext::Field(fields, "GoldObj"), GoldObj);
  ctx.BindRef(TemplateContext::Field(fields, "GoldIcon"), GoldIcon);
  ctx.BindRef(TemplateContext::Field(fields, "AdIcon"), AdIcon);
  ctx.BindRef(TemplateContext::Field(fields, "goldNum"), goldNum);
}

void UILevelPropsEvent::Start() {
  // A second Start would add every listener again and each event would then be handled twice. The
  // listeners go through a handle and do nothing once the button is gone.
  if (started_) return;
  started_ = true;
  engine::Handle<UILevelPropsEvent> self(this);
  // A tap on a locked button explains the lock; the level screen's handler does the rest.
  if (auto* b = gameObject()->GetComponent<engine::Button>())
    b->onClick.AddListener([self] {
      if (UILevelPropsEvent* e = self.Get()) e->IsPlayUnlockAnim();
    });
  // A change to another booster leaves this button's number alone but still reaches ShowAdAndGold.
  BagService::Instance().OnPropsChange.Add([self](int id, int num) {
    if (UILevelPropsEvent* b = self.Get()) b->Refresh(id, num);
  });
  // Until this callback has copied the row, propsCnf is empty and a button with none held falls
  // through to the video or the plain badge, hence the redraw once the table is in.
  ShopController::Instance().GetPropsCnf([self] {
    UILevelPropsEvent* b = self.Get();
    if (!b) return;
    if (const auto& table = ShopController::Instance().propsCnfs)
      for (const PropsCnf& row : *table)
        if (row.ID == b->PropsId) b->propsCnf = row;
    b->Refresh(b->PropsId, BagService::Instance().GetPropsNum(b->PropsId));
    b->SetObjectUtil();
  });
  GameUserService::Instance().OnCoinChange.Add([self](int) {
    if (UILevelPropsEvent* b = self.Get()) b->ShowAdAndGold();
  });
}

void UILevelPropsEvent::OnEnable() {
  // The lock is worked out only here, so a level gained while the button stays enabled shows at
  // the next enable. An id outside the four leaves IsUnlock as it was, false by default.
  if (std::optional<int> lv = UnlockLevel(PropsId))
    IsUnlock = GameUserService::Instance().Lv() >= *lv;
  ChangeState();
  // Ends the publishing left from an earlier enable, so two of them do not overlap.
  engine::StopCoroutine(publish_);
  publish_ = engine::StartCoroutine(this, PublishLater());
  Refresh(PropsId, BagService::Instance().GetPropsNum(PropsId));
}

engine::Routine UILevelPropsEvent::PublishLater() {
  // The layout settles after the screen opens; publish once it has.
  engine::WaitForSeconds first(1);
  co_await std::move(first);
  SetObjectUtil();
  // The second publish comes at 1 + 4 = 5 s and replaces the first point if the button has moved
  // since.
  engine::WaitForSeconds second(4);
  co_await std::move(second);
  SetObjectUtil();
}

void UILevelPropsEvent::Refresh(int propsId, int propsNum) {
  if (propsId == PropsId && NumText) {
    // 7 shows as "7", 250 is capped at "99", and 0 becomes a larger "+".
    if (propsNum != 0) {
      NumText->fontSize = 40;
      NumText->SetText(propsNum < 100 ? std::to_string(propsNum) : "99");
    } else {
      NumText->fontSize = 60;
      NumText->SetText("+");
    }
  }
  ShowAdAndGold();
}

// Takes the first case that fits: locked, some held, price known, video ready; if none fits, the
// badge stays with its "+". Unlocked with 0 held and a price of 80.5, the badge goes and "80.5"
// appears beside the coin icon. The unlocked cases do not touch UnlockImg; ChangeState hides it.
void UILevelPropsEvent::ShowAdAndGold() {
  if (!IsUnlock) {
    Show(RedDot, false);
    Show(UnlockImg, true);
    Show(GoldObj, false);
    return;
  }
  if (BagService::Instance().GetPropsNum(PropsId) > 0) {
    Show(RedDot, true);
    Show(GoldObj, false);
    return;
  }
  if (propsCnf) {
    Show(RedDot, false);
    Show(GoldObj, true);
    Show(GoldIcon, true);
    Show(AdIcon, false);
    if (goldNum) goldNum->SetText(PriceText(propsCnf->Price));
    return;
  }
  if (AdvertUtil::Instance().CheckVideo()) {
    Show(RedDot, false);
    Show(GoldObj, true);
    Show(GoldIcon, false);
    Show(AdIcon, true);
    if (goldNum) goldNum->SetText(LangController::Convert("免费"));
    return;
  }
  Show(RedDot, true);
  Show(GoldObj, false);
}

// Switches between the locked and unlocked look, and returns early when the badge or the lock of
// the wanted look is already up. OnEnable calls Refresh afterwards, which brings the number and
// price up to date.
void UILevelPropsEvent::ChangeState() {
  if (IsUnlock) {
    if (Shown(RedDot)) return;
    Show(UnlockImg, false);
    if (BagService::Instance().GetPropsNum(PropsId) <= 0) {
      ShowAdAndGold();
    } else {
      Show(RedDot, true);
      Show(GoldObj, false);
    }
    return;
  }
  if (Shown(UnlockImg)) return;
  Show(RedDot, false);
  Show(GoldObj, false);
  Show(UnlockImg, true);
}

void UILevelPropsEvent::SetObjectUtil() {
  ObjectUtil& objects = ObjectUtil::Instance();
  PosUtil& pos = PosUtil::Instance();
  engine::Handle<engine::GameObject> self(gameObject());
  // A snapshot of the position at this moment, which is why it is taken again after the layout has
  // settled.
  const engine::Vec2 point = LevelPropsAnim10001::Point(gameObject());
  switch (PropsId) {
    case 10001: objects.LevelProps10001 = self; pos.LevelProps10001 = point; break;
    case 10002: objects.LevelProps10002 = self; pos.LevelProps10002 = point; break;
    case 10003: objects.LevelProps10003 = self; pos.LevelProps10003 = point; break;
    case 10004: objects.LevelProps10004 = self; pos.LevelProps10004 = point; break;
    default: break;
  }
}

void UILevelPropsEvent::IsPlayUnlockAnim() {
  if (IsUnlock) return;
  if (engine::RectTransform* lock = UnlockImgRect.Get()) {
    // Both sequences below have the lock as target, so this stops the wiggle of a previous tap
    // before a new one starts.
    Tweens::Kill(lock);
    Tweens::Sequence()
        .Append(Tweens::Scale(lock, 0.9f, 0.05f))
        .Append(Tweens::Scale(lock, 1, 0.05f))
        .Append(Tweens::Scale(lock, 0.9f, 0.05f))
        .Append(Tweens::Scale(lock, 1, 0.05f))
        .SetTarget(lock);
    // Runs beside the scaling: both take 4 × 0.05 = 0.2 s and end at rest, at scale 1 and angle 0.
    Tweens::Sequence()
        .Append(Tweens::RotateZ(lock, -20, 0.05f))
        .Append(Tweens::RotateZ(lock, 0, 0.05f))
        .Append(Tweens::RotateZ(lock, -20, 0.05f))
        .Append(Tweens::RotateZ(lock, 0, 0.05f))
        .SetTarget(lock);
  }
  // Button 10003 names level 6; an id without an unlock level would show 0.
  const std::optional<int> lv = UnlockLevel(PropsId);
  ComUtil::Tips(LangController::Convert("关卡") + " " + std::to_string(lv.value_or(0)) + " " +
                    LangController::Convert("解锁"),
                0.8f);
}

}  // namespace brelm
