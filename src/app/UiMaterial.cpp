/*
 * Teaches the asset store to build materials from JSON and supplies one shared plain material.
 * RegisterKind has to run before the store can load this kind. Its loader rejects a document that
 * is not an object, but a missing or mistyped field just keeps its default.
 */
#include "src/app/UiMaterial.h"

#include "engine/json/json.h"
#include "src/app/GameObjectSp.h"

namespace brelm {

std::shared_ptr<const UiMaterial> UiMaterial::Plain() {
  static const auto plain = std::make_shared<const UiMaterial>();
  return plain;
}

void UiMaterial::RegisterKind() {
  auto& store = engine::AssetStore::Get();
  if (store.HasKind("material")) return;
  engine::AssetKind kind;
  kind.name = "material";
  kind.resourceExtensions = {".json"};
  kind.addressExtension = "";
  kind.load = [](engine::AssetLoadContext& ctx) -> std::shared_ptr<engine::Asset> {
    std::string error;
    auto doc = engine::json::Parse(ctx.bytes, &error);
    if (!doc || !doc->is_object()) {
      ctx.reason = "a material must be a JSON object" + (error.empty() ? "" : ": " + error);
      return nullptr;
    }
    auto mat = std::make_shared<UiMaterial>();
    auto it = doc->find("grey");
    // Only a JSON boolean counts: {"grey": 1} leaves the flag false.
    if (it != doc->end() && it->is_boolean()) mat->grey = it->get<bool>();
    auto face = doc->find("fontColor");
    engine::Color c;
    // The colour is stored only after it parses, so a bad string leaves fontColor empty.
    if (face != doc->end() && face->is_string() &&
        GameObjectSp::ParseHtmlColor(face->get<std::string>(), c))
      mat->fontColor = c;
    return mat;
  };
  store.RegisterKind(std::move(kind));
}

}  // namespace brelm
