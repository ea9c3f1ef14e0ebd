/*
 * Shows the items on offer in the current area and lets the player buy them with stars. OnEnter()
 * draws the progress, installs itself as the renderer of LockAreaController and asks for the
 * offer, which comes back through InitItem(). An empty grid is filled from scratch; otherwise
 * RefreshInitGrid() reuses the rows, plays out the finished ones and, unless a chest is due, adds
 * what is newly on offer. A purchase runs from OnClickItem() through the star animation back to
 * the controller, with the mask up meanwhile.
 */
#include "src/Script/UIScript/home/UILockArea.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "src/Script/UIScript/home/UILockAreaItemAnim.h"
#include "src/Script/UIScript/home/UILockAreaStartEndAnim.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/LockAreaController.h"
#include "src/level/LevelController.h"
#include "src/ui/BoxProShowAnim.h"
#include "src/ui/GeneralRewardShow.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {

void SetText(engine::GameObject* root, const char* name, const std::string& value) {
  if (auto* t = root ? GameObjectSp::Find<engine::Text>(root, name) : nullptr) t->SetText(value);
}

}  // namespace

void UILockArea::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(TemplateContext::Field(fields, "ExpectText"), ExpectText);
  ctx.BindRef(TemplateContext::Field(fields, "StartAnimObj"), StartAnimObj);
  ctx.BindRef(TemplateContext::Field(fields, "GeneralReward"), GeneralReward);
  ctx.BindRef(TemplateContext::Field(fields, "Title"), Title);
  ctx.BindRef(TemplateContext::Field(fields, "ProText"), ProText);
  ctx.BindRef(TemplateContext::Field(fields, "BoxProShowAnim"), BoxProShowAnimRef);
  ctx.BindRef(TemplateContext::Field(fields, "UILockAreaItemAnim"), ItemAnim);
  ctx.BindRef(TemplateContext::Field(fields, "ScrollRectCom"), ScrollRectCom);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "ViewBtn"), ViewBtn);
  ctx.BindRef(TemplateContext::Field(fields, "BoxBtn"), BoxBtn);
}

void UILockArea::Start() {
  engine::Handle<UILockArea> self(this);
  // Wraps a method as a listener that ignores taps while Blocked() is true and does nothing once
  // the panel is gone.
  auto guard = [self](void (UILockArea::*op)()) {
    return [self, op] {
      if (UILockArea* p = self.Get(); p && !p->Blocked()) (p->*op)();
    };
  };
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UILockArea::OnClickClose));
  if (ViewBtn) ViewBtn->onClick.AddListener(guard(&UILockArea::OnClickViewBtn));
  if (BoxBtn) BoxBtn->onClick.AddListener(guard(&UILockArea::OnClickBoxShow));
}

void UILockArea::Mask(bool on) {
  if (UpMaskBtn && UpMaskBtn->activeSelf() != on) UpMaskBtn->SetActive(on);
}

void UILockArea::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  SetRect(25);
  InitPro();
  engine::Handle<UILockArea> self(this);
  LockAreaController& rules = LockAreaController::Instance();
  // Both callbacks are in place before GetRenderItemData() asks for the offer, so the answer finds
  // its receiver.
  rules.RenderData = [self](const std::vector<AreaCnf>& rows) {
    if (UILockArea* p = self.Get()) p->InitItem(rows);
  };
  rules.TestRenderRefressh = [self] {
    UILockArea* p = self.Get();
    if (!p || !p->Grid) return;
    // The children are copied first, so the loop does not walk the grid's own list while rows are
    // being destroyed.
    std::vector<engine::GameObject*> rows(p->Grid->children().begin(), p->Grid->children().end());
    for (auto* r : rows) engine::Destroy(r);
  };
  rules.GetRenderItemData();
}

void UILockArea::OnExit(const Params& param) {
  // The base class gets empty parameters; the first one may be a callback for this panel and runs
  // after the base exit. It has to be stored as exactly std::function<void()>: any_cast gives null
  // for a bare lambda, which would then be skipped.
  UIEffectPanel::OnExit({});
  if (!param.empty())
    if (auto* fn = std::any_cast<std::function<void()>>(&param[0]); fn && *fn) (*fn)();
}

