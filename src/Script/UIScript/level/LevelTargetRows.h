#pragma once
// The collect-target rows of a level: the start pop-up shows them and the last fail panel shows
// them again, built the same way. A panel takes this in beside UIEffectPanel, so the template
// fields keep their names on the panel itself.
//
// Template fields: "ClearAllTarget", "DefautTarget", "Grid", "Item" (objects; "Item" holds an
// Image "Icon" and a Text "Num").
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"

namespace brelm {

class LevelTargetRows {
 public:
  engine::Handle<engine::GameObject> ClearAllTarget;
  engine::Handle<engine::GameObject> DefautTarget;
  engine::Handle<engine::GameObject> Grid;
  engine::Handle<engine::GameObject> Item;

  // True once the rows of this opening are built.
  bool RowsBuilt() const { return rows_built_; }

  // Shows face `ids[i]` on the i-th child of `holder` (its child Image "Icon") and hides the
  // children past the list. A face stays blank until its sprite has arrived.
  static void ShowFaces(engine::GameObject* holder, const std::vector<int>& ids);

 protected:
  // Faces on the clear-the-board sign.
  static constexpr size_t kClearAllFaces = 3;

  void ReadRowFields(const engine::Json& fields, engine::TemplateContext& ctx);
  // Empties Grid, waits one fixed step, then shows the clear-the-board sign (with the level's own
  // faces) or one row per target of the running level, and marks the rows built at the end of
  // the frame.
  engine::Routine BuildRows();

  bool rows_built_ = false;
};

}  // namespace brelm
