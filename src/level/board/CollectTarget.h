#pragma once
// The bar of collect counters above the board: one counter per collect target of the level, or
// the clear-every-tile sign when the level has none.
//
// Template fields: "CollectItems" (list of CollectItem, in screen order), "ClearTarget" (object).
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "src/level/TargetCnf.h"

namespace brelm {

class CollectItem;

class CollectTarget : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "CollectTarget";

  std::vector<engine::Handle<CollectItem>> CollectItems;
  engine::Handle<engine::GameObject> ClearTarget;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnLoadCollectTraget(const std::vector<TargetCnf>& data);
  void ResetDefault();

 protected:
  void Awake() override;
};

}  // namespace brelm
