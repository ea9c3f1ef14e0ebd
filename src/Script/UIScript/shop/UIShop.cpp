/*
 * Builds the shop list one entry at a time and drops the pass item or the first pack from it once
 * they are no longer on offer. Start asks ShopController for the table, and the answer starts
 * BuildGrid through InitList; that routine settles the order of entries first, then adds them with
 * a short gap between. OnEnter and OnExit flip entered_, which also decides whether effects found
 * during a build start switched on, so a build may begin off screen and end on it. Buy buttons
 * hand their row number to ShopController. The static fill functions find children by name and
 * need no page.
 */
#include "src/Script/UIScript/shop/UIShop.h"

#include <any>
#include <cstdio>
#include <functional>

#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/effects.h"
#include "engine/ui/text.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/PassService.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/ShopController.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"
#include "src/ui/UIWait.h"

namespace brelm {

namespace {

// Clears the callback first, so a call without parameters leaves none behind from an earlier
// opening. The cast matches only a std::function<void()> stored as such; a bare lambda inside the
// any is passed over and CallBack stays null.
void TakeCallBack(const UIPanel::Params& param) {
  ShopController& shop = ShopController::Instance();
  shop.CallBack = nullptr;
  if (!param.empty())
    if (auto* call = std::any_cast<std::function<void()>>(&param[0])) shop.CallBack = *call;
}

// A child that is missing or has no Text is skipped silently, so templates may leave out labels.
void SetText(engine::GameObject* item, const char* name, const std::string& value) {
  if (auto* t = GameObjectSp::Find<engine::Text>(item, name)) t->SetText(value);
}

// Passes the label's own font size on, truncated to a whole number, because CoinText turns the
// percentage into points when it knows that size.
void SetCoins(engine::GameObject* item, const char* name, int amount, int percent) {
  if (auto* t = GameObjectSp::Find<engine::Text>(item, name))
    t->SetText(UIShop::CoinText(amount, percent, static_cast<int>(t->fontSize)));
}

// Two decimals in all cases: a NewPrice of 5 reads $5.00. snprintf cuts off anything beyond the
// buffer instead of writing past it.
void SetPrice(engine::GameObject* item, const ShopCnf& row) {
  if (auto* price = GameObjectSp::Find<engine::Text>(item, "Price")) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "$%.2f", static_cast<double>(row.NewPrice));
    SetShadowedText(price, buf);
  }
}

}  // namespace

// Wraps all but the last character of the unit text in a size tag and puts that character after it
// at the label's full size. An empty unit text is returned at once, since back() and size() - 1
// need at least one character.
std::string UIShop::CoinText(int amount, int percent, int fontSize) {
  const std::string unit = GameObjectSp::ConversionUnit(amount);
  if (unit.empty()) return unit;
  // Adding 50 before dividing rounds to the nearest point: size 30 at 85 percent gives (2550 + 50)
  // / 100 = 26, where plain division would give 25. Without a font size the tag carries the
  // percentage itself, as in 85%.
  const std::string size = fontSize > 0 ? std::to_string((fontSize * percent + 50) / 100)
                                        : std::to_string(percent) + "%";
  return "<size=" + size + ">" + unit.substr(0, unit.size() - 1) + "</size> " + unit.back();
}

