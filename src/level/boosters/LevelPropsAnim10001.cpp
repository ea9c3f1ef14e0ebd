/*
 * Plays the hammer from the choice of a tile to the clearing. OnEnable prepares the click mask and
 * the tutorial finger; then either OnClickMask cancels or PlayPropsAnim accepts a tile, and both
 * report through CallBack, which therefore has to be set beforehand. The strike is one sequence of
 * timed steps, the last of which calls Lightning to send a Bolt to each tile to be cleared.
 * AllCreateNum counts the bolts still open, while EndAfter destroys the whole effect at a fixed
 * time.
 */
#include "src/level/boosters/LevelPropsAnim10001.h"

#include <algorithm>

#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "src/app/DebugUtil.h"
#include "src/app/GameUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/ToolUtil.h"
#include "src/data/service/ActivityService.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameItem.h"
#include "src/level/board/GameLayer.h"
#include "src/ui/AnimUtil.h"
#include "src/ui/ShakeLight.h"

namespace brelm {

using engine::Ease;
using engine::Tweens;
using engine::Vec2;
using engine::Vec3;

void LevelPropsAnim10001::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "Mask"), Mask);
  ctx.BindRef(TemplateContext::Field(fields, "PropsObj"), PropsObj);
  ctx.BindRef(TemplateContext::Field(fields, "ChuiXiaLiZi"), ChuiXiaLiZi);
  ctx.BindRef(TemplateContext::Field(fields, "ItemSuiKai"), ItemSuiKai);
  ctx.BindRef(TemplateContext::Field(fields, "ItemEmitter"), ItemEmitter);
  ctx.BindRef(TemplateContext::Field(fields, "FingerObj"), FingerObj);
}

// Turns an object's screen position into an offset from the screen centre, raised by half the safe
// area height, with a negative height counting as 0. On a 1000 by 2000 screen with SafeAreaH 80,
// the screen point (700, 1500) becomes (200, 540).
Vec2 LevelPropsAnim10001::Point(engine::GameObject* obj) {
  const Vec3 s = ToolUtil::World2Screen(obj->transform()->position());
  return {s.x - GameUtil::width() / 2,
          s.y - GameUtil::height() / 2 + std::max(0.0f, GameUtil::SafeAreaH) / 2};
}

void LevelPropsAnim10001::OnEnable() {
  // Enabling the object again must not add a second click listener to the mask.
  if (started_) return;
  started_ = true;
  transform()->StretchToParent();
  engine::Handle<LevelPropsAnim10001> self(this);
  if (Mask)
    if (auto* b = Mask->GetComponent<engine::Button>())
      b->onClick.AddListener([self] {
        if (LevelPropsAnim10001* a = self.Get()) a->OnClickMask();
      });
  if (FingerObj) FingerObj->SetActive(false);
  if (ActivityService::Instance().GuideID() != 140) return;
  // The hammer tutorial: no way out, and the finger on a matchable tile of the top layer.
  if (Mask)
    if (auto* b = Mask->GetComponent<engine::Button>()) b->SetInteractable(false);
  const LevelController& level = LevelController::Instance();
  if (!FingerObj || level.Layers.empty() || !level.Layers.back()) return;
  // Both maps are ordered, so the finger goes to the lowest cell, and there the lowest stack
  // position, that holds a tile of type 0. If there is none, it stays hidden.
  for (const auto& [cell, stack] : level.Layers.back()->Items)
    for (const auto& [pos, ref] : stack)
      if (brelm::GameItem* t = ref.Get(); t && t->Target.Type == 0) {
        FingerObj->SetActive(true);
        FingerObj->transform()->anchoredPosition = Point(t->gameObject());
        return;
      }
}

void LevelPropsAnim10001::OnClickMask() {
  // Taken out before the call, so a second click finds nothing left to report.
  std::function<void(bool)> call = std::move(CallBack);
  CallBack = nullptr;
  if (call) call(false);
  engine::Destroy(gameObject());
}

