/*
 * Renders each offer panel in a child run of the game under fixed conditions, so that the same
 * shot gives the same picture. RenderOfferShot pins the clock and the random seed before booting,
 * waits for the home screen, sets the level and language, and clears the screen to a plain
 * backdrop. OpenShot then puts the services into the state the panel needs and opens it. The order
 * matters, because clearing the screen closes every open panel and so must come before the offer
 * opens. A step that returns false makes the shot fail.
 */
#include "tools/offer_golden/offer_shots.h"

#include <any>

#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "src/app/DeviceClock.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/HomeGiftService.h"
#include "src/shop/GiftPopController.h"
#include "src/shop/HomeGiftController.h"
#include "src/ui/LangController.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

namespace {

// 2024-03-02 12:00:00 UTC, a Saturday: the weekend pack is on offer.
constexpr int64_t kSaturdayNoon = 1709380800;
// Game time given to a panel after it becomes active, so the picture is taken after its opening
// moves.
constexpr double kSettleSeconds = 1.5;

bool HomeUp() {
  return UIMananger::Instance().GetPeekUIPanel() == "UIMainControl";
}

void PlainBackdrop() {
  // Only the pop-up is under test: the home screen gives way to its backdrop alone, so the image
  // does not change whenever the home screen does.
  UIMananger::Instance().CloseAll();
  if (GameObject* root = ObjectUtil::Instance().UICanvas.Get()) {
    GameObject* bg = GameObject::Create("ShotBackdrop", root);
    bg->transform()->StretchToParent();
    // First among its siblings, so that the panels opened later are drawn over it.
    bg->SetAsFirstSibling();
    GameObjectSp::SetSprite(bg->AddComponent<Image>(), "Assets/UITexture/bg/sky_garden.png");
  }
}

// Sets up and opens one panel, chosen by name. The gift indexes are set before the panel is shown
// so that it opens on the intended pack. A new entry in OfferShots needs a branch here, since an
// unknown name returns false.
bool OpenShot(const OfferShot& shot) {
  GiftPopController& gift = GiftPopController::Instance();
  HomeGiftController& home = HomeGiftController::Instance();
  UIMananger& ui = UIMananger::Instance();
  if (shot.panel == "UIGoldGiftPop") {
    gift.GoldGiftIndex = 1;
    ui.ShowByName(shot.panel);
  } else if (shot.panel == "UIEnergyGiftPop") {
    gift.EnergyGiftIndex = 1;
    ui.ShowByName(shot.panel);
  } else if (shot.panel == "UIKingGiftPop") {
    gift.KingGiftIndex = {0, 1};
    ui.ShowByName(shot.panel);
  } else if (shot.panel == "UINoAdsGift") {
    // The argument is held as an int, and std::any gives it back only to a cast that names exactly
    // that type.
    ui.ShowByName(shot.panel, {}, {std::any(1)});
  } else if (shot.panel == "UIRookieGif") {
    // The second pack of the rotation, two hours into its window.
    HomeGiftService& s = HomeGiftService::Instance();
    s.SetRookieFirst(true);
    s.SetRookieIndex(1);
    s.SetRookieTime(kSaturdayNoon - 7200);
    home.OpenRookieGift();
  } else if (shot.panel == "UISpecialOffer") {
    home.CheckSpecialOffer();
    home.OpenSpecialOffer();
  } else if (shot.panel == "UIWeekGift") {
    home.OpenWeek();
  } else if (shot.panel == "UILevelTarget") {
    // The start panel of a level with the starter card under it.
    ui.ShowByName(shot.panel);
  } else {
    return false;
  }
  return true;
}

}  // namespace

const std::vector<OfferShot>& OfferShots() {
  // Built once and returned by reference, so callers may keep iterators into it.
  static const std::vector<OfferShot> shots = {
      {"gold_gift", "UIGoldGiftPop"}, {"energy_gift", "UIEnergyGiftPop"},
      {"king_gift", "UIKingGiftPop"}, {"noads_gift", "UINoAdsGift"},
      {"rookie_gift", "UIRookieGif"}, {"special_offer", "UISpecialOffer"},
      {"week_gift", "UIWeekGift"},    {"level_card", "UILevelTarget"}};
  return shots;
}

const std::vector<std::pair<std::string, std::string>>& OfferLanguages() {
  // The first name must equal an entry of LangController::LangType, which RenderOfferShot compares
  // it with; the second only goes into file names.
  static const std::vector<std::pair<std::string, std::string>> langs = {
      {"Chinese", "zh"}, {"English", "en"}, {"Arabic", "ar"}};
  return langs;
}

Bitmap RenderOfferShot(const OfferShot& shot, const std::string& work_dir,
                       const std::string& language) {
  return RenderInChild({shot.name, work_dir, "", "the panel never came up"}, [&] {
    // The clock is overridden in milliseconds, hence the factor of 1000, and before the boot so
    // that nothing started there reads the real time.
    DeviceClock::Override([] { return kSaturdayNoon * 1000; });
    GlobalUtil::Seed(11);
    BootGame();
    // Held back before the home screen comes up, so that no offer opens by itself while the shot
    // is being prepared.
    HomeGiftController::Instance().HoldArrivalOffers(true);
    if (!testing::AdvanceUntil(HomeUp, 20)) return false;
    GameUserService::Instance().SetLv(20);
    for (int i = 0; i < LangController::kLanguageCount; ++i)
      if (LangController::LangType[i] == language) {
        bool switched = false;
        // The switch reports back through a callback, so the loop is advanced until it fires or
        // five seconds pass.
        LangController::InitConfig(i, [&] { switched = true; });
        testing::AdvanceUntil([&] { return switched; }, 5);
      }
    PlainBackdrop();
    // The condition is never true, so this simply lets half a second of game time run after the
    // old panels close.
    testing::AdvanceUntil([] { return false; }, 0.5);
    if (!OpenShot(shot)) return false;
    // Opening does not prove the panel is up, so the shot waits up to five seconds for it and
    // otherwise fails.
    if (!testing::AdvanceUntil([&] { return UIMananger::Instance().GetActiveByName(shot.panel); },
                               5))
      return false;
    Loop::Get().Advance(kSettleSeconds);
    return true;
  });
}

}  // namespace brelm
