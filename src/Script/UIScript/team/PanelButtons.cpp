/*
 * Raises a panel's input mask and lowers it from a routine that runs on the panel.
 */
#include "src/Script/UIScript/team/PanelButtons.h"

#include "engine/loop/loop.h"
#include "src/app/UIPanel.h"

namespace brelm {
namespace {
engine::Routine HideAfterStep(engine::Handle<engine::GameObject> mask) {
  co_await engine::WaitFixedStep{};
  if (mask) mask->SetActive(false);
}
}  // namespace

void MaskForOneStep(UIPanel* panel, engine::GameObject* mask) {
  if (mask) mask->SetActive(true);
  // Must come before the start below, or it would stop the new routine too.
  engine::StopAllCoroutines(panel);
  engine::StartCoroutine(panel, HideAfterStep(engine::Handle<engine::GameObject>(mask)));
}

}  // namespace brelm
