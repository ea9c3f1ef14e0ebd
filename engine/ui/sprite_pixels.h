#pragma once
// Sprites read from files keep their decoded pixels only until their texture exists; the few
// later users of the pixels (grey copies, pictures inside text) decode the file again.
#include <functional>
#include <memory>

#include "engine/render/bitmap.h"
#include "engine/ui/graphic.h"

namespace brelm::engine {

// Remembers how `sprite` decodes its picture again, for as long as the sprite lives.
void KeepDecoder(const std::shared_ptr<Sprite>& sprite, std::function<Bitmap()> decode);
bool CanDecodeAgain(const std::shared_ptr<Sprite>& sprite);
// The pixels the sprite holds, or its picture decoded again; null when neither can be had.
std::shared_ptr<const Bitmap> SpritePixels(const std::shared_ptr<Sprite>& sprite);

}  // namespace brelm::engine
