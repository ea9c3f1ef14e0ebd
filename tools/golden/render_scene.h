#pragma once
// The reference scene of the renderer's golden image, shared by the program that makes the
// expected PNG, the golden test and the real-window check, so all three draw the same thing.
#include <filesystem>

#include "engine/render/bitmap.h"
#include "engine/render/render.h"

namespace brelm::tools {

// Fixture pictures, drawn in code so they can be remade: a rounded cream card for nine-slicing,
// an asymmetric sprite (rotation and clipping show) and a soft white disc.
engine::Bitmap MakeCardBitmap();
engine::Bitmap MakeSpriteBitmap();
engine::Bitmap MakeDiscBitmap();

// Writes card.png, sprite.png and disc.png into `dir`.
bool WriteSceneFixtures(const std::filesystem::path& dir);

struct SceneTextures {
  engine::TexturePtr card, sprite, disc;
  bool complete() const { return card && sprite && disc; }
};
// Loads the three fixtures from `dir` as textures of `r`.
SceneTextures LoadSceneTextures(engine::Renderer& r, const std::filesystem::path& dir);

// The card's nine-slice borders in source pixels.
constexpr engine::Borders kCardBorders{20, 20, 20, 20};

// One whole frame: BeginFrame, the scene, EndFrame.
void DrawReferenceScene(engine::Renderer& r, const SceneTextures& t);

}  // namespace brelm::tools
