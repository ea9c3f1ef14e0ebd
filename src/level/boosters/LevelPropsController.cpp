/*
 * Loads a booster's effect template, places it under the level screen and starts it, with an
 * overlay panel covering the load. The hammer works in two steps: its load callback arms it by
 * storing the handle, PropsAnimId and the waiting flag, and a later tile tap goes through
 * OnClickPlayAnim into that same effect. The effect's CallBack then ends the wait and lowers the
 * board. The shuffle and the colour ball need no pick and run on as soon as they are loaded.
 */
#include "src/level/boosters/LevelPropsController.h"

#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/ui/graphic.h"
#include "src/Script/UIScript/team/UINull.h"
#include "src/app/ComUtil.h"
#include "src/app/DebugUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/app/UIMananger.h"
#include "src/level/LevelController.h"
#include "src/level/board/GameItem.h"
#include "src/level/boosters/LevelPropsAnim.h"
#include "src/level/boosters/LevelPropsAnim10001.h"
#include "src/level/boosters/LevelPropsAnim10002.h"
#include "src/ui/LangController.h"
#include "src/ui/UIWait.h"

namespace brelm {

namespace {

constexpr float kTipSeconds = 0.8f;
// Above the level screen and its hammer mask, below tips.
constexpr int kBoardOnTopOrder = 21;

// The effect under the level screen's root at (0, 0), scale 1; null without a level screen.
engine::GameObject* Place(const std::shared_ptr<const engine::Template>& tpl) {
  // Looked up when the load completes, not when it was requested, so a level screen that closed in
  // between gives null here and callers must check.
  engine::GameObject* root = ObjectUtil::Instance().UILevel.Get();
  if (!root || !tpl) return nullptr;
  engine::GameObject* fx = tpl->Instantiate(root);
  fx->transform()->SetLocalPosition({0, 0, 0});
  fx->transform()->localScale = {1, 1, 1};
  // Effects are not panels, so the panel manager does not put their texts into the language.
  LangController::SetUILang(fx);
  return fx;
}

void HideWait() { UIMananger::Instance().Hide<UIWait>(); }
void HideNull() { UIMananger::Instance().Hide<UINull>(); }

}  // namespace

// Touches only the runner's own fields: an effect on screen is not destroyed and the board keeps
// its current sorting.
void LevelPropsController::Reset() {
  IsPropsWaitAnim = false;
  PropsAnimId = 10000;
  LevelPropsAnim10001Ref = {};
}

void LevelPropsController::SetBoardOnTop(bool on) {
  engine::GameObject* board = ObjectUtil::Instance().UILevelShowContent.Get();
  if (!board) return;
  engine::Canvas* canvas = board->GetComponent<engine::Canvas>();
  // The Canvas is added on first use and stays on the board; lowering the board later only
  // switches overrideSorting off.
  if (!canvas) canvas = board->AddComponent<engine::Canvas>();
  canvas->overrideSorting = on;
  canvas->sortingOrder = kBoardOnTopOrder;
}

void LevelPropsController::OnClickProps10001(std::function<void()> call) {
  UIMananger::Instance().Show<UIWait>(UIPanel::Params{0.01f});
  ResManager::Instance().Load<engine::Template>(
      kHammerPath,
      [this, call](std::shared_ptr<const engine::Template> tpl) {
        // Comes before the checks, so the early returns below do not leave the wait overlay up.
        HideWait();
        engine::GameObject* fx = Place(tpl);
        if (!fx) return;
        LevelPropsAnim10001* anim = fx->GetComponent<LevelPropsAnim10001>();
        if (!anim) {
          DebugUtil::LogError(std::string(kHammerPath) + " has no LevelPropsAnim10001");
          engine::Destroy(fx);
          return;
        }
        LevelPropsAnim10001Ref = engine::Handle<LevelPropsAnim10001>(anim);
        SetBoardOnTop(true);
        fx->SetActive(true);
        PropsAnimId = 10001;
        IsPropsWaitAnim = true;
        // Strike and cancel both end the wait and lower the board. PropsAnimId stays at 10001
        // until Reset, so after the effect is gone it is the empty handle that stops a later pick.
        anim->CallBack = [this, call](bool struck) {
          IsPropsWaitAnim = false;
          SetBoardOnTop(false);
          if (struck && call) call();
        };
      },
      ResLoadType::ADDRESS_ABLES,
      // A template that cannot load must not leave the wait overlay up.
      [](const std::string&, const std::string&) { HideWait(); });
}

// Filters a pick before it reaches the hammer. A refused pick leaves IsPropsWaitAnim set and the
// effect in place, so the player can tap another tile.
void LevelPropsController::OnClickPlayAnim(engine::GameObject* itemObj, bool covered) {
  if (PropsAnimId != 10001) {
    DebugUtil::LogWarning("OnClickPlayAnim 有状态无ID");
    return;
  }
  if (covered) {
    ComUtil::Tips(LangController::Convert(kCoveredTip), kTipSeconds);
    return;
  }
  // An object without a GameItem gives null, skips the type check and is still handed to the
  // effect.
  GameItem* tile = itemObj ? itemObj->GetComponent<GameItem>() : nullptr;
  if (tile && tile->Target.Type == 1) {
    ComUtil::Tips(LangController::Convert(kCollectTip), kTipSeconds);
    return;
  }
  if (LevelPropsAnim10001* anim = LevelPropsAnim10001Ref.Get()) anim->PlayPropsAnim(itemObj);
}

void LevelPropsController::OnClickProps10002(std::function<void()> call) {
  UIMananger::Instance().Show<UIWait>(UIPanel::Params{0.01f});
  ResManager::Instance().Load<engine::Template>(
      kShufflePath,
      [call](std::shared_ptr<const engine::Template> tpl) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundProps10002Train();
        HideWait();
        engine::GameObject* fx = Place(tpl);
        if (!fx) return;
        LevelPropsAnim10002* anim = fx->GetComponent<LevelPropsAnim10002>();
        if (!anim) {
          DebugUtil::LogError(std::string(kShufflePath) + " has no LevelPropsAnim10002");
          engine::Destroy(fx);
          return;
        }
        // Shown only once the effect is certain to start, because the effect's last step is what
        // hides it; shown earlier, the returns above would leave it up.
        UIMananger::Instance().Show<UINull>();
        fx->SetActive(true);
        // The wheel runs this 1.1 s in, between growing and shrinking, not at its end.
        anim->PlayPropsAnim([call] {
          LevelController::Instance().RefreshLevel();
          if (call) call();
        });
      },
      ResLoadType::ADDRESS_ABLES, [](const std::string&, const std::string&) { HideWait(); });
}

// Here UINull goes up before the load, so it covers the loading time too. In return each way out
// has to call HideNull: a failed load, a missing component and the end of the effect.
void LevelPropsController::OnClickProps10004() {
  UIMananger::Instance().Show<UINull>();
  ResManager::Instance().Load<engine::Template>(
      kColorBallPath,
      [](std::shared_ptr<const engine::Template> tpl) {
        engine::GameObject* fx = Place(tpl);
        LevelPropsAnim* anim = fx ? fx->GetComponent<LevelPropsAnim>() : nullptr;
        if (!anim) {
          // The instance may exist even though its component is missing, so it is removed as well.
          if (fx) engine::Destroy(fx);
          HideNull();
          return;
        }
        fx->SetActive(true);
        std::vector<GameItem*> tiles = LevelController::Instance().GetRandPropClear(3, nullptr);
        engine::Handle<engine::GameObject> self(fx);
        anim->PlayPropsAnim(ObjectUtil::Instance().UILevel.Get(), tiles, [self] {
          HideNull();
          if (engine::GameObject* o = self.Get()) engine::Destroy(o);
        });
      },
      ResLoadType::ADDRESS_ABLES, [](const std::string&, const std::string&) { HideNull(); });
}

}  // namespace brelm
