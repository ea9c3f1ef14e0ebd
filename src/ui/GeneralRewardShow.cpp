/*
 * Fills a bubble with reward items and pops it up beside a point. SetReward stores the list and
 * leaves the layout to a coroutine, which sizes the background and fills the rows through FillRow;
 * SetPos separately places the pointer and runs the scale tween. While enabled, the component
 * listens for a touch anywhere and answers it by deactivating its own object, which leads to
 * OnDisable and the listener's removal.
 */
#include "src/ui/GeneralRewardShow.h"

#include "engine/platform/log.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/SoundManager.h"
#include "src/ui/MotionTypes.h"

namespace brelm {

void GeneralRewardShow::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "ThisRect"), ThisRect);
  ctx.BindRef(TemplateContext::Field(fields, "BGRect"), BGRect);
  ctx.BindRef(TemplateContext::Field(fields, "Navi"), Navi);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(TemplateContext::Field(fields, "Grid2"), Grid2);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  const engine::Json& navi = TemplateContext::Field(fields, "NaviPos");
  // The three positions are taken together or not at all, so a malformed array never mixes
  // template values with defaults.
  if (navi.is_array() && navi.size() == 3 && navi[0].is_number() && navi[1].is_number() &&
      navi[2].is_number()) {
    for (size_t i = 0; i < 3; ++i) NaviPos[i] = navi[i].get<float>();
  } else if (!navi.is_null()) {
    ctx.Warn("NaviPos must be three numbers; the defaults stay");
  }
  ctx.Read(fields, "W_H", W_H);
  ctx.Read(fields, "Time", Time);
  ReadEaseField(fields, "EaseIndex", ctx, EaseIndex);
}

void GeneralRewardShow::OnEnable() {
  // The listener holds a handle rather than a bare pointer, so a touch that arrives after this
  // component is gone does nothing.
  engine::Handle<GeneralRewardShow> self(this);
  touch_token_ = engine::EventSystem::Get().AddAnyTouchListener([self](engine::Vec2) {
    if (self && self->gameObject()->activeSelf()) self->gameObject()->SetActive(false);
  });
}

void GeneralRewardShow::OnDisable() {
  if (touch_token_) engine::EventSystem::Get().RemoveAnyTouchListener(touch_token_);
  touch_token_ = 0;
}

void GeneralRewardShow::SetReward(const std::vector<PropsClass>& rewards) {
  ShowReward = rewards;
  // Dropping a waiting layout first means two quick calls lay out once, with the later list.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, LayoutRoutine());
}

engine::Routine GeneralRewardShow::LayoutRoutine() {
  co_await engine::WaitFixedStep{};
  Layout();
}

std::string GeneralRewardShow::NumLabel(const PropsClass& item) {
  // Whole minutes only: 1800 gives "+30m", 1859 also gives "+30m", and 59 gives "+0m".
  if (item.PropsId == kUnlimitedEnergy) return "+" + std::to_string(item.PropsNum / 60) + "m";
  return "x" + std::to_string(item.PropsNum);
}

// Shows items [first, first + count) in the row's places 0.., hides the other places.
void GeneralRewardShow::FillRow(engine::GameObject* grid, size_t first, size_t count) {
  if (!grid) return;
  for (size_t place = 0; place < 3; ++place) {
    engine::GameObject* slot = GameObjectSp::FindGameObject(grid, "Item" + std::to_string(place));
    // The place still counts when its slot is missing, so that item is left out instead of moving
    // to the next slot.
    if (!slot) {
      engine::Log::Warning("GeneralRewardShow: " + grid->name() + " has no Item" +
                           std::to_string(place));
      continue;
    }
    bool shown = place < count;
    slot->SetActive(shown);
    if (!shown) continue;
    const PropsClass& item = ShowReward[first + place];
    if (auto* img = slot->GetComponent<engine::Image>())
      GameObjectSp::SetSprite(img, PathUtil::Instance().GetPropsIcon(item.PropsId));
    if (auto* num = GameObjectSp::Find<engine::Text>(slot, "Num")) num->SetText(NumLabel(item));
  }
}

void GeneralRewardShow::Layout() {
  size_t n = ShowReward.size();
  // Four to six items take two rows. Other counts use Grid alone and show at most the first three,
  // and an empty list hides every place.
  bool twoRows = n >= 4 && n <= 6;
  if (BGRect) BGRect->SetSizeWithCurrentAnchors(false, twoRows ? kTwoRowHeight : kOneRowHeight);
  if (Grid2) Grid2->SetActive(twoRows);
  if (!twoRows) {
    FillRow(Grid.Get(), 0, std::min<size_t>(n, 3));
    return;
  }
  // Grid2 is filled first and Grid takes the rest: 4 items split 2 + 2, 5 split 3 + 2, and 6 split
  // 3 + 3.
  size_t upper = n == 4 ? 2 : 3;
  FillRow(Grid2.Get(), 0, upper);
  FillRow(Grid.Get(), upper, n - upper);
}

void GeneralRewardShow::SetPos(engine::Vec2 point, int naviIndex) {
  SetPos(point, naviIndex, {0.5f, 0.5f});
}

void GeneralRewardShow::SetPos(engine::Vec2 point, int naviIndex, engine::Vec2 startPivot) {
  if (naviIndex < 0 || naviIndex > 2) {
    engine::Log::Warning("GeneralRewardShow.SetPos: pointer index " + std::to_string(naviIndex) +
                         " is not 0..2; the middle pointer is used");
    naviIndex = 1;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundBoxHint();
  engine::RectTransform* rect = ThisRect.Get();
  if (!rect) {
    engine::Log::Error("GeneralRewardShow.SetPos: no ThisRect; the bubble is not shown");
    return;
  }
  // A pop still running would keep changing the scale set below.
  engine::Tweens::Kill(rect);
  rect->localScale = {0.1f, 0.1f, 0.1f};
  rect->pivot = startPivot;
  rect->anchoredPosition = point;
  if (Navi) Navi->anchoredPosition = {NaviPos[size_t(naviIndex)], kNaviY};
  static constexpr float kPivotX[3] = {0.2f, 0.5f, 0.8f};
  // For index 0 with start pivot (0.5, 0.5) and W_H (458, 168), the pivot becomes (0.2, -0.1) and
  // the position shifts by -0.3 * 458 = -137.4 and -0.6 * 168 = -100.8.
  PivotV = {kPivotX[naviIndex], -0.1f};
  rect->pivot = PivotV;
  // Moving the pivot without moving the bubble: it now grows out of the pointer's tip.
  rect->anchoredPosition = point + engine::Vec2{(PivotV.x - startPivot.x) * W_H.x,
                                                (PivotV.y - startPivot.y) * W_H.y};
  engine::Tweens::Scale(rect, 1.0f, Time).SetEase(EaseIndex);
}

}  // namespace brelm
