/*
 * Drives the first level's tutorial as a chain: a dialogue waits for a tap, the next step points
 * at tiles until a collect tile is free, and a second dialogue leads to pointing at those. Talk
 * serves both dialogues, while the tapping steps run coroutines that look for the first free tile
 * again and again. The tile lists belong to LevelController and shrink through the Judge methods.
 * RestoreCanvas puts the sorting back, both at the level's end and when Skip gives the tutorial
 * up.
 */
#include "src/level/flow/LevelGuideLv1.h"

#include <algorithm>

#include "engine/text/unicode.h"
#include "engine/tween/tween.h"
#include "src/Script/UIScript/team/UINull.h"
#include "src/app/DebugUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/level/LevelController.h"
#include "src/level/board/GameItem.h"
#include "src/level/flow/GuideController.h"
#include "src/ui/ImageMask.h"
#include "src/ui/TypeWriter.h"

namespace brelm {

void LevelGuideLv1::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "MaskBtn"), MaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "Container"), Container);
  ctx.BindRef(TemplateContext::Field(fields, "FingerCom"), FingerCom);
  ctx.BindRef(TemplateContext::Field(fields, "DesText"), DesText);
  ctx.BindRefs(TemplateContext::Field(fields, "ShowItem"), ShowItem);
  ctx.BindRef(TemplateContext::Field(fields, "HoleMask"), HoleMask);
  ctx.BindRef(TemplateContext::Field(fields, "HoleRect"), HoleRect);
}

void LevelGuideLv1::OnEnable() {
  ScriptUtil::LevelGuideLv1 = engine::Handle<LevelGuideLv1>(this);
  SetGuide40();
}

// ---- the dialogue steps ----

void LevelGuideLv1::Talk(void (LevelGuideLv1::*onClick)()) {
  // This cover stays on until the mask's click handler is armed, at the end of the fade.
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  if (Container) Container->SetActive(true);
  if (FingerCom) FingerCom->SetActive(false);
  ShowHole(false);
  MaskAlpha(kMaskAlpha);
  engine::Handle<LevelGuideLv1> self(this);
  // The text request and the fade below run side by side, so the click may be armed while letters
  // are still appearing.
  GuideController::Instance().GetGuideInfo(
      [self] {
        LevelGuideLv1* g = self.Get();
        // The answer can arrive after the component is gone or its screen is hidden; it is dropped
        // then.
        if (!g || !g->gameObject()->activeInHierarchy()) return;
        if (g->DesText) g->DesText->SetText("");
        g->StrIndex = 0;
        g->AllStr = GuideController::Instance().GuideStr;
        // StrIndex counts code points, so the typewriter cannot cut a character of several UTF-8
        // bytes in half.
        g->all32_ = engine::text::Utf8ToUtf32(g->AllStr);
        engine::StartCoroutine(g, g->StartTypeWriter());
      },
      [self] {
        if (LevelGuideLv1* g = self.Get()) g->Skip();
      });
  engine::Text* text = DesText.Get();
  if (!text) {
    // Without a text the step still arms, so the mask can end it.
    if (MaskBtn) MaskBtn->onClick.RemoveAllListeners();
    engine::Invoke(kFadeTime, [self, onClick] {
      LevelGuideLv1* g = self.Get();
      if (!g || !g->MaskBtn) return;
      g->MaskBtn->onClick.AddListener([self, onClick] {
        if (LevelGuideLv1* h = self.Get()) (h->*onClick)();
      });
      if (g->UpMaskBtn) g->UpMaskBtn->SetActive(false);
    }, this);
    return;
  }
  engine::Handle<engine::Text> ht(text);
  text->color.a = 0;
  // Talk can run again while an earlier fade is going; killing that one leaves a single tween
  // driving the alpha.
  engine::Tweens::Kill(text);
  engine::Tweens::To([ht] { return ht ? ht->color.a : 1.0f; },
                     [ht](float a) {
                       if (engine::Text* t = ht.Get()) t->color.a = a;
                     },
                     1.0f, kFadeTime)
      .SetTarget(text)
      .OnComplete([self, onClick] {
        LevelGuideLv1* g = self.Get();
        if (!g) return;
        if (g->MaskBtn) {
          // Old handlers go first, so one tap runs one step method and does not advance the chain
          // twice.
          g->MaskBtn->onClick.RemoveAllListeners();
          g->MaskBtn->onClick.AddListener([self, onClick] {
            if (LevelGuideLv1* h = self.Get()) (h->*onClick)();
          });
        }
        if (g->UpMaskBtn) g->UpMaskBtn->SetActive(false);
      });
}

void LevelGuideLv1::SetGuide40() {
  skipped_ = false;
  Talk(&LevelGuideLv1::OnClick40);
}

