/*
 * Receives the level's collect targets through a callback on LevelController and shows them on the
 * bar's prepared counters. Each load first hides all counters, then switches on one per target in
 * order, and adds it to the controller's CollectItems.
 */
#include "src/level/board/CollectTarget.h"

#include "src/app/DebugUtil.h"
#include "src/level/LevelController.h"
#include "src/level/board/CollectItem.h"

namespace brelm {

std::unique_ptr<engine::Component> CollectTarget::Clone() const {
  auto c = std::make_unique<CollectTarget>();
  c->CollectItems = CollectItems;
  c->ClearTarget = ClearTarget;
  return c;
}

void CollectTarget::RemapReferences(
    const std::function<engine::Object*(const engine::Object*)>& map) {
  for (auto& i : CollectItems) engine::RemapHandle(i, map);
  engine::RemapHandle(ClearTarget, map);
}

void CollectTarget::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRefs(TemplateContext::Field(fields, "CollectItems"), CollectItems);
  ctx.BindRef(TemplateContext::Field(fields, "ClearTarget"), ClearTarget);
}

void CollectTarget::Awake() {
  // The handle lets the callback outlive this bar: once the bar is gone, Get gives null and the
  // call does nothing.
  engine::Handle<CollectTarget> self(this);
  LevelController::Instance().OnLoadCollectTraget = [self](const std::vector<TargetCnf>& data) {
    if (CollectTarget* t = self.Get()) t->OnLoadCollectTraget(data);
  };
}

void CollectTarget::ResetDefault() {
  for (auto& ref : CollectItems)
    if (CollectItem* item = ref.Get()) {
      // Resetting before hiding clears the tick of the last level, which Init would leave on.
      item->ResetDefault();
      item->gameObject()->SetActive(false);
    }
}

void CollectTarget::OnLoadCollectTraget(const std::vector<TargetCnf>& data) {
  ResetDefault();
  if (data.empty()) {
    if (ClearTarget) ClearTarget->SetActive(true);
    return;
  }
  if (ClearTarget) ClearTarget->SetActive(false);
  LevelController& level = LevelController::Instance();
  for (size_t i = 0; i < data.size(); ++i) {
    CollectItem* item = i < CollectItems.size() ? CollectItems[i].Get() : nullptr;
    if (!item) {
      // A level with more targets than the bar has counters: the checker keeps these out.
      DebugUtil::LogError("收集目标数超过计数器数: " + std::to_string(data.size()));
      break;
    }
    item->gameObject()->SetActive(true);
    item->Init(data[i]);
    // The list is not emptied here, so its indexes match those of the targets just when it was
    // empty before the load.
    level.CollectItems.emplace_back(item);
  }
}

}  // namespace brelm