// Reports true before any animation, then hides the mask so that a click can no longer cancel.
// itemObj must not be null, as Point reads its transform.
void LevelPropsAnim10001::PlayPropsAnim(engine::GameObject* itemObj) {
  std::function<void(bool)> call = std::move(CallBack);
  CallBack = nullptr;
  if (call) call(true);
  ItemObj = engine::Handle<engine::GameObject>(itemObj);
  if (Mask) Mask->SetActive(false);
  if (FingerObj) FingerObj->SetActive(false);
  engine::GameObject* hammer = PropsObj.Get();
  if (!hammer) return;
  engine::RectTransform* h = hammer->transform();
  StartV = PosUtil::Instance().LevelProps10001;
  EndV = Point(itemObj) + OffsetXY;
  // The curve is pulled towards a point 100 to the right of the end and halfway up: StartV.y =
  // -800 and EndV = (100, 200) give (200, -300).
  controlPos1 = {EndV.x + 100, (EndV.y + StartV.y) / 2};
  Bezier2Path = ToolUtil::Instance().Bezier2Path({StartV.x, StartV.y, 0},
                                                {controlPos1.x, controlPos1.y, 0},
                                                {EndV.x + BackX, EndV.y, 0}, 50);
  hammer->SetActive(true);
  h->anchoredPosition = StartV;
  h->localScale = {0.2f, 0.2f, 0.2f};
  h->localRotationZ = 0;

  engine::Handle<LevelPropsAnim10001> self(this);
  // 0 - 0.3 s: the flight.
  Tweens::Scale(h, 1, 0.3f).SetEase(Ease::Linear);
  std::vector<Vec2> path;
  for (const Vec3& p : Bezier2Path) path.push_back({p.x, p.y});
  Tweens::AnchorPath(h, path, 0.3f).SetEase(Ease::Linear);

  // Runs beside the two flight tweens, so its first interval has to equal their 0.3 s. The later
  // steps start at 0.3, 0.86, 1.0 and 1.3 s.
  engine::SequenceRef seq = Tweens::Sequence();
  seq.AppendInterval(0.3f);
  seq.AppendCallback([self, h = engine::Handle<engine::RectTransform>(h)] {
    LevelPropsAnim10001* a = self.Get();
    if (!a || !h) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundPropsChuiZiZa();
    // Counted from 0.3 s, the effect ends at about 2.3 s. The bolts start at 1.3 s and take 0.2 s
    // to fly and 0.1 s more to be counted off, so they are done near 1.6 s; lengthening the steps
    // before them eats into that margin.
    engine::StartCoroutine(a, a->EndAfter(2));
    h->localRotationZ = 70;
    Tweens::AnchorPos(h.Get(), {a->EndV.x + a->OffsetXY.x + a->WaitBackX, a->EndV.y + a->OffsetXY.y},
                      0.56f);
    // The hammer turns from 70 to 30 in 0.42 s, then a tween to the same angle holds it for 0.14
    // s. Together they fill the 0.56 s interval that follows.
    Tweens::Sequence()
        .Append(Tweens::RotateZ(h.Get(), 30, 0.42f).SetEase(Ease::InOutSine))
        .Append(Tweens::RotateZ(h.Get(), 30, 0.14f).SetEase(Ease::Linear));
  });
  seq.AppendInterval(0.56f);
  seq.AppendCallback([self, h = engine::Handle<engine::RectTransform>(h)] {
    LevelPropsAnim10001* a = self.Get();
    if (!a || !h) return;
    Tweens::AnchorPos(h.Get(), a->EndV, 0.14f);
    Tweens::RotateZ(h.Get(), 120, 0.14f).SetEase(Ease::OutQuad);
  });
  seq.AppendInterval(0.14f);
  seq.AppendCallback([self, h = engine::Handle<engine::RectTransform>(h)] {
    LevelPropsAnim10001* a = self.Get();
    if (!a || !h) return;
    if (engine::GameObject* fx = a->ChuiXiaLiZi.Get()) {
      fx->SetActive(true);
      // EndV includes the hammer's offset, and taking it off gives the point of the tile itself.
      fx->transform()->anchoredPosition = a->EndV - a->OffsetXY;
    }
    if (engine::GameObject* board = ObjectUtil::Instance().UILevelShowContent.Get())
      AnimUtil::Instance().ItemShakeAnim(board);
    Tweens::AnchorPosX(h.Get(), h->anchoredPosition.x + a->BackX, 0.3f).SetEase(Ease::OutQuad);
    Tweens::Scale(h.Get(), 1.1f, 0.3f).SetEase(Ease::OutQuad);
    Tweens::RotateZ(h.Get(), 70, 0.3f).SetEase(Ease::OutQuad);
  });
  seq.AppendInterval(0.3f);
  seq.AppendCallback([self, h = engine::Handle<engine::RectTransform>(h)] {
    LevelPropsAnim10001* a = self.Get();
    if (!a || !h) return;
    Tweens::AnchorPos(h.Get(), {-GameUtil::width() / 2, -GameUtil::height() / 2}, 0.4f)
        .OnComplete([h] {
          if (h) h->gameObject()->SetActive(false);
        });
    Tweens::Scale(h.Get(), 0.2f, 0.4f);
    a->Lightning();
  });
  seq.SetTarget(transform());
}

