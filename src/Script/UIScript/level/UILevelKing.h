#pragma once
// The king level's screen: the board and tray, a bomb whose fuse burns down with the time left,
// the countdown and its bar, and the presentations of the win, the explosion and the retry that
// the king rules run under the blocking panel. The countdown ticks only while this screen is on
// top, so any panel above it stops the clock.
//
// Template fields: those of UIEffectPanel, and "ShowContent", "BombAnim", "Tray" (objects),
// "CountDownText" (Text), "ProRectImg", "BoomRect", "FuseRope" (rectangles; FuseRope carries a
// filled Image), "BoomAnim", "NormalAnim", "SuccessAnim", "FailAnim", "FireAnim", "FlameAnim"
// (SkeletonGraphics), "SetBtn" (Button), "MatchClearLizi" (objects), "MainAnims" (UIMainAnims).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/tween/tween.h"
#include "engine/ui/effects.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIMainAnim;

class UILevelKing : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UILevelKing";
  static constexpr const char* kTimePrefix = "剩余时间:";
  static constexpr const char* kFuseAnim = "animation";
  static constexpr const char* kIdleAnim = "idle";
  static constexpr const char* kSuccessAnim = "win";
  static constexpr const char* kFailAnim = "lose";
  static constexpr const char* kFireAnim = "fire";
  static constexpr float kBarWidth = 1000, kBarHeight = 96;
  static constexpr int64_t kMinimumStart = 999;

  std::vector<engine::Handle<UIMainAnim>> MainAnims;
  engine::Handle<engine::GameObject> ShowContent;
  engine::Handle<engine::Text> CountDownText;
  engine::Handle<engine::RectTransform> ProRectImg;
  engine::Handle<engine::SkeletonGraphic> BoomAnim;
  engine::Handle<engine::SkeletonGraphic> NormalAnim;
  engine::Handle<engine::SkeletonGraphic> SuccessAnim;
  engine::Handle<engine::SkeletonGraphic> FailAnim;
  engine::Handle<engine::SkeletonGraphic> FireAnim;
  engine::Handle<engine::SkeletonGraphic> FlameAnim;
  engine::Handle<engine::GameObject> BombAnim;
  engine::Handle<engine::RectTransform> BoomRect;
  engine::Handle<engine::RectTransform> FuseRope;
  engine::Handle<engine::Button> SetBtn;
  engine::Handle<engine::GameObject> Tray;
  std::vector<engine::Handle<engine::GameObject>> MatchClearLizi;

  float baseXY = 0.05f;
  float initXY = 0.005f;
  float scaleX = 0.005f;
  float scaleY = -0.005f;
  float time = 1;
  engine::Ease easeVal = engine::Ease::InOutSine;
  int64_t Minimum = kMinimumStart;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void InitAnim();
  void SuccessCall(std::function<void()> next);
  void FailCall(std::function<void()> next);
  void FailBoomCall(std::function<void()> next);
  void RetryCall(std::function<void()> next);
  void WaitFail(std::function<void()> next);
  void StartTime();
  void PauseTime();
  void OnClickSet();
  void Init();
  void SetStartAnim();
  void SetEndAnim();

  // The share of the fuse left, for the bar and the pulse; a stopped fuse counts as full.
  static float FuseShare(int64_t remaining, int64_t initTime);
  // The pulse amplitude: initXY with a full fuse, initXY + baseXY at zero.
  float PulseAmplitude(int64_t remaining, int64_t initTime) const;
  // The fuse animation's speed now (0 while it stands still).
  float FuseSpeed() const { return BoomAnim ? BoomAnim->timeScale : 0; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine Refresh();
  engine::Routine WaitRoutine(std::function<void()> next);
  void Pulse();
  void RegisterPlaces();
  void RestartFuse();
  // Places the flame and its glow at the burning end of the fuse.
  void FollowFuse();
  bool subscribed_ = false;
  float ropeWidth_ = 0;
  float ropeLeft_ = 0;
};

}  // namespace brelm
