/*
 * Decides the visibility of the home strip's buttons, on each enable and whenever the home
 * controller asks for a refresh. RefreshBtn settles the level-gated events and offers directly,
 * while ChainBadge asks about the scheduled events one by one through nested callbacks. Buttons
 * that were switched on but depend on a table are hidden again if that table proves unusable. The
 * end of a chain calls ChainDone.
 */
#include "src/Script/UIScript/events/UIHomeActControl.h"

#include "engine/platform/log.h"
#include "src/data/service/GameUserService.h"
#include "src/events/CollectController.h"
#include "src/events/PassportController.h"
#include "src/events/TreasureController.h"
#include "src/events/HomeActController.h"
#include "src/home/HomePopController.h"
#include "src/level/LevelController.h"
#include "src/shop/HomeGiftController.h"

namespace brelm {
namespace {

// Skips an empty handle and a button already in the wanted state, so repeated refreshes don't
// toggle objects needlessly.
void Show(const engine::Handle<engine::GameObject>& btn, bool on) {
  if (engine::GameObject* o = btn.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void UIHomeActControl::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  struct {
    const char* name;
    engine::Handle<engine::GameObject>* slot;
  } slots[] = {
      {"CollectBtn", &CollectBtn}, {"PassportBtn", &PassportBtn}, {"BadgeBtn", &BadgeBtn},
      {"TreasureBtn", &TreasureBtn}, {"RoadRaceBtn", &RoadRaceBtn}, {"TrophyBtn", &TrophyBtn},
      {"FlyBtn", &FlyBtn}, {"PlantBtn", &PlantBtn}, {"KingBtn", &KingBtn}, {"NoAdBtn", &NoAdBtn},
      {"ZhouBtn", &ZhouBtn}, {"HotSellBtn", &HotSellBtn}, {"NoviceBtn", &NoviceBtn},
  };
  for (auto& s : slots) ctx.BindRef(TemplateContext::Field(fields, s.name), *s.slot);
}

void UIHomeActControl::Awake() {
  ChainDone = [] { HomePopController::Instance().JudgePop(); };
  // The refresh callback is registered once per strip; a second registration would run every
  // refresh twice.
  if (subscribed_) return;
  subscribed_ = true;
  engine::Handle<UIHomeActControl> self(this);
  HomeActController::Instance().AddRefreshHomeBtn([self] {
    if (UIHomeActControl* strip = self.Get()) strip->RefreshBtn();
  });
}

void UIHomeActControl::OnEnable() { RefreshBtn(); }

bool UIHomeActControl::ShowNoAd(bool noAd, int lv) {
  // The threshold level itself counts: with ShowIntersLv at 20, level 19 hides the button and
  // level 20 shows it, unless ads are already removed.
  return !noAd && lv >= LevelController::Instance().ShowIntersLv;
}

void UIHomeActControl::RefreshBtn() {
  auto& act = HomeActController::Instance();
  act.JudgeCollect(CollectBtn.Get());
  act.JudgePassport(PassportBtn.Get());
  act.JudgeTreasure(TreasureBtn.Get());
  // Has to follow the three Judge calls above, because it checks only the buttons they left
  // active.
  HideWithoutTables();
  ChainBadge();
  auto& gift = HomeGiftController::Instance();
  Show(ZhouBtn, gift.CheckWeek());
  Show(HotSellBtn, gift.CheckSpecialOffer());
  Show(NoviceBtn, gift.CheckRookie());
  act.JudgeSaveKing(KingBtn.Get());
  auto& user = GameUserService::Instance();
  Show(NoAdBtn, ShowNoAd(user.NoAd(), user.Lv()));
}

// An event whose table is missing or broken keeps its button hidden; the others go on.
void UIHomeActControl::HideWithoutTables() {
  auto hide = [](engine::Handle<engine::GameObject> btn, const char* table) {
    // The handle and table name are copied into the callback, which may run after this function
    // has returned.
    return [btn, table] {
      engine::Log::Error(std::string("UIHomeActControl: the table ") + table +
                         " is missing or broken; its button stays hidden");
      Show(btn, false);
    };
  };
  // A hidden button needs no check, so its table is not requested here.
  if (CollectBtn && CollectBtn->activeSelf())
    CollectController::Instance().GetCnfData(nullptr, hide(CollectBtn, CollectController::kCnfPath));
  if (PassportBtn && PassportBtn->activeSelf()) {
    auto broken = hide(PassportBtn, "passport/");
    // Hiding has two routes: the load reports failure, or it succeeds but the tables turn out
    // unusable.
    PassportController::Instance().GetData(
        [broken] {
          if (!PassportController::Instance().TablesUsable()) broken();
        },
        broken);
  }
  if (TreasureBtn && TreasureBtn->activeSelf()) {
    auto broken = hide(TreasureBtn, TreasureController::kCnfPath);
    TreasureController::Instance().GetCnf(
        [broken] {
          auto& rows = TreasureController::Instance().treasureCnfs;
          // A load that succeeds with no rows is treated like a broken table.
          if (!rows || rows->empty()) broken();
        },
        broken);
  }
}

// Each link waits for the one before; a strip destroyed meanwhile ends the chain quietly, but
// the buttons of a hidden page are still set, and the arrival chain then finds no main screen.
void UIHomeActControl::ChainBadge() {
  engine::Handle<UIHomeActControl> self(this);
  // A counter rather than a flag, because a refresh can start a second chain while the first still
  // waits. With two open, the first to finish leaves 1 and Deciding stays true until the second
  // brings it to 0.
  ++chains_open_;
  auto& act = HomeActController::Instance();
  act.JudgeBadge([self](bool b) {
    UIHomeActControl* s = self.Get();
    // Every link looks the strip up again, since it may have been destroyed while the answer was
    // pending.
    if (!s) return;
    Show(s->BadgeBtn, b);
    HomeActController::Instance().JudgeRoadRace([self](bool r) {
      UIHomeActControl* s = self.Get();
      if (!s) return;
      Show(s->RoadRaceBtn, r);
      HomeActController::Instance().JudgeTrophy([self](bool t) {
        UIHomeActControl* s = self.Get();
        if (!s) return;
        Show(s->TrophyBtn, t);
        HomeActController::Instance().JudgeFly([self](bool f) {
          UIHomeActControl* s = self.Get();
          if (!s) return;
          Show(s->FlyBtn, f);
          HomeActController::Instance().JudgePlant([self](bool p) {
            UIHomeActControl* s = self.Get();
            if (!s) return;
            Show(s->PlantBtn, p);
            // Lowered before ChainDone runs, so code called from there no longer sees this chain
            // as open.
            --s->chains_open_;
            if (s->ChainDone) s->ChainDone();
          });
        });
      });
    });
  });
}

}  // namespace brelm
