/*
 * Builds a level's target display: a sign with a few face icons when FinishTarget is empty,
 * otherwise one copy of Item per target. BuildRows spreads the work over several steps and raises
 * rows_built_ last, while the icons arrive on their own through LoadIcon. ShowFaces needs no
 * instance, and UIGameFail uses it for its own tray.
 */
#include "src/Script/UIScript/level/LevelTargetRows.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/ui_assets.h"
#include "engine/ui/widgets.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"
#include "src/level/LevelController.h"

namespace brelm {

void LevelTargetRows::ReadRowFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "ClearAllTarget"), ClearAllTarget);
  ctx.BindRef(TemplateContext::Field(fields, "DefautTarget"), DefautTarget);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
}

namespace {

void LoadIcon(engine::Image* img, int id) {
  // A load that delivers no sprite leaves the image disabled, so the template's own picture never
  // stands in for a face.
  img->SetEnabled(false);
  // A reopening may destroy the row before its icon arrives; that is no fault.
  engine::Handle<engine::Image> hold(img);
  ResManager::Instance().Load<engine::SpriteAsset>(
      PathUtil::Instance().GetGameIcon(id),
      [hold](std::shared_ptr<const engine::SpriteAsset> sprite) {
        if (!hold || !sprite) return;
        hold->SetSprite(sprite->sprite);
        hold->SetEnabled(true);
      },
      ResLoadType::ADDRESS_ABLES);
}

}  // namespace

void LevelTargetRows::ShowFaces(engine::GameObject* holder, const std::vector<int>& ids) {
  if (!holder) return;
  for (size_t i = 0; i < holder->childCount(); ++i) {
    engine::GameObject* tile = holder->GetChild(i);
    // The template fixes the number of tiles: with 7 children and 3 ids, children 0 to 2 show and
    // 3 to 6 hide. Ids beyond the last child are dropped.
    tile->SetActive(i < ids.size());
    if (i >= ids.size()) continue;
    if (engine::GameObject* icon = tile->Find("Icon"))
      if (auto* img = icon->GetComponent<engine::Image>()) LoadIcon(img, ids[i]);
  }
}

engine::Routine LevelTargetRows::BuildRows() {
  GameObjectSp::DestroyChild(Grid.Get());
  co_await engine::WaitFixedStep{};
  // Copied after the wait, so the rows follow the targets as they stand at this step.
  const std::vector<TargetCnf> targets = LevelController::Instance().FinishTarget;
  if (targets.empty()) {
    if (DefautTarget) DefautTarget->SetActive(false);
    if (ClearAllTarget) {
      ClearAllTarget->SetActive(true);
      // The sign shows faces this level deals, never ones it does not.
      std::vector<int> faces;
      for (const TargetCnf& t : LevelController::Instance().LevelTarget)
        if (faces.size() < kClearAllFaces) faces.push_back(t.id);
      ShowFaces(ClearAllTarget->Find("Tiles"), faces);
    }
  } else {
    if (ClearAllTarget) ClearAllTarget->SetActive(false);
    if (DefautTarget) DefautTarget->SetActive(true);
    for (const TargetCnf& t : targets) {
      if (!Item || !Grid) break;
      engine::GameObject* row = engine::Instantiate(Item.Get());
      if (engine::GameObject* icon = row->Find("Icon"))
        if (auto* img = icon->GetComponent<engine::Image>()) LoadIcon(img, t.id);
      if (engine::GameObject* n = row->Find("Num"))
        if (auto* text = n->GetComponent<engine::Text>()) text->SetText("x" + std::to_string(t.num));
      row->SetParent(Grid.Get(), false);
      row->SetActive(true);
      // Set after parenting, so the row ends at scale 1 whatever it had before.
      row->transform()->localScale = {1, 1, 1};
    }
  }
  co_await engine::WaitEndOfFrame{};
  // Nothing in this routine lowers the flag again; a panel that runs it a second time must clear
  // the flag first if RowsBuilt is to speak for the new rows.
  rows_built_ = true;
}

}  // namespace brelm
