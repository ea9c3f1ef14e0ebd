/*
 * Looks up a named part below a root and changes it; a missing root or part is skipped, so the
 * same calls suit rows that lack some parts. Show() and SetText() write only when the value
 * differs. Wobble() and SlideIn() first kill the tweens running on their target, so that repeated
 * calls do not fight over it.
 */
#include "src/Script/UIScript/events/EventPanelParts.h"

#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GameUtil.h"

namespace brelm::event_parts {

engine::GameObject* Part(engine::GameObject* root, std::string_view name) {
  return root ? GameObjectSp::FindGameObject(root, name) : nullptr;
}

void Show(engine::GameObject* root, std::string_view name, bool on) {
  if (engine::GameObject* o = Part(root, name); o && o->activeSelf() != on) o->SetActive(on);
}

void SetText(engine::GameObject* root, std::string_view name, const std::string& text) {
  engine::GameObject* o = Part(root, name);
  if (!o) return;
  // A shadowed label keeps its shadow in step.
  for (engine::Text* t : o->GetComponentsInChildren<engine::Text>(true))
    if (t->text() != text) t->SetText(text);
}

void SetIcon(engine::GameObject* root, std::string_view name, const std::string& address) {
  if (engine::GameObject* o = Part(root, name))
    if (auto* img = o->GetComponent<engine::Image>()) GameObjectSp::SetSprite(img, address);
}

void Bind(engine::GameObject* root, std::string_view name, std::function<void()> tap) {
  engine::GameObject* o = Part(root, name);
  auto* btn = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!btn) return;
  // Cleared first, so that binding a row again does not make one tap run both the old and the new
  // action.
  btn->onClick.RemoveAllListeners();
  if (tap) btn->onClick.AddListener(std::move(tap));
}

void Wobble(engine::RectTransform* lock) {
  if (!lock) return;
  engine::Tweens::Kill(lock);
  constexpr float kStep = 0.05f;
  // Two sequences let the scale and the turn run side by side, each for 4 x 0.05 = 0.2 s; a single
  // one would play them in turn.
  auto scale = engine::Tweens::Sequence();
  auto turn = engine::Tweens::Sequence();
  for (float s : {0.9f, 1.0f, 0.9f, 1.0f}) scale.Append(engine::Tweens::Scale(lock, s, kStep));
  for (float z : {-20.0f, 0.0f, -20.0f, 0.0f})
    turn.Append(engine::Tweens::RotateZ(lock, z, kStep));
}

void SlideIn(engine::RectTransform* row, int place) {
  if (!row) return;
  engine::Tweens::Kill(row);
  engine::Vec3 p = row->localPosition();
  // Moved to the starting x at once, so the row does not sit in its final place during the delay.
  // Place 0 has no delay; place 3 waits 3 x 0.08 = 0.24 s.
  row->SetLocalPosition({GameUtil::DoLocalMoveX, p.y, p.z});
  engine::Tweens::LocalMoveX(row, 0, GameUtil::LocalMoveXTime)
      .SetDelay(GameUtil::WaitLocalTime * static_cast<float>(place));
}

bool Blocked(const engine::Handle<engine::GameObject>& mask) { return mask && mask->activeSelf(); }

engine::Routine LowerAfterFixedStep(engine::Handle<engine::GameObject> mask) {
  co_await engine::WaitFixedStep{};
  if (engine::GameObject* m = mask.Get()) m->SetActive(false);
}

}  // namespace brelm::event_parts
