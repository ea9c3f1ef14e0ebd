/*
 * Stages the win panel with fixed player and level data and has a child process turn it into a
 * bitmap. Stage fills the shared services first, then brings up language, optional video, panel
 * manager and panel in turn, stepping the loop until each reports back. A step that does not
 * finish within its limit makes Stage return false, and the shot fails.
 */
#include "tools/win_golden/win_shots.h"

#include <functional>

#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_assets.h"
#include "src/Script/UIScript/level/RegisterWinTypes.h"
#include "src/Script/UIScript/level/UIGameWin.h"
#include "src/app/GlobalUtil.h"
#include "src/app/PanelTypes.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordService.h"
#include "src/events/CollectController.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/shop/AdvertUtil.h"
#include "src/ui/LangController.h"
#include "src/ui/LangTypes.h"
#include "src/ui/MotionTypes.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

namespace {

// Frame waits only: no clock sync, no network time.
class ShotWaits : public GlobalUtil {
 protected:
  // The base Start is not called; this one only publishes the object as the shared instance.
  void Start() override { GlobalUtil::Instance = this; }
};

// Past the pop (0.3 s), the bar's fill (1 s) and the icons' loads.
constexpr double kSettleSeconds = 1.6;

// The limit counts loop time, not wall time: 5 seconds is about 300 steps of 1/60. The condition
// is tested before each step, so one that already holds costs no frame, and once more after the
// last.
bool Until(const std::function<bool()>& done, double limit) {
  for (double t = 0; t < limit; t += 1.0 / 60) {
    if (done()) return true;
    Loop::Get().Advance(1.0 / 60);
  }
  return done();
}

bool Stage(const WinShot& shot) {
  RegisterPanelTypes();
  RegisterLangTypes();
  RegisterMotionTypes();
  RegisterWinTypes();
  GlobalUtil::Seed(7);
  GameObject* canvas = GameObject::Create("UICanvas");
  UiScreen::MakeRootCanvas(canvas);
  GameObject* bg = GameObject::Create("Backdrop");
  bg->SetParent(canvas, false);
  // Anchors at opposite corners with a zero sizeDelta stretch the backdrop over the whole canvas,
  // whatever the shot's size.
  bg->transform()->anchorMin = {0, 0};
  bg->transform()->anchorMax = {1, 1};
  bg->transform()->sizeDelta = {0, 0};
  bg->AddComponent<Image>()->SetSprite(LoadSpriteNow("Assets/UITexture/bg/sky_garden.png"));
  GameObject::Create("Global")->AddComponent<ShotWaits>();

  // A player on level 12 with three wins toward the bonus, collecting face 1001.
  GameUserService& user = GameUserService::Instance();
  user.GetCurUser("", "", "", [](const GameUser*) {});
  user.SetLv(12);
  user.SetLvWin(2);
  AchiService::Instance().Get(nullptr);
  ActivityService::Instance().Get(nullptr);
  ActivityService::Instance().SetIsUnlockCollect(true);
  CollectService::Instance().GetCollect(nullptr);
  RecordService::Instance().Get(nullptr);
  CollectController::Instance().TargetID = 1001;

  LevelController& level = LevelController::Instance();
  level.levelCnf = std::make_shared<LevelCnf>();
  level.FinishTarget = {{1003, 3}, {1005, 6}};
  level.IsShowAdGlod = true;
  LevelFinishController::Instance().MatchClearNum = 14;

  bool lang = false;
  LangController::NowLanguage = shot.language;
  LangController::InitConfig(shot.language, [&] { lang = true; });
  if (!Until([&] { return lang; }, 5)) return false;
  if (shot.video) {
    // Set before Init, and short enough to fall well inside the 5 second wait below. The video has
    // to be ready before the panel is shown for the two-button layout.
    Settings::Get().Set("ads.standin.ready_delay_seconds", 0.2);
    AdvertUtil::Instance().Init([] {});
    if (!Until([] { return AdvertUtil::Instance().CheckVideo(); }, 5)) return false;
  }
  bool ready = false;
  UIMananger::Instance().Init([&] { ready = true; });
  if (!Until([&] { return ready; }, 5)) return false;
  UIGameWin* win = nullptr;
  UIMananger::Instance().Show<UIGameWin>(false, [&](UIGameWin* p) { win = p; }, {std::any(14)});
  if (!Until([&] { return win != nullptr; }, 5)) return false;
  // Rejects a panel whose layout does not match the shot, in both directions, so a picture is not
  // taken under the wrong name.
  if (win->VideoOffered() != shot.video) return false;
  // The pop and the fill take 1.3 s even if they run one after the other, which leaves 0.3 s for
  // the icons.
  Loop::Get().Advance(kSettleSeconds);
  return true;
}

}  // namespace

const std::vector<WinShot>& WinShots() {
  // Names are file stems, so they must differ. Entries without a size take the default 540 x 960;
  // the others double both sides.
  static const std::vector<WinShot> shots = {{"win_zh", 0, false},
                                             {"win_video_en", 2, true},
                                             {"win_ar", 13, false},
                                             {"win_en_1080", 2, false, 1080, 1920},
                                             {"win_video_ar_1080", 13, true, 1080, 1920}};
  return shots;
}

Bitmap RenderWinShot(const WinShot& shot, const std::string& work_dir) {
  ChildShot child{shot.name, work_dir, "", "the win panel was not staged"};
  child.width = shot.width;
  child.height = shot.height;
  // Stage changes process-wide singletons, so a child per shot keeps one shot's state out of the
  // next.
  return RenderInChild(child, [&] { return Stage(shot); });
}

}  // namespace brelm