// The row must have a PropsClass with at least one entry, as both are used unchecked; BuildGrid
// lists only such rows. The first entry becomes the large coin figure and the following ones
// become small items in the grid.
void UIShop::FillGiftItem(engine::GameObject* item, const ShopCnf& row,
                          engine::GameObject* propsTemplate) {
  const auto& contents = *row.PropsClass;
  SetCoins(item, "GoldNum", contents.front().PropsNum, 85);
  SetPrice(item, row);
  if (auto* name = GameObjectSp::Find<engine::Text>(item, "GiftName"))
    SetShadowedText(name, LangController::Convert(row.Name ? *row.Name : std::string()));
  engine::GameObject* group = GameObjectSp::FindGameObject(item, "Group1");
  engine::GameObject* grid = group ? GameObjectSp::FindGameObject(group, "Grid") : nullptr;
  // The texts above are already filled by now, so a card lacking its grid or item template still
  // shows coins, price and name.
  if (!grid || !propsTemplate) return;
  // Emptied first so that filling the same card again, or a template with sample children, does
  // not leave extra items beside the new ones.
  GameObjectSp::DestroyChild(grid);
  // Entries past the fourth are granted but have no room on the card.
  for (size_t i = 1; i < contents.size() && i <= 4; ++i) {
    const int id = contents[i].PropsId;
    engine::GameObject* props = engine::Instantiate(propsTemplate, grid);
    props->SetName("Props" + std::to_string(id));
    props->SetActive(true);
    props->transform()->localScale = {1, 1, 1};
    if (auto* icon = GameObjectSp::Find<engine::Image>(props, "Icon"))
      GameObjectSp::SetSprite(icon, PathUtil::Instance().GetPropsIcon(id));
    SetText(props, "Num", std::to_string(contents[i].PropsNum));
    // The id is captured by value because the listener outlives this loop; a tap on a small item
    // only writes a log line.
    if (auto* btn = props->GetComponent<engine::Button>())
      btn->onClick.AddListener([id] { engine::Log::Info("点击到道具：" + std::to_string(id)); });
  }
}

// Needs a non-empty PropsClass just as FillGiftItem does, and reads only its first entry.
void UIShop::FillGoldItem(engine::GameObject* item, const ShopCnf& row) {
  SetCoins(item, "Num", row.PropsClass->front().PropsNum, 80);
  SetPrice(item, row);
  SetText(item, "GoldName", LangController::Convert(row.Name ? *row.Name : std::string()));
  // The ad button inside the item is switched off here; the page's own ad button is the separate
  // ADBtnObj.
  if (engine::GameObject* ad = GameObjectSp::FindGameObject(item, "ADBtn")) ad->SetActive(false);
}

void UIShop::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "scrollRect"), scrollRect);
  ctx.BindRef(TemplateContext::Field(fields, "PassItem"), PassItem);
  ctx.BindRef(TemplateContext::Field(fields, "GiftItem"), GiftItem);
  ctx.BindRef(TemplateContext::Field(fields, "GoldItem"), GoldItem);
  ctx.BindRef(TemplateContext::Field(fields, "PropsItem"), PropsItem);
  ctx.BindRef(TemplateContext::Field(fields, "MoreItem"), MoreItem);
  ctx.BindRef(TemplateContext::Field(fields, "ADBtnObj"), ADBtnObj);
  ctx.Read(fields, "ADGoldIndex", ADGoldIndex);
}