void LevelGuideLv1::OnClick40() {
  if (Container) Container->SetActive(false);
  MaskAlpha(kMaskAlpha);
  if (MaskBtn) MaskBtn->onClick.RemoveAllListeners();
  ActivityService::Instance().SetGuideID(50);
  SetGuide50();
}

void LevelGuideLv1::SetGuide50() {
  if (ShowItem.size() > 2) {
    ChangeCanvas(ShowItem[1].Get(), kLifted);
    ChangeCanvas(ShowItem[2].Get(), kLifted);
  }
  if (ShowItem.size() > 3) ChangeCanvas(ShowItem[3].Get(), kTop);
  if (FingerCom) FingerCom->SetActive(true);
  ShowHole(true);
  LevelController& level = LevelController::Instance();
  GameItem50 = &level.GuidItem;
  // Also stops a typewriter still running from step 40, and has to come before the two loops
  // started below.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, FindGameItem());
  // Taken already in this step, because RefreshItemEvent watches the collect list while
  // FindGameItem points at the other one.
  GameItem70 = &level.GuidCollectItem;
  engine::StartCoroutine(this, RefreshItemEvent());
}

void LevelGuideLv1::SetGuide60() {
  ActivityService::Instance().SetGuideID(60);
  // Puts entries 1 to 3 back under the mask for the dialogue; entry 0 was not lifted in step 50.
  for (size_t i = 1; i < ShowItem.size() && i < 4; ++i) ChangeCanvas(ShowItem[i].Get(), kBelow);
  Talk(&LevelGuideLv1::OnClick60);
}

void LevelGuideLv1::OnClick60() {
  if (Container) Container->SetActive(false);
  MaskAlpha(kMaskAlpha);
  if (MaskBtn) MaskBtn->onClick.RemoveAllListeners();
  ActivityService::Instance().SetGuideID(70);
  SetGuide70();
}

void LevelGuideLv1::SetGuide70() {
  for (size_t i = 0; i < ShowItem.size() && i < 3; ++i) ChangeCanvas(ShowItem[i].Get(), kLifted);
  if (ShowItem.size() > 3) ChangeCanvas(ShowItem[3].Get(), kTop);
  if (FingerCom) FingerCom->SetActive(true);
  ShowHole(true);
  // Ends the step 50 finder, which kept running through the step 60 dialogue and would compete for
  // the finger.
  engine::StopAllCoroutines(this);
  // Normally set by step 50; this covers an entry straight into step 70.
  if (!GameItem70) GameItem70 = &LevelController::Instance().GuidCollectItem;
  engine::StartCoroutine(this, FindCollectItem());
}

// ---- the finders ----

GameItem* LevelGuideLv1::FirstFree(ItemList* list) {
  if (!list) return nullptr;
  // List order decides which tile is pointed at; dead handles, inactive tiles and tiles whose
  // MaskOn is true are passed over.
  for (const auto& h : *list)
    if (GameItem* t = h.Get(); t && t->gameObject()->activeInHierarchy() && !t->MaskOn()) return t;
  return nullptr;
}

void LevelGuideLv1::Remove(ItemList* list, GameItem* item) {
  // A null item must stop here, since it would compare equal to every handle whose tile is gone.
  if (!list || !item) return;
  std::erase_if(*list, [item](const engine::Handle<GameItem>& h) { return h.Get() == item; });
}

void LevelGuideLv1::Point(ItemList* list) {
  GameItem* tile = FirstFree(list);
  pointed_ = tile;
  if (tile) {
    SetFingerPos(tile->transform()->position());
  } else if (FingerCom) {
    // Scaled to nothing instead of deactivated: the finger still counts as active in the check
    // below, so the hole opens to the whole board.
    FingerCom->transform()->localScale = {0, 0, 0};
  }
  // Talk deactivates the finger, so a finder still looping during a dialogue cannot bring the hole
  // back.
  if (FingerCom && FingerCom->activeSelf()) ShowHole(true);
}

engine::Routine LevelGuideLv1::FindGameItem() {
  for (;;) {
    Point(GameItem50);
    co_await engine::WaitForSeconds{kLookPeriod};
  }
}

engine::Routine LevelGuideLv1::RefreshItemEvent() {
  for (;;) {
    if (FirstFree(GameItem70)) {
      // Step 60 starts once, as this loop ends right after; the other finder is left running.
      SetGuide60();
      co_return;
    }
    co_await engine::WaitForSeconds{kLookPeriod};
  }
}

engine::Routine LevelGuideLv1::FindCollectItem() {
  for (;;) {
    Point(GameItem70);
    co_await engine::WaitForSeconds{kLookPeriod};
  }
}