void LevelPropsAnim10001::Lightning() {
  brelm::GameItem* picked = ItemObj ? ItemObj->GetComponent<brelm::GameItem>() : nullptr;
  GameItem.clear();
  if (picked)
    for (brelm::GameItem* t : LevelController::Instance().GetRandPropClear(1, picked))
      GameItem.emplace_back(t);
  // Set before the first bolt starts, because each bolt takes one off. If the struck tile vanished
  // during the swing, the list is empty and the count is 0.
  AllCreateNum = static_cast<int>(GameItem.size());
  DebugUtil::Log("锤子获取项的数量===:" + std::to_string(AllCreateNum));
  for (auto& t : GameItem)
    if (t) Bolt(t.Get());
}

void LevelPropsAnim10001::Bolt(brelm::GameItem* tile) {
  engine::GameObject* tpl = ItemEmitter.Get();
  if (!tpl) return;
  engine::GameObject* emitter = engine::Instantiate(tpl, gameObject());
  emitter->SetActive(true);
  emitter->transform()->localScale = {1, 1, 1};
  engine::GameObject* acceptor = emitter->Find("Acceptor");
  const Vec2 impact = EndV - OffsetXY;
  emitter->transform()->anchoredPosition = impact;
  if (acceptor) {
    // Directly under the effect, the acceptor can be moved in the coordinates that Point gives. It
    // no longer goes away with the emitter and lasts until the effect is destroyed.
    acceptor->SetParent(gameObject(), false);
    acceptor->transform()->anchoredPosition = impact;
  }
  for (ShakeLight* light : emitter->GetComponentsInChildren<ShakeLight>()) {
    if (acceptor) light->StartLight(acceptor);
    light->SetShakeframeCount(1);
    light->StartLight(true);
  }
  engine::Handle<LevelPropsAnim10001> self(this);
  engine::Handle<engine::GameObject> em(emitter);
  engine::Handle<brelm::GameItem> t(tile);
  auto arrive = [self, em, t] {
    // The count follows the bolt and not the clearing, so it drops even when the tile has gone.
    Tweens::Sequence().AppendInterval(0.1f).AppendCallback([self, em] {
      if (engine::GameObject* e = em.Get()) engine::Destroy(e);
      if (LevelPropsAnim10001* a = self.Get()) {
        --a->AllCreateNum;
        DebugUtil::Log("锤子消除项===");
      }
    });
    brelm::GameItem* tile = t.Get();
    if (!tile) return;
    tile->ClearScale([self, t] {
      brelm::GameItem* tile = t.Get();
      LevelPropsAnim10001* a = self.Get();
      if (!tile) return;
      // Read before AppMatchClear acts on the tile, so the shatter appears where the bolt hit.
      const Vec2 at = Point(tile->gameObject());
      LevelFinishController::Instance().AppMatchClear(tile);
      if (a && a->ItemSuiKai) {
        engine::GameObject* fx = engine::Instantiate(a->ItemSuiKai.Get(), a->gameObject());
        fx->SetActive(true);
        fx->transform()->anchoredPosition = at;
      }
    });
  };
  // With nothing to move, the arrival runs at once and the tile is still cleared.
  if (!acceptor) {
    arrive();
    return;
  }
  Tweens::AnchorPos(acceptor->transform(), Point(tile->gameObject()), 0.2f)
      .SetEase(Ease::OutSine)
      .OnComplete(arrive);
}

engine::Routine LevelPropsAnim10001::EndAfter(float seconds) {
  engine::WaitForSeconds wait(seconds);
  co_await std::move(wait);
  // The count only picks the log line. The effect is destroyed either way, and the shatter copies
  // made under it go too.
  if (AllCreateNum == 0)
    DebugUtil::LogWarning("锤子消除数量正确");
  else
    DebugUtil::LogError("锤子消除数量错误，查看上面打印日志数====" + std::to_string(AllCreateNum));
  engine::Destroy(gameObject());
}

}  // namespace brelm
