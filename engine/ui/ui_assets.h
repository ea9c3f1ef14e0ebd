#pragma once
// Sprites in the asset store, and the UI component types for templates.
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/ui/graphic.h"

namespace brelm::engine {

// A PNG or JPEG as a sprite. An optional sidecar "<file>.meta.json" gives
// {"border": [left, bottom, right, top], "pixelsPerUnit": 1} for nine-slicing.
class SpriteAsset : public Asset {
 public:
  std::shared_ptr<Sprite> sprite;
};

// Registers the "sprite" asset kind, every UI component type with the component registry and
// their template field readers. Idempotent.
void RegisterUiTypes();

// A cached sprite by address, loaded now; null (logged by the store) when it cannot be had.
std::shared_ptr<Sprite> LoadSpriteNow(const std::string& address);
// Starts decoding the picture at `address` ("Assets/...") on a worker thread, so a big picture
// needed soon is ready when its sprite loads: the load on the main thread then takes that
// decoded picture (waiting for it if need be) instead of decoding the file itself. Does nothing
// for a sprite already loaded or already being decoded, or a file outside the asset root.
void PrefetchSprite(const std::string& address);
// The same for every picture the images of the template at `address` ("Assets/....prefab" or
// without the extension) show: a worker reads the template's file for them, then their decoding
// starts as with PrefetchSprite. For a screen built soon, whose pictures would otherwise be
// decoded one by one on the main thread while it is instantiated.
void PrefetchTemplateSprites(const std::string& address);

// Lets go of the textures and decoded pixels of cached sprites that nothing but the cache and
// hidden objects hold any more (the pictures of a screen that was destroyed or of a panel kept
// hidden, or loaded and never shown) and that can decode their file again; a later draw decodes
// and uploads them anew. Returns how many were released.
size_t ReleaseUnusedSpriteTextures();
// Runs ReleaseUnusedSpriteTextures and hands the freed heap back a second of game time from now
// (a panel's opening or closing animation is over by then); calls until then share that one run.
void ReleaseHiddenPicturesSoon();
// Lets go of the pictures of shown labels and images that lie wholly outside the canvas (pages
// beside the one in view), an image's only when no picture in view shares its sprite; each is
// made again once its label or image moves (into view). Returns the bytes.
int64_t ReleaseOffCanvasPictures();

}  // namespace brelm::engine