// Publishes the page through ScriptUtil, wires the ad button and requests the table. The callbacks
// hold a handle instead of this, so one that arrives after the page is destroyed does nothing.
void UIShop::Start() {
  ScriptUtil::UIShop = engine::Handle<UIShop>(this);
  engine::Handle<UIShop> self(this);
  if (ADBtnObj)
    if (auto* btn = ADBtnObj->GetComponent<engine::Button>())
      btn->onClick.AddListener([self] {
        if (self) self->OnClickADGoldItem(self->ADGoldIndex);
      });
  ShopController::Instance().GetShopCnf([self] {
    if (self) self->InitList();
  });
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIShop::OnEnter(const Params& param) {
  TakeParts();
  TakeCallBack(param);
  // Set before the particles are switched on, so that entries a running build adds from now on
  // start with their effects active too.
  entered_ = true;
  SetParticles(true, "UIShop OpenAnim AllParticle is Null:");
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  // A routine left from an earlier entry would lower the new blocker too soon, so it is stopped
  // before another is started.
  if (mask_routine_) engine::StopCoroutine(mask_routine_);
  // Must be set before OnResume is called below, which otherwise lowers the blocker at once.
  entry_mask_ = true;
  engine::Handle<UIShop> self(this);
  // The handle is passed as a parameter, so it lives in the coroutine's own frame; a lambda
  // capture would be gone with the temporary lambda after the first suspension.
  mask_routine_ = engine::StartCoroutine(this, [](engine::Handle<UIShop> s) -> engine::Routine {
    co_await engine::WaitForSeconds{kMaskSeconds};
    if (!s) co_return;
    s->entry_mask_ = false;
    if (s->UpMaskBtn) s->UpMaskBtn->SetActive(false);
  }(self));
  OnResume({});
}

// Also runs as the last part of OnEnter. It scrolls the list back to the top, removes the first
// pack if it has been granted since the build, and refreshes the ad button.
void UIShop::OnResume(const Params& param) {
  TakeCallBack(param);
  // Left up by OnExit when the main screen came back on another page: the pager turning here
  // must not find the page frozen.
  if (!entry_mask_ && UpMaskBtn) UpMaskBtn->SetActive(false);
  if (engine::ScrollRect* scroll = scrollRect.Get()) {
    // Ends a scroll still running from an earlier resume, so two tweens do not pull the same list.
    engine::Tweens::Kill(scroll);
    engine::Handle<engine::ScrollRect> s(scroll);
    // Position 1 is the top of the list. Both functions test the handle on each call, because the
    // list may be destroyed while the tween runs.
    engine::Tweens::To([s] { return s ? s->verticalNormalizedPosition() : 1.0f; },
                       [s](float v) {
                         if (s) s->SetVerticalNormalizedPosition(v);
                       },
                       1.0f, kScrollTopSeconds)
        .SetTarget(scroll);
  }
  if (GiftItemClone && AchiService::Instance().GetBuyIndex(0)) {
    engine::Destroy(GiftItemClone.Get());
    GiftItemClone = {};
  }
  if (ADBtnObj) AdvertUtil::Instance().IsShowAD(ADBtnObj.Get());
}

void UIShop::OnExit(const Params& param) {
  (void)param;
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  entered_ = false;
  SetParticles(false, "UIShop OnExit AllParticle is Null:");
}

// Handles go empty when their item is destroyed, for example after the first pack is removed;
// those are logged with their index and the rest are still switched.
void UIShop::SetParticles(bool on, const char* warning) {
  for (size_t i = 0; i < AllParticle.size(); ++i) {
    if (engine::GameObject* p = AllParticle[i].Get())
      p->SetActive(on);
    else
      engine::Log::Warning(warning + std::to_string(i));
  }
}

// Stops a build still in progress, so that two routines do not fill the same grid; the new one
// clears whatever the old one had placed.
void UIShop::InitList() {
  if (build_routine_) engine::StopCoroutine(build_routine_);
  build_routine_ = engine::StartCoroutine(this, BuildGrid());
}

// GridBuilt stays false until the last entry is placed, and a build that is stopped halfway leaves
// it false until a later one finishes.
engine::Routine UIShop::BuildGrid() {
  grid_built_ = false;
  AllParticle.clear();
  entries_.clear();
  // These handles and the particle list refer to items of the previous build, so they are reset
  // together with the children they point to.
  PassItemClone = {};
  GiftItemClone = {};
  GameObjectSp::DestroyChild(Grid.Get());
  co_await engine::WaitFixedStep{};
  // The pass item takes a place only when the pass is unlocked and not yet active. It is pushed
  // first and so heads the list.
  const bool passSlot =
      !PassService::Instance().IsActive() && ActivityService::Instance().IsUnlockPassport();
  if (passSlot) entries_.push_back(-1);
  const auto& table = ShopController::Instance().shopCnfs;
  const bool row0Granted = AchiService::Instance().GetBuyIndex(0);
  if (table)
    for (int r = 0; r < static_cast<int>(table->size()); ++r) {
      // Only row 0 has this check. With the pass on offer, row 0 granted and three filled rows in
      // the table, entries_ becomes -1, 1, 2.
      if (r == 0 && row0Granted) continue;
      const auto& contents = (*table)[r].PropsClass;
      // Rows without contents are dropped here, which is what lets the fill functions call front()
      // without a test.
      if (contents && !contents->empty()) entries_.push_back(r);
    }
  for (size_t i = 0; i < entries_.size(); ++i) {
    // No wait before the first entry, so five entries take four gaps, or 0.4 seconds.
    if (i) co_await engine::WaitForSeconds{kEntryGapSeconds};
    if (entries_[i] < 0)
      AddPassItem();
    else
      AddRowItem(entries_[i]);
  }
  grid_built_ = true;
}

// Returns null when the grid or the template is missing, so callers must test the result before
// filling the item.
engine::GameObject* UIShop::Place(engine::GameObject* tmpl, const std::string& name) {
  if (!Grid || !tmpl) return nullptr;
  engine::GameObject* item = engine::Instantiate(tmpl, Grid.Get());
  item->SetName(name);
  item->SetActive(true);
  item->transform()->localScale = {1, 1, 1};
  return item;
}

void UIShop::CollectParticles(engine::GameObject* item) {
  for (auto* p : item->GetComponentsInChildren<engine::ParticleSystem>(false)) {
    AllParticle.emplace_back(p->gameObject());
    // Sparkles play only while the page is the one shown; a page built off screen stays still.
    p->gameObject()->SetActive(entered_);
  }
}

void UIShop::AddPassItem() {
  engine::GameObject* item = Place(PassItem.Get(), "PassItem");
  if (!item) return;
  PassItemClone = engine::Handle<engine::GameObject>(item);
  engine::Handle<UIShop> self(this);
  // The listener reaches the page through a handle, as ShopController keeps the list of listeners
  // and the page may be gone when it is called.
  ShopController::Instance().PassAction.push_back([self](bool active) {
    if (self) self->SetPassItem(active);
  });
  if (auto* btn = GameObjectSp::Find<engine::Button>(item, "ActiveBtn"))
    btn->onClick.AddListener([] {
      engine::Log::Info("点击通行证");
      ShopController::Instance().OnClickPassItem();
    });
  CollectParticles(item);
}

// Acts only on activation. Clearing the handle afterwards makes a repeated notice harmless.
void UIShop::SetPassItem(bool active) {
  engine::Log::Info("通行证修改");
  if (active && PassItemClone) {
    engine::Destroy(PassItemClone.Get());
    PassItemClone = {};
  }
}

// The row must be an index taken from entries_. More than one content entry makes it a pack, a
// single one makes it a coin item, and the row number goes into the object's name, as in
// GoldItem7.
void UIShop::AddRowItem(int row) {
  const ShopCnf& cnf = (*ShopController::Instance().shopCnfs)[row];
  const bool pack = IsPack(cnf);
  engine::GameObject* item =
      Place(pack ? GiftItem.Get() : GoldItem.Get(),
            (pack ? "GiftItem" : "GoldItem") + std::to_string(row));
  if (!item) return;
  engine::Handle<UIShop> self(this);
  auto* buy = GameObjectSp::Find<engine::Button>(item, "BuyBtn");
  if (pack) {
    // Only row 0 is remembered, since it is the one item that OnResume or its own button may take
    // away again.
    if (row == 0) GiftItemClone = engine::Handle<engine::GameObject>(item);
    FillGiftItem(item, cnf, PropsItem.Get());
    if (buy)
      buy->onClick.AddListener([self, row] {
        ShopController::Instance().OnClickGiftItem(row);
        AchiService& achi = AchiService::Instance();
        if (row != 0 || achi.GetBuyIndex(0)) return;
        // The first pack is sold once: it leaves the list as soon as it is granted.
        achi.AddBuyIndexRecord(0);
        achi.SynCacheData();
        if (self && self->GiftItemClone) {
          engine::Destroy(self->GiftItemClone.Get());
          self->GiftItemClone = {};
        }
      });
  } else {
    FillGoldItem(item, cnf);
    if (buy) buy->onClick.AddListener([row] { ShopController::Instance().OnClickGoldItem(row); });
  }
  CollectParticles(item);
}

void UIShop::OnClickADGoldItem(int index) {
  ShopController::Instance().OnClickADGoldItem(index, AdvertUtil::kDescShopCoin, false);
}

}  // namespace brelm