void LevelGuideLv1::ShowHole(bool on) {
  ImageMask* mask = HoleMask.Get();
  if (!mask) return;
  mask->gameObject()->SetActive(on);
  // While the board is lifted the main mask leaves it to the dim layer over it, so the board
  // is not darkened twice.
  if (MaskBtn)
    if (auto* main = MaskBtn->gameObject()->GetComponent<ImageMask>())
      main->SetTarget(on ? mask->transform() : nullptr);
  if (!on) return;
  engine::RectTransform* hole = HoleRect.Get();
  if (!hole) return;
  GameItem* tile = pointed_.Get();
  if (tile) {
    // The hole sits on the pointed tile, with a margin.
    engine::RectTransform* rt = tile->transform();
    const engine::Rect r = rt->rect();
    const engine::Vec3 s = rt->lossyScale();
    // The rect's origin depends on the tile's pivot, so the centre is computed: a 100 wide tile
    // with a central pivot has x -50, which gives -50 + 50 = 0.
    const engine::Vec2 c = rt->LocalToWorld({r.x + r.width / 2, r.y + r.height / 2});
    // With both anchors on one point, sizeDelta is the hole's full size. A 100 wide tile at scale
    // 0.5 gives 50 + 2 * 14 = 78.
    hole->anchorMin = hole->anchorMax = {0.5f, 0.5f};
    hole->pivot = {0.5f, 0.5f};
    hole->sizeDelta = {r.width * s.x + 2 * kHoleMargin, r.height * s.y + 2 * kHoleMargin};
    hole->SetPosition({c.x, c.y, 0});
  } else {
    // Nothing to point at: the whole board is lit and any free tile will do.
    hole->anchorMin = {0, 0};
    hole->anchorMax = {1, 1};
    hole->anchoredPosition = {0, 0};
    hole->sizeDelta = {0, 0};
  }
  mask->SetTarget(hole);
}

// ---- the level's hooks ----

void LevelGuideLv1::RestoreCanvas(int type) {
  // The first three entries give up their own sorting, while the fourth keeps an override at
  // kTopRest.
  for (size_t i = 0; i < ShowItem.size() && i < 3; ++i) EndCanvas(ShowItem[i].Get(), kBelow, false);
  if (ShowItem.size() > 3) EndCanvas(ShowItem[3].Get(), kTopRest, true);
  // Only type 0 ends the step and writes 90; after a skip the stored -1 must stay, so that run
  // stops here as well.
  if (type != 0 || skipped_) return;
  GuideController::Instance().EndGuide();
  ActivityService::Instance().SetGuideID(90);
}

void LevelGuideLv1::JudgeItem50(GameItem* item) { Remove(GameItem50, item); }

void LevelGuideLv1::JudgeAllItem50() {
  // With the list empty, the finder's next look hides the finger and lights the whole board.
  if (GameItem50) GameItem50->clear();
}

void LevelGuideLv1::JudgeItem70(GameItem* item) { Remove(GameItem70, item); }

void LevelGuideLv1::MaskAlpha(float alpha) {
  if (!MaskBtn) return;
  if (auto* g = MaskBtn->gameObject()->GetComponent<engine::Graphic>()) g->color = {0, 0, 0, alpha};
}

void LevelGuideLv1::ChangeCanvas(engine::GameObject* obj, int layer) {
  if (!obj) return;
  engine::Canvas* c = obj->GetComponent<engine::Canvas>();
  if (!c) c = obj->AddComponent<engine::Canvas>();
  c->overrideSorting = true;
  c->sortingOrder = layer;
}

void LevelGuideLv1::EndCanvas(engine::GameObject* obj, int layer, bool isOverride) {
  if (!obj) return;
  engine::Canvas* c = obj->GetComponent<engine::Canvas>();
  if (!c) c = obj->AddComponent<engine::Canvas>();
  c->sortingOrder = layer;
  c->overrideSorting = isOverride;
}

void LevelGuideLv1::SetFingerPos(engine::Vec3 world) {
  if (!FingerCom) return;
  engine::RectTransform* rt = FingerCom->transform();
  rt->SetPosition(world);
  // Undoes the zero scale that Point sets when there is no free tile.
  rt->localScale = {1, 1, 1};
}

engine::Routine LevelGuideLv1::StartTypeWriter() {
  co_await engine::WaitFixedStep{};
  while (TypeWriter::Step(DesText.Get(), all32_, StrIndex)) co_await engine::WaitForSeconds{Waits};
}

void LevelGuideLv1::Skip() {
  // No tutorial texts: the level plays without the tutorial.
  skipped_ = true;
  engine::StopAllCoroutines(this);
  // A non-zero type restores the sorting without running the end callback or writing a step.
  RestoreCanvas(1);
  gameObject()->SetActive(false);
}

}  // namespace brelm