void UILockArea::InitPro() {
  AreaService& area = AreaService::Instance();
  AreaCnfController& cnf = AreaCnfController::Instance();
  const AreaNameCnf* name = cnf.FindAreaName(area.AreaIndex());
  if (Title) Title->SetText(LangController::Convert(name && name->AreaName ? *name->AreaName : ""));
  // Tables that are not loaded count as 0 items. With 4 bought out of 10 the text reads "4/10" and
  // the bar has its one box at 10.
  const int total = cnf.AreaCnfs ? int(cnf.AreaCnfs->size()) : 0;
  const int bought = int(area.AreaOld().size());
  if (ProText) ProText->SetText(std::to_string(bought) + "/" + std::to_string(total));
  if (BoxProShowAnim* bar = BoxProShowAnimRef.Get()) {
    bar->SetBoxNum(bought, {total});
    bar->StartAnim(false);
  }
  const auto& boxes = area.BoxIndex();
  // The notice needs three things at once: the area is complete, its index is in the chest list,
  // and it is the last area. With a MaxIndex of 8 it stays hidden in area 7 even when that area is
  // finished.
  const bool finished = LockAreaController::IsComplete() &&
                        std::find(boxes.begin(), boxes.end(), area.AreaIndex()) != boxes.end() &&
                        area.AreaIndex() == cnf.MaxIndex();
  if (ExpectText && ExpectText->activeSelf() != finished) ExpectText->SetActive(finished);
}

void UILockArea::InitItem(const std::vector<AreaCnf>& rows) {
  if (ScrollRectCom) ScrollRectCom->vertical = false;
  // A grid routine still waiting from an earlier offer is stopped here, so it cannot add rows of
  // the old offer to the new one.
  engine::StopAllCoroutines(this);
  if (!Grid) return;
  if (Grid->childCount() == 0)
    engine::StartCoroutine(this, InitGrid(rows));
  else
    engine::StartCoroutine(this, RefreshInitGrid(rows));
}

engine::GameObject* UILockArea::NewRow(const AreaCnf& cnf) {
  if (!Item || !Grid) return nullptr;
  engine::GameObject* row = engine::Instantiate(Item.Get(), Grid.Get());
  // The clone is switched on and scaled explicitly, so the row does not depend on the state the
  // template object was left in.
  row->SetActive(true);
  row->transform()->localScale = {1, 1, 1};
  FillRow(row, cnf);
  return row;
}

void UILockArea::FillRow(engine::GameObject* row, const AreaCnf& cnf) {
  LangController::SetUILang(row);
  const int area = AreaService::Instance().AreaIndex();
  if (auto* icon = GameObjectSp::Find<engine::Image>(row, "Icon"))
    GameObjectSp::SetSprite(icon, PathUtil::Instance().GetAreaItemIcon(area, cnf.icon.value_or("")));
  SetText(row, "DesText", LangController::Convert(cnf.Desc.value_or("")));
  engine::GameObject* starIcon = row->FindDeep("StarIcon");
  if (engine::GameObject* btnObj = row->FindDeep("GetBtn")) {
    // Reused rows pass through here as well as new ones, so the button's visibility and scale are
    // put back each time.
    btnObj->SetActive(true);
    btnObj->transform()->localScale = {1, 1, 1};
    if (auto* btn = btnObj->GetComponent<engine::Button>()) {
      // Without this a reused row would keep its earlier listener, and one tap would act on the
      // old item as well as the new one.
      btn->onClick.RemoveAllListeners();
      engine::Handle<UILockArea> self(this);
      engine::Handle<engine::GameObject> hs(starIcon);
      // The index is copied because the listener outlives the cnf reference; the row data is
      // looked up again at the tap.
      const int index = cnf.AreaIndex;
      btn->onClick.AddListener([self, hs, index] {
        if (UILockArea* p = self.Get(); p && !p->Blocked()) p->OnClickItem(hs.Get(), index);
      });
    }
  }
  if (auto* cost = GameObjectSp::Find<engine::Text>(row, "StarText")) {
    cost->SetText("x" + std::to_string(cnf.Cost));
    GameObjectSp::SetFontColor(cost, CostColor(GameUserService::Instance().Star(), cnf.Cost));
  }
  if (auto* anim = row->GetComponent<UILockAreaStartEndAnim>()) {
    anim->StartAnim();
    // AnewInitGrid() reads this index back to tell which items already have a row.
    anim->SetAreaIndex(cnf.AreaIndex);
  }
}

// The rows are taken by value, since a coroutine may go on after its caller's list is gone. The
// other two grid routines do the same.
engine::Routine UILockArea::InitGrid(std::vector<AreaCnf> rows) {
  for (const AreaCnf& r : rows) NewRow(r);
  co_await engine::WaitFixedStep{};
}

