/*
 * Fills a list row for one area and can be called again on the same row for another, so it sets
 * both states of what it shows. InitItem writes the texts and the map, LookOf picks the look from
 * the player's current area, and Apply switches the parts to it. A finished row's button opens the
 * area viewer in place of the list.
 */
#include "src/Script/UIScript/home/UIAreaItem.h"

#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/Script/UIScript/home/UIArea.h"
#include "src/Script/UIScript/home/UIAreaShow.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AreaService.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/AreaController.h"
#include "src/home/estate/LockAreaController.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {

// A missing part is skipped, and one already in the wanted state is left untouched.
void Show(engine::GameObject* root, const char* name, bool on) {
  if (engine::GameObject* o = root ? root->FindDeep(name) : nullptr; o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

// With the player in area 4, area 3 is finished and area 5 locked; area 4 itself shows progress
// until it is complete, then counts as finished although the player has not moved on.
UIAreaItem::Look UIAreaItem::LookOf(int n, int current, bool currentComplete) {
  if (n < current) return Look::Finished;
  if (n > current) return Look::Locked;
  return currentComplete ? Look::Finished : Look::Progress;
}

// 3 of 12 gives 0.25 * 606 = 151.5. Nothing bought gives 0 and so -1, as does an item count of 0,
// which is never divided by.
float UIAreaItem::BarWidth(int bought, int items) {
  const float w = items > 0 ? float(bought) / float(items) * kBarWidth : 0;
  return w < 1 ? -1 : w;
}

void UIAreaItem::InitItem(int area) {
  NowIndex = area;
  const AreaNameCnf* row = AreaCnfController::Instance().FindAreaName(area);
  // Keeps a copy of the config row for Apply. An area without one gets an empty name and a total
  // of 0.
  areaNameCnf = row ? std::optional<AreaNameCnf>(*row) : std::nullopt;
  engine::GameObject* item = gameObject()->childCount() ? gameObject()->GetChild(0) : nullptr;
  if (!item) return;
  const std::string name = LangController::Convert(row && row->AreaName ? *row->AreaName : "");
  for (const char* n : {"AreaName", "AreaName2"})
    if (auto* t = GameObjectSp::Find<engine::Text>(item, n)) t->SetText(name);
  if (auto* t = GameObjectSp::Find<engine::Text>(item, "AreaNum"))
    t->SetText(LangController::Convert("区域") + " " + std::to_string(area));
  if (auto* img = item->GetComponent<engine::Image>())
    GameObjectSp::SetSprite(img, PathUtil::Instance().GetAreaMap(area));
  Apply(LookOf(area, AreaService::Instance().AreaIndex(), LockAreaController::IsComplete()));
  engine::RectTransform* rt = item->transform();
  // A reused row may still be growing from its last use; that tween would fight the new start
  // scale. SetTarget below is what lets this Kill find the tween.
  engine::Tweens::Kill(rt);
  rt->localScale = {0.9f, 0.9f, 1};
  engine::Tweens::Scale(rt, 1.0f, 0.3f).SetEase(engine::Ease::OutBack).SetTarget(rt);
}

void UIAreaItem::Apply(Look look) {
  // Needs the first child to exist; InitItem returns early without one.
  engine::GameObject* item = gameObject()->GetChild(0);
  const bool locked = look == Look::Locked;
  Show(item, "AreaName", !locked);
  Show(item, "AreaName2", locked);
  Show(item, "Pro", look == Look::Progress);
  Show(item, "FinishCom", look == Look::Finished);
  Show(item, "ViewBtn", look == Look::Finished);
  Show(item, "LockImg", locked);
  // Asks for a redraw only when the grey really changes.
  if (auto* img = item->GetComponent<engine::Image>(); img && img->grey != locked) {
    img->grey = locked;
    img->SetVerticesDirty();
  }
  if (auto* t = GameObjectSp::Find<engine::Text>(item, "AreaNum"))
  {
    t->color = locked ? engine::Color{69 / 255.f, 78 / 255.f, 103 / 255.f, 1} : engine::Color{118 / 255.f, 48 / 255.f, 51 / 255.f, 1};
    t->SetVerticesDirty();
  }
  if (engine::GameObject* btn = item->FindDeep("ViewBtn"))
    if (auto* b = btn->GetComponent<engine::Button>()) {
      // Cleared for each look, because a reused row would otherwise stack listeners, and one that
      // is now locked would still react. The new listener reads NowIndex at the click.
      b->onClick.RemoveAllListeners();
      if (look == Look::Finished) {
        engine::Handle<UIAreaItem> self(this);
        b->onClick.AddListener([self] {
          if (UIAreaItem* i = self.Get()) i->OnClickItem();
        });
      }
    }
  // The bar and its text are filled only for the area in progress; in the other looks "Pro" is
  // hidden.
  if (look != Look::Progress) return;
  const int bought = int(AreaService::Instance().AreaOld().size());
  const int total = areaNameCnf ? areaNameCnf->UnlockNum : 0;
  if (engine::GameObject* bar = item->FindDeep("ProImg")) {
    engine::RectTransform* rt = bar->transform();
    // Pins the bar to its parent's left edge, so that a change of width grows it to the right
    // only; the vertical values are kept.
    rt->anchorMin = {0, rt->anchorMin.y};
    rt->anchorMax = {0, rt->anchorMax.y};
    rt->pivot = {0, rt->pivot.y};
    rt->anchoredPosition = {0, rt->anchoredPosition.y};
    rt->sizeDelta = {BarWidth(bought, total), rt->sizeDelta.y};
    // The -1 from BarWidth hides the bar here.
    bar->SetActive(BarWidth(bought, total) > 0);
  }
  if (auto* t = GameObjectSp::Find<engine::Text>(item, "ProText"))
    t->SetText(std::to_string(bought) + "/" + std::to_string(total));
}

void UIAreaItem::OnClickItem() {
  engine::Log::Info("查看=========");
  // The home background stays off while the viewer is open; UIAreaShow turns it on again when it
  // closes.
  if (engine::GameObject* bg = AreaController::Instance().HomeBG.Get()) bg->SetActive(false);
  UIMananger::Instance().ShowByName(
      UIAreaShow::kName, [](UIPanel*) { UIMananger::Instance().Hide<UIArea>(); }, {NowIndex});
}

}  // namespace brelm