engine::Routine UILockArea::RefreshInitGrid(std::vector<AreaCnf> rows) {
  int shift = 0;
  std::vector<engine::GameObject*> existing(Grid->children().begin(), Grid->children().end());
  engine::Handle<UILockArea> self(this);
  for (size_t r = 0; r < existing.size(); ++r) {
    engine::GameObject* row = existing[r];
    engine::GameObject* btn = row->FindDeep("GetBtn");
    if (btn && btn->activeInHierarchy()) {
      // A finished row has no entry in the new offer, so the rows after it read one place earlier.
      // With three rows, the middle one finished and two items on offer, row 0 takes item 0 and
      // row 2 takes item 1.
      const size_t k = r - size_t(shift);
      if (k < rows.size()) FillRow(row, rows[k]);
      continue;
    }
    auto* anim = row->GetComponent<UILockAreaStartEndAnim>();
    if (!anim) continue;
    // A row whose button is hidden counts as bought. The mask goes up for its end animation and
    // comes down when the chest check answers.
    Mask(true);
    shift = 1;
    anim->FinishEndAnim([self] {
      UILockArea* p = self.Get();
      if (!p) return;
      LockAreaController::Instance().JudgeIsOpenBox([p](bool chest) {
        p->Mask(false);
        // A due chest takes over here, and no new rows are added on this path.
        if (chest) {
          LockAreaController::Instance().GetAreaBox();
          return;
        }
        // The check may have recomputed the offer: add rows for what is on offer now.
        std::vector<AreaCnf> now;
        for (int v : AreaService::Instance().AreaNow())
          if (const AreaCnf* r = LockAreaController::Instance().FindRow(v)) now.push_back(*r);
        engine::StartCoroutine(p, p->AnewInitGrid(now));
      });
    });
  }
  co_await engine::WaitNextFrame{};
}

engine::Routine UILockArea::AnewInitGrid(std::vector<AreaCnf> rows) {
  co_await engine::WaitFixedStep{};
  std::vector<int> shown;
  for (engine::GameObject* row : Grid->children())
    if (auto* anim = row->GetComponent<UILockAreaStartEndAnim>()) shown.push_back(anim->GetAreaIndex());
  // Adds only what is missing: with items 2 and 5 shown and 5 and 6 on offer, just 6 gets a new
  // row.
  for (const AreaCnf& r : rows)
    if (std::find(shown.begin(), shown.end(), r.AreaIndex) == shown.end()) NewRow(r);
  co_await engine::WaitFixedStep{};
}

void UILockArea::OnClickItem(engine::GameObject* endObj, int areaIndex) {
  const AreaCnf* found = LockAreaController::Instance().FindRow(areaIndex);
  if (!found) return;
  const AreaCnf row = *found;
  GameUserService& user = GameUserService::Instance();
  // Having exactly the price is enough: 3 stars buy an item that costs 3. With fewer, the player
  // gets a tip and is sent to a level, with a callback that hides this panel.
  if (user.Star() < row.Cost) {
    ComUtil::Tips(LockAreaController::kNoStars, LockAreaController::kTipSeconds);
    std::function<void()> hide = [] { UIMananger::Instance().Hide<UILockArea>(); };
    LevelController::Instance().Start({hide});
    return;
  }
  Mask(true);
  engine::Handle<UILockArea> self(this);
  // The purchase is reported to the controller even if the panel has gone during the animation;
  // only lifting the mask needs the panel.
  auto done = [self, areaIndex] {
    LockAreaController::Instance().OnClickItem(areaIndex);
    if (UILockArea* p = self.Get()) p->Mask(false);
  };
  // Without the animation component the purchase goes through at once, so a template lacking it
  // can still sell items.
  if (UILockAreaItemAnim* anim = ItemAnim.Get())
    anim->PlayStarAnim(StartAnimObj.Get(), endObj, row.Cost, user.Star(), done);
  else
    done();
}

void UILockArea::OnClickClose() { UIMananger::Instance().Hide<UILockArea>(); }

void UILockArea::OnClickViewBtn() { LockAreaController::Instance().OnClickViewArea(); }

void UILockArea::OnClickBoxShow() {
  const auto& boxes = AreaCnfController::Instance().AreaBoxCnfs;
  const int index = AreaService::Instance().AreaIndex();
  engine::GameObject* bubble = GeneralReward.Get();
  // Area indexes start at 1 and the chest table at 0, so area 3 reads entry 2. An index below 1 or
  // past the table's end shows no preview.
  if (!bubble || !boxes || index < 1 || size_t(index) > boxes->size()) return;
  const auto& list = (*boxes)[size_t(index - 1)].PropsClass;
  bubble->SetActive(true);
  if (auto* show = bubble->GetComponent<GeneralRewardShow>()) {
    // A chest row without a reward list is shown as an empty list, which also replaces rewards
    // left from an earlier preview.
    show->SetReward(list ? *list : std::vector<PropsClass>{});
    show->SetPos(kPreviewAt, kPreviewPointer);
  }
}

}  // namespace brelm
